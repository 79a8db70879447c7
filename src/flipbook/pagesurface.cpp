#include "flipbook/pagesurface.h"

#include "controls/pageareacolour.h"
#include "flipbook/turngeometry.h"

#include <QPainter>

namespace tonquil {

void fillAround(QPainter &p, const QSizeF &area, const QRectF &covered)
{
    const QRectF whole(QPointF(0, 0), area);
    if (covered.contains(whole))
        return;
    // The four bands around the picture; empty ones draw nothing.
    const QRectF inside = covered & whole;
    if (inside.isEmpty()) {
        p.fillRect(whole, pageAreaColour);
        return;
    }
    p.fillRect(QRectF(0, 0, area.width(), inside.top()), pageAreaColour);
    p.fillRect(QRectF(0, inside.bottom(), area.width(), area.height() - inside.bottom()), pageAreaColour);
    p.fillRect(QRectF(0, inside.top(), inside.left(), inside.height()), pageAreaColour);
    p.fillRect(QRectF(inside.right(), inside.top(), area.width() - inside.right(), inside.height()),
               pageAreaColour);
}

void drawSqueezed(QPainter &p, const QRect &target, const QImage &picture)
{
    // Early in a turn's first half and late in its second the leaf is barely squeezed:
    // most of its columns keep their neighbours, and copying those stretches unscaled
    // takes a third of the time of a scaled draw. That is the frame a key waits for.
    const qreal dpr = picture.devicePixelRatio();
    const int targetWidth = qRound(target.width() * dpr);
    const QList<ColumnRun> runs = squeezeRuns(picture.width(), targetWidth);
    constexpr int shortestRun = 16;
    if (runs.size() * shortestRun > targetWidth) {
        p.drawImage(target, picture);
        return;
    }
    for (const ColumnRun &run : runs) {
        p.drawImage(QRectF(target.x() + run.target / dpr, target.y(), run.width / dpr, target.height()), picture,
                    QRectF(run.source, 0, run.width, picture.height()));
    }
}

void drawEdgeSqueezed(QPainter &p, const QRect &target, const QImage &picture, int zone, bool outerEdgeRight)
{
    const qreal dpr = picture.devicePixelRatio();
    const QList<ColumnSpan> spans =
            edgeSqueezeSpans(picture.width(), qRound(target.width() * dpr), qRound(zone * dpr), outerEdgeRight);
    if (spans.isEmpty()) {
        drawSqueezed(p, target, picture);
        return;
    }
    for (const ColumnSpan &span : spans) {
        p.drawImage(QRectF(target.x() + span.target / dpr, target.y(), span.width / dpr, target.height()), picture,
                    QRectF(span.source, 0, span.sourceWidth, picture.height()));
    }
}

PageSurface::PageSurface(QWidget *parent)
    : QWidget(parent)
{
    // A page turn's first frame is sent to the screen in the key's own pass: the page
    // area's background filled under a whole 4K page first would cost it some 2 ms.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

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

void PageSurface::mousePressEvent(QMouseEvent *event)
{
    if (onMousePress && onMousePress(event))
        return;
    QWidget::mousePressEvent(event);
}

void PageSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (onMouseRelease)
        onMouseRelease(event);
    QWidget::mouseReleaseEvent(event);
}

void PageSurface::leaveEvent(QEvent *event)
{
    if (onLeave)
        onLeave();
    QWidget::leaveEvent(event);
}

} // namespace tonquil
