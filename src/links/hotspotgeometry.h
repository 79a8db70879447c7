// Placement of a page's link rectangles over its page picture, and the page-turn edge strips.
#pragma once

#include <QRect>
#include <QSize>
#include <QSizeF>

namespace tonquil {

// Link rows are stored in page units: 703 wide, 998 high, origin top-left.
inline constexpr int linkPageUnitsWide = 703;
inline constexpr int linkPageUnitsHigh = 998;

// Each page surface starts with this many hotspots, and gets more for a page with more rows.
inline constexpr int hotspotPoolSize = 41;

// The size of a page's picture on its surface: the surface's width, and the
// height the page's own shape gives at that width (empty for an unknown page).
// A page of extreme shape is drawn smaller, to the render bound at the surface's
// device pixel ratio, which is why the ratio is asked for.
QSize pagePictureSize(QSizeF pagePoints, int surfaceWidth, qreal devicePixelRatio);

// The on-screen rectangle of link row (x, y, xx, yy) on a page picture of the
// given size, drawn at the top-left of surface (a rectangle in the panel that
// holds both page surfaces). The part outside the surface is cut off; a row
// with nothing on the surface gives an empty rectangle.
QRect hotspotRect(int x, int y, int xx, int yy, QSize picture, const QRect &surface);

// The edge strips that show the previous- and next-page hints (strictly inside).
inline bool inPreviousStrip(int x, int leftEdgeWidth) { return x < leftEdgeWidth; }
inline bool inNextStrip(int x, int rightEdgeStart) { return x > rightEdgeStart; }

} // namespace tonquil
