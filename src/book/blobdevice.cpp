#include "book/blobdevice.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>

#include <sqlite3.h>

#include <algorithm>

namespace tonquil {

// Each read opens the value and closes it again, and the read transaction that holds the
// file's shared lock ends with it: between reads the book builder, or any writer, may take
// the file. What is read once is kept a while in stretches of this size, so the engine's
// small reads stay cheap: it goes back and forth between the cross-reference table at the
// end of a book and the objects it points at.
static constexpr qint64 chunkBytes = 256 * 1024;
static constexpr int keptChunks = 8;

static bool lockedOut(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

static unsigned dataVersionOf(sqlite3 *connection)
{
    unsigned version = 0;
    sqlite3_file_control(connection, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

std::unique_ptr<BlobDevice> BlobDevice::fromDatabase(const QString &databaseFile, const QString &table,
                                                     const QString &column, qint64 rowid, QString *error,
                                                     bool *inUse)
{
    auto fail = [error, inUse](sqlite3 *connection, int code, const QString &why) {
        if (error)
            *error = why;
        if (inUse)
            *inUse = lockedOut(code);
        sqlite3_close(connection);
        return nullptr;
    };
    sqlite3 *connection = nullptr;
    // The PDF engine reads on the view's render threads too: the connection serialises them.
    const int opened = sqlite3_open_v2(QFile::encodeName(databaseFile).constData(), &connection,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        return fail(connection, opened, connection ? QString::fromUtf8(sqlite3_errmsg(connection))
                                                   : QString::fromUtf8(sqlite3_errstr(opened)));
    }
    sqlite3_busy_timeout(connection, lockWaitMs);
    // Each read walks the value's chain of pages from its start. Read through the file's
    // mapping, a walk costs a few microseconds; through the page cache, whose default size
    // holds only the first 2 MB of a book, it reads the file again page by page: 5 ms a
    // read on a 6 MB book, most of its opening. SQLite maps no more than the file holds.
    sqlite3_exec(connection, "PRAGMA mmap_size=2147418112", nullptr, nullptr, nullptr);
    const QByteArray tableName = table.toUtf8();
    const QByteArray columnName = column.toUtf8();
    sqlite3_blob *blob = nullptr;
    const int code = sqlite3_blob_open(connection, "main", tableName.constData(), columnName.constData(), rowid, 0, &blob);
    if (code != SQLITE_OK)
        return fail(connection, code, QString::fromUtf8(sqlite3_errmsg(connection)));
    const qint64 size = sqlite3_blob_bytes(blob);
    const unsigned version = dataVersionOf(connection);
    sqlite3_blob_close(blob);
    std::unique_ptr<BlobDevice> device(new BlobDevice(connection, tableName, columnName, rowid, size, version));
    // The engine's reads jump about the file: QIODevice's own buffer would only be thrown away.
    device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return device;
}

BlobDevice::BlobDevice(sqlite3 *connection, const QByteArray &table, const QByteArray &column, qint64 rowid,
                       qint64 size, unsigned dataVersion)
    : m_connection(connection)
    , m_table(table)
    , m_column(column)
    , m_rowid(rowid)
    , m_size(size)
    , m_dataVersion(dataVersion)
{
}

BlobDevice::~BlobDevice()
{
    sqlite3_close(m_connection);
}

bool BlobDevice::readAt(char *data, qint64 count, qint64 offset)
{
    sqlite3_blob *blob = nullptr;
    if (sqlite3_blob_open(m_connection, "main", m_table.constData(), m_column.constData(), m_rowid, 0, &blob)
        != SQLITE_OK) {
        setErrorString(QString::fromUtf8(sqlite3_errmsg(m_connection)));
        return false;
    }
    // Written over since the book was opened: its bytes would not fit the ones read before.
    if (dataVersionOf(m_connection) != m_dataVersion || sqlite3_blob_bytes(blob) != m_size) {
        sqlite3_blob_close(blob);
        setErrorString(QCoreApplication::translate("Reader", "the book database was changed while the book was open"));
        return false;
    }
    // A value's size fits an int in SQLite, so both casts are exact.
    const int code = sqlite3_blob_read(blob, data, int(count), int(offset));
    if (code != SQLITE_OK)
        setErrorString(QString::fromUtf8(sqlite3_errmsg(m_connection)));
    sqlite3_blob_close(blob);
    return code == SQLITE_OK;
}

qint64 BlobDevice::readData(char *data, qint64 maxSize)
{
    const qint64 start = pos();
    const qint64 count = std::clamp<qint64>(m_size - start, 0, maxSize);
    if (count == 0)
        return 0;
    QMutexLocker lock(&m_chunkLock);
    if (count >= chunkBytes)
        return readAt(data, count, start) ? count : -1;
    // A small read may straddle two stretches.
    for (qint64 done = 0; done < count;) {
        const qint64 at = start + done;
        const QByteArray *chunk = chunkHolding(at);
        if (!chunk)
            return -1;
        const qint64 inChunk = at % chunkBytes;
        const qint64 n = std::min(count - done, chunk->size() - inChunk);
        std::copy_n(chunk->constData() + inChunk, n, data + done);
        done += n;
    }
    return count;
}

const QByteArray *BlobDevice::chunkHolding(qint64 offset)
{
    const qint64 start = offset - offset % chunkBytes;
    const auto found = std::find_if(m_chunks.begin(), m_chunks.end(),
                                    [start](const Chunk &chunk) { return chunk.start == start; });
    if (found != m_chunks.end()) {
        // The most recently used stretch stands first; the last one goes when a new one comes.
        std::rotate(m_chunks.begin(), found, found + 1);
        return &m_chunks.front().bytes;
    }
    QByteArray bytes(std::min(chunkBytes, m_size - start), Qt::Uninitialized);
    if (!readAt(bytes.data(), bytes.size(), start))
        return nullptr;
    if (m_chunks.size() >= keptChunks)
        m_chunks.pop_back();
    m_chunks.insert(m_chunks.begin(), {start, std::move(bytes)});
    return &m_chunks.front().bytes;
}

qint64 BlobDevice::writeData(const char *, qint64)
{
    return -1;
}

} // namespace tonquil
