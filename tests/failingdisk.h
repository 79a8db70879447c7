// Writes that fail part-way as on a full disk: a small tmpfs filled up (where this
// machine lets the test mount one), or a file size limit the kernel puts on every
// write of this process (always available).
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class FailingDisk
{
public:
    enum Kind { FullTmpfs, FileSizeLimit };

    explicit FailingDisk(Kind kind)
        : m_kind(kind)
    {
    }
    ~FailingDisk()
    {
        release();
        if (m_mounted && QProcess::execute(QStringLiteral("umount"), {m_dir.path()}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
    }

    // Empty when the folder is ready; else why this kind of disk cannot be had here.
    QString prepare()
    {
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        if (m_kind == FileSizeLimit)
            return {};
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=64k"),
                     QStringLiteral("tmpfs"), m_dir.path()});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            return QStringLiteral("mounting a tmpfs is not allowed here: %1")
                .arg(QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
        m_mounted = true;
        return {};
    }

    QString folder() const { return m_dir.path(); }

    // From now on a file cannot grow beyond `room` bytes (the limit), or the whole
    // disk has about `room` bytes left (rounded down to whole pages).
    bool fill(qint64 room)
    {
        if (m_kind == FileSizeLimit) {
            m_oldSignal = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of killing the test
            getrlimit(RLIMIT_FSIZE, &m_oldLimit);
            rlimit limit = m_oldLimit;
            limit.rlim_cur = rlim_t(room);
            m_limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
            return m_limited;
        }
        QFile filler(m_dir.filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
        filler.close();
        return room == 0 || filler.resize(qMax<qint64>(0, filler.size() - room));
    }

    void release()
    {
        if (m_limited) {
            setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldSignal);
            m_limited = false;
        }
        if (m_mounted)
            QFile::remove(m_dir.filePath(QStringLiteral(".filler")));
    }

    // The folder's files apart from the filler.
    QStringList files() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

private:
    Kind m_kind;
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_oldLimit{};
    void (*m_oldSignal)(int) = SIG_DFL;
};

} // namespace testsupport
