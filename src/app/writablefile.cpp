#include "app/writablefile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace tonquil {

QString perUserFilePath(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/' + name;
}

QString downloadFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/installers");
}

QString writableFilePath(const QString &folder, const QString &name)
{
    const QString beside = folder + name;
    const QFileInfo existing(beside);
    // Permission bits do not tell the whole story (read-only mounts, ACLs): try it.
    // A folder in the file's place looks writable but can never become the file.
    QTemporaryFile probe(folder + name + QStringLiteral("-XXXXXX.tmp"));
    if (probe.open() && (!existing.exists() || (existing.isFile() && existing.isWritable())))
        return beside;
    const QString perUser = perUserFilePath(name);
    QDir().mkpath(QFileInfo(perUser).path());
    return perUser;
}

} // namespace tonquil
