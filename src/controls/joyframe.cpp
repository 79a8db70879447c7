/*
 * Pure calculations on sizes, points and state flags, with no widget involved.
 */
#include "controls/joyframe.h"

namespace tonquil::joyframe {

QSize frameSize(QSize strip)
{
    // A strip 252 wide gives frames of 50; negative sizes count as 0.
    return {qMax(0, strip.width()) / frameCount, qMax(0, strip.height())};
}

int glyphIndex(const ButtonState &s)
{
    // Disabled wins over pressing and hover; down matters here whatever the style.
    if (!s.enabled)
        return s.down ? DisabledDown : Disabled;
    const bool pressed = s.pressing || (s.style == bsSwitch && s.down);
    if (pressed)
        return Pressed;
    return s.hasMouse ? Hot : Up;
}

bool checkClick(QPoint p, int frameWidth, int height)
{
    return p.x() > 0 && p.x() < frameWidth && p.y() > 0 && p.y() < height;
}

QPoint captionOrigin(QSize button, QSize textSize, bool textDown)
{
    const int y = textDown ? button.height() - textSize.height() - 1
                           : (button.height() - textSize.height()) / 2;
    // Each width is halved separately: 50 and 21 give 25 - 10 = 15, not 14.
    const int x = button.width() / 2 - textSize.width() / 2;
    return {x, y};
}

} // namespace tonquil::joyframe
