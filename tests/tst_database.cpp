/*
 * Runs BookDatabase against real SQLite files: missing, damaged and locked ones, the choice of a
 * book row, the reading of its bytes and the links of a page. A test builds datadb.db in a shared
 * temporary folder, hands the folder to openInFolder, which yields a message on failure and
 * nothing on success, and then queries. Since init deletes the file before each test and each data
 * row, none depends on what another left behind. Two tests add a PdfDocument and a BookSession, to
 * check an open book while its file changes and a book opened ahead of the choice.
 */
#include "book/blobdevice.h"
#include "book/booksession.h"
#include "book/database.h"
#include "bookdbbuilder.h"
#include "pdf/pdfdocument.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <limits>
#include <QTest>

using namespace tonquil;

using namespace testsupport;

// Another program's connection to a database file, as the book builder or an SQLite shell holds one.
class OtherProgram
{
public:
    // Qt keeps connections in a registry by name, and adding a name again replaces the earlier
    // connection. A fresh UUID keeps this one apart from the reader's, so SQLite sees two separate
    // connections and their locks conflict as between programs.
    explicit OtherProgram(const QString &file)
        : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0")); // asks once, never waits
        db.open();
    }
    // Closing gives up the locks and rolls back an unfinished transaction. The handle is a
    // temporary that is gone before removeDatabase, which warns about a connection still in use if
    // a handle or query to it is alive.
    ~OtherProgram()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Empty when the statement ran, else SQLite's reason.
    QString exec(const QString &sql)
    {
        // The false keeps database() from opening a closed connection by itself. The query ends
        // with this call, but a transaction begun here stays with the connection until COMMIT or
        // the destructor.
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        return query.exec(sql) ? QString() : query.lastError().text();
    }

private:
    QString m_name;
};

// In the language tests row 3 is the English book and row 1 the Spanish one. Qt Test runs a slot
// once per row of the slot with the same name plus _data.
class TestDatabase : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path() + u'/'; }
    QString dbFile() const { return folder() + QStringLiteral("datadb.db"); }

private Q_SLOTS:
    // Removing a file that is not there only returns false, so the first run needs no special
    // case.
    void init() { QFile::remove(dbFile()); }

    void missingFileGivesTheReinstallMessageAndWritesNothing()
    {
        BookDatabase database;
        const auto failure = database.openInFolder(folder());
        QVERIFY(failure);
        QCOMPARE(*failure, QStringLiteral("Error in program. Re-install it...\n\nThe book database %1 was not found.")
                               .arg(QDir::toNativeSeparators(dbFile())));
        // SQLite by default creates a missing file when it opens one for writing, so a stray empty
        // database here would mean the reader did not open it read-only or check first.
        QVERIFY(!QFile::exists(dbFile()));
    }

    // The kind chooses how the file is built, and the reason is the part of the message that must
    // name that very damage.
    void damagedFilesAreRefusedWithAReason_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a database") << "garbage" << "file is not a database";
        QTest::newRow("empty file has no tables") << "empty" << "no such table: datab";
        QTest::newRow("links table missing") << "nolinks" << "no such table: links";
        QTest::newRow("config table missing") << "noconfig" << "no such table: config";
        QTest::newRow("libro column missing") << "nolibro" << "the table datab has no column libro";
        QTest::newRow("libroID column missing") << "nolibroid" << "the table links has no column libroID";
    }
    void damagedFilesAreRefusedWithAReason()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QStringList schema = defaultSchema();
        if (kind == u"garbage") {
            // These bytes lack the header that SQLite files begin with, so SQLite itself rejects
            // the file at the first read.
            QVERIFY(writeBytes(dbFile(), QByteArray(4096, 'x')));
        } else if (kind == u"empty") {
            // SQLite takes a file of zero length for a valid database without tables, so the
            // refusal has to come from the search for datab.
            QVERIFY(writeBytes(dbFile(), QByteArray()));
        } else {
            // The default schema lists datab at 0, links at 1 and config at 2. One kind applies
            // per run, so a removal never shifts an index that a later branch uses.
            if (kind == u"nolinks")
                schema.removeAt(1);
            if (kind == u"noconfig")
                schema.removeAt(2);
            // Only the name of the blob column differs from what the reader wants, so the table is
            // found and the column check alone can refuse it.
            if (kind == u"nolibro")
                schema[0] = QStringLiteral("CREATE TABLE datab (id INTEGER PRIMARY KEY, book BLOB, language TEXT, tipo TEXT)");
            if (kind == u"nolibroid")
                schema[1].replace(QStringLiteral("libroID"), QStringLiteral("bookID"));
            QVERIFY(makeBookDatabase(dbFile(), {}, {}, schema));
        }
        // Taken before the reader touches the file, to compare byte for byte afterwards.
        const QByteArray before = readBytes(dbFile());
        BookDatabase database;
        const auto failure = database.openInFolder(folder());
        QVERIFY(failure);
        QVERIFY2(failure->startsWith(QStringLiteral("Error in program. Re-install it...")), qPrintable(*failure));
        QVERIFY2(failure->contains(reason), qPrintable(*failure));
        QVERIFY(failure->contains(dbFile()));
        QCOMPARE(readBytes(dbFile()), before); // opened read-only
    }

    // A file another program holds locked is not damaged: the user hears that the book is in
    // use and to close that program, at the start and when a book is opened later.
    void bookHeldByAnotherProgramIsInUse_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("at the start") << true;
        QTest::newRow("when the book is opened") << false;
    }
    void bookHeldByAnotherProgramIsInUse()
    {
        QFETCH(bool, atStart);
        QVERIFY(makeBookDatabase(dbFile(), {{3, makePdf(2)}, {1, makePdf(3)}}));
        BookDatabase database;
        OtherProgram other(dbFile());
        const QString inUse = QStringLiteral("The book is in use by another program. Close that program and try "
                                             "again.\n\nThe book database: ")
                + QDir::toNativeSeparators(dbFile());
        if (atStart) {
            // With SQLite's rollback journal, an exclusive transaction shuts out readers as well
            // as writers, so even the first look at the tables fails.
            QCOMPARE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")), QString());
            const auto failure = database.openInFolder(folder());
            QVERIFY(failure);
            QCOMPARE(*failure, inUse);
            // The lock is still held here; the destructor of other closes its connection and so
            // ends the transaction.
            return;
        }
        QVERIFY(!database.openInFolder(folder()));
        // This also shows that the opened database keeps no lock: with a busy timeout of 0, a
        // shared lock left by the reader would make the statement fail at once.
        QCOMPARE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")), QString());
        QString error;
        bool held = false;
        // The held flag sets a busy file apart from other failures, such as a table without books,
        // for which findBook also returns nothing.
        QVERIFY(!database.findBook(3, &error, &held));
        QVERIFY(held);
        QCOMPARE(error, inUse);
        // Once the other program lets go, the same reader opens the book.
        QCOMPARE(other.exec(QStringLiteral("COMMIT")), QString());
        // The flag is still true from the refused call, so findBook has to clear it itself for the
        // next check to pass.
        QVERIFY2(database.findBook(3, &error, &held), qPrintable(error));
        QVERIFY(!held);
    }

    // A reader with a book open holds no lock between reads: another program can take the
    // file for writing, the book builder can replace it, and the open book still reads whole.
    void openBookLeavesTheFileFree()
    {
        // Four pages here against six in the replacement, so the page count tells which book is
        // open.
        const QByteArray english = makePdf(4);
        QVERIFY(makeBookDatabase(dbFile(), {{3, english}, {1, makePdf(2)}}));
        BookDatabase database;
        QVERIFY(!database.openInFolder(folder()));
        tonquil::PdfDocument document;
        tonquil::BookSession session(&database, &document);
        QString error;
        QCOMPARE(session.chooseLanguage(QStringLiteral("English"), &error), tonquil::BookSession::Choice::Opened);
        const QImage first = document.render(0, 200);
        QVERIFY(!first.isNull());
        // Runs a links query as well, since a statement left unfinished would keep a shared lock
        // and make the exclusive transaction below fail.
        session.linksOf(0);

        {
            // The inner block closes this connection before the file is replaced.
            OtherProgram other(dbFile());
            QCOMPARE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")), QString());
            QCOMPARE(other.exec(QStringLiteral("COMMIT")), QString());
        }
        // The reader reads on after the other program's turn.
        QVERIFY(!document.render(3, 200).isNull());

        tonquil::mkbookdb::BookSpec book;
        book.id = 3;
        book.language = QStringLiteral("English");
        book.tipo = QStringLiteral("E");
        book.bytes = makePdf(6);
        // The whole file is replaced while document and database are both still in use; an empty
        // result means success.
        QCOMPARE(tonquil::mkbookdb::writeDatabase(dbFile(), {book}, {}), QString());
        // The open book is the one it was; a book opened now is the new one.
        QCOMPARE(document.pageCount(), 4);
        // Compared with the picture taken before the replacement, so a mix of old and new bytes
        // would show.
        QCOMPARE(document.render(0, 200), first);
        // Page 2 is drawn for the first time here, so its content must still be available after
        // the replacement.
        QVERIFY(!document.render(2, 200).isNull());
        // The same BookDatabase, opened before the replacement, must now deliver the new bytes, so
        // a later lookup may not stay tied to the old file.
        const auto replaced = database.findBook(3, &error);
        QVERIFY2(replaced, qPrintable(error));
        QCOMPARE(replaced->libro->readAll(), book.bytes);
    }

    // The start opens the book its settings ask for ahead, while the windows are made;
    // choosing a language afterwards takes that book, or opens the one it names instead.
    void aBookOpenedAheadServesTheChoiceThatWantsIt_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("prepared");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("row");   // the row open after the choice; 0: none
        QTest::addColumn<QString>("error");
        const QString english = QStringLiteral("English");
        const QString spanish = QStringLiteral("Español");
        QTest::newRow("the same language") << QList<int>{3, 1} << english << english << 3 << QString();
        QTest::newRow("another language") << QList<int>{3, 1} << english << spanish << 1 << QString();
        // English asks for row 3, which is not there, so both the preparation and the choice must
        // settle on row 5.
        QTest::newRow("its row missing: the last row") << QList<int>{1, 5} << english << english << 5 << QString();
        QTest::newRow("a damaged book") << QList<int>{3, 1} << english << english << 0
                                        << QStringLiteral("The book (row 3) cannot be shown: ");
        QTest::newRow("no book to open ahead") << QList<int>{} << english << english << 0 << QString();
    }
    void aBookOpenedAheadServesTheChoiceThatWantsIt()
    {
        QFETCH(QList<int>, ids);
        QFETCH(QString, prepared);
        QFETCH(QString, chosen);
        QFETCH(int, row);
        QFETCH(QString, error);
        QList<BookFixture> books;
        // Book n gets n + 1 pages, so book 3 has 4 and book 1 has 2, and the page count alone
        // proves which one was opened. The damaged case gives row 3 a PDF header with no document
        // behind it.
        for (int id : ids)
            books.append({id, QTest::currentDataTag() == QByteArray("a damaged book") && id == 3 ? QByteArray("%PDF-1.4 torn")
                                                                                           : makePdf(id + 1)});
        QVERIFY(makeBookDatabase(dbFile(), books));
        BookDatabase database;
        QVERIFY(!database.openInFolder(folder()));
        tonquil::PdfDocument document;
        tonquil::BookSession session(&database, &document);
        session.prepareLanguage(prepared);
        // The torn book counts as begun too: its damage comes to light only when the language is
        // chosen. Without any row there is nothing to begin.
        QCOMPARE(document.loadBegun(), !ids.isEmpty());
        QString why;
        const auto choice = session.chooseLanguage(chosen, &why);
        // The choice ends the pending load in each case, whether it takes the prepared book, opens
        // another or fails.
        QVERIFY(!document.loadBegun());
        if (row == 0) {
            QCOMPARE(choice, tonquil::BookSession::Choice::Failed);
            QVERIFY(!document.isLoaded());
            QVERIFY2(why.startsWith(error), qPrintable(why));
            return;
        }
        QCOMPARE(choice, tonquil::BookSession::Choice::Opened);
        QCOMPARE(database.currentBookId(), row);
        QCOMPARE(document.pageCount(), row + 1);
        // Only the first book is opened ahead: once one is open, choosing opens the other.
        session.prepareLanguage(chosen == u"English" ? QStringLiteral("Español") : QStringLiteral("English"));
        QVERIFY(!document.loadBegun());
    }

    void rowSelection_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("loaded");
        QTest::newRow("english row") << QList<int>{1, 3} << 3 << 3;
        QTest::newRow("spanish row") << QList<int>{1, 3} << 1 << 1;
        // The fallback is not the nearest id, which would be 2. Row 5 is both the highest id and
        // the last one inserted.
        QTest::newRow("missing row falls back to the last") << QList<int>{1, 2, 5} << 3 << 5;
        QTest::newRow("only one row") << QList<int>{7} << 3 << 7;
    }
    void rowSelection()
    {
        QFETCH(QList<int>, ids);
        QFETCH(int, wanted);
        QFETCH(int, loaded);
        QList<BookFixture> books;
        // Plain text will do, as findBook hands over the bytes without parsing them; each text
        // carries its id, so the content can be checked as well as the number.
        for (int id : ids)
            books.append({id, "book " + QByteArray::number(id)});
        QVERIFY(makeBookDatabase(dbFile(), books));
        BookDatabase database;
        QVERIFY(!database.openInFolder(folder()));
        QString error;
        const auto book = database.findBook(wanted, &error);
        QVERIFY(book);
        // The id is that of the row really loaded, not the one asked for: wanted 3 with only row 7
        // present gives 7.
        QCOMPARE(book->id, loaded);
        QCOMPARE(book->libro->readAll(), "book " + QByteArray::number(loaded));
    }

    // A table without rows still has its columns, so opening succeeds and the lack of a book is
    // reported only by findBook.
    void emptyBookTableHasNoBook()
    {
        QVERIFY(makeBookDatabase(dbFile(), {}));
        BookDatabase database;
        QVERIFY(!database.openInFolder(folder()));
        QString error;
        QVERIFY(!database.findBook(3, &error));
        QCOMPARE(error, QStringLiteral("the book database holds no book"));
    }

    // The chosen book is read from the file as it is asked for, never copied whole; values
    // that cannot be read in place still come, for the loader to refuse with its reason.
    void theBookIsReadInPlace_data()
    {
        // SQLite's incremental blob reads address a row by rowid. INTEGER PRIMARY KEY makes id the
        // same number, a plain INTEGER column does not, so using the id as rowid would reach
        // another row.
        QTest::addColumn<bool>("plainIdColumn"); // id is not the rowid: book 1 lies in row 2
        QTest::addColumn<int>("wanted");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("inPlace");
        // More than SQLite's largest page of 65536 bytes, so the value is spread over several
        // pages and must be read across their borders.
        QTest::newRow("a book") << false << 3 << QByteArray(200000, 'e') << true;
        QTest::newRow("a book whose id is not its rowid") << true << 1 << QByteArray("es") << true;
        QTest::newRow("NULL") << false << 5 << QByteArray() << false;
        // A number has no blob to open; it arrives as its text, the two bytes 42.
        QTest::newRow("a number") << false << 6 << QByteArray("42") << false;
    }
    void theBookIsReadInPlace()
    {
        QFETCH(bool, plainIdColumn);
        QFETCH(int, wanted);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, inPlace);
        QStringList schema = defaultSchema();
        if (plainIdColumn)
            schema[0] = QStringLiteral("CREATE TABLE datab (id INTEGER, libro BLOB, language TEXT, tipo TEXT)");
        schema << QStringLiteral("INSERT INTO datab (id, libro) VALUES (5, NULL)")
               << QStringLiteral("INSERT INTO datab (id, libro) VALUES (6, 42)");
        QVERIFY(makeBookDatabase(dbFile(), {{3, QByteArray(200000, 'e')}, {1, "es"}}, {}, schema));
        BookDatabase database;
        QVERIFY(!database.openInFolder(folder()));
        QString error;
        const auto book = database.findBook(wanted, &error);
        QVERIFY2(book, qPrintable(error));
        QCOMPARE(book->id, wanted);
        QVERIFY(book->libro && book->libro->isOpen());
        // The cast gives null for any other kind of device, which tells reading in place from a
        // value fetched whole. The book keeps ownership of the device.
        QCOMPARE(qobject_cast<tonquil::BlobDevice *>(book->libro.get()) != nullptr, inPlace);
        QCOMPARE(book->libro->readAll(), bytes);
    }

    void linksOfOnePageOfOneBook()
    {
        // The values are book, page, the four box numbers, target page and url. The second row
        // shares only the book with the query for book 3, page 10, and the third only the page, so
        // a filter that drops either condition returns too many rows.
        QVERIFY(makeBookDatabase(dbFile(), {{1, "es"}, {3, "en"}},
                                 {{3, 10, 1, 2, 3, 4, 20, QVariant()},
                                  {3, 11, 5, 6, 7, 8, QVariant(), QStringLiteral("https://video.example/a")},
                                  {1, 10, 9, 9, 9, 9, 30, QVariant()},
                                  {3, 10, 10, 20, 30, 40, 1, QStringLiteral("https://x.example/'; drop table links; --")}}));
        BookDatabase database;
        QVERIFY(!database.openInFolder(folder()));
        const QList<LinkRow> rows = database.linksOf(3, 10);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].irpagina, 20);
        QCOMPARE(rows[0].url, QString()); // NULL reads as empty
        QCOMPARE(rows[1].irpagina, 1);
        // The quote and the SQL text behind it must come back as plain data, and the next query
        // shows that the links table is still there.
        QCOMPARE(rows[1].url, QStringLiteral("https://x.example/'; drop table links; --"));
        const QList<LinkRow> right = database.linksOf(3, 11);
        QCOMPARE(right.size(), 1);
        QCOMPARE(right[0].irpagina, 0); // NULL reads as 0
        // Book 1 and page 11 both occur, but never in the same row, so the list is empty.
        QCOMPARE(database.linksOf(1, 11).size(), 0);
    }

    void outsideNumbersAreHeldToSaneRanges()
    {
        // Values a replaced database may hold: 32-bit extremes, 64-bit ones, an overlong address.
        QStringList schema = defaultSchema();
        // Written as raw SQL because these numbers go beyond the int range. 4294967298 is 2 to the
        // power 32 plus 2, so cutting it to 32 bits would leave a believable page 2.
        schema << QStringLiteral("INSERT INTO links (libroID, page, x, y, xx, yy, irpagina, url) VALUES "
                                 "(3, 5, -2147483648, -2147483648, 2147483647, 2147483647, 4294967298, '%1')")
                      .arg(QString(300, u'a'))
               << QStringLiteral("INSERT INTO links (libroID, page, x, y, xx, yy, irpagina, url) VALUES "
                                 "(3, 5, 9223372036854775807, -9223372036854775807, 100, 200, -4294967298, NULL)");
        QVERIFY(makeBookDatabase(dbFile(), {{3, "en"}}, {}, schema));
        BookDatabase database;
        QVERIFY(!database.openInFolder(folder()));
        const QList<LinkRow> rows = database.linksOf(3, 5);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].x, -maxLinkUnits);
        QCOMPARE(rows[0].yy, maxLinkUnits);
        QCOMPARE(rows[0].irpagina, std::numeric_limits<int>::max()); // not the low bits, which read as 2
        // The address of 300 characters is shortened to the limit, and its row is kept.
        QCOMPARE(rows[0].url.size(), maxLinkUrlLength);
        QCOMPARE(rows[1].x, maxLinkUnits);
        QCOMPARE(rows[1].y, -maxLinkUnits);
        // The lower bound is -2147483647, not the smallest int, so the range is symmetric and a
        // held value can be negated without overflow.
        QCOMPARE(rows[1].irpagina, -std::numeric_limits<int>::max());
    }
};

TONQUIL_TEST_MAIN(TestDatabase)
#include "tst_database.moc"
