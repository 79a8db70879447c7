// Layout of the page area: surfaces, margins, edge strips and spine shading for window sizes and spreads.
#include "flipbook/spreadlayout.h"

#include <QTest>

using namespace tonquil;

// Checks computeSpreadLayout against a table of worked layouts; Qt Test runs layout once for each
// row that layout_data adds. The expected numbers form a chain: the page-area height fixes the
// spread width, the leftover window width gives the margin, and what the margins leave is split
// into two pages. Page rectangles therefore start at x 0 inside the left margin, not at the
// window's edge.
class TestSpreadLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout_data()
    {
        // Each row streams its values in this column order, and their types must match the columns
        // exactly.
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("spreadPage");
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<int>("spreadWidth");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QRect>("leftPage");
        QTest::addColumn<QRect>("rightPage");
        QTest::addColumn<int>("leftEdgeWidth");
        QTest::addColumn<int>("rightEdgeStart");
        QTest::addColumn<int>("lomo");

        // The margin is (1089 - 1021) / 2 = 34. The 1021 pixels between the margins are odd, so
        // the right page takes the extra one: 510 + 511.
        QTest::newRow("1089x725 middle spread")
            << 1089 << 725 << 10 << 242 << 1021 << 34 << QRect(0, 0, 510, 725)
            << QRect(510, 0, 511, 725) << 51 << 460 << 45;
        // Half the left page's width, 510 / 2 = 255, is the shift that centres the right page: 255
        // + 511 + 255 = 1021.
        QTest::newRow("1089x725 first spread centres the right page")
            << 1089 << 725 << 0 << 242 << 1021 << 34 << QRect(0, 0, 510, 725)
            << QRect(255, 0, 511, 725) << 51 << 460 << 45;
        // 240 is lastIndex - 2, which marks the last spread. Both pages move to 255 and so
        // overlap.
        QTest::newRow("1089x725 last spread centres the left page and shifts the right")
            << 1089 << 725 << 240 << 242 << 1021 << 34 << QRect(255, 0, 510, 725)
            << QRect(255, 0, 511, 725) << 51 << 460 << 45;
        QTest::newRow("1089x725 spread before the last is not shifted")
            << 1089 << 725 << 238 << 242 << 1021 << 34 << QRect(0, 0, 510, 725)
            << QRect(510, 0, 511, 725) << 51 << 460 << 45;
        QTest::newRow("odd last page: lastIndex-2 odd is never an even spread")
            << 1089 << 725 << 238 << 241 << 1021 << 34 << QRect(0, 0, 510, 725)
            << QRect(510, 0, 511, 725) << 51 << 460 << 45;
        QTest::newRow("five pages at spread 2 shifts both")
            << 1089 << 725 << 2 << 4 << 1021 << 34 << QRect(255, 0, 510, 725)
            << QRect(255, 0, 511, 725) << 51 << 460 << 45;
        // Spread 0 is also lastIndex - 2 here, so it is first and last at once, and neither shift
        // applies.
        QTest::newRow("three pages: both side by side, no lone page")
            << 1089 << 725 << 0 << 2 << 1021 << 34 << QRect(0, 0, 510, 725)
            << QRect(510, 0, 511, 725) << 51 << 460 << 45;
        // The strip is a tenth of the page, 67.5, and the tie goes up to the even 68; the right
        // strip then starts at 675 - 68 = 607.
        QTest::newRow("1920x958 leftEdgeWidth 67.5 to even")
            << 1920 << 958 << 10 << 242 << 1350 << 285 << QRect(0, 0, 675, 958)
            << QRect(675, 0, 675, 958) << 68 << 607 << 60;
        QTest::newRow("1330x944 leftEdgeWidth 66.5 to even")
            << 1330 << 944 << 10 << 242 << 1330 << 0 << QRect(0, 0, 665, 944)
            << QRect(665, 0, 665, 944) << 66 << 599 << 59;
        // 34.5 rounds to 34, leaving 1090 - 68 = 1022 for the pages, one more than the spread
        // width.
        QTest::newRow("margin 34.5 to even widens the pages")
            << 1090 << 725 << 10 << 242 << 1021 << 34 << QRect(0, 0, 511, 725)
            << QRect(511, 0, 511, 725) << 51 << 460 << 45;
        QTest::newRow("margin 35.5 to even narrows the pages")
            << 1092 << 725 << 10 << 242 << 1021 << 36 << QRect(0, 0, 510, 725)
            << QRect(510, 0, 510, 725) << 51 << 459 << 45;
        QTest::newRow("window narrower than the spread gets no margins")
            << 500 << 725 << 10 << 242 << 1021 << 0 << QRect(0, 0, 250, 725)
            << QRect(250, 0, 250, 725) << 25 << 225 << 22;
        QTest::newRow("zero page-area height")
            << 800 << 0 << 10 << 242 << 0 << 400 << QRect(0, 0, 0, 0) << QRect(0, 0, 0, 0)
            << 0 << 0 << 0;
        QTest::newRow("negative sizes")
            << -10 << -5 << 10 << 242 << 0 << 0 << QRect(0, 0, 0, 0) << QRect(0, 0, 0, 0)
            << 0 << 0 << 0;
        // The margin 1.5 rounds to 2, so 3 - 4 would give the pages -1; the width stops at 0.
        QTest::newRow("odd client width with zero height keeps widths non-negative")
            << 3 << 0 << 10 << 242 << 0 << 2 << QRect(0, 0, 0, 0) << QRect(0, 0, 0, 0)
            << 0 << 0 << 0;
    }
    void layout()
    {
        QFETCH(int, clientWidth);
        QFETCH(int, height);
        QFETCH(int, spreadPage);
        QFETCH(int, lastIndex);
        SpreadLayoutInput in;
        in.clientWidth = clientWidth;
        in.pageAreaHeight = height;
        in.spreadPage = spreadPage;
        in.lastIndex = lastIndex;
        const SpreadLayout out = computeSpreadLayout(in);

        QTEST(out.spreadWidth, "spreadWidth");
        QTEST(out.margin, "margin");
        QTEST(out.leftPage, "leftPage");
        QTEST(out.rightPage, "rightPage");
        QTEST(out.leftEdgeWidth, "leftEdgeWidth");
        QTEST(out.rightEdgeStart, "rightEdgeStart");
        QTEST(out.spineShadeWidth, "lomo");
        QCOMPARE(out.pagesWidth, out.leftPage.width() + out.rightPage.width());
        QVERIFY(out.pagesWidth >= 0);
        // Zero-width pages are exempt because a rounded margin can overshoot the window, as with 2
        // * 2 against a width of 3.
        if (clientWidth >= 0)
            QVERIFY(out.pagesWidth + 2 * out.margin == clientWidth || out.pagesWidth == 0);
    }
};

QTEST_APPLESS_MAIN(TestSpreadLayout)
#include "tst_spreadlayout.moc"
