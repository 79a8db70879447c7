// The longest the interface thread goes without answering: a heartbeat every few
// milliseconds, and the widest gap between two beats, less the beat's own interval.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

class StallWatch
{
public:
    explicit StallWatch(int intervalMs = 5)
        : m_intervalMs(intervalMs)
    {
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(intervalMs);
        QObject::connect(&m_beat, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longestGap = std::max(m_longestGap, now - m_last);
            m_last = now;
        });
    }

    void start()
    {
        m_clock.start();
        m_longestGap = 0;
        m_last = 0;
        m_beat.start();
    }
    void stop() { m_beat.stop(); }
    qint64 elapsedNs() const { return m_clock.nsecsElapsed(); }
    double longestStallMs() const { return std::max(0.0, m_longestGap / 1e6 - m_intervalMs); }

private:
    int m_intervalMs;
    QTimer m_beat;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestGap = 0;
};
