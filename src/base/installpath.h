// Where the program and its companions are installed: the per-user settings store, else beside the executable.
#pragma once

#include <QString>

namespace tonquil {

// The executable's folder, ending in '/'.
QString executableFolder();

// The install folder that goes with an executable's folder (ending in '/'): the
// folder itself when it holds the book database (a folder install, as on Windows),
// else sharedDataRelativePath() from it when that exists (a system-wide install),
// else the folder itself, so a missing book is reported where a folder install keeps it.
QString installFolderBeside(const QString &exeFolder);

// Where a system-wide install keeps the install folder, relative to bin/; ends in '/'.
QString sharedDataRelativePath();

// installFolderBeside() of this executable: where the help documents lie.
QString programDataFolder();

// The "InstallPath" value of Norvane/<product> in the per-user settings store;
// empty when the store, the value or its text is missing.
QString storedInstallPath(const QString &product);

// The reader's install folder, always ending in '/'. A folder given on the command
// line wins and keeps the store unread; an empty stored value falls back to
// programDataFolder(): a bare root folder never holds the book.
QString installFolder();

// The book folder of this run (from the command line), or empty to clear it.
void setCommandLineBookFolder(const QString &folder);
// A run on a book folder given on the command line neither reads nor writes the
// per-user settings store.
bool settingsStoreLeftAlone();

// Joins a folder and a trailing separator.
QString withTrailingSeparator(QString folder);

} // namespace tonquil
