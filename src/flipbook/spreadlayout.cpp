#include "flipbook/spreadlayout.h"

#include "base/numbers.h"
#include "flipbook/spreadmodel.h"

#include <algorithm>

namespace tonquil {

SpreadLayout computeSpreadLayout(const SpreadLayoutInput &in)
{
    SpreadLayout out;
    const int clientWidth = std::max(0, in.clientWidth);
    const int height = std::max(0, in.pageAreaHeight);

    out.spreadWidth = roundHalfEven(height * 1268.0 / 1800.0 * 2.0);
    // A window narrower than the spread gets no margins; the pages then fill it.
    out.margin = std::max(0, roundHalfEven((clientWidth - out.spreadWidth) / 2.0));
    out.pagesWidth = std::max(0, clientWidth - 2 * out.margin);

    const int leftWidth = out.pagesWidth / 2;
    const int rightWidth = out.pagesWidth - leftWidth;
    out.leftPage = QRect(0, 0, leftWidth, height);
    out.rightPage = QRect(leftWidth, 0, rightWidth, height);

    // The first and the last spread show one page, centred.
    const SpreadPlacement placement = placeSpread(in.spreadPage, in.lastIndex, leftWidth);
    out.leftPage.moveLeft(placement.leftX);
    out.rightPage.moveLeft(placement.rightX);

    out.leftEdgeWidth = roundHalfEven(leftWidth * 50.0 / 500.0);
    if (out.leftEdgeWidth < 0)
        out.leftEdgeWidth = 50;
    out.rightEdgeStart = rightWidth - out.leftEdgeWidth;
    out.spineShadeWidth = roundHalfEven(leftWidth * 65.0 / 732.0);
    return out;
}

} // namespace tonquil
