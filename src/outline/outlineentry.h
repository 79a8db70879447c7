// Which entry of the book's outline holds a page, from the entries' pages in reading order.
#pragma once

#include <QList>

namespace tonquil {

// The entry that covers `page`: the one leading to the nearest page at or before it, and
// of several leading there the last in reading order (a chapter's first section rather
// than the chapter). Entries without a page (negative) are passed over; -1 when no entry
// leads to `page` or before it.
qsizetype outlineEntryForPage(const QList<int> &entryPages, int page);

} // namespace tonquil
