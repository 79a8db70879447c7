#include "book/blobdevice.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>

namespace tonquil {

std::unique_ptr<BlobDevice> BlobDevice::fromDatabase(const QString &databaseFile, const QString &table,
                                                     const QString &column, qint64 rowid, QString *error)
{
    auto fail = [error](sqlite3 *connection, const QString &why) {
        if (error)
            *error = why;
        sqlite3_close(connection);
        return nullptr;
    };
    sqlite3 *connection = nullptr;
    // The PDF engine reads on the view's render threads too: the connection serialises them.
    const int opened = sqlite3_open_v2(QFile::encodeName(databaseFile).constData(), &connection,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        return fail(connection, connection ? QString::fromUtf8(sqlite3_errmsg(connection))
                                           : QString::fromUtf8(sqlite3_errstr(opened)));
    }
    sqlite3_blob *blob = nullptr;
    if (sqlite3_blob_open(connection, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid,
                          0, &blob)
        != SQLITE_OK) {
        return fail(connection, QString::fromUtf8(sqlite3_errmsg(connection)));
    }
    std::unique_ptr<BlobDevice> device(new BlobDevice(connection, blob));
    // The engine's reads jump about the file: a read buffer would only be thrown away.
    device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return device;
}

BlobDevice::BlobDevice(sqlite3 *connection, sqlite3_blob *blob)
    : m_connection(connection)
    , m_blob(blob)
    , m_size(sqlite3_blob_bytes(blob))
{
}

BlobDevice::~BlobDevice()
{
    sqlite3_blob_close(m_blob);
    sqlite3_close(m_connection);
}

qint64 BlobDevice::readData(char *data, qint64 maxSize)
{
    const qint64 start = pos();
    const qint64 count = std::clamp<qint64>(m_size - start, 0, maxSize);
    if (count == 0)
        return 0;
    // A value's size fits an int in SQLite, so both casts are exact.
    if (sqlite3_blob_read(m_blob, data, int(count), int(start)) != SQLITE_OK) {
        setErrorString(QString::fromUtf8(sqlite3_errmsg(m_connection)));
        return -1;
    }
    return count;
}

qint64 BlobDevice::writeData(const char *, qint64)
{
    return -1;
}

} // namespace tonquil
