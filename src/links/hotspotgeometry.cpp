#include "links/hotspotgeometry.h"

#include "flipbook/numbers.h"

#include <QtGlobal>

namespace tonquil {

namespace {

// Products are 32-bit integers, as the stored rows were laid out with; an
// overflow wraps instead of being undefined.
int product32(int a, int b)
{
    return static_cast<qint32>(static_cast<quint32>(a) * static_cast<quint32>(b));
}

int scaled(int units, int pixels, int unitsPerPage)
{
    return roundHalfEven(static_cast<double>(product32(units, pixels)) / unitsPerPage);
}

} // namespace

QRect hotspotRect(int x, int y, int xx, int yy, QSize surface, int surfaceLeft)
{
    const int w = surface.width();
    const int h = surface.height();
    const int left = scaled(x, w, linkPageUnitsWide);
    const int top = scaled(y, h, linkPageUnitsHigh);
    const int width = scaled(xx, w, linkPageUnitsWide) - left;
    const int height = scaled(yy - y, h, linkPageUnitsHigh);
    return QRect(left + surfaceLeft, top, width, height);
}

} // namespace tonquil
