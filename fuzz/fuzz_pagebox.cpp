// The page boxes and link jumps drive the spread: typed texts and stored page numbers
// go through the same steps as in the reader, from the first spread of a book of any size.
#include "base/numbers.h"
#include "flipbook/spreadmodel.h"
#include "fuzzinput.h"

#include <QStringList>

#include <charconv>
#include <limits>

using namespace tonquil;

namespace {

constexpr qint64 intMax = std::numeric_limits<int>::max();

// The page box's number by a second route: ASCII digits only, within int's range.
int expectedNumber(const QString &text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    const QByteArray digits = text.toLatin1();
    int value = 0;
    const auto [end, error] = std::from_chars(digits.cbegin(), digits.cend(), value);
    return error == std::errc() && end == digits.cend() ? value : 0;
}

int typedNumber(fuzz::FuzzInput &input)
{
    const QString text = QString::fromUtf8(input.bytes(40));
    const int n = readZeroPrefixedNumber(text);
    FUZZ_CHECK(n == expectedNumber(text));
    return n;
}

void checkSpread(int spreadPage, int lastIndex)
{
    FUZZ_CHECK(spreadPage >= 0 && spreadPage % 2 == 0);
    // Both pages of a shown spread are in the book, unless the book is too short for one.
    FUZZ_CHECK(spreadPage == 0 || spreadPage + 1 <= lastIndex);

    const QStringList counter = flipCounterText(spreadPage, lastIndex).split(QStringLiteral("  /  "));
    FUZZ_CHECK(counter.size() == 2);
    const QStringList pages = counter[0].split(u'-');
    FUZZ_CHECK(pages.size() == 2);
    bool ok[4] = {};
    const int left = pages[0].toInt(&ok[0]);
    const int right = pages[1].toInt(&ok[1]);
    const int total = counter[1].toInt(&ok[2]);
    FUZZ_CHECK(ok[0] && ok[1] && ok[2]);
    FUZZ_CHECK(total == lastShownPage(lastIndex));
    FUZZ_CHECK(0 <= left && left <= right && right <= total);
    isCoverPage(spreadPage, lastIndex);
    isCoverPage(spreadPage + 1, lastIndex);
}

// The step that a load takes, as the flip book's load applies it.
int load(LoadMode mode, int spreadPage, int lastIndex)
{
    const SpreadStep step = applyLoadMode(mode, spreadPage, lastIndex);
    FUZZ_CHECK(step.spreadPage >= 0 && step.spreadPage % 2 == 0);
    FUZZ_CHECK(!step.refused || step.spreadPage == spreadPage);
    return step.spreadPage;
}

int goTo(int n, int spreadPage, int lastIndex)
{
    const GoToPlan plan = goToPage(n, spreadPage, lastIndex);
    FUZZ_CHECK(plan.mode == LoadMode::GoToBackward || plan.mode == LoadMode::GoToForward);
    // The turn goes the way the book moves.
    FUZZ_CHECK(plan.spreadPage == spreadPage || (plan.spreadPage > spreadPage) == (plan.mode == LoadMode::GoToForward));
    return load(plan.mode, plan.spreadPage, lastIndex);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    // The document's page count less one: -1 for a document without pages.
    const int lastIndex = int(input.inRange(-1, intMax - 1));
    int spreadPage = 0;
    checkSpread(spreadPage, lastIndex);
    while (!input.empty()) {
        switch (input.take<uint8_t>() % 4) {
        case 0: // the arrows, the first and last buttons, a refresh
            spreadPage = load(static_cast<LoadMode>(input.inRange(-1, 3)), spreadPage, lastIndex);
            break;
        case 1: // the flip book's page box
            spreadPage = goTo(typedNumber(input), spreadPage, lastIndex);
            break;
        case 2: // a link row's page, which only jumps from page 2 on
            spreadPage = goTo(int(input.inRange(2, intMax)), spreadPage, lastIndex);
            break;
        case 3: { // the document view's page box and its counter
            int n = typedNumber(input);
            if (n == 0)
                n = 1;
            if (n > lastIndex)
                n = lastIndex;
            const QStringList counter = docCounterText(n, lastIndex).split(QStringLiteral("  /  "));
            FUZZ_CHECK(counter.size() == 2 && counter[0] == QString::number(n));
            docCounterText(int(input.inRange(0, qMax(0, lastIndex))), lastIndex);
            break;
        }
        }
        checkSpread(spreadPage, lastIndex);
    }
    return 0;
}
