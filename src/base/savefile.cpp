/*
 * Writes to a randomly named temporary file in the target's folder, then syncs it, checks its size
 * and renames it over the target. The order is open(), any number of write() calls, commit(). A
 * failure in any of them ends in failWith(), which keeps the reason and removes the temporary
 * file; write() and commit() then return false until open() starts afresh. An open m_fd without
 * m_committed means a temporary file that still has to be removed.
 */
#include "base/savefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tonquil {

static QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

static std::function<int(CommitStep)> &commitFault()
{
    static std::function<int(CommitStep)> fault;
    return fault;
}

void setCommitFault(std::function<int(CommitStep)> fault)
{
    commitFault() = std::move(fault);
}

// True, with errno set, when the step is made to fail.
static bool faultAt(CommitStep step)
{
    const int error = commitFault() ? commitFault()(step) : 0;
    if (error != 0)
        errno = error;
    return error != 0;
}

WholeFileWriter::WholeFileWriter(const QString &path)
    : m_folder(QFileInfo(path).path())
    , m_name(QFileInfo(path).fileName())
{
}

WholeFileWriter::WholeFileWriter(int folderFd, const QString &name)
    : m_name(name)
    , m_folderFd(folderFd)
{
}

WholeFileWriter::~WholeFileWriter()
{
    // discard() needs the folder descriptor for its unlinkat(), so that one is closed last.
    // closeFile() is for a committed file, which discard() leaves open.
    discard();
    closeFile();
    if (m_ownsFolderFd)
        ::close(m_folderFd);
}

bool WholeFileWriter::open(int mode)
{
    discard();
    closeFile();
    m_written = 0;
    m_failed = false;
    m_committed = false;
    m_error.clear();
    // A slash would lead openat() out of the folder; a path ending in '/' has an empty name.
    if (m_name.isEmpty() || m_name.contains(u'/'))
        return failWith({});
    if (m_folderFd < 0) {
        m_folderFd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_folderFd < 0)
            return failWithErrno();
        // Marks the descriptor as the writer's own to close; one passed to the constructor stays
        // the caller's.
        m_ownsFolderFd = true;
    }
    const QByteArray name = QFile::encodeName(m_name);
    // The user's own file keeps its permissions, as an edit in place would.
    struct stat old;
    const bool keepMode = ::fstatat(m_folderFd, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0
                          && S_ISREG(old.st_mode) && old.st_uid == ::geteuid();
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Only a name already taken (EEXIST) is worth another try. The target "a.txt" gets a temporary
    // name such as "a.txt.k3ZbQ9".
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_tempName = name + '.';
        for (int i = 0; i < 6; ++i)
            m_tempName += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        // O_EXCL and O_NOFOLLOW: a fresh file of ours, whatever another user put in the folder.
        m_fd = ::openat(m_folderFd, m_tempName.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        keepMode ? 0600 : mode);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
        return failWithErrno();
    // The file starts as 0600, so nobody else can open it before the old permissions are set.
    // fchmod() also ignores the umask, which would trim a mode given to openat().
    if (keepMode && ::fchmod(m_fd, old.st_mode & 07777) != 0)
        return failWithErrno();
    return true;
}

bool WholeFileWriter::write(const char *data, qint64 size)
{
    if (m_failed || m_fd < 0 || m_committed)
        return false;
    qint64 done = 0;
    while (done < size) {
        // May take fewer bytes than asked: if 4 of 10 are written, the next round offers the
        // remaining 6 from data + 4.
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? failWithErrno() : failWith({});
        done += n;
    }
    m_written += size;
    return true;
}

bool WholeFileWriter::commit()
{
    if (m_failed || m_fd < 0 || m_committed) {
        discard();
        return false;
    }
    // Some file systems only report a full disk when the data is synced.
    if ((faultAt(CommitStep::Sync) || ::fsync(m_fd) != 0) && errno != EINVAL && errno != ENOTSUP)
        return failWithErrno();
    struct stat info;
    if (::fstat(m_fd, &info) != 0)
        return failWithErrno();
    // m_written counts only the write() calls that completed, so the file must be exactly this
    // long.
    if (info.st_size != m_written)
        return failWith(QCoreApplication::translate("Reader", "only %1 of %2 bytes reached the disk").arg(info.st_size).arg(m_written));
    // The rename replaces whatever entry has the name, a link included, and never writes through it.
    if (faultAt(CommitStep::Rename) || ::renameat(m_folderFd, m_tempName.constData(), m_folderFd, QFile::encodeName(m_name).constData()) != 0)
        return failWithErrno();
    // From here on discard() does nothing: the temporary name is gone, and m_fd stays open for
    // committedHandle().
    m_committed = true;
    return true;
}

void WholeFileWriter::discard()
{
    if (m_fd < 0 || m_committed)
        return;
    ::unlinkat(m_folderFd, m_tempName.constData(), 0);
    closeFile();
}

void WholeFileWriter::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool WholeFileWriter::failWithErrno()
{
    // The text is made before failWith() calls discard(), whose system calls may change errno.
    return failWith(errnoText(errno));
}

bool WholeFileWriter::failWith(const QString &error)
{
    m_failed = true;
    m_error = error.isEmpty() ? QCoreApplication::translate("Reader", "the file could not be written whole") : error;
    discard();
    return false;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    WholeFileWriter file(path);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace tonquil
