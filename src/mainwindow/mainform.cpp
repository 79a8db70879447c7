/*
 * Builds the reader's main window and carries it from start to close. The constructor makes the
 * panels, pages, controls and timer; startReading then loads pictures, settings and the first
 * book, and shows the window only if the book loads. From there the one-second timer keeps the
 * switches in step, and resizeEvent lays the bars and pages out again. finishReading undoes the
 * start and saves the settings. The sound flag, the wanted book and the page pictures are members
 * shared with the window's other parts.
 */
#include "mainwindow/mainform.h"

#include "app/installpath.h"
#include "app/messagebox.h"
#include "book/database.h"
#include "controls/artwork.h"
#include "flipbook/pageturn.h"
#include "flipbook/pdfdocument.h"
#include "flipbook/spreadlayout.h"
#include "mainwindow/headerlayout.h"
#include "mainwindow/navigationfilter.h"
#include "services/beatrell.h"
#include "services/kestrow.h"
#include "settings/configform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

int TMainForm::splashPauseMs = 1000;

namespace {

// Makes a plain coloured panel of any QWidget subclass. The style sheet selects by object name, so
// the colour stays on this widget and does not spread to its children; the name must therefore be
// a valid selector.
template<typename Widget = QWidget>
Widget *panel(QWidget *parent, const char *name, QColor colour)
{
    auto *w = new Widget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setStyleSheet(QStringLiteral("#%1 { background-color: %2; }").arg(QString::fromLatin1(name), colour.name()));
    // Subclasses of QWidget paint a style-sheet background only when asked to.
    w->setAttribute(Qt::WA_StyledBackground);
    return w;
}

} // namespace

// Order matters: parents come before the controls placed on them, the page surfaces before the
// PageTurn that takes them, and alignControls last, because it moves controls made by the create
// functions. The database and settings are borrowed and not deleted here.
TMainForm::TMainForm(Tdb *database, TConfig *settings, QWidget *parent)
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
    pal.setColor(QPalette::Window, tonquil::pageAreaColour);
    setPalette(pal);
    setMinimumSize(tonquil::minimumWindowSize);
    resize(tonquil::normalWindowSize);

    Cabecera = new QWidget(this);
    Cabecera->setObjectName(QStringLiteral("Cabecera"));
    Panel1 = panel<HeaderStrip>(Cabecera, "Panel1", QColor(26, 24, 25));
    Panel1->setCursor(Qt::SizeAllCursor);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 3, 192, 32);
    Image1->setPixmap(QPixmap::fromImage(tonquil::loadArtwork(QStringLiteral(":/artwork/title.svg"), devicePixelRatioF())));

    libro = new QComboBox(Panel1);
    libro->setObjectName(QStringLiteral("libro"));
    libro->addItems(tonquil::languageItems);
    libro->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    libro->resize(145, libro->sizeHint().height());
    libro->setCursor(Qt::ArrowCursor);
    connect(libro, &QComboBox::activated, this, [this] { changeBook(); });

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->resize(121, 33);

    fondo = panel(this, "fondo", tonquil::pageAreaColour);
    Left = panel(fondo, "Left", QColor(128, 128, 128));
    right = panel(fondo, "right", QColor(128, 128, 128));
    pageArea = panel(fondo, "Layoutvirz", tonquil::pageAreaColour);
    leftPage = new PageSurface(pageArea);
    leftPage->setObjectName(QStringLiteral("memo1"));
    // The picture is looked up at each paint, so replacing m_leftPicture and asking for an update
    // is enough to show a new page.
    leftPage->onPaint = [this](QPainter &p) { paintPage(p, leftPage, m_leftPicture); };
    rightPage = new PageSurface(pageArea);
    rightPage->setObjectName(QStringLiteral("memo2"));
    rightPage->onPaint = [this](QPainter &p) { paintPage(p, rightPage, m_rightPicture); };
    // Keeps the right page on top wherever the two surfaces overlap.
    rightPage->raise();

    Panel3 = panel(this, "Panel3", QColor(26, 24, 25));
    Panel3->setCursor(Qt::PointingHandCursor);
    fondo->setFocusPolicy(Qt::ClickFocus);
    pdf1 = new tonquil::PdfDocument(this);
    createFlipBookControls();
    createDocumentModeControls();
    createFrameControls();
    m_turn = new tonquil::PageTurn(leftPage, rightPage, this);
    connect(m_turn, &tonquil::PageTurn::started, this, [this] { play(); });
    connect(m_turn, &tonquil::PageTurn::finished, this, [this] { turnFinished(); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { onSecondTick(); });

    connect(m_settings, &TConfig::languageChosen, this, [this](int index) {
        // setCurrentIndex does not emit activated, so changeBook has to be called here by hand.
        libro->setCurrentIndex(index);
        changeBook();
    });
    connect(m_settings, &TConfig::saveRequested, this, [this] {
        // The sound state lives in this window, not in the settings, so it is passed in for
        // saving. The list is then matched to the saved language, without loading a book.
        m_settings->savecfg(m_soundOn);
        libro->setCurrentIndex(m_settings->languageIndex());
    });

    alignControls();
}

TMainForm::~TMainForm()
{
    // Nothing of the application may reach a window half torn down.
    delete m_navigation;
}

// The install folder comes first because the shade pictures and loadcfg are read from it. Settings
// are loaded before the book because the language choice decides which book is wanted.
bool TMainForm::startReading(QString *failure)
{
    m_soundOn = true;
    // Keeps a repeated start from making a second filter and handling each key twice.
    if (!m_navigation) {
        m_navigation = new NavigationFilter(this);
        connect(m_navigation, &NavigationFilter::previousWanted, this, [this] { priorClick(); });
        connect(m_navigation, &NavigationFilter::nextWanted, this, [this] { nextClick(); });
    }
    m_installFolder = tonquil::GetInstallPath();
    m_rightSpineShade.load(m_installFolder + QStringLiteral("derecha4.bmp"));
    m_leftSpineShade.load(m_installFolder + QStringLiteral("izquierda4.bmp"));
    prepareSound();

    // Opens maximised; the normal size is centred on the screen, and on it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(tonquil::normalWindowGeometry(size(), screen->availableGeometry()));

    createLinkLayer();
    prepareDocumentView();
    const ReaderSettings settings = m_settings->loadcfg(m_installFolder);
    m_soundOn = settings.sound;
    // Does not trigger changeBook; the text of the chosen entry gives the book's id, and loadBook
    // below does the loading.
    libro->setCurrentIndex(settings.languageIndex);
    m_wantedBookId = tonquil::bookIdForLanguage(libro->currentText());
    syncSoundSwitch();

    QString error;
    if (!loadBook(m_wantedBookId, &error)) {
        // A start that fails leaves nothing behind: no settings file, no update check.
        if (failure)
            *failure = Tdb::missingDatabaseMessage + QStringLiteral("\n\n") + error;
        return false;
    }
    m_settings->createMissingFile();
    Timer1->start();
    m_currentSpread = 0;

    leftPage->move(leftPage->x(), 0);
    rightPage->move(rightPage->x(), 0);
    layoutPages();
    m_currentSpread = 0;
    loadSpread(-1);

    // Made before the window is first shown, so the companion buttons have their download windows
    // by the time they can be clicked.
    m_mixerDownload = new TFdjbeatrell(this);
    m_saverDownload = new TFKestrow(this);
    if (!m_shownOnce)
        showWithSplashHandOver();
    libro->clearFocus();
    return true;
}

void TMainForm::showWithSplashHandOver()
{
    // Blocks the GUI thread, so no events are handled during the pause.
    QThread::msleep(splashPauseMs);
    // The window opens maximised: the first tick already finds it so.
    m_normalGeometry = geometry();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // Set before onSecondTick, which reads it to turn the maximise switch on before the window
    // appears. The normal geometry had to be stored above, before the screen's size replaced it.
    setWindowState(windowState() | Qt::WindowMaximized);
    onSecondTick();
    show();
    m_shownOnce = true;
    update();
}

void TMainForm::maximize()
{
    // Fill the screen even where no window manager honours the maximised state.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

// Only the stored size is reused; the place is worked out anew on the screen the window is on now.
// A wanted 1089 by 807 on a free area of 1920 by 1040 goes to (415, 116); on one of 1024 by 768 it
// shrinks to fill it.
void TMainForm::restoreNormalGeometry()
{
    showNormal();
    const QSize wanted = m_normalGeometry.isValid() ? m_normalGeometry.size() : tonquil::normalWindowSize;
    const QScreen *screen = windowHandle() && windowHandle()->screen() ? windowHandle()->screen()
                                                                      : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(tonquil::normalWindowGeometry(wanted, screen->availableGeometry()));
    else
        resize(wanted);
}

void TMainForm::finishReading()
{
    // Can be reached by a direct call and again through closeEvent; the flag lets the settings be
    // saved once.
    if (m_closed)
        return;
    m_closed = true;
    if (m_navigation)
        m_navigation->setEnabled(false);
    // The turn is stopped before the pictures below are emptied, so it does not run on without
    // them.
    m_turn->abort();
    m_rightSpineShade = QImage();
    m_leftSpineShade = QImage();
    m_leftPicture = m_rightPicture = m_incomingLeft = m_incomingRight = QImage();
    m_settings->savecfg(m_soundOn);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    finishReading();
    event->accept();
}

// The panels get their new sizes before the pages are laid out.
void TMainForm::resizeEvent(QResizeEvent *)
{
    alignControls();
    layoutPages();
}

void TMainForm::alignControls()
{
    const int w = width();
    const int h = height();
    Cabecera->setGeometry(0, 0, w, 41);
    // Three pixels taller than Cabecera, which clips it to 41.
    Panel1->setGeometry(0, 0, w, 44);
    alignFrameControls(w);
    // The page area takes what the two 41-pixel bars leave: at a height of 807 it runs from 41 for
    // 725 pixels and meets the bottom bar at 766. The lower bound keeps the height from going
    // negative.
    fondo->setGeometry(0, 41, w, std::max(0, h - 82));
    Panel3->setGeometry(0, h - 41, w, 41);
}
