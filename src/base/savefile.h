// Files written whole or not at all, through a name that is replaced, never followed.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace tonquil {

// Writes a new file beside the target (created afresh, never through a link) and
// renames it over the target's name only once every byte is known to be on the
// disk: a link at that name is replaced, not followed. Until then, and after any
// failure, the old entry stays as it was.
class WholeFileWriter
{
public:
    explicit WholeFileWriter(const QString &path);
    // The entry name inside a folder held open by folderFd, which must outlive the writer.
    WholeFileWriter(int folderFd, const QString &name);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    // mode: the new file's permissions when no file of this user's is there to copy them from.
    bool open(int mode = 0666);
    // False once any write has failed; later writes are dropped.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes, syncs and checks the size on disk before replacing the target.
    bool commit();
    // Drops what was written; the target is not touched.
    void discard();

    // After a commit, the file now at the name, open for reading and writing until the
    // writer goes; -1 before.
    int committedHandle() const { return m_committed ? m_fd : -1; }

    qint64 written() const { return m_written; }
    QString errorString() const { return m_error; }

private:
    bool failWith(const QString &error);
    bool failWithErrno();
    void closeFile();

    QString m_folder;
    QString m_name;
    int m_folderFd = -1;
    bool m_ownsFolderFd = false;
    int m_fd = -1;
    QByteArray m_tempName;
    QString m_error;
    qint64 m_written = 0;
    bool m_failed = false;
    bool m_committed = false;
};

// The steps of a commit that a disk can fail after every write went through.
enum class CommitStep { Sync, Rename };

// Makes a commit's step fail with the errno the function gives for it (0: the step runs),
// as a disk does that no test can break on demand; an empty function restores the disk.
void setCommitFault(std::function<int(CommitStep)> fault);

// The whole of bytes at path, or the old file untouched and false with the reason.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error);

} // namespace tonquil
