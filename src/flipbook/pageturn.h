// The animated page turn: squeeze and stretch frames and the slides of lone pages, driven by a timer.
#pragma once

#include "flipbook/turngeometry.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

class TMainForm;
class QWidget;

namespace tonquil {

class PageTurn : public QObject
{
    Q_OBJECT
public:
    explicit PageTurn(TMainForm *form);

    // Starts a turn towards the spread whose pages wait in bmp3 and bmp4.
    // False when a turn is already running: that one goes on with the newer pages.
    bool start(TurnDirection direction);

    // Ends a running turn at once (the page area changed size under it).
    void abort();

    bool running() const { return m_running; }

    // The frame a surface shows while the turn draws on it; null otherwise.
    const QImage *frameFor(const QWidget *surface) const;

    // Pause after each frame or slide step.
    static constexpr int stepMs = 10;

    // Composes one frame into the half turn's buffer and shows it (also timed by the benchmark).
    void drawFrame(TurnHalf half, QWidget *surface, int offset);

Q_SIGNALS:
    void frameDrawn(tonquil::TurnHalf half, QRect pageRect);
    void finished();

private:
    using Step = std::function<void()>;
    void queueSlide(QWidget *surface, std::function<int()> target);
    void queueHalf(TurnHalf half, QWidget *surface, int step);
    void showPage(QWidget *surface);
    void runNextStep();
    void finish();

    TMainForm *m;
    QTimer m_timer;
    std::deque<Step> m_steps;
    TurnDirection m_direction = TurnDirection::Forward;
    bool m_running = false;
    QWidget *m_frameSurface = nullptr;
    QImage m_frame; // one buffer per half turn, reused by all its frames
};

} // namespace tonquil
