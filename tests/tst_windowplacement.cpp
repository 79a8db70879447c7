// Where the restored main window goes: the user's last place and size, kept on the screen.
#include "mainwindow/headerlayout.h"
#include "mainwindow/windowplacement.h"
#include "testsupport.h"

#include <QTest>

using namespace tonquil;

// Qt Test fills each test from the slot of the same name ending in _data, and runs the test once
// for every row added there.
class TestWindowPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void restoredWindowGeometry_data()
    {
        QTest::addColumn<QRect>("last");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1920, 1050);
        QTest::newRow("the user's own, as it was") << QRect(300, 200, 660, 420) << screen << QRect(300, 200, 660, 420);
        // The null QRect stands for no saved place. The expected value is computed by
        // normalWindowGeometry, so a new default size needs no change here.
        QTest::newRow("none yet: the default size, centred") << QRect() << screen
                                                             << normalWindowGeometry(normalWindowSize, screen);
        // The size is kept and only the corner moves: 1920 - 660 = 1260 and 1050 - 420 = 630.
        QTest::newRow("partly off the right and bottom: moved in") << QRect(1500, 900, 660, 420) << screen
                                                                   << QRect(1260, 630, 660, 420);
        QTest::newRow("off the left and top: moved in") << QRect(-200, -50, 660, 420) << screen << QRect(0, 0, 660, 420);
        QTest::newRow("larger than a smaller screen: shrunk to it")
                << QRect(100, 100, 1800, 1000) << QRect(0, 0, 1366, 738) << QRect(0, 0, 1366, 738);
        // Only x has to move, from 100 to the area's left edge at 1920; y stays 100 because 100 +
        // 600 fits in 1024.
        QTest::newRow("a second screen to the right") << QRect(100, 100, 800, 600) << QRect(1920, 0, 1280, 1024)
                                                      << QRect(1920, 100, 800, 600);
    }
    void restoredWindowGeometry()
    {
        QFETCH(QRect, last);
        QFETCH(QRect, available);
        // The tonquil:: prefix is needed: inside the class the bare name finds this slot, which
        // takes no arguments.
        QTEST(tonquil::restoredWindowGeometry(last, available), "expected");
    }

    void isUserGeometry_data()
    {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("users");
        QTest::newRow("a window of the user's size") << QRect(10, 20, 700, 500) << true;
        QTest::newRow("the free area: on its way to or from maximised") << QRect(0, 0, 1920, 1050) << false;
        QTest::newRow("the whole screen: full screen") << QRect(0, 0, 1920, 1080) << false;
        QTest::newRow("nothing yet") << QRect() << false;
    }
    void isUserGeometry()
    {
        QFETCH(QRect, geometry);
        QTEST(tonquil::isUserGeometry(geometry, QRect(0, 0, 1920, 1050), QRect(0, 0, 1920, 1080)), "users");
    }
};

TONQUIL_TEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
