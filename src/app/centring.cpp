/*
 * Moves a window so that its middle meets the available area's; with no screen at all, it stays
 * put.
 */
#include "app/centring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tonquil {

void centreOnScreen(QWidget *window, const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace tonquil
