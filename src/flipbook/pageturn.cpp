#include "flipbook/pageturn.h"

#include "flipbook/spreadmodel.h"
#include "mainwindow/mainform.h"

#include <QPainter>

namespace tonquil {

static const QColor pageAreaColour(0x33, 0x33, 0x33);

PageTurn::PageTurn(TMainForm *form)
    : QObject(form)
    , m(form)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(stepMs);
    connect(&m_timer, &QTimer::timeout, this, &PageTurn::runNextStep);
}

const QImage *PageTurn::frameFor(const QWidget *surface) const
{
    return m_running && surface == m_frameSurface && !m_frame.isNull() ? &m_frame : nullptr;
}

bool PageTurn::start(TurnDirection direction)
{
    if (m_running)
        return false;
    m_running = true;
    m->anima = true;
    m_direction = direction;
    m_steps.clear();

    PageSurface *memo1 = m->memo1;
    PageSurface *memo2 = m->memo2;
    if (direction == TurnDirection::Forward) {
        const int s = turnStep(memo2->width());
        m->play();
        // A lone right page first goes back to its place beside the spine.
        queueSlide(memo2, [this] { return m->memo1->width(); });
        queueHalf(TurnHalf::First, memo2, s);
        m_steps.push_back([this, s] {
            m->bmp2 = m->bmp4;
            showPage(m->memo2);
            m->memo1->move(0, m->memo1->y()); // the leaf opens from the spine
            queueHalf(TurnHalf::Second, m->memo1, s);
            m_steps.push_back([this] {
                m->bmp1 = m->bmp3;
                showPage(m->memo1);
                // A lone last page slides to the middle.
                const SpreadPlacement placement = placeSpread(m->Fcurpage, m->lastpag, m->memo1->width());
                if (!placement.rightShown && m->memo1->x() != placement.leftX) {
                    m->memo1->raise();
                    queueSlide(m->memo1, [this] { return placeSpread(m->Fcurpage, m->lastpag, m->memo1->width()).leftX; });
                }
                m_steps.push_back([this] { finish(); });
                runNextStep();
            });
            runNextStep();
        });
    } else {
        const int s = turnStep(memo1->width());
        m->play();
        queueSlide(memo2, [this] { return m->memo1->width(); });
        queueSlide(memo1, [] { return 0; });
        queueHalf(TurnHalf::First, memo1, s);
        m_steps.push_back([this, s] {
            m->bmp1 = m->bmp3;
            showPage(m->memo1);
            queueHalf(TurnHalf::Second, m->memo2, s);
            m_steps.push_back([this] {
                m->bmp2 = m->bmp4;
                showPage(m->memo2);
                // A lone first page slides to the middle.
                const SpreadPlacement placement = placeSpread(m->Fcurpage, m->lastpag, m->memo1->width());
                if (!placement.leftShown && m->memo2->x() != placement.rightX) {
                    m->memo2->raise();
                    queueSlide(m->memo2, [this] { return placeSpread(m->Fcurpage, m->lastpag, m->memo1->width()).rightX; });
                }
                m_steps.push_back([this] { finish(); });
                runNextStep();
            });
            runNextStep();
        });
    }
    runNextStep();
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
    m_steps.push_back([this, surface, target] {
        const QList<int> positions = slidePositions(surface->x(), target());
        std::deque<Step> slide;
        for (int x : positions) {
            slide.push_back([this, surface, x] {
                surface->move(x, surface->y());
                m_timer.start();
            });
        }
        m_steps.insert(m_steps.begin(), slide.begin(), slide.end());
        runNextStep();
    });
}

void PageTurn::queueHalf(TurnHalf half, QWidget *surface, int step)
{
    const int width = surface->width();
    std::deque<Step> frames;
    for (int i = 0; i < width; i += step) {
        frames.push_back([this, half, surface, i] {
            drawFrame(half, surface, i);
            m_timer.start();
        });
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
    const bool onRight = surface == m->memo2;
    // Under the moving leaf lies the page it uncovers; the leaf is the page it carries.
    const QImage &under = forward ? (onRight ? m->bmp4 : m->bmp1) : (onRight ? m->bmp2 : m->bmp3);
    const QImage &leaf = forward ? (onRight ? m->bmp2 : m->bmp3) : (onRight ? m->bmp4 : m->bmp1);
    QRect rect = turnFrameRect(m_direction, half, offset, surface->size());
    // Squeeze horizontally only, so pages of other proportions keep their height.
    if (!leaf.isNull())
        rect.setHeight(qRound(leaf.height() / leaf.devicePixelRatio()));
    {
        QPainter p(&m_frame);
        p.fillRect(QRect(QPoint(0, 0), surface->size()), pageAreaColour);
        if (!under.isNull())
            p.drawImage(0, 0, under);
        if (!leaf.isNull() && rect.width() > 0)
            p.drawImage(rect, leaf);
    }
    surface->repaint();
    Q_EMIT frameDrawn(half, rect);
}

void PageTurn::runNextStep()
{
    if (!m_running)
        return;
    if (m_steps.empty()) {
        finish();
        return;
    }
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    step();
}

void PageTurn::finish()
{
    if (!m_running)
        return;
    m_timer.stop();
    m_steps.clear();
    m_frame = QImage();
    m_frameSurface = nullptr;
    m_running = false;
    m->anima = false;
    // Loads asked for during the turn may have changed the spread more than once:
    // end on the newest one, with the surfaces where that spread wants them.
    m->bmp1 = m->bmp3;
    m->bmp2 = m->bmp4;
    m->placeSurfacesForSpread();
    m->memo1->update();
    m->memo2->update();
    Q_EMIT finished();
}

void PageTurn::abort()
{
    finish();
}

} // namespace tonquil
