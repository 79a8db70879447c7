/*
 * Converts hit rectangles from page points to positions on a drawn picture and paints them;
 * placeHitMarks yields the positions paintHitMarks expects.
 */
#include "find/hitmarks.h"

#include "links/pagelinks.h"

#include <QPainter>

namespace tonquil {

void paintHitMarks(QPainter &p, const QList<QRectF> &hits, const QList<QRectF> &current)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(hitColour);
    for (const QRectF &hit : hits)
        p.drawRect(hit);
    // Painted last, so the stronger mark lies over the light one.
    p.setBrush(currentHitColour);
    p.setPen(QPen(currentHitColour.darker(130), 1));
    for (const QRectF &hit : current)
        p.drawRect(hit.adjusted(-1, -1, 1, 1));
    p.restore();
}

QList<QRectF> placeHitMarks(const QList<QRectF> &points, QSizeF pagePoints, QSizeF picture, QPointF origin)
{
    QList<QRectF> marks;
    // A page or picture without area gives no scale to place by.
    if (pagePoints.isEmpty() || picture.isEmpty())
        return marks;
    marks.reserve(points.size());
    for (const QRectF &hit : points)
        marks.append(pictureRectFromPoints(hit, pagePoints, picture, origin));
    return marks;
}

} // namespace tonquil
