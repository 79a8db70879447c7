// Every plain message box of the program passes through here, so tests can answer them.
#pragma once

#include <QMessageBox>
#include <functional>

namespace tonquil {

using MessageHandler = std::function<QMessageBox::StandardButton(
        QWidget *parent, const QString &text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)>;

// Replaces the real boxes (tests); an empty handler restores them.
void setMessageHandler(MessageHandler handler);

// A plain-text message box with the application title as its caption.
QMessageBox::StandardButton showMessage(QWidget *parent, const QString &text,
                                        QMessageBox::Icon icon = QMessageBox::NoIcon,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// A message box with its own caption (a question such as "New Update Available").
QMessageBox::StandardButton showTitledMessage(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::Icon icon = QMessageBox::NoIcon,
                                              QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Everything a message box shows, for tests that check captions too.
struct MessageRequest
{
    QWidget *parent = nullptr;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};
using MessageRequestHandler = std::function<QMessageBox::StandardButton(const MessageRequest &)>;

// Answers every box, titled or not, ahead of the plain handler (tests); an empty handler removes it.
void setMessageRequestHandler(MessageRequestHandler handler);

// The program's title, caption of its message boxes and name of its running instance.
inline constexpr char16_t applicationTitle[] = u"Norvane Tonquil v1.0";

} // namespace tonquil
