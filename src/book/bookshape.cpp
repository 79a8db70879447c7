#include "book/bookshape.h"

#include <algorithm>

namespace tonquil {

namespace {
const QString counterSeparator = QStringLiteral("  /  ");
}

int lastSpread(int lastpag)
{
    if (lastpag < 3)
        return 0;
    return lastpag % 2 == 0 ? lastpag - 2 : lastpag - 1;
}

int spreadInBook(int fcurpage, int lastpag)
{
    const int spread = std::max(0, fcurpage - (fcurpage % 2 != 0 ? 1 : 0));
    return std::min(spread, lastSpread(lastpag));
}

bool isCoverPage(int page, int lastpag)
{
    if (page < 0)
        return false;
    return page <= 2 || (page >= lastpag - 3 && page <= lastpag - 1);
}

int lastShownPage(int lastpag)
{
    if (lastpag < 3 || lastpag % 2 != 0)
        return std::max(0, lastpag);
    return lastpag - 2;
}

QString flipCounterText(int fcurpage, int lastpag)
{
    const int total = lastShownPage(lastpag);
    const int left = std::min(fcurpage, total);
    const int right = std::min(fcurpage + 1, total);
    return QString::number(left) + u'-' + QString::number(right) + counterSeparator + QString::number(total);
}

DocumentRange documentRange(int lastpag)
{
    const int last = std::max(0, lastpag);
    return {std::min(1, last), last};
}

QString docCounterText(int page, int lastpag)
{
    return QString::number(page) + counterSeparator + QString::number(documentRange(lastpag).last);
}

} // namespace tonquil
