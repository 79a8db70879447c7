// Where a window opens when nothing else places it: the middle of its screen.
#pragma once

class QScreen;
class QWidget;

namespace tonquil {

// Centres the window on the screen's available area (the primary screen when none is given).
void centreOnScreen(QWidget *window, const QScreen *screen = nullptr);

} // namespace tonquil
