// Where find marks and ticks go: a page's hits over its picture as its links are placed, and
// the strip's ticks through books of 4 to 100,000 pages.
#include "find/hitmarks.h"
#include "find/hitticks.h"

#include <QTest>

using namespace tonquil;

// Checks the arithmetic that places find results, with no window or book: a hit's rectangle
// carried from page to picture, a place in the book turned into a column of a strip and back, and
// the nearest place with hits to a given one. Each test is a pair: Qt Test runs the _data method
// first, then calls its partner once for each row. The two share only the column names and types,
// so a QFETCH must match its addColumn exactly. The rows share no state and can run in any order.
class TestFindGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void marksFollowThePicture_data()
    {
        QTest::addColumn<QRectF>("hit");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QRectF>("mark");
        QTest::newRow("picture at the page's size") << QRectF(30, 40, 50, 10) << QSizeF(317, 450) << QSizeF(317, 450)
                                                    << QPointF() << QRectF(30, 40, 50, 10);
        QTest::newRow("picture at twice the size") << QRectF(30, 40, 50, 10) << QSizeF(317, 450) << QSizeF(634, 900)
                                                   << QPointF() << QRectF(60, 80, 100, 20);
        // Each axis has its own scale: x by 400 / 800 = 0.5 and y by 400 / 400 = 1, so the square
        // hit becomes 50 wide and 100 high.
        QTest::newRow("a wide page squeezed to its picture")
                << QRectF(100, 100, 100, 100) << QSizeF(800, 400) << QSizeF(400, 400) << QPointF() << QRectF(50, 100, 50, 100);
        // The origin is added after scaling and is not scaled itself: 10 x 10 doubles to 20 x 20
        // and lands at 7, 3.
        QTest::newRow("picture placed off the origin")
                << QRectF(0, 0, 10, 10) << QSizeF(100, 100) << QSizeF(200, 200) << QPointF(7, 3) << QRectF(7, 3, 20, 20);
        QTest::newRow("a page of no size gives nothing")
                << QRectF(0, 0, 10, 10) << QSizeF() << QSizeF(200, 200) << QPointF() << QRectF();
    }
    void marksFollowThePicture()
    {
        QFETCH(QRectF, hit);
        QFETCH(QSizeF, page);
        QFETCH(QSizeF, picture);
        QFETCH(QPointF, origin);
        QFETCH(QRectF, mark);
        const QList<QRectF> marks = placeHitMarks({hit}, page, picture, origin);
        // A null expected rectangle is the row's way to ask for an empty list, not for a mark of
        // no size.
        if (mark.isNull()) {
            QVERIFY(marks.isEmpty());
            return;
        }
        QCOMPARE(marks, QList<QRectF>{mark});
    }

    void ticksFitTheBook_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("unitsAsked");
        QTest::addColumn<QList<int>>("columns");
        // A tick stands in the middle of its unit's share: 300 / 3 = 100 columns each, so 50, 150
        // and 250.
        QTest::newRow("a book of 4 pages: 3 spreads stand apart") << 3 << 300 << QList<int>{0, 1, 2} << QList<int>{50, 150, 250};
        QTest::newRow("100,000 pages share 1,000 columns")
                << 50001 << 1000 << QList<int>{0, 25000, 50000} << QList<int>{0, 500, 999};
        QTest::newRow("more columns than places") << 2 << 1 << QList<int>{0, 1} << QList<int>{0, 0};
        QTest::newRow("a strip of no width") << 10 << 0 << QList<int>{5} << QList<int>{0};
    }
    void ticksFitTheBook()
    {
        QFETCH(int, units);
        QFETCH(int, width);
        QFETCH(QList<int>, unitsAsked);
        QFETCH(QList<int>, columns);
        for (int i = 0; i < unitsAsked.size(); ++i) {
            const int column = tickColumn(unitsAsked[i], units, width);
            QCOMPARE(column, columns[i]);
            // A click on the tick finds its place again, or one that shares its column.
            if (width > 0)
                QCOMPARE(tickColumn(unitAtColumn(column, units, width), units, width), column);
        }
    }

    void aClickGoesToTheNearestPlaceWithHits_data()
    {
        QTest::addColumn<QString>("marks"); // one character per place: x for hits
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("found");
        QTest::newRow("on a place with hits") << "..x.." << 2 << 2;
        QTest::newRow("the nearer of two") << "x...x." << 3 << 4;
        QTest::newRow("the earlier of two as near") << ".x.x." << 2 << 1;
        // The place asked for may lie outside the array: 9 of 5 still finds 0.
        QTest::newRow("past the end") << "x...." << 9 << 0;
        QTest::newRow("no hits at all") << "....." << 2 << -1;
    }
    void aClickGoesToTheNearestPlaceWithHits()
    {
        QFETCH(QString, marks);
        QFETCH(int, at);
        QFETCH(int, found);
        QBitArray marked(marks.size());
        for (int i = 0; i < marks.size(); ++i)
            marked.setBit(i, marks[i] == u'x');
        QCOMPARE(nearestMarked(marked, at), found);
    }
};

// No application object is created, so a test needing widgets or pixmaps would need another main
// macro.
QTEST_APPLESS_MAIN(TestFindGeometry)
#include "tst_findgeometry.moc"
