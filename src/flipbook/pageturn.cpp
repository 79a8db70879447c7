#include "flipbook/pageturn.h"

#include "flipbook/handturn.h"
#include "flipbook/pagesurface.h"
#include "flipbook/spreadlayout.h"

#include <QPainter>
#include <QtMath>
#include <QWidget>
#include <algorithm>

namespace tonquil {

PageTurn::PageTurn(QWidget *leftSurface, QWidget *rightSurface, QObject *parent)
    : QObject(parent)
    , m_left(leftSurface)
    , m_right(rightSurface)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { runNextStep(m_clock()); });
    m_elapsed.start();
    m_clock = [this] { return m_elapsed.elapsed(); };
}

void PageTurn::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

PageTurn::Step PageTurn::instant(std::function<void()> run)
{
    return {false, [run = std::move(run)](bool) { run(); }};
}

void PageTurn::setIncoming(const SpreadPictures &incoming, const SpreadPlacement &placement)
{
    m_incoming = incoming;
    m_placement = placement;
}

bool PageTurn::start(TurnDirection direction, const SpreadPictures &shown, const SpreadPictures &incoming,
                     const SpreadPlacement &placement)
{
    if (m_running)
        return false;
    m_running = true;
    m_direction = direction;
    m_shown = shown;
    m_incoming = incoming;
    m_placement = placement;
    m_steps.clear();
    m_slot = 0;
    m_frameSurface = nullptr;
    m_flushNextFrame = true;
    m_startTime = m_clock();

    if (direction == TurnDirection::Forward) {
        // A lone right page first goes back to its place beside the spine.
        queueSlide(m_right, [this] { return m_left->width(); });
        queueHalf(TurnHalf::First, m_right);
        m_steps.push_back(instant([this] {
            m_shown.right = m_incoming.right;
            showPage(m_right);
            m_left->move(0, m_left->y()); // the leaf opens from the spine
            queueHalf(TurnHalf::Second, m_left);
            m_steps.push_back(instant([this] {
                m_shown.left = m_incoming.left;
                showPage(m_left);
                // A lone last page slides to the middle.
                if (!m_placement.rightShown && m_left->x() != m_placement.leftX) {
                    m_left->raise();
                    queueSlide(m_left, [this] { return m_placement.leftX; });
                }
                m_steps.push_back(instant([this] { finish(); }));
            }));
        }));
    } else {
        queueSlide(m_right, [this] { return m_left->width(); });
        queueSlide(m_left, [] { return 0; });
        queueHalf(TurnHalf::First, m_left);
        m_steps.push_back(instant([this] {
            m_shown.left = m_incoming.left;
            showPage(m_left);
            queueHalf(TurnHalf::Second, m_right);
            m_steps.push_back(instant([this] {
                m_shown.right = m_incoming.right;
                showPage(m_right);
                // A lone first page slides to the middle.
                if (!m_placement.leftShown && m_right->x() != m_placement.rightX) {
                    m_right->raise();
                    queueSlide(m_right, [this] { return m_placement.rightX; });
                }
                m_steps.push_back(instant([this] { finish(); }));
            }));
        }));
    }
    runNextStep(m_startTime);
    // The sound takes a while to start: the first frame is on screen by now.
    m_flushNextFrame = false;
    if (m_running)
        Q_EMIT started();
    return true;
}

void PageTurn::showPage(QWidget *surface)
{
    // The half turn on this surface is over: it shows its page again, not the last frame.
    if (m_frameSurface == surface)
        m_frameSurface = nullptr;
    surface->repaint();
}

void PageTurn::queueSlide(QWidget *surface, std::function<int()> target)
{
    // Positions are taken when the slide starts, not when it is queued.
    m_steps.push_back(instant([this, surface, target] {
        const QList<int> positions = slidePositions(surface->x(), target());
        std::deque<Step> slide;
        for (int x : positions) {
            // Moving is cheap and the next position starts from it: done even when late.
            slide.push_back({true, [surface, x](bool) { surface->move(x, surface->y()); }});
        }
        m_steps.insert(m_steps.begin(), slide.begin(), slide.end());
    }));
}

void PageTurn::queueHalf(TurnHalf half, QWidget *surface)
{
    queueFrames(half, surface, turnFrameOffsets(surface->width()));
}

void PageTurn::drawFrame(TurnHalf half, QWidget *surface, int offset)
{
    const QRect surfaceRect = surface->rect();
    QRect leaf = turnFrameRect(m_direction, half, offset, surface->size());
    // Squeeze horizontally only, so pages of other proportions keep their height.
    const QImage &picture = leafPicture(surface);
    if (!picture.isNull())
        leaf.setHeight(qRound(picture.height() / picture.devicePixelRatio()));
    // Outside the leaf's old and new places the page underneath stays as it was: only
    // those places are painted again, straight onto the surface.
    const bool sameHalf = m_frameSurface == surface && m_frameHalf == half;
    QRect dirty = sameHalf ? (m_leafRect | leaf) & surfaceRect : surfaceRect;
    // The turn's first frame squeezes the leaf's outer half only, so it changes half the page
    // rather than all of it: a 4K page is 12 MB to paint and send to the screen. A frame that
    // changes no pixel shows nothing, though: the part squeezed reaches two steps past the
    // margin into the print, and a page blank in its outer half is squeezed evenly, as the
    // next frame squeezes every page. A narrower strip is quicker but shows too little: on
    // most pages few lines reach far out.
    m_edgeZone = 0;
    const bool outerEdgeRight = m_direction == TurnDirection::Forward;
    if (!sameHalf && half == TurnHalf::First && !m_held && !picture.isNull()
        && qRound(picture.deviceIndependentSize().width()) == surface->width()) {
        const qreal dpr = picture.devicePixelRatio();
        const int halfWidth = picture.width() / 2;
        const int blank = blankAtEdge(picture, outerEdgeRight);
        if (blank < halfWidth) {
            const int reach = std::max((surface->width() + 1) / 2, qCeil(blank / dpr) + 2 * offset);
            m_edgeZone = std::min(surface->width(), reach);
        }
    }
    if (m_edgeZone > 0)
        dirty = QRect(outerEdgeRight ? surface->width() - m_edgeZone : 0, 0, m_edgeZone, surface->height());
    m_frameSurface = surface;
    m_frameHalf = half;
    m_leafRect = leaf;
    if (m_flushNextFrame) {
        m_flushNextFrame = false;
        surface->repaint(dirty);
    } else {
        // Frames due faster than the screen shows them are not painted at all.
        surface->update(dirty);
    }
    Q_EMIT frameDrawn(half, leaf);
}

void PageTurn::readLeafMargins(const SpreadPictures &shown)
{
    // A forward turn's leaf is the right page, taken at its right edge; a backward one's the left.
    QTimer::singleShot(0, this, [this, shown] {
        blankAtEdge(shown.right, true);
        blankAtEdge(shown.left, false);
    });
}

int PageTurn::blankAtEdge(const QImage &picture, bool rightEdge)
{
    if (picture.isNull())
        return 0;
    const qint64 key = picture.cacheKey();
    for (const BlankEdge &edge : m_blankEdges) {
        if (edge.picture == key && edge.rightEdge == rightEdge)
            return edge.columns;
    }
    const int columns = blankColumnsAtEdge(picture, rightEdge, picture.width() / 2);
    m_blankEdges[m_nextBlankEdge] = {key, rightEdge, columns};
    m_nextBlankEdge = (m_nextBlankEdge + 1) % m_blankEdges.size();
    return columns;
}

const QImage &PageTurn::underPicture(const QWidget *surface) const
{
    // Under the moving leaf lies the page it uncovers.
    const bool onRight = surface == m_right;
    return m_direction == TurnDirection::Forward ? (onRight ? m_incoming.right : m_shown.left)
                                                 : (onRight ? m_shown.right : m_incoming.left);
}

const QImage &PageTurn::leafPicture(const QWidget *surface) const
{
    // The leaf is the page it carries.
    const bool onRight = surface == m_right;
    return m_direction == TurnDirection::Forward ? (onRight ? m_shown.right : m_incoming.left)
                                                 : (onRight ? m_incoming.right : m_shown.left);
}

bool PageTurn::paint(QPainter &p, const QWidget *surface) const
{
    if (!m_running)
        return false;
    const QSizeF area = surface->size();
    if (surface != m_frameSurface) {
        // Between its halves a surface shows the page it has reached.
        const QImage &page = surface == m_left ? m_shown.left : m_shown.right;
        fillAround(p, area, QRectF(QPointF(0, 0), page.deviceIndependentSize()));
        if (!page.isNull())
            p.drawImage(0, 0, page);
        return true;
    }
    const QImage &under = underPicture(surface);
    const QImage &leaf = leafPicture(surface);
    const bool leafDrawn = !leaf.isNull() && m_leafRect.width() > 0;
    // Only what the page underneath leaves bare needs the page area's colour.
    fillAround(p, area, QRectF(QPointF(0, 0), under.deviceIndependentSize()));
    if (!under.isNull()) {
        // The leaf is opaque: the page under it is drawn only where it shows. Early in a
        // half that is a thin strip, and a 4K page copied whole under the leaf would cost
        // the first frame a millisecond.
        const QRect underRect(QPoint(0, 0), under.deviceIndependentSize().toSize());
        const QRegion bare = leafDrawn && !leaf.hasAlphaChannel() ? QRegion(underRect) - m_leafRect
                                                                   : QRegion(underRect);
        const qreal dpr = under.devicePixelRatio();
        for (const QRect &r : bare)
            p.drawImage(r, under, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
    if (leafDrawn && m_edgeZone > 0)
        drawEdgeSqueezed(p, m_leafRect, leaf, m_edgeZone, m_direction == TurnDirection::Forward);
    else if (leafDrawn)
        drawSqueezed(p, m_leafRect, leaf);
    return true;
}

void PageTurn::runNextStep(qint64 now)
{
    // The step due now is the one whose moment has come; earlier ones are passed over.
    const qint64 due = (now - m_startTime) / stepMs;
    while (m_running && !m_steps.empty()) {
        if (m_steps.front().takesTime && m_slot > due)
            break;
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        if (!step.takesTime) {
            step.run(true);
            continue;
        }
        step.run(m_slot == due);
        ++m_slot;
    }
    if (!m_running)
        return;
    if (m_steps.empty()) {
        finish();
        return;
    }
    m_timer.start(int(std::clamp<qint64>(m_startTime + m_slot * stepMs - now, 0, stepMs)));
}

bool PageTurn::startByHand(TurnDirection direction, const SpreadPictures &shown, const SpreadPictures &incoming,
                           const SpreadPlacement &placement)
{
    if (m_running || direction == TurnDirection::None)
        return false;
    m_running = true;
    m_held = true;
    m_direction = direction;
    m_shown = m_handShown = shown;
    m_incoming = incoming;
    m_placement = placement;
    m_steps.clear();
    m_frameSurface = nullptr;
    m_flushNextFrame = true; // the leaf moves in the same pass as the hand
    m_handProgress = -1;
    setHandProgress(0);
    return true;
}

void PageTurn::setHandProgress(qreal progress)
{
    if (!heldByHand() || progress == m_handProgress)
        return;
    m_handProgress = progress;
    // Going forward the right page is squeezed, then the new left one stretched; back, the other way.
    QWidget *first = m_direction == TurnDirection::Forward ? m_right : m_left;
    QWidget *second = first == m_right ? m_left : m_right;
    const HandFrame frame = handTurnFrame(progress, first->width());
    QWidget *previous = m_frameSurface;
    // Past the spine the first page already shows the spread turned to; back before it, the old one.
    (first == m_right ? m_shown.right : m_shown.left) = frame.half == TurnHalf::Second
            ? (first == m_right ? m_incoming.right : m_incoming.left)
            : (first == m_right ? m_handShown.right : m_handShown.left);
    QWidget *surface = frame.half == TurnHalf::First ? first : second;
    if (previous && previous != surface)
        previous->update(); // it shows its page again
    // The leaf's first move reaches the screen at once; after that a frame waits for the
    // window's next paint, so moves that come faster than the screen shows them are not drawn.
    drawFrame(frame.half, surface, frame.offset);
}

bool PageTurn::letGo()
{
    if (!heldByHand())
        return false;
    m_held = false;
    m_flushNextFrame = false;
    QWidget *first = m_direction == TurnDirection::Forward ? m_right : m_left;
    QWidget *second = first == m_right ? m_left : m_right;
    const HandFrame at = handTurnFrame(m_handProgress, first->width());
    const bool finishing = handTurnFinishes(m_handProgress);
    m_steps.clear();
    m_slot = 0;
    m_startTime = m_clock();
    const auto offsetsFrom = [](QWidget *surface, int from, bool onwards) {
        QList<int> offsets;
        for (const int i : turnFrameOffsets(surface->width())) {
            if (onwards ? i > from : i < from)
                offsets.append(i);
        }
        if (!onwards) {
            std::reverse(offsets.begin(), offsets.end());
            if (from > 0)
                offsets.append(0);
        }
        return offsets;
    };
    const auto showIncoming = [this, first, second] {
        m_shown = m_incoming;
        showPage(first);
        showPage(second);
        finish();
    };
    if (finishing) {
        // On at the animated turn's pace from where the leaf stands.
        queueFrames(TurnHalf::Second, second, offsetsFrom(second, at.offset, true));
        m_steps.push_back(instant(showIncoming));
    } else {
        if (at.half == TurnHalf::Second) {
            queueFrames(TurnHalf::Second, second, offsetsFrom(second, at.offset, false));
            m_steps.push_back(instant([this, first, second] {
                m_shown = m_handShown;
                showPage(second);
                first->update();
            }));
        }
        queueFrames(TurnHalf::First, first, offsetsFrom(first, at.half == TurnHalf::First ? at.offset : first->width(), false));
        m_handReturning = true;
        m_steps.push_back(instant([this] { finish(); }));
    }
    runNextStep(m_startTime);
    if (finishing && m_running)
        Q_EMIT started();
    return finishing;
}

void PageTurn::queueFrames(TurnHalf half, QWidget *surface, const QList<int> &offsets)
{
    for (const int i : offsets) {
        m_steps.push_back({true, [this, half, surface, i](bool draw) {
                               if (draw)
                                   drawFrame(half, surface, i);
                           }});
    }
}

void PageTurn::finish()
{
    if (!m_running)
        return;
    if (m_held || m_handReturning) {
        // A turn by hand that did not finish, or was cut short: the spread it began on stays.
        m_timer.stop();
        m_steps.clear();
        m_held = m_handReturning = false;
        m_frameSurface = nullptr;
        m_running = false;
        m_shown = m_incoming = m_handShown = {};
        m_left->update();
        m_right->update();
        Q_EMIT returned();
        return;
    }
    m_timer.stop();
    m_steps.clear();
    m_frameSurface = nullptr;
    m_shown = m_incoming = {};
    m_running = false;
    Q_EMIT finished();
}

void PageTurn::abort()
{
    finish();
}

} // namespace tonquil
