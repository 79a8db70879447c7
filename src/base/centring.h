// Where a window opens when nothing else places it: the middle of its screen.
#pragma once

#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

namespace tonquil {

// Centres the window on the screen's available area (the primary screen when none is given).
void centreOnScreen(QWidget *window, const QScreen *screen = nullptr);

// Where a window of `size` stands centred over `over`, moved in as far as it can be
// to stay inside `available`.
QPoint centredTopLeft(QSize size, const QRect &over, const QRect &available);

// Centres the window on its owner's window and its screen, or on the primary screen
// when it has no owner.
void centreOnOwner(QWidget *window, const QWidget *owner);

} // namespace tonquil
