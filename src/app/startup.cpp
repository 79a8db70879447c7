#include "app/startup.h"

#include "app/commandline.h"
#include "app/processclock.h"
#include "app/singleinstance.h"
#include "app/splashwindow.h"
#include "app/terminationsignals.h"
#include "app/windowstyle.h"
#include "base/installpath.h"
#include "base/messagebox.h"
#include "book/booklanguage.h"
#include "book/booksession.h"
#include "book/database.h"
#include "flipbook/flipbookview.h"
#include "mainwindow/mainwindow.h"
#include "pdf/pdfdocument.h"
#include "settings/settingswindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QWindow>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The artwork and style live in the program library's resources, which a static
// library must register by hand.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace tonquil {

Reader::Reader()
{
    initResources();
}

Reader::~Reader()
{
    mainForm.reset();
    book.reset();
    document.reset();
    database.reset();
    config.reset();
    splash.reset();
}

void Reader::showStartMessage(const QString &text, QMessageBox::Icon icon)
{
    // Stopped while the start waited (for a book slow to open, say): nobody asked why.
    if (terminating)
        return;
    // The splash stays on top of every window: a box under it would leave the
    // user facing a frozen splash, so it steps aside while the box is up.
    const bool splashShown = splash && splash->isVisible();
    if (splashShown)
        splash->hide();
    showMessage(nullptr, text, icon);
    if (splashShown && !stopped)
        splash->show();
}

bool Reader::start()
{
#if defined(__GLIBC__)
    // Page pictures are megabytes each and come and go with every turn: kept in mapped
    // memory of their own, they go back to the system when dropped instead of leaving
    // holes in the heap that the C library keeps.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (const std::optional<QString> failure = applyWindowStyle(QString::fromUtf16(programStyleName)))
        showStartMessage(*failure, QMessageBox::Critical);

    database = std::make_unique<BookDatabase>();
    if (const std::optional<QString> failure = database->openInFolder(installFolder())) {
        stopped = true;
        showStartMessage(*failure, QMessageBox::NoIcon);
        return false;
    }
    document = std::make_unique<PdfDocument>();
    book = std::make_unique<BookSession>(database.get(), document.get());
    // The engine opens the book on its worker meanwhile: a big book takes it a while, and
    // so does making the first windows of the program and having the splash mapped.
    const ReaderSettings settings = SettingsWindow::readSettings(installFolder());
    book->prepareLanguage(languageItems.value(settings.languageIndex));

    splash = std::make_unique<SplashWindow>();
    splash->exever->setText(QStringLiteral("Release 1.0.0"));
    // The window system takes a while to map the splash: the windows are made meanwhile.
    splash->show();
    const QDeadlineTimer handOver(MainWindow::splashPause(), Qt::PreciseTimer);
    config = std::make_unique<SettingsWindow>();
    mainForm = std::make_unique<MainWindow>(database.get(), config.get(), document.get(), book.get());
    splash->showPainted();
    QObject::connect(mainForm.get(), &MainWindow::shownAfterSplash, splash.get(), &QWidget::hide);
    QObject::connect(mainForm.get(), &MainWindow::bookLanguageChosen, mainForm.get(),
                     [this](const QString &languageItem) { language.follow(languageItem); });
    if (qEnvironmentVariableIsSet("TONQUIL_REPORT_START")) {
        // For benchmarks of the real program.
        QObject::connect(mainForm->flipBook(), &FlipBookView::firstSpreadPainted, mainForm.get(), [window = mainForm.get()] {
            const QWidget *pages = window->flipBook()->pageArea();
            const QPoint at = pages->mapTo(window, QPoint(0, 0));
            // The page area in window coordinates, for those watching the window from outside.
            std::fprintf(stderr, "first spread painted %lld ms after process start, page area %d,%d %dx%d\n",
                         static_cast<long long>(msSinceProcessStart()), at.x(), at.y(), pages->width(), pages->height());
        }, Qt::SingleShotConnection);
    }
    // The book loads during the splash's pause; the window replaces the splash after it.
    QString failure;
    if (!mainForm->startReading(&failure, handOver)) {
        stopped = true;
        showStartMessage(failure, QMessageBox::Critical);
        return false;
    }
    return true;
}

static void showAndRaise(QWidget *window)
{
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

int runReader(int argc, char **argv)
{
    // Read before the application object, which needs a display that help and version do not.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineRequest request = parseCommandLine(arguments);
    switch (request.action) {
    case CommandLineRequest::Action::ShowHelp:
    case CommandLineRequest::Action::ShowVersion:
        std::fputs(request.text.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLineRequest::Action::Refuse:
        std::fputs(request.text.toLocal8Bit().constData(), stderr);
        return commandLineUsageStatus;
    case CommandLineRequest::Action::Read:
        break;
    }
    setCommandLineBookFolder(request.bookFolder);

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norvane"));
    QCoreApplication::setApplicationName(QStringLiteral("NorvaneTonquil"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TONQUIL_VERSION));
    // Desktops match the window to the installed menu entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.norvane.Tonquil"));

    const QString bookFolder = installFolder();
    if (const std::optional<RunningReaderAnswer> running = SingleInstance::askRunningInstanceToShow(bookFolder)) {
        if (running->sameFolder)
            return 0;
        // One reader at a time: this start cannot open its book while the other one is open.
        std::fputs(anotherBookOpenMessage(arguments.value(0), running->folder, bookFolder).toLocal8Bit().constData(),
                   stderr);
        return anotherBookOpenStatus;
    }
    SingleInstance instance;
    if (!instance.listen(bookFolder))
        qWarning("Later starts cannot find this reader, so each one opens a window of its own: %s",
                 qPrintable(instance.errorString()));

    Reader reader;
    QObject::connect(&instance, &SingleInstance::showRequested, &app, [&reader] {
        showAndRaise(reader.mainForm && reader.mainForm->isVisible() ? reader.mainForm.get() : nullptr);
    });
    bool terminating = false;
    onTerminationSignal([&reader, &terminating] {
        terminating = true;
        reader.terminating = true;
        // A message box or the settings window may be up: close it so its loop ends.
        for (int i = 0; i < 8 && QApplication::activeModalWidget(); ++i)
            QApplication::activeModalWidget()->close();
        if (reader.mainForm && reader.mainForm->isVisible()) {
            reader.mainForm->close(); // saves the settings as the close button does
        } else {
            // During the splash's pause the window closes unseen: it saves and never shows.
            if (reader.mainForm && reader.mainForm->handOverPending())
                reader.mainForm->close();
            // exit, not quit: before the main loop runs, only exit ends the loops that wait
            // within the start (a book slow to open, say).
            QCoreApplication::exit(0);
        }
    });

    if (!reader.start())
        return terminating ? 0 : 1;
    if (terminating) { // asked to stop while the start ran
        reader.mainForm->close();
        return 0;
    }
    return app.exec();
}

} // namespace tonquil
