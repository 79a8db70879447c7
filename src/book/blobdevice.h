// One value of an SQLite database file as a read-only, random-access device. The bytes stay in
// the file and are read as they are asked for, so a book of any size never lies whole in memory.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QMutex>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3;

namespace tonquil {

class BlobDevice : public QIODevice
{
    Q_OBJECT
public:
    // Opens the BLOB or text in `column` of the row of `table` with this rowid, through a
    // read-only connection of the device's own. Null when it cannot be opened (error says why,
    // and inUse whether another program holds the file locked), e.g. for a NULL or a number.
    static std::unique_ptr<BlobDevice> fromDatabase(const QString &databaseFile, const QString &table,
                                                    const QString &column, qint64 rowid,
                                                    QString *error = nullptr, bool *inUse = nullptr);
    ~BlobDevice() override;

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

    // How long a read waits for another program's write to end before it fails.
    static constexpr int lockWaitMs = 2000;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    BlobDevice(sqlite3 *connection, const QByteArray &table, const QByteArray &column, qint64 rowid, qint64 size,
               unsigned dataVersion);
    // Reads count bytes at offset, the value opened for this read alone.
    bool readAt(char *data, qint64 count, qint64 offset);

    sqlite3 *m_connection;
    const QByteArray m_table;
    const QByteArray m_column;
    const qint64 m_rowid;
    const qint64 m_size;
    // The file's data version when the value was first read: a change means other bytes.
    const unsigned m_dataVersion;

    // The stretch of chunkBytes that holds offset, read now unless it is one of the last
    // few read. Null when it cannot be read. Called with m_chunkLock held.
    const QByteArray *chunkHolding(qint64 offset);

    // The engine's reads are many and small: they are served from the stretches last read,
    // each starting at a multiple of their size, the most recently used first.
    struct Chunk
    {
        qint64 start;
        QByteArray bytes;
    };
    QMutex m_chunkLock;
    std::vector<Chunk> m_chunks;
};

} // namespace tonquil
