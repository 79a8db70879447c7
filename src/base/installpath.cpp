/*
 * Decides which folder the program works from: the one given on the command line, else the stored
 * install path, else one found from the executable's place. Folders are returned with a closing
 * '/', so a file name can be appended directly.
 */
#include "base/installpath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tonquil {

namespace {
// Set once at the start, before any window asks for the install folder.
QString &commandLineBookFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString withTrailingSeparator(QString folder)
{
    // Stops at one character so that the root "/" survives; "/books//" becomes "/books/". An empty
    // folder would turn into "/", so callers whose folder may be empty test for that first.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString executableFolder()
{
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString sharedDataRelativePath()
{
    return QStringLiteral(TONQUIL_SHARED_DATA_RELATIVE);
}

QString installFolderBeside(const QString &exeFolder)
{
    const QString own = withTrailingSeparator(exeFolder);
    // A database beside the executable wins over the shared folder.
    if (QFileInfo::exists(own + QStringLiteral("datadb.db")))
        return own;
    const QString shared = QDir::cleanPath(own + sharedDataRelativePath());
    // Without a shared folder the executable's own is the answer, even though it holds no
    // database.
    return QFileInfo(shared).isDir() ? withTrailingSeparator(shared) : own;
}

QString programDataFolder()
{
    return installFolderBeside(executableFolder());
}

QString storedInstallPath(const QString &product)
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"), product);
    return store.value(QStringLiteral("InstallPath")).toString().trimmed();
}

bool settingsStoreLeftAlone()
{
    return !commandLineBookFolder().isEmpty();
}

void setCommandLineBookFolder(const QString &folder)
{
    // Made absolute now, so a later change of the working directory does not move it.
    commandLineBookFolder() = folder.isEmpty() ? QString() : withTrailingSeparator(QDir(folder).absolutePath());
}

QString installFolder()
{
    if (!commandLineBookFolder().isEmpty())
        return commandLineBookFolder();
    const QString stored = storedInstallPath(QStringLiteral("NorvaneTonquil"));
    return stored.isEmpty() ? programDataFolder() : withTrailingSeparator(stored);
}

} // namespace tonquil
