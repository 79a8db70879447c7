#include "mainwindow/navigationfilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>

NavigationFilter::NavigationFilter(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool NavigationFilter::handle(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Left: Q_EMIT previousWanted(); return true;
        case Qt::Key_Right: Q_EMIT nextWanted(); return true;
        case Qt::Key_Up:
        case Qt::Key_Down: return true;
        default: return false;
        }
    }
    if (event->type() == QEvent::Wheel) {
        // One page per wheel event, however far the wheel turned.
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (delta > 0)
            Q_EMIT previousWanted();
        else if (delta < 0)
            Q_EMIT nextWanted();
        return delta != 0;
    }
    return false;
}

bool NavigationFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (m_enabled && (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel))
        return handle(event);
    return QObject::eventFilter(watched, event);
}
