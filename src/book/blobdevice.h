// One value of an SQLite database file as a read-only, random-access device. The bytes stay in
// the file and are read as they are asked for, so a book of any size never lies whole in memory.
#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

struct sqlite3;
struct sqlite3_blob;

namespace tonquil {

class BlobDevice : public QIODevice
{
    Q_OBJECT
public:
    // Opens the BLOB or text in `column` of the row of `table` with this rowid, through a
    // read-only connection of the device's own. Null when it cannot be opened (error says why),
    // e.g. for a NULL or a number.
    static std::unique_ptr<BlobDevice> fromDatabase(const QString &databaseFile, const QString &table,
                                                    const QString &column, qint64 rowid,
                                                    QString *error = nullptr);
    ~BlobDevice() override;

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    BlobDevice(sqlite3 *connection, sqlite3_blob *blob);

    sqlite3 *m_connection;
    sqlite3_blob *m_blob;
    qint64 m_size;
};

} // namespace tonquil
