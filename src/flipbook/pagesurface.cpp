#include "flipbook/pagesurface.h"

#include <QPainter>

namespace tonquil {

void PageSurface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (onPaint)
        onPaint(p);
}

void PageSurface::mouseMoveEvent(QMouseEvent *event)
{
    if (onMouseMove)
        onMouseMove(event);
    QWidget::mouseMoveEvent(event);
}

} // namespace tonquil
