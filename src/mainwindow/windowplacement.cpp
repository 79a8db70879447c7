/*
 * Rectangle arithmetic that fits a remembered geometry to a screen and tells the user's geometries
 * from screen-filling ones.
 */
#include "mainwindow/windowplacement.h"

#include "mainwindow/headerlayout.h"

#include <algorithm>

namespace tonquil {

QRect restoredWindowGeometry(const QRect &last, const QRect &available)
{
    if (!last.isValid())
        return normalWindowGeometry(normalWindowSize, available);
    // Shrunk first, so that the upper bounds below cannot fall under the lower ones.
    const QSize size = last.size().boundedTo(available.size());
    QRect out(last.topLeft(), size);
    // QRect::right() is left + width - 1, hence the + 1: with 0 to 1919 free, a width of 800 stops
    // at 1120.
    out.moveLeft(std::clamp(out.left(), available.left(), available.right() - size.width() + 1));
    out.moveTop(std::clamp(out.top(), available.top(), available.bottom() - size.height() + 1));
    return out;
}

bool isUserGeometry(const QRect &geometry, const QRect &available, const QRect &screen)
{
    return geometry.isValid() && geometry != available && geometry != screen;
}

} // namespace tonquil
