/*
 * Turns a deadline into a due() signal, sent inside start() if the deadline has passed and
 * otherwise by a single-shot timer that stop() can cancel.
 */
#include "mainwindow/splashhandover.h"

#include <QTimer>

#include <chrono>

namespace tonquil {

SplashHandOver::SplashHandOver(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &SplashHandOver::due);
}

void SplashHandOver::start(QDeadlineTimer notBefore)
{
    if (notBefore.hasExpired()) {
        // Emitted before start() returns, so due() has to be connected first.
        Q_EMIT due();
        return;
    }
    m_timer->start(std::chrono::milliseconds(notBefore.remainingTime()));
}

bool SplashHandOver::pending() const
{
    return m_timer->isActive();
}

void SplashHandOver::stop()
{
    m_timer->stop();
}

} // namespace tonquil
