// The borderless window's frame in the real main window: switches, header, frame buttons.
#include "app/messagebox.h"
#include "app/startup.h"
#include "controls/imageswitch.h"
#include "controls/joybutton.h"
#include "controls/transparentbutton.h"
#include "flipbook/documentview.h"
#include "mainwindow/mainform.h"
#include "services/helpform.h"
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
            n += qobject_cast<TForm3 *>(w) && w->isVisible();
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
        QVERIFY(MainForm->isMaximized());
        QVERIFY(MainForm->smaximizar->stateOn());

        MainForm->Panel1DblClick(); // the header's double-click restores...
        QVERIFY(!MainForm->isMaximized());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The restored size, as much of it as the screen holds, wholly on the screen.
        QCOMPARE(MainForm->size(), QSize(1089, 807).boundedTo(screen.size()));
        QVERIFY(screen.contains(MainForm->geometry()));
        QVERIFY(MainForm->smaximizar->stateOn()); // ...and the switch follows at the next tick
        MainForm->Timer1Timer();
        QVERIFY(!MainForm->smaximizar->stateOn());
        QVERIFY(!MainForm->isMaximized()); // following changed nothing

        MainForm->Panel1DblClick();
        QVERIFY(MainForm->isMaximized());
        MainForm->Timer1Timer();
        QVERIFY(MainForm->smaximizar->stateOn());

        click(MainForm->smaximizar); // off: normal size, centred
        QVERIFY(!MainForm->isMaximized());
        QCOMPARE(MainForm->geometry().center(), screen.center());
        click(MainForm->smaximizar);
        QVERIFY(MainForm->isMaximized());
    }

    void modeSwitchShowsTheMode()
    {
        startReader();
        QVERIFY(!MainForm->flip->Down());
        click(MainForm->flip);
        QVERIFY(MainForm->pdfView->isVisible());
        QVERIFY(MainForm->flip->Down());
        MainForm->Timer1Timer();
        QVERIFY(MainForm->flip->Down());
        // The bars' buttons switch too, and the switch follows.
        MainForm->iflip->click();
        QVERIFY(!MainForm->pdfView->isVisible());
        QVERIFY(!MainForm->flip->Down());
        click(MainForm->zhor);
        QVERIFY(MainForm->flip->Down());
    }

    void soundSwitchSilencesTheNextTurnAndIsSaved()
    {
        startReader();
        QVERIFY(MainForm->swsonido->stateOn());
        QSignalSpy sounds(MainForm, &TMainForm::pageTurnSoundStarted);
        click(MainForm->swsonido);
        QVERIFY(!MainForm->sonido);
        MainForm->nextClick();
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->anima, 10000);
        QCOMPARE(sounds.count(), 0);
        click(MainForm->bclose);
        QVERIFY(!MainForm->isVisible());
        QCOMPARE(readBytes(m_run.ruta + QStringLiteral("cfg.txt")), QByteArray("0\r\n0\r\n"));
    }

    void settingsFileTurnsTheSoundSwitchOff()
    {
        QVERIFY(m_run.start({{3, makePdf(9)}}, {}, "0\r\n0\r\n"));
        QVERIFY(!MainForm->swsonido->stateOn());
        QVERIFY(!MainForm->sonido);
    }

    void settingsButtonOpensTheSettingsWindowModally()
    {
        startReader();
        bool wasModal = false;
        QTimer::singleShot(0, this, [&] {
            wasModal = Config->isVisible() && QApplication::activeModalWidget() == Config;
            Config->close();
        });
        click(MainForm->bconfig);
        QVERIFY(wasModal);
        QVERIFY(!Config->isVisible());
    }

    void helpButtonNeverOpensASecondHelpWindow()
    {
        startReader();
        int shownInside = -1;
        QTimer::singleShot(0, this, [&] {
            MainForm->joyButton8Click(); // returns at once while one is showing
            shownInside = visibleHelpWindows();
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *help = qobject_cast<TForm3 *>(w); help && help->isVisible())
                    TForm3::postCloseCancel(help);
            }
        });
        click(MainForm->joyButton8);
        QCOMPARE(shownInside, 1);
        QCOMPARE(visibleHelpWindows(), 0);
    }

    void minimiseButtonMinimises()
    {
        startReader();
        click(MainForm->joyButton1);
        QVERIFY(MainForm->isMinimized());
    }
};

TONQUIL_TEST_MAIN(TestFrame)
#include "tst_frame.moc"
