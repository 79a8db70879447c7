/*
 * Turns a page's database rows and the book's own links into one list of rectangles over the drawn
 * page, and finds the link under a point. placePageLinks enters the rows first, through
 * hotspotRect and rowDestination, then scales the book's links from points to pixels with
 * pictureRectFromPoints. linkAt walks the list in that same order, so the earlier link wins where
 * two areas overlap. Nothing is kept between calls.
 */
#include "links/pagelinks.h"

#include "links/hotspotgeometry.h"
#include "links/linkrows.h"

#include <QCoreApplication>

namespace tonquil {

LinkDestination rowDestination(const LinkRow &row)
{
    LinkDestination target;
    if (isPageLink(row.irpagina))
        target.page = row.irpagina;
    else
        target.address = row.url;
    return target;
}

QRectF pictureRectFromPoints(const QRectF &points, QSizeF pagePoints, QSizeF picture, QPointF origin)
{
    if (pagePoints.isEmpty())
        return {};
    // A page of 600 by 800 points in a picture of 300 by 400 gives 0.5 both ways, so an area at
    // (100, 200) of 60 by 20 lands 50 right and 100 down from origin, 30 by 10 in size.
    const qreal across = picture.width() / pagePoints.width();
    const qreal down = picture.height() / pagePoints.height();
    return {origin.x() + points.left() * across, origin.y() + points.top() * down, points.width() * across,
            points.height() * down};
}

QList<PlacedLink> placePageLinks(const QList<LinkRow> &rows, const QList<PdfLink> &own, QSizeF pagePoints,
                                 QSize picture, const QRect &surface)
{
    QList<PlacedLink> links;
    links.reserve(rows.size() + own.size());
    for (const LinkRow &row : rows) {
        const QRect area = hotspotRect(row.x, row.y, row.xx, row.yy, picture, surface);
        if (!area.isEmpty())
            links.append({area, rowDestination(row), row.url});
    }
    // Counted before the book's links join the list: overlapsRow tests rows only, so two of the
    // book's own links may overlap each other.
    const qsizetype rowCount = links.size();
    if (own.isEmpty() || pagePoints.isEmpty() || picture.isEmpty())
        return links;
    for (const PdfLink &link : own) {
        const QRectF scaled = pictureRectFromPoints(link.area, pagePoints, picture, surface.topLeft());
        // toAlignedRect rounds outward, so a link thinner than a pixel still gets an area to
        // click.
        const QRect area = scaled.toAlignedRect().intersected(surface);
        if (area.isEmpty())
            continue;
        const auto overlapsRow = [&] {
            for (qsizetype i = 0; i < rowCount; ++i) {
                if (links[i].area.intersects(area))
                    return true;
            }
            return false;
        };
        if (overlapsRow())
            continue;
        PlacedLink placed{area, {link.page, link.top, link.address}, link.address};
        if (link.page >= 0)
            placed.hint = QCoreApplication::translate("tonquil::PageLinks", "Page %1").arg(link.page);
        links.append(placed);
    }
    return links;
}

const PlacedLink *linkAt(const QList<PlacedLink> &links, QPoint at)
{
    for (const PlacedLink &link : links) {
        if (link.area.contains(at))
            return &link;
    }
    return nullptr;
}

} // namespace tonquil
