// Layout arithmetic of the page area: where the two page surfaces and the edge strips go.
#pragma once

#include <QRect>

namespace tonquil {

struct SpreadLayoutInput
{
    int clientWidth = 0;     // window client width
    int pageAreaHeight = 0;  // height of the page area
    int spreadPage = 0;        // left page of the shown spread
    int lastIndex = 0;         // page count - 1
};

struct SpreadLayout
{
    int spreadWidth = 0;     // both pages at the book's 1268 : 1800 aspect
    int margin = 0;          // width of the left and of the right margin, never negative
    int pagesWidth = 0;      // width of the panel holding both surfaces
    QRect leftPage;          // the left page's surface, in the coordinates of the pages panel
    QRect rightPage;         // the right page's surface
    int leftEdgeWidth = 0;       // width of the left page's edge strip
    int rightEdgeStart = 0;       // where the right page's edge strip begins
    int spineShadeWidth = 0;
};

SpreadLayout computeSpreadLayout(const SpreadLayoutInput &in);

} // namespace tonquil
