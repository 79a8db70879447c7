// Document mode's page geometry: points on a page to the view and back, at any zoom, scale and scroll.
#include "document/pagegeometry.h"
#include "pdf/pdfdocument.h"
#include "testsupport.h"

#include <QTest>

using namespace tonquil;

// Checks the page geometry with plain numbers: each test function runs once for every row of its
// _data table, on a fixed layout or a fixed list of text boxes, with no window or book. Two of the
// tests lay out a column of two pages with layOutColumn and take points between page and view
// through the scroll. The other three work in page points alone: they hold a point onto a line,
// gather glyph boxes into lines and put two points in reading order. No state passes between rows.
// The expected places follow from the page size, margins and spacing, so a change to those in the
// layout changes the tables too.
class TestPageGeometry : public QObject
{
    Q_OBJECT

    static bool near(QPointF a, QPointF b, qreal within = 1e-6)
    {
        // Scaling to the view and back leaves rounding in the last digits, so each axis is
        // compared by an absolute distance and not for equality.
        return qAbs(a.x() - b.x()) <= within && qAbs(a.y() - b.y()) <= within;
    }

private Q_SLOTS:
    void hitsLandWhereThePageIsDrawn_data()
    {
        QTest::addColumn<qreal>("pixelsPerPoint");
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<int>("page");
        QTest::addColumn<QRectF>("view"); // the hit (40, 30, 50 × 12 points) in the viewport
        // Two pages of 320 × 450 points, free zoom, in a view 800 × 600 with margins of 6 and spacing of 3.
        QTest::newRow("100%, a point a pixel, first page") << 1.0 << 1.0 << 1.0 << QPoint(0, 0) << 0
                                                          << QRectF(280, 36, 50, 12);
        QTest::newRow("second page, scrolled down") << 1.0 << 1.0 << 1.0 << QPoint(0, 400) << 1
                                                   << QRectF(280, 89, 50, 12);
        // 96 / 72 × 1.5 makes 2 pixels a point. The page is 640 wide and starts at (800 - 640) / 2
        // = 80; the second one starts at 6 + 900 + 3 = 909, which is 59 after the scroll. The hit
        // is then at 80 + 80 = 160 and 59 + 60 = 119.
        QTest::newRow("96 dpi at 150%: twice the points") << 96.0 / 72 << 1.5 << 1.0 << QPoint(0, 850) << 1
                                                          << QRectF(160, 119, 100, 24);
        QTest::newRow("the same on a screen of ratio 2") << 96.0 / 72 << 1.5 << 2.0 << QPoint(0, 850) << 1
                                                         << QRectF(160, 119, 100, 24);
        // 2 × 0.25 is half a pixel a point: a page 160 wide starts at 320, so the hit is at 320 +
        // 20 and 6 + 15.
        QTest::newRow("a fine screen zoomed out: half the points") << 2.0 << 0.25 << 1.5 << QPoint(0, 0) << 0
                                                                    << QRectF(340, 21, 25, 6);
        // A page 1600 wide does not fit the view and starts at the margin instead of being
        // centred: 6 + 200 - 700 = -494 across, 6 + 150 - 100 = 56 down. The hit lies wholly left
        // of the viewport and still has to convert.
        QTest::newRow("500%, scrolled both ways") << 1.0 << 5.0 << 1.0 << QPoint(700, 100) << 0
                                                 << QRectF(-494, 56, 250, 60);
        // The view's rectangle is in logical pixels and stays the same at any ratio; only the
        // check against the picture differs from the row above.
        QTest::newRow("500% on a screen of ratio 1.25") << 1.0 << 5.0 << 1.25 << QPoint(700, 100) << 0
                                                       << QRectF(-494, 56, 250, 60);
    }
    void hitsLandWhereThePageIsDrawn()
    {
        QFETCH(qreal, pixelsPerPoint);
        QFETCH(qreal, zoom);
        QFETCH(qreal, dpr);
        QFETCH(QPoint, scroll);
        QFETCH(int, page);
        QFETCH(QRectF, view);
        const QList<QSizeF> points(2, QSizeF(320, 450));
        ColumnSettings settings;
        settings.zoom = zoom;
        settings.pixelsPerPoint = pixelsPerPoint;
        settings.viewport = QSize(800, 600);
        const ColumnLayout layout = layOutColumn(points, settings);
        // No zoom is handed to the conversions: the scale can only come from the drawn rectangle
        // against the size in points, so both must belong to the same page.
        const PagePlacement placement{layout.pages[page], points[page]};
        const QRectF hit(40, 30, 50, 12);

        QCOMPARE(viewRectFromPoints(placement, hit, scroll), view);
        QCOMPARE(viewPolygonFromPoints(placement, QPolygonF(hit), scroll).boundingRect(), view);
        // Back: the hit's corner and centre as places on the page they are on.
        QVERIFY(near(pointsFromView(placement, view.topLeft(), scroll), hit.topLeft()));
        // pointsFromView is told the page, but pagePointAt has to find it from the layout, even
        // for a point outside the viewport as in the 500% rows.
        const PagePoint centre = pagePointAt(layout, points, view.center(), scroll);
        QCOMPARE(centre.page, page);
        QVERIFY(near(centre.points, hit.center()));
        // The mark covers the same device pixels of the page's picture as the words do.
        const QSize picture = renderedSize(points[page], placement.rect.width(), dpr).device;
        // Logical pixels from the page's corner, times the ratio, are device pixels: at ratio 2
        // the hit is at (80, 60) × 2 = (160, 120).
        const QPointF onPicture = (view.topLeft() - (placement.rect.topLeft() - scroll)) * dpr;
        // The width alone gives the scale for both axes. The picture has whole pixels, so the
        // comparison allows one device pixel of rounding.
        const QPointF words = hit.topLeft() * (picture.width() / points[page].width());
        QVERIFY2(near(onPicture, words, 1.0), qPrintable(QStringLiteral("%1,%2 against %3,%4")
                                                           .arg(onPicture.x()).arg(onPicture.y())
                                                           .arg(words.x()).arg(words.y())));
    }

    void pointsOffThePages_data()
    {
        QTest::addColumn<QPointF>("view");
        QTest::addColumn<int>("under");   // pagePointAt's page
        QTest::addColumn<int>("nearest"); // nearestPagePoint's page
        QTest::addColumn<QPointF>("held"); // nearestPagePoint's point
        // Pages of 320 × 450 at a point a pixel: 240..559 across, 6..455 and 459..908 down.
        QTest::newRow("on the first page") << QPointF(250, 16) << 0 << 0 << QPointF(10, 10);
        // Off the pages pagePointAt answers -1, while nearestPagePoint holds each axis by itself:
        // x goes to 0 and y stays 16 - 6 = 10.
        QTest::newRow("left of it") << QPointF(100, 16) << -1 << 0 << QPointF(0, 10);
        QTest::newRow("right of it") << QPointF(700, 16) << -1 << 0 << QPointF(320, 10);
        QTest::newRow("above the column") << QPointF(250, 2) << -1 << 0 << QPointF(10, 0);
        // 457 is 1 below the first page's foot at 456 and 2 above the next page's top at 459, yet
        // the next page answers: this gap goes to the page after it.
        QTest::newRow("the gap: the next page's top") << QPointF(250, 457) << -1 << 1 << QPointF(10, 0);
        QTest::newRow("below the column: the last page's foot") << QPointF(300, 990) << -1 << 1
                                                                << QPointF(60, 450);
    }
    void pointsOffThePages()
    {
        QFETCH(QPointF, view);
        QFETCH(int, under);
        QFETCH(int, nearest);
        QFETCH(QPointF, held);
        const QList<QSizeF> points(2, QSizeF(320, 450));
        ColumnSettings settings;
        // The zoom stays at its default, and the expected points hold only if that leaves one
        // pixel a point.
        settings.pixelsPerPoint = 1;
        settings.viewport = QSize(800, 600);
        const ColumnLayout layout = layOutColumn(points, settings);
        QCOMPARE(pagePointAt(layout, points, view, {}).page, under);
        // From here on the name hides the helper near(), so the point is compared with QCOMPARE.
        const PagePoint near = nearestPagePoint(layout, points, view, {});
        QCOMPARE(near.page, nearest);
        QCOMPARE(near.points, held);
        QCOMPARE(pagePointAt({}, {}, view, {}).page, -1);
        QCOMPARE(nearestPagePoint({}, {}, view, {}).page, -1);
    }

    void pointsAreHeldOntoTheText_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QPointF>("held");
        // Two lines: 40..140 across at 30..42 down, and 40..90 at 50..62.
        QTest::newRow("on a line: itself") << QPointF(60, 35) << QPointF(60, 35);
        // Held a quarter of a point inside the end, 140 - 0.25, so the result is within the line's
        // box and not on its edge.
        QTest::newRow("past a line's end: just inside it") << QPointF(300, 36) << QPointF(139.75, 36);
        QTest::newRow("before a line: its start") << QPointF(0, 56) << QPointF(40.25, 56);
        // From above or below, the point takes the middle height of the line, 50 + 12 / 2 = 56,
        // and keeps an x that is within it.
        QTest::newRow("below the text: the last line") << QPointF(70, 400) << QPointF(70, 56);
        QTest::newRow("above the text: the first line") << QPointF(100, 0) << QPointF(100, 36);
        // 49 is 7 below the first line's foot and only 1 above the second line's top.
        QTest::newRow("in the gap between lines: the nearer") << QPointF(80, 49) << QPointF(80, 56);
    }
    void pointsAreHeldOntoTheText()
    {
        QFETCH(QPointF, at);
        QFETCH(QPointF, held);
        const QList<QRectF> lines = {QRectF(40, 30, 100, 12), QRectF(40, 50, 50, 12)};
        QCOMPARE(snapToText(lines, at), held);
        QCOMPARE(snapToText({}, at), at); // a page without text
    }

    void glyphBoxesGatherIntoLines_data()
    {
        QTest::addColumn<QList<QRectF>>("boxes");
        QTest::addColumn<QList<QRectF>>("lines");
        // Together the boxes reach from 40 to 55 across and 33 to 42 down: the line is their
        // union, taller than each glyph in it.
        QTest::newRow("glyphs of one line, tall and short") << QList<QRectF>{{40, 33, 4, 7}, {45, 35, 4, 5}, {51, 35, 4, 7}}
                                                           << QList<QRectF>{{40, 33, 15, 9}};
        QTest::newRow("two lines") << QList<QRectF>{{40, 30, 50, 12}, {40, 50, 30, 12}, {72, 51, 10, 10}}
                                   << QList<QRectF>{{40, 30, 50, 12}, {40, 50, 42, 12}};
        // The two share only 40..42 of their 12 points of height, which is too little to join
        // them.
        QTest::newRow("a box barely touching the line above starts its own")
                << QList<QRectF>{{40, 30, 50, 12}, {95, 40, 10, 12}} << QList<QRectF>{{40, 30, 50, 12}, {95, 40, 10, 12}};
        QTest::newRow("empty boxes are no text") << QList<QRectF>{{40, 30, 0, 12}} << QList<QRectF>{};
    }
    void glyphBoxesGatherIntoLines()
    {
        QFETCH(QList<QRectF>, boxes);
        QFETCH(QList<QRectF>, lines);
        QCOMPARE(lineBoxes(boxes), lines);
    }

    void readingOrder_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<bool>("before");
        // Lines 40..140 × 30..42 and 40..90 × 50..62.
        QTest::newRow("same line, left first") << QPointF(50, 35) << QPointF(60, 35) << true;
        QTest::newRow("same line, right first") << QPointF(60, 35) << QPointF(50, 35) << false;
        // The line decides before x does: 130 on the first line is read before 45 on the second.
        QTest::newRow("an earlier line, further right") << QPointF(130, 35) << QPointF(45, 55) << true;
        QTest::newRow("a later line, further left") << QPointF(45, 55) << QPointF(130, 35) << false;
    }
    void readingOrder()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(bool, before);
        const QList<QRectF> lines = {QRectF(40, 30, 100, 12), QRectF(40, 50, 50, 12)};
        QCOMPARE(readsBefore(lines, a, b), before);
    }
};

TONQUIL_TEST_MAIN(TestPageGeometry)
#include "tst_pagegeometry.moc"
