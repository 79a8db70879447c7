/*
 * Places windows by matching the centre of their rectangle to that of a screen or an owner window.
 * With no screen to measure against, the window stays where it is.
 */
#include "base/centring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tonquil {

void centreOnScreen(QWidget *window, const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        window->move(screen->availableGeometry().center() - window->rect().center());
}

QPoint centredTopLeft(QSize size, const QRect &over, const QRect &available)
{
    QPoint topLeft = over.center() - QRect(QPoint(), size).center();
    // right() is the last column inside, hence the + 1: a window 400 wide on columns 0 to 1919
    // starts at 1520 at most.
    if (available.isValid()) {
        // A window larger than the screen keeps its top-left corner on it.
        topLeft.setX(std::max(available.left(), std::min(topLeft.x(), available.right() + 1 - size.width())));
        topLeft.setY(std::max(available.top(), std::min(topLeft.y(), available.bottom() + 1 - size.height())));
    }
    return topLeft;
}

void centreOnOwner(QWidget *window, const QWidget *owner)
{
    const QWidget *ownerWindow = owner ? owner->window() : nullptr;
    const QScreen *screen = ownerWindow ? ownerWindow->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // A hidden owner still decides the screen, but the window is centred on that screen instead of
    // on the owner.
    const QRect over = ownerWindow && ownerWindow->isVisible() ? ownerWindow->frameGeometry() : available;
    if (over.isValid())
        window->move(centredTopLeft(window->frameGeometry().size(), over, available));
}

} // namespace tonquil
