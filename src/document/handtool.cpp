#include "document/handtool.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace tonquil {

HandTool::HandTool(QAbstractScrollArea *area)
    : QObject(area)
    , m_area(area)
{
    area->viewport()->setCursor(Qt::OpenHandCursor);
    area->viewport()->installEventFilter(this);
}

bool HandTool::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: { // the second press of a quick pair comes as a double click
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || (mouse->modifiers() & Qt::ShiftModifier))
            break;
        grab(mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_dragging)
            break;
        if (mouse->buttons() & Qt::LeftButton)
            dragTo(mouse->position().toPoint());
        else
            letGo(); // the release went to another window
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_dragging || mouse->button() != Qt::LeftButton)
            break;
        const bool click = !m_moved;
        letGo();
        if (click)
            Q_EMIT clicked(mouse->position().toPoint());
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void HandTool::grab(QPoint at)
{
    m_dragging = true;
    m_moved = false;
    m_last = at;
    m_pressedAt = at;
    m_area->viewport()->setCursor(Qt::ClosedHandCursor);
}

void HandTool::dragTo(QPoint at)
{
    // A hand that shakes a little on a click has not dragged; once it has, the pages follow it all the way.
    if (!m_moved && (at - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_moved = true;
    // The viewport does not move as its contents scroll, so its coordinates measure the drag.
    const QPoint moved = at - m_last;
    m_last = at;
    m_area->horizontalScrollBar()->setValue(m_area->horizontalScrollBar()->value() - moved.x());
    m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->value() - moved.y());
}

void HandTool::letGo()
{
    m_dragging = false;
    m_area->viewport()->setCursor(Qt::OpenHandCursor);
}

} // namespace tonquil
