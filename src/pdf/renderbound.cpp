#include "pdf/renderbound.h"

#include <algorithm>
#include <cmath>

namespace tonquil {

bool fitsRenderBound(QSize device)
{
    return device.width() <= maxRenderSide && device.height() <= maxRenderSide
           && qint64(device.width()) * device.height() <= maxRenderPixels;
}

QSize fitToRenderBound(QSizeF device)
{
    // An infinite side would scale by zero and leave nothing to round.
    if (!(device.width() > 0 && device.height() > 0) || !std::isfinite(device.width())
        || !std::isfinite(device.height()))
        return {};
    const double scale = std::min({1.0, maxRenderSide / device.width(), maxRenderSide / device.height(),
                                   std::sqrt(maxRenderPixels / device.width() / device.height())});
    // Rounded down, so no side is pushed over the bound; the slack absorbs the scale's own error.
    const auto side = [scale](double length) {
        return int(std::clamp(std::floor(length * scale + 1e-6), 1.0, double(maxRenderSide)));
    };
    QSize fitted(side(device.width()), side(device.height()));
    while (!fitsRenderBound(fitted)) {
        if (fitted.width() >= fitted.height())
            fitted.rwidth() -= 1;
        else
            fitted.rheight() -= 1;
    }
    return fitted;
}

} // namespace tonquil
