// Where the program and its companions are installed: the per-user settings store, else the executable's folder.
#pragma once

#include <QString>

namespace tonquil {

// The executable's folder, ending in '/'.
QString executableFolder();

// The "InstallPath" value of Norvane/<product> in the per-user settings store;
// empty when the store, the value or its text is missing.
QString storedInstallPath(const QString &product);

// The reader's install folder, always ending in '/'. An empty stored value
// falls back to the executable's folder: a bare root folder never holds the book.
QString GetInstallPath();

// Joins a folder and a trailing separator.
QString withTrailingSeparator(QString folder);

} // namespace tonquil
