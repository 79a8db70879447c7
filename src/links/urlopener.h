// Opens a link's address or file with the desktop's own program; tests watch it through a seam.
#pragma once

#include <QUrl>
#include <functional>

namespace tonquil {

// The address or file a link names, as a URL: a text with a scheme stays as
// written, an absolute path is that file, a relative one an existing file inside
// folder (never above it); else a text that reads as a web address (www.…,
// host.domain/…) gets https://, and anything else names nothing (empty URL).
QUrl linkTarget(const QString &text, const QString &folder);

// Opens it in the default browser or viewer, never through a shell.
void openExternal(const QUrl &url);

// Replaces the desktop (tests); an empty function restores it.
void setExternalOpener(std::function<void(const QUrl &)> opener);

} // namespace tonquil
