#include "base/writablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tonquil {

QString perUserFilePath(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/' + name;
}

QString downloadFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/installers");
}

bool isOtherUsersEntry(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && info.st_uid != ::geteuid() && info.st_uid != 0;
}

// The whole-file writer renames a new file over the name: that needs the user's own
// entry there (or none), since a sticky folder keeps other users' entries from being
// replaced, and a file of someone else's is not ours to overwrite.
static bool mayReplace(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT;
    if (info.st_uid != ::geteuid())
        return false;
    if (S_ISLNK(info.st_mode))
        return true; // replaced by the file, never followed
    // A folder in the file's place can never become the file; a read-only file is the user's say.
    return S_ISREG(info.st_mode) && ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

QString writableFilePath(const QString &folder, const QString &name)
{
    const QString beside = folder + name;
    // Permission bits do not tell the whole story (read-only mounts, ACLs): try it.
    QTemporaryFile probe(folder + name + QStringLiteral("-XXXXXX.tmp"));
    if (probe.open() && mayReplace(beside))
        return beside;
    const QString perUser = perUserFilePath(name);
    QDir().mkpath(QFileInfo(perUser).path());
    return perUser;
}

} // namespace tonquil
