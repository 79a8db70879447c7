/*
 * Empties itself on a click or on gaining focus, so typing starts afresh, and on Enter passes its
 * text on unparsed.
 */
#include "flipbook/pagebox.h"

#include <QKeyEvent>

PageBox::PageBox(QWidget *parent)
    : QLineEdit(QStringLiteral("0"), parent)
{
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::ClickFocus); // not reachable with Tab
    setCursor(Qt::IBeamCursor);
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

void PageBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Returning here keeps Enter from QLineEdit, so its returnPressed is not emitted.
        Q_EMIT pageEntered(text());
        return;
    }
    QLineEdit::keyPressEvent(event);
}
