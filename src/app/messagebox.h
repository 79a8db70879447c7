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

// The program's title, caption of its message boxes and name of its running instance.
inline constexpr char16_t applicationTitle[] = u"Norvane Tonquil v1.0";

} // namespace tonquil
