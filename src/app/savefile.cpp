/*
 * Replaces a file in one step through QSaveFile, and prepares folders for a single user. A
 * WholeFileWriter goes through open(), then write() calls that count their bytes, then commit(),
 * which checks that count before the rename. The first failure drops the temporary file and sets
 * m_failed, so later writes and commits return false and the first reason stays readable until the
 * next open().
 */
#include "app/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tonquil {

WholeFileWriter::WholeFileWriter(const QString &path)
    : m_file(path)
{
}

// A writer that leaves scope without commit() gives up its data; after a successful commit the
// file is closed and nothing is left to do.
WholeFileWriter::~WholeFileWriter()
{
    if (m_file.isOpen())
        discard();
}

bool WholeFileWriter::open()
{
    m_written = 0;
    m_failed = false;
    m_error.clear();
    if (!m_file.open(QIODevice::WriteOnly))
        return failWith(m_file.errorString());
    return true;
}

bool WholeFileWriter::write(const char *data, qint64 size)
{
    if (m_failed)
        return false;
    if (m_file.write(data, size) != size)
        return failWith(m_file.errorString());
    m_written += size;
    return true;
}

bool WholeFileWriter::commit()
{
    if (m_failed || !m_file.isOpen()) {
        discard();
        return false;
    }
    // QSaveFile::commit() ignores a failure of its last buffered write (a full
    // disk), so every byte is pushed out and checked here first.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return failWith(m_file.errorString());
#ifdef Q_OS_UNIX
    // Some file systems only report a full disk when the data is synced.
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return failWith(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    // The size means something only after the flush above: if 5000 bytes were written and the file
    // holds 4096, the old target is kept.
    if (m_file.size() != m_written)
        return failWith(QCoreApplication::translate("Reader", "only %1 of %2 bytes reached the disk").arg(m_file.size()).arg(m_written));
    // This is the rename. A failure here does not go through failWith(), because QSaveFile has
    // closed the file by now and there is nothing to discard.
    if (!m_file.commit()) {
        m_error = m_file.errorString();
        m_failed = true;
        return false;
    }
    return true;
}

void WholeFileWriter::discard()
{
    if (!m_file.isOpen())
        return;
    // Cancelling has to come first: commit() on its own would rename the partial file over the
    // target.
    m_file.cancelWriting();
    m_file.commit(); // removes the file written beside the target
}

bool WholeFileWriter::failWith(const QString &error)
{
    m_failed = true;
    m_error = error.isEmpty() || error == u"Unknown error" ? QCoreApplication::translate("Reader", "the file could not be written whole")
                                                           : error;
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

bool makePrivateFolder(const QString &path, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QDir().mkpath(path))
        return fail(QCoreApplication::translate("Reader", "%1 cannot be created").arg(path));
#ifdef Q_OS_UNIX
    // lstat: a link put in the folder's place must not lead the files elsewhere.
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        return fail(QCoreApplication::translate("Reader", "%1 is not a folder").arg(path));
    // Ownership is settled before the mode is touched, so a process running as root does not
    // change another user's folder.
    if (info.st_uid != ::geteuid())
        return fail(QCoreApplication::translate("Reader", "%1 belongs to another user").arg(path));
    // Other modes are set to 0700: 0755 loses the access of others, and 0500 regains the owner's
    // write permission.
    if ((info.st_mode & 0777) != 0700 && ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
#else
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return fail(QCoreApplication::translate("Reader", "%1 is not a folder").arg(path));
#endif
    return true;
}

} // namespace tonquil
