// How hits look on a page, in both modes: every hit under a light mark, the hit the reader
// stands on stronger and framed.
#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>

class QPainter;

namespace tonquil {

inline const QColor hitColour(255, 196, 0, 90);
inline const QColor currentHitColour(255, 110, 0, 150);

// Paints the marks, given where they stand on the painter's device.
void paintHitMarks(QPainter &p, const QList<QRectF> &hits, const QList<QRectF> &current);

// Where a page's hits (in points) stand on its picture, of size `picture` for a page of
// `pagePoints`, drawn with its top-left at `origin`: as the page's links do.
QList<QRectF> placeHitMarks(const QList<QRectF> &points, QSizeF pagePoints, QSizeF picture, QPointF origin);

} // namespace tonquil
