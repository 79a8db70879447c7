// Placement of a page's link rectangles on its page surface, and the page-turn edge strips.
#pragma once

#include <QRect>
#include <QSize>

namespace tonquil {

// Link rows are stored in page units: 703 wide, 998 high, origin top-left.
inline constexpr int linkPageUnitsWide = 703;
inline constexpr int linkPageUnitsHigh = 998;

// Each page surface holds this many hotspots; rows beyond them are not placed.
inline constexpr int hotspotPoolSize = 41;

// The on-screen rectangle of link row (x, y, xx, yy) on a surface whose left
// edge lies at surfaceLeft in the panel that holds both page surfaces.
QRect hotspotRect(int x, int y, int xx, int yy, QSize surface, int surfaceLeft);

// The edge strips that show the previous- and next-page hints (strictly inside).
inline bool inPreviousStrip(int x, int mousepos1) { return x < mousepos1; }
inline bool inNextStrip(int x, int mousepos2) { return x > mousepos2; }

} // namespace tonquil
