/*
 * Counts overlapping waits: the first starts a single-shot timer whose timeout sets the override
 * cursor, and the last to end stops the timer and restores the cursor.
 */
#include "controls/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tonquil {

BusyCursor::BusyCursor(QObject *parent)
    : QObject(parent)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(defaultDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &BusyCursor::show);
}

BusyCursor::~BusyCursor()
{
    if (m_shown)
        QGuiApplication::restoreOverrideCursor();
}

void BusyCursor::begin()
{
    if (m_waits++ == 0)
        m_delay.start();
}

void BusyCursor::end()
{
    // An end without a begin is ignored, so the count cannot go negative.
    if (m_waits == 0 || --m_waits > 0)
        return;
    m_delay.stop();
    if (m_shown) {
        m_shown = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

void BusyCursor::show()
{
    if (m_waits == 0 || m_shown)
        return;
    m_shown = true;
    // The arrow stays: the reader still answers while it waits.
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
}

} // namespace tonquil
