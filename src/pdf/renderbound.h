// The largest picture of a page the program ever asks the PDF engine for.
#pragma once

#include <QSize>
#include <QSizeF>
#include <QtGlobal>

namespace tonquil {

// A fixed bound, not one taken from the screen: the engine class knows no screen, and
// link areas must not move when the window changes screens. 16384 is twice the side
// of an 8K screen, so no page a screen can show is reduced; the pixel bound keeps a
// page of absurd shape to 128 MiB at four bytes a pixel.
inline constexpr int maxRenderSide = 16384;
inline constexpr qint64 maxRenderPixels = qint64(1) << 25;

// Whether a picture of this many device pixels may be asked for.
bool fitsRenderBound(QSize device);

// A picture of the exact size given, in device pixels, scaled down with its shape
// kept until it fits the bound; no side goes below one pixel. Empty for an empty size.
QSize fitToRenderBound(QSizeF device);

} // namespace tonquil
