// A page turned by hand, as rules: where a press takes the leaf, how far the pointer has
// turned it, whether letting go finishes the turn, which frame of the animated turn each
// progress shows, and what counts as a swipe.
#include "flipbook/handturn.h"

#include <QTest>

using namespace tonquil;

// QTest's data tables carry their cells by metatype, so both enums are declared before addColumn
// and QFETCH use them. The macro has to stand outside any namespace, hence the qualified names.
Q_DECLARE_METATYPE(tonquil::TurnDirection)
Q_DECLARE_METATYPE(tonquil::TurnHalf)

class TestHandTurn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // x counts from the left edge of the pressed page, not of the spread. The right page answers
    // from 560 to 639 and the left page from 0 to 79, so the rows pair the last pixel inside each
    // band with the first one outside.
    void aPressTakesTheLeafAtTheOuterBand_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("rightPage");
        QTest::addColumn<TurnDirection>("direction");
        // Pages 640 wide: the band is 80 px.
        QTest::newRow("right page, outer edge") << 639 << true << TurnDirection::Forward;
        QTest::newRow("right page, band's inner edge") << 560 << true << TurnDirection::Forward;
        QTest::newRow("right page, just inside") << 559 << true << TurnDirection::None;
        QTest::newRow("right page, spine side") << 5 << true << TurnDirection::None;
        QTest::newRow("left page, outer edge") << 0 << false << TurnDirection::Backward;
        QTest::newRow("left page, band's inner edge") << 79 << false << TurnDirection::Backward;
        QTest::newRow("left page, just inside") << 80 << false << TurnDirection::None;
        QTest::newRow("left page, spine side") << 635 << false << TurnDirection::None;
        // 640 is one past the last pixel, yet it also satisfies x >= 560, so the band needs an
        // outer limit as well.
        QTest::newRow("off the page") << 640 << true << TurnDirection::None;
    }
    void aPressTakesTheLeafAtTheOuterBand()
    {
        QFETCH(int, x);
        QFETCH(bool, rightPage);
        QFETCH(TurnDirection, direction);
        QCOMPARE(handTurnAt(x, 640, rightPage), direction);
    }

    // Progress is the share of both pages' width crossed from the leaf's outer edge: (1200 - x) /
    // 1200 forward, x / 1200 back. At x = 900 that is 0.25 forward but 0.75 back. Pointers outside
    // the pages are held to the range 0 to 1.
    void thePointerSetsHowFarTheLeafHasTurned_data()
    {
        QTest::addColumn<TurnDirection>("direction");
        QTest::addColumn<int>("x");
        QTest::addColumn<qreal>("progress");
        QTest::addColumn<bool>("finishes");
        // Two pages 600 wide, the spine at 600.
        QTest::newRow("forward, at the right edge") << TurnDirection::Forward << 1200 << 0.0 << false;
        QTest::newRow("forward, halfway to the spine") << TurnDirection::Forward << 900 << 0.25 << false;
        QTest::newRow("forward, just short of the spine") << TurnDirection::Forward << 606 << 0.495 << false;
        // Half counts as finished: 606 gives 594 / 1200 = 0.495 and falls short, 600 gives exactly
        // 0.5.
        QTest::newRow("forward, on the spine") << TurnDirection::Forward << 600 << 0.5 << true;
        QTest::newRow("forward, at the left edge") << TurnDirection::Forward << 0 << 1.0 << true;
        QTest::newRow("forward, past the pages") << TurnDirection::Forward << -300 << 1.0 << true;
        QTest::newRow("forward, pulled outwards") << TurnDirection::Forward << 1500 << 0.0 << false;
        QTest::newRow("back, at the left edge") << TurnDirection::Backward << 0 << 0.0 << false;
        QTest::newRow("back, past the spine") << TurnDirection::Backward << 900 << 0.75 << true;
        QTest::newRow("back, at the right edge") << TurnDirection::Backward << 1200 << 1.0 << true;
    }
    void thePointerSetsHowFarTheLeafHasTurned()
    {
        QFETCH(TurnDirection, direction);
        QFETCH(int, x);
        QFETCH(qreal, progress);
        QFETCH(bool, finishes);
        const qreal got = handTurnProgress(direction, x, 600, 600);
        // The tolerance is absolute because a relative comparison is of little use against an
        // expected 0.0.
        QVERIFY2(qAbs(got - progress) < 1e-9, qPrintable(QString::number(got)));
        QCOMPARE(handTurnFinishes(got), finishes);
    }

    // The leaf's edge stands under the pointer: the squeezed page ends where the pointer is,
    // then the stretched one begins there.
    void theLeafsEdgeFollowsThePointer_data()
    {
        // Each half of the turn spans one page width: the offset is progress * 1200, less 600 in
        // the second half. At 0.5 the second half has already begun, with offset 0.
        QTest::addColumn<qreal>("progress");
        QTest::addColumn<TurnHalf>("half");
        QTest::addColumn<int>("offset");
        QTest::newRow("untouched") << 0.0 << TurnHalf::First << 0;
        QTest::newRow("a quarter") << 0.25 << TurnHalf::First << 300;
        QTest::newRow("at the spine") << 0.5 << TurnHalf::Second << 0;
        QTest::newRow("three quarters") << 0.75 << TurnHalf::Second << 300;
        QTest::newRow("over") << 1.0 << TurnHalf::Second << 600;
        QTest::newRow("beyond is held") << 1.5 << TurnHalf::Second << 600;
    }
    void theLeafsEdgeFollowsThePointer()
    {
        QFETCH(qreal, progress);
        QFETCH(TurnHalf, half);
        QFETCH(int, offset);
        const HandFrame frame = handTurnFrame(progress, 600);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(frame, (HandFrame{half, offset}));
        // Going forward with the spine at 600: the right surface's leaf ends, or the left
        // surface's begins, where a pointer at that progress stands.
        const int pointer = 1200 - int(progress > 1 ? 1200 : progress * 1200);
        const QRect leaf = turnFrameRect(TurnDirection::Forward, half, offset, QSize(600, 800));
        // QRect::right() is the last pixel inside, so + 1 gives the edge itself. At 0.25 the
        // pointer is at 900 and the right leaf must end at 600 + 300; at 0.75 the left leaf must
        // begin at 300.
        const int edge = half == TurnHalf::First ? 600 + leaf.right() + 1 : leaf.left();
        QCOMPARE(edge, pointer);
    }

    void aSwipeIsSidewaysAndFarEnough_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<TurnDirection>("direction");
        QTest::newRow("to the left turns forward") << -120 << 10 << TurnDirection::Forward;
        QTest::newRow("to the right turns back") << 120 << -10 << TurnDirection::Backward;
        QTest::newRow("too short") << -30 << 0 << TurnDirection::None;
        // 120 across against 100 down is still refused, so a swipe needs more than a slight lead
        // sideways; 120 against 10 passes.
        QTest::newRow("more down than across") << -120 << 100 << TurnDirection::None;
        QTest::newRow("a tap") << 0 << 0 << TurnDirection::None;
    }
    void aSwipeIsSidewaysAndFarEnough()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(TurnDirection, direction);
        QCOMPARE(swipeDirection(dx, dy, 40), direction);
    }
};

QTEST_APPLESS_MAIN(TestHandTurn)
#include "tst_handturn.moc"
