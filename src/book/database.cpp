#include "book/database.h"

#include "book/blobdevice.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace tonquil {

const QString BookDatabase::connectionName = QStringLiteral("dbMain");
QStringList BookDatabase::schema()
{
    return {
        QStringLiteral("CREATE TABLE datab (id INTEGER PRIMARY KEY AUTOINCREMENT, libro BLOB, language VARCHAR(50), "
                       "tipo VARCHAR(1))"),
        QStringLiteral("CREATE TABLE links (id INTEGER PRIMARY KEY AUTOINCREMENT, page INTEGER, x INTEGER, y INTEGER, "
                       "xx INTEGER, yy INTEGER, irpagina INTEGER, url VARCHAR(255), libroID INTEGER)"),
        QStringLiteral("CREATE TABLE config (idioma INTEGER, effecto INTEGER, lastpage INTEGER)"),
    };
}

QString BookDatabase::missingDatabaseMessage()
{
    return QCoreApplication::translate("Reader", "Error in program. Re-install it...");
}

QString BookDatabase::inUseMessage(const QString &file)
{
    return QCoreApplication::translate("Reader", "The book is in use by another program. Close that program and "
                                                 "try again.\n\nThe book database: %1")
            .arg(QDir::toNativeSeparators(file));
}

namespace {

// How long a read waits for another program's write to end, as the book's own reads do.
constexpr int lockWaitMs = tonquil::BlobDevice::lockWaitMs;

// Whether SQLite refused because another connection holds the file locked.
bool lockedOut(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && ((code & 0xff) == 5 /* SQLITE_BUSY */ || (code & 0xff) == 6 /* SQLITE_LOCKED */);
}

// The hourglass while the database works.
struct WaitCursor
{
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

struct TableCheck
{
    const char *sql;
    QStringList columns;
};

// The tables the reader needs, with the columns each one must have. Only the columns are
// read, never a row: a row of datab is a whole book.
const TableCheck startCursors[] = {
    {"select * from datab limit 0", {"id", "libro", "language", "tipo"}},
    {"select * from config limit 0", {"idioma", "effecto", "lastpage"}},
    {"select * from links limit 0", {"id", "page", "x", "y", "xx", "yy", "irpagina", "url", "libroID"}},
};

QString damaged(const QString &file, const QString &why)
{
    return BookDatabase::missingDatabaseMessage()
           + QCoreApplication::translate("Reader", "\n\nThe book database %1 cannot be read: %2.").arg(file, why);
}

} // namespace

BookDatabase::BookDatabase(QObject *parent)
    : QObject(parent)
{
}

BookDatabase::~BookDatabase()
{
    {
        QSqlDatabase connection = QSqlDatabase::database(connectionName, false);
        if (connection.isValid())
            connection.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

std::optional<QString> BookDatabase::openInFolder(const QString &installFolder)
{
    WaitCursor wait;
    m_fileName = installFolder + QStringLiteral("datadb.db");
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    if (!QFileInfo(m_fileName).isFile())
        return missingDatabaseMessage()
               + QCoreApplication::translate("Reader", "\n\nThe book database %1 was not found.")
                         .arg(QDir::toNativeSeparators(m_fileName));

    auto fail = [this](const QString &why, bool inUse = false) {
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
        return inUse ? inUseMessage(m_fileName) : damaged(m_fileName, why);
    };
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        connection.setDatabaseName(m_fileName);
        // The reader never writes the book database.
        connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs));
        if (!connection.open())
            return fail(connection.lastError().text());
    }
    QSqlDatabase connection = QSqlDatabase::database(connectionName, false);
    for (const TableCheck &check : startCursors) {
        QSqlQuery query(connection);
        query.setForwardOnly(true);
        if (!query.exec(QString::fromLatin1(check.sql)))
            return fail(query.lastError().text(), lockedOut(query.lastError()));
        const QSqlRecord record = query.record();
        for (const QString &column : check.columns) {
            if (record.indexOf(column) < 0) {
                const QString table = QString::fromLatin1(check.sql).section(u' ', 3, 3, QString::SectionSkipEmpty);
                return fail(QCoreApplication::translate("Reader", "the table %1 has no column %2").arg(table, column));
            }
        }
        query.finish();
    }
    return std::nullopt;
}

std::optional<BookDatabase::Book> BookDatabase::findBook(int idlibro, QString *error, bool *inUse)
{
    if (inUse)
        *inUse = false;
    const auto heldByAnother = [this, error, inUse] {
        if (error)
            *error = inUseMessage(m_fileName);
        if (inUse)
            *inUse = true;
        return std::nullopt;
    };
    WaitCursor wait;
    QSqlDatabase connection = QSqlDatabase::database(connectionName, false);
    // The wanted row's rowid first, else the last row's; then that one row's book alone, read
    // in place. Selecting the ids only keeps the driver from copying any book.
    struct Row
    {
        qint64 rowid = 0;
        int id = 0;
    };
    std::optional<Row> found;
    bool locked = false;
    auto lookUp = [&connection, &found, &locked, error](const QString &sql, const QVariant &id) {
        QSqlQuery query(connection);
        query.setForwardOnly(true);
        query.prepare(sql);
        if (id.isValid())
            query.addBindValue(id);
        if (!query.exec()) {
            if (error)
                *error = query.lastError().text();
            locked = lockedOut(query.lastError());
            return false;
        }
        if (query.next())
            found = Row{query.value(0).toLongLong(), query.value(1).toInt()};
        // Finished at once, so no read lock outlasts the look-up.
        query.finish();
        return true;
    };
    if (!lookUp(QStringLiteral("select rowid, id from datab where id = ? order by rowid limit 1"), idlibro))
        return locked ? heldByAnother() : std::nullopt;
    if (!found && !lookUp(QStringLiteral("select rowid, id from datab order by rowid desc limit 1"), QVariant()))
        return locked ? heldByAnother() : std::nullopt;
    if (!found) {
        if (error)
            *error = QCoreApplication::translate("Reader", "the book database holds no book");
        return std::nullopt;
    }
    const qint64 rowid = found->rowid;
    bool blobLocked = false;
    Book book{found->id, tonquil::BlobDevice::fromDatabase(m_fileName, QStringLiteral("datab"), QStringLiteral("libro"),
                                                           rowid, nullptr, &blobLocked)};
    if (blobLocked)
        return heldByAnother();
    if (!book.libro) {
        // A value that cannot be read in place (a NULL, a number) is small: the driver's copy
        // does no harm, and the loader says what is wrong with it.
        QSqlQuery value(connection);
        value.setForwardOnly(true);
        value.prepare(QStringLiteral("select libro from datab where rowid = ?"));
        value.addBindValue(rowid);
        QByteArray bytes;
        if (!value.exec() && lockedOut(value.lastError()))
            return heldByAnother();
        if (value.next())
            bytes = value.value(0).toByteArray();
        value.finish();
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        book.libro = std::move(buffer);
    }
    return book;
}

QList<LinkRow> BookDatabase::linksOf(int bookId, int page, QString *error) const
{
    QList<LinkRow> rows;
    QSqlQuery Query1(QSqlDatabase::database(connectionName, false));
    Query1.setForwardOnly(true);
    Query1.prepare(QStringLiteral("select * from links where libroid = ? and page = ?"));
    Query1.addBindValue(bookId);
    Query1.addBindValue(page);
    if (!Query1.exec()) {
        // The page just shows without links; the log keeps why.
        qWarning("The links of page %d of book %d could not be read: %s", page, bookId,
                 qPrintable(Query1.lastError().text()));
        if (error)
            *error = Query1.lastError().text();
        return rows;
    }
    // The rows are outside input: numbers are held to ranges the geometry can
    // work with, and the address to the column's declared size.
    auto number = [&Query1](const char *column, qint64 limit) {
        return int(std::clamp(Query1.value(QLatin1StringView(column)).toLongLong(), -limit, limit));
    };
    while (Query1.next()) {
        LinkRow row;
        row.x = number("x", maxLinkUnits);
        row.y = number("y", maxLinkUnits);
        row.xx = number("xx", maxLinkUnits);
        row.yy = number("yy", maxLinkUnits);
        row.irpagina = number("irpagina", std::numeric_limits<int>::max());
        row.url = Query1.value(QStringLiteral("url")).toString().left(maxLinkUrlLength);
        rows.append(row);
    }
    Query1.finish();
    return rows;
}

} // namespace tonquil
