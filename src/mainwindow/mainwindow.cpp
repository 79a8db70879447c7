#include "mainwindow/mainwindow.h"

#include "base/installpath.h"
#include "base/messagebox.h"
#include "base/numbers.h"
#include "book/booksession.h"
#include "book/database.h"
#include "controls/pageareacolour.h"
#include "controls/pagebox.h"
#include "controls/transparentbutton.h"
#include "document/documentview.h"
#include "flipbook/flipbookview.h"
#include "flipbook/spreadlayout.h"
#include "flipbook/spreadmodel.h"
#include "flipbook/turnsound.h"
#include "links/urlopener.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"
#include "mainwindow/headerlayout.h"
#include "mainwindow/navigationfilter.h"
#include "mainwindow/resizegrips.h"
#include "mainwindow/windowplacement.h"
#include "outline/outlinepanel.h"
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
#include <QScreen>
#include <QTimer>
#include <QWindow>

using namespace tonquil;

int MainWindow::splashPauseMs = 1000;

namespace {

constexpr int barHeight = 41;

} // namespace

MainWindow::MainWindow(BookDatabase *database, SettingsWindow *settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_database(database)
    , m_settings(settings)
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

    m_document = new PdfDocument(this);
    m_book = new BookSession(m_database, m_document, this);
    // The keys and the wheel turn pages once there are pages to turn.
    connect(m_book, &BookSession::opened, this, [this] {
        if (m_navigation && !m_closed)
            m_navigation->setEnabled(true);
    });
    m_header = new HeaderBar(this);
    m_flipBook = new FlipBookView(m_document, this);
    m_flipBook->setLinkSource([this](int page) { return m_book->linksOf(page); });
    m_documentView = new DocumentView(m_document);
    m_documentView->setLinkSource([this](int page) { return m_book->linksOf(page); });
    m_flipBook->coverPageArea(m_documentView);
    m_outline = new OutlinePanel(m_document, this);
    m_outline->hide();
    m_bottomBar = new BottomBar(this);
    m_resizeGrips = std::make_unique<ResizeGrips>(this);
    m_updateCheck = new UpdateCheck(this, this);
    m_secondTick = new QTimer(this);
    m_secondTick->setInterval(1000);
    connect(m_secondTick, &QTimer::timeout, this, &MainWindow::onSecondTick);

    connect(m_header, &HeaderBar::languageActivated, this, &MainWindow::changeBook);
    connect(m_header, &HeaderBar::modeSwitchClicked, this, [this] {
        if (m_flipBook->pagesShown())
            showDocumentMode(ZoomMode::Pages);
        else
            showFlipBook();
    });
    connect(m_header, &HeaderBar::saveVideoClicked, this, [this] { companionClick(kestrowCompanion(), m_saverDownload); });
    connect(m_header, &HeaderBar::djProgramClicked, this, [this] { companionClick(beatrellCompanion(), m_mixerDownload); });
    connect(m_header, &HeaderBar::settingsClicked, this, &MainWindow::showSettings);
    connect(m_header, &HeaderBar::helpClicked, this, &MainWindow::showHelp);
    connect(m_header, &HeaderBar::minimizeClicked, this, &QWidget::showMinimized);
    connect(m_header, &HeaderBar::closeClicked, this, &QWidget::close);
    connect(m_header, &HeaderBar::doubleClicked, this, &MainWindow::toggleMaximized);
    connect(m_bottomBar, &BottomBar::maximizeWanted, this, [this] {
        // Full screen shows the switch on too: the switch coming on for it changes nothing.
        if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            maximize();
    });
    connect(m_bottomBar, &BottomBar::restoreWanted, this, [this] {
        if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
            restoreNormalGeometry();
    });
    connect(m_flipBook, &FlipBookView::addressLinkClicked, this, &MainWindow::openLinkAddress);
    connect(m_documentView, &DocumentView::addressLinkClicked, this, &MainWindow::openLinkAddress);
    connect(m_outline, &OutlinePanel::pageChosen, this, &MainWindow::goToPageInShownMode);
    connect(m_outline, &OutlinePanel::closeRequested, this, &MainWindow::toggleOutline);
    connect(m_outline, &OutlinePanel::outlineAvailabilityChanged, this, [this](bool available) {
        m_bottomBar->setContentsAvailable(available);
        if (!available && m_outline->isVisible())
            toggleOutline();
    });
    connect(m_bottomBar, &BottomBar::contentsClicked, this, &MainWindow::toggleOutline);
    // The flip book keeps its own place: the outline marks the entry of its right page.
    connect(m_flipBook, &FlipBookView::counterChanged, m_outline, [this] {
        if (m_flipBook->pagesShown())
            m_outline->markPage(std::min(m_flipBook->currentSpread() + 1, m_flipBook->lastPage()));
    });
    wireNavigation();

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
    disconnect(m_outline, nullptr, this, nullptr);
}

void MainWindow::wireNavigation()
{
    const auto onClick = [this](ButtonBar *bar, const char *name, auto slot) {
        connect(bar->button(name), &QAbstractButton::clicked, this, slot);
    };
    ButtonBar *flip = m_bottomBar->flipBar();
    onClick(flip, "doc", [this] { showDocumentMode(ZoomMode::Pages); });
    onClick(flip, "zhor", [this] { showDocumentMode(ZoomMode::PageWidth); });
    onClick(flip, "first", [this] { m_flipBook->first(); });
    onClick(flip, "prior", [this] { m_flipBook->previous(); });
    onClick(flip, "next", [this] { m_flipBook->next(); });
    onClick(flip, "last", [this] { m_flipBook->last(); });
    connect(flip->pageBox(), &PageBox::pageEntered, this,
            [this](const QString &text) { m_flipBook->goToPage(readZeroPrefixedNumber(text)); });
    connect(m_flipBook, &FlipBookView::counterChanged, flip->pageBox(), &PageBox::setCounterText);
    // The moves that have nowhere to go are dimmed.
    connect(m_flipBook, &FlipBookView::counterChanged, this, [this, flip] {
        const int spread = m_flipBook->currentSpread();
        const int last = m_flipBook->lastPage();
        const bool atFirst = applyLoadMode(LoadMode::Back, spread, last).refused;
        const bool atLast = applyLoadMode(LoadMode::Forward, spread, last).refused;
        for (const char *name : {"first", "prior"})
            flip->button(name)->setEnabled(!atFirst);
        for (const char *name : {"next", "last"})
            flip->button(name)->setEnabled(!atLast);
    });
    // The place in the book is kept as it changes, so a crash does not lose it.
    connect(m_flipBook, &FlipBookView::counterChanged, this,
            [this] { ReadingPositions::setPage(m_book->wantedBookId(), m_flipBook->currentSpread()); });

    ButtonBar *document = m_bottomBar->documentBar();
    onClick(document, "iflip", [this] { showFlipBook(); });
    onClick(document, "findtext", [this] { m_documentView->showFindPanel(); });
    onClick(document, "ifirst", [this] { m_documentView->firstPage(); });
    onClick(document, "iprevious", [this] { m_documentView->previousPage(); });
    onClick(document, "idnext", [this] { m_documentView->nextPage(); });
    onClick(document, "idlast", [this] { m_documentView->lastPage(); });
    onClick(document, "idzoomout", [this] { m_documentView->zoomOut(); });
    onClick(document, "idzoomin", [this] { m_documentView->zoomIn(); });
    connect(document->pageBox(), &PageBox::pageEntered, this, [this](const QString &text) {
        m_documentView->goToPage(readZeroPrefixedNumber(text));
        m_flipBook->setFocus(); // the arrow keys turn pages again
    });
    connect(m_documentView, &DocumentView::counterChanged, document->pageBox(), &PageBox::setCounterText);
    connect(m_documentView, &DocumentView::counterChanged, this, [this, document] {
        for (const char *name : {"ifirst", "iprevious"})
            document->button(name)->setEnabled(!m_documentView->atFirstPage());
        for (const char *name : {"idnext", "idlast"})
            document->button(name)->setEnabled(!m_documentView->atLastPage());
    });
    connect(m_documentView, &DocumentView::counterChanged, this, [this] {
        if (m_documentView->isVisible())
            ReadingPositions::setPage(m_book->wantedBookId(), m_document->currentPageIndex());
    });
}

void MainWindow::previous()
{
    if (m_flipBook->pagesShown())
        m_flipBook->previous();
    else
        m_documentView->previousPage();
}

void MainWindow::next()
{
    if (m_flipBook->pagesShown())
        m_flipBook->next();
    else
        m_documentView->nextPage();
}

void MainWindow::doKeyAction(KeyAction action)
{
    const bool flip = m_flipBook->pagesShown();
    switch (action) {
    case KeyAction::First: flip ? m_flipBook->first() : m_documentView->firstPage(); break;
    case KeyAction::Last: flip ? m_flipBook->last() : m_documentView->lastPage(); break;
    case KeyAction::ScreenUp: m_documentView->scrollByScreen(-1); break;
    case KeyAction::ScreenDown: m_documentView->scrollByScreen(1); break;
    case KeyAction::ToggleFullScreen: toggleFullScreen(); break;
    case KeyAction::LeaveFullScreen:
        if (isFullScreen())
            toggleFullScreen();
        break;
    case KeyAction::ZoomIn: m_documentView->zoomIn(); break;
    case KeyAction::ZoomOut: m_documentView->zoomOut(); break;
    case KeyAction::FitWidth: m_documentView->setZoomMode(ZoomMode::PageWidth); break;
    case KeyAction::Find:
    case KeyAction::FindNext:
    case KeyAction::FindPrevious: find(action); break;
    case KeyAction::ToggleOutline:
        if (m_outline->hasOutline())
            toggleOutline();
        break;
    default: break;
    }
}

void MainWindow::toggleFullScreen()
{
    if (isFullScreen()) {
        // Back to the state the window had before.
        if (m_maximizedBeforeFullScreen)
            maximize();
        else
            restoreNormalGeometry();
    } else {
        m_maximizedBeforeFullScreen = isMaximized();
        showFullScreen();
    }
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
        connect(m_navigation, &NavigationFilter::previousWanted, this, &MainWindow::previous);
        connect(m_navigation, &NavigationFilter::nextWanted, this, &MainWindow::next);
        connect(m_navigation, &NavigationFilter::actionWanted, this, &MainWindow::doKeyAction);
        connect(m_navigation, &NavigationFilter::documentWheelStep, m_documentView, &DocumentView::wheelStep);
        // The panels added beside the pages move through their own rows and text.
        m_navigation->leaveKeysTo(m_outline);
        m_navigation->leaveKeysTo(m_documentView->findText());
    }
    m_installFolder = GetInstallPath();
    m_flipBook->setSpineShades(QImage(m_installFolder + QStringLiteral("izquierda4.bmp")),
                               QImage(m_installFolder + QStringLiteral("derecha4.bmp")));
    if (!m_sound) {
        m_sound = new TurnSound(m_installFolder + QStringLiteral("flipsound.mp3"), this);
        connect(m_flipBook, &FlipBookView::turnStarted, m_sound, &TurnSound::play);
        // The media player is not needed for the first sight of the book.
        connect(m_flipBook, &FlipBookView::firstSpreadPainted, m_sound, &TurnSound::prepare);
    }

    // Opens maximised; the normal size is centred on the screen, and on it. The window
    // takes the maximised size before the book is laid out, so the first spread is drawn
    // once, at the size it is shown at.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        if (!m_shownOnce) {
            m_normalGeometry = normalWindowGeometry(size(), screen->availableGeometry());
            setGeometry(screen->availableGeometry());
        } else {
            setGeometry(normalWindowGeometry(size(), screen->availableGeometry()));
        }
    }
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
    m_document->setCurrentPageIndex(resume);
    m_flipBook->openBook(resume);

    m_mixerDownload = new BeatrellWindow(this);
    m_saverDownload = new KestrowWindow(this);
    if (!m_shownOnce)
        showWithSplashHandOver(showNotBefore);
    focusPageArea();
    return true;
}

void MainWindow::finishReading()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_handOver)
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
    const int page = m_flipBook->pagesShown() ? std::max(1, m_flipBook->currentSpread()) : m_document->currentPageIndex();
    QString error;
    switch (m_book->chooseLanguage(m_header->languageText(), &error)) {
    case BookSession::Choice::Unchanged:
        break;
    case BookSession::Choice::Opened:
        Q_EMIT bookLanguageChosen(m_header->languageText());
        m_document->setCurrentPageIndex(page);
        m_flipBook->openBook(page);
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
    focusPageArea();
}

void MainWindow::showDocumentMode(ZoomMode zoom)
{
    if (m_navigation)
        m_navigation->setDocumentMode(true);
    const int spread = m_flipBook->currentSpread();
    m_flipBook->hidePages();
    m_bottomBar->showDocumentBar(true);
    m_documentView->show();
    m_documentView->setZoomMode(zoom);
    if (zoom == ZoomMode::PageWidth) {
        // Two settings, so the view scrolls to the left page even when it was already current.
        m_document->setCurrentPageIndex(spread + 1);
        m_document->setCurrentPageIndex(spread);
    } else {
        m_document->setCurrentPageIndex(std::min(spread + 1, m_flipBook->lastPage() - 2));
    }
    m_header->setModePressed(true);
}

void MainWindow::showFlipBook()
{
    if (m_navigation)
        m_navigation->setDocumentMode(false);
    // Hidden, the view restarts the engine on the book: ask for the page being read first.
    const int page = m_document->currentPageIndex();
    m_bottomBar->showDocumentBar(false);
    m_documentView->hideFindPanel();
    m_documentView->hide();
    m_flipBook->showPages(page);
    m_header->setModePressed(false);
}

void MainWindow::toggleOutline()
{
    if (m_outline->isVisible()) {
        const bool hadFocus = m_outline->isAncestorOf(QApplication::focusWidget());
        m_outline->hide();
        if (hadFocus)
            m_flipBook->setFocus();
        return;
    }
    m_outline->show();
    m_outline->raise();
    m_outline->setFocus();
}

void MainWindow::goToPageInShownMode(int page)
{
    if (m_flipBook->pagesShown())
        m_flipBook->goToPage(page);
    else
        m_documentView->goToPage(page);
}

void MainWindow::find(KeyAction step)
{
    if (m_flipBook->pagesShown()) {
        // The hit is looked for from the spread being read.
        showDocumentMode(ZoomMode::Pages);
    }
    if (step == KeyAction::Find || m_documentView->findText()->text().isEmpty()) {
        m_documentView->showFindPanel();
        return;
    }
    if (!m_documentView->findPanelVisible())
        m_documentView->showFindPanel();
    if (step == KeyAction::FindNext)
        m_documentView->findNext();
    else
        m_documentView->findPrevious();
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
    m_bottomBar->setMaximized(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    m_updateCheck->onSecondTick();
}

void MainWindow::showWithSplashHandOver(QDeadlineTimer notBefore)
{
    m_shownOnce = true;
    if (notBefore.hasExpired()) {
        handOver();
        return;
    }
    // The rest of the pause runs in the event loop: the splash stays painted and answers.
    m_handOver = new QTimer(this);
    m_handOver->setSingleShot(true);
    m_handOver->setTimerType(Qt::PreciseTimer);
    connect(m_handOver, &QTimer::timeout, this, &MainWindow::handOver);
    m_handOver->start(std::chrono::milliseconds(notBefore.remainingTime()));
}

bool MainWindow::handOverPending() const
{
    return m_handOver && m_handOver->isActive();
}

void MainWindow::handOver()
{
    if (m_closed)
        return;
    // The window opens maximised: the first tick already finds it so.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    onSecondTick();
    focusPageArea();
    show();
    update();
    Q_EMIT shownAfterSplash();
}

void MainWindow::toggleMaximized()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        restoreNormalGeometry();
    else
        maximize();
}

void MainWindow::maximize()
{
    // Fill the screen even where no window manager honours the maximised state.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

void MainWindow::restoreNormalGeometry()
{
    // Read before the state changes: the window passes through other sizes on its way.
    const QRect last = m_normalGeometry;
    showNormal();
    const QScreen *screen = windowHandle() && windowHandle()->screen() ? windowHandle()->screen()
                                                                      : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(restoredWindowGeometry(last, screen->availableGeometry()));
    else
        resize(last.isValid() ? last.size() : normalWindowSize);
}

void MainWindow::keepNormalGeometry()
{
    if (!isVisible() || windowState() != Qt::WindowNoState)
        return;
    const QScreen *screen = this->screen();
    if (screen && isUserGeometry(geometry(), screen->availableGeometry(), screen->geometry()))
        m_normalGeometry = geometry();
}

void MainWindow::focusPageArea()
{
    if (m_flipBook->pagesShown())
        m_flipBook->setFocus();
    else
        m_documentView->view()->setFocus();
}

void MainWindow::moveEvent(QMoveEvent *)
{
    keepNormalGeometry();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    finishReading();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent *)
{
    placeComponents();
    keepNormalGeometry();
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
