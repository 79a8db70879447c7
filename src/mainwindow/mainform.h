// The reader's main window: the frame, the page area and the reader's shared state.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QMediaPlayer;
class QAudioOutput;
class PageSurface;
class LinkHotspot;

namespace tonquil {
class PdfDocument;
}

class TMainForm : public QWidget
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The rest of the start once the window exists; false (after telling the
    // user) when no book can be shown.
    bool FormCreate();
    void FormClose();

    // Book selection and loading.
    void libroChange();
    bool loadBook(int id, QString *error);

    // Page layout and spread loading.
    void FormResize();
    void Carga(int mode);
    void setpage();
    void memo1Paint(QPainter &p);
    void memo2Paint(QPainter &p);

    // Pause before the window replaces the splash; tests shorten it.
    static int splashPauseMs;

    // --- state shared by the reader's parts ---
    QString ruta;        // install folder, ending in '/'
    bool sonido = true;  // page-turn sound
    int idlibro = 3;     // book row the language choice asks for
    int lastpag = 0;     // last page index
    int Fcurpage = 0;    // left page of the shown spread
    int oldcurpage = -1; // spread last rendered
    int lomo = 0;        // width of the spine-shading strip
    int mousepos1 = 50, mousepos2 = 0;
    bool anima = false;  // a page turn is running
    tonquil::PdfDocument *ADocument = nullptr; // null until a book is loaded
    tonquil::PdfDocument *pdf1 = nullptr;      // the document component
    QByteArray ms;       // the bytes of the book last loaded by a language change
    QImage bderecha, bizquierda;
    QImage bmp1, bmp2, bmp3, bmp4;
    std::array<LinkHotspot *, 41> parbutton{};
    std::array<LinkHotspot *, 41> imparbutton{};

    // --- controls ---
    QWidget *Cabecera = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QComboBox *libro = nullptr;
    QWidget *Panel2 = nullptr;
    QWidget *bclose = nullptr;
    QWidget *fondo = nullptr;
    QWidget *Left = nullptr;
    QWidget *Layoutvirz = nullptr;
    QWidget *right = nullptr;
    PageSurface *memo1 = nullptr;
    PageSurface *memo2 = nullptr;
    QWidget *Panel3 = nullptr;
    QWidget *pflip = nullptr;
    QLineEdit *Edit1 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *) override;
    void closeEvent(QCloseEvent *) override;

private:
    void alignControls();
    void Timer1Timer();
    void showWithSplashHandOver();

    // Steps of the start that belong to parts of the reader built apart.
    void installMessageHook();
    void prepareSound();
    void createLinkPools();
    void prepareDocumentView();
    void syncSoundSwitch();

    bool m_closed = false;
};

extern TMainForm *MainForm;

// A page surface: a plain widget whose painting the main window does.
class PageSurface : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void(QPainter &)> onPaint;

protected:
    void paintEvent(QPaintEvent *) override;
};
