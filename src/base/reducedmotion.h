// Whether the reader's desktop asks for less motion, as its own settings files say: GTK's
// gtk-enable-animations switched off (GNOME's tools write it there too), or KDE's animation
// speed set to instant. Qt 6.4 gives no such hint of its own.
#pragma once

#include <QString>

namespace tonquil {

// configHome: the user's configuration folder ($XDG_CONFIG_HOME, usually ~/.config).
bool prefersReducedMotion(const QString &configHome);

} // namespace tonquil
