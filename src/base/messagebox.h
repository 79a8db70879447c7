// Every plain message box of the program passes through here, so tests can answer them.
#pragma once

#include <QMessageBox>
#include <functional>

namespace tonquil {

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
using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest &)>;

// Answers every box instead of showing it (tests); an empty handler restores the real boxes.
void setMessageHandler(MessageHandler handler);

// The program's title, caption of its message boxes and name of its running instance.
inline constexpr char16_t applicationTitle[] = u"Norvane Tonquil v1.0";

} // namespace tonquil
