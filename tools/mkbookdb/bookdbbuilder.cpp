/*
 * Builds one SQLite database file from PDF books and an optional CSV table of link boxes. run()
 * reads the options, loads the books, checks the link rows against them and only then has
 * writeDatabase() store the lot. The books must be loaded before the links are parsed, because
 * loadBook() supplies the page counts that bound the page numbers in the table. Steps that can
 * fail return an error text, with an empty string for success, and run() stops at the first one.
 * The database is filled in a temporary file and renamed over the target at the end, so a failed
 * build leaves an earlier target as it was.
 */
#include "bookdbbuilder.h"

#include "book/database.h"
#include "pdf/pdfdocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace tonquil;

namespace tonquil::mkbookdb {

namespace {

// The order matters as well as the names: parseLinks() reads the fields by position, 0 to 5 as
// integers, 6 as the optional page to turn to and 7 as the optional url.
const QStringList linksHeader = {
    QStringLiteral("libroID"), QStringLiteral("page"), QStringLiteral("x"), QStringLiteral("y"),
    QStringLiteral("xx"), QStringLiteral("yy"), QStringLiteral("irpagina"), QStringLiteral("url")};

// The url column is VARCHAR(255); SQLite would not enforce it, the reader might.
constexpr int maxUrlLength = 255;

// Accepts only an optional minus sign and ASCII digits. Leaves value alone if the text does not
// have that form.
bool parsePlainInt(const QString &text, int *value)
{
    // toInt() alone would also take "+7" or " 7".
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+$"));
    if (!plain.match(text).hasMatch())
        return false;
    // The pattern sets no limit on length, so toInt() still has to catch overflow: 2147483648
    // matches but does not fit an int.
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

// Splits one line into fields, RFC 4180 style. Fields never span lines, so an
// open quote at the end of the line is an error rather than a line break.
QString splitCsvLine(const QString &line, QStringList *fields)
{
    fields->clear();
    qsizetype i = 0;
    const qsizetype n = line.size();
    // Each pass reads one field and stops at its comma or at the end of the line. A trailing comma
    // leads to one more pass, which adds an empty field: "7," gives "7" and "". Rows with an empty
    // last column depend on this to reach the full field count.
    while (true) {
        QString field;
        if (i < n && line.at(i) == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line.at(i) == u'"') {
                    // A doubled quote stands for one quote inside the field, so "a""b" in quotes
                    // yields a"b. This must be tested before the closing quote, or the field would
                    // end at the first of the pair.
                    if (i + 1 < n && line.at(i + 1) == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += line.at(i++);
            }
            if (!closed)
                return QStringLiteral("unterminated quote in field %1").arg(fields->size() + 1);
            // Only a comma or the end of the line may follow the closing quote; the shared code
            // below relies on that when it steps over the comma.
            if (i < n && line.at(i) != u',')
                return QStringLiteral("unexpected text after the closing quote of field %1")
                        .arg(fields->size() + 1);
        } else {
            while (i < n && line.at(i) != u',') {
                if (line.at(i) == u'"')
                    return QStringLiteral("quote inside unquoted field %1").arg(fields->size() + 1);
                field += line.at(i++);
            }
        }
        fields->append(field);
        if (i >= n)
            return {};
        ++i; // the comma
    }
}

QString sqlError(const QString &what, const QSqlError &error)
{
    return QStringLiteral("%1: %2").arg(what, error.text());
}

} // namespace

// Fills book only when the whole argument is valid; on an error it is left as it was. The page
// count and the bytes come later, from loadBook().
QString parseBookArgument(const QString &argument, BookSpec *book)
{
    const QStringList parts = argument.split(u':');
    if (parts.size() < 4)
        return QStringLiteral("--book %1: expected <id>:<language>:<tipo>:<file.pdf>").arg(argument);
    int id = 0;
    if (!parsePlainInt(parts.at(0), &id) || id <= 0)
        return QStringLiteral("--book %1: the id must be a positive integer").arg(argument);
    const QString language = parts.at(1);
    if (language.isEmpty() || language.size() > 50)
        return QStringLiteral("--book %1: the language must be 1 to 50 characters").arg(argument);
    const QString tipo = parts.at(2);
    if (tipo.size() != 1)
        return QStringLiteral("--book %1: the tipo must be a single character").arg(argument);
    // The path is the last part and may contain colons itself, so the remaining pieces are joined
    // again: 3:English:A:C:/b.pdf splits into five parts and gives the path C:/b.pdf.
    const QString path = parts.mid(3).join(u':');
    if (path.isEmpty())
        return QStringLiteral("--book %1: no PDF file given").arg(argument);
    book->id = id;
    book->language = language;
    book->tipo = tipo;
    book->path = path;
    return {};
}

// Needs the path from parseBookArgument() and fills in the bytes and the page count. The bytes may
// already be set when an error is returned, so a caller should then drop the book.
QString loadBook(BookSpec *book)
{
    const QFileInfo info(book->path);
    if (!info.exists())
        return QStringLiteral("%1: no such file").arg(book->path);
    if (!info.isFile())
        return QStringLiteral("%1: not a file").arg(book->path);
    QFile file(book->path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(book->path, file.errorString());
    book->bytes = file.readAll();
    // Tested before the full parse so that a file of another kind gets a plain message.
    if (!book->bytes.startsWith("%PDF-"))
        return QStringLiteral("%1: not a PDF file").arg(book->path);
    PdfDocument document;
    if (!document.loadFromData(book->bytes))
        return QStringLiteral("%1: %2").arg(book->path, document.errorString());
    book->pageCount = document.pageCount();
    return {};
}

// Turns the CSV text into rows, all or nothing: the first bad line empties rows and its number
// goes into the error. The books must have been through loadBook(), since page and irpagina are
// checked against their page counts.
QString parseLinks(const QByteArray &csv, const QString &fileName,
                   const QList<BookSpec> &books, QList<LinkRow> *rows)
{
    rows->clear();
    QMap<int, int> pageCounts;
    for (const BookSpec &book : books)
        pageCounts.insert(book.id, book.pageCount);

    QString text = QString::fromUtf8(csv);
    // A byte order mark left in front would make the header comparison fail.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(u'\n');

    auto fail = [&](int lineNumber, const QString &what) {
        rows->clear();
        return QStringLiteral("%1:%2: %3").arg(fileName).arg(lineNumber).arg(what);
    };

    bool sawHeader = false;
    QStringList fields;
    for (int index = 0; index < lines.size(); ++index) {
        const int lineNumber = index + 1;
        QString line = lines.at(index);
        // Lines are split at the line feed alone, so files with CRLF endings leave a carriage
        // return here.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!sawHeader) {
            if (line != linksHeader.join(u','))
                return fail(lineNumber, QStringLiteral("the header must be \"%1\"").arg(linksHeader.join(u',')));
            sawHeader = true;
            continue;
        }
        // The newline that ends the file leaves an empty last piece after the split; blank lines
        // in between are skipped too, but still count for the line numbers.
        if (line.isEmpty())
            continue;
        if (const QString error = splitCsvLine(line, &fields); !error.isEmpty())
            return fail(lineNumber, error);
        if (fields.size() != linksHeader.size())
            return fail(lineNumber, QStringLiteral("%1 fields, expected %2")
                                            .arg(fields.size()).arg(linksHeader.size()));

        // The first six columns are all mandatory integers. Negative ones parse here and are
        // refused by the range checks below.
        int numbers[6] = {};
        for (int f = 0; f < 6; ++f) {
            if (!parsePlainInt(fields.at(f), &numbers[f]))
                return fail(lineNumber, QStringLiteral("%1 is not an integer: \"%2\"")
                                                .arg(linksHeader.at(f), fields.at(f)));
        }
        LinkRow row;
        row.libroId = numbers[0];
        row.page = numbers[1];
        row.x = numbers[2];
        row.y = numbers[3];
        row.xx = numbers[4];
        row.yy = numbers[5];

        // Must come before the lookup, which would give a page count of 0 for an unknown id.
        if (!pageCounts.contains(row.libroId))
            return fail(lineNumber, QStringLiteral("libroID %1 names no given book").arg(row.libroId));
        const int pageCount = pageCounts.value(row.libroId);
        // Pages count from 0, so a book of 243 pages takes 0 to 242.
        if (row.page < 0 || row.page >= pageCount)
            return fail(lineNumber, QStringLiteral("page %1 is outside the book's pages 0..%2")
                                            .arg(row.page).arg(pageCount - 1));
        // xx is the right edge, not a width, and may lie exactly on the page's edge. An empty box
        // such as 10 .. 10 is refused. The same holds for y and yy.
        if (row.x < 0 || row.xx > PageUnitsWidth || row.x >= row.xx)
            return fail(lineNumber, QStringLiteral("x %1 .. xx %2 must satisfy 0 <= x < xx <= %3")
                                            .arg(row.x).arg(row.xx).arg(PageUnitsWidth));
        if (row.y < 0 || row.yy > PageUnitsHeight || row.y >= row.yy)
            return fail(lineNumber, QStringLiteral("y %1 .. yy %2 must satisfy 0 <= y < yy <= %3")
                                            .arg(row.y).arg(row.yy).arg(PageUnitsHeight));

        const QString &target = fields.at(6);
        // An empty field leaves irpagina null, which keeps "no target" apart from a link to page
        // 0.
        if (!target.isEmpty()) {
            int page = 0;
            if (!parsePlainInt(target, &page))
                return fail(lineNumber, QStringLiteral("irpagina is not an integer: \"%1\"").arg(target));
            if (page < 0 || page >= pageCount)
                return fail(lineNumber, QStringLiteral("irpagina %1 is outside the book's pages 0..%2")
                                                .arg(page).arg(pageCount - 1));
            row.irpagina = page;
        }
        const QString &url = fields.at(7);
        if (!url.isEmpty()) {
            if (url.size() > maxUrlLength)
                return fail(lineNumber, QStringLiteral("the url is longer than %1 characters").arg(maxUrlLength));
            row.url = url;
        }
        // A row may have both a page and a url, but one without either would do nothing when
        // clicked.
        if (row.irpagina.isNull() && row.url.isNull())
            return fail(lineNumber, QStringLiteral("the link has neither irpagina nor url"));
        rows->append(row);
    }
    if (!sawHeader)
        return fail(1, QStringLiteral("the file is empty"));
    return {};
}

// Only advises: run() puts these lines in the log and still writes the database.
QStringList crowdedPageWarnings(const QList<LinkRow> &rows)
{
    // The map is sorted by its key, so the warnings come out by book and then by page.
    QMap<std::pair<int, int>, int> perPage;
    for (const LinkRow &row : rows)
        ++perPage[{row.libroId, row.page}];
    QStringList warnings;
    for (auto page = perPage.cbegin(); page != perPage.cend(); ++page) {
        if (page.value() > ManyLinksOnAPage)
            warnings.append(QStringLiteral("warning: book %1, page %2 has %3 link rows; check that they are all meant")
                                    .arg(page.key().first).arg(page.key().second).arg(page.value()));
    }
    return warnings;
}

// Expects rows that parseLinks() has checked, and does not check them again. Returns an empty
// string once the new file is in place under outPath.
QString writeDatabase(const QString &outPath, const QList<BookSpec> &books,
                      const QList<LinkRow> &links)
{
    const QFileInfo target(outPath);
    if (!target.absoluteDir().exists())
        return QStringLiteral("%1: the folder does not exist").arg(target.absolutePath());

    // Built beside the target so the final rename stays within one file system.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temp.open())
        return QStringLiteral("%1: %2").arg(temp.fileTemplate(), temp.errorString());
    // The generated name exists only after open() has replaced the XXXXXX.
    const QString tempPath = temp.fileName();
    temp.close(); // SQLite takes an empty file for a new database

    // A connection name of its own keeps this apart from the application's default connection.
    const QString connection = QStringLiteral("tonquil_mkbookdb");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(tempPath);
        if (!db.open()) {
            error = sqlError(tempPath, db.lastError());
        } else {
            QSqlQuery query(db);
            // Serves as the predicate of all_of() below, so the schema stops at the first
            // statement that fails and error keeps its text.
            auto exec = [&](const QString &sql) {
                if (!query.exec(sql))
                    error = sqlError(sql, query.lastError());
                return error.isEmpty();
            };
            // The schema and all rows go into one transaction, which also spares SQLite a sync to
            // disk for each insert.
            if (!db.transaction())
                error = sqlError(QStringLiteral("begin"), db.lastError());
            const QStringList schema = BookDatabase::schema();
            if (error.isEmpty() && std::all_of(schema.begin(), schema.end(), exec)) {
                // Prepared once and run for each book. The values are bound by position, so the
                // addBindValue() calls must keep the order of the column list.
                query.prepare(QStringLiteral("INSERT INTO datab (id, libro, language, tipo) VALUES (?, ?, ?, ?)"));
                for (const BookSpec &book : books) {
                    query.addBindValue(book.id);
                    // The PDF itself is stored in the row, not its path.
                    query.addBindValue(book.bytes);
                    query.addBindValue(book.language);
                    query.addBindValue(book.tipo);
                    if (!query.exec()) {
                        error = sqlError(QStringLiteral("book %1").arg(book.id), query.lastError());
                        break;
                    }
                }
            }
            if (error.isEmpty()) {
                query.prepare(QStringLiteral("INSERT INTO links (page, x, y, xx, yy, irpagina, url, libroID) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
                for (const LinkRow &link : links) {
                    query.addBindValue(link.page);
                    query.addBindValue(link.x);
                    query.addBindValue(link.y);
                    query.addBindValue(link.xx);
                    query.addBindValue(link.yy);
                    // A missing target or url is bound as a typed null, so the column holds NULL
                    // rather than 0 or an empty text.
                    query.addBindValue(link.irpagina.isNull() ? QVariant(QMetaType::fromType<int>()) : link.irpagina);
                    query.addBindValue(link.url.isNull() ? QVariant(QMetaType::fromType<QString>()) : link.url);
                    query.addBindValue(link.libroId);
                    if (!query.exec()) {
                        error = sqlError(QStringLiteral("link"), query.lastError());
                        break;
                    }
                }
            }
            // Releases the statement, since one still active can keep SQLite from committing.
            query.finish();
            if (error.isEmpty() && !db.commit())
                error = sqlError(QStringLiteral("commit"), db.lastError());
            if (!error.isEmpty())
                db.rollback();
            // Drops the query's hold on the connection before it closes. Together with the end of
            // this block, which destroys db, it lets removeDatabase() run without Qt warning that
            // the connection is still in use.
            query = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);

    if (error.isEmpty()) {
        // A temporary file is private to its owner; the database is an ordinary file.
        const QFileDevice::Permissions permissions = target.exists()
                ? QFile::permissions(target.absoluteFilePath())
                : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        // Set before the rename, so the file has its final mode when it appears under the target
        // name. An existing target passes on its own permissions; a new one gets 0644.
        QFile::setPermissions(tempPath, permissions);
        // rename(2) replaces the target in one step: readers see the old file or the new one.
        std::error_code ec;
        // QFile::rename() would refuse to overwrite an existing target. The error_code form
        // reports a failure without throwing.
        std::filesystem::rename(QFile::encodeName(tempPath).toStdString(),
                                QFile::encodeName(target.absoluteFilePath()).toStdString(), ec);
        if (ec)
            error = QStringLiteral("%1: %2").arg(outPath, QString::fromStdString(ec.message()));
    }
    if (!error.isEmpty()) {
        QFile::remove(tempPath);
        // SQLite names its rollback journal after the database, and an aborted write may leave one
        // behind.
        QFile::remove(tempPath + QStringLiteral("-journal"));
    }
    return error;
}

// Checks every input before writing anything. Lines are added to log as the steps succeed, so
// after an error it may hold those of the earlier steps.
QString run(const QStringList &arguments, QStringList *log)
{
    QString outPath;
    QString linksPath;
    QList<BookSpec> books;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        const bool takesValue = arg == u"--out" || arg == u"--book" || arg == u"--links";
        if (!takesValue)
            return QStringLiteral("unknown argument %1").arg(arg);
        if (i + 1 >= arguments.size())
            return QStringLiteral("%1 needs a value").arg(arg);
        // Moves i on to the value, so the loop does not take it for an option.
        const QString value = arguments.at(++i);
        if (arg == u"--out") {
            outPath = value;
        } else if (arg == u"--links") {
            linksPath = value;
        } else {
            // Books add up over repeated --book options, while a later --out or --links replaces
            // the earlier one.
            BookSpec book;
            if (const QString error = parseBookArgument(value, &book); !error.isEmpty())
                return error;
            books.append(book);
        }
    }
    if (outPath.isEmpty())
        return QStringLiteral("no --out given");
    if (books.isEmpty())
        return QStringLiteral("no --book given");
    // parseLinks() finds a book by its id alone, so two books with one id would share a single
    // page count. This is caught before any PDF is read.
    QSet<int> ids;
    for (const BookSpec &book : books) {
        if (ids.contains(book.id))
            return QStringLiteral("book id %1 is given twice").arg(book.id);
        ids.insert(book.id);
    }

    // Taken by reference because loadBook() fills in the elements that parseLinks() and
    // writeDatabase() use later.
    for (BookSpec &book : books) {
        if (const QString error = loadBook(&book); !error.isEmpty())
            return error;
        log->append(QStringLiteral("book %1 (%2): %3, %4 pages")
                            .arg(book.id).arg(book.language, QFileInfo(book.path).fileName())
                            .arg(book.pageCount));
    }

    QList<LinkRow> links;
    // Without --links the list stays empty, and the database is written with books but no link
    // rows.
    if (!linksPath.isEmpty()) {
        QFile file(linksPath);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("%1: %2").arg(linksPath, file.errorString());
        if (const QString error = parseLinks(file.readAll(), QFileInfo(linksPath).fileName(), books, &links);
            !error.isEmpty())
            return error;
        log->append(QStringLiteral("links: %1").arg(links.size()));
        log->append(crowdedPageWarnings(links));
    }

    if (const QString error = writeDatabase(outPath, books, links); !error.isEmpty())
        return error;
    log->append(QStringLiteral("wrote %1").arg(outPath));
    return {};
}

} // namespace tonquil::mkbookdb
