// Files written whole or not at all, and folders only their owner can reach.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace tonquil {

// Writes beside the target and renames over it only once every byte is known to
// be on the disk; until then, and after any failure, the old file stays as it was.
class WholeFileWriter
{
public:
    explicit WholeFileWriter(const QString &path);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    bool open();
    // False once any write has failed; later writes are dropped.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes, syncs and checks the size on disk before replacing the target.
    bool commit();
    // Drops what was written; the target is not touched.
    void discard();

    qint64 written() const { return m_written; }
    QString errorString() const { return m_error; }

private:
    bool failWith(const QString &error);

    QSaveFile m_file;
    QString m_error;
    qint64 m_written = 0;
    bool m_failed = false;
};

// The whole of bytes at path, or the old file untouched and false with the reason.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error);

// Creates path when missing and makes sure it is a real folder (no link) of this
// user that nobody else can enter; false with the reason when it is not.
bool makePrivateFolder(const QString &path, QString *error);

} // namespace tonquil
