/*
 * Works out page turns and slides as plain numbers, without drawing or keeping state. An offset
 * from turnFrameOffsets goes into turnFrameRect to give the picture's rectangle; the squeeze
 * functions split a narrowed picture into column copies.
 */
#include "flipbook/turngeometry.h"

#include <algorithm>

namespace tonquil {

int turnStep(int width)
{
    return std::max(1, width / 30);
}

QList<int> turnFrameOffsets(int width)
{
    // Offset 0 would show the page exactly as it stands: the first frame already moves,
    // and the last reaches the far side, so the half ends where the next picture begins.
    QList<int> offsets;
    const int step = turnStep(width);
    // Width 100 has step 3: offsets 3, 6, ... 99, then 102 cut to 100, 34 frames.
    for (int i = 0; i < width; i += step)
        offsets.append(std::min(i + step, width));
    return offsets;
}

QRect turnFrameRect(TurnDirection direction, TurnHalf half, int offset, QSize surface)
{
    const int w = surface.width();
    const int h = surface.height();
    const int i = offset;
    switch (direction) {
    case TurnDirection::Forward:
        // The spine edge stays fixed: x = 0 while the old page shrinks, x = w while the new one
        // grows.
        return half == TurnHalf::First ? QRect(0, 0, w - i, h) : QRect(w - i, 0, i, h);
    case TurnDirection::Backward:
        return half == TurnHalf::First ? QRect(i, 0, w - i, h) : QRect(0, 0, i, h);
    case TurnDirection::None:
        break;
    }
    return QRect(0, 0, w, h);
}

QList<ColumnRun> squeezeRuns(int sourceWidth, int targetWidth)
{
    QList<ColumnRun> runs;
    if (sourceWidth <= 0 || targetWidth <= 0)
        return runs;
    const auto sourceColumn = [&](int x) {
        // Samples at the column's centre, doubled to stay in integers; 64 bits keep the product
        // from overflowing.
        return int(((2 * qint64(x) + 1) * sourceWidth) / (2 * qint64(targetWidth)));
    };
    for (int x = 0; x < targetWidth;) {
        const int source = sourceColumn(x);
        int width = 1;
        // Squeezing 4 columns to 3 samples 0, 2, 3, giving runs {0, 0, 1} and {1, 2, 2}.
        while (x + width < targetWidth && sourceColumn(x + width) == source + width)
            ++width;
        runs.append({x, source, width});
        x += width;
    }
    return runs;
}

QList<ColumnSpan> edgeSqueezeSpans(int sourceWidth, int targetWidth, int zone, bool outerEdgeRight)
{
    const int squeeze = sourceWidth - targetWidth;
    zone = std::min(zone, sourceWidth);
    if (squeeze <= 0 || zone <= squeeze)
        return {};
    const int kept = sourceWidth - zone;
    // For 100 to 90 with a right zone of 30, columns 0-69 stay and the last 30 shrink to 20.
    const ColumnSpan squeezed{outerEdgeRight ? kept : 0, zone - squeeze, outerEdgeRight ? kept : 0, zone};
    if (kept == 0)
        return {squeezed};
    if (outerEdgeRight)
        return {{0, kept, 0, kept}, squeezed};
    return {squeezed, {zone - squeeze, kept, zone, kept}};
}

QList<int> slidePositions(int from, int to)
{
    constexpr int move = 10;
    QList<int> positions;
    int pos = from;
    while (pos != to) {
        // The clamp makes pos meet `to` exactly, which ends the loop: 0 to 25 gives 10, 20, 25.
        pos = pos < to ? std::min(pos + move, to) : std::max(pos - move, to);
        positions.append(pos);
    }
    return positions;
}

} // namespace tonquil
