/*
 * Shows the book as a scrolling column with a floating find panel, and keeps its place in step
 * with the shared PdfDocument. The document's current page is the one record of where the reader
 * is: buttons and the page box set it, the column's navigator follows, and scrolling reports back
 * to it. The column and the search model hold the engine's document only while the view is
 * attached, from being shown until it is hidden for the flip book. Finding runs on two tracks: a
 * timed hunt that stops at the next hit, and the search model's own background count, which
 * supplies the hit's number.
 */
#include "flipbook/documentview.h"

#include "flipbook/handtool.h"
#include "flipbook/pdfdocument.h"
#include "flipbook/spreadlayout.h"
#include "flipbook/spreadmodel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QTimer>
#include <QToolButton>

namespace tonquil {

DocumentView::DocumentView(PdfDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_view(new PageColumnView(this))
    , m_search(new QPdfSearchModel(this))
{
    setObjectName(QStringLiteral("pdf1"));
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setContextMenuPolicy(Qt::NoContextMenu); // an empty popup menu
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Dark, pageAreaColour); // around the pages, as in the flip book
    m_view->setPalette(palette);
    new HandTool(m_view);

    m_findPanel = new QWidget(this);
    m_findPanel->setObjectName(QStringLiteral("findPanel"));
    m_findPanel->setAutoFillBackground(true);
    m_findPanel->setStyleSheet(QStringLiteral("#findPanel { background: #1a1819; border: 1px solid #e0952c; }"));
    auto *row = new QHBoxLayout(m_findPanel);
    row->setContentsMargins(6, 4, 6, 4);
    m_findText = new QLineEdit(m_findPanel);
    m_findText->setPlaceholderText(QStringLiteral("Find in the book"));
    m_findText->setClearButtonEnabled(true);
    m_findCount = new QLabel(m_findPanel);
    m_findCount->setTextFormat(Qt::PlainText);
    m_findCount->setMinimumWidth(80);
    auto button = [this](const QString &text, const QString &tip) {
        auto *b = new QToolButton(m_findPanel);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    QToolButton *previous = button(QStringLiteral("▲"), QStringLiteral("Previous hit"));
    QToolButton *next = button(QStringLiteral("▼"), QStringLiteral("Next hit"));
    QToolButton *close = button(QStringLiteral("✕"), QStringLiteral("Close"));
    row->addWidget(m_findText, 1);
    row->addWidget(m_findCount);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(close);
    m_findPanel->hide();

    connect(m_findText, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The remembered hit belongs to the old word, so it and any running hunt go before the new
        // word is set.
        resetHits();
        m_search->setSearchString(text);
        updateCount();
    });
    connect(m_findText, &QLineEdit::returnPressed, this, &DocumentView::findNext);
    connect(previous, &QToolButton::clicked, this, &DocumentView::findPrevious);
    connect(next, &QToolButton::clicked, this, &DocumentView::findNext);
    connect(close, &QToolButton::clicked, this, &DocumentView::hideFindPanel);
    // The hunt for the next hit reads a few pages per turn of the event loop, so a
    // long book without the word never freezes the window.
    m_scanTimer.setInterval(0);
    connect(&m_scanTimer, &QTimer::timeout, this, &DocumentView::scanStep);
    // The count of hits grows page by page in the background.
    connect(m_search, &QAbstractItemModel::rowsInserted, this, &DocumentView::updateCount);
    connect(m_search, &QAbstractItemModel::modelReset, this, &DocumentView::updateCount);
    connect(m_document, &PdfDocument::selectedPageChanged, this, [this](int page) {
        if (m_document->isLoaded())
            Q_EMIT counterChanged(docCounterText(page, m_document->pageCount() - 1));
    });

    connect(m_document, &PdfDocument::documentChanged, this, &DocumentView::documentChanged);
    // One half of a two-way link with the navigator's signal below. The comparison ends the loop,
    // and it also keeps a hit's position: after showHit jumps to a spot on a page, the echo from
    // the document finds that page already current and does not jump to its top.
    connect(m_document, &PdfDocument::selectedPageChanged, this, [this](int page) {
        if (m_attached && m_view->pageNavigator()->currentPage() != page)
            m_view->pageNavigator()->jump(page, QPointF(), 0);
    });
    connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            [this](int page) { m_document->setCurrentPageIndex(page); });
    // Only sets the detached state here: a widget still being built is not visible, so the first
    // showEvent does the attaching.
    documentChanged();
    setZoomMode(ZoomMode::Pages);
}

void DocumentView::documentChanged()
{
    // Laying out the view asks every page for its size, which costs the engine
    // memory and time on big books: the view takes the book only when shown.
    m_attached = false;
    m_view->setDocument(nullptr);
    m_search->setDocument(nullptr);
    resetHits();
    updateCount();
    if (isVisible())
        attachDocument();
}

// Joins the view and the search to the engine's current document. The find text outlives a detach,
// so it is handed to the search again, and the jump brings the column back to the page the
// document remembers.
void DocumentView::attachDocument()
{
    m_attached = true;
    m_view->setDocument(m_document->engine());
    m_search->setDocument(m_document->engine());
    m_search->setSearchString(m_findText->text());
    if (m_document->isLoaded())
        m_view->pageNavigator()->jump(m_document->currentPageIndex(), QPointF(), 0);
}

void DocumentView::showEvent(QShowEvent *)
{
    if (!m_attached)
        attachDocument();
}

void DocumentView::hideEvent(QHideEvent *event)
{
    // A spontaneous hide comes from the window system, as when minimising, and an invisible window
    // means the whole window is going away. Only a hide of this view inside a window still shown
    // passes on to the release.
    if (event->spontaneous() || !m_attached || !window()->isVisible())
        return;
    m_attached = false;
    m_view->setDocument(nullptr);
    m_search->setDocument(nullptr);
    resetHits();
    // Last, once neither the column nor the search points at the engine's document any more.
    m_document->restartEngine();
}

void DocumentView::setZoomMode(ZoomMode mode)
{
    // Free zoom starts at the size the pages show at, so the switch alone moves nothing.
    const qreal factor = mode == ZoomMode::None ? zoomFactor() / 100.0 : m_view->zoomFactor();
    // Changed only after the factor is worked out, since zoomFactor() branches on the old mode. A
    // page fitted at 137 percent thus enters free zoom at 1.37.
    m_zoomMode = mode;
    m_view->setZoom(mode, factor);
}

int DocumentView::zoomFactor() const
{
    if (m_zoomMode == ZoomMode::None || !m_document->isLoaded())
        return qRound(m_view->zoomFactor() * 100);
    // The fitting modes do not report their factor: work it out as the view lays pages out.
    const QSizeF page = m_document->pagePointSize(std::max(0, m_document->currentPageIndex()));
    const QSize shown = pageSizeInColumn(page, m_view->columnSettings());
    if (page.isEmpty() || shown.isEmpty())
        return 100;
    // Pixels shown against pixels at full size: a page 600 points wide at 1.5 pixels per point is
    // 900 pixels, so 450 on screen gives 50 percent. The empty check above keeps the divisor from
    // being zero.
    return qRound(100 * shown.width() / (page.width() * m_view->pixelsPerPoint()));
}

// Keeps the mode as it is, so callers wanting free zoom set ZoomMode::None first. 510 is held at
// 500 and 5 is raised to 10.
void DocumentView::setZoomFactor(int percent)
{
    m_view->setZoom(m_zoomMode, std::clamp(percent, 10, 500) / 100.0);
}

void DocumentView::showFindPanel()
{
    layoutFindPanel();
    m_findPanel->show();
    m_findPanel->raise();
    m_findText->setFocus();
    m_findText->selectAll();
}

void DocumentView::hideFindPanel()
{
    // Asked before hiding, because Qt moves the focus out of a widget as it hides. Focus that was
    // elsewhere is left there.
    const bool hadFocus = m_findPanel->isAncestorOf(QApplication::focusWidget());
    m_findPanel->hide();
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
    // isHidden() looks at the panel's own flag, so an open panel still counts as open while the
    // view around it is off screen.
    return !m_findPanel->isHidden();
}

// Counts the hits found so far; the number grows while the background search reads on.
int DocumentView::hitCount() const
{
    return m_search->rowCount({});
}

void DocumentView::resetHits()
{
    m_scanTimer.stop();
    m_current = {};
}

void DocumentView::findNext()
{
    startScan(true);
}

void DocumentView::findPrevious()
{
    startScan(false);
}

// Tries the starting page at once and leaves the rest to scanStep. Does nothing when detached,
// without pages or without a word. A press during a hunt starts it afresh, since direction, page
// and count are all set again.
void DocumentView::startScan(bool forward)
{
    const int pages = m_document->pageCount();
    if (!m_attached || pages <= 0 || m_findText->text().isEmpty())
        return;
    m_scanForward = forward;
    // From the hit shown, else from the page being read.
    const int page = m_current.page >= 0 ? m_current.page : std::clamp(m_document->currentPageIndex(), 0, pages - 1);
    const QList<QPdfLink> hits = m_search->resultsOnPage(page);
    // From a shown hit, one place on or back; otherwise the page's first hit going forward or its
    // last going back. With three hits and index 2 shown, forward gives 3, which is out of range
    // and starts the hunt.
    const int here = m_current.page >= 0 ? m_current.index + (forward ? 1 : -1)
                                          : (forward ? 0 : int(hits.size()) - 1);
    if (here >= 0 && here < hits.size())
        return showHit({page, here}, hits[here]);
    m_scanPage = page;
    m_scanLeft = pages; // every other page, then this one again from its other end
    m_scanTimer.start();
}

// Reads up to eight pages per timer tick and stops at the first with hits, taking its near end for
// the direction of travel. In a ten-page book, going forward from page 4 tries 5 to 9, then 0 to
// 4.
void DocumentView::scanStep()
{
    const int pages = m_document->pageCount();
    for (int step = 0; step < 8 && m_scanLeft > 0; ++step, --m_scanLeft) {
        // Stepping back adds pages - 1 so the remainder never goes negative: from page 0 of 10, (0
        // + 9) % 10 is 9.
        m_scanPage = (m_scanPage + (m_scanForward ? 1 : pages - 1)) % pages;
        const QList<QPdfLink> hits = m_search->resultsOnPage(m_scanPage);
        if (!hits.isEmpty()) {
            const int index = m_scanForward ? 0 : int(hits.size()) - 1;
            return showHit({m_scanPage, index}, hits[index]);
        }
    }
    // Every page has been tried without a hit. The hit shown before, if there was one, stays
    // current.
    if (m_scanLeft <= 0) {
        m_scanTimer.stop();
        updateCount();
    }
}

void DocumentView::showHit(HitPosition position, const QPdfLink &hit)
{
    m_scanTimer.stop();
    m_current = position;
    m_view->pageNavigator()->jump(hit.page(), hit.location(), 0);
    updateCount();
}

// Shows "n of total" once the background search has reached the current hit, and the plain total
// until then. It runs again as rows arrive, so the number appears by itself.
void DocumentView::updateCount()
{
    if (m_findText->text().isEmpty()) {
        m_findCount->clear();
        return;
    }
    const int count = hitCount();
    // The background count tells the hit's number once it has read that far.
    int before = 0, onPage = 0;
    for (int row = 0; row < count && m_current.page >= 0; ++row) {
        const int page = m_search->resultAtIndex(row).page();
        before += page < m_current.page;
        onPage += page == m_current.page;
    }
    // With hits on pages 3, 3, 7 and 7 and the second on page 7 current, before is 2 and index is
    // 1, giving "4 of 4". While only three rows are in, onPage is 1 and the text stays "3 hits".
    if (m_current.page >= 0 && onPage > m_current.index)
        m_findCount->setText(QStringLiteral("%1 of %2").arg(before + m_current.index + 1).arg(count));
    else
        m_findCount->setText(count == 1 ? QStringLiteral("1 hit") : QStringLiteral("%1 hits").arg(count));
}

void DocumentView::layoutFindPanel()
{
    // Leaves 8 pixels on each side: a view 1000 wide puts a 420-wide panel at x 572, and one 300
    // wide shrinks it to 284 at x 8.
    const int w = std::min(420, width() - 16);
    m_findPanel->setGeometry(width() - w - 8, 8, w, m_findPanel->sizeHint().height());
}

void DocumentView::resizeEvent(QResizeEvent *)
{
    m_view->setGeometry(rect());
    layoutFindPanel();
}

bool DocumentView::atFirstPage() const
{
    return m_document->currentPageIndex() <= 1;
}

bool DocumentView::atLastPage() const
{
    // Stepping ends at pageCount - 3: with 241 pages, indexes 0 to 240, that is 238. The
    // comparison is >= because scrolling can go past it.
    return m_document->currentPageIndex() >= m_document->pageCount() - 3;
}

void DocumentView::firstPage()
{
    m_document->setCurrentPageIndex(1);
}

void DocumentView::previousPage()
{
    if (const int page = m_document->currentPageIndex(); page > 1)
        m_document->setCurrentPageIndex(page - 1);
}

void DocumentView::nextPage()
{
    if (const int page = m_document->currentPageIndex(); page < m_document->pageCount() - 3)
        m_document->setCurrentPageIndex(page + 1);
}

void DocumentView::lastPage()
{
    m_document->setCurrentPageIndex(m_document->pageCount() - 3);
}

// Unlike nextPage, this reaches the back pages too: in a book of 241 pages, 300 becomes 240 and 0
// becomes 1. The outer max keeps a one-page or empty book at 0.
void DocumentView::goToPage(int n)
{
    const int lastPage = m_document->pageCount() - 1;
    // Page 0 is the cover's blank half of the first spread; nothing lies past the last page.
    n = std::max(0, std::min(std::max(n, 1), lastPage));
    m_document->setCurrentPageIndex(n);
    // The box shows the page asked for even when it was already the current one.
    Q_EMIT counterChanged(docCounterText(n, lastPage));
}

// The sign gives the direction and the size the number of page steps; 0 does nothing, and the
// scroll bar stops at its own ends.
void DocumentView::scrollByScreen(int screens)
{
    QScrollBar *bar = m_view->verticalScrollBar();
    for (int i = 0; i < std::abs(screens); ++i)
        bar->triggerAction(screens > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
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
