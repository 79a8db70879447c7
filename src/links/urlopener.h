// Opens a link's address or file with the desktop's own program; tests watch it through a seam.
#pragma once

#include <QUrl>
#include <functional>

namespace tonquil {

// What a link's address opens. Links come from a database anyone can replace,
// so only web (http, https) and mail addresses open, and files of the course:
// existing files inside folder, after resolving links and "..", that are
// neither programs (execute bit) nor desktop entries. A text that reads as a
// web address (www.…, host.domain/…) gets https://. Everything else is refused.
struct LinkTarget
{
    QUrl url;             // empty when nothing opens
    bool refused = false; // the address names something the reader will not open
};
LinkTarget resolveLink(const QString &text, const QString &folder);

// Opens it in the default browser or viewer, never through a shell.
void openExternal(const QUrl &url);

// Replaces the desktop (tests); an empty function restores it.
void setExternalOpener(std::function<void(const QUrl &)> opener);

} // namespace tonquil
