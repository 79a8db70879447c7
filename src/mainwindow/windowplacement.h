// Where the restored main window goes: where the user last left it, kept on the screen.
#pragma once

#include <QRect>

namespace tonquil {

// The last restored geometry the user gave the window, shrunk to the screen's free area
// and moved into it; an invalid one gives the default size, centred.
QRect restoredWindowGeometry(const QRect &last, const QRect &available);

// Whether a geometry seen while the window is in the normal state is one the user gave it:
// not the whole free area or screen, which a window passes through on its way to or from
// maximised and full screen.
bool isUserGeometry(const QRect &geometry, const QRect &available, const QRect &screen);

} // namespace tonquil
