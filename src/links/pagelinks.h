// The links over one page as the reader sees them: the book database's rows and the links the
// book itself carries, placed over the page's picture, with what each leads to and says.
#pragma once

#include "book/database.h"
#include "pdf/pdflinks.h"

#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

namespace tonquil {

// What a link leads to: a page of the book, and perhaps a height on it, or an address.
struct LinkDestination
{
    int page = -1; // the book's page index, as the page box counts; -1 for an address
    // Points from the top of the page as shown, where the link names a spot on it.
    std::optional<qreal> top;
    QString address;

    bool leadsToPage() const { return page >= 0; }
    friend bool operator==(const LinkDestination &, const LinkDestination &) = default;
};

// A link laid over a page's picture, where it answers to the pointer.
struct PlacedLink
{
    QRect area;
    LinkDestination target;
    QString hint; // the tooltip: a row's url, the book's address, or "Page N"
    friend bool operator==(const PlacedLink &, const PlacedLink &) = default;
};

// Where an area of a page (in points, from the page's top-left as shown) stands on the page's
// picture, of size `picture` for a page of `pagePoints`, drawn with its top-left at `origin`.
QRectF pictureRectFromPoints(const QRectF &points, QSizeF pagePoints, QSizeF picture, QPointF origin);

// Where a database row leads: its page (irpagina 2 or more), else its url.
LinkDestination rowDestination(const LinkRow &row);

// The links of a page whose picture (of size `picture`, for a page of pagePoints) is drawn at
// the top-left of `surface`: first the database's rows, in their order, then the book's own
// links, in theirs. A book's link that overlaps a row on screen is left out: the row is the
// book's author's. Each is cut to the surface; one with nothing on it is left out.
QList<PlacedLink> placePageLinks(const QList<LinkRow> &rows, const QList<PdfLink> &own, QSizeF pagePoints,
                                 QSize picture, const QRect &surface);

// The first link under a point, if any.
const PlacedLink *linkAt(const QList<PlacedLink> &links, QPoint at);

} // namespace tonquil
