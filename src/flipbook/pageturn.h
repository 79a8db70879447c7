// The animated page turn: squeeze and stretch frames and the slides of lone pages, run on
// time: each frame and slide step has its moment, and a late machine drops frames rather
// than stretching the turn.
#pragma once

#include "flipbook/spreadmodel.h"
#include "flipbook/turngeometry.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <array>
#include <deque>
#include <functional>

class QPainter;
class QWidget;

namespace tonquil {

// The two page pictures of a spread, left and right.
struct SpreadPictures
{
    QImage left;
    QImage right;
};

class PageTurn : public QObject
{
    Q_OBJECT
public:
    // Moves and draws on the two page surfaces, which outlive it.
    PageTurn(QWidget *leftSurface, QWidget *rightSurface, QObject *parent = nullptr);

    // Starts a turn from the shown spread to the incoming one, which ends placed as `placement` says.
    // False when a turn is already running: give it the newer spread with setIncoming.
    bool start(TurnDirection direction, const SpreadPictures &shown, const SpreadPictures &incoming,
               const SpreadPlacement &placement);

    // A newer spread loaded while the turn runs: the turn goes on with its pages and ends on it.
    void setIncoming(const SpreadPictures &incoming, const SpreadPlacement &placement);

    // Ends a running turn at once (the page area changed size under it).
    void abort();

    // A turn by hand, between two spreads that both show both pages: its frames follow
    // setHandProgress (0 the spread shown, 1 the incoming one) until letGo, which finishes it
    // with the animated turn's frames and pace from where the leaf stands (saying started, the
    // moment for the sound, and then finished), or takes the leaf back (saying returned).
    bool startByHand(TurnDirection direction, const SpreadPictures &shown, const SpreadPictures &incoming,
                     const SpreadPlacement &placement);
    void setHandProgress(qreal progress);
    qreal handProgress() const { return m_handProgress; }
    // Whether the leaf follows the hand now.
    bool heldByHand() const { return m_running && m_held; }
    // Whether a turn by hand holds the spread shown: held, or on its way back.
    bool handHoldsSpread() const { return m_running && (m_held || m_handReturning); }
    // Lets the leaf go; true when the turn finishes.
    bool letGo();

    bool running() const { return m_running; }

    // Paints what a surface shows while the turn runs (a frame: the page under the leaf and
    // the leaf; or the page it has reached). False when no turn runs: the surface paints its own.
    bool paint(QPainter &p, const QWidget *surface) const;

    // Each frame or slide step stands this long.
    static constexpr int stepMs = 10;
    // A turn's two halves of about 30 frames each.
    static constexpr int nominalDurationMs = 2 * 30 * stepMs;

    // A clock in milliseconds that the turn's moments are read from; a test gives its own.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);

    // The spread now shown is what the next turn's leaf comes from: how far each page's
    // outer edge is blank paper, which a first frame needs, is read after this pass rather
    // than on the key that turns it (at 4K a margin takes a millisecond or more to read).
    void readLeafMargins(const SpreadPictures &shown);

    // Shows one frame of the running turn on its surface: the first frame of a turn is
    // painted and sent to the screen at once, the others when the window next paints.
    void drawFrame(TurnHalf half, QWidget *surface, int offset);

Q_SIGNALS:
    // A turn has started and its first frame is on screen: time for the page-turn sound,
    // which so never holds the first frame back.
    void started();
    void frameDrawn(tonquil::TurnHalf half, QRect pageRect);
    // The turn is over, or was cut short; the surfaces stand where the newest spread wants them.
    void finished();
    // A turn by hand let go before the spine is back where it began: the spread shown stays.
    void returned();

private:
    // A step that stands on screen for stepMs (a frame, a slide position) or one that
    // takes no time (a page shown, more steps queued). A shown step late for its moment
    // is passed over: `draw` is false and only what later steps rely on is done.
    struct Step
    {
        bool takesTime = false;
        std::function<void(bool draw)> run;
    };
    static Step instant(std::function<void()> run);
    void queueSlide(QWidget *surface, std::function<int()> target);
    void queueHalf(TurnHalf half, QWidget *surface);
    void showPage(QWidget *surface);
    // The pictures of a frame on this surface: the page the leaf uncovers, and the leaf.
    const QImage &underPicture(const QWidget *surface) const;
    const QImage &leafPicture(const QWidget *surface) const;
    void runNextStep(qint64 now);
    void finish();
    // The frames from one offset to another of a half on a surface, each a step of the turn.
    void queueFrames(TurnHalf half, QWidget *surface, const QList<int> &offsets);
    // blankColumnsAtEdge over a picture's outer half, read once for each picture and edge.
    int blankAtEdge(const QImage &picture, bool rightEdge);

    QWidget *m_left;
    QWidget *m_right;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    Clock m_clock;
    qint64 m_startTime = 0;
    qint64 m_slot = 0; // steps that took time so far
    std::deque<Step> m_steps;
    TurnDirection m_direction = TurnDirection::Forward;
    bool m_running = false;
    SpreadPictures m_shown;    // what each surface shows between frames
    SpreadPictures m_incoming; // the spread the turn goes to
    SpreadPlacement m_placement;
    // The frame on screen: the surface it is on, its half and where the leaf stands.
    QWidget *m_frameSurface = nullptr;
    TurnHalf m_frameHalf = TurnHalf::First;
    QRect m_leafRect;
    // The outer columns that take the leaf's squeeze alone in a turn's first frame, or 0.
    int m_edgeZone = 0;
    // The blank edges last read, by the picture's cache key (which changes with its pixels).
    struct BlankEdge
    {
        qint64 picture = 0;
        bool rightEdge = false;
        int columns = 0;
    };
    std::array<BlankEdge, 4> m_blankEdges;
    size_t m_nextBlankEdge = 0;
    bool m_flushNextFrame = false; // the turn's first frame goes to the screen at once
    bool m_held = false;           // a turn by hand, its leaf still in the hand
    bool m_handReturning = false;  // a turn by hand let go before the spine, on its way back
    qreal m_handProgress = 0;
    SpreadPictures m_handShown;    // the spread a turn by hand began on
};

} // namespace tonquil
