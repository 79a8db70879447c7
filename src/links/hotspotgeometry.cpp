#include "links/hotspotgeometry.h"

#include "base/numbers.h"
#include "pdf/pdfdocument.h"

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

QSize pagePictureSize(QSizeF pagePoints, int surfaceWidth, qreal devicePixelRatio)
{
    return renderedSize(pagePoints, surfaceWidth, devicePixelRatio).logical;
}

QRect hotspotRect(int x, int y, int xx, int yy, QSize picture, const QRect &surface)
{
    const int w = picture.width();
    const int h = picture.height();
    const int left = scaled(x, w, linkPageUnitsWide);
    const int top = scaled(y, h, linkPageUnitsHigh);
    // The width is the span between the rounded edges, the height the rounded span.
    const int width = scaled(xx, w, linkPageUnitsWide) - left;
    const int height = scaled(yy - y, h, linkPageUnitsHigh);
    if (width <= 0 || height <= 0)
        return {}; // QRect::intersected would turn a reversed row the right way round
    return QRect(surface.left() + left, surface.top() + top, width, height).intersected(surface);
}

} // namespace tonquil
