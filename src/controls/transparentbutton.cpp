#include "controls/transparentbutton.h"

#include <QKeyEvent>
#include <QPainter>

namespace tonquil {

TransparentButton::TransparentButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TransparentButton::setPlainHint(const QString &text)
{
    m_hint = text;
    setToolTip(plainToolTip(text));
    setAccessibleName(text.trimmed());
}

void TransparentButton::setShowsStates(bool on)
{
    m_showsStates = on;
    // A button that shows itself can be reached with Tab too; a link stays out of the way.
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    update();
}

void TransparentButton::paintEvent(QPaintEvent *)
{
    if (!m_showsStates)
        return;
    QPainter p(this);
    if (!isEnabled())
        p.fillRect(rect(), QColor(0, 0, 0, 150)); // dimmed: nothing to do here now
    else if (isDown())
        p.fillRect(rect(), QColor(0, 0, 0, 90));
    else if (underMouse())
        p.fillRect(rect(), QColor(255, 255, 255, 40));
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 255, 255, 200), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void TransparentButton::keyPressEvent(QKeyEvent *event)
{
    // Enter presses a focused button as the space bar does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TransparentButton::enterEvent(QEnterEvent *event)
{
    if (m_showsStates)
        update();
    QAbstractButton::enterEvent(event);
}

void TransparentButton::leaveEvent(QEvent *event)
{
    if (m_showsStates)
        update();
    QAbstractButton::leaveEvent(event);
}

QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Tooltips guess at rich text; escaped text inside a paragraph is always shown as written.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace tonquil
