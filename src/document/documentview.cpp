#include "document/documentview.h"

#include "controls/retranslator.h"
#include "pdf/pdfdocument.h"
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

DocumentView::DocumentView(PdfDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_view(new PageStripView(document, this))
    , m_search(new TextSearch(document, this))
{
    setObjectName(QStringLiteral("pdf1"));
    m_view->setHitSource([this](int page) { return hitRects(page); });

    m_findPanel = new QWidget(this);
    m_findPanel->setObjectName(QStringLiteral("findPanel"));
    m_findPanel->setAutoFillBackground(true);
    m_findPanel->setStyleSheet(QStringLiteral("#findPanel { background: #1a1819; border: 1px solid #e0952c; }"));
    auto *row = new QHBoxLayout(m_findPanel);
    row->setContentsMargins(6, 4, 6, 4);
    m_findText = new QLineEdit(m_findPanel);
    m_findText->setClearButtonEnabled(true);
    m_findCount = new QLabel(m_findPanel);
    m_findCount->setTextFormat(Qt::PlainText);
    m_findCount->setMinimumWidth(80);
    auto button = [this](const QString &text) {
        auto *b = new QToolButton(m_findPanel);
        b->setText(text);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    // Accents are set aside unless the reader asks for them.
    m_matchAccents = button(QStringLiteral("á"));
    m_matchAccents->setCheckable(true);
    QToolButton *previous = button(QStringLiteral("▲"));
    QToolButton *next = button(QStringLiteral("▼"));
    QToolButton *close = button(QStringLiteral("✕"));
    // The interface follows the book's language, which changes while the panel lives.
    keepTranslated(this, [this, previous, next, close] {
        m_findText->setPlaceholderText(tr("Find in the book"));
        m_findText->setAccessibleName(tr("Find in the book"));
        const std::pair<QToolButton *, QString> named[] = {{m_matchAccents, tr("Match accents")},
                                                           {previous, tr("Previous hit")},
                                                           {next, tr("Next hit")},
                                                           {close, tr("Close")}};
        for (const auto &[b, name] : named) {
            b->setToolTip(name);
            b->setAccessibleName(name);
        }
        updateCount();
    });
    row->addWidget(m_findText, 1);
    row->addWidget(m_findCount);
    row->addWidget(m_matchAccents);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(close);
    m_findPanel->hide();

    connect(m_findText, &QLineEdit::textChanged, this, [this] {
        resetHits();
        startCount();
    });
    connect(m_findText, &QLineEdit::returnPressed, this, &DocumentView::findNext);
    connect(m_matchAccents, &QToolButton::toggled, this, [this] {
        resetHits();
        startCount();
    });
    connect(previous, &QToolButton::clicked, this, &DocumentView::findPrevious);
    connect(next, &QToolButton::clicked, this, &DocumentView::findNext);
    connect(close, &QToolButton::clicked, this, &DocumentView::hideFindPanel);
    // The book is searched on a worker: each page's hits come as it is read, and where they
    // stand on the pages shown after.
    connect(m_search, &TextSearch::pageSearched, this, &DocumentView::pageSearched);
    connect(m_search, &TextSearch::hitRectsRead, this, [this] { m_view->viewport()->update(); });
    connect(m_search, &TextSearch::hitPlaced, this, &DocumentView::hitPlaced);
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
    resetHits();
    startCount();
    if (isVisible())
        attachDocument();
}

void DocumentView::attachDocument()
{
    m_attached = true;
    m_view->setActive(true);
    startCount();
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
    resetHits();
    // The search would have the fresh engine below parse every page again.
    m_search->stop();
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
    m_findPanel->show();
    m_findPanel->raise();
    m_view->viewport()->update(); // the marks come back with the panel
    m_findText->setFocus();
    m_findText->selectAll();
}

void DocumentView::hideFindPanel()
{
    const bool hadFocus = m_findPanel->isAncestorOf(QApplication::focusWidget());
    m_findPanel->hide();
    m_view->setCurrentHit(-1, {});
    m_view->viewport()->update(); // and go with it
    if (hadFocus)
        m_view->setFocus();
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
    return !m_findPanel->isHidden();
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
    if (!m_attached || !findPanelVisible() || m_findText->text().isEmpty())
        return rects;
    if (const TextSearch::Hits *hits = m_search->hitRectsOn(page)) {
        for (const QList<QRectF> &hit : *hits)
            rects.append(hit);
    }
    return rects;
}

void DocumentView::resetHits()
{
    m_scanLeft = 0;
    m_stepsWaiting = 0;
    m_current = {};
    m_view->setCurrentHit(-1, {});
}

bool DocumentView::counting() const
{
    return m_search->running();
}

int DocumentView::hitCount() const
{
    return m_search->hitCount();
}

void DocumentView::startCount()
{
    if (m_attached && !m_findText->text().isEmpty())
        m_search->start(m_findText->text(),
                        m_matchAccents->isChecked() ? AccentMatching::Match : AccentMatching::Ignore,
                        m_document->currentPageIndex());
    else
        m_search->stop();
    updateCount();
}

void DocumentView::pageSearched(int page)
{
    if (m_scanLeft > 0)
        scanStep();
    // The marks of a page in view come as it is searched; the count says how far it has come.
    if (m_view->columnLayout().pages.value(page).intersects(
                m_view->viewport()->rect().translated(m_view->horizontalScrollBar()->value(),
                                                      m_view->verticalScrollBar()->value())))
        m_view->viewport()->update();
    updateCount();
}

void DocumentView::findNext()
{
    startScan(true);
}

void DocumentView::findPrevious()
{
    startScan(false);
}

void DocumentView::startScan(bool forward, int stepsAfter)
{
    const int pages = m_document->pageCount();
    if (!m_attached || pages <= 0 || m_findText->text().isEmpty())
        return;
    if (m_search->word() != m_findText->text())
        startCount();
    // A step asked for while the one before waits for its page to be searched goes on from
    // the hit that one finds.
    if (m_scanLeft > 0 && forward == m_scanForward) {
        ++m_stepsWaiting;
        return;
    }
    m_stepsWaiting = stepsAfter;
    m_scanForward = forward;
    // From the hit shown, else from the page being read: first the rest of that page.
    const int page = m_current.page >= 0 ? m_current.page : std::clamp(m_document->currentPageIndex(), 0, pages - 1);
    m_scanPage = page;
    m_scanLeft = pages + 1; // this page's rest, every other page, then this one again from its other end
    m_scanFrom = m_current.page >= 0 ? m_current.index + (forward ? 1 : -1) : -2;
    scanStep();
}

void DocumentView::scanStep()
{
    const int pages = m_document->pageCount();
    while (m_scanLeft > 0) {
        const std::optional<int> hits = m_search->hitCountOn(m_scanPage);
        if (!hits)
            return; // not read yet: on when it is
        const int count = *hits;
        int index = m_scanFrom == -2 ? (m_scanForward ? 0 : count - 1) : m_scanFrom;
        if (index >= 0 && index < count)
            return showHit({m_scanPage, index});
        --m_scanLeft;
        m_scanPage = (m_scanPage + (m_scanForward ? 1 : pages - 1)) % pages;
        m_scanFrom = -2;
    }
}

void DocumentView::showHit(HitPosition position)
{
    m_scanLeft = 0;
    m_current = position;
    if (m_stepsWaiting > 0)
        return startScan(m_scanForward, m_stepsWaiting - 1);
    // The page at once; the hit itself once the worker has placed it: the engine may be
    // busy drawing a page, which the interface does not wait for.
    m_document->setCurrentPageIndex(position.page);
    m_search->placeHit(position.page, position.index);
    updateCount();
}

void DocumentView::hitPlaced(int page, int index, const QList<QRectF> &hit)
{
    if (page != m_current.page || index != m_current.index || !m_attached)
        return;
    QRectF area;
    for (const QRectF &rect : hit)
        area = area.united(rect);
    // The view makes the hit's page current before the document hears of it, so it stays on the hit.
    m_view->revealArea(page, area);
    m_view->setCurrentHit(page, hit);
    m_document->setCurrentPageIndex(page);
}

void DocumentView::updateCount()
{
    if (m_findText->text().isEmpty()) {
        m_findCount->clear();
        return;
    }
    const int count = m_search->hitCount();
    const QString hits = count == 1 ? tr("1 hit") : tr("%1 hits").arg(count);
    if (counting()) {
        m_findCount->setText(tr("Searching… %1").arg(hits));
        return;
    }
    // The hit's number once the count has read the whole book.
    if (m_current.page >= 0) {
        int before = 0;
        for (int page = 0; page < m_current.page; ++page)
            before += m_search->hitCountOn(page).value_or(0);
        m_findCount->setText(tr("%1 of %2").arg(before + m_current.index + 1).arg(count));
    } else {
        m_findCount->setText(hits);
    }
}

void DocumentView::layoutFindPanel()
{
    const int w = std::min(420, width() - 16);
    m_findPanel->setGeometry(width() - w - 8, 8, w, m_findPanel->sizeHint().height());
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
