/*
 * Maps pointer positions to page-turn states by arithmetic alone, keeping nothing between calls: a
 * press picks a direction, each later position gives a progress, and that progress picks both the
 * frame and the outcome on release.
 */
#include "flipbook/handturn.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tonquil {

int handTurnBand(int pageWidth)
{
    return std::max(8, pageWidth / 8);
}

TurnDirection handTurnAt(int x, int pageWidth, bool rightPage)
{
    if (pageWidth <= 0 || x < 0 || x >= pageWidth)
        return TurnDirection::None;
    const int band = handTurnBand(pageWidth);
    if (rightPage)
        return x >= pageWidth - band ? TurnDirection::Forward : TurnDirection::None;
    return x < band ? TurnDirection::Backward : TurnDirection::None;
}

qreal handTurnProgress(TurnDirection direction, int x, int spineX, int pageWidth)
{
    if (pageWidth <= 0 || direction == TurnDirection::None)
        return 0;
    // With spineX 400 and pages 400 wide, a forward turn gives 0 at x = 800, 0.5 at 400 and 1 at
    // 0.
    const qreal travelled = direction == TurnDirection::Forward ? spineX + pageWidth - x : x - (spineX - pageWidth);
    return std::clamp(travelled / (2.0 * pageWidth), 0.0, 1.0);
}

bool handTurnFinishes(qreal progress)
{
    return progress >= 0.5;
}

HandFrame handTurnFrame(qreal progress, int width)
{
    progress = std::clamp(progress, 0.0, 1.0);
    // At width 400, 0.25 gives First with offset 200; exactly 0.5 already opens Second, at offset
    // 0.
    if (progress < 0.5)
        return {TurnHalf::First, int(std::lround(progress * 2 * width))};
    return {TurnHalf::Second, int(std::lround((progress * 2 - 1) * width))};
}

TurnDirection swipeDirection(int dx, int dy, int threshold)
{
    if (std::abs(dx) < threshold || std::abs(dx) <= 2 * std::abs(dy))
        return TurnDirection::None;
    return dx < 0 ? TurnDirection::Forward : TurnDirection::Backward;
}

} // namespace tonquil
