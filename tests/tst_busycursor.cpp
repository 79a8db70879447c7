// The busy cursor: shown only for waits that last, kept while any wait runs, never left behind.
#include "controls/busycursor.h"

#include <QApplication>
#include <QTest>

using tonquil::BusyCursor;

namespace {

bool busyShown()
{
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

} // namespace

class TestBusyCursor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QVERIFY(!QGuiApplication::overrideCursor()); }

    void aWaitThatLastsShowsItUntilItEnds()
    {
        BusyCursor busy;
        busy.setDelay(10);
        busy.begin();
        QVERIFY(!busyShown()); // not at once: a quick step would flicker
        QTRY_VERIFY(busyShown());
        busy.end();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void aQuickWaitNeverShowsIt()
    {
        BusyCursor busy;
        busy.setDelay(30);
        busy.begin();
        busy.end();
        QTest::qWait(80);
        QVERIFY(!QGuiApplication::overrideCursor());
        busy.end(); // one end too many changes nothing
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void overlappingWaitsKeepItUntilTheLastEnds()
    {
        BusyCursor busy;
        busy.setDelay(10);
        busy.begin();
        busy.begin();
        QTRY_VERIFY(busyShown());
        busy.end();
        QVERIFY(busyShown());
        busy.end();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void goingAwayTakesItAlong()
    {
        {
            BusyCursor busy;
            busy.setDelay(10);
            busy.begin();
            QTRY_VERIFY(busyShown());
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestBusyCursor)
#include "tst_busycursor.moc"
