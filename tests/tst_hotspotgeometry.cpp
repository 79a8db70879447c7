// Link rows placed over page pictures, and the edge strips that turn the page.
#include "links/hotspotgeometry.h"

#include <QTest>

using namespace tonquil;

class TestHotspotGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows are placed over the page's picture (the surface's width, the page's own shape),
    // not over the whole surface, and cut off where the surface ends.
    void hotspotRect_data()
    {
        QTest::addColumn<QRect>("row"); // x, y, and xx, yy packed as right/bottom corner
        QTest::addColumn<QSizeF>("page"); // in points
        QTest::addColumn<QRect>("surface"); // in the panel holding both surfaces
        QTest::addColumn<QRect>("expected");
        const auto row = [](int x, int y, int xx, int yy) { return QRect(QPoint(x, y), QPoint(xx, yy)); };
        const QSizeF book(634, 900), letter(612, 792), a4(595, 842), landscape(842, 595), tall(200, 900);

        // A 703-wide picture of a 1268 : 1800 page is 998 high: units map one to one.
        QTest::newRow("book page, unit scale, left")
            << row(100, 200, 300, 250) << book << QRect(0, 0, 703, 998) << QRect(100, 200, 200, 50);
        QTest::newRow("book page, unit scale, right")
            << row(100, 200, 300, 250) << book << QRect(703, 0, 703, 998) << QRect(803, 200, 200, 50);
        QTest::newRow("book page, 1089x807 window")
            << row(100, 200, 300, 250) << book << QRect(0, 0, 510, 725) << QRect(73, 145, 145, 36);

        // The picture is shorter than the surface: the rows follow the picture.
        QTest::newRow("letter, 1089x807 window, right page")
            << row(100, 200, 300, 250) << letter << QRect(510, 0, 511, 725) << QRect(583, 132, 145, 33);
        QTest::newRow("letter, lone right page of the first spread")
            << row(100, 200, 300, 250) << letter << QRect(255, 0, 511, 725) << QRect(328, 132, 145, 33);
        QTest::newRow("letter, narrow window, foot of the page")
            << row(50, 900, 650, 990) << letter << QRect(0, 0, 320, 818) << QRect(23, 373, 273, 37);
        QTest::newRow("a4, 1280x1024 window, right page")
            << row(100, 200, 300, 250) << a4 << QRect(640, 0, 640, 942) << QRect(731, 182, 182, 45);
        QTest::newRow("landscape, whole page")
            << row(0, 0, 703, 998) << landscape << QRect(0, 0, 510, 725) << QRect(0, 0, 510, 360);

        // A tall page runs past the surface's foot: rows there are cut off or dropped.
        QTest::newRow("tall page, row above the cut")
            << row(100, 200, 300, 250) << tall << QRect(0, 0, 510, 725) << QRect(73, 460, 145, 115);
        QTest::newRow("tall page, row across the cut")
            << row(100, 300, 300, 400) << tall << QRect(510, 0, 511, 725) << QRect(583, 691, 145, 34);
        QTest::newRow("tall page, row below the cut") << row(100, 400, 300, 450) << tall << QRect(0, 0, 510, 725)
                                                      << QRect();
        QTest::newRow("row past the page's right edge")
            << row(600, 10, 800, 20) << book << QRect(0, 0, 703, 998) << QRect(600, 10, 103, 10);
        QTest::newRow("reversed row") << row(300, 250, 100, 200) << book << QRect(0, 0, 703, 998) << QRect();
        QTest::newRow("page without a size") << row(100, 200, 300, 250) << QSizeF() << QRect(0, 0, 510, 725)
                                             << QRect();

        // A 510 x 725 point page gives a 510 x 725 picture at 510 pixels.
        // 499 * 725 / 998 = 362.5: the top and the height both round to even; the
        // height is the rounded span, not the difference of the rounded edges (363).
        QTest::newRow("half rounds to even")
            << row(0, 499, 703, 998) << QSizeF(510, 725) << QRect(0, 0, 510, 725) << QRect(0, 362, 510, 362);
        QTest::newRow("half rounds to even, odd neighbour")
            << row(0, 499, 703, 998) << QSizeF(510, 727) << QRect(0, 0, 510, 800) << QRect(0, 364, 510, 364);
        // Width is the difference of two rounded edges (3 - 1), not the rounded span (1).
        QTest::newRow("width from rounded edges")
            << row(2, 0, 4, 10) << QSizeF(510, 725) << QRect(0, 0, 510, 725) << QRect(1, 0, 2, 7);
    }
    void hotspotRect()
    {
        QFETCH(QRect, row);
        QFETCH(QSizeF, page);
        QFETCH(QRect, surface);
        const QSize picture = pagePictureSize(page, surface.width(), 1.0);
        const QRect r = tonquil::hotspotRect(row.left(), row.top(), row.right(), row.bottom(), picture, surface);
        QTEST(r, "expected");
    }

    void edgeStrips_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        // leftEdgeWidth 51 and rightEdgeStart 460, as on a 1089 x 725 window.
        QTest::newRow("left edge") << 0 << true << false;
        QTest::newRow("just inside the previous strip") << 50 << true << false;
        QTest::newRow("at leftEdgeWidth") << 51 << false << false;
        QTest::newRow("middle") << 250 << false << false;
        QTest::newRow("at rightEdgeStart") << 460 << false << false;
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
