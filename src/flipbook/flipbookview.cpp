#include "flipbook/flipbookview.h"

#include "controls/artwork.h"
#include "controls/busycursor.h"
#include "controls/pageareacolour.h"
#include "controls/panel.h"
#include "controls/retranslator.h"
#include "controls/transparentbutton.h"
#include "flipbook/pageturn.h"
#include "find/findbar.h"
#include "find/hitmarks.h"
#include "find/hitstrip.h"
#include "flipbook/handturn.h"
#include "flipbook/spreadlayout.h"
#include "links/hotspotgeometry.h"
#include "links/linklayer.h"
#include "pdf/pagelinkreader.h"
#include "pdf/pagepipeline.h"
#include "pdf/pdfdocument.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QStackedLayout>

namespace tonquil {

namespace {

const QColor marginColour(128, 128, 128);

// The cache holds this many pictures at the surfaces' size: the spread shown, the page each
// neighbour turn uncovers first, and the other page of the neighbour a hand is near.
constexpr int cachedPages = 5;
// A resize settles once no other comes for this long; then sharp pictures are drawn.
constexpr int resizeSettleMs = 150;
// The pages ahead are drawn once a turn's first frames are on screen, not beside them.
constexpr int lookAheadDelayMs = 3 * PageTurn::stepMs;
// The strip of where the hits lie, along the foot of the pages.
constexpr int hitStripHeight = 6;

// A margin's arrow: centred, with the whole margin clickable.
class MarginArrow : public TransparentButton
{
public:
    MarginArrow(QWidget *parent, QString resource)
        : TransparentButton(parent)
        , m_resource(std::move(resource))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_arrow.isNull() || m_arrow.devicePixelRatio() != devicePixelRatioF())
            m_arrow = loadArtwork(m_resource, devicePixelRatioF());
        const QSize arrow = m_arrow.deviceIndependentSize().toSize();
        QPainter p(this);
        // The whole margin answers: show it when pointed at and when pressed.
        if (isDown())
            p.fillRect(rect(), QColor(0, 0, 0, 60));
        else if (underMouse())
            p.fillRect(rect(), QColor(255, 255, 255, 30));
        p.drawImage((width() - arrow.width()) / 2, (height() - arrow.height()) / 2, m_arrow);
    }

    void enterEvent(QEnterEvent *event) override
    {
        update();
        TransparentButton::enterEvent(event);
    }

    void leaveEvent(QEvent *event) override
    {
        update();
        TransparentButton::leaveEvent(event);
    }

private:
    QString m_resource;
    QImage m_arrow;
};

TransparentButton *marginArrow(QWidget *margin, const char *name, const QString &resource)
{
    auto *arrow = new MarginArrow(margin, resource);
    arrow->setObjectName(QString::fromLatin1(name));
    return arrow;
}

} // namespace

FlipBookView::FlipBookView(PdfDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    makePanel(this, "fondo", pageAreaColour);
    setFocusPolicy(Qt::ClickFocus);

    m_leftMargin = new QWidget(this);
    makePanel(m_leftMargin, "Left", marginColour);
    m_rightMargin = new QWidget(this);
    makePanel(m_rightMargin, "right", marginColour);
    m_previousArrow = marginArrow(m_leftMargin, "iprev", QStringLiteral(":/artwork/arrow-prev.svg"));
    m_nextArrow = marginArrow(m_rightMargin, "inext", QStringLiteral(":/artwork/arrow-next.svg"));
    keepTranslated(this, [this] {
        m_previousArrow->setPlainHint(tr("Previous Page"));
        m_previousArrow->setAccessibleDescription(tr("Turns back to the previous two pages"));
        m_nextArrow->setPlainHint(tr("Next Page"));
        m_nextArrow->setAccessibleDescription(tr("Turns to the next two pages"));
    });
    connect(m_previousArrow, &QAbstractButton::clicked, this, &FlipBookView::previous);
    connect(m_nextArrow, &QAbstractButton::clicked, this, &FlipBookView::next);

    m_pageArea = new QWidget(this);
    makePanel(m_pageArea, "Layoutvirz", pageAreaColour);
    m_leftPage = new PageSurface(m_pageArea);
    m_leftPage->setObjectName(QStringLiteral("memo1"));
    m_leftPage->onPaint = [this](QPainter &p) { paintPage(p, m_leftPage, m_leftPicture); };
    m_rightPage = new PageSurface(m_pageArea);
    m_rightPage->setObjectName(QStringLiteral("memo2"));
    m_rightPage->onPaint = [this](QPainter &p) { paintPage(p, m_rightPage, m_rightPicture); };
    m_rightPage->raise();

    m_pages = new PagePipeline(m_document, this);
    connect(m_pages, &PagePipeline::pageReady, this, [this](const PageRequest &request) {
        takeLatePage(request);
        continuePendingLoad(Wait::No);
    });
    m_resizeSettle = new QTimer(this);
    m_resizeSettle->setSingleShot(true);
    m_resizeSettle->setInterval(resizeSettleMs);
    connect(m_resizeSettle, &QTimer::timeout, this, [this] {
        m_renderedSpread = -1;
        loadSpread(LoadMode::Refresh, Wait::No);
    });

    m_lookAhead = new QTimer(this);
    m_lookAhead->setSingleShot(true);
    m_lookAhead->setInterval(lookAheadDelayMs);
    connect(m_lookAhead, &QTimer::timeout, this, &FlipBookView::wantLookAhead);

    m_turn = new PageTurn(m_leftPage, m_rightPage, this);
    connect(m_turn, &PageTurn::started, this, &FlipBookView::turnStarted);
    connect(m_turn, &PageTurn::finished, this, &FlipBookView::turnFinished);

    m_busy = new BusyCursor(this);
    m_links = new LinkLayer(m_pageArea);
    connect(m_links, &LinkLayer::pageLinkClicked, this, &FlipBookView::pageLinkClicked);
    connect(m_links, &LinkLayer::addressLinkClicked, this, &FlipBookView::addressLinkClicked);

    // The edge strips of the pages say that a click there turns.
    m_leftPage->setMouseTracking(true);
    m_rightPage->setMouseTracking(true);
    for (PageSurface *surface : {m_leftPage, m_rightPage}) {
        surface->onMouseMove = [this, surface](QMouseEvent *e) { movePointer(surface, e); };
        surface->onMousePress = [this, surface](QMouseEvent *e) { return pressPage(surface, e); };
        surface->onMouseRelease = [this](QMouseEvent *e) { releasePage(e); };
        surface->onLeave = [this] {
            showFold(nullptr, 0);
            setHandNear(TurnDirection::None);
        };
    }
    connect(m_turn, &PageTurn::returned, this, &FlipBookView::handTurnReturned);
}

void FlipBookView::setSpineShades(const QImage &leftPage, const QImage &rightPage)
{
    m_pages->setSpineShades(leftPage, rightPage);
    m_pages->clear();
}

void FlipBookView::setLinkSource(LinkSource source)
{
    m_linkSource = std::move(source);
}

void FlipBookView::setOwnLinks(PageLinkReader *reader)
{
    m_ownLinks = reader;
    connect(this, &FlipBookView::firstSpreadPainted, this, [this] {
        if (!m_turn->running())
            placeLinks();
    });
    connect(reader, &PageLinkReader::pageRead, this, [this](int page) {
        // Laid again only for a page shown now, and not under a turn, which hides the links.
        if (page == m_currentSpread || page == m_currentSpread + 1) {
            if (!m_turn->running())
                placeLinks();
        }
    });
}

void FlipBookView::coverPageArea(QWidget *cover)
{
    // A layout keeps the cover at the page area's size; the surfaces stay placed by hand.
    auto *layout = new QStackedLayout(m_pageArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setStackingMode(QStackedLayout::StackAll);
    layout->addWidget(cover);
    cover->hide();
}

bool FlipBookView::tinyBook() const
{
    // Fewer than four pages: no lone first or last page, both pages of spread 0 side by side.
    return m_lastPage < 3;
}

void FlipBookView::openBook(int page)
{
    m_lastPage = m_document->pageCount() - 1;
    m_currentSpread = spreadInBook(page, m_lastPage);
    m_renderedSpread = -1;
    m_renderedSize = {};
    m_firstPaintPending = true;
    setPending(std::nullopt);
    m_pages->clear();
    m_leftPicture = m_rightPicture = m_incomingLeft = m_incomingRight = QImage();
    markStrip();
    layoutPages(Wait::Yes);
}

void FlipBookView::resizeEvent(QResizeEvent *)
{
    // Dragging a window's edge sends a stream of sizes: until it settles, the pictures
    // are shown scaled, and only the last size is rendered.
    // Before the book is first seen there is nothing to scale: draw at the final size once.
    const bool seen = isVisible() && !m_firstPaintPending && (!m_leftPicture.isNull() || !m_rightPicture.isNull());
    layoutPages(seen ? Wait::No : Wait::Yes);
}

void FlipBookView::layoutPages(Wait wait)
{
    m_turn->abort(); // its frames belong to the old size
    SpreadLayoutInput in;
    in.clientWidth = width();
    in.pageAreaHeight = height();
    in.spreadPage = m_currentSpread;
    in.lastIndex = m_lastPage;
    const SpreadLayout layout = computeSpreadLayout(in);

    m_leftMargin->setGeometry(0, 0, layout.margin, height());
    m_rightMargin->setGeometry(width() - layout.margin, 0, layout.margin, height());
    m_pageArea->setGeometry(layout.margin, 0, layout.pagesWidth, height());
    m_previousArrow->setGeometry(m_leftMargin->rect());
    m_nextArrow->setGeometry(m_rightMargin->rect());
    m_leftPage->setGeometry(layout.leftPage);
    m_rightPage->setGeometry(layout.rightPage);
    placeSurfaces(m_currentSpread);
    layoutFind();
    m_previousStripEnd = layout.leftEdgeWidth;
    m_nextStripStart = layout.rightEdgeStart;
    m_spineShadeWidth = layout.spineShadeWidth;
    const qreal dpr = devicePixelRatioF();
    const qint64 pageBytes = qint64(m_leftPage->width() * dpr + 1) * qint64(m_leftPage->height() * dpr + 1) * 4;
    m_pages->setBudget(std::max<qint64>(cachedPages * pageBytes, 16 << 20));
    // Pictures drawn for these very surfaces stay; any other size draws them again.
    if (m_renderedSize != m_leftPage->size() || m_renderedRatio != dpr) {
        if (wait == Wait::No) {
            m_resizeSettle->start();
        } else {
            m_renderedSpread = -1;
            loadSpread(LoadMode::Refresh, Wait::Yes);
        }
    }
    placeLinks();
}

void FlipBookView::placeSurfaces(int spread)
{
    const SpreadPlacement placement = placeSpread(spread, m_lastPage, m_leftPage->width());
    m_leftPage->move(placement.leftX, 0);
    m_rightPage->move(placement.rightX, 0);
    (placement.leftOnTop ? m_leftPage : m_rightPage)->raise();
}

PageRequest FlipBookView::pageRequest(int page, const PageSurface *surface) const
{
    PageRequest request;
    request.render = {page, surface->width(), surface->devicePixelRatioF()};
    // The covers have no spine shade; inner pages have it on the spine's side.
    if (!isCoverPage(page, m_lastPage) && m_spineShadeWidth > 0) {
        request.spine = surface == m_leftPage ? SpineSide::Right : SpineSide::Left;
        request.shade = QSize(m_spineShadeWidth, surface->height());
    }
    return request;
}

bool FlipBookView::holdsPicture(int page) const
{
    // Left pages share the parity of the spread's own number.
    const bool left = (page - m_currentSpread) % 2 == 0;
    return m_pages->holds(pageRequest(page, left ? m_leftPage : m_rightPage));
}

QImage FlipBookView::blankPage(int page, const PageSurface *surface) const
{
    // A page the spread never shows: no need to ask the engine for it. What a picture leaves
    // bare has the page area's colour, so one pixel of it stands for the whole page; a page
    // of that colour at full size would hold megabytes, and filling it a turn's first frame.
    const qreal dpr = surface->devicePixelRatioF();
    if (renderedSize(m_document->pagePointSize(page), surface->width(), dpr).device.isEmpty())
        return {};
    if (m_blankPage.isNull() || m_blankPage.devicePixelRatio() != dpr) {
        m_blankPage = QImage(1, 1, QImage::Format_RGB32);
        m_blankPage.setDevicePixelRatio(dpr);
        m_blankPage.fill(pageAreaColour);
    }
    return m_blankPage;
}

SpreadPictures FlipBookView::spreadPictures(int spread, Wait wait, QList<PageRequest> *missing)
{
    const SpreadPlacement placement = placeSpread(spread, m_lastPage, m_leftPage->width());
    SpreadPictures pictures;
    const auto picture = [&](int page, const PageSurface *surface, bool shown, QImage *out) {
        if (page > m_lastPage)
            return;
        if (!shown) {
            *out = blankPage(page, surface);
            return;
        }
        const PageRequest request = pageRequest(page, surface);
        if (wait == Wait::Yes) {
            *out = m_pages->renderNow(request);
        } else if (const std::optional<QImage> ready = m_pages->ready(request)) {
            *out = *ready;
        } else {
            missing->append(request);
        }
    };
    picture(spread, m_leftPage, placement.leftShown, &pictures.left);
    picture(spread + 1, m_rightPage, placement.rightShown, &pictures.right);
    return pictures;
}

QList<PageRequest> FlipBookView::lookAheadRequests() const
{
    QList<PageRequest> requests;
    // The spread shown stays in the cache before anything only passed by.
    const SpreadPlacement shown = placeSpread(m_currentSpread, m_lastPage, m_leftPage->width());
    if (shown.leftShown)
        requests.append(pageRequest(m_currentSpread, m_leftPage));
    if (shown.rightShown && m_currentSpread + 1 <= m_lastPage)
        requests.append(pageRequest(m_currentSpread + 1, m_rightPage));
    // A neighbour turn starts from the cache. Its first half uncovers one page, the new right
    // one going forward and the new left one going back; the other is drawn while the leaf
    // crosses, as a page turned to late is. A hand near a corner may take the leaf across at
    // once: that way's spread is kept whole.
    for (const LoadMode mode : {LoadMode::Forward, LoadMode::Back}) {
        const SpreadStep step = applyLoadMode(mode, m_currentSpread, m_lastPage);
        if (step.refused || step.spreadPage == m_currentSpread)
            continue;
        const bool forward = mode == LoadMode::Forward;
        const bool whole = m_handNear == (forward ? TurnDirection::Forward : TurnDirection::Backward);
        const SpreadPlacement placement = placeSpread(step.spreadPage, m_lastPage, m_leftPage->width());
        const bool hasLeft = placement.leftShown;
        const bool hasRight = placement.rightShown && step.spreadPage + 1 <= m_lastPage;
        if (hasLeft && (whole || !forward || !hasRight))
            requests.append(pageRequest(step.spreadPage, m_leftPage));
        if (hasRight && (whole || forward || !hasLeft))
            requests.append(pageRequest(step.spreadPage + 1, m_rightPage));
    }
    return requests;
}

void FlipBookView::loadSpread(LoadMode mode, Wait wait)
{
    // The hand holds the spread shown, or is putting its leaf back: it has the pages.
    if (m_turn->handHoldsSpread())
        return;
    const SpreadStep step = applyLoadMode(mode, m_currentSpread, m_lastPage);
    m_currentSpread = step.spreadPage;
    if (step.refused)
        return;
    if (m_pending && m_currentSpread == m_shownSpread) {
        // Back to the spread on screen before its neighbour was ready: nothing to turn.
        setPending(std::nullopt);
        m_renderedSpread = m_shownSpread;
        showCounter();
        return;
    }
    if (m_currentSpread == m_renderedSpread) {
        if (!m_pending)
            showCounter();
        return;
    }
    m_renderedSpread = m_currentSpread;
    m_renderedSize = m_leftPage->size();
    m_renderedRatio = devicePixelRatioF();
    if (!m_document->isLoaded())
        return;
    if (m_currentSpread + 1 > m_lastPage && !(tinyBook() && m_currentSpread == 0))
        return; // no right page: the view keeps what it shows
    // The newest load wins: one still waiting for its pictures is dropped, and a turn
    // goes the newest way.
    setPending(turnDirection(mode));
    continuePendingLoad(wait);
}

void FlipBookView::continuePendingLoad(Wait wait)
{
    if (!m_pending)
        return;
    const TurnDirection direction = *m_pending;
    const bool turning = direction != TurnDirection::None;
    QList<PageRequest> missing;
    const SpreadPictures pictures = spreadPictures(m_currentSpread, wait, &missing);
    // A turn's first half shows only the page it uncovers (the right one going forward):
    // it can begin with that one while the worker draws the other, which the second half
    // needs a good quarter of a second later.
    const int secondHalfPage = pageShownPastSpine(m_currentSpread, direction);
    const bool startsEarly = turning && missing.size() == 1 && missing.first().render.page == secondHalfPage;
    if (turning && missing.size() == 2 && missing.first().render.page == secondHalfPage)
        std::swap(missing.first(), missing.last()); // the first half's page first
    if (!missing.isEmpty() && !startsEarly) {
        // The load goes on when the worker has them.
        m_pages->want(missing + lookAheadRequests());
        return;
    }
    setPending(std::nullopt);
    m_shownSpread = m_currentSpread;
    m_pictureWidth = m_leftPage->width();
    m_latePage.reset();
    if (startsEarly)
        m_latePage = missing.first();

    QImage &left = turning ? m_incomingLeft : m_leftPicture;
    QImage &right = turning ? m_incomingRight : m_rightPicture;
    // A page that fails to render keeps its previous picture, and so does one still coming.
    if (!pictures.left.isNull())
        left = pictures.left;
    if (m_currentSpread + 1 <= m_lastPage) {
        if (!pictures.right.isNull())
            right = pictures.right;
    } else {
        right = QImage();
    }
    if (turning) {
        // The page still coming is needed when the leaf crosses the spine; a new turn asks
        // for it with the pages ahead, once its first frames are on screen. A turn already
        // running, which may be past the spine, asks for it at once.
        m_pages->want(m_turn->running() ? missing : QList<PageRequest>());
        m_lookAhead->start();
    } else {
        m_pages->want(missing + lookAheadRequests());
    }

    if (turning) {
        const SpreadPlacement placement = placeSpread(m_currentSpread, m_lastPage, m_leftPage->width());
        // A turn already running goes on with these pages and ends on this spread.
        if (m_turn->running())
            m_turn->setIncoming({m_incomingLeft, m_incomingRight}, placement);
        else
            m_turn->start(direction, {m_leftPicture, m_rightPicture}, {m_incomingLeft, m_incomingRight}, placement);
        return; // the counter and the link areas follow when the turn ends
    }
    m_leftPage->update();
    m_rightPage->update();
    m_turn->readLeafMargins({m_leftPicture, m_rightPicture});
    showCounter();
    placeLinks();
}

void FlipBookView::wantLookAhead()
{
    // A load still waiting has asked for its own pictures first.
    if (m_pending || !m_document->isLoaded() || !pagesShown())
        return;
    QList<PageRequest> requests;
    if (m_latePage)
        requests.append(*m_latePage);
    m_pages->want(requests + lookAheadRequests());
}

void FlipBookView::takeLatePage(const PageRequest &request)
{
    if (m_grip && m_grip->latePage && request == *m_grip->latePage) {
        m_grip->latePage.reset();
        const std::optional<QImage> picture = m_pages->ready(request);
        if (!picture || picture->isNull())
            return; // the hand turns the leaf without it, as a turn keeps a page that failed
        (m_grip->direction == TurnDirection::Forward ? m_grip->pictures.left : m_grip->pictures.right) = *picture;
        if (m_grip->turning && m_turn->heldByHand())
            m_turn->setIncoming(m_grip->pictures, placeSpread(m_grip->target, m_lastPage, m_leftPage->width()));
        return;
    }
    if (!m_latePage || !(request == *m_latePage))
        return;
    m_latePage.reset();
    const std::optional<QImage> picture = m_pages->ready(request);
    if (!picture || picture->isNull())
        return; // the previous picture stays
    const bool left = request.render.page == m_shownSpread;
    if (m_turn->running()) {
        (left ? m_incomingLeft : m_incomingRight) = *picture;
        m_turn->setIncoming({m_incomingLeft, m_incomingRight},
                            placeSpread(m_shownSpread, m_lastPage, m_leftPage->width()));
    } else {
        // The turn is over already: the page shows as it comes.
        (left ? m_incomingLeft : m_incomingRight) = *picture;
        (left ? m_leftPicture : m_rightPicture) = *picture;
        (left ? m_leftPage : m_rightPage)->update();
    }
}

void FlipBookView::showSpread(int page)
{
    if (m_turn->handHoldsSpread())
        m_turn->abort(); // the leaf goes back before the spread changes under it
    m_currentSpread = spreadInBook(page, m_lastPage);
    m_renderedSpread = -1;
    placeSurfaces(m_currentSpread);
    loadSpread(LoadMode::Refresh, Wait::Yes);
}

void FlipBookView::turnFinished()
{
    m_leftPicture = m_incomingLeft;
    m_rightPicture = m_incomingRight;
    m_turn->readLeafMargins({m_leftPicture, m_rightPicture});
    // A turn cut short, or one that ran faster than its first frames' wait: the pages
    // ahead are asked for now.
    if (m_lookAhead->isActive()) {
        m_lookAhead->stop();
        wantLookAhead();
    }
    if (m_pending) {
        // A newer spread is still being drawn: its turn starts from here when it is ready.
        placeSurfaces(m_shownSpread);
        m_leftPage->update();
        m_rightPage->update();
        return;
    }
    // Loads asked for during the turn may have changed the spread more than once:
    // end on the newest one, with the surfaces where that spread wants them.
    placeSurfaces(m_currentSpread);
    m_leftPage->update();
    m_rightPage->update();
    showCounter();
    placeLinks();
}

void FlipBookView::first()
{
    loadSpread(LoadMode::First, Wait::No);
}

void FlipBookView::previous()
{
    loadSpread(LoadMode::Back, Wait::No);
}

void FlipBookView::next()
{
    loadSpread(LoadMode::Forward, Wait::No);
}

void FlipBookView::last()
{
    loadSpread(LoadMode::Last, Wait::No);
}

void FlipBookView::goToPage(int n)
{
    turnToPage(n);
    setFocus();
}

void FlipBookView::turnToPage(int n)
{
    if (m_turn->handHoldsSpread())
        return;
    const GoToPlan plan = tonquil::goToPage(n, m_currentSpread, m_lastPage);
    m_currentSpread = plan.spreadPage;
    loadSpread(plan.mode, Wait::No);
}

QString FlipBookView::counterText() const
{
    return flipCounterText(m_currentSpread, m_lastPage);
}

void FlipBookView::showCounter()
{
    if (m_document->isLoaded())
        Q_EMIT counterChanged(counterText());
}

void FlipBookView::setPending(std::optional<TurnDirection> load)
{
    // A spread that keeps the reader waiting for its pictures shows the busy cursor.
    if (load && !m_pending)
        m_busy->begin();
    else if (!load && m_pending)
        m_busy->end();
    m_pending = load;
}

void FlipBookView::hidePages()
{
    if (m_pending) {
        setPending(std::nullopt);
        m_renderedSpread = -1;
    }
    // Document mode draws its own pages: the flip book's pictures would only take memory.
    m_lookAhead->stop();
    m_pages->clear();
    m_blankPage = QImage();
    returnFreedMemory();
    m_previousArrow->hide();
    m_nextArrow->hide();
    m_leftPage->hide();
    m_rightPage->hide();
    m_links->hideAll();
    if (m_findBar) {
        m_findBar->hide();
        m_hitStrip->hide();
    }
}

void FlipBookView::showPages(int page)
{
    m_previousArrow->show();
    m_nextArrow->show();
    // The spread that holds the page being read; the back pages that only the
    // document shows land on the last spread the flip book has.
    m_currentSpread = spreadInBook(page, m_lastPage);
    placeSurfaces(m_currentSpread);
    m_leftPage->show();
    m_rightPage->show();
    markStrip();
    loadSpread(LoadMode::Refresh, Wait::Yes);
    // An unchanged spread is not reloaded: lay its links over the surfaces again.
    placeLinks();
}

bool FlipBookView::picturesSettled() const
{
    return !m_pending && !m_resizeSettle->isActive() && !m_turn->running();
}

bool FlipBookView::pagesShown() const
{
    return !m_leftPage->isHidden();
}

void FlipBookView::placeLinks()
{
    m_links->hideAll();
    // Under the cover, links raised over it would take its clicks.
    if (!m_linkSource || !m_document->isLoaded() || !pagesShown())
        return;
    // The links follow each page's picture, which keeps the page's shape at the surface's width.
    const auto place = [&](LinkLayer::Side side, PageSurface *surface, int page) {
        const QSizeF points = m_document->pagePointSize(page);
        const QSize picture = pagePictureSize(points, surface->width(), surface->devicePixelRatioF());
        // The book's own links are read once the first spread is on screen: their reader would
        // take the processor from its pictures.
        const QList<PdfLink> *own = m_ownLinks && !m_firstPaintPending ? m_ownLinks->linksOf(page) : nullptr;
        m_links->place(side, placePageLinks(m_linkSource(page), own ? *own : QList<PdfLink>(), points, picture,
                                            surface->geometry()));
    };
    // A lone first or last page hides the other surface: its links are not on screen.
    const SpreadPlacement placement = placeSpread(m_currentSpread, m_lastPage, m_leftPage->width());
    if (placement.leftShown)
        place(LinkLayer::Side::Left, m_leftPage, m_currentSpread);
    if (placement.rightShown)
        place(LinkLayer::Side::Right, m_rightPage, m_currentSpread + 1);
}

void FlipBookView::clear()
{
    m_lookAhead->stop();
    m_turn->abort();
    setPending(std::nullopt);
    m_pages->clear();
    m_pages->setSpineShades({}, {});
    m_blankPage = QImage();
    m_leftPicture = m_rightPicture = m_incomingLeft = m_incomingRight = QImage();
}

void FlipBookView::paintPage(QPainter &p, const PageSurface *surface, const QImage &shown)
{
    // A running turn decides what each surface shows; otherwise the spread's picture.
    if (m_turn->paint(p, surface))
        return;
    if (m_pictureWidth > 0 && m_pictureWidth != m_leftPage->width()) {
        // Drawn for another size (a resize not yet settled): scaled, until sharp ones come.
        const qreal scale = qreal(m_leftPage->width()) / m_pictureWidth;
        const QRectF target(QPointF(0, 0), shown.deviceIndependentSize() * scale);
        fillAround(p, surface->size(), target);
        p.drawImage(target, shown);
    } else {
        fillAround(p, surface->size(), QRectF(QPointF(0, 0), shown.deviceIndependentSize()));
        p.drawImage(0, 0, shown);
    }
    if (shown.isNull())
        return;
    if (surface == m_foldOn) {
        // A light dog-ear at the outer edge, under the pointer: the leaf can be taken here.
        const int band = handTurnBand(surface->width());
        const bool right = surface == m_rightPage;
        const qreal edge = right ? surface->width() : 0;
        const qreal inner = right ? edge - band / 2.0 : band / 2.0;
        QLinearGradient shade(QPointF(edge, 0), QPointF(inner, 0));
        shade.setColorAt(0, QColor(0, 0, 0, 60));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        const QPolygonF fold{QPointF(edge, m_foldY - band / 2.0), QPointF(inner, m_foldY), QPointF(edge, m_foldY + band / 2.0)};
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawPolygon(fold);
    }
    if (m_findBar && findShown()) {
        QList<QRectF> current;
        const QList<QRectF> marks = hitMarks(surface == m_leftPage ? m_currentSpread : m_currentSpread + 1, &current);
        if (!marks.isEmpty())
            paintHitMarks(p, marks, current);
    }
    if (m_firstPaintPending) {
        m_firstPaintPending = false;
        // Said once the painting is done, not from inside it.
        QMetaObject::invokeMethod(this, &FlipBookView::firstSpreadPainted,
                                  Qt::QueuedConnection);
    }
}

void FlipBookView::setFindSession(FindSession *session)
{
    m_find = session;
    m_findBar = new FindBar(session, this);
    m_findBar->setPlaceSource([this] { return findPlace(); });
    m_hitStrip = new HitStrip(this);
    m_hitStrip->hide();
    connect(m_findBar, &FindBar::closeRequested, this, &FlipBookView::hideFind);
    connect(m_hitStrip, &HitStrip::unitChosen, this, [this](int unit) {
        // The spread's first hit becomes the one stood on, so the next step goes on from there.
        const FindPlace place = findPlace();
        for (int page = std::max(unit * 2, place.first); page <= std::min(unit * 2 + 1, place.last); ++page) {
            if (m_find->hitCountOn(page).value_or(0) > 0)
                return m_find->goTo({page, 0});
        }
    });
    connect(session, &FindSession::hitsDropped, this, [this] {
        m_hitStrip->clearMarks();
        updateMarks(-1);
    });
    connect(session, &FindSession::pageSearched, this, [this](int page) {
        markStripPage(page);
        updateMarks(page);
    });
    connect(session, &FindSession::hitRectsRead, this, &FlipBookView::updateMarks);
    connect(session, &FindSession::currentChanged, this, &FlipBookView::showHit);
    markStrip();
    layoutFind();
}

void FlipBookView::showFind()
{
    if (!m_findBar)
        return;
    layoutFind();
    m_hitStrip->show();
    m_hitStrip->raise();
    m_findBar->open();
    updateMarks(-1);
}

void FlipBookView::hideFind()
{
    if (!m_findBar || !findShown())
        return;
    m_findBar->close(this);
    m_hitStrip->hide();
    updateMarks(-1);
    // Searching had the engine parse every page it read, which it keeps for as long as it
    // lives: a fresh one on the same book takes over beside the window.
    if (!m_find->word().isEmpty())
        QTimer::singleShot(0, m_document, &PdfDocument::restartEngineInBackground);
}

bool FlipBookView::findShown() const
{
    return m_findBar && !m_findBar->isHidden();
}

void FlipBookView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && findShown()) {
        hideFind();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FlipBookView::layoutFind()
{
    if (!m_findBar)
        return;
    const QRect pages = m_pageArea->geometry();
    m_hitStrip->setGeometry(pages.left(), height() - hitStripHeight, pages.width(), hitStripHeight);
    const int w = std::min(420, pages.width() - 16);
    const int h = m_findBar->sizeHint().height();
    m_findBar->setGeometry(pages.right() - w - 8, height() - hitStripHeight - h - 8, w, h);
}

FindPlace FlipBookView::findPlace() const
{
    // Page 0 is the blank half of the first spread, and the back cover's pages are not shown.
    FindPlace place;
    place.first = tinyBook() ? 0 : 1;
    place.last = std::max(place.first, lastShownPage(m_lastPage));
    const SpreadPlacement shown = placeSpread(m_currentSpread, m_lastPage, m_leftPage->width());
    place.firstShown = shown.leftShown ? m_currentSpread : m_currentSpread + 1;
    place.lastShown = shown.rightShown ? m_currentSpread + 1 : m_currentSpread;
    place.forwardFrom = place.firstShown;
    place.backwardFrom = place.lastShown;
    return place;
}

int FlipBookView::stripUnit(int page) const
{
    return spreadInBook(page, m_lastPage) / 2;
}

void FlipBookView::markStrip()
{
    if (!m_hitStrip)
        return;
    m_hitStrip->setUnits(lastSpread(m_lastPage) / 2 + 1);
    if (m_find->word().isEmpty())
        return;
    const FindPlace place = findPlace();
    for (int page = place.first; page <= place.last; ++page) {
        if (m_find->hitCountOn(page).value_or(0) > 0)
            m_hitStrip->mark(stripUnit(page));
    }
    if (m_find->current().isValid())
        m_hitStrip->setCurrent(stripUnit(m_find->current().page));
}

void FlipBookView::markStripPage(int page)
{
    const FindPlace place = findPlace();
    if (page >= place.first && page <= place.last && m_find->hitCountOn(page).value_or(0) > 0)
        m_hitStrip->mark(stripUnit(page));
}

QList<QRectF> FlipBookView::hitMarks(int page, QList<QRectF> *current)
{
    // Marks sit on the spread at rest: a turning leaf, or pictures of another spread still
    // shown while this one's are drawn, would put them on the wrong words.
    if (!m_find || !findShown() || !pagesShown() || m_turn->running() || m_pending
        || (page != m_currentSpread && page != m_currentSpread + 1))
        return {};
    // The blank half of a lone page's spread shows no page, and so no marks.
    const SpreadPlacement placement = placeSpread(m_currentSpread, m_lastPage, m_leftPage->width());
    if (!(page == m_currentSpread ? placement.leftShown : placement.rightShown))
        return {};
    const TextSearch::Hits *hits = m_find->hitRectsOn(page);
    if (!hits || hits->isEmpty())
        return {};
    const PageSurface *surface = page == m_currentSpread ? m_leftPage : m_rightPage;
    const QImage &shown = page == m_currentSpread ? m_leftPicture : m_rightPicture;
    // Over the picture as drawn: scaled while a resize settles.
    QSizeF picture = shown.deviceIndependentSize();
    if (m_pictureWidth > 0 && m_pictureWidth != m_leftPage->width())
        picture *= qreal(m_leftPage->width()) / m_pictureWidth;
    if (shown.isNull())
        picture = pagePictureSize(m_document->pagePointSize(page), surface->width(), surface->devicePixelRatioF());
    const QSizeF points = m_document->pagePointSize(page);
    QList<QRectF> all;
    for (const QList<QRectF> &hit : *hits)
        all.append(hit);
    if (current && m_find->current().page == page)
        *current = placeHitMarks(hits->value(m_find->current().index), points, picture, {});
    return placeHitMarks(all, points, picture, {});
}

void FlipBookView::updateMarks(int page)
{
    if (!findShown() && page >= 0)
        return;
    if (page < 0 || page == m_currentSpread)
        m_leftPage->update();
    if (page < 0 || page == m_currentSpread + 1)
        m_rightPage->update();
}

void FlipBookView::showHit(HitPosition hit)
{
    if (!pagesShown())
        return;
    m_hitStrip->setCurrent(stripUnit(hit.page));
    if (hit.page == m_currentSpread || hit.page == m_currentSpread + 1)
        updateMarks(-1);
    else
        turnToPage(hit.page);
}

void FlipBookView::setHandTurnEnabled(bool on)
{
    m_handTurnOn = on;
    if (!on)
        showFold(nullptr, 0);
}

void FlipBookView::movePointer(PageSurface *surface, QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!m_grip) {
        const bool right = surface == m_rightPage;
        showEdgeHint(surface, right ? inNextStrip(at.x(), m_nextStripStart) : inPreviousStrip(at.x(), m_previousStripEnd),
                     right ? tr(" Next Page ") : tr(" Previus Page "));
        const TurnDirection near = m_handTurnOn && !m_turn->running() ? handTurnAt(at.x(), surface->width(), right)
                                                                        : TurnDirection::None;
        showFold(near != TurnDirection::None && m_foldAllowed ? surface : nullptr, at.y());
        setHandNear(near);
        return;
    }
    const QPoint inArea = surface->mapTo(m_pageArea, at);
    if (!m_grip->turning) {
        if ((inArea - m_grip->pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        if (m_grip->direction == TurnDirection::None || m_grip->animatedOnly)
            return; // it turns, or not, when the finger or the button lifts
        // The leaf is taken: the turn starts from the pictures ready for it.
        showFold(nullptr, 0);
        m_lookAhead->stop();
        m_links->hideAll();
        m_grip->turning = m_turn->startByHand(m_grip->direction, {m_leftPicture, m_rightPicture}, m_grip->pictures,
                                              placeSpread(m_grip->target, m_lastPage, m_leftPage->width()));
        if (!m_grip->turning) {
            m_grip.reset();
            return;
        }
    }
    const int spine = handSpine(m_grip->direction);
    m_turn->setHandProgress(handTurnProgress(m_grip->direction, inArea.x(), spine, m_leftPage->width()));
}

bool FlipBookView::pressPage(PageSurface *surface, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_handTurnOn || m_turn->running() || m_pending
        || !m_document->isLoaded())
        return false;
    const QPoint at = event->position().toPoint();
    const bool touch = event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
    Grip grip;
    grip.pressedAt = surface->mapTo(m_pageArea, at);
    // A finger anywhere on the pages may swipe; the mouse takes the leaf at its outer band.
    grip.direction = touch ? TurnDirection::None : handTurnAt(at.x(), surface->width(), surface == m_rightPage);
    if (!touch) {
        if (grip.direction == TurnDirection::None)
            return false;
        const SpreadStep step = applyLoadMode(grip.direction == TurnDirection::Forward ? LoadMode::Forward : LoadMode::Back,
                                              m_currentSpread, m_lastPage);
        // The first and last spreads refuse as they do today.
        if (step.refused || step.spreadPage == m_currentSpread)
            return false;
        grip.target = step.spreadPage;
        // The leaf follows the hand between spreads of two pages, whose turn has no slide, from
        // pictures already drawn: the turn never waits for the engine.
        const SpreadPlacement from = placeSpread(m_currentSpread, m_lastPage, m_leftPage->width());
        const SpreadPlacement to = placeSpread(step.spreadPage, m_lastPage, m_leftPage->width());
        QList<PageRequest> missing;
        const bool forward = grip.direction == TurnDirection::Forward;
        if (from.leftShown && from.rightShown && to.leftShown && to.rightShown && !m_leftPicture.isNull()
            && !m_rightPicture.isNull())
            grip.pictures = spreadPictures(step.spreadPage, Wait::No, &missing);
        // The page the first half uncovers must be there; the other one, which the leaf shows
        // past the spine, may still come from the worker while the hand moves.
        const QImage &uncovered = forward ? grip.pictures.right : grip.pictures.left;
        const int laterPage = pageShownPastSpine(step.spreadPage, grip.direction);
        grip.animatedOnly = uncovered.isNull() || missing.size() > 1
                            || (missing.size() == 1 && missing.first().render.page != laterPage);
        if (!grip.animatedOnly && !missing.isEmpty()) {
            grip.latePage = missing.first();
            m_pages->want(missing + lookAheadRequests());
        }
    }
    m_grip = grip;
    return true;
}

void FlipBookView::releasePage(QMouseEvent *event)
{
    if (!m_grip)
        return;
    const Grip grip = *m_grip;
    m_grip.reset();
    if (grip.direction == TurnDirection::None) {
        const QPoint at = m_pageArea->mapFromGlobal(event->globalPosition().toPoint());
        const QPoint travel = at - grip.pressedAt;
        switch (swipeDirection(travel.x(), travel.y(), std::max(40, m_leftPage->width() / 8))) {
        case TurnDirection::Forward: next(); break;
        case TurnDirection::Backward: previous(); break;
        case TurnDirection::None: break;
        }
        return;
    }
    if (grip.animatedOnly) {
        const int spine = handSpine(grip.direction);
        const QPoint at = m_pageArea->mapFromGlobal(event->globalPosition().toPoint());
        if (handTurnFinishes(handTurnProgress(grip.direction, at.x(), spine, m_leftPage->width())))
            grip.direction == TurnDirection::Forward ? next() : previous();
        return;
    }
    if (!grip.turning || !m_turn->heldByHand())
        return;
    if (m_turn->letGo()) {
        // The turn lands on the spread it was taken to, as a neighbour turn does.
        m_currentSpread = m_renderedSpread = m_shownSpread = grip.target;
        m_incomingLeft = grip.pictures.left;
        m_incomingRight = grip.pictures.right;
        // A page still on its way shows when it comes, as in a turn begun without it.
        m_latePage = grip.latePage;
        m_lookAhead->start();
    }
}

int FlipBookView::handSpine(TurnDirection direction) const
{
    // The inner edge of the page the leaf was taken from: the spine, or the middle of a lone page.
    return direction == TurnDirection::Forward ? m_rightPage->x() : m_leftPage->x() + m_leftPage->width();
}

void FlipBookView::handTurnReturned()
{
    m_leftPage->update();
    m_rightPage->update();
    placeLinks();
    wantLookAhead();
}

void FlipBookView::showFold(PageSurface *surface, int y)
{
    // Only the strips of the outer band where the fold was and is are painted again.
    const auto area = [this](const PageSurface *on, int at) {
        const int band = handTurnBand(on->width());
        const int x = on == m_rightPage ? on->width() - band : 0;
        return QRect(x, at - band, band, 2 * band);
    };
    if (m_foldOn)
        m_foldOn->update(area(m_foldOn, m_foldY));
    m_foldOn = surface;
    m_foldY = y;
    if (surface)
        surface->update(area(surface, y));
}

void FlipBookView::setHandNear(TurnDirection direction)
{
    if (direction == m_handNear)
        return;
    m_handNear = direction;
    // The other page of the spread the hand may turn to is drawn before the press.
    if (direction != TurnDirection::None && !m_turn->running())
        wantLookAhead();
}

void FlipBookView::showEdgeHint(PageSurface *surface, bool inStrip, const QString &hint)
{
    surface->setCursor(inStrip ? Qt::PointingHandCursor : Qt::ArrowCursor);
    surface->setToolTip(inStrip ? hint : QString());
}

} // namespace tonquil
