// The borderless window's frame in the real main window: switches, header, frame buttons.
#include "app/messagebox.h"
#include "app/startup.h"
#include "controls/imageswitch.h"
#include "controls/joybutton.h"
#include "controls/transparentbutton.h"
#include "flipbook/documentview.h"
#include "flipbook/pageturn.h"
#include "mainwindow/mainform.h"
#include "services/helpwindow.h"
#include "settings/configform.h"
#include "testsupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace testsupport;

class TestFrame : public QObject
{
    Q_OBJECT
    ReaderRun m_run;

    void startReader() { QVERIFY(m_run.start({{3, makePdf(21)}})); }

    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center()); }

    static int visibleHelpWindows()
    {
        int n = 0;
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

    void maximiseSwitchFollowsTheWindowAndTogglesIt()
    {
        startReader();
        QVERIFY(mainWindow()->isMaximized());
        QVERIFY(mainWindow()->smaximizar->stateOn());

        mainWindow()->toggleMaximized(); // the header's double-click restores...
        QVERIFY(!mainWindow()->isMaximized());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The restored size, as much of it as the screen holds, wholly on the screen.
        QCOMPARE(mainWindow()->size(), QSize(1089, 807).boundedTo(screen.size()));
        QVERIFY(screen.contains(mainWindow()->geometry()));
        QVERIFY(mainWindow()->smaximizar->stateOn()); // ...and the switch follows at the next tick
        mainWindow()->onSecondTick();
        QVERIFY(!mainWindow()->smaximizar->stateOn());
        QVERIFY(!mainWindow()->isMaximized()); // following changed nothing

        mainWindow()->toggleMaximized();
        QVERIFY(mainWindow()->isMaximized());
        mainWindow()->onSecondTick();
        QVERIFY(mainWindow()->smaximizar->stateOn());

        click(mainWindow()->smaximizar); // off: normal size, centred
        QVERIFY(!mainWindow()->isMaximized());
        QCOMPARE(mainWindow()->geometry().center(), screen.center());
        click(mainWindow()->smaximizar);
        QVERIFY(mainWindow()->isMaximized());
    }

    void modeSwitchShowsTheMode()
    {
        startReader();
        QVERIFY(!mainWindow()->flip->Down());
        click(mainWindow()->flip);
        QVERIFY(mainWindow()->documentView->isVisible());
        QVERIFY(mainWindow()->flip->Down());
        mainWindow()->onSecondTick();
        QVERIFY(mainWindow()->flip->Down());
        // The bars' buttons switch too, and the switch follows.
        mainWindow()->iflip->click();
        QVERIFY(!mainWindow()->documentView->isVisible());
        QVERIFY(!mainWindow()->flip->Down());
        click(mainWindow()->zhor);
        QVERIFY(mainWindow()->flip->Down());
    }

    void soundSwitchSilencesTheNextTurnAndIsSaved()
    {
        startReader();
        QVERIFY(mainWindow()->swsonido->stateOn());
        QSignalSpy sounds(mainWindow(), &TMainForm::pageTurnSoundStarted);
        click(mainWindow()->swsonido);
        QVERIFY(!mainWindow()->soundOn());
        mainWindow()->nextClick();
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow()->turn()->running(), 10000);
        QCOMPARE(sounds.count(), 0);
        click(mainWindow()->bclose);
        QVERIFY(!mainWindow()->isVisible());
        QCOMPARE(readBytes(m_run.ruta + QStringLiteral("cfg.txt")), QByteArray("0\r\n0\r\n"));
    }

    void settingsFileTurnsTheSoundSwitchOff()
    {
        QVERIFY(m_run.start({{3, makePdf(9)}}, {}, "0\r\n0\r\n"));
        QVERIFY(!mainWindow()->swsonido->stateOn());
        QVERIFY(!mainWindow()->soundOn());
    }

    void settingsButtonOpensTheSettingsWindowModally()
    {
        startReader();
        bool wasModal = false;
        QTimer::singleShot(0, this, [&] {
            wasModal = settingsWindow()->isVisible() && QApplication::activeModalWidget() == settingsWindow();
            settingsWindow()->close();
        });
        click(mainWindow()->bconfig);
        QVERIFY(wasModal);
        QVERIFY(!settingsWindow()->isVisible());
    }

    void helpButtonNeverOpensASecondHelpWindow()
    {
        startReader();
        int shownInside = -1;
        QTimer::singleShot(0, this, [&] {
            mainWindow()->showHelp(); // returns at once while one is showing
            shownInside = visibleHelpWindows();
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *help = qobject_cast<HelpWindow *>(w); help && help->isVisible())
                    HelpWindow::postCloseCancel(help);
            }
        });
        click(mainWindow()->joyButton8);
        QCOMPARE(shownInside, 1);
        QCOMPARE(visibleHelpWindows(), 0);
    }

    void minimiseButtonMinimises()
    {
        startReader();
        click(mainWindow()->joyButton1);
        QVERIFY(mainWindow()->isMinimized());
    }
};

TONQUIL_TEST_MAIN(TestFrame)
#include "tst_frame.moc"
