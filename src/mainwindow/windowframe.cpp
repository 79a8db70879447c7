/*
 * Moves a widget between its normal, maximised and full-screen states and remembers the geometry
 * to come back to. An event filter on the widget passes its moves and resizes to
 * keepNormalGeometry(), which stores the ones that count as the user's in m_normalGeometry;
 * restoreNormalGeometry() reads them back. Entering full screen also records whether the window
 * was maximised, and leaving it picks maximize() or restoreNormalGeometry() from that.
 */
#include "mainwindow/windowframe.h"

#include "mainwindow/headerlayout.h"
#include "mainwindow/windowplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tonquil {

WindowFrame::WindowFrame(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void WindowFrame::placeForStart(bool firstTime)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    if (firstTime) {
        // Worked out before the next line resizes the window, as size() would then give the whole
        // free area.
        m_normalGeometry = normalWindowGeometry(m_window->size(), screen->availableGeometry());
        m_window->setGeometry(screen->availableGeometry());
    } else {
        m_window->setGeometry(normalWindowGeometry(m_window->size(), screen->availableGeometry()));
    }
}

void WindowFrame::placeMaximized()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_window->setGeometry(screen->availableGeometry());
    // Adding the flag keeps the window's other states and, unlike showMaximized(), does not show
    // it.
    m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
}

bool WindowFrame::looksMaximized() const
{
    return m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

void WindowFrame::maximize()
{
    // Fill the screen even where no window manager honours the maximised state.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_window->setGeometry(screen->availableGeometry());
    m_window->showMaximized();
}

void WindowFrame::restoreNormalGeometry()
{
    // Read before the state changes: the window passes through other sizes on its way.
    const QRect last = m_normalGeometry;
    m_window->showNormal();
    const QWindow *handle = m_window->windowHandle();
    // A window without a native handle yet has no screen to ask, so the primary one stands in.
    const QScreen *screen = handle && handle->screen() ? handle->screen() : QGuiApplication::primaryScreen();
    if (screen)
        m_window->setGeometry(restoredWindowGeometry(last, screen->availableGeometry()));
    else
        m_window->resize(last.isValid() ? last.size() : normalWindowSize);
}

void WindowFrame::toggleMaximized()
{
    // Minimised counts here too: such a window is restored, not maximised.
    if (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        restoreNormalGeometry();
    else
        maximize();
}

void WindowFrame::toggleFullScreen()
{
    if (m_window->isFullScreen()) {
        // Back to the state the window had before.
        if (m_maximizedBeforeFullScreen)
            maximize();
        else
            restoreNormalGeometry();
    } else {
        // showFullScreen() drops the maximised flag, so it has to be read first.
        m_maximizedBeforeFullScreen = m_window->isMaximized();
        m_window->showFullScreen();
    }
}

void WindowFrame::maximizeWanted()
{
    // Full screen shows the switch on too: the switch coming on for it changes nothing.
    if (!looksMaximized())
        maximize();
}

void WindowFrame::restoreWanted()
{
    if (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        restoreNormalGeometry();
}

void WindowFrame::keepNormalGeometry()
{
    // A geometry seen while hidden, minimised, maximised or full screen is passed over, so the
    // last normal one survives for the restore.
    if (!m_window->isVisible() || m_window->windowState() != Qt::WindowNoState)
        return;
    const QScreen *screen = m_window->screen();
    if (screen && isUserGeometry(m_window->geometry(), screen->availableGeometry(), screen->geometry()))
        m_normalGeometry = m_window->geometry();
}

bool WindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        keepNormalGeometry();
    // The event is only observed: QObject's filter returns false, so the window still handles it.
    return QObject::eventFilter(watched, event);
}

} // namespace tonquil
