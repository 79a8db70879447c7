#include "mainwindow/mainwindow.h"

#include "base/installpath.h"
#include "base/messagebox.h"
#include "base/reducedmotion.h"
#include "book/booksession.h"
#include "book/database.h"
#include "controls/pageareacolour.h"
#include "document/documentview.h"
#include "find/findbar.h"
#include "find/findsession.h"
#include "flipbook/flipbookview.h"
#include "flipbook/turnsound.h"
#include "links/urlopener.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/headerbar.h"
#include "mainwindow/headerlayout.h"
#include "mainwindow/navigationfilter.h"
#include "mainwindow/readingmodes.h"
#include "mainwindow/resizegrips.h"
#include "mainwindow/splashhandover.h"
#include "mainwindow/windowframe.h"
#include "outline/outlinepanel.h"
#include "pdf/pagelinkreader.h"
#include "pdf/pdfdocument.h"
#include "services/beatrell.h"
#include "services/companions.h"
#include "services/helpwindow.h"
#include "services/kestrow.h"
#include "services/updatecheck.h"
#include "settings/readingpositions.h"
#include "settings/settingswindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace tonquil {

int MainWindow::splashPauseMs = 1000;

namespace {

constexpr int barHeight = 41;

} // namespace

MainWindow::MainWindow(BookDatabase *database, SettingsWindow *settings, PdfDocument *document, BookSession *book,
                       QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_database(database)
    , m_settings(settings)
    , m_document(document)
    , m_book(book)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tonquil"));
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(9);
    setFont(font);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pageAreaColour);
    setPalette(pal);
    setMinimumSize(minimumWindowSize);
    resize(normalWindowSize);

    // The keys and the wheel turn pages once there are pages to turn.
    connect(m_book, &BookSession::opened, this, [this] {
        if (m_navigation && !m_closed)
            m_navigation->setEnabled(true);
    });
    m_header = new HeaderBar(this);
    m_flipBook = new FlipBookView(m_document, this);
    m_flipBook->setLinkSource([this](int page) { return m_book->linksOf(page); });
    // A reader who turns pages only with the keys and buttons may switch the hand's turn off.
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                          QStringLiteral("NorvaneTonquil"));
    m_flipBook->setHandTurnEnabled(store.value(QStringLiteral("HandTurn"), true).toBool());
    m_flipBook->setFoldShown(!prefersReducedMotion(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    // One find for both modes, made after the flip book so it goes after both views.
    auto *find = new FindSession(m_document, this);
    m_flipBook->setFindSession(find);
    m_documentView = new DocumentView(m_document, find);
    m_documentView->setLinkSource([this](int page) { return m_book->linksOf(page); });
    m_flipBook->coverPageArea(m_documentView);
    // Made after the views, so it goes after them.
    auto *ownLinks = new PageLinkReader(m_document, this);
    m_flipBook->setOwnLinks(ownLinks);
    m_documentView->setOwnLinks(ownLinks);
    m_outline = new OutlinePanel(m_document, this);
    m_outline->hide();
    m_bottomBar = new BottomBar(this);
    m_resizeGrips = std::make_unique<ResizeGrips>(this);
    m_updateCheck = new UpdateCheck(this, this);
    m_frame = new WindowFrame(this);
    m_modes = new ReadingModes(m_document, m_flipBook, m_documentView, m_outline, m_header, m_bottomBar, this);
    m_modes->setFind(find);
    m_handOver = new SplashHandOver(this);
    connect(m_handOver, &SplashHandOver::due, this, &MainWindow::handOver);
    m_secondTick = new QTimer(this);
    m_secondTick->setInterval(1000);
    connect(m_secondTick, &QTimer::timeout, this, &MainWindow::onSecondTick);

    connect(m_header, &HeaderBar::languageActivated, this, &MainWindow::changeBook);
    connect(m_header, &HeaderBar::modeSwitchClicked, m_modes, &ReadingModes::toggleMode);
    connect(m_header, &HeaderBar::saveVideoClicked, this, [this] { companionClick(kestrowCompanion(), m_saverDownload); });
    connect(m_header, &HeaderBar::djProgramClicked, this, [this] { companionClick(beatrellCompanion(), m_mixerDownload); });
    connect(m_header, &HeaderBar::settingsClicked, this, &MainWindow::showSettings);
    connect(m_header, &HeaderBar::helpClicked, this, &MainWindow::showHelp);
    connect(m_header, &HeaderBar::minimizeClicked, this, &QWidget::showMinimized);
    connect(m_header, &HeaderBar::closeClicked, this, &QWidget::close);
    connect(m_header, &HeaderBar::doubleClicked, m_frame, &WindowFrame::toggleMaximized);
    connect(m_bottomBar, &BottomBar::maximizeWanted, m_frame, &WindowFrame::maximizeWanted);
    connect(m_bottomBar, &BottomBar::restoreWanted, m_frame, &WindowFrame::restoreWanted);
    connect(m_flipBook, &FlipBookView::addressLinkClicked, this, &MainWindow::openLinkAddress);
    connect(m_documentView, &DocumentView::addressLinkClicked, this, &MainWindow::openLinkAddress);
    // The place in the book is kept as it changes, so a crash does not lose it.
    connect(m_modes->place(), &ReadingPlace::moved, this,
            [this](int page) { ReadingPositions::setPage(m_book->wantedBookId(), page); });

    connect(m_settings, &SettingsWindow::languageChosen, this, [this](int index) {
        m_header->setLanguageIndex(index);
        changeBook();
    });
    connect(m_settings, &SettingsWindow::saveRequested, this, [this] {
        m_settings->saveSettings(!m_sound || m_sound->isOn());
        m_header->setLanguageIndex(m_settings->languageIndex());
    });
}

MainWindow::~MainWindow()
{
    // Nothing of the application may reach a window half torn down.
    delete m_navigation;
    disconnect(m_outline, nullptr, m_modes, nullptr);
}

void MainWindow::doKeyAction(KeyAction action)
{
    switch (action) {
    case KeyAction::ToggleFullScreen: m_frame->toggleFullScreen(); break;
    case KeyAction::LeaveFullScreen:
        if (isFullScreen())
            m_frame->toggleFullScreen();
        break;
    default: m_modes->doKeyAction(action); break;
    }
}

void MainWindow::toggleMaximized()
{
    m_frame->toggleMaximized();
}

void MainWindow::toggleFullScreen()
{
    m_frame->toggleFullScreen();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (m_navigation)
            m_navigation->setFullScreen(isFullScreen());
        if (m_resizeGrips)
            m_resizeGrips->place();
    }
    QWidget::changeEvent(event);
}

int MainWindow::splashPause()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("TONQUIL_SPLASH_PAUSE_MS", &ok);
    return ok && fromEnvironment >= 0 ? fromEnvironment : splashPauseMs;
}

bool MainWindow::startReading(QString *failure, QDeadlineTimer showNotBefore)
{
    if (!m_navigation) {
        m_navigation = new NavigationFilter(this);
        m_modes->setNavigation(m_navigation);
        connect(m_navigation, &NavigationFilter::previousWanted, m_modes, &ReadingModes::previous);
        connect(m_navigation, &NavigationFilter::nextWanted, m_modes, &ReadingModes::next);
        connect(m_navigation, &NavigationFilter::actionWanted, this, &MainWindow::doKeyAction);
        connect(m_navigation, &NavigationFilter::documentWheelStep, m_documentView, &DocumentView::wheelStep);
        // The panels added beside the pages move through their own rows and text.
        m_navigation->leaveKeysTo(m_outline);
        m_navigation->leaveKeysTo(m_documentView->findText());
        m_navigation->leaveKeysTo(m_flipBook->findBar()->text());
    }
    m_installFolder = tonquil::installFolder();
    m_flipBook->setSpineShades(QImage(m_installFolder + QStringLiteral("izquierda4.bmp")),
                               QImage(m_installFolder + QStringLiteral("derecha4.bmp")));
    if (!m_sound) {
        m_sound = new TurnSound(m_installFolder + QStringLiteral("flipsound.mp3"), this);
        connect(m_flipBook, &FlipBookView::turnStarted, m_sound, &TurnSound::play);
        // The sound is not needed for the first sight of the book.
        connect(m_flipBook, &FlipBookView::firstSpreadPainted, m_sound, &TurnSound::prepare);
    }

    // Opens maximised; the normal size is centred on the screen, and on it. The window
    // takes the maximised size before the book is laid out, so the first spread is drawn
    // once, at the size it is shown at.
    m_frame->placeForStart(!m_shownOnce);
    // A hidden window is told of its size only when shown: the components are placed now.
    placeComponents();

    const ReaderSettings settings = m_settings->loadSettings(m_installFolder);
    m_sound->setOn(settings.sound);
    m_bottomBar->setSoundOn(settings.sound);
    connect(m_bottomBar, &BottomBar::soundSwitched, m_sound, &TurnSound::setOn, Qt::UniqueConnection);
    m_header->setLanguageIndex(settings.languageIndex);
    Q_EMIT bookLanguageChosen(m_header->languageText());

    QString error;
    bool inUse = false;
    if (m_book->chooseLanguage(m_header->languageText(), &error, &inUse) != BookSession::Choice::Opened) {
        // A start that fails leaves nothing behind: no settings file, no update check.
        // A book another program holds is not damaged: re-installing would not help.
        if (failure)
            *failure = inUse ? error : BookDatabase::missingDatabaseMessage() + QStringLiteral("\n\n") + error;
        return false;
    }
    m_settings->createMissingFile();
    m_secondTick->start();
    // Each book opens where it was left.
    const int resume = ReadingPositions::page(m_book->wantedBookId());
    m_modes->openBook(resume);

    m_mixerDownload = new BeatrellWindow(this);
    m_saverDownload = new KestrowWindow(this);
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_handOver->start(showNotBefore);
    }
    m_modes->focusPageArea();
    return true;
}

void MainWindow::finishReading()
{
    if (m_closed)
        return;
    m_closed = true;
    m_handOver->stop(); // a window closed during the splash's pause never shows
    if (m_navigation)
        m_navigation->setEnabled(false);
    m_flipBook->clear();
    m_settings->saveSettings(!m_sound || m_sound->isOn());
}

void MainWindow::changeBook()
{
    const int previousIndex = m_settings->languageIndex();
    m_settings->showLanguage(m_header->languageIndex());
    // The other language's book opens on the same page, or the nearest it has.
    const int page = m_modes->pageForOtherBook();
    QString error;
    switch (m_book->chooseLanguage(m_header->languageText(), &error)) {
    case BookSession::Choice::Unchanged:
        break;
    case BookSession::Choice::Opened:
        Q_EMIT bookLanguageChosen(m_header->languageText());
        m_modes->openBook(page);
        break;
    case BookSession::Choice::Failed: {
        // Keep reading the book that is loaded, and show its language again.
        const QString wanted = m_header->languageText();
        m_header->setLanguageIndex(previousIndex);
        m_settings->showLanguage(previousIndex);
        showMessage(isVisible() ? this : nullptr,
                    tr("The book in %1 cannot be opened, so the book stays as it was.\n\n%2")
                            .arg(wanted, error),
                    QMessageBox::Warning);
        break;
    }
    }
    m_modes->focusPageArea();
}

void MainWindow::openLinkAddress(const QString &address)
{
    const LinkTarget target = resolveLink(address, m_installFolder);
    if (target.refused)
        showMessage(this, tr("This link does not lead to a web page or a file of the course, "
                             "so it was not opened:\n%1").arg(address.trimmed()),
                    QMessageBox::Warning);
    else
        openExternal(target.url);
}

void MainWindow::showSettings()
{
    m_settings->move(geometry().center() - m_settings->rect().center());
    m_settings->exec();
}

void MainWindow::showHelp()
{
    if (m_help && m_help->isVisible())
        return;
    HelpWindow help([this] { return m_book->wantedBookId(); }, this);
    m_help = &help;
    help.exec();
}

void MainWindow::onSecondTick()
{
    m_header->setModePressed(m_documentView->isVisible());
    // Full screen counts as maximised: the switch says so and does not undo it.
    m_bottomBar->setMaximized(m_frame->looksMaximized());
    m_updateCheck->onSecondTick();
}

bool MainWindow::handOverPending() const
{
    return m_handOver->pending();
}

void MainWindow::handOver()
{
    if (m_closed)
        return;
    // The window opens maximised: the first tick already finds it so.
    m_frame->placeMaximized();
    onSecondTick();
    m_modes->focusPageArea();
    show();
    update();
    Q_EMIT shownAfterSplash();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    finishReading();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent *)
{
    placeComponents();
}

void MainWindow::placeComponents()
{
    const int w = width();
    const int h = height();
    m_header->setGeometry(0, 0, w, barHeight);
    m_flipBook->setGeometry(0, barHeight, w, std::max(0, h - 2 * barHeight));
    m_bottomBar->setGeometry(0, h - barHeight, w, barHeight);
    // The outline lies over the left of the pages, never wider than a third of the window.
    m_outline->setGeometry(0, barHeight, std::clamp(w / 3, 200, 320), std::max(0, h - 2 * barHeight));
    // The restored window is resized from its edges and corners.
    if (m_resizeGrips)
        m_resizeGrips->place();
}

int MainWindow::wantedBookId() const
{
    return m_book->wantedBookId();
}

} // namespace tonquil
