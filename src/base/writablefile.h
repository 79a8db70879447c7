// Where a file the program writes lives: its own folder when that can be written, else the per-user data folder.
#pragma once

#include <QString>

namespace tonquil {

// folder + name when the file can be written there, else the same name in the
// per-user data folder (created on demand). folder ends in '/'. An entry at the
// name that is not this user's own (a link or a file another user put there)
// is neither written through nor replaced: the per-user folder is used instead.
QString writableFilePath(const QString &folder, const QString &name);

// True when an entry at path, a link or a file, was put there by another user
// (neither this user nor the system's administrator): not to be read or written.
bool isOtherUsersEntry(const QString &path);

// The name in the per-user data folder; the folder is not created.
QString perUserFilePath(const QString &name);

// The per-user folder of downloaded installers.
QString downloadFolderPath();

} // namespace tonquil
