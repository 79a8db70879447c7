#include "flipbook/pageturn.h"

#include "controls/pageareacolour.h"
#include "flipbook/spreadlayout.h"

#include <QPainter>
#include <QWidget>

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

const QImage *PageTurn::pictureFor(const QWidget *surface) const
{
    if (!m_running)
        return nullptr;
    if (surface == m_frameSurface && !m_frame.isNull())
        return &m_frame;
    if (surface == m_left)
        return &m_shown.left;
    if (surface == m_right)
        return &m_shown.right;
    return nullptr;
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
    m_startTime = m_clock();

    if (direction == TurnDirection::Forward) {
        const int s = turnStep(m_right->width());
        Q_EMIT started();
        // A lone right page first goes back to its place beside the spine.
        queueSlide(m_right, [this] { return m_left->width(); });
        queueHalf(TurnHalf::First, m_right, s);
        m_steps.push_back(instant([this, s] {
            m_shown.right = m_incoming.right;
            showPage(m_right);
            m_left->move(0, m_left->y()); // the leaf opens from the spine
            queueHalf(TurnHalf::Second, m_left, s);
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
        const int s = turnStep(m_left->width());
        Q_EMIT started();
        queueSlide(m_right, [this] { return m_left->width(); });
        queueSlide(m_left, [] { return 0; });
        queueHalf(TurnHalf::First, m_left, s);
        m_steps.push_back(instant([this, s] {
            m_shown.left = m_incoming.left;
            showPage(m_left);
            queueHalf(TurnHalf::Second, m_right, s);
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

void PageTurn::queueHalf(TurnHalf half, QWidget *surface, int step)
{
    const int width = surface->width();
    std::deque<Step> frames;
    for (int i = 0; i < width; i += step) {
        frames.push_back({true, [this, half, surface, i](bool draw) {
                              if (draw)
                                  drawFrame(half, surface, i);
                          }});
    }
    m_steps.insert(m_steps.end(), frames.begin(), frames.end());
}

void PageTurn::drawFrame(TurnHalf half, QWidget *surface, int offset)
{
    const qreal dpr = surface->devicePixelRatioF();
    const QSize pixels = surface->size() * dpr;
    if (m_frameSurface != surface || m_frame.size() != pixels) {
        m_frame = QImage(pixels, QImage::Format_RGB32);
        m_frame.setDevicePixelRatio(dpr);
        m_frameSurface = surface;
    }
    const bool forward = m_direction == TurnDirection::Forward;
    const bool onRight = surface == m_right;
    // Under the moving leaf lies the page it uncovers; the leaf is the page it carries.
    const QImage &under = forward ? (onRight ? m_incoming.right : m_shown.left)
                                  : (onRight ? m_shown.right : m_incoming.left);
    const QImage &leaf = forward ? (onRight ? m_shown.right : m_incoming.left)
                                 : (onRight ? m_incoming.right : m_shown.left);
    QRect rect = turnFrameRect(m_direction, half, offset, surface->size());
    // Squeeze horizontally only, so pages of other proportions keep their height.
    if (!leaf.isNull())
        rect.setHeight(qRound(leaf.height() / leaf.devicePixelRatio()));
    {
        QPainter p(&m_frame);
        // Only what the page underneath leaves bare needs the page area's colour.
        const QSizeF covered = under.isNull() ? QSizeF() : under.deviceIndependentSize();
        const QSize area = surface->size();
        if (covered.width() < area.width() || covered.height() < area.height()) {
            p.fillRect(QRectF(covered.width(), 0, area.width() - covered.width(), area.height()), pageAreaColour);
            p.fillRect(QRectF(0, covered.height(), area.width(), area.height() - covered.height()), pageAreaColour);
        }
        if (!under.isNull())
            p.drawImage(0, 0, under);
        if (!leaf.isNull() && rect.width() > 0)
            p.drawImage(rect, leaf);
    }
    // Painted when the window next paints: frames composed faster than the screen shows
    // them are not painted at all.
    surface->update();
    Q_EMIT frameDrawn(half, rect);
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

void PageTurn::finish()
{
    if (!m_running)
        return;
    m_timer.stop();
    m_steps.clear();
    m_frame = QImage();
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
