// The reader's main window: the borderless frame, and the wiring of the reader's
// components (header, flip book, document mode, bottom bar, sound, update check).
#pragma once

#include "mainwindow/readerkeys.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QDialog;
class QTimer;

namespace tonquil {
class BookSession;
class DocumentView;
class FlipBookView;
class OutlinePanel;
class PdfDocument;
class TurnSound;
class UpdateCheck;
class ReadingModes;
class SplashHandOver;
class WindowFrame;
class BottomBar;
class ResizeGrips;
class HeaderBar;
class HelpWindow;
class NavigationFilter;
class BookDatabase;
class SettingsWindow;

class MainWindow : public QWidget
{
    Q_OBJECT
public:
    // The database, the settings window, the document and the book session outlive the
    // main window.
    MainWindow(BookDatabase *database, SettingsWindow *settings, PdfDocument *document, BookSession *book,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    // The rest of the start once the window exists; false, with the message
    // for the user in failure, when no book can be shown. The window shows once
    // showNotBefore has expired: at once when it has, else from the event loop.
    bool startReading(QString *failure, QDeadlineTimer showNotBefore = QDeadlineTimer(0));
    // The window waits to show for the splash's pause.
    bool handOverPending() const;
    // Saves the settings and lets go of the pictures; the window closing does it too.
    void finishReading();

    // Brings up the window's state shown in its switches and runs the update check's clock.
    void onSecondTick();
    void toggleMaximized();
    // F11: the whole screen, and back to the state before.
    void toggleFullScreen();

    // Pause between the splash and the window that replaces it; tests shorten it.
    static int splashPauseMs;
    // The pause in effect: TONQUIL_SPLASH_PAUSE_MS (whole milliseconds) when set, so the
    // real program can be measured without it; else splashPauseMs.
    static int splashPause();

    // --- the components ---
    BookDatabase *database() const { return m_database; }
    SettingsWindow *settingsWindow() const { return m_settings; }
    PdfDocument *document() const { return m_document; }
    FlipBookView *flipBook() const { return m_flipBook; }
    DocumentView *documentView() const { return m_documentView; }
    OutlinePanel *outline() const { return m_outline; }
    HeaderBar *header() const { return m_header; }
    BottomBar *bottomBar() const { return m_bottomBar; }
    TurnSound *sound() const { return m_sound; }

    QString installFolder() const { return m_installFolder; } // ends in '/'
    int wantedBookId() const;                                 // the row the language choice asks for

Q_SIGNALS:
    // The window has been shown in the splash's place.
    void shownAfterSplash();
    // The book of this language item is read: at the start, and after a change that opened it.
    // The interface speaks the book's language.
    void bookLanguageChosen(const QString &languageItem);

protected:
    void resizeEvent(QResizeEvent *) override;
    void closeEvent(QCloseEvent *) override;
    void changeEvent(QEvent *event) override;

private:
    void changeBook();
    void doKeyAction(KeyAction action);
    void openLinkAddress(const QString &address);
    void showSettings();
    void showHelp();
    void handOver();
    void placeComponents();

    BookDatabase *m_database;
    SettingsWindow *m_settings;
    PdfDocument *m_document;
    BookSession *m_book;
    HeaderBar *m_header;
    FlipBookView *m_flipBook;
    DocumentView *m_documentView;
    OutlinePanel *m_outline;
    BottomBar *m_bottomBar;
    UpdateCheck *m_updateCheck;
    QTimer *m_secondTick;
    WindowFrame *m_frame;
    ReadingModes *m_modes;
    SplashHandOver *m_handOver;
    TurnSound *m_sound = nullptr;        // made with the start, beside the sound file
    NavigationFilter *m_navigation = nullptr;    // made with the start
    QDialog *m_saverDownload = nullptr;           // the companions' download windows,
    QDialog *m_mixerDownload = nullptr;           // made once the start has succeeded
    QPointer<HelpWindow> m_help;
    std::unique_ptr<ResizeGrips> m_resizeGrips;
    QString m_installFolder;
    bool m_closed = false;
    bool m_shownOnce = false;
};

} // namespace tonquil
