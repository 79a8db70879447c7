/*
 * Answers message box requests in one of two ways: a handler that has been set receives the
 * request and its answer is returned, otherwise a modal box runs and returns the button pressed.
 * Both show functions end in showTitledMessage(), the one place where the handler is consulted.
 */
#include "base/messagebox.h"

#include "base/centredmessagebox.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace tonquil {

static MessageHandler &handler()
{
    static MessageHandler h;
    return h;
}

void setMessageHandler(MessageHandler h)
{
    handler() = std::move(h);
}

QMessageBox::StandardButton showMessage(QWidget *parent, const QString &text, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons)
{
    return showTitledMessage(parent, QString::fromUtf16(applicationTitle), text, icon, buttons);
}

QMessageBox::StandardButton showTitledMessage(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    if (handler())
        return handler()({parent, title, text, icon, buttons});
    CentredMessageBox box(icon, title, text, buttons, parent);
    // Otherwise a text that looks like markup would be rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    // The box must take the keyboard, even when no window of ours had it before.
    QTimer::singleShot(0, &box, [&box] {
        // Runs from the event loop that exec() starts, once the box is shown.
        box.raise();
        box.activateWindow();
    });
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace tonquil
