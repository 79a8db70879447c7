// The program's window styles: style sheets compiled into the resources, chosen by name.
#pragma once

#include <QString>

#include <optional>

namespace tonquil {

// The style sheet registered under a name (matched without regard to case); empty when none is.
QString registeredStyleSheet(const QString &name);

// Applies a registered style to the whole application. An unknown name keeps
// the default look and returns the error text for the caller to show.
std::optional<QString> applyWindowStyle(const QString &name);

inline constexpr char16_t programStyleName[] = u"DARedaruva";

} // namespace tonquil
