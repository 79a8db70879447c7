#include "mainwindow/sidewayswheel.h"

namespace tonquil {

SidewaysWheel::Step SidewaysWheel::take(QPoint angleDelta, qint64 nowMs, Qt::ScrollPhase phase)
{
    if (phase == Qt::ScrollBegin || m_lastMs < 0 || nowMs - m_lastMs > pauseMs) {
        m_travelled = 0;
        m_turned = false;
    }
    m_lastMs = nowMs;
    if (phase == Qt::ScrollEnd || !sideways(angleDelta)) {
        if (phase == Qt::ScrollEnd)
            m_lastMs = -1;
        return Step::None;
    }
    m_travelled += angleDelta.x();
    if (m_turned || qAbs(m_travelled) < notch)
        return Step::None;
    m_turned = true;
    // Like the wheel turned down, towards the right is on through the book.
    return m_travelled < 0 ? Step::Forward : Step::Backward;
}

} // namespace tonquil
