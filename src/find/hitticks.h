// Where the hits lie through the book at a glance: a strip over `width` pixels stands for
// `units` places in order (the flip book's spreads), a tick in the column of each that holds
// hits. Many places share a column in a long book.
#pragma once

#include <QBitArray>

namespace tonquil {

// The column of a place's tick, within 0 to width - 1.
int tickColumn(int unit, int units, int width);
// The place a column stands for, held within the book: the one whose tick it shows.
int unitAtColumn(int x, int units, int width);
// The place with hits nearest to `unit` (the earlier of two as near), or -1 for none.
int nearestMarked(const QBitArray &marked, int unit);

} // namespace tonquil
