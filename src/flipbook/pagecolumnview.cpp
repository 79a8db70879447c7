#include "flipbook/pagecolumnview.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>

namespace tonquil {

PageColumnView::PageColumnView(QWidget *parent)
    : QPdfView(parent)
{
    // QPdfView takes its resolution from the primary screen when it is built.
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_pixelsPerPoint = (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
    m_boundedForRatio = devicePixelRatioF(); // no pages yet: nothing to bound
    // QPdfView lays the new pages out right after this: bound the zoom for them first.
    connect(this, &QPdfView::documentChanged, this, [this] {
        m_points.clear();
        ++m_relayouts;
        applyBoundedZoom();
        --m_relayouts;
        m_spot = {};
    });
    // QPdfView files every picture its renderer delivers, also those that come after the book
    // was taken away, and keeps them until the next book; without a book a relayout costs
    // nothing and empties its cache.
    if (const auto *renderer = findChild<QPdfPageRenderer *>()) {
        connect(renderer, &QPdfPageRenderer::pageRendered, this, [this] {
            if (document())
                return;
            const int spacing = pageSpacing();
            setPageSpacing(spacing + 1);
            setPageSpacing(spacing);
        });
    }
    // A jump can change the page without moving the scroll bars, at the column's end.
    connect(pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this] {
        if (m_relayouts == 0)
            m_spot = readingSpot();
    });
}

void PageColumnView::setZoom(tonquil::ZoomMode mode, qreal factor)
{
    if (m_spot.page < 0)
        m_spot = readingSpot();
    m_wantedMode = mode;
    m_wantedZoom = factor;
    ++m_relayouts;
    applyBoundedZoom();
    restoreSpot();
    --m_relayouts;
}

void PageColumnView::applyBoundedZoom()
{
    ColumnSettings wanted = columnSettings();
    wanted.mode = m_wantedMode;
    wanted.zoom = m_wantedZoom;
    m_boundedForRatio = devicePixelRatioF();
    const ColumnSettings bounded = boundedColumnSettings(pagePoints(), wanted, m_boundedForRatio);
    switch (bounded.mode) {
    case tonquil::ZoomMode::None: setZoomMode(QPdfView::ZoomMode::Custom); break;
    case tonquil::ZoomMode::PageWidth: setZoomMode(QPdfView::ZoomMode::FitToWidth); break;
    case tonquil::ZoomMode::Pages: setZoomMode(QPdfView::ZoomMode::FitInView); break;
    }
    setZoomFactor(bounded.zoom);
}

ColumnSettings PageColumnView::columnSettings() const
{
    ColumnSettings settings;
    switch (zoomMode()) {
    case QPdfView::ZoomMode::Custom: settings.mode = tonquil::ZoomMode::None; break;
    case QPdfView::ZoomMode::FitToWidth: settings.mode = tonquil::ZoomMode::PageWidth; break;
    case QPdfView::ZoomMode::FitInView: settings.mode = tonquil::ZoomMode::Pages; break;
    }
    settings.zoom = zoomFactor();
    settings.pixelsPerPoint = m_pixelsPerPoint;
    settings.viewport = viewport()->size();
    settings.margins = documentMargins();
    settings.spacing = pageSpacing();
    return settings;
}

ColumnLayout PageColumnView::columnLayout() const
{
    return layOutColumn(pagePoints(), columnSettings());
}

ReadingSpot PageColumnView::readingSpot() const
{
    return spotFor(columnSettings());
}

ReadingSpot PageColumnView::spotFor(const ColumnSettings &settings) const
{
    const int page = pageNavigator()->currentPage();
    const QList<QSizeF> &points = pagePoints();
    if (page < 0 || page >= points.size())
        return {};
    const QRect rect = layOutColumn(points, settings).pages[page];
    return readingSpotAt(page, rect, QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                         settings.viewport);
}

void PageColumnView::restoreSpot()
{
    const ColumnLayout layout = columnLayout();
    if (m_spot.page < 0 || m_spot.page >= layout.pages.size())
        return;
    const QPoint scroll = scrollForReadingSpot(m_spot, layout.pages[m_spot.page], viewport()->size());
    horizontalScrollBar()->setValue(scroll.x());
    verticalScrollBar()->setValue(scroll.y());
}

const QList<QSizeF> &PageColumnView::pagePoints() const
{
    const QPdfDocument *doc = document();
    if (!doc || doc->status() != QPdfDocument::Status::Ready) {
        m_points.clear();
    } else if (m_points.size() != doc->pageCount()) {
        m_points.clear();
        for (int page = 0; page < doc->pageCount(); ++page)
            m_points.append(doc->pagePointSize(page));
    }
    return m_points;
}

void PageColumnView::scrollContentsBy(int dx, int dy)
{
    QPdfView::scrollContentsBy(dx, dy);
    if (m_relayouts == 0)
        m_spot = readingSpot();
}

void PageColumnView::resizeEvent(QResizeEvent *event)
{
    if (m_spot.page < 0 && event->oldSize().isValid()) {
        ColumnSettings before = columnSettings();
        before.viewport = event->oldSize();
        m_spot = spotFor(before);
    }
    // A scroll bar coming or going resizes the viewport too, and a new width
    // rescales every page in the fitting modes.
    ++m_relayouts;
    QPdfView::resizeEvent(event);
    applyBoundedZoom(); // a fit that falls back to free zoom follows the new width too
    restoreSpot();
    --m_relayouts;
}

void PageColumnView::paintEvent(QPaintEvent *event)
{
    // On a screen of another scale the same pages ask for other pixel counts: until the
    // zoom is bounded for it again, paint only the background if they would pass the bound.
    if (devicePixelRatioF() != m_boundedForRatio) {
        if (!m_rebindQueued) {
            m_rebindQueued = true;
            QMetaObject::invokeMethod(this, [this] {
                m_rebindQueued = false;
                setZoom(m_wantedMode, m_wantedZoom);
            }, Qt::QueuedConnection);
        }
        if (!columnFitsRenderBound(pagePoints(), columnSettings(), devicePixelRatioF())) {
            QPainter(viewport()).fillRect(event->rect(), palette().brush(QPalette::Dark));
            return;
        }
    }
    QPdfView::paintEvent(event);
}

} // namespace tonquil
