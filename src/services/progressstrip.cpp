/*
 * Draws a range's fraction as a white bar growing from the left over grey, repainting after each
 * new maximum or position.
 */
#include "services/progressstrip.h"

#include <QPainter>

namespace tonquil {

ProgressStrip::ProgressStrip(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressStrip::setMaximum(qint64 value)
{
    m_range.setMaximum(value);
    update();
}

void ProgressStrip::setPosition(qint64 value)
{
    m_range.setPosition(value);
    update();
}

void ProgressStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    QRectF fill = rect();
    // A fraction of 0.25 on a strip 200 wide fills 50.
    fill.setWidth(fill.width() * m_range.fraction());
    p.fillRect(fill, Qt::white);
}

} // namespace tonquil
