// Where the reader was in each book: kept in the per-user settings store (never in
// cfg.txt, whose two lines other programs read), written as the page changes so that
// neither a restart nor a crash loses it.
#pragma once

#include <QString>

namespace tonquil {

class ReadingPositions
{
public:
    // The store's group for the positions, one key per book row.
    static inline const QString group = QStringLiteral("ReadingPosition");

    // The page last read in a book; 0 when none is kept or what is kept is no page.
    static int page(int bookId);
    static void setPage(int bookId, int page);
};

} // namespace tonquil
