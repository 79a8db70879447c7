// The borderless window's own frame: the header's buttons and drag, the bottom bar's switches, the one-second tick.
#include "mainwindow/mainform.h"

#include "controls/imageswitch.h"
#include "controls/joybutton.h"
#include "flipbook/documentview.h"
#include "mainwindow/headerlayout.h"
#include "services/companions.h"
#include "services/helpwindow.h"
#include "services/updatecheck.h"
#include "settings/configform.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

// Shared by the header and frame buttons: it makes a button with a hand cursor and one picture
// strip, and leaves its position and clicked handler to the caller. The name goes through
// fromLatin1, so it must stay plain Latin-1.
static TjoyButton *frameButton(QWidget *parent, const char *name, const QString &strip)
{
    auto *button = new TjoyButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->loadGraphic(1, strip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Runs once from the constructor, after Panel1, Panel2 and Panel3 exist, since they are the
// parents here. Final places in the header and bottom bar come later from alignFrameControls; just
// the four buttons inside Panel2 are placed for good.
void TMainForm::createFrameControls()
{
    flip = frameButton(Panel1, "flip", QStringLiteral(":/artwork/frame/flip.svg"));
    flip->SetStyle(bsSwitch);
    flip->move(flip->x(), 11);
    connect(flip, &TjoyButton::clicked, this, [this] { flipClick(); });

    savevid = frameButton(Panel1, "savevid", QStringLiteral(":/artwork/frame/savevid.svg"));
    norvanedj = frameButton(Panel1, "norvanedj", QStringLiteral(":/artwork/frame/norvanedj.svg"));
    // The lambda reads m_saverDownload at the click, not now: it is still null here and is filled
    // in by startReading. Capturing its present value would pass null for good. The same holds for
    // m_mixerDownload below.
    connect(savevid, &TjoyButton::clicked, this,
            [this] { tonquil::companionClick(tonquil::kestrowCompanion(), m_saverDownload); });
    connect(norvanedj, &TjoyButton::clicked, this,
            [this] { tonquil::companionClick(tonquil::beatrellCompanion(), m_mixerDownload); });
    updateCheck = new tonquil::UpdateCheck(this, this);

    bconfig = frameButton(Panel2, "bconfig", QStringLiteral(":/artwork/frame/bconfig.svg"));
    joyButton8 = frameButton(Panel2, "joyButton8", QStringLiteral(":/artwork/frame/joyButton8.svg"));
    joyButton1 = frameButton(Panel2, "joyButton1", QStringLiteral(":/artwork/frame/joyButton1.svg"));
    bclose = frameButton(Panel2, "bclose", QStringLiteral(":/artwork/frame/bclose.svg"));
    // A step of 31 puts the buttons at x = 5, 36, 67 and 98 inside Panel2, which is 121 wide. A
    // fifth button would need a wider panel and a matching width in computeHeaderLayout.
    int x = 5;
    for (TjoyButton *button : {bconfig, joyButton8, joyButton1, bclose}) {
        button->move(x, 3);
        x += 31;
    }
    bconfig->setPlainHint(QStringLiteral("Settings"));
    joyButton8->setPlainHint(QStringLiteral("Help"));
    joyButton1->setPlainHint(QStringLiteral("Minimize"));
    bclose->setPlainHint(QStringLiteral("Close"));
    connect(bconfig, &TjoyButton::clicked, this, [this] { showSettings(); });
    connect(joyButton8, &TjoyButton::clicked, this, [this] { showHelp(); });
    connect(joyButton1, &TjoyButton::clicked, this, [this] { minimizeWindow(); });
    connect(bclose, &TjoyButton::clicked, this, [this] { closeWindow(); });

    smaximizar = new ImageSwitch(Panel3);
    smaximizar->setObjectName(QStringLiteral("smaximizar"));
    smaximizar->loadPictures(QStringLiteral(":/artwork/frame/smaximizar-on.svg"),
                             QStringLiteral(":/artwork/frame/smaximizar-off.svg"));
    smaximizar->resize(41, 41);
    smaximizar->setPlainHint(QStringLiteral("Maximize / Normal"));
    // Set before the signals are connected, so the starting state cannot reach maximizeFromSwitch
    // while the window is still being built.
    smaximizar->setStateOn(true);
    connect(smaximizar, &ImageSwitch::on, this, [this] { maximizeFromSwitch(); });
    connect(smaximizar, &ImageSwitch::off, this, [this] { restoreFromSwitch(); });

    swsonido = new ImageSwitch(Panel3);
    swsonido->setObjectName(QStringLiteral("swsonido"));
    swsonido->loadPictures(QStringLiteral(":/artwork/frame/swsonido-on.svg"),
                           QStringLiteral(":/artwork/frame/swsonido-off.svg"));
    swsonido->resize(129, 41);
    swsonido->setStateOn(true);
    // Writes the flag directly rather than through setSoundOn, because the switch already shows
    // the new state.
    connect(swsonido, &ImageSwitch::on, this, [this] { m_soundOn = true; });
    connect(swsonido, &ImageSwitch::off, this, [this] { m_soundOn = false; });

    Panel1->onDrag = [this] { dragWindow(); };
    Panel1->onDoubleClick = [this] { toggleMaximized(); };
}

// Takes positions from computeHeaderLayout, whose answer depends on the language list's real
// height as well as on w. At w = 1089 the frame buttons start at 963, the DJ button at 853, the
// video button at 755 and the list at 597; the mode switch fits at its preferred 544 - 44 = 500.
void TMainForm::alignFrameControls(int w)
{
    const tonquil::HeaderLayout header = tonquil::computeHeaderLayout(w, libro->height());
    Image1->setVisible(header.logoShown);
    flip->move(header.modeSwitch.topLeft());
    libro->move(header.language.topLeft());
    savevid->move(header.saveVideo.topLeft());
    norvanedj->move(header.djProgram.topLeft());
    savevid->setVisible(header.companionsShown);
    norvanedj->setVisible(header.companionsShown);
    Panel2->move(header.frameButtons.topLeft());

    // Stacked from the right edge: at w = 1089 the 41-wide maximise switch stands at 1048 and the
    // 129-wide sound switch at 919. bottomBarLeft reserves the same 170 pixels, so a change of
    // either width must be made there too.
    smaximizar->move(w - smaximizar->width(), 0);
    swsonido->move(smaximizar->x() - swsonido->width(), 0);
    // Both navigation bars share one place.
    const int barLeft = tonquil::bottomBarLeft(w, pflip->width());
    pflip->move(barLeft, pflip->y());
    pdoc->move(barLeft, pdoc->y());
}

void TMainForm::syncSoundSwitch()
{
    swsonido->setStateOn(m_soundOn);
}

void TMainForm::setSoundOn(bool on)
{
    m_soundOn = on;
    syncSoundSwitch();
}

void TMainForm::setFlipPressed(bool pressed)
{
    flip->SetDown(pressed);
}

// Makes the two switches follow the real state, which the window manager or other code can change
// without a click on them. It needs documentView, so it must not run before that view has been
// made.
void TMainForm::syncWindowState()
{
    flip->SetDown(documentView->isVisible());
    smaximizar->setStateOn(windowState() & Qt::WindowMaximized);
}

void TMainForm::onSecondTick()
{
    syncWindowState();
    updateCheck->onSecondTick();
}

// Hands the move over to the window system, which then follows the pointer itself. There is no
// window handle until the native window exists, hence the test.
void TMainForm::dragWindow()
{
    if (windowHandle())
        windowHandle()->startSystemMove();
}

// Full screen and minimised count as "not normal" too, so a double-click leaves any of the three
// states before it can maximise.
void TMainForm::toggleMaximized()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        restoreNormalGeometry();
    else
        maximize();
}

// The test makes this harmless when the switch is merely catching up with a window that is already
// maximised.
void TMainForm::maximizeFromSwitch()
{
    if (!(windowState() & Qt::WindowMaximized))
        maximize();
}

void TMainForm::restoreFromSwitch()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        restoreNormalGeometry();
}

void TMainForm::showSettings()
{
    // Subtracting the dialog's own centre gives its top-left corner: a 1000 by 800 window at the
    // origin has its centre at (499, 399), a 400 by 300 dialog at (199, 149), so the dialog goes
    // to (300, 250).
    m_settings->move(geometry().center() - m_settings->rect().center());
    m_settings->exec();
}

void TMainForm::showHelp()
{
    if (m_help && m_help->isVisible())
        return;
    // The dialog lives on the stack and exec() returns when it closes. m_help is a QPointer, so it
    // clears itself when the dialog is destroyed and the test above never sees a dangling pointer.
    // The callback reads m_wantedBookId afresh at each call.
    HelpWindow help([this] { return m_wantedBookId; }, this);
    m_help = &help;
    help.exec();
}

void TMainForm::minimizeWindow()
{
    showMinimized();
}

void TMainForm::closeWindow()
{
    // Goes through closeEvent, so finishReading stops the turn and saves the settings.
    close();
}
