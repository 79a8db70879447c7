/*
 * Lets a frameless window be resized through eight unpainted child widgets, four along the edges
 * and four in the corners. The grips are made once but get their geometry only in place(), which
 * has to be called again after the window's size or state changes, as nothing here listens for
 * that.
 */
#include "mainwindow/resizegrips.h"

#include <QMouseEvent>
#include <QWindow>

namespace tonquil {

// Opposite corners share a diagonal; a single edge falls through to the last line.
static Qt::CursorShape cursorFor(Qt::Edges edges)
{
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    return edges & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

ResizeGrip::ResizeGrip(Qt::Edges edges, QWidget *window)
    : QWidget(window)
    , m_edges(edges)
{
    setCursor(cursorFor(edges));
    setAttribute(Qt::WA_NoSystemBackground);
}

void ResizeGrip::mousePressEvent(QMouseEvent *event)
{
    // The native window handle is null until the window has been created, and without it no resize
    // can start.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemResize(m_edges);
    event->accept();
}

ResizeGrips::ResizeGrips(QWidget *window)
    : m_window(window)
{
    for (const Qt::Edges edges :
         {Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::TopEdge), Qt::Edges(Qt::BottomEdge),
          Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge, Qt::BottomEdge | Qt::LeftEdge,
          Qt::BottomEdge | Qt::RightEdge}) {
        auto *grip = new ResizeGrip(edges, window);
        grip->setObjectName(QStringLiteral("resizeGrip"));
        m_grips.append(grip);
    }
}

void ResizeGrips::place()
{
    const QRect r = m_window->rect();
    const bool resizable = !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    const int t = thickness;
    const int c = corner;
    for (ResizeGrip *grip : m_grips) {
        const Qt::Edges e = grip->edges();
        // A corner grip is a square, and an edge grip stops short of the corners. In a window 800
        // by 600, the left grip is 5 by 584 at (0, 8) and the top right one 8 by 8 at (792, 0).
        const int w = (e & (Qt::LeftEdge | Qt::RightEdge)) ? ((e & (Qt::TopEdge | Qt::BottomEdge)) ? c : t) : r.width() - 2 * c;
        const int h = (e & (Qt::TopEdge | Qt::BottomEdge)) ? ((e & (Qt::LeftEdge | Qt::RightEdge)) ? c : t) : r.height() - 2 * c;
        const int x = (e & Qt::LeftEdge) ? 0 : (e & Qt::RightEdge) ? r.width() - w : c;
        const int y = (e & Qt::TopEdge) ? 0 : (e & Qt::BottomEdge) ? r.height() - h : c;
        grip->setGeometry(x, y, w, h);
        grip->setVisible(resizable);
        grip->raise();
    }
}

} // namespace tonquil
