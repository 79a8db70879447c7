#include "flipbook/pagesurface.h"

#include "controls/pageareacolour.h"
#include "flipbook/turngeometry.h"

#include <QPainter>

#include <algorithm>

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

int blankColumnsAtEdge(const QImage &picture, bool rightEdge, int most)
{
    // Pictures of another kind would be converted whole first: they count as blank.
    const QImage &image = picture;
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return std::max(0, most);
    const int width = image.width();
    const auto at = [&](const QRgb *line, int column) { return line[rightEdge ? width - 1 - column : column]; };
    const QRgb paper = at(reinterpret_cast<const QRgb *>(image.constScanLine(0)), 0);
    // Each line is read only as far as the nearest print found so far: a page's margin.
    int blank = std::min(most, width);
    for (int y = 0; y < image.height() && blank > 0; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < blank; ++x) {
            if (at(line, x) != paper) {
                blank = x;
                break;
            }
        }
    }
    return blank;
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
