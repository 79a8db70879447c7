#include "mainwindow/navigationfilter.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tonquil {

// Whether the focused widget takes typed text, so Home, End and the space bar are its.
static bool typingIn(const QWidget *focus)
{
    if (!focus)
        return false;
    if (const auto *box = qobject_cast<const QComboBox *>(focus))
        return box->isEditable();
    return qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QAbstractSpinBox *>(focus)
        || qobject_cast<const QTextEdit *>(focus) || qobject_cast<const QPlainTextEdit *>(focus);
}

NavigationFilter::NavigationFilter(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

void NavigationFilter::leaveKeysTo(QWidget *panel)
{
    m_panels.append(panel);
}

bool NavigationFilter::inOwnPanel(const QWidget *widget) const
{
    for (const QPointer<QWidget> &panel : m_panels) {
        if (widget && panel && (panel == widget || panel->isAncestorOf(widget)))
            return true;
    }
    return false;
}

bool NavigationFilter::handle(QEvent *event, QObject *receiver)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key goes to a window first and then to the widget with the focus: which keys
        // are the reader's depends on that widget.
        const QWidget *target = receiver && receiver->isWidgetType() ? static_cast<const QWidget *>(receiver)
                                                                      : QApplication::focusWidget();
        const KeyContext context{m_documentMode, m_fullScreen, typingIn(target),
                                 qobject_cast<const QAbstractButton *>(target) != nullptr, inOwnPanel(target)};
        const KeyAction action = keyAction(key->key(), key->modifiers(), context);
        if (receiver && !receiver->isWidgetType() && action != KeyAction::Previous && action != KeyAction::Next
            && action != KeyAction::Swallow)
            return false; // decided when the widget gets it
        switch (action) {
        case KeyAction::None: return false;
        case KeyAction::Swallow: return true;
        case KeyAction::Previous: Q_EMIT previousWanted(); return true;
        case KeyAction::Next: Q_EMIT nextWanted(); return true;
        default: Q_EMIT actionWanted(action); return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // The mouse's side buttons go back and forth along the links followed, wherever the pointer is.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!receiver || !receiver->isWidgetType())
            return false; // the widget under the pointer hears of it next
        if (mouse->button() == Qt::BackButton || mouse->button() == Qt::ForwardButton) {
            Q_EMIT actionWanted(mouse->button() == Qt::BackButton ? KeyAction::Back : KeyAction::Forward);
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // The window hears of the wheel before the widget under the pointer does.
        const QWidget *over = receiver && receiver->isWidgetType()
                ? static_cast<const QWidget *>(receiver)
                : QApplication::widgetAt(wheel->globalPosition().toPoint());
        if (inOwnPanel(over))
            return false;
        // A swipe across the flip book turns once; in document mode sideways is the view's own.
        if (SidewaysWheel::sideways(wheel->angleDelta()) || wheel->phase() == Qt::ScrollEnd) {
            if (m_documentMode)
                return false;
            if (!m_clock.isValid())
                m_clock.start();
            switch (m_sideways.take(wheel->angleDelta(), m_clock.elapsed(), wheel->phase())) {
            case SidewaysWheel::Step::Forward: Q_EMIT nextWanted(); break;
            case SidewaysWheel::Step::Backward: Q_EMIT previousWanted(); break;
            case SidewaysWheel::Step::None: break;
            }
            return SidewaysWheel::sideways(wheel->angleDelta());
        }
        // One step per wheel event, however far the wheel turned.
        const int delta = wheel->angleDelta().y();
        if (m_documentMode && delta != 0)
            Q_EMIT documentWheelStep(delta > 0 ? -1 : 1);
        else if (delta > 0)
            Q_EMIT previousWanted();
        else if (delta < 0)
            Q_EMIT nextWanted();
        return delta != 0;
    }
    return false;
}

bool NavigationFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (m_enabled
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel
            || event->type() == QEvent::MouseButtonPress))
        return handle(event, watched);
    return QObject::eventFilter(watched, event);
}

} // namespace tonquil
