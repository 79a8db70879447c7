// Where a place on a page, in PDF points, shows in document mode's view, and back:
// the one mapping that search hits, selections and text picking share.
#pragma once

#include "document/pagecolumn.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

namespace tonquil {

// One page as the column lays it out: its rectangle in column coordinates (logical
// pixels) and its size in points. The scale is the rectangle's, so marks line up with
// the page as drawn, whatever rounding the layout made.
struct PagePlacement
{
    QRect rect;
    QSizeF points;
};

// A rectangle or polygon on the page, in points from its top-left, in viewport coordinates
// with the column scrolled by scroll.
QRectF viewRectFromPoints(const PagePlacement &page, const QRectF &points, QPoint scroll);
QPolygonF viewPolygonFromPoints(const PagePlacement &page, const QPolygonF &points, QPoint scroll);
// A viewport point as a point on the page, in points; it may lie off the page.
QPointF pointsFromView(const PagePlacement &page, QPointF view, QPoint scroll);

// A viewport point as a page and a place on it.
struct PagePoint
{
    int page = -1;
    QPointF points;
};

// The page under a viewport point, or page -1 between and beside the pages.
PagePoint pagePointAt(const ColumnLayout &layout, const QList<QSizeF> &points, QPointF view, QPoint scroll);
// The page nearest a viewport point (the one under it, else the closest in the column), with
// the point held to that page: a selection dragged past a page's edge ends at that edge.
PagePoint nearestPagePoint(const ColumnLayout &layout, const QList<QSizeF> &points, QPointF view, QPoint scroll);

// The engine's text boxes (a word's or a single glyph's, in reading order) gathered into
// lines: a box that overlaps the line before it by half its height or more joins it.
QList<QRectF> lineBoxes(const QList<QRectF> &boxes);

// Whether a comes before b in reading order, both on the given lines (a point off every line
// comes after them all).
bool readsBefore(const QList<QRectF> &lines, QPointF a, QPointF b);

// The engine picks text only at points on its characters: a point held onto the nearest
// line of text (the lines' rectangles in points), just inside it, so a drag that ends
// past a line's end or below the text still picks up to there. The point itself when
// it is on a line; itself as well for a page without text.
QPointF snapToText(const QList<QRectF> &lines, QPointF at);

} // namespace tonquil
