// The splash's see-through parts: the magenta of its picture cut away, edges included.
#pragma once

#include <QImage>
#include <QSize>

namespace tonquil {

struct SplashCutOut
{
    QImage picture; // the picture, its edge pixels cleared of magenta
    QImage mask;    // logical pixels, 1 bit each: set where the window shows
};

// Cuts the magenta from the picture's edges. The artwork's edge is antialiased, so the
// pixels along it are blends of magenta and the frame: those mostly magenta are cut
// away, and the rest take the colour of the frame beside them, so no pink fringe stays
// inside the window. Magenta inside the picture that does not reach its border is art.
SplashCutOut cutOutMagenta(QImage picture, QSize logicalSize);

} // namespace tonquil
