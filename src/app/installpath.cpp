/*
 * Finds the install folder in the per-user settings, with the executable's folder as the fallback,
 * and gives both the same ending.
 */
#include "app/installpath.h"

#include <QCoreApplication>
#include <QSettings>

namespace tonquil {

QString withTrailingSeparator(QString folder)
{
    // Stopping at one character keeps the root "/" whole. "/opt/x//" becomes "/opt/x/", but an
    // empty string becomes "/", so GetInstallPath tests for empty first.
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

QString storedInstallPath(const QString &product)
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"), product);
    return store.value(QStringLiteral("InstallPath")).toString().trimmed();
}

QString GetInstallPath()
{
    const QString stored = storedInstallPath(QStringLiteral("NorvaneTonquil"));
    return stored.isEmpty() ? executableFolder() : withTrailingSeparator(stored);
}

} // namespace tonquil
