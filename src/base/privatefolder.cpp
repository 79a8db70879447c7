/*
 * Creates a folder or takes an existing one, opens it, and examines the open descriptor before
 * keeping it. open() sets m_fd and m_path only after every check has passed; heldEntryPath() then
 * builds paths on that descriptor until close() or the destructor releases it.
 */
#include "base/privatefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tonquil {

PrivateFolder::~PrivateFolder()
{
    close();
}

bool PrivateFolder::open(const QString &path, QString *error)
{
    // Comes first, so a failed open() leaves nothing held, not the previous folder.
    close();
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray name = QFile::encodeName(path);
    // mkpath() makes only the parents; the folder itself is created as 0700, so it is never open
    // wider, even briefly. One that exists already is accepted here and judged by the checks
    // below.
    if (!QDir().mkpath(QFileInfo(path).path()) || (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST))
        return fail(QCoreApplication::translate("Reader", "%1 cannot be created").arg(path));
    // O_NOFOLLOW: a link put in the folder's place must not lead the files elsewhere. Every
    // check below is made on the folder that stays open, not on whatever has the name later.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno == ELOOP || errno == ENOTDIR
                   ? fail(QCoreApplication::translate("Reader", "%1 is not a folder").arg(path))
                   : fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat info;
    QString why;
    if (::fstat(fd, &info) != 0)
        why = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISDIR(info.st_mode))
        why = QCoreApplication::translate("Reader", "%1 is not a folder").arg(path);
    else if (info.st_uid != ::geteuid())
        why = QCoreApplication::translate("Reader", "%1 belongs to another user").arg(path);
    else if ((info.st_mode & 0777) != 0700)
        why = QCoreApplication::translate("Reader", "%1 is open to other users").arg(path);
    // The descriptor is not in m_fd yet, so close() would not release it.
    if (!why.isEmpty()) {
        ::close(fd);
        return fail(why);
    }
    m_fd = fd;
    m_path = path;
    return true;
}

void PrivateFolder::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

QString PrivateFolder::heldEntryPath(const QString &name) const
{
    Q_ASSERT(m_fd >= 0);
    // With the process id instead of "self", the path means this folder in another process too.
    return QStringLiteral("/proc/%1/fd/%2/").arg(QCoreApplication::applicationPid()).arg(m_fd) + name;
}

} // namespace tonquil
