// The folder of the user's own that holds the reader's instance socket, out of other users' reach.
#pragma once

#include <QString>
#include <QStringList>

namespace tonquil {

// The session's runtime folder (XDG_RUNTIME_DIR) when it is the user's and closed to others;
// else "norvane-tonquil-<uid>" in the temporary folder, made for the user and used only while
// it is theirs, a real folder and closed to others (another user may have made it first);
// else a folder in the user's own cache folder. Only a folder where a socket named with
// nameBytes more bytes still fits is taken. Empty when none will do; `refused` then says why
// each was passed over. Unix only: elsewhere socket names are private to the session already.
QString privateRuntimeFolder(qsizetype nameBytes, QStringList *refused = nullptr);

} // namespace tonquil
