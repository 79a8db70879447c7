// The borderless window's frame in the real main window: switches, header, frame buttons.
#include "base/messagebox.h"
#include "app/startup.h"
#include "controls/imageswitch.h"
#include "controls/bitmapbutton.h"
#include "controls/transparentbutton.h"
#include "document/documentview.h"
#include "flipbook/pageturn.h"
#include "mainwindow/mainwindow.h"
#include "services/helpwindow.h"
#include "settings/settingswindow.h"
#include "flipbook/flipbookview.h"
#include "controls/pagebox.h"
#include "flipbook/turnsound.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"
#include "mainwindow/resizegrips.h"
#include "testsupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tonquil;

using namespace testsupport;

// Each test starts the real reader on a small book, works the controls of its frame, mostly by
// mouse clicks, and looks at what the window, the mode, the sound or the help and settings windows
// did. The run is stopped after every test, also a failed one, so no window state carries over.
// Two things shape the order of calls: the maximise switch catches up with the window only at the
// second tick, which the tests call themselves, and a modal window holds up the click that opens
// it, so its checks are queued beforehand.
class TestFrame : public QObject
{
    Q_OBJECT
    ReaderRun m_run;

    void startReader() { QVERIFY(m_run.start({{3, makePdf(21)}})); }

    // Sends a press and a release to the middle of the widget, in the widget's own coordinates, so
    // the control has to answer the mouse itself.
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center()); }

    static int visibleHelpWindows()
    {
        int n = 0;
        // The cast gives null for other kinds of window, so each widget adds 0 or 1. A help window
        // that is closed but not yet deleted adds nothing.
        for (QWidget *w : QApplication::topLevelWidgets())
            n += qobject_cast<HelpWindow *>(w) && w->isVisible();
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareReaderTests();
    }

    void cleanup() { m_run.stop(); }

    void theRestoredWindowIsResizedFromItsEdges()
    {
        startReader();
        const QList<ResizeGrip *> grips = mainWindow()->findChildren<ResizeGrip *>(QStringLiteral("resizeGrip"));
        QCOMPARE(grips.size(), 8);
        for (ResizeGrip *grip : grips)
            QVERIFY(grip->isHidden()); // a maximised window has no edges to drag
        // The reader starts maximised, so this restores the window and brings the grips out.
        mainWindow()->toggleMaximized();
        QTRY_VERIFY(!mainWindow()->isMaximized());
        const QRect inside = mainWindow()->rect();
        // A region merges what overlaps, so grips may share pixels at the corners without
        // upsetting the sums below.
        QRegion covered;
        for (ResizeGrip *grip : grips) {
            QVERIFY(grip->isVisible());
            QVERIFY(inside.contains(grip->geometry()));
            covered += grip->geometry();
            // Each grip lies on the edges it resizes.
            const QRect g = grip->geometry();
            if (grip->edges() & Qt::LeftEdge)
                QCOMPARE(g.left(), 0);
            // QRect::right() is the last column inside, one less than the width for a window
            // starting at 0: 1088 when it is 1089 wide. Both sides count that way, so a flush grip
            // compares equal.
            if (grip->edges() & Qt::RightEdge)
                QCOMPARE(g.right(), inside.right());
            if (grip->edges() & Qt::TopEdge)
                QCOMPARE(g.top(), 0);
            if (grip->edges() & Qt::BottomEdge)
                QCOMPARE(g.bottom(), inside.bottom());
            QVERIFY(grip->cursor().shape() != Qt::ArrowCursor);
        }
        // The whole rim answers, and nothing inside it is taken.
        const QRegion rim = QRegion(inside) - QRegion(inside.adjusted(ResizeGrips::thickness, ResizeGrips::thickness,
                                                                      -ResizeGrips::thickness, -ResizeGrips::thickness));
        // The rim is the window less a rectangle drawn in by the thickness on all four sides. Even
        // one uncovered pixel between two grips would leave something here.
        QVERIFY((rim - covered).isEmpty());
        QVERIFY(covered.boundingRect() == inside);
        // The buttons in the corners can still be clicked.
        const QWidget *close = control<QWidget>("bclose");
        // The button's own position is relative to its parent, so its corner is mapped into the
        // window before it is compared with the window's edge.
        const QRect closeRect(close->mapTo(mainWindow(), QPoint(0, 0)), close->size());
        // Clearing the corner on one axis is enough: the middle of the button lies either to the
        // left of it or below it.
        QVERIFY(closeRect.center().x() < inside.right() - ResizeGrips::corner || closeRect.center().y() > ResizeGrips::corner);
    }

    void maximiseSwitchFollowsTheWindowAndTogglesIt()
    {
        startReader();
        QVERIFY(mainWindow()->isMaximized());
        QVERIFY(control<ImageSwitch>("smaximizar")->stateOn());

        mainWindow()->toggleMaximized(); // the header's double-click restores...
        QVERIFY(!mainWindow()->isMaximized());
        // The available area leaves out panels and docks. Width and height are bounded separately,
        // so an area of 1366 by 728 would give a window of 1089 by 728.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The restored size, as much of it as the screen holds, wholly on the screen.
        QCOMPARE(mainWindow()->size(), QSize(1089, 807).boundedTo(screen.size()));
        QVERIFY(screen.contains(mainWindow()->geometry()));
        QVERIFY(control<ImageSwitch>("smaximizar")->stateOn()); // ...and the switch follows at the next tick
        // Called directly, so the check does not depend on a timer. Setting the switch must not
        // act like a click on it, which would maximise the window again.
        mainWindow()->onSecondTick();
        QVERIFY(!control<ImageSwitch>("smaximizar")->stateOn());
        QVERIFY(!mainWindow()->isMaximized()); // following changed nothing

        mainWindow()->toggleMaximized();
        QVERIFY(mainWindow()->isMaximized());
        mainWindow()->onSecondTick();
        QVERIFY(control<ImageSwitch>("smaximizar")->stateOn());

        click(control<ImageSwitch>("smaximizar")); // off: normal size, centred
        QVERIFY(!mainWindow()->isMaximized());
        QCOMPARE(mainWindow()->geometry().center(), screen.center());
        // In this direction the switch leads and the window follows at once, with no tick between.
        click(control<ImageSwitch>("smaximizar"));
        QVERIFY(mainWindow()->isMaximized());
    }

    void modeSwitchShowsTheMode()
    {
        startReader();
        QVERIFY(!control<BitmapButton>("flip")->isDown());
        click(control<BitmapButton>("flip"));
        QVERIFY(mainWindow()->documentView()->isVisible());
        QVERIFY(control<BitmapButton>("flip")->isDown());
        // The tick must leave this button down while document mode is on.
        mainWindow()->onSecondTick();
        QVERIFY(control<BitmapButton>("flip")->isDown());
        // The bars' buttons switch too, and the switch follows.
        control<TransparentButton>("iflip")->click();
        QVERIFY(!mainWindow()->documentView()->isVisible());
        QVERIFY(!control<BitmapButton>("flip")->isDown());
        // The flip book is showing again at this point, so the button has to bring document mode
        // by itself.
        click(control<TransparentButton>("zhor"));
        QVERIFY(control<BitmapButton>("flip")->isDown());
    }

    void soundSwitchSilencesTheNextTurnAndIsSaved()
    {
        startReader();
        QVERIFY(control<ImageSwitch>("swsonido")->stateOn());
        QSignalSpy sounds(mainWindow()->sound(), &tonquil::TurnSound::played);
        click(control<ImageSwitch>("swsonido"));
        QVERIFY(!mainWindow()->sound()->isOn());
        press("next");
        // The count means something only once the turn is over; read any earlier, it could be 0
        // merely because no sound was due yet.
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        QCOMPARE(sounds.count(), 0);
        click(control<BitmapButton>("bclose"));
        QVERIFY(!mainWindow()->isVisible());
        // Compared byte for byte, so the line ends count too, the last one included. The file is
        // read after the window has closed.
        QCOMPARE(readBytes(m_run.bookFolder + QStringLiteral("cfg.txt")), QByteArray("0\r\n0\r\n"));
    }

    void settingsFileTurnsTheSoundSwitchOff()
    {
        // These are the bytes the closing window writes in the test above, so the two tests cover
        // saving the setting and reading it back.
        QVERIFY(m_run.start({{3, makePdf(9)}}, {}, "0\r\n0\r\n"));
        QVERIFY(!control<ImageSwitch>("swsonido")->stateOn());
        QVERIFY(!mainWindow()->sound()->isOn());
    }

    void settingsButtonOpensTheSettingsWindowModally()
    {
        startReader();
        bool wasModal = false;
        // The click below does not return while the settings window is open. This runs inside that
        // window's event loop, so it has to be queued first, and it must close the window or the
        // test would hang.
        QTimer::singleShot(0, this, [&] {
            wasModal = settingsWindow()->isVisible() && QApplication::activeModalWidget() == settingsWindow();
            settingsWindow()->close();
        });
        click(control<BitmapButton>("bconfig"));
        QVERIFY(wasModal);
        QVERIFY(!settingsWindow()->isVisible());
    }

    void helpButtonNeverOpensASecondHelpWindow()
    {
        startReader();
        // No count can be -1, so this value still standing at the end would show that the queued
        // check never ran.
        int shownInside = -1;
        QTimer::singleShot(0, this, [&] {
            press("joyButton8"); // returns at once while one is showing
            shownInside = visibleHelpWindows();
            // Goes through all the visible help windows, not just the first, so that a second one
            // opened by mistake would not keep the click below waiting.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *help = qobject_cast<HelpWindow *>(w); help && help->isVisible())
                    HelpWindow::postCloseCancel(help);
            }
        });
        click(control<BitmapButton>("joyButton8"));
        QCOMPARE(shownInside, 1);
        QCOMPARE(visibleHelpWindows(), 0);
    }

    void minimiseButtonMinimises()
    {
        startReader();
        click(control<BitmapButton>("joyButton1"));
        // Qt sets its own window state as it asks for the change, so there is no wait for the
        // desktop here.
        QVERIFY(mainWindow()->isMinimized());
    }
};

TONQUIL_TEST_MAIN(TestFrame)
#include "tst_frame.moc"
