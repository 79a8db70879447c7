/*
 * Turns page sizes in points into whole-pixel rectangles down a column, and works out from those
 * rectangles where the reader is and where to scroll. Nothing here keeps state: settings or a
 * layout go in and plain values come out. The layout and the render bound check both take their
 * sizes from pageSizeInColumn, so the check measures the very sizes the column is laid out with.
 * Lookups rely on the order layOutColumn gives, tops and bottoms rising with the page index. Page
 * numbers count from 0, and a returned scroll height may lie outside the column, so the caller
 * must expect to hold it in range.
 */
#include "document/pagecolumn.h"

#include "pdf/renderbound.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tonquil {

static QSize unboundedPageSize(QSizeF points, const ColumnSettings &settings)
{
    // Fits start from the page's rounded 100% size, so each page of a size gets the same pixels.
    switch (settings.mode) {
    case ZoomMode::None:
        return (points * settings.pixelsPerPoint * settings.zoom).toSize();
    // A viewport narrower than its margins makes the room, and so the size, negative;
    // pageSizeInColumn then raises it to one pixel each way.
    case ZoomMode::PageWidth: {
        QSize size = (points * settings.pixelsPerPoint).toSize();
        if (size.width() <= 0)
            return size;
        const int room = settings.viewport.width() - settings.margins.left() - settings.margins.right();
        return size * (qreal(room) / size.width());
    }
    // Only the spacing comes off the height, not the margins. With the default margins and
    // spacing, a 1000 by 800 viewport leaves 988 by 797 for the page.
    case ZoomMode::Pages: {
        const QSize room = settings.viewport
                           - QSize(settings.margins.left() + settings.margins.right(), settings.spacing);
        return (points * settings.pixelsPerPoint).toSize().scaled(room, Qt::KeepAspectRatio);
    }
    }
    return {};
}

QSize pageSizeInColumn(QSizeF points, const ColumnSettings &settings)
{
    // A page of extreme shape keeps a pixel on its thin side, so it still shows and is drawn.
    const QSize size = unboundedPageSize(points, settings);
    // Put as a negated "greater than" so that a NaN side counts as no size too.
    if (!(points.width() > 0 && points.height() > 0))
        return size;
    return size.expandedTo(QSize(1, 1));
}

ColumnLayout layOutColumn(const QList<QSizeF> &points, const ColumnSettings &settings)
{
    ColumnLayout layout;
    layout.pages.reserve(points.size());
    // Centring needs the widest page, so sizes are gathered first and positions set in a second
    // pass.
    int widest = 0;
    for (const QSizeF &page : points) {
        const QSize size = pageSizeInColumn(page, settings);
        widest = std::max(widest, size.width());
        layout.pages.append(QRect(QPoint(), size));
    }
    const int width = widest + settings.margins.left() + settings.margins.right();
    int y = settings.margins.top();
    for (QRect &page : layout.pages) {
        // A column narrower than the viewport is centred in the viewport: an 800 wide page in a
        // 1000 wide one stands at x = 100, though the layout's own width stays 812.
        page.moveTopLeft(QPoint((std::max(width, settings.viewport.width()) - page.width()) / 2, y));
        y += page.height() + settings.spacing;
    }
    // The spacing after the last page is counted in: two pages 100 high stand at 6 and 109, and
    // the column is 218 high.
    layout.size = QSize(width, y + settings.margins.bottom());
    return layout;
}

bool columnFitsRenderBound(const QList<QSizeF> &points, const ColumnSettings &settings, qreal devicePixelRatio)
{
    return std::all_of(points.begin(), points.end(), [&](QSizeF page) {
        return fitsRenderBound(pageSizeInColumn(page, settings) * devicePixelRatio);
    });
}

qreal largestBoundedZoom(const QList<QSizeF> &points, qreal pixelsPerPoint, qreal devicePixelRatio)
{
    qreal zoom = std::numeric_limits<qreal>::infinity();
    for (const QSizeF &page : points) {
        if (!(page.width() > 0 && page.height() > 0))
            continue;
        const qreal w = page.width() * pixelsPerPoint * devicePixelRatio;
        const qreal h = page.height() * pixelsPerPoint * devicePixelRatio;
        // Both sides grow with the zoom, so the pixel count grows with its square; hence the root.
        zoom = std::min({zoom, maxRenderSide / w, maxRenderSide / h, std::sqrt(maxRenderPixels / w / h)});
    }
    if (std::isinf(zoom))
        return zoom;
    // The view rounds each page to whole pixels twice, which can tip a side over: step back.
    ColumnSettings settings;
    // The mode stays at its default, free zoom, so the zoom tried below is what sets the sizes.
    settings.pixelsPerPoint = pixelsPerPoint;
    settings.zoom = zoom;
    while (settings.zoom > 0 && !columnFitsRenderBound(points, settings, devicePixelRatio))
        settings.zoom *= 0.999;
    return settings.zoom;
}

ColumnSettings boundedColumnSettings(const QList<QSizeF> &points, const ColumnSettings &wanted,
                                     qreal devicePixelRatio)
{
    if (columnFitsRenderBound(points, wanted, devicePixelRatio))
        return wanted;
    ColumnSettings bounded = wanted;
    bounded.mode = ZoomMode::None;
    if (wanted.mode != ZoomMode::None) {
        // A fit gives each page its own zoom; at the smallest, no page shows larger than the fit shows it.
        bounded.zoom = std::numeric_limits<qreal>::infinity();
        for (const QSizeF &page : points) {
            if (!(page.width() > 0 && page.height() > 0))
                continue;
            const QSize shown = pageSizeInColumn(page, wanted);
            // Whole-pixel rounding makes the two ratios differ a little, and the larger counts. A
            // 600 by 800 point page shown at 300 by 400, with 4/3 pixels per point, gives 0.375.
            const qreal zoom = std::max(shown.width() / page.width(), shown.height() / page.height())
                               / wanted.pixelsPerPoint;
            bounded.zoom = std::min(bounded.zoom, zoom);
        }
    }
    bounded.zoom = std::min(bounded.zoom, largestBoundedZoom(points, wanted.pixelsPerPoint, devicePixelRatio));
    return bounded;
}

int readingLineOffset(int viewportHeight)
{
    return int(viewportHeight * 0.4);
}

int pageUnderLine(const ColumnLayout &layout, int y)
{
    if (layout.pages.isEmpty())
        return -1;
    // The pages stand in order down the column: the first whose last row is at or below the line.
    const auto page = std::lower_bound(layout.pages.cbegin(), layout.pages.cend(), y,
                                       [](const QRect &rect, int line) { return rect.bottom() < line; });
    return page == layout.pages.cend() ? int(layout.pages.size()) - 1 : int(page - layout.pages.cbegin());
}

PageRange pagesBetween(const ColumnLayout &layout, int top, int bottom)
{
    if (layout.pages.isEmpty() || bottom < top)
        return {};
    const auto first = std::lower_bound(layout.pages.cbegin(), layout.pages.cend(), top,
                                        [](const QRect &rect, int y) { return rect.bottom() < y; });
    const auto end = std::upper_bound(layout.pages.cbegin(), layout.pages.cend(), bottom,
                                      [](int y, const QRect &rect) { return y < rect.top(); });
    // A span wholly inside a gap meets here: for rows 106 to 108 between pages ending at 105 and
    // starting at 109, both searches stop at the second page.
    if (first >= end)
        return {};
    return {int(first - layout.pages.cbegin()), int(end - layout.pages.cbegin()) - 1};
}

ReadingSpot readingSpotAt(int page, QRect pageRect, QPoint scroll, QSize viewport)
{
    ReadingSpot spot;
    spot.page = page;
    if (pageRect.isEmpty())
        return spot;
    // A page at 100, 1000 high, scrolled to 300 in a view 500 high has the line at 500, so down is
    // 0.4.
    spot.down = (scroll.y() + readingLineOffset(viewport.height()) - pageRect.top()) / qreal(pageRect.height());
    spot.across = (scroll.x() + viewport.width() / 2.0 - pageRect.left()) / qreal(pageRect.width());
    if (const int top = pageRect.top() - scroll.y(); top >= 0 && top <= readingLineOffset(viewport.height()))
        spot.topInView = top;
    return spot;
}

QPoint scrollForReadingSpot(const ReadingSpot &spot, QRect pageRect, QSize viewport)
{
    // The fraction may lie off the page, so the line is held between its first and last row.
    const int line = std::clamp(qRound(pageRect.top() + spot.down * pageRect.height()), pageRect.top(),
                                pageRect.top() + std::max(0, pageRect.height() - 1));
    const int centre = qRound(pageRect.left() + spot.across * pageRect.width());
    int y = line - readingLineOffset(viewport.height());
    if (spot.topInView >= 0) {
        // A zoom from the top of a page keeps that top in sight, with the line on the page.
        const int lastRowOnLine = pageRect.top() + std::max(0, pageRect.height() - 1) - readingLineOffset(viewport.height());
        // The smaller scroll wins, or a page shrunk by the zoom would end above the line and lose
        // its place as current. A page 100 high at 100, with its top 50 down a 500 high view, gets
        // -1 rather than 50.
        y = std::min(pageRect.top() - spot.topInView, lastRowOnLine);
    }
    return {centre - qRound(viewport.width() / 2.0), y};
}

WheelStep wheelStep(const ColumnLayout &layout, QMargins margins, int current, int scrollY, int viewportHeight,
                    int direction, int firstPage, int lastPage)
{
    using Kind = WheelStep::Kind;
    if (current < 0 || current >= layout.pages.size() || direction == 0 || viewportHeight <= 0)
        return {};
    // A page with its margins, in column heights.
    const auto topOf = [&](int page) { return layout.pages[page].top() - margins.top(); };
    // One past the last row, so it compares directly with scrollY + viewportHeight, the first row
    // below the view.
    const auto endOf = [&](int page) { return layout.pages[page].bottom() + margins.bottom() + 1; };
    // The whole-page fit leaves less than the margins around a page: the page alone counts.
    const auto fits = [&](int page) { return layout.pages[page].height() <= viewportHeight; };
    if (direction > 0) {
        // The last scroll is cut short to stop at the page's end. If that end is 2012 and the view
        // 800 high, steps from 0 go to 800, then 1212, and the next one turns the page.
        if (!fits(current) && endOf(current) > scrollY + viewportHeight)
            return {Kind::Scroll, std::min(scrollY + viewportHeight, endOf(current) - viewportHeight), -1};
        const int next = current + 1;
        if (next > std::min(lastPage, int(layout.pages.size()) - 1))
            return {};
        return {Kind::ShowPage, 0, next};
    }
    if (!fits(current) && topOf(current) < scrollY)
        return {Kind::Scroll, std::max(scrollY - viewportHeight, topOf(current)), -1};
    const int previous = current - 1;
    if (previous < std::max(0, firstPage))
        return {};
    if (!fits(previous))
        return {Kind::Scroll, endOf(previous) - viewportHeight, -1};
    return {Kind::ShowPage, 0, previous};
}

} // namespace tonquil
