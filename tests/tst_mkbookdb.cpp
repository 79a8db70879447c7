// The book database builder, run as the real command line.
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

// Runs the tonquil_mkbookdb tool as a child process and judges it by its exit code, its printed
// text and the files it leaves behind. The tests write small PDFs and CSV files into temporary
// folders, pass them through runTool, and after a successful build open the resulting SQLite file
// to read the rows back. The tool has to be built before the tests run. Each test makes its own
// folders, so the tests do not depend on one another.
class TestMkBookDb : public QObject
{
    Q_OBJECT

private:
    struct Run
    {
        // -1 stands for a run that gave no usable exit code. Tests of refusals ask for more than 0
        // and tests of success for exactly 0, so -1 fails both.
        int exitCode = -1;
        QString out;
        QString err;
    };

    static QString toolPath()
    {
        // Relative to the test program's own folder, so the working directory does not matter.
        return QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/bin/tonquil_mkbookdb");
    }

    static Run runTool(const QStringList &args)
    {
        QProcess process;
        process.start(toolPath(), args);
        // Also false when the tool could not be started; the default Run then carries -1. A tool
        // still running after 30 seconds is killed when the QProcess is destroyed.
        if (!process.waitForFinished(30000))
            return {};
        // A crash is turned into -1, so it cannot pass for an orderly refusal. The output is read
        // as UTF-8, which the check for "Español" relies on.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Hidden files are listed so that a leftover dot file shows up. Folders are not listed, and
    // sorting by name lets callers compare with a fixed list.
    static QStringList entries(const QString &dir)
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test slots, so a missing tool gives one clear
        // message with its path.
        QVERIFY2(QFileInfo::exists(toolPath()), qPrintable(toolPath()));
    }

    void rejectsBadInput_data()
    {
        QTest::addColumn<QString>("book");      // "<file name>" given for book 3, "" for the good PDF
        QTest::addColumn<QByteArray>("links");  // empty: no --links
        // A piece that must appear somewhere in the error output, so a row may give just the
        // beginning of a message.
        QTest::addColumn<QString>("message");

        const QByteArray header = "libroID,page,x,y,xx,yy,irpagina,url\n";
        const QByteArray good = "3,0,10,20,100,120,2,\n";
        QTest::newRow("missing pdf") << "absent.pdf" << QByteArray() << "absent.pdf: no such file";
        QTest::newRow("not a pdf") << "text.pdf" << QByteArray() << "text.pdf: not a PDF file";
        QTest::newRow("broken pdf") << "broken.pdf" << QByteArray() << "broken.pdf: ";
        // The engine would spend minutes on it: refused in time, as a damaged one.
        QTest::newRow("page tree nested too deep") << "deep.pdf" << QByteArray() << "deep.pdf: the PDF document could not be read";
        QTest::newRow("letter in number") << "" << header + good + "3,1,1O,20,100,120,,https://a.example\n"
                                          << "links.csv:3: x is not an integer";
        QTest::newRow("unknown libroID") << "" << header + "7,0,10,20,100,120,2,\n"
                                         << "links.csv:2: libroID 7";
        QTest::newRow("unterminated quote") << "" << header + good + good + "3,0,10,20,100,120,,\"https://a.example,x\n"
                                            << "links.csv:4: unterminated quote";
        // 704 is one past the limit: buildsTheDatabase has a row with xx 703 that is accepted.
        QTest::newRow("box past right edge") << "" << header + "3,0,10,20,704,120,2,\n" << "links.csv:2: x 10 .. xx 704";
        QTest::newRow("box upside down") << "" << header + "3,0,10,200,100,120,2,\n" << "links.csv:2: y 200 .. yy 120";
        // Pages count from 0, so the last page of a five-page book is 4 and page 5 is the first
        // one past the end.
        QTest::newRow("page past the end") << "" << header + "3,5,10,20,100,120,2,\n" << "links.csv:2: page 5";
        QTest::newRow("target past the end") << "" << header + "3,0,10,20,100,120,9,\n" << "links.csv:2: irpagina 9";
        // Either irpagina or url may be empty, but not both.
        QTest::newRow("link without target") << "" << header + "3,0,10,20,100,120,,\n" << "links.csv:2: the link has neither";
        // An empty url still needs the comma before it; without it the row has 7 fields instead of
        // 8.
        QTest::newRow("missing field") << "" << header + "3,0,10,20,100,120,2\n" << "links.csv:2: 7 fields";
        QTest::newRow("bad header") << "" << QByteArray("id,page,x,y,xx,yy,irpagina,url\n") << "links.csv:1: the header";
    }

    // Nothing is created on failure, and an existing database is left as it was.
    void rejectsBadInput()
    {
        QFETCH(QString, book);
        QFETCH(QByteArray, links);
        QFETCH(QString, message);

        QTemporaryDir inputs;
        QVERIFY(testsupport::writeBytes(inputs.filePath("good.pdf"), testsupport::makePdf(5)));
        QVERIFY(testsupport::writeBytes(inputs.filePath("text.pdf"), "just some text\n"));
        // The cut keeps the start of the PDF and loses the rest, which makes it a damaged PDF
        // rather than the "not a pdf" case.
        QVERIFY(testsupport::writeBytes(inputs.filePath("broken.pdf"), testsupport::makePdf(5).left(300)));
        QVERIFY(testsupport::writeBytes(inputs.filePath("deep.pdf"), testsupport::makeDeepPageTreePdf(2000)));
        // Each book is given as id:language:tipo:path. Book 1 is good in each row and just book 3
        // changes, so a refusal comes from book 3 or from the links.
        QStringList args{"--book", "1:Español:S:" + inputs.filePath("good.pdf"),
                         "--book", "3:English:E:" + inputs.filePath(book.isEmpty() ? "good.pdf" : book)};
        if (!links.isEmpty()) {
            QVERIFY(testsupport::writeBytes(inputs.filePath("links.csv"), links));
            args << "--links" << inputs.filePath("links.csv");
        }

        // Kept apart from the inputs, so the listing shows just what the tool itself created.
        QTemporaryDir outDir;
        const QString out = outDir.filePath("datadb.db");
        Run run = runTool(QStringList{"--out", out} + args);
        // More than 0, not merely different from 0: a crash or a timeout gives -1 and must not
        // count as a refusal.
        QVERIFY(run.exitCode > 0);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(entries(outDir.path()), QStringList());

        const QByteArray previous = "an older database";
        QVERIFY(testsupport::writeBytes(out, previous));
        // The same arguments again, now with a file in place. Comparing the bytes catches a
        // rewrite, and the listing catches a leftover beside it.
        run = runTool(QStringList{"--out", out} + args);
        QVERIFY(run.exitCode > 0);
        QCOMPARE(testsupport::readBytes(out), previous);
        QCOMPARE(entries(outDir.path()), QStringList{"datadb.db"});
    }

    // The database is complete before the last step fails: the half-way file must go too.
    void failedReplaceLeavesNoTemporaryFile()
    {
        QTemporaryDir dir;
        QVERIFY(testsupport::writeBytes(dir.filePath("book.pdf"), testsupport::makePdf(3)));
        QVERIFY(QDir(dir.path()).mkdir("datadb.db")); // a folder cannot be replaced by a file
        const Run run = runTool({"--out", dir.filePath("datadb.db"), "--book", "3:English:E:" + dir.filePath("book.pdf")});
        QVERIFY(run.exitCode > 0);
        QVERIFY2(run.err.contains("datadb.db"), qPrintable(run.err));
        // entries() leaves out folders, so datadb.db is missing from this list and is checked
        // separately below.
        QCOMPARE(entries(dir.path()), QStringList{"book.pdf"});
        QVERIFY(QFileInfo(dir.filePath("datadb.db")).isDir());
    }

    // Many rows on one page are the author's to decide: all are written, with a word about it.
    void warnsOfCrowdedPagesAndKeepsEveryRow()
    {
        QTemporaryDir dir;
        QVERIFY(testsupport::writeBytes(dir.filePath("en.pdf"), testsupport::makePdf(6)));
        QByteArray csv = "libroID,page,x,y,xx,yy,irpagina,url\n";
        // x runs from 0 to 59, so the rows differ and stay valid boxes, with x below xx 700.
        for (int i = 0; i < 60; ++i)
            csv += "3,4," + QByteArray::number(i) + ",0,700,10,2,\n";
        // Page 5 is the last page of this six-page book. Its 50 rows must not bring a warning,
        // while the 60 on page 4 must.
        for (int i = 0; i < 50; ++i)
            csv += "3,5," + QByteArray::number(i) + ",0,700,10,2,\n";
        QVERIFY(testsupport::writeBytes(dir.filePath("links.csv"), csv));
        const QString out = dir.filePath("datadb.db");
        const Run run = runTool({"--out", out, "--book", "3:English:E:" + dir.filePath("en.pdf"),
                                 "--links", dir.filePath("links.csv")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains("warning: book 3, page 4 has 60 link rows"), qPrintable(run.out));
        QVERIFY2(!run.out.contains("page 5"), qPrintable(run.out)); // fifty is not many
        {
            // The inner block destroys the query and the database handle before removeDatabase()
            // is called; Qt warns about a connection that is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "crowded");
            db.setDatabaseName(out);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT COUNT(*) FROM links WHERE page = 4") && q.next());
            QCOMPARE(q.value(0).toInt(), 60);
        }
        QSqlDatabase::removeDatabase("crowded");
    }

    void buildsTheDatabase()
    {
        QTemporaryDir dir;
        const QByteArray spanish = testsupport::makePdf(4);
        const QByteArray english = testsupport::makePdf(6);
        QVERIFY(testsupport::writeBytes(dir.filePath("es.pdf"), spanish));
        QVERIFY(testsupport::writeBytes(dir.filePath("en.pdf"), english));
        // The second row's url is quoted because it holds a comma and doubled quotes; it must come
        // back ending in say="hi". That row also ends in CRLF and a blank line follows, and
        // neither may leave a trace in the data.
        QVERIFY(testsupport::writeBytes(dir.filePath("links.csv"),
            "libroID,page,x,y,xx,yy,irpagina,url\n"
            "3,1,0,0,703,998,5,\n"
            "1,3,10,20,300,60,,\"https://a.example/q?x=1,2&say=\"\"hi\"\"\"\r\n"
            "\n"
            "3,0,5,6,7,8,1,https://b.example/page\n"));
        const QString out = dir.filePath("datadb.db");
        // Over an existing file: the new database replaces it.
        QVERIFY(testsupport::writeBytes(out, "stale"));

        // The books are given as 3 then 1, so the order of the arguments is not the order of the
        // ids.
        const Run run = runTool({"--out", out, "--book", "3:English:E:" + dir.filePath("en.pdf"),
                                 "--book", "1:Español:S:" + dir.filePath("es.pdf"),
                                 "--links", dir.filePath("links.csv")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains("book 3 (English): en.pdf, 6 pages"), qPrintable(run.out));
        QVERIFY2(run.out.contains(QString::fromUtf8("book 1 (Español): es.pdf, 4 pages")), qPrintable(run.out));
        // The old file was replaced under the same name and no working file stayed behind.
        QCOMPARE(entries(dir.path()), (QStringList{"datadb.db", "en.pdf", "es.pdf", "links.csv"}));

        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "readback");
            db.setDatabaseName(out);
            QVERIFY(db.open());
            // Matched with the table names below by position, so both lists must be kept in the
            // same order. Column order counts too.
            const QList<QStringList> columns = {
                {"id", "libro", "language", "tipo"},
                {"id", "page", "x", "y", "xx", "yy", "irpagina", "url", "libroID"},
                {"idioma", "effecto", "lastpage"}};
            const QStringList tables = {"datab", "links", "config"};
            for (int t = 0; t < tables.size(); ++t) {
                // A missing table yields an empty record, so the comparison of names fails for it
                // as well.
                const QSqlRecord record = db.record(tables.at(t));
                QStringList names;
                for (int i = 0; i < record.count(); ++i)
                    names << record.fieldName(i);
                QCOMPARE(names, columns.at(t));
            }

            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT id, libro, language, tipo FROM datab ORDER BY id"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 1);
            // The PDF must be stored byte for byte.
            QCOMPARE(q.value(1).toByteArray(), spanish);
            QCOMPARE(q.value(2).toString(), QString::fromUtf8("Español"));
            QCOMPARE(q.value(3).toString(), QString("S"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 3);
            QCOMPARE(q.value(1).toByteArray(), english);
            QCOMPARE(q.value(2).toString(), QString("English"));
            QVERIFY(!q.next());

            // Ordering by id has to give the rows in CSV order, because the expected list follows
            // the file.
            QVERIFY(q.exec("SELECT libroID, page, x, y, xx, yy, irpagina, url FROM links ORDER BY id"));
            // target and url are QVariant so that an empty one can stand for SQL NULL; an empty
            // CSV field must not come back as 0 or as empty text.
            struct Row { int libro, page, x, y, xx, yy; QVariant target, url; };
            const QList<Row> expected = {
                {3, 1, 0, 0, 703, 998, 5, QVariant()},
                {1, 3, 10, 20, 300, 60, QVariant(), QString("https://a.example/q?x=1,2&say=\"hi\"")},
                {3, 0, 5, 6, 7, 8, 1, QString("https://b.example/page")}};
            for (const Row &row : expected) {
                QVERIFY(q.next());
                // The order follows the first six columns of the SELECT; irpagina and url are
                // columns 6 and 7.
                const QList<int> numbers = {row.libro, row.page, row.x, row.y, row.xx, row.yy};
                for (int i = 0; i < numbers.size(); ++i)
                    QCOMPARE(q.value(i).toInt(), numbers.at(i));
                // NULL is compared first because toInt() turns it into 0, which would look like a
                // link to page 0.
                QCOMPARE(q.value(6).isNull(), row.target.isNull());
                if (!row.target.isNull())
                    QCOMPARE(q.value(6).toInt(), row.target.toInt());
                QCOMPARE(q.value(7).isNull(), row.url.isNull());
                QCOMPARE(q.value(7).toString(), row.url.toString());
            }
            QVERIFY(!q.next());
            // The config table must exist but hold no rows.
            QVERIFY(q.exec("SELECT COUNT(*) FROM config") && q.next());
            QCOMPARE(q.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase("readback");
    }
};

// An application object is needed here: toolPath() asks it for its folder, and Qt SQL needs one to
// load its driver.
QTEST_MAIN(TestMkBookDb)
#include "tst_mkbookdb.moc"
