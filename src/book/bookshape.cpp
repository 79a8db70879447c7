/*
 * Derives spreads, cover pages and counter texts from page numbers and the book's last page index
 * alone, keeping no state.
 */
#include "book/bookshape.h"

#include <algorithm>

namespace tonquil {

namespace {
const QString counterSeparator = QStringLiteral("  /  ");
}

int lastSpread(int lastIndex)
{
    if (lastIndex < 3)
        return 0;
    // For lastIndex 242 and 241 alike this gives 240.
    return lastIndex % 2 == 0 ? lastIndex - 2 : lastIndex - 1;
}

int spreadInBook(int spreadPage, int lastIndex)
{
    // Odd pages step down to their left neighbour, 7 to 6; a negative page ends at 0.
    const int spread = std::max(0, spreadPage - (spreadPage % 2 != 0 ? 1 : 0));
    return std::min(spread, lastSpread(lastIndex));
}

bool isCoverPage(int page, int lastIndex)
{
    if (page < 0)
        return false;
    return page <= 2 || (page >= lastIndex - 3 && page <= lastIndex - 1);
}

int lastShownPage(int lastIndex)
{
    if (lastIndex < 3 || lastIndex % 2 != 0)
        return std::max(0, lastIndex);
    return lastIndex - 2;
}

QString flipCounterText(int spreadPage, int lastIndex)
{
    const int total = lastShownPage(lastIndex);
    // With lastIndex 242 the total is 240, so spread 240 reads "240-240  /  240".
    const int left = std::min(spreadPage, total);
    const int right = std::min(spreadPage + 1, total);
    return QString::number(left) + u'-' + QString::number(right) + counterSeparator + QString::number(total);
}

DocumentRange documentRange(int lastIndex)
{
    const int last = std::max(0, lastIndex);
    // When last is 0, first drops to 0 too, so the range never runs backwards.
    return {std::min(1, last), last};
}

QString docCounterText(int page, int lastIndex)
{
    return QString::number(page) + counterSeparator + QString::number(documentRange(lastIndex).last);
}

} // namespace tonquil
