/*
 * Holds a callback and runs it from its own event handler, which still passes every event on to
 * QObject.
 */
#include "controls/retranslator.h"

#include <QEvent>

namespace tonquil {

Retranslator::Retranslator(QObject *owner, std::function<void()> apply)
    : QObject(owner)
    , m_apply(std::move(apply))
{
    m_apply();
}

bool Retranslator::event(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_apply();
    return QObject::event(event);
}

} // namespace tonquil
