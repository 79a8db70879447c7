#include "controls/pagebox.h"

#include "controls/counterfont.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace tonquil {

PageBox::PageBox(QWidget *parent)
    : QLineEdit(QStringLiteral("0"), parent)
{
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::ClickFocus); // not reachable with Tab
    setCursor(Qt::IBeamCursor);
    connect(this, &QLineEdit::textChanged, this, [this] { fitFont(); });
}

void PageBox::setCounterText(const QString &text)
{
    m_counter = text;
    setText(text);
}

void PageBox::restoreCounter()
{
    if (text() != m_counter)
        setText(m_counter);
}

void PageBox::mousePressEvent(QMouseEvent *event)
{
    clear();
    QLineEdit::mousePressEvent(event);
}

void PageBox::focusInEvent(QFocusEvent *event)
{
    clear();
    QLineEdit::focusInEvent(event);
}

void PageBox::focusOutEvent(QFocusEvent *event)
{
    // A number typed without Enter would name a page that is not shown.
    restoreCounter();
    QLineEdit::focusOutEvent(event);
}

void PageBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT pageEntered(text());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        restoreCounter();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PageBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    fitFont();
}

void PageBox::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange && !m_fitting)
        fitFont();
}

void PageBox::fitFont()
{
    // The room the line edit leaves for text: its contents less its own side margins.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect textRect = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int room = textRect.width() - textMargins().left() - textMargins().right() - 4;
    m_fitting = true;
    // The box's own font follows the window's; only the size is ours to choose.
    setFont(QFont());
    const QFont inherited = font();
    setFont(tonquil::fitCounterFont(inherited, text().isEmpty() ? m_counter : text(), room));
    m_fitting = false;
}

} // namespace tonquil
