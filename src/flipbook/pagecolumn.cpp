/*
 * Computes where each page of a single column lies, and converts between a scroll position and a
 * spot given as fractions of a page. The fractions do not depend on the zoom, so a spot read under
 * one layout can be brought back under another. Nothing is kept between calls.
 */
#include "flipbook/pagecolumn.h"

#include <algorithm>

namespace tonquil {

QSize pageSizeInColumn(QSizeF points, const ColumnSettings &settings)
{
    // The same steps and roundings as QPdfView, or the pages drift apart by a pixel a page.
    switch (settings.mode) {
    case ZoomMode::None:
        return (points * settings.pixelsPerPoint * settings.zoom).toSize();
    case ZoomMode::PageWidth: {
        QSize size = (points * settings.pixelsPerPoint).toSize();
        // Guards the division by the width below.
        if (size.width() <= 0)
            return size;
        const int room = settings.viewport.width() - settings.margins.left() - settings.margins.right();
        return size * (qreal(room) / size.width());
    }
    case ZoomMode::Pages: {
        const QSize room = settings.viewport
                           - QSize(settings.margins.left() + settings.margins.right(), settings.spacing);
        return (points * settings.pixelsPerPoint).toSize().scaled(room, Qt::KeepAspectRatio);
    }
    }
    return {};
}

ColumnLayout layOutColumn(const QList<QSizeF> &points, const ColumnSettings &settings)
{
    ColumnLayout layout;
    layout.pages.reserve(points.size());
    int widest = 0;
    for (const QSizeF &page : points) {
        const QSize size = pageSizeInColumn(page, settings);
        widest = std::max(widest, size.width());
        layout.pages.append(QRect(QPoint(), size));
    }
    const int width = widest + settings.margins.left() + settings.margins.right();
    int y = settings.margins.top();
    for (QRect &page : layout.pages) {
        // Centred in the wider of column and viewport: a 600 px page in a 1000 px viewport starts
        // at x = 200.
        page.moveTopLeft(QPoint((std::max(width, settings.viewport.width()) - page.width()) / 2, y));
        y += page.height() + settings.spacing;
    }
    // The height includes the spacing added after the last page.
    layout.size = QSize(width, y + settings.margins.bottom());
    return layout;
}

int readingLineOffset(int viewportHeight)
{
    return int(viewportHeight * 0.4);
}

ReadingSpot readingSpotAt(int page, QRect pageRect, QPoint scroll, QSize viewport)
{
    ReadingSpot spot;
    spot.page = page;
    // An empty page would mean dividing by zero; the spot then carries just the page number.
    if (pageRect.isEmpty())
        return spot;
    spot.down = (scroll.y() + readingLineOffset(viewport.height()) - pageRect.top()) / qreal(pageRect.height());
    spot.across = (scroll.x() + viewport.width() / 2.0 - pageRect.left()) / qreal(pageRect.width());
    return spot;
}

QPoint scrollForReadingSpot(const ReadingSpot &spot, QRect pageRect, QSize viewport)
{
    // Keeps the line on the page: with top 100, height 500 and down 1.1, 650 becomes 599. The
    // inner max keeps the upper bound from falling below the lower for an empty page.
    const int line = std::clamp(qRound(pageRect.top() + spot.down * pageRect.height()), pageRect.top(),
                                pageRect.top() + std::max(0, pageRect.height() - 1));
    const int centre = qRound(pageRect.left() + spot.across * pageRect.width());
    return {centre - qRound(viewport.width() / 2.0), line - readingLineOffset(viewport.height())};
}

} // namespace tonquil
