#include "outline/outlineentry.h"

namespace tonquil {

qsizetype outlineEntryForPage(const QList<int> &entryPages, int page)
{
    qsizetype found = -1;
    for (qsizetype i = 0; i < entryPages.size(); ++i) {
        const int target = entryPages.at(i);
        // An outline out of reading order still marks the nearest entry before the page.
        if (target >= 0 && target <= page && (found < 0 || target >= entryPages.at(found)))
            found = i;
    }
    return found;
}

} // namespace tonquil
