/*
 * Steps down one pixel size at a time until the text's measured advance fits.
 */
#include "controls/counterfont.h"

#include <QFontInfo>
#include <QFontMetricsF>

namespace tonquil {

QFont fitCounterFont(const QFont &base, const QString &text, int room)
{
    if (QFontMetricsF(base).horizontalAdvance(text) <= room)
        return base;
    QFont font = base;
    // From 12 the first try is 11; a base of 6 or less comes back unchanged.
    for (int size = QFontInfo(base).pixelSize() - 1; size >= smallestCounterPixelSize; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= room)
            break;
    }
    return font;
}

} // namespace tonquil
