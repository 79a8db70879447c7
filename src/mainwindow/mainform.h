// The reader's main window: the frame, the page area and the reader's shared state.
#pragma once

#include "flipbook/pagebox.h"
#include "flipbook/pagesurface.h"
#include "mainwindow/headerstrip.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class TjoyButton;
class ImageSwitch;
class QLabel;
class QLineEdit;
class QTimer;
class QMediaPlayer;
class QAudioOutput;
class TransparentButton;

namespace tonquil {
class PdfDocument;
class PageTurn;
class LinkLayer;
class DocumentView;
class UpdateCheck;
}
class HelpWindow;
class QDialog;
class Tdb;
class TConfig;
class NavigationFilter;

class TMainForm : public QWidget
{
    Q_OBJECT
public:
    // The database and the settings window outlive the main window.
    TMainForm(Tdb *database, TConfig *settings, QWidget *parent = nullptr);
    ~TMainForm() override;

    // The rest of the start once the window exists; false, with the message
    // for the user in failure, when no book can be shown.
    bool startReading(QString *failure);
    void finishReading();

    // Book selection and loading.
    void changeBook();
    bool loadBook(int id, QString *error);

    // Page layout and spread loading.
    void layoutPages();
    void loadSpread(int mode);
    // Renders and shows the spread that holds this page at once, without a turn.
    void showSpread(int page);
    void showSpreadCounter();
    // Puts the surfaces where the shown spread wants them (lone pages centred).
    void placeSurfacesForSpread();

    // The page-turn sound, when it is switched on.
    void play();

    // Navigation.
    void firstClick();
    void priorClick();
    void nextClick();
    void lastClick();
    void jumpToPage(int n);
    void flipPageBoxEntered(const QString &text);
    bool inFlipBookMode() const;

    // Link areas: lays the shown pages' link rows over them (none in document mode).
    void placeLinks();
    tonquil::LinkLayer *links() const { return m_links; }
    void leftPageMouseMove(int x);
    void rightPageMouseMove(int x);

    tonquil::PageTurn *turn() const { return m_turn; }
    Tdb *database() const { return m_database; }
    TConfig *settingsWindow() const { return m_settings; }

    // The frame.
    void dragWindow();
    void toggleMaximized();
    void maximizeFromSwitch();
    void restoreFromSwitch();
    void showSettings();
    void showHelp();
    void minimizeWindow();
    void closeWindow();
    void onSecondTick();

    // Document mode.
    void flipClick();
    void zhorClick();
    void idzoominClick();
    void idzoomoutClick();
    void findtextClick();
    void pdf1SelectedPageChanged(int page);
    void documentPageBoxEntered(const QString &text);

    // Pause before the window replaces the splash; tests shorten it.
    static int splashPauseMs;

    // --- what is shown ---
    QString installFolder() const { return m_installFolder; } // ends in '/'
    int wantedBookId() const { return m_wantedBookId; }       // the row the language choice asks for
    int lastPage() const { return m_lastPage; }                // last page index of the book
    int currentSpread() const { return m_currentSpread; }      // left page of the shown spread
    const QImage &leftPicture() const { return m_leftPicture; }
    const QImage &rightPicture() const { return m_rightPicture; }
    int spineShadeWidth() const { return m_spineShadeWidth; }
    int previousStripEnd() const { return m_previousStripEnd; } // the left page's edge strip
    int nextStripStart() const { return m_nextStripStart; }     // where the right page's edge strip begins
    bool soundOn() const { return m_soundOn; }
    // Switches the page-turn sound, as the bottom bar's switch does.
    void setSoundOn(bool on);

    tonquil::PdfDocument *pdf1 = nullptr; // the document component

    // --- controls ---
    QWidget *Cabecera = nullptr;
    HeaderStrip *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QComboBox *libro = nullptr;
    QWidget *Panel2 = nullptr;
    TjoyButton *bconfig = nullptr, *joyButton8 = nullptr, *joyButton1 = nullptr, *bclose = nullptr;
    TjoyButton *savevid = nullptr, *norvanedj = nullptr;
    ImageSwitch *smaximizar = nullptr, *swsonido = nullptr;
    QWidget *fondo = nullptr;
    QWidget *Left = nullptr;
    QWidget *pageArea = nullptr;
    QWidget *right = nullptr;
    PageSurface *leftPage = nullptr;
    PageSurface *rightPage = nullptr;
    QWidget *Panel3 = nullptr;
    QWidget *pflip = nullptr;
    QWidget *pdoc = nullptr;
    TjoyButton *flip = nullptr;
    PageBox *flipPageBox = nullptr;
    PageBox *documentPageBox = nullptr;
    TransparentButton *iflip = nullptr, *findtext = nullptr, *ifirst = nullptr, *iprevious = nullptr,
                      *idnext = nullptr, *idlast = nullptr, *idzoomout = nullptr, *idzoomin = nullptr;
    tonquil::DocumentView *documentView = nullptr; // the document-mode view of pdf1
    TransparentButton *doc = nullptr, *first = nullptr, *prior = nullptr, *next = nullptr, *last = nullptr,
                      *zhor = nullptr;
    TransparentButton *iprev = nullptr, *inext = nullptr;
    QTimer *Timer1 = nullptr;
    tonquil::UpdateCheck *updateCheck = nullptr;

Q_SIGNALS:
    // The page-turn sound was asked for (sound switched on).
    void pageTurnSoundStarted();

protected:
    void resizeEvent(QResizeEvent *) override;
    void closeEvent(QCloseEvent *) override;

private:
    void alignControls();
    void createFrameControls();
    void alignFrameControls(int width);
    void syncWindowState();
    void maximize();
    void createFlipBookControls();
    void createDocumentModeControls();
    void showDocumentMode();
    void setFlipPressed(bool pressed);
    bool tinyBook() const;
    QImage renderPage(int page, PageSurface *surface, bool blank, bool shaded, bool spineOnRight) const;
    void turnFinished();
    void hideLinks();
    void paintPage(QPainter &p, const PageSurface *surface, const QImage &shown) const;
    void showEdgeHint(PageSurface *surface, bool inStrip, const QString &hint);
    void openLinkAddress(const QString &address);
    void showWithSplashHandOver();

    // Steps of the start that belong to parts of the reader built apart.
    void prepareSound();
    void createLinkLayer();
    void prepareDocumentView();
    void syncSoundSwitch();

    // The restored size, centred on the screen.
    void restoreNormalGeometry();

    Tdb *m_database;
    TConfig *m_settings;
    QRect m_normalGeometry;
    QPointer<HelpWindow> m_help;
    // The companions' download windows, made once the start has succeeded.
    QDialog *m_saverDownload = nullptr;
    QDialog *m_mixerDownload = nullptr;
    bool m_closed = false;
    NavigationFilter *m_navigation = nullptr; // made with the start
    QString m_installFolder;
    bool m_soundOn = true;
    int m_wantedBookId = 3;
    int m_lastPage = 0;
    int m_currentSpread = 0;
    int m_renderedSpread = -1;
    int m_spineShadeWidth = 0;
    int m_previousStripEnd = 50;
    int m_nextStripStart = 0;
    bool m_shownOnce = false;
    QImage m_rightSpineShade, m_leftSpineShade;
    QImage m_leftPicture, m_rightPicture, m_incomingLeft, m_incomingRight;
    QMediaPlayer *m_soundPlayer = nullptr;
    tonquil::PageTurn *m_turn = nullptr;
    tonquil::LinkLayer *m_links = nullptr; // made with the start
};
