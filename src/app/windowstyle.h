// The program's window styles: style sheets compiled into the resources, chosen by name.
#pragma once

#include <QString>

namespace tonquil {

// The style sheet registered under a name (matched without regard to case); empty when none is.
QString registeredStyleSheet(const QString &name);

// Applies a registered style to the whole application. An unknown name shows
// an error box and keeps the default look.
bool applyWindowStyle(const QString &name);

inline constexpr char16_t programStyleName[] = u"DARedaruva";

} // namespace tonquil
