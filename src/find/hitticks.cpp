#include "find/hitticks.h"

#include <algorithm>

namespace tonquil {

int tickColumn(int unit, int units, int width)
{
    if (units <= 0 || width <= 0)
        return 0;
    // The middle of the stretch the place has, so a short book's ticks stand apart.
    const qint64 x = (2 * qint64(unit) + 1) * width / (2 * qint64(units));
    return int(std::clamp<qint64>(x, 0, width - 1));
}

int unitAtColumn(int x, int units, int width)
{
    if (units <= 0 || width <= 0)
        return 0;
    // The place whose stretch holds the column's middle: the one whose tick is drawn there.
    return int(std::clamp<qint64>((2 * qint64(x) + 1) * units / (2 * qint64(width)), 0, units - 1));
}

int nearestMarked(const QBitArray &marked, int unit)
{
    const int count = int(marked.size());
    unit = std::clamp(unit, 0, std::max(0, count - 1));
    for (int distance = 0; distance < count; ++distance) {
        if (unit - distance >= 0 && unit - distance < count && marked.testBit(unit - distance))
            return unit - distance;
        if (unit + distance >= 0 && unit + distance < count && marked.testBit(unit + distance))
            return unit + distance;
    }
    return -1;
}

} // namespace tonquil
