// Where a file the program writes lives: its own folder when that can be written, else the per-user data folder.
#pragma once

#include <QString>

namespace tonquil {

// folder + name when the file can be written there, else the same name in the
// per-user data folder (created on demand). folder ends in '/'.
QString writableFilePath(const QString &folder, const QString &name);

// The name in the per-user data folder; the folder is not created.
QString perUserFilePath(const QString &name);

// The per-user folder of downloaded installers.
QString downloadFolderPath();

} // namespace tonquil
