// Spread navigation: loads, refused turns, cover pages, counters and go-to-page.
#include "flipbook/spreadmodel.h"

#include <QTest>

#include <algorithm>

using namespace tonquil;

// Checks the arithmetic behind two-page spreads: which even page a request lands on, when a turn
// is refused, where the two pages stand and what the counters read. Qt Test calls a slot ending in
// _data first, then runs the slot of the same name once per row, which fetches the row's columns
// by name and makes its checks. Two slots have no table and instead loop over short books, to hold
// the functions to one another. The slots share no state, so their order does not matter. Pages
// count from 0 and lastIndex is the last page's number, so 242 means 243 pages.
Q_DECLARE_METATYPE(tonquil::LoadMode)
Q_DECLARE_METATYPE(tonquil::TurnDirection)

Q_DECLARE_METATYPE(tonquil::SpreadPlacement)

class TestSpreadModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The direction depends on the mode alone, not on the page: First turns backward and Last
    // forward even when the book already stands there, and Refresh has no turn at all.
    void turnDirection_data()
    {
        // The type named here, the type streamed into a row and the type given to QFETCH must be
        // the same, and a row's values must follow the order of the columns. A mismatch compiles
        // and stops the test only when it runs.
        QTest::addColumn<LoadMode>("mode");
        QTest::addColumn<TurnDirection>("expected");
        QTest::newRow("refresh") << LoadMode::Refresh << TurnDirection::None;
        QTest::newRow("back") << LoadMode::Back << TurnDirection::Backward;
        QTest::newRow("forward") << LoadMode::Forward << TurnDirection::Forward;
        QTest::newRow("first") << LoadMode::First << TurnDirection::Backward;
        QTest::newRow("last") << LoadMode::Last << TurnDirection::Forward;
        QTest::newRow("go to backward") << LoadMode::GoToBackward << TurnDirection::Backward;
        QTest::newRow("go to forward") << LoadMode::GoToForward << TurnDirection::Forward;
    }
    void turnDirection()
    {
        QFETCH(LoadMode, mode);
        QFETCH(TurnDirection, expected);
        // The tonquil:: prefix is needed: inside the class the bare name finds this slot, which
        // takes no arguments and hides the free function.
        QCOMPARE(tonquil::turnDirection(mode), expected);
    }

    // The rule behind these rows: a spread is named by its even left page s, and the last one is
    // the largest s with s + 1 <= lastIndex, or 0 if there is none. Both 242 and 241 therefore end
    // at 240. Back and Forward move by 2 and set refused at either end, leaving the spread where
    // it was.
    void applyLoadMode_data()
    {
        QTest::addColumn<LoadMode>("mode");
        QTest::addColumn<int>("spreadPage");
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("refused");
        QTest::newRow("refresh keeps the spread") << LoadMode::Refresh << 10 << 242 << 10 << false;
        // A page is evened even when nothing turns: 11 is the right page of spread 10, so 10 comes
        // back.
        QTest::newRow("refresh evens an odd page") << LoadMode::Refresh << 11 << 242 << 10 << false;
        QTest::newRow("back") << LoadMode::Back << 10 << 242 << 8 << false;
        QTest::newRow("back to the first spread") << LoadMode::Back << 2 << 242 << 0 << false;
        QTest::newRow("back from the first spread refused") << LoadMode::Back << 0 << 242 << 0 << true;
        // Refusal and evening are separate results. Going back from 1 is refused, yet the page
        // returned is 0 and not the 1 passed in.
        QTest::newRow("back from odd 1 refused, then evened") << LoadMode::Back << 1 << 242 << 0 << true;
        QTest::newRow("forward") << LoadMode::Forward << 10 << 242 << 12 << false;
        QTest::newRow("forward to the last spread") << LoadMode::Forward << 238 << 242 << 240 << false;
        // 240 + 2 = 242 would need a right page 243, which is past lastIndex, so the turn is
        // refused although page 242 exists.
        QTest::newRow("forward from the last spread refused") << LoadMode::Forward << 240 << 242 << 240 << true;
        QTest::newRow("odd lastIndex: forward 238 to 240 allowed") << LoadMode::Forward << 238 << 241 << 240 << false;
        QTest::newRow("odd lastIndex: forward from 240 refused") << LoadMode::Forward << 240 << 241 << 240 << true;
        QTest::newRow("first") << LoadMode::First << 120 << 242 << 0 << false;
        QTest::newRow("last") << LoadMode::Last << 0 << 242 << 240 << false;
        QTest::newRow("odd lastIndex: last is the spread forward reaches") << LoadMode::Last << 0 << 241 << 240 << false;
        QTest::newRow("ten pages: last is 8-9") << LoadMode::Last << 0 << 9 << 8 << false;
        // The GoTo modes take a target already chosen by the caller, so the page is only evened
        // and not moved by 2: 6 stays 6, and 7 below becomes 6.
        QTest::newRow("go to forward keeps the caller's page") << LoadMode::GoToForward << 6 << 242 << 6 << false;
        QTest::newRow("go to backward evens an odd page") << LoadMode::GoToBackward << 7 << 242 << 6 << false;
        QTest::newRow("five pages: forward to spread 2") << LoadMode::Forward << 0 << 4 << 2 << false;
        QTest::newRow("five pages: forward from spread 2 refused") << LoadMode::Forward << 2 << 4 << 2 << true;
        // With lastIndex 2, spread 2 would need page 3, so spread 0 is the only one, just as in a
        // book of two pages.
        QTest::newRow("three pages: forward refused") << LoadMode::Forward << 0 << 2 << 0 << true;
        QTest::newRow("two pages: forward refused") << LoadMode::Forward << 0 << 1 << 0 << true;
        // No spread here has a right page inside the book, and the result is held at 0 instead of
        // going negative. Last is not refused, even when it leads to the spread already shown.
        QTest::newRow("one page: last clamps to 0") << LoadMode::Last << 0 << 0 << 0 << false;
        QTest::newRow("two pages: last clamps to 0") << LoadMode::Last << 0 << 1 << 0 << false;
    }
    void applyLoadMode()
    {
        QFETCH(LoadMode, mode);
        QFETCH(int, spreadPage);
        QFETCH(int, lastIndex);
        QFETCH(int, expected);
        QFETCH(bool, refused);
        // The inner parentheses keep the comma between the braces from splitting the QCOMPARE
        // macro's arguments. Comparing the whole SpreadStep checks the page and the refusal
        // together.
        QCOMPARE(tonquil::applyLoadMode(mode, spreadPage, lastIndex), (SpreadStep{expected, refused}));
    }

    // Last and End land where turning on stops, whatever the book's length.
    void lastIsWhereForwardStops()
    {
        // The range starts at a single page and covers odd and even lengths, since the two
        // parities end differently: lastIndex 5 stops at spread 4, and so does lastIndex 6.
        for (int lastIndex = 0; lastIndex <= 40; ++lastIndex) {
            int spread = 0;
            // The loop ends only on a refusal, so a Forward that was never refused would hang the
            // test here. The first call asks whether the turn is allowed, the second takes its
            // page.
            while (!tonquil::applyLoadMode(LoadMode::Forward, spread, lastIndex).refused)
                spread = tonquil::applyLoadMode(LoadMode::Forward, spread, lastIndex).spreadPage;
            // Last starts from spread 0 and must still reach the spread found by turning one step
            // at a time. The next line holds lastSpread to the same answer.
            QCOMPARE(tonquil::applyLoadMode(LoadMode::Last, 0, lastIndex).spreadPage, spread);
            QCOMPARE(tonquil::lastSpread(lastIndex), spread);
        }
    }

    // Six page numbers count as covers: 0, 1, 2 and lastIndex - 3 to lastIndex - 1. For 242 the
    // second group is 239 to 241, and the rows probe both sides of each border.
    void isCoverPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<bool>("expected");
        QTest::newRow("0") << 0 << 242 << true;
        QTest::newRow("1") << 1 << 242 << true;
        QTest::newRow("2") << 2 << 242 << true;
        QTest::newRow("3 is inside") << 3 << 242 << false;
        QTest::newRow("lastIndex-4 is inside") << 238 << 242 << false;
        QTest::newRow("lastIndex-3") << 239 << 242 << true;
        QTest::newRow("lastIndex-2") << 240 << 242 << true;
        QTest::newRow("lastIndex-1") << 241 << 242 << true;
        // The upper group stops one short of the end, so the book's very last page is not in it.
        QTest::newRow("lastIndex itself is not a cover") << 242 << 242 << false;
        QTest::newRow("large book: 255 is inside") << 255 << 400 << false;
        QTest::newRow("large book: lastIndex-3") << 397 << 400 << true;
        QTest::newRow("large book: lastIndex-1") << 399 << 400 << true;
        QTest::newRow("large book: lastIndex-4") << 396 << 400 << false;
        // In a short book the two groups overlap. With lastIndex 4 the upper one is 1 to 3, so
        // page 3 is a cover here although it lies inside a long book.
        QTest::newRow("five pages: 3 is lastIndex-1") << 3 << 4 << true;
        QTest::newRow("five pages: 4 is not") << 4 << 4 << false;
        // lastIndex - 1 is -1 in a book of one page, yet a page of -1 must still give false. Page
        // 0 matches through the lower group.
        QTest::newRow("one page: -1 member matches nothing") << -1 << 0 << false;
        QTest::newRow("one page: page 0") << 0 << 0 << true;
    }
    void isCoverPage()
    {
        QFETCH(int, page);
        QFETCH(int, lastIndex);
        QTEST(tonquil::isCoverPage(page, lastIndex), "expected");
    }

    // The placement's values run leftShown, rightShown, leftX, rightX, leftOnTop. Two surfaces of
    // 510 side by side span 1020, so a single page is centred at (1020 - 510) / 2 = 255. The
    // hidden page keeps its usual place, 0 for the left one and 510 for the right one.
    void placeSpread_data()
    {
        QTest::addColumn<int>("spreadPage");
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<tonquil::SpreadPlacement>("expected");
        using P = tonquil::SpreadPlacement;
        // Surfaces 510 wide: a lone page stands at 255, on top of the other surface.
        QTest::newRow("first spread: right page alone, centred") << 0 << 242 << P{false, true, 0, 255, false};
        QTest::newRow("a wanted odd page 1 is the first spread") << 1 << 242 << P{false, true, 0, 255, false};
        QTest::newRow("middle spread") << 10 << 242 << P{true, true, 0, 510, false};
        QTest::newRow("last spread: left page alone, centred") << 240 << 242 << P{true, false, 255, 255, true};
        // 242 is not a spread of its own. It is first brought back to 240, the last spread, and so
        // gives the same placement as the row above.
        QTest::newRow("the back cover is the last spread") << 242 << 242 << P{true, false, 255, 255, true};
        // An odd lastIndex gives the last spread a right page, here 241, so nothing stands alone
        // and nothing is centred.
        QTest::newRow("odd lastIndex: the last spread shows two") << 240 << 241 << P{true, true, 0, 510, false};
        QTest::newRow("five pages, spread 2 is the last") << 2 << 4 << P{true, false, 255, 255, true};
        QTest::newRow("four pages, spread 2 shows two") << 2 << 3 << P{true, true, 0, 510, false};
        // When the book has only one spread, being first or last no longer hides a page: both
        // surfaces are shown in their usual places, even for a single page.
        QTest::newRow("three pages side by side") << 0 << 2 << P{true, true, 0, 510, false};
        QTest::newRow("one page") << 0 << 0 << P{true, true, 0, 510, false};
    }
    void placeSpread()
    {
        QFETCH(int, spreadPage);
        QFETCH(int, lastIndex);
        QFETCH(tonquil::SpreadPlacement, expected);
        const tonquil::SpreadPlacement got = tonquil::placeSpread(spreadPage, lastIndex, 510);
        // Comparing member by member makes a failure name the value that differs.
        QCOMPARE(got.leftShown, expected.leftShown);
        QCOMPARE(got.rightShown, expected.rightShown);
        QCOMPARE(got.leftX, expected.leftX);
        QCOMPARE(got.rightX, expected.rightX);
        QCOMPARE(got.leftOnTop, expected.leftOnTop);
    }

    // Any page number is brought to a spread the book can show: rounded down to even, then held
    // between 0 and the last spread.
    void spreadInBook_data()
    {
        QTest::addColumn<int>("spreadPage");
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<int>("expected");
        QTest::newRow("in the book") << 10 << 242 << 10;
        QTest::newRow("odd rounds down") << 11 << 242 << 10;
        QTest::newRow("hidden page after the last spread") << 241 << 242 << 240;
        QTest::newRow("back cover") << 242 << 242 << 240;
        // A page number can outlive the book it came from. 18 in a book of two pages falls back to
        // 0, that book's only spread.
        QTest::newRow("beyond a smaller book") << 18 << 1 << 0;
        QTest::newRow("odd lastIndex reaches lastIndex - 1") << 243 << 243 << 242;
        QTest::newRow("negative") << -3 << 242 << 0;
    }
    void spreadInBook()
    {
        QFETCH(int, spreadPage);
        QFETCH(int, lastIndex);
        QTEST(tonquil::spreadInBook(spreadPage, lastIndex), "expected");
    }

    // The text is the left page, the right page and the total. The total is lastIndex when that is
    // odd or at most 2, and lastIndex - 2 otherwise. The right number is the smaller of left + 1
    // and the total, so spread 10 of 242 reads 10-11 of 240.
    void flipCounterText_data()
    {
        QTest::addColumn<int>("spreadPage");
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first spread") << 0 << 242 << QStringLiteral("0-1  /  240");
        QTest::newRow("middle spread") << 10 << 242 << QStringLiteral("10-11  /  240");
        QTest::newRow("spread before the last") << 238 << 242 << QStringLiteral("238-239  /  240");
        // The last spread of an even lastIndex shows one page, so left + 1 = 241 is cut to the
        // total and 240 appears twice.
        QTest::newRow("last spread shows the total twice") << 240 << 242 << QStringLiteral("240-240  /  240");
        // With an odd lastIndex every spread shows two pages, up to lastIndex itself.
        QTest::newRow("odd lastIndex, last spread") << 240 << 241 << QStringLiteral("240-241  /  241");
        QTest::newRow("odd lastIndex, spread before it") << 238 << 241 << QStringLiteral("238-239  /  241");
        QTest::newRow("odd lastIndex, first spread") << 0 << 241 << QStringLiteral("0-1  /  241");
        QTest::newRow("five pages at spread 2") << 2 << 4 << QStringLiteral("2-2  /  2");
        QTest::newRow("five pages at spread 0") << 0 << 4 << QStringLiteral("0-1  /  2");
        QTest::newRow("four pages at spread 2") << 2 << 3 << QStringLiteral("2-3  /  3");
        // Taking 2 off would leave a total of 0, below the page 1 on show, so the total stays at
        // lastIndex.
        QTest::newRow("three pages") << 0 << 2 << QStringLiteral("0-1  /  2");
        QTest::newRow("two pages") << 0 << 1 << QStringLiteral("0-1  /  1");
        QTest::newRow("one page") << 0 << 0 << QStringLiteral("0-0  /  0");
        // 242 is brought back to spread 240 before the text is built, so neither number can exceed
        // the total.
        QTest::newRow("a spread past the end never passes the total") << 242 << 242 << QStringLiteral("240-240  /  240");
        QTest::newRow("99,999 pages") << 99996 << 99998 << QStringLiteral("99996-99996  /  99996");
    }
    void flipCounterText()
    {
        QFETCH(int, spreadPage);
        QFETCH(int, lastIndex);
        QTEST(tonquil::flipCounterText(spreadPage, lastIndex), "expected");
    }

    // Unlike the spread counter, this one leaves the page and lastIndex as they are: 242 stays the
    // total for an even lastIndex too.
    void docCounterText_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<QString>("expected");
        // One total whatever the page: the range's last page, as End and the box reach it.
        QTest::newRow("middle") << 17 << 242 << QStringLiteral("17  /  242");
        QTest::newRow("last spread's page") << 240 << 242 << QStringLiteral("240  /  242");
        QTest::newRow("back cover") << 242 << 242 << QStringLiteral("242  /  242");
        QTest::newRow("311 pages, first") << 1 << 310 << QStringLiteral("1  /  310");
        QTest::newRow("odd lastIndex, last page") << 241 << 241 << QStringLiteral("241  /  241");
        QTest::newRow("five pages") << 0 << 4 << QStringLiteral("0  /  4");
        QTest::newRow("one page") << 0 << 0 << QStringLiteral("0  /  0");
    }
    void docCounterText()
    {
        QFETCH(int, page);
        QFETCH(int, lastIndex);
        QTEST(tonquil::docCounterText(page, lastIndex), "expected");
    }

    // The range starts at page 1 when there is such a page, leaving page 0 out. Books of one page
    // or none fall back to the range 0 to 0.
    void documentRange_data()
    {
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("demo book") << 242 << 1 << 242;
        QTest::newRow("311 pages") << 310 << 1 << 310;
        QTest::newRow("two pages") << 1 << 1 << 1;
        QTest::newRow("one page") << 0 << 0 << 0;
        // lastIndex -1 stands for an empty book. The range must not end at -1, or its end would
        // lie before its start.
        QTest::newRow("no pages") << -1 << 0 << 0;
    }
    void documentRange()
    {
        QFETCH(int, lastIndex);
        QFETCH(int, first);
        QFETCH(int, last);
        const DocumentRange range = tonquil::documentRange(lastIndex);
        QCOMPARE(range, (DocumentRange{first, last}));
        // Clamping is tried from both sides of the range. For the empty book the second value is
        // -1 + 5 = 4, which must still come back as 0.
        QCOMPARE(range.clamp(-3), first);
        QCOMPARE(range.clamp(lastIndex + 5), last);
    }

    // The number is clamped to the book, then mapped to its spread, and the mode tells which way
    // to turn from spreadPage. A target of 0 gives GoToBackward; otherwise a lower spread gives
    // GoToBackward and an equal or higher one GoToForward.
    void goToPage_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("spreadPage");
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<int>("expected");
        QTest::addColumn<LoadMode>("mode");
        const auto fwd = LoadMode::GoToForward;
        const auto back = LoadMode::GoToBackward;
        QTest::newRow("odd 7 from spread 0") << 7 << 0 << 242 << 6 << fwd;
        QTest::newRow("even 6 from spread 10") << 6 << 10 << 242 << 6 << back;
        QTest::newRow("odd 11 on spread 10 stays") << 11 << 10 << 242 << 10 << fwd;
        // Both pages of the open spread lead back to it, and staying put counts as forward.
        QTest::newRow("even 10 on spread 10 stays") << 10 << 10 << 242 << 10 << fwd;
        QTest::newRow("odd 9 from spread 10") << 9 << 10 << 242 << 8 << back;
        QTest::newRow("even 12 from spread 10") << 12 << 10 << 242 << 12 << fwd;
        QTest::newRow("odd 1 from spread 0") << 1 << 0 << 242 << 0 << fwd;
        QTest::newRow("odd 1 from spread 10") << 1 << 10 << 242 << 0 << back;
        // Page 0 is the exception to that: it counts as backward even when spread 0 is already
        // open, while page 1 from the same spread counts as forward.
        QTest::newRow("zero") << 0 << 0 << 242 << 0 << back;
        QTest::newRow("negative clamps to 0") << -5 << 10 << 242 << 0 << back;
        // 500 is clamped to 242, which has no spread of its own, so the plan ends at 240.
        QTest::newRow("beyond even lastIndex lands on the last spread") << 500 << 10 << 242 << 240 << fwd;
        QTest::newRow("even lastIndex itself from the last spread") << 242 << 240 << 242 << 240 << fwd;
        QTest::newRow("beyond odd lastIndex") << 500 << 10 << 241 << 240 << fwd;
        QTest::newRow("odd lastIndex 241 from 240") << 241 << 240 << 241 << 240 << fwd;
        QTest::newRow("five pages: page 4 lands on spread 2") << 4 << 0 << 4 << 2 << fwd;
        QTest::newRow("five pages: page 3") << 3 << 0 << 4 << 2 << fwd;
        QTest::newRow("three pages: page 2 lands on spread 0") << 2 << 0 << 2 << 0 << fwd;
        QTest::newRow("two pages: page 1") << 1 << 0 << 1 << 0 << fwd;
        QTest::newRow("one page") << 5 << 0 << 0 << 0 << back;
        // With lastIndex -1 the target must come out as 0 and not as -1, whatever number was asked
        // for.
        QTest::newRow("no pages") << 3 << 0 << -1 << 0 << back;
    }
    void goToPage()
    {
        QFETCH(int, n);
        QFETCH(int, spreadPage);
        QFETCH(int, lastIndex);
        QFETCH(int, expected);
        QFETCH(LoadMode, mode);
        QCOMPARE(tonquil::goToPage(n, spreadPage, lastIndex), (GoToPlan{expected, mode}));
    }

    // Whatever is typed, the spread reached has a right page (or is spread 0),
    // shows the clamped target unless that had no spread of its own, and the
    // turn points from the old spread to the new one.
    void goToPageLandsOnAShowableSpread()
    {
        for (int lastIndex = -1; lastIndex <= 14; ++lastIndex) {
            // Starting spreads are the even pages up to the last spread: for lastIndex 14 the
            // limit is 13, so old ends at 12. The max keeps spread 0 in the loop for books of one
            // page or none.
            for (int old = 0; old <= std::max(0, lastIndex - 1); old += 2) {
                for (int n = -3; n <= lastIndex + 3; ++n) {
                    const GoToPlan plan = tonquil::goToPage(n, old, lastIndex);
                    // A failure inside three loops needs its inputs to be traceable. The message
                    // reads lastIndex/old/n, for example 4/2/7.
                    const QByteArray where =
                        QByteArray::number(lastIndex) + '/' + QByteArray::number(old) + '/' + QByteArray::number(n);
                    QVERIFY2(plan.spreadPage >= 0 && plan.spreadPage % 2 == 0, where);
                    QVERIFY2(plan.spreadPage == 0 || plan.spreadPage + 1 <= lastIndex, where);
                    // The inner max keeps the upper bound from falling below the lower one when
                    // lastIndex is -1, which std::clamp does not allow.
                    const int target = std::clamp(n, 0, std::max(0, lastIndex));
                    // The last page of an even lastIndex is left out, as it belongs to no spread:
                    // for lastIndex 4, page 4 leads to spread 2, which holds pages 2 and 3.
                    if (target < lastIndex || lastIndex % 2 != 0)
                        QVERIFY2(target == plan.spreadPage || target == plan.spreadPage + 1, where);
                    // Only a real change of spread fixes the direction here. When the spread stays
                    // the same, either mode passes, and the table above settles which one it is.
                    if (plan.spreadPage < old)
                        QVERIFY2(plan.mode == LoadMode::GoToBackward, where);
                    if (plan.spreadPage > old)
                        QVERIFY2(plan.mode == LoadMode::GoToForward, where);
                }
            }
        }
    }
};

// The functions work on plain values, so the test's main creates no application object. The
// include below brings in the code moc generates, needed because the class is declared in a source
// file.
QTEST_APPLESS_MAIN(TestSpreadModel)
#include "tst_spreadmodel.moc"
