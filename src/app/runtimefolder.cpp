#include "app/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace tonquil {

#ifdef Q_OS_UNIX

namespace {

enum class Making { CheckOnly, Make, MakeAndTighten };

// Why the folder will not do, or empty when it is the user's own and closed to others.
QString refusal(const QString &folder, qsizetype nameBytes, Making making)
{
    const QByteArray path = QFile::encodeName(folder);
    // The socket's whole path must fit an address, its ending zero included.
    if (path.size() + 1 + nameBytes >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return folder + QStringLiteral(": the path is too long for a socket");
    struct stat info;
    if (::lstat(path.constData(), &info) != 0) {
        if (errno != ENOENT || making == Making::CheckOnly)
            return folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        if (making == Making::MakeAndTighten)
            QDir().mkpath(QFileInfo(folder).path());
        // Made closed from the start: there is no moment when another user could enter.
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        if (::lstat(path.constData(), &info) != 0)
            return folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode))
        return folder + QStringLiteral(": not a folder");
    if (info.st_uid != ::geteuid())
        return folder + QStringLiteral(": it belongs to another user");
    if ((info.st_mode & 077) != 0) {
        // In the user's own cache folder nobody else can have made it: closing it is safe.
        // In a shared folder it may have been open to others for a while: not trusted.
        if (making != Making::MakeAndTighten || ::chmod(path.constData(), 0700) != 0)
            return folder + QStringLiteral(": other users can reach it");
    }
    return {};
}

} // namespace

QString privateRuntimeFolder(qsizetype nameBytes, QStringList *refused)
{
    const QString session = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    const QString shared = QDir::tempPath() + QStringLiteral("/norvane-tonquil-%1").arg(::geteuid());
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const struct
    {
        QString folder;
        Making making;
    } candidates[] = {
        {session, Making::CheckOnly},
        {shared, Making::Make},
        {cache.isEmpty() ? QString() : cache + QStringLiteral("/norvane-tonquil-runtime"), Making::MakeAndTighten},
    };
    for (const auto &candidate : candidates) {
        if (candidate.folder.isEmpty() || !QDir::isAbsolutePath(candidate.folder))
            continue;
        const QString why = refusal(candidate.folder, nameBytes, candidate.making);
        if (why.isEmpty())
            return candidate.folder;
        if (refused)
            refused->append(why);
    }
    return {};
}

#else

QString privateRuntimeFolder(qsizetype, QStringList *)
{
    return {};
}

#endif

} // namespace tonquil
