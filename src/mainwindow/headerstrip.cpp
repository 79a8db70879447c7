/*
 * Tells a drag on the header from a double-click: a press is remembered, and onDrag runs once the
 * pointer has gone the system's drag distance with a button held.
 */
#include "mainwindow/headerstrip.h"

#include <QApplication>
#include <QMouseEvent>

void HeaderStrip::mousePressEvent(QMouseEvent *event)
{
    // The move starts once the pointer moves, so a double-click still reaches us.
    m_pressAt = event->globalPosition().toPoint();
    m_pressed = true;
}

void HeaderStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || event->buttons() == Qt::NoButton)
        return;
    if ((event->globalPosition().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared first, so one press starts one move at most.
    m_pressed = false;
    if (onDrag)
        onDrag();
}

void HeaderStrip::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
}

void HeaderStrip::mouseDoubleClickEvent(QMouseEvent *)
{
    m_pressed = false;
    if (onDoubleClick)
        onDoubleClick();
}
