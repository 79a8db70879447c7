// A touchpad's two-finger swipe across the flip book, which reaches the reader as a stream of
// sideways wheel events: one turn per swipe, once it has gone a wheel notch's way. A swipe ends
// with its scroll phase, or when no sideways event has come for a moment.
#pragma once

#include <QPoint>
#include <Qt>

namespace tonquil {

class SidewaysWheel
{
public:
    enum class Step { None, Forward, Backward };
    // An event's angle delta, its time and its scroll phase. Events mostly up or down are not
    // the swipe's.
    Step take(QPoint angleDelta, qint64 nowMs, Qt::ScrollPhase phase);
    static bool sideways(QPoint angleDelta) { return angleDelta.x() != 0 && qAbs(angleDelta.x()) > qAbs(angleDelta.y()); }

    static constexpr int notch = 120;
    static constexpr int pauseMs = 300;

private:
    int m_travelled = 0;
    bool m_turned = false;
    qint64 m_lastMs = -1;
};

} // namespace tonquil
