// Page-turn frames and the slide that centres a lone page.
#include "flipbook/pagesurface.h"
#include "flipbook/turngeometry.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace tonquil;

// Checks the integer geometry of a page turn, from the list of frame offsets to the rectangles and
// picture columns drawn at each one, and the positions of a sliding page. Most slots compare one
// call with a row of their _data table. Others test properties that a table could miss, such as
// two rectangles filling the surface at every offset or each target column being drawn once. The
// drawing checks paint into images in memory and read the pixels back. Positions count from 0, and
// no state passes from one slot to another.
Q_DECLARE_METATYPE(tonquil::TurnDirection)
Q_DECLARE_METATYPE(tonquil::TurnHalf)

class TestTurnGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The step is width / 30 rounded down but at least 1, and the frames are width / step rounded
    // up. A width of 511 gives step 17 and 31 frames, as 30 steps reach only 510. Rounding makes
    // the count uneven: 60 takes 30 frames, while 59, with step 1, takes 59.
    void frameOffsets_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("frames");
        QTest::newRow("511") << 511 << 17 << 31;
        QTest::newRow("510") << 510 << 17 << 30;
        QTest::newRow("675") << 675 << 22 << 31;
        QTest::newRow("255") << 255 << 8 << 32;
        QTest::newRow("89") << 89 << 2 << 45;
        QTest::newRow("60") << 60 << 2 << 30;
        QTest::newRow("59") << 59 << 1 << 59;
        QTest::newRow("30") << 30 << 1 << 30;
        QTest::newRow("29") << 29 << 1 << 29;
        QTest::newRow("1") << 1 << 1 << 1;
        // The step stays at 1 for an empty or negative width, so nothing divides by zero, and the
        // list of offsets is empty.
        QTest::newRow("0") << 0 << 1 << 0;
        QTest::newRow("negative") << -7 << 1 << 0;
    }
    void frameOffsets()
    {
        QFETCH(int, width);
        QFETCH(int, step);
        QFETCH(int, frames);
        QCOMPARE(turnStep(width), step);
        const QList<int> offsets = turnFrameOffsets(width);
        QCOMPARE(offsets.size(), frames);
        // No frame repeats the page as it stands, and the last one reaches the far side.
        for (int k = 0; k < offsets.size(); ++k)
            QCOMPARE(offsets.at(k), std::min((k + 1) * step, width));
        // An empty list has no last element to read, which is the case in the rows for 0 and -7.
        if (!offsets.isEmpty())
            QCOMPARE(offsets.last(), width);
    }

    // Forward, the first half keeps its left edge at 0 and loses columns on the right, while the
    // second half grows leftwards from the right edge. Backward is the mirror image. At offset 17
    // of 511 the first half is 494 wide and the second 17.
    void frameRect_data()
    {
        QTest::addColumn<TurnDirection>("direction");
        QTest::addColumn<TurnHalf>("half");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QRect>("expected");
        const auto fwd = TurnDirection::Forward;
        const auto back = TurnDirection::Backward;
        const auto first = TurnHalf::First;
        const auto second = TurnHalf::Second;
        QTest::newRow("forward first, start") << fwd << first << 0 << QRect(0, 0, 511, 725);
        QTest::newRow("forward first, squeezed") << fwd << first << 17 << QRect(0, 0, 494, 725);
        // An empty rectangle still has a position, and comparing QRects includes it: forward the
        // second half starts at x 511, backward at x 0.
        QTest::newRow("forward second, start is empty at the spine") << fwd << second << 0 << QRect(511, 0, 0, 725);
        QTest::newRow("forward second, stretched") << fwd << second << 17 << QRect(494, 0, 17, 725);
        QTest::newRow("backward first, start") << back << first << 0 << QRect(0, 0, 511, 725);
        QTest::newRow("backward first, squeezed") << back << first << 17 << QRect(17, 0, 494, 725);
        QTest::newRow("backward second, start is empty at the spine") << back << second << 0 << QRect(0, 0, 0, 725);
        QTest::newRow("backward second, stretched") << back << second << 17 << QRect(0, 0, 17, 725);
        // Offset 510 leaves the old page one column at x 0, so the new page begins at x 1.
        QTest::newRow("forward second, last frame") << fwd << second << 510 << QRect(1, 0, 510, 725);
    }
    void frameRect()
    {
        QFETCH(TurnDirection, direction);
        QFETCH(TurnHalf, half);
        QFETCH(int, offset);
        QTEST(turnFrameRect(direction, half, offset, QSize(511, 725)), "expected");
    }

    // At every frame the squeezed old page and the stretched new page split
    // the surface between them without gap or overlap, on the spine's side.
    void halvesTileTheSurface_data()
    {
        // spineX is the column at the spine that the old page must still cover: the first column,
        // 0, when turning forward, and the last one, 510 - 1 = 509, when turning backward.
        QTest::addColumn<TurnDirection>("direction");
        QTest::addColumn<int>("spineX");
        QTest::newRow("forward: spine on the left of the right page") << TurnDirection::Forward << 0;
        QTest::newRow("backward: spine on the right of the left page") << TurnDirection::Backward << 509;
    }
    void halvesTileTheSurface()
    {
        QFETCH(TurnDirection, direction);
        QFETCH(int, spineX);
        const QSize surface(510, 725);
        for (const int i : turnFrameOffsets(surface.width())) {
            const QRect oldPage = turnFrameRect(direction, TurnHalf::First, i, surface);
            const QRect newPage = turnFrameRect(direction, TurnHalf::Second, i, surface);
            // Three checks together prove the tiling: the widths add up, the rectangles do not
            // intersect, and their bounding rectangle is the surface. The bounding rectangle alone
            // would not show a gap or an overlap.
            QCOMPARE(oldPage.width() + newPage.width(), surface.width());
            QCOMPARE(oldPage.height(), surface.height());
            QCOMPARE(newPage.height(), surface.height());
            QVERIFY(!oldPage.intersects(newPage));
            QCOMPARE(oldPage.united(newPage.isEmpty() ? oldPage : newPage), QRect(QPoint(0, 0), surface));
            // At the last offset, 510, the old page has no width left and can contain no point, so
            // that frame is left out.
            if (i < surface.width())
                QVERIFY(oldPage.contains(spineX, 0));
            QCOMPARE(oldPage.width(), surface.width() - i);
        }
    }

    // A run reads target column, source column, width: neighbouring target columns that show
    // neighbouring source columns are copied together. A run ends where the source skips or
    // repeats a column.
    void squeezeRuns_data()
    {
        QTest::addColumn<int>("sourceWidth");
        QTest::addColumn<int>("targetWidth");
        QTest::addColumn<QList<ColumnRun>>("expected");
        QTest::newRow("unsqueezed: one run") << 40 << 40 << QList<ColumnRun>{{0, 0, 40}};
        // Column x shows floor((x + 0.5) * 10 / 8): 0 1 3 4 5 6 8 9.
        QTest::newRow("two columns left out") << 10 << 8 << QList<ColumnRun>{{0, 0, 2}, {2, 3, 4}, {6, 8, 2}};
        QTest::newRow("halved: every column alone")
                << 8 << 4 << QList<ColumnRun>{{0, 1, 1}, {1, 3, 1}, {2, 5, 1}, {3, 7, 1}};
        // The columns shown are 0 0 1 1. The repeated 0 ends the first run, 0 and 1 make a run of
        // two, and the repeated 1 starts the last.
        QTest::newRow("stretched: columns repeat") << 2 << 4 << QList<ColumnRun>{{0, 0, 1}, {1, 0, 2}, {3, 1, 1}};
        // The middle of the only target column decides: 0.5 * 1000 / 1 = 500.
        QTest::newRow("one column") << 1000 << 1 << QList<ColumnRun>{{0, 500, 1}};
        QTest::newRow("nothing to draw") << 1000 << 0 << QList<ColumnRun>{};
        QTest::newRow("no picture") << 0 << 10 << QList<ColumnRun>{};
    }
    void squeezeRuns()
    {
        QFETCH(int, sourceWidth);
        QFETCH(int, targetWidth);
        QTEST(tonquil::squeezeRuns(sourceWidth, targetWidth), "expected");
    }

    // A turn's first frame: the outer columns take the squeeze, the rest stay where they were.
    void edgeSqueezeSpans_data()
    {
        // A span reads target start, target width, source start, source width. The page loses 1236
        // - 1195 = 41 columns, all from the outer 164, which shrink to 123. The other 1072 keep
        // their width.
        QTest::addColumn<int>("sourceWidth");
        QTest::addColumn<int>("targetWidth");
        QTest::addColumn<int>("zone");
        QTest::addColumn<bool>("outerEdgeRight");
        QTest::addColumn<QList<ColumnSpan>>("expected");
        QTest::newRow("right edge") << 1236 << 1195 << 164 << true
                                    << QList<ColumnSpan>{{0, 1072, 0, 1072}, {1072, 123, 1072, 164}};
        // With the outer edge on the left, the squeezed span comes first and the unsqueezed
        // columns start at target 123, drawn from source 164.
        QTest::newRow("left edge") << 1236 << 1195 << 164 << false
                                   << QList<ColumnSpan>{{0, 123, 0, 164}, {123, 1072, 164, 1072}};
        // The zone is cut to the page's 100 columns, so a single span squeezes the whole page.
        QTest::newRow("a zone wider than the page") << 100 << 90 << 400 << true
                                                    << QList<ColumnSpan>{{0, 90, 0, 100}};
        // Losing 40 columns from a zone of 40 would leave it no width, so the result is an empty
        // list. An unchanged width and an empty picture give the same.
        QTest::newRow("a squeeze the zone cannot take") << 100 << 60 << 40 << true << QList<ColumnSpan>{};
        QTest::newRow("no squeeze") << 100 << 100 << 40 << false << QList<ColumnSpan>{};
        QTest::newRow("no picture") << 0 << 0 << 40 << true << QList<ColumnSpan>{};
    }
    void edgeSqueezeSpans()
    {
        QFETCH(int, sourceWidth);
        QFETCH(int, targetWidth);
        QFETCH(int, zone);
        QFETCH(bool, outerEdgeRight);
        QTEST(tonquil::edgeSqueezeSpans(sourceWidth, targetWidth, zone, outerEdgeRight), "expected");
    }

    // A 4K page's first frames: every column the nearest one, each target column drawn once.
    void squeezeRunsOfAWidePage()
    {
        const int source = 1464;
        // The targets run from a light squeeze through exactly half to a narrow strip, so long
        // runs and runs of a single column are both covered.
        for (const int target : {1464 - 48, 1464 - 97, 732, 49}) {
            const QList<ColumnRun> runs = tonquil::squeezeRuns(source, target);
            int next = 0;
            for (const ColumnRun &run : runs) {
                // next is where the previous run ended. Requiring each run to start there rules
                // out gaps and overlaps, and the check after the loop makes sure the last run
                // reaches the target's end.
                QCOMPARE(run.target, next);
                QVERIFY(run.width > 0);
                for (int k = 0; k < run.width; ++k)
                    QCOMPARE(run.source + k, int((run.target + k + 0.5) * source / target));
                next += run.width;
            }
            QCOMPARE(next, target);
        }
        // Leaving out 48 separate columns breaks the picture in 48 places, which makes 49 runs.
        // More runs would mean needless breaks between neighbouring columns.
        QCOMPARE(tonquil::squeezeRuns(source, source - 48).size(), 49);
    }

    // The blank paper at a page's edge, which a turn's first frame reaches past.
    void blankColumnsAtEdge_data()
    {
        // The picture is 100 columns wide. A print rectangle at 10 with width 60 covers columns 10
        // to 69, leaving 30 blank on the right and 10 on the left.
        QTest::addColumn<QRect>("print");
        QTest::addColumn<bool>("rightEdge");
        QTest::addColumn<int>("most");
        QTest::addColumn<int>("expected");
        QTest::newRow("a margin on the right") << QRect(10, 30, 60, 5) << true << 50 << 30;
        QTest::newRow("a margin on the left") << QRect(10, 30, 60, 5) << false << 50 << 10;
        // The print touches only the bottom line, row 99, and ends at column 94. The answer of 5
        // therefore depends on that line being looked at too.
        QTest::newRow("the nearest print of any line") << QRect(40, 99, 55, 1) << true << 50 << 5;
        QTest::newRow("print at the edge") << QRect(0, 0, 1, 1) << false << 50 << 0;
        QTest::newRow("no print, counted up to most") << QRect() << true << 50 << 50;
        // The limit can exceed the picture: a blank page of 100 columns gives 100, not the 500
        // asked for.
        QTest::newRow("no more than the page") << QRect() << false << 500 << 100;
    }
    void blankColumnsAtEdge()
    {
        QFETCH(QRect, print);
        QFETCH(bool, rightEdge);
        QFETCH(int, most);
        QImage picture(100, 100, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(250, 245, 230)); // paper need not be white
        // The unnamed painter is destroyed at the end of this statement, so painting is over
        // before the picture is read. An empty rectangle paints nothing and leaves the page blank.
        QPainter(&picture).fillRect(print, Qt::black);
        QTEST(tonquil::blankColumnsAtEdge(picture, rightEdge, most), "expected");
        // A picture of another kind is not read, lest it be converted on the key's path.
        QCOMPARE(tonquil::blankColumnsAtEdge(picture.convertToFormat(QImage::Format_RGB888), rightEdge, 7), 7);
    }

    // Drawn by runs, the leaf shows the nearest columns at any device pixel ratio; scaled
    // by the painter, a column may come from the one before when two are as near.
    void squeezedPicture_data()
    {
        // targetWidth is in logical units and the picture in pixels: at a ratio of 2, 145 units
        // are 290 pixels for 300 columns, and 150 units are the full 300. A slack of 0 demands the
        // exact column, 1 also accepts the one before.
        QTest::addColumn<int>("targetWidth");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<int>("slack");
        QTest::newRow("first frame, by runs") << 291 << 1.0 << 0;
        QTest::newRow("half squeezed, scaled") << 150 << 1.0 << 1;
        QTest::newRow("first frame at 2x") << 145 << 2.0 << 0;
        QTest::newRow("unsqueezed at 2x") << 150 << 2.0 << 0;
    }
    void squeezedPicture()
    {
        QFETCH(int, targetWidth);
        QFETCH(qreal, dpr);
        QFETCH(int, slack);
        // Each column of the picture has a colour of its own.
        QImage picture(300, 20, QImage::Format_RGB32);
        // Red holds the low part of the column number, green the rest and blue the row. Column 299
        // becomes red 43, green 1, so a pixel read back tells where it came from.
        for (int x = 0; x < picture.width(); ++x) {
            for (int y = 0; y < picture.height(); ++y)
                picture.setPixel(x, y, qRgb(x % 256, x / 256, y));
        }
        picture.setDevicePixelRatio(dpr);
        QImage surface(int(400 * dpr), int(40 * dpr), QImage::Format_RGB32);
        surface.setDevicePixelRatio(dpr);
        surface.fill(Qt::black);
        {
            // The inner block ends the painter before the surface's pixels are read.
            QPainter p(&surface);
            // The height is divided by the ratio so that it covers 20 pixels at either one. No row
            // is squeezed, and picture row y lands at surface row top + y.
            drawSqueezed(p, QRect(10, 5, targetWidth, qRound(20 / dpr)), picture);
        }
        // pixel() counts in device pixels, so the logical target is converted: at a ratio of 2, x
        // 10 becomes 20 and y 5 becomes 10.
        const int left = qRound(10 * dpr);
        const int top = qRound(5 * dpr);
        const int width = qRound(targetWidth * dpr);
        for (int x = 0; x < width; ++x) {
            const int column = int((x + 0.5) * picture.width() / width);
            for (const int y : {0, 7, 19}) {
                const QRgb shown = surface.pixel(left + x, top + y);
                // At half width, target column x falls at 2x + 1, with 2x just as near, so either
                // is accepted. The lowest column this gives is 1, so column - 1 stays inside the
                // picture.
                if (slack && shown == picture.pixel(column - 1, y))
                    continue;
                QCOMPARE(shown, picture.pixel(column, y));
            }
        }
        QCOMPARE(surface.pixel(left - 1, top), qRgb(0, 0, 0));
        // The pixel just right of the target must still have the black fill. The picture's last
        // column has red 43 and green 1 in its top row, so drawing one column too far would show.
        QCOMPARE(surface.pixel(left + width, top), qRgb(0, 0, 0));
    }

    // Positions advance by 10 towards the goal. The start is left out, and the last move is
    // shortened to end exactly on the goal: 0 to 35 gives 10, 20, 30, 35.
    void slidePositions_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("right, last move short") << 0 << 35 << QList<int>{10, 20, 30, 35};
        QTest::newRow("right, exact multiple") << 0 << 20 << QList<int>{10, 20};
        QTest::newRow("left, last move short") << 35 << 0 << QList<int>{25, 15, 5, 0};
        QTest::newRow("less than one move") << -3 << 4 << QList<int>{4};
        // A page already in place yields no positions at all, rather than a single move to where
        // it stands.
        QTest::newRow("already there") << 255 << 255 << QList<int>{};
        QTest::newRow("into negatives") << 5 << -12 << QList<int>{-5, -12};
    }
    void slidePositions()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QTEST(tonquil::slidePositions(from, to), "expected");
    }
};

// No application object is created. Painting shapes and images into a QImage works without one,
// whereas a QPixmap or drawn text in these tests would need a QGuiApplication.
QTEST_APPLESS_MAIN(TestTurnGeometry)
#include "tst_turngeometry.moc"
