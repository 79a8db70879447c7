#include "document/pagestripview.h"

#include "controls/pageareacolour.h"
#include "controls/transparentbutton.h"
#include "document/handtool.h"
#include "links/hotspotgeometry.h"
#include "pdf/pagelinkreader.h"
#include "pdf/pagepipeline.h"
#include "pdf/renderbound.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace tonquil {

namespace {

const QColor hitColour(255, 196, 0, 90);
const QColor currentHitColour(255, 110, 0, 150);
const QColor selectionColour(40, 120, 215, 90);
const QColor placeholderFrame(0xc8, 0xc8, 0xc8);
// How often the column looks for page sizes that the background read has brought.
constexpr int sizeWaitMs = 100;

} // namespace

PageStripView::PageStripView(PdfDocument *document, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_document(document)
    , m_pipeline(new PagePipeline(document, this))
    , m_handTool(new HandTool(this))
{
    // Points to pixels at the screen's logical resolution, as the page sizes the reader knows.
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_pixelsPerPoint = (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
    m_settings.pixelsPerPoint = m_pixelsPerPoint;
    m_boundedForRatio = devicePixelRatioF();
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    m_pipeline->setObjectName(QStringLiteral("documentPages"));

    // Scrolling, zooming and new pictures ask for pictures once per turn of the event loop.
    m_scheduleTimer.setSingleShot(true);
    m_scheduleTimer.setInterval(0);
    connect(&m_scheduleTimer, &QTimer::timeout, this, &PageStripView::schedule);
    m_sizeTimer.setInterval(0);
    connect(&m_sizeTimer, &QTimer::timeout, this, [this] { readPageSizes(8); });
    // All sizes known: the column takes them at once rather than at its next look.
    connect(m_document, &PdfDocument::pageSizesRead, this, [this] {
        if (m_active && m_pointsRead < m_points.size())
            readPageSizes(8);
    });
    connect(m_pipeline, &PagePipeline::pageReady, this, [this](const PageRequest &request) {
        const int page = request.render.page;
        if (page >= 0 && page < m_layout.pages.size())
            viewport()->update(m_layout.pages[page].translated(-scroll()));
    });
    connect(m_handTool, &HandTool::clicked, this, &PageStripView::clicked);
    m_autoScroll.setInterval(30);
    connect(&m_autoScroll, &QTimer::timeout, this, &PageStripView::autoScroll);
    connect(m_document, &PdfDocument::documentChanged, this, &PageStripView::documentChanged);
}

PageStripView::~PageStripView() = default;

void PageStripView::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    forgetBook();
    if (active) {
        takeBook();
        return;
    }
    updateScrollBars();
    viewport()->update();
}

void PageStripView::documentChanged()
{
    // Pictures, sizes, links and text of the book before mean nothing now.
    forgetBook();
    m_currentHitPage = -1;
    m_currentHit.clear();
    if (m_active)
        takeBook();
}

void PageStripView::forgetBook()
{
    m_pipeline->clear();
    m_sizeTimer.stop();
    m_points.clear();
    m_pointsRead = 0;
    m_layout = {};
    m_shown.clear();
    m_links.clear();
    m_pageTexts.clear();
    m_selection.clear();
    m_selecting = false;
    m_spot = {};
    m_current = -1;
}

void PageStripView::takeBook()
{
    loadPagePoints();
    relayout();
    showPage(m_document->isLoaded() ? m_document->currentPageIndex() : -1);
}

void PageStripView::loadPagePoints()
{
    // Each page's size costs the engine a look at the page; a long book takes a while, so the
    // pages not read yet stand in at the size of the page being read (most books have one size)
    // and the rest is read a slice at a time once the view is on screen, the reader's place
    // kept as the column settles.
    m_sizeTimer.stop();
    const int pages = m_document->pageCount();
    const QSizeF guess = m_document->pagePointSize(std::clamp(m_document->currentPageIndex(), 0, std::max(0, pages - 1)));
    m_points = QList<QSizeF>(pages, guess);
    m_pointsRead = 0;
    // Read by an engine of their own, the sizes leave nothing behind in the one that draws.
    m_document->readPageSizesInBackground();
    readPageSizes(0);
}

void PageStripView::readPageSizes(int milliseconds)
{
    QElapsedTimer slice;
    slice.start();
    bool changed = false;
    const int pages = int(m_points.size());
    bool waiting = false;
    while (m_pointsRead < pages && (slice.elapsed() < milliseconds || m_pointsRead == 0)) {
        std::optional<QSizeF> size = m_document->knownPagePointSize(m_pointsRead);
        if (!size) {
            // The background read brings it soon; without one, the engine is asked.
            if ((waiting = m_document->pageSizesReading()))
                break;
            size = m_document->pagePointSize(m_pointsRead);
        }
        changed |= *size != m_points[m_pointsRead];
        m_points[m_pointsRead++] = *size;
    }
    if (m_pointsRead < pages)
        m_sizeTimer.start(waiting ? sizeWaitMs : 0);
    else
        m_sizeTimer.stop();
    if (changed && !m_layout.pages.isEmpty())
        relayout();
}

void PageStripView::setZoom(tonquil::ZoomMode mode, qreal factor)
{
    if (m_spot.page < 0 && m_current >= 0)
        m_spot = spotFor(m_current);
    m_wantedMode = mode;
    m_wantedZoom = factor;
    relayout();
}

void PageStripView::relayout()
{
    // A scroll bar coming or going resizes the viewport, which lays the column out again
    // inside this; a fit that keeps flipping a scroll bar on and off stops here.
    if (m_ownScrolls > 4)
        return;
    ++m_ownScrolls;
    ColumnSettings wanted;
    wanted.mode = m_wantedMode;
    wanted.zoom = m_wantedZoom;
    wanted.pixelsPerPoint = m_pixelsPerPoint;
    wanted.viewport = viewport()->size();
    m_boundedForRatio = devicePixelRatioF();
    m_settings = boundedColumnSettings(m_points, wanted, m_boundedForRatio);
    m_layout = m_active ? layOutColumn(m_points, m_settings) : ColumnLayout{};
    updateScrollBars();
    restoreSpot();
    --m_ownScrolls;
    m_scheduleTimer.start();
    viewport()->update();
}

void PageStripView::updateScrollBars()
{
    const QSize room = viewport()->size();
    ++m_ownScrolls;
    horizontalScrollBar()->setRange(0, std::max(0, m_layout.size.width() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, m_layout.size.height() - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setSingleStep(20);
    --m_ownScrolls;
}

ReadingSpot PageStripView::readingSpot() const
{
    return spotFor(m_current);
}

ReadingSpot PageStripView::spotFor(int page) const
{
    if (page < 0 || page >= m_layout.pages.size())
        return {};
    return readingSpotAt(page, m_layout.pages[page], scroll(), viewport()->size());
}

void PageStripView::restoreSpot()
{
    if (m_spot.page < 0 || m_spot.page >= m_layout.pages.size())
        return;
    setScroll(scrollForReadingSpot(m_spot, m_layout.pages[m_spot.page], viewport()->size()));
}

QPoint PageStripView::scroll() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void PageStripView::setScroll(QPoint to)
{
    ++m_ownScrolls;
    horizontalScrollBar()->setValue(to.x());
    verticalScrollBar()->setValue(to.y());
    --m_ownScrolls;
}

void PageStripView::showPage(int page)
{
    if (page < 0 || page >= m_layout.pages.size()) {
        m_current = page < 0 ? -1 : page;
        return;
    }
    const QRect rect = m_layout.pages[page];
    const int line = readingLineOffset(viewport()->height());
    // The page's top at the view's top, unless the page is too short for the reading line to
    // fall on it: then its last row under the line, so the page stays the current one.
    const int top = rect.top() - m_settings.margins.top();
    const int y = std::clamp(top, rect.top() - line, std::max(rect.top() - line, rect.bottom() - line));
    setScroll({horizontalScrollBar()->value(), y});
    m_current = page;
    m_spot = spotFor(page);
    m_scheduleTimer.start();
}

void PageStripView::showPlace(const ReadingSpot &spot)
{
    if (spot.page < 0 || spot.page >= m_layout.pages.size()) {
        showPage(spot.page);
        return;
    }
    setScroll(scrollForReadingSpot(spot, m_layout.pages[spot.page], viewport()->size()));
    m_current = spot.page;
    m_spot = spotFor(spot.page);
    m_scheduleTimer.start();
    viewport()->update();
}

void PageStripView::showPageAt(int page, qreal top)
{
    if (page < 0 || page >= m_layout.pages.size()) {
        showPage(page);
        return;
    }
    const QRect rect = m_layout.pages[page];
    const QRectF spot = viewRectFromPoints({rect, m_points[page]}, QRectF(0, top, 0, 0), scroll());
    // The spot a little below the view's top, as a page's own top stands after showPage,
    // and the reading line on the page, so it stays the current one.
    const int line = readingLineOffset(viewport()->height());
    const int y = scroll().y() + qRound(spot.top()) - m_settings.margins.top();
    setScroll({horizontalScrollBar()->value(),
               std::clamp(y, rect.top() - line, std::max(rect.top() - line, rect.bottom() - line))});
    m_current = page;
    m_spot = spotFor(page);
    m_scheduleTimer.start();
    viewport()->update();
}

void PageStripView::revealArea(int page, const QRectF &points)
{
    if (page < 0 || page >= m_layout.pages.size())
        return;
    const QRectF area = viewRectFromPoints({m_layout.pages[page], m_points[page]}, points, scroll());
    const QRectF room = QRectF(viewport()->rect()).marginsRemoved({8, 8, 8, 8});
    QPoint to = scroll();
    // An area in view stays where it is; one out of view comes to the reading line, centred across.
    if (area.top() < room.top() || area.bottom() > room.bottom())
        to.ry() += qRound(area.center().y() - readingLineOffset(viewport()->height()));
    if (area.left() < room.left() || area.right() > room.right())
        to.rx() += qRound(area.center().x() - viewport()->width() / 2.0);
    setScroll(to);
    m_current = page;
    m_spot = spotFor(page);
    m_scheduleTimer.start();
    viewport()->update();
}

WheelStep PageStripView::wheelStep(int direction, int firstPage, int lastPage) const
{
    return tonquil::wheelStep(m_layout, m_settings.margins, m_current, scroll().y(), viewport()->height(), direction,
                              firstPage, lastPage);
}

void PageStripView::scrollColumnTo(int y)
{
    verticalScrollBar()->setValue(y);
}

void PageStripView::scrollContentsBy(int, int)
{
    viewport()->update();
    m_scheduleTimer.start();
    if (m_ownScrolls == 0)
        followReadingLine();
}

void PageStripView::followReadingLine()
{
    const int page = pageUnderLine(m_layout, scroll().y() + readingLineOffset(viewport()->height()));
    if (page < 0)
        return;
    m_spot = spotFor(page);
    if (page == m_current)
        return;
    m_current = page;
    Q_EMIT currentPageChanged(page);
}

void PageStripView::resizeEvent(QResizeEvent *)
{
    // The spot stays the reader's: the view's own scrolls while laying out do not move it.
    relayout();
}

PageRequest PageStripView::requestFor(int page) const
{
    PageRequest request;
    request.render = {page, m_layout.pages[page].width(), devicePixelRatioF()};
    return request;
}

void PageStripView::schedule()
{
    if (!m_active || m_layout.pages.isEmpty() || !isVisible()) {
        m_pipeline->want({});
        return;
    }
    const int top = scroll().y();
    const int height = std::max(1, viewport()->height());
    const qreal dpr = devicePixelRatioF();
    QList<PageRequest> wanted;
    qint64 bytes = 0;
    const auto add = [&](int page) {
        const QRect &rect = m_layout.pages[page];
        if (rect.isEmpty())
            return;
        const PageRequest request = requestFor(page);
        if (wanted.contains(request))
            return;
        wanted.append(request);
        const QSize device = renderedSize(m_points[page], rect.width(), dpr).device;
        bytes += qint64(device.width()) * device.height() * 4;
    };
    // What shows first, then the next screen down, then the one up, nearest first.
    const PageRange shown = pagesBetween(m_layout, top, top + height - 1);
    for (int page = shown.first; page <= shown.last; ++page)
        add(page);
    const PageRange below = pagesBetween(m_layout, top + height, top + 2 * height - 1);
    for (int page = below.first; page <= below.last; ++page)
        add(page);
    const PageRange above = pagesBetween(m_layout, top - height, top - 1);
    for (int page = above.last; page >= above.first; --page)
        add(page);
    m_pipeline->setBudget(bytes + 1);
    m_pipeline->want(wanted);
}

void PageStripView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), pageAreaColour);
    if (!m_active || m_layout.pages.isEmpty())
        return;
    // On a screen of another scale the same pages ask for other pixel counts: until the zoom is
    // bounded for it again, paint only the background if they would pass the bound.
    if (devicePixelRatioF() != m_boundedForRatio) {
        if (!m_rebindQueued) {
            m_rebindQueued = true;
            QMetaObject::invokeMethod(this, [this] {
                m_rebindQueued = false;
                relayout();
            }, Qt::QueuedConnection);
        }
        if (!columnFitsRenderBound(m_points, m_settings, devicePixelRatioF()))
            return;
    }
    const QPoint at = scroll();
    const PageRange visible = pagesBetween(m_layout, at.y(), at.y() + viewport()->height() - 1);
    for (auto kept = m_shown.begin(); kept != m_shown.end();) {
        if (kept.key() < visible.first || kept.key() > visible.last)
            kept = m_shown.erase(kept);
        else
            ++kept;
    }
    const PageRange range = pagesBetween(m_layout, at.y() + event->rect().top(), at.y() + event->rect().bottom());
    for (int page = range.first; page <= range.last; ++page) {
        const QRect rect = m_layout.pages[page].translated(-at);
        if (rect.intersects(event->rect()))
            paintPage(painter, page, rect);
    }
}

void PageStripView::paintPage(QPainter &painter, int page, const QRect &rect)
{
    const std::optional<QImage> picture = m_pipeline->ready(requestFor(page));
    if (picture && !picture->isNull()) {
        painter.drawImage(QRectF(rect), *picture);
        m_shown.insert(page, *picture);
    } else if (const auto last = m_shown.constFind(page); last != m_shown.cend() && !picture) {
        // The picture at the zoom before, scaled, until the sharp one comes.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect), *last);
        painter.restore();
    } else {
        // A page still coming, or one the engine could not draw: its paper and a faint edge.
        painter.fillRect(rect, Qt::white);
        painter.setPen(placeholderFrame);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }

    const PagePlacement placement{m_layout.pages[page], m_points[page]};
    const QPoint at = scroll();
    painter.save();
    painter.setClipRect(rect);
    painter.setPen(Qt::NoPen);
    if (m_hits) {
        painter.setBrush(hitColour);
        for (const QRectF &hit : m_hits(page))
            painter.drawRect(viewRectFromPoints(placement, hit, at));
    }
    if (page == m_currentHitPage) {
        painter.setBrush(currentHitColour);
        painter.setPen(QPen(currentHitColour.darker(130), 1));
        for (const QRectF &hit : m_currentHit)
            painter.drawRect(viewRectFromPoints(placement, hit, at).adjusted(-1, -1, 1, 1));
        painter.setPen(Qt::NoPen);
    }
    if (const auto selected = m_selection.constFind(page); selected != m_selection.cend()) {
        painter.setBrush(selectionColour);
        for (const QPolygonF &bounds : selected->bounds)
            painter.drawPolygon(viewPolygonFromPoints(placement, bounds, at));
    }
    painter.restore();
}

void PageStripView::setHitSource(HitSource source)
{
    m_hits = std::move(source);
    viewport()->update();
}

void PageStripView::setCurrentHit(int page, const QList<QRectF> &points)
{
    m_currentHitPage = points.isEmpty() ? -1 : page;
    m_currentHit = points;
    viewport()->update();
}

void PageStripView::setOwnLinks(PageLinkReader *reader)
{
    m_ownLinks = reader;
    // A page's links come after its picture: the pointer over one now shows the hand.
    connect(reader, &PageLinkReader::pageRead, this, [this] {
        if (isVisible() && viewport()->underMouse())
            updateCursor(viewport()->mapFromGlobal(QCursor::pos()), QGuiApplication::keyboardModifiers());
    });
}

void PageStripView::setLinkSource(LinkSource source)
{
    m_linkSource = std::move(source);
    m_links.clear();
}

const QList<LinkRow> &PageStripView::linksOf(int page) const
{
    // The rows come from the database: ask once per page, not at every move of the mouse.
    auto known = m_links.find(page);
    if (known == m_links.end())
        known = m_links.insert(page, m_linkSource ? m_linkSource(page) : QList<LinkRow>());
    return *known;
}

std::optional<PlacedLink> PageStripView::linkAt(QPoint at) const
{
    const PagePoint spot = pagePointAt(m_layout, m_points, at, scroll());
    if (spot.page < 0)
        return std::nullopt;
    const QRect page = m_layout.pages[spot.page];
    const QList<PdfLink> *own = m_ownLinks ? m_ownLinks->linksOf(spot.page) : nullptr;
    const QList<PlacedLink> links = placePageLinks(linksOf(spot.page), own ? *own : QList<PdfLink>(),
                                                   m_points.value(spot.page), page.size(), page);
    const PlacedLink *link = tonquil::linkAt(links, at + scroll());
    return link ? std::optional<PlacedLink>(*link) : std::nullopt;
}

void PageStripView::clicked(QPoint at)
{
    clearSelection();
    const std::optional<PlacedLink> link = linkAt(at);
    if (!link)
        return;
    if (link->target.leadsToPage())
        Q_EMIT pageLinkClicked(link->target);
    else
        Q_EMIT addressLinkClicked(link->target.address);
}

void PageStripView::updateCursor(QPoint at, Qt::KeyboardModifiers modifiers)
{
    Qt::CursorShape shape = Qt::OpenHandCursor;
    if (m_selecting || (modifiers & Qt::ShiftModifier))
        shape = Qt::IBeamCursor;
    else if (linkAt(at))
        shape = Qt::PointingHandCursor;
    if (viewport()->cursor().shape() != shape)
        viewport()->setCursor(shape);
}

bool PageStripView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<PlacedLink> link = linkAt(help->pos());
        if (link && !link->hint.isEmpty())
            QToolTip::showText(help->globalPos(), plainToolTip(link->hint), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void PageStripView::mousePressEvent(QMouseEvent *event)
{
    // The hand tool takes plain presses; a Shift press starts a selection here.
    if (event->button() != Qt::LeftButton || !(event->modifiers() & Qt::ShiftModifier)) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_pageTexts.clear();
    m_anchor = nearestPagePoint(m_layout, m_points, event->position(), scroll());
    m_focus = m_anchor;
    m_selecting = m_anchor.page >= 0;
    m_selection.clear();
    viewport()->update();
    updateCursor(event->position().toPoint(), event->modifiers());
}

void PageStripView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        m_dragAt = event->position().toPoint();
        const PagePoint focus = nearestPagePoint(m_layout, m_points, event->position(), scroll());
        if (focus.page >= 0 && (focus.page != m_focus.page || focus.points != m_focus.points)) {
            m_focus = focus;
            updateSelection();
        }
        if (m_dragAt.y() < 0 || m_dragAt.y() >= viewport()->height())
            m_autoScroll.start();
        else
            m_autoScroll.stop();
    } else {
        m_selecting = false;
        m_autoScroll.stop();
    }
    updateCursor(event->position().toPoint(), event->modifiers());
}

void PageStripView::autoScroll()
{
    if (!m_selecting) {
        m_autoScroll.stop();
        return;
    }
    const int out = m_dragAt.y() < 0 ? m_dragAt.y() : std::max(0, m_dragAt.y() - viewport()->height() + 1);
    if (out == 0) {
        m_autoScroll.stop();
        return;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->value() + std::clamp(out, -60, 60));
    const PagePoint focus = nearestPagePoint(m_layout, m_points, m_dragAt, scroll());
    if (focus.page >= 0) {
        m_focus = focus;
        updateSelection();
    }
}

void PageStripView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_selecting && event->button() == Qt::LeftButton) {
        m_selecting = false;
        m_autoScroll.stop();
        updateCursor(event->position().toPoint(), event->modifiers());
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void PageStripView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) && !m_selection.isEmpty()) {
        copySelection();
        return;
    }
    if (event->key() == Qt::Key_Shift)
        updateCursor(viewport()->mapFromGlobal(QCursor::pos()), event->modifiers() | Qt::ShiftModifier);
    QAbstractScrollArea::keyPressEvent(event);
}

void PageStripView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift)
        updateCursor(viewport()->mapFromGlobal(QCursor::pos()), event->modifiers() & ~Qt::ShiftModifier);
    QAbstractScrollArea::keyReleaseEvent(event);
}

const TextSelection &PageStripView::textOf(int page) const
{
    auto known = m_pageTexts.find(page);
    if (known == m_pageTexts.end())
        known = m_pageTexts.insert(page, m_document->pageText(page));
    return *known;
}

void PageStripView::selectBetween(QPointF from, QPointF to)
{
    m_pageTexts.clear();
    m_anchor = nearestPagePoint(m_layout, m_points, from, scroll());
    m_focus = nearestPagePoint(m_layout, m_points, to, scroll());
    m_selecting = false;
    updateSelection();
}

void PageStripView::updateSelection()
{
    m_selection.clear();
    viewport()->update();
    if (m_anchor.page < 0 || m_focus.page < 0)
        return;
    PagePoint first = m_anchor, last = m_focus;
    if (last.page < first.page)
        std::swap(first, last);
    const auto lines = [this](int page) {
        QList<QRectF> boxes;
        for (const QPolygonF &bounds : textOf(page).bounds)
            boxes.append(bounds.boundingRect());
        return lineBoxes(boxes);
    };
    for (int page = first.page; page <= last.page; ++page) {
        if (page != first.page && page != last.page) {
            // The pages between the ends are wholly selected.
            if (!textOf(page).text.isEmpty())
                m_selection.insert(page, textOf(page));
            continue;
        }
        const QList<QRectF> rects = lines(page);
        if (rects.isEmpty())
            continue;
        // Past the first page the selection starts at the text's start; before the last, it runs to its end.
        QPointF from = snapToText(rects, page == first.page ? first.points : rects.first().topLeft());
        QPointF to = snapToText(rects, page == last.page ? last.points : rects.last().bottomRight());
        // The engine takes the end's character whole when the end lies on its right half: the
        // end must be the later point.
        if (readsBefore(rects, to, from))
            std::swap(from, to);
        TextSelection piece = m_document->selectText(page, from, to);
        if (!piece.text.isEmpty())
            m_selection.insert(page, piece);
    }
}

void PageStripView::clearSelection()
{
    m_selecting = false;
    m_autoScroll.stop();
    if (m_selection.isEmpty())
        return;
    m_selection.clear();
    viewport()->update();
}

QString PageStripView::selectedText() const
{
    QStringList pieces;
    for (const TextSelection &piece : m_selection)
        pieces.append(piece.text);
    return pieces.join(u'\n');
}

void PageStripView::copySelection() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard(); clipboard && !m_selection.isEmpty())
        clipboard->setText(selectedText());
}

} // namespace tonquil
