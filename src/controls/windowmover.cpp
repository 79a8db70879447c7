#include "controls/windowmover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace tonquil {

WindowMover::WindowMover(QWidget *surface, Start start)
    : QObject(surface)
    , m_surface(surface)
    , m_start(start)
{
    surface->installEventFilter(this);
}

bool WindowMover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_surface)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (m_button != Qt::NoButton)
            return m_following; // a second button changes nothing while the first holds the window
        m_button = press->button();
        m_pressAt = press->globalPosition().toPoint();
        if (m_start == Start::AtPress)
            begin(m_pressAt);
        return false;
    }
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (m_button == Qt::NoButton)
            return false;
        if (!(move->buttons() & m_button)) { // released where we did not hear of it
            stop();
            return false;
        }
        const QPoint at = move->globalPosition().toPoint();
        if (m_following) {
            m_surface->window()->move(m_windowAt + at - m_pressAt);
            return true;
        }
        // Not following yet: the drag has not begun, since a begun one follows or has stopped.
        if ((at - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
            begin(at);
        return m_following;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == m_button) {
            const bool wasFollowing = m_following;
            stop();
            return wasFollowing;
        }
        return false;
    case QEvent::MouseButtonDblClick:
        stop();
        return false;
    default:
        return false;
    }
}

void WindowMover::begin(QPoint pointer)
{
    QWidget *window = m_surface->window();
    if (window->isMaximized() || window->isFullScreen()) {
        // Only the window system may take a window out of those states.
        if (m_button == Qt::LeftButton && window->windowHandle())
            window->windowHandle()->startSystemMove();
        stop();
        return;
    }
    // The window system's move ends on the left button's release only: it runs the left
    // button's moves, and the window follows the other buttons here.
    if (m_button == Qt::LeftButton && window->windowHandle() && window->windowHandle()->startSystemMove()) {
        stop(); // the window system has the pointer until the release
        return;
    }
    m_following = true;
    m_windowAt = window->pos();
    window->move(m_windowAt + pointer - m_pressAt);
}

void WindowMover::stop()
{
    m_button = Qt::NoButton;
    m_following = false;
}

} // namespace tonquil
