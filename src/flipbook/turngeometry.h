// Frames of the animated page turn and of the slide that centres a lone page.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace tonquil {

enum class TurnDirection { None, Forward, Backward };

// First half: the old page is squeezed towards the spine; second half: the new
// page is stretched out from the spine.
enum class TurnHalf { First, Second };

// Pixels the turn advances per frame on a surface `width` wide: width / 30, at least 1.
int turnStep(int width);

// Offsets step, 2*step, ... up to width itself, one frame for each step below width;
// empty for width <= 0.
QList<int> turnFrameOffsets(int width);

// Where the page image is drawn at offset i on a surface of the given size.
QRect turnFrameRect(TurnDirection direction, TurnHalf half, int offset, QSize surface);

// A stretch of neighbouring columns that a squeezed picture copies unscaled: `width`
// columns from `source` in the picture land from `target` on.
struct ColumnRun
{
    int target = 0;
    int source = 0;
    int width = 0;
    friend bool operator==(const ColumnRun &, const ColumnRun &) = default;
};

// The nearest-neighbour columns of a picture `sourceWidth` wide drawn `targetWidth` wide
// (target column x shows source column floor((x + 0.5) * sourceWidth / targetWidth)), as
// runs of neighbouring columns in target order; empty when either width is 0 or less.
QList<ColumnRun> squeezeRuns(int sourceWidth, int targetWidth);

// A stretch of `width` columns from `target` on that shows the `sourceWidth` columns of a
// picture from `source` on, scaled to fit.
struct ColumnSpan
{
    int target = 0;
    int width = 0;
    int source = 0;
    int sourceWidth = 0;
    friend bool operator==(const ColumnSpan &, const ColumnSpan &) = default;
};

// A picture `sourceWidth` wide squeezed to `targetWidth` in its outer `zone` columns only
// (at its right or left edge), the rest kept where it stood: the spans in target order,
// those kept unscaled and the zone squeezed; empty when the zone cannot take the squeeze.
QList<ColumnSpan> edgeSqueezeSpans(int sourceWidth, int targetWidth, int zone, bool outerEdgeRight);

// Positions of a 10-pixel-per-move slide from `from` to `to`, never past `to`.
QList<int> slidePositions(int from, int to);

} // namespace tonquil
