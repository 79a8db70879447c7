/*
 * Converts between page points, column pixels and viewport pixels, and turns text boxes into lines
 * that a selection can follow. Everything to and from the view goes through one pair of scales
 * taken from the placed rectangle, so marks and picked points agree. For a selection, a viewport
 * point first becomes a page point, is then snapped onto the lines built from the page's boxes,
 * and the two ends are finally put in reading order.
 */
#include "document/pagegeometry.h"

#include <QtMath>

#include <algorithm>

namespace tonquil {

namespace {

qreal scaleAcross(const PagePlacement &page)
{
    // A page without width gives scale 0, which puts its points on the rectangle's left edge and
    // makes pointsFromView return the origin instead of dividing by zero.
    return page.points.width() > 0 ? page.rect.width() / page.points.width() : 0.0;
}

qreal scaleDown(const PagePlacement &page)
{
    return page.points.height() > 0 ? page.rect.height() / page.points.height() : 0.0;
}

QPointF viewPointFromPoints(const PagePlacement &page, QPointF points, QPoint scroll)
{
    return {page.rect.left() - scroll.x() + points.x() * scaleAcross(page),
            page.rect.top() - scroll.y() + points.y() * scaleDown(page)};
}

} // namespace

QRectF viewRectFromPoints(const PagePlacement &page, const QRectF &points, QPoint scroll)
{
    return QRectF(viewPointFromPoints(page, points.topLeft(), scroll),
                  viewPointFromPoints(page, points.bottomRight(), scroll));
}

QPolygonF viewPolygonFromPoints(const PagePlacement &page, const QPolygonF &points, QPoint scroll)
{
    QPolygonF view;
    view.reserve(points.size());
    for (QPointF point : points)
        view.append(viewPointFromPoints(page, point, scroll));
    return view;
}

QPointF pointsFromView(const PagePlacement &page, QPointF view, QPoint scroll)
{
    const qreal across = scaleAcross(page);
    const qreal down = scaleDown(page);
    if (across <= 0 || down <= 0)
        return {};
    // With a scale of 1.5, a page left of 10 and a scroll of 40, view x 270 gives (270 + 40 - 10)
    // / 1.5 = 200 points.
    return {(view.x() + scroll.x() - page.rect.left()) / across, (view.y() + scroll.y() - page.rect.top()) / down};
}

PagePoint pagePointAt(const ColumnLayout &layout, const QList<QSizeF> &points, QPointF view, QPoint scroll)
{
    const QPointF column = view + scroll;
    // Rounding down keeps -0.5 above row 0, where truncation would move it onto that row.
    const int page = pageUnderLine(layout, qFloor(column.y()));
    if (page < 0 || page >= points.size())
        return {};
    const QRect &rect = layout.pages[page];
    if (!QRectF(rect).contains(column))
        return {};
    // Takes view, not column, because pointsFromView adds the scroll itself.
    return {page, pointsFromView({rect, points[page]}, view, scroll)};
}

PagePoint nearestPagePoint(const ColumnLayout &layout, const QList<QSizeF> &points, QPointF view, QPoint scroll)
{
    const QPointF column = view + scroll;
    int page = pageUnderLine(layout, qFloor(column.y()));
    if (page < 0 || page >= points.size())
        return {};
    // In the gap above a page the previous page's bottom edge is as near, and it is the one the
    // reader has just passed when dragging down: the page under the line stands.
    const PagePlacement placement{layout.pages[page], points[page]};
    QPointF at = pointsFromView(placement, view, scroll);
    at.setX(std::clamp(at.x(), 0.0, placement.points.width()));
    at.setY(std::clamp(at.y(), 0.0, placement.points.height()));
    return {page, at};
}

QList<QRectF> lineBoxes(const QList<QRectF> &boxes)
{
    QList<QRectF> lines;
    for (const QRectF &box : boxes) {
        if (box.isEmpty())
            continue;
        if (!lines.isEmpty()) {
            QRectF &line = lines.last();
            const qreal overlap = std::min(line.bottom(), box.bottom()) - std::max(line.top(), box.top());
            // Measured against the lower of the two: beside a line from 10 to 20, a box from 14 to
            // 18 joins (4 >= 2), one from 17 to 27 does not (3 < 5).
            if (overlap >= std::min(line.height(), box.height()) / 2) {
                line = line.united(box);
                continue;
            }
        }
        lines.append(box);
    }
    return lines;
}

bool readsBefore(const QList<QRectF> &lines, QPointF a, QPointF b)
{
    const auto lineOf = [&lines](QPointF p) {
        const auto line = std::find_if(lines.cbegin(), lines.cend(), [p](const QRectF &r) { return r.contains(p); });
        return int(line - lines.cbegin());
    };
    const int lineA = lineOf(a), lineB = lineOf(b);
    return lineA != lineB ? lineA < lineB : a.x() < b.x();
}

QPointF snapToText(const QList<QRectF> &lines, QPointF at)
{
    const QRectF *nearest = nullptr;
    qreal best = 0;
    for (const QRectF &line : lines) {
        if (line.isEmpty())
            continue;
        if (line.contains(at))
            return at;
        const qreal dx = std::max({line.left() - at.x(), 0.0, at.x() - line.right()});
        // At 16 times the square, 3 points below a line costs 144, more than 8 points beside one
        // (64).
        const qreal dy = std::max({line.top() - at.y(), 0.0, at.y() - line.bottom()});
        // Lines are far apart across and close together down the page: the height weighs more.
        const qreal distance = dx * dx + 16 * dy * dy;
        if (!nearest || distance < best) {
            nearest = &line;
            best = distance;
        }
    }
    if (!nearest)
        return at;
    // Narrow lines get a smaller inset so the clamp's bounds cannot cross: a width of 0.4 gives
    // 0.1.
    const qreal inset = std::min(0.25, nearest->width() / 4);
    return {std::clamp(at.x(), nearest->left() + inset, nearest->right() - inset), nearest->center().y()};
}

} // namespace tonquil
