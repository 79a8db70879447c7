#include "document/documentview.h"

#include "controls/retranslator.h"
#include "pdf/pdfdocument.h"
#include "find/findbar.h"
#include "pdf/textsearch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace tonquil {

DocumentView::DocumentView(PdfDocument *document, FindSession *find, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_view(new PageStripView(document, this))
    , m_find(find)
    , m_findBar(new FindBar(find, this))
{
    setObjectName(QStringLiteral("pdf1"));
    m_view->setHitSource([this](int page) { return hitRects(page); });
    m_findBar->setPlaceSource([this] { return findPlace(); });
    connect(m_findBar, &FindBar::closeRequested, this, &DocumentView::hideFindPanel);
    // The book is searched on a worker: each page's hits come as it is read, and where they
    // stand on the pages shown after.
    connect(m_find, &FindSession::pageSearched, this, &DocumentView::pageSearched);
    connect(m_find, &FindSession::hitRectsRead, this, [this] { m_view->viewport()->update(); });
    connect(m_find, &FindSession::hitsDropped, this, [this] {
        m_view->setCurrentHit(-1, {});
        m_view->viewport()->update();
    });
    connect(m_find, &FindSession::currentChanged, this, &DocumentView::showHit);
    connect(m_find, &FindSession::hitPlaced, this, &DocumentView::hitPlaced);
    connect(m_document, &PdfDocument::selectedPageChanged, this, [this](int page) {
        if (m_document->isLoaded())
            Q_EMIT counterChanged(docCounterText(page, m_document->pageCount() - 1));
    });

    connect(m_document, &PdfDocument::documentChanged, this, &DocumentView::documentChanged);
    connect(m_document, &PdfDocument::selectedPageChanged, this, [this](int page) {
        if (m_attached && m_view->currentPage() != page)
            m_view->showPage(page);
    });
    connect(m_view, &PageStripView::currentPageChanged, m_document, &PdfDocument::setCurrentPageIndex);
    connect(m_view, &PageStripView::pageLinkClicked, this, &DocumentView::pageLinkClicked);
    connect(m_view, &PageStripView::addressLinkClicked, this, &DocumentView::addressLinkClicked);
    documentChanged();
    setZoomMode(ZoomMode::Pages);
}

void DocumentView::documentChanged()
{
    // Laying out the view asks every page for its size, which costs the engine
    // memory and time on big books: the view takes the book only when shown.
    m_attached = false;
    m_view->setActive(false);
    if (isVisible())
        attachDocument();
}

void DocumentView::attachDocument()
{
    m_attached = true;
    m_view->setActive(true);
    // The hit stood on in the other mode is still the current one here.
    if (findPanelVisible())
        m_find->placeCurrentHit();
}

void DocumentView::showEvent(QShowEvent *)
{
    if (!m_attached)
        attachDocument();
}

void DocumentView::hideEvent(QHideEvent *event)
{
    if (event->spontaneous() || !m_attached || !window()->isVisible())
        return;
    m_attached = false;
    m_view->setActive(false); // its pictures go with it
    // Laying out, searching and selecting have the engine parse pages, which it keeps for as
    // long as it lives: the flip book goes on with a fresh engine on the same book, started
    // beside the window so the click back does not wait for it. It starts once the flip book
    // has drawn its spread, which the start would otherwise hold up.
    QTimer::singleShot(0, m_document, &PdfDocument::restartEngineInBackground);
}

void DocumentView::setZoomMode(ZoomMode mode)
{
    // Free zoom starts at the size the pages show at, so the switch alone moves nothing.
    const qreal factor = mode == ZoomMode::None ? zoomFactor() / 100.0 : m_view->columnSettings().zoom;
    m_zoomMode = mode;
    m_view->setZoom(mode, factor);
}

int DocumentView::zoomFactor() const
{
    const ColumnSettings settings = m_view->columnSettings();
    if (settings.mode == ZoomMode::None || !m_document->isLoaded())
        return qRound(settings.zoom * 100);
    // A fit gives each page its own zoom: the one of the page being read, as the view lays it out.
    const QSizeF page = m_document->pagePointSize(std::max(0, m_document->currentPageIndex()));
    const QSize shown = pageSizeInColumn(page, settings);
    if (page.isEmpty() || shown.isEmpty())
        return 100;
    return qRound(100 * shown.width() / (page.width() * m_view->pixelsPerPoint()));
}

void DocumentView::setZoomFactor(int percent)
{
    m_view->setZoom(m_zoomMode, std::clamp(percent, 10, 500) / 100.0);
}

void DocumentView::showFindPanel()
{
    layoutFindPanel();
    m_findBar->open();
    m_view->viewport()->update(); // the marks come back with the panel
    if (m_attached)
        m_find->placeCurrentHit();
}

void DocumentView::hideFindPanel()
{
    m_findBar->close(m_view);
    m_view->setCurrentHit(-1, {});
    m_view->viewport()->update(); // and go with it
}

void DocumentView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && findPanelVisible()) {
        hideFindPanel();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool DocumentView::findPanelVisible() const
{
    return !m_findBar->isHidden();
}

QLineEdit *DocumentView::findText() const
{
    return m_findBar->text();
}

QLabel *DocumentView::findCount() const
{
    return m_findBar->count();
}

QToolButton *DocumentView::matchAccents() const
{
    return m_findBar->matchAccents();
}

FindPlace DocumentView::findPlace() const
{
    const DocumentRange pages = range();
    FindPlace place{pages.first, pages.last};
    place.forwardFrom = place.backwardFrom = pages.clamp(m_document->currentPageIndex());
    place.firstShown = place.lastShown = place.forwardFrom;
    // A hit in view is the one the next step goes on from, wherever the reading line is.
    const QRect shown = m_view->viewport()->rect().translated(m_view->horizontalScrollBar()->value(),
                                                              m_view->verticalScrollBar()->value());
    const QList<QRect> &laid = m_view->columnLayout().pages;
    bool any = false;
    for (int page = 0; page < laid.size(); ++page) {
        if (!laid[page].intersects(shown))
            continue;
        place.firstShown = any ? std::min(place.firstShown, page) : page;
        place.lastShown = any ? std::max(place.lastShown, page) : page;
        any = true;
    }
    return place;
}

void DocumentView::setLinkSource(LinkSource source)
{
    m_view->setLinkSource(std::move(source));
}

void DocumentView::setOwnLinks(PageLinkReader *reader)
{
    m_view->setOwnLinks(reader);
}

void DocumentView::followLink(const LinkDestination &target)
{
    const int page = range().clamp(target.page);
    goToPage(page);
    if (target.top && m_attached)
        m_view->showPageAt(page, *target.top);
}

BookPlace DocumentView::place() const
{
    const ReadingSpot spot = m_attached ? m_view->readingSpot() : ReadingSpot();
    if (spot.page < 0)
        return {m_document->currentPageIndex()};
    return {spot.page, true, spot.down, spot.across, spot.topInView};
}

void DocumentView::goToPlace(const BookPlace &place)
{
    const int page = range().clamp(place.page);
    goToPage(page);
    if (place.hasSpot && page == place.page && m_attached)
        m_view->showPlace({page, place.down, place.across, place.topInView});
}

QList<QRectF> DocumentView::hitRects(int page) const
{
    QList<QRectF> rects;
    if (!m_attached || !findPanelVisible())
        return rects;
    if (const TextSearch::Hits *hits = m_find->hitRectsOn(page)) {
        for (const QList<QRectF> &hit : *hits)
            rects.append(hit);
    }
    return rects;
}

bool DocumentView::counting() const
{
    return m_find->counting();
}

int DocumentView::hitCount() const
{
    return m_find->hitCount();
}

void DocumentView::pageSearched(int page)
{
    // The marks of a page in view come as it is searched.
    if (m_attached && findPanelVisible()
        && m_view->columnLayout().pages.value(page).intersects(
                m_view->viewport()->rect().translated(m_view->horizontalScrollBar()->value(),
                                                      m_view->verticalScrollBar()->value())))
        m_view->viewport()->update();
}

void DocumentView::findNext()
{
    m_findBar->findNext();
}

void DocumentView::findPrevious()
{
    m_findBar->findPrevious();
}

void DocumentView::revealCurrentHit()
{
    if (m_find->current().isValid())
        showHit(m_find->current());
}

void DocumentView::showHit(HitPosition hit)
{
    if (!m_attached)
        return;
    // The page at once; the hit itself once the worker has placed it: the engine may be
    // busy drawing a page, which the interface does not wait for.
    m_document->setCurrentPageIndex(hit.page);
    m_revealPlacedHit = true;
    m_find->placeCurrentHit();
}

void DocumentView::hitPlaced(HitPosition hit, const QList<QRectF> &rects)
{
    if (hit != m_find->current() || !m_attached || !findPanelVisible())
        return;
    m_view->setCurrentHit(hit.page, rects);
    // A hit stepped to is brought into view; one that was current before the view showed
    // is only marked, the reader's place kept.
    if (!std::exchange(m_revealPlacedHit, false))
        return;
    QRectF area;
    for (const QRectF &rect : rects)
        area = area.united(rect);
    // The view makes the hit's page current before the document hears of it, so it stays on the hit.
    m_view->revealArea(hit.page, area);
    m_document->setCurrentPageIndex(hit.page);
}

void DocumentView::layoutFindPanel()
{
    const int w = std::min(420, width() - 16);
    m_findBar->setGeometry(width() - w - 8, 8, w, m_findBar->sizeHint().height());
}

void DocumentView::resizeEvent(QResizeEvent *)
{
    m_view->setGeometry(rect());
    layoutFindPanel();
}

DocumentRange DocumentView::range() const
{
    return documentRange(m_document->pageCount() - 1);
}

bool DocumentView::atFirstPage() const
{
    return m_document->currentPageIndex() <= range().first;
}

bool DocumentView::atLastPage() const
{
    return m_document->currentPageIndex() >= range().last;
}

void DocumentView::firstPage()
{
    m_document->setCurrentPageIndex(range().first);
}

void DocumentView::previousPage()
{
    if (const int page = m_document->currentPageIndex(); page > range().first)
        m_document->setCurrentPageIndex(range().clamp(page - 1));
}

void DocumentView::nextPage()
{
    if (const int page = m_document->currentPageIndex(); page < range().last)
        m_document->setCurrentPageIndex(range().clamp(page + 1));
}

void DocumentView::lastPage()
{
    m_document->setCurrentPageIndex(range().last);
}

void DocumentView::goToPage(int n)
{
    // Page 0 is the cover's blank half of the first spread; nothing lies past the last page.
    n = range().clamp(n);
    m_document->setCurrentPageIndex(n);
    // The box shows the page asked for even when it was already the current one.
    Q_EMIT counterChanged(docCounterText(n, m_document->pageCount() - 1));
}

void DocumentView::scrollByScreen(int screens)
{
    QScrollBar *bar = m_view->verticalScrollBar();
    for (int i = 0; i < std::abs(screens); ++i)
        bar->triggerAction(screens > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
}

void DocumentView::wheelStep(int direction)
{
    const DocumentRange pages = range();
    const WheelStep step = m_view->wheelStep(direction, pages.first, pages.last);
    switch (step.kind) {
    case WheelStep::Kind::Scroll: m_view->scrollColumnTo(step.scrollY); break;
    case WheelStep::Kind::ShowPage: m_document->setCurrentPageIndex(step.page); break;
    case WheelStep::Kind::Nothing: break;
    }
}

void DocumentView::zoomIn()
{
    const int factor = zoomFactor();
    setZoomMode(ZoomMode::None);
    setZoomFactor(factor + 20);
}

void DocumentView::zoomOut()
{
    const int factor = zoomFactor();
    setZoomMode(ZoomMode::None);
    setZoomFactor(factor - 20);
}

} // namespace tonquil
