// The bitmap button's rules that need no window: frame size, frame choice, hit test, caption place.
#pragma once

#include <QPoint>
#include <QSize>
#include <QtGlobal>

namespace tonquil {

// How the bitmap button behaves: a push button, or a switch that keeps its position.
enum BitmapButtonStyle : quint8 { bsButton = 0, bsSwitch = 1 };

} // namespace tonquil

namespace tonquil::joyframe {

// A strip holds five frames side by side, numbered from the left.
constexpr int frameCount = 5;
enum Frame { Up = 0, Pressed = 1, Disabled = 2, DisabledDown = 3, Hot = 4 };

// One frame of a strip: a fifth of its width (remainder columns are never shown), its full height.
QSize frameSize(QSize strip);

struct ButtonState
{
    bool enabled = true;
    bool down = false;      // switch position (m_down)
    bool pressing = false;  // an accepted press is in progress (m_pressAccepted)
    bool hasMouse = false;  // hover may be shown (m_hasMouse)
    BitmapButtonStyle style = bsButton;
};

// The frame to show for a state.
int glyphIndex(const ButtonState &s);

// A press hits the button only strictly inside: the first column and row do not count.
bool checkClick(QPoint p, int frameWidth, int height);

// Top-left corner of a caption of textSize: centred, or one pixel above the
// bottom edge when textDown. Divisions round toward zero.
QPoint captionOrigin(QSize button, QSize textSize, bool textDown);

} // namespace tonquil::joyframe
