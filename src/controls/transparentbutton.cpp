#include "controls/transparentbutton.h"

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
}

QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Tooltips guess at rich text; escaped text inside a paragraph is always shown as written.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}
