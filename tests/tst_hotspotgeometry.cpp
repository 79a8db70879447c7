// Link rows placed on page surfaces, and the edge strips that turn the page.
#include "links/hotspotgeometry.h"

#include <QTest>

using namespace tonquil;

class TestHotspotGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hotspotRect_data()
    {
        QTest::addColumn<QRect>("row"); // x, y, and xx, yy packed as right/bottom corner
        QTest::addColumn<QSize>("surface");
        QTest::addColumn<int>("surfaceLeft");
        QTest::addColumn<QRect>("expected");
        const auto row = [](int x, int y, int xx, int yy) { return QRect(QPoint(x, y), QPoint(xx, yy)); };
        QTest::newRow("unit scale, left page")
            << row(100, 200, 300, 250) << QSize(703, 998) << 0 << QRect(100, 200, 200, 50);
        QTest::newRow("unit scale, right page")
            << row(100, 200, 300, 250) << QSize(703, 998) << 703 << QRect(803, 200, 200, 50);
        QTest::newRow("510x725 left page")
            << row(100, 200, 300, 250) << QSize(510, 725) << 0 << QRect(73, 145, 145, 36);
        QTest::newRow("510x725 right page")
            << row(100, 200, 300, 250) << QSize(511, 725) << 510 << QRect(583, 145, 145, 36);
        QTest::newRow("lone right page of the first spread, centred")
            << row(100, 200, 300, 250) << QSize(511, 725) << 255 << QRect(328, 145, 145, 36);
        // 499 * 725 / 998 = 362.5: the top and the height both round to even.
        QTest::newRow("half rounds to even")
            << row(0, 499, 703, 998) << QSize(510, 725) << 0 << QRect(0, 362, 510, 362);
        QTest::newRow("half rounds to even, odd neighbour")
            << row(0, 499, 703, 998) << QSize(510, 727) << 0 << QRect(0, 364, 510, 364);
        // Width is the difference of two rounded edges, not the rounded span.
        QTest::newRow("width from rounded edges")
            << row(1, 0, 2, 0) << QSize(510, 725) << 0 << QRect(1, 0, 0, 0);
        // Height is the rounded span, not the difference of rounded edges (363).
        QTest::newRow("height from the rounded span")
            << row(0, 499, 0, 998) << QSize(510, 725) << 0 << QRect(0, 362, 0, 362);
    }
    void hotspotRect()
    {
        QFETCH(QRect, row);
        QFETCH(QSize, surface);
        QFETCH(int, surfaceLeft);
        const QRect r = tonquil::hotspotRect(row.left(), row.top(), row.right(), row.bottom(), surface,
                                             surfaceLeft);
        QTEST(r, "expected");
    }

    void edgeStrips_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        // mousepos1 51 and mousepos2 460, as on a 1089 x 725 window.
        QTest::newRow("left edge") << 0 << true << false;
        QTest::newRow("just inside the previous strip") << 50 << true << false;
        QTest::newRow("at mousepos1") << 51 << false << false;
        QTest::newRow("middle") << 250 << false << false;
        QTest::newRow("at mousepos2") << 460 << false << false;
        QTest::newRow("just inside the next strip") << 461 << false << true;
    }
    void edgeStrips()
    {
        QFETCH(int, x);
        QTEST(inPreviousStrip(x, 51), "previous");
        QTEST(inNextStrip(x, 460), "next");
    }
};

QTEST_APPLESS_MAIN(TestHotspotGeometry)
#include "tst_hotspotgeometry.moc"
