// A value of the book database read in place: what is read anywhere in it is what was stored.
#include "book/blobdevice.h"
#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using tonquil::BlobDevice;

namespace {

// Bytes that differ at every offset, so a read from the wrong place shows.
QByteArray pattern(int size)
{
    // The bytes start uninitialised, which is fine because the loop writes every one.
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 12345;
    for (char &c : bytes) {
        // The unsigned product wraps at 32 bits, which is well defined. The fixed start value
        // gives the same bytes in each run, and the top byte is taken because the low bits of such
        // a generator repeat after few steps.
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return bytes;
}

} // namespace

// All tests read one database file in a temporary directory, each through devices of its own. Row
// 3 holds the big value, 1 a short one, 5 NULL, 6 a number and 7 text; smallReadsAllOverABigBook
// adds row 8 itself.
class TestBlobDevice : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Spans many database pages, so reads cross from one page to the next.
    const QByteArray m_book = pattern(300 * 1024 + 17);

    QString dbFile() const { return m_dir.filePath(QStringLiteral("datadb.db")); }

    // Runs one statement on a connection of its own, under a fresh unique name so that it cannot
    // replace another. False means that opening or the statement failed.
    bool exec(const QString &sql)
    {
        const QString name = QUuid::createUuid().toString();
        bool ok;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dbFile());
            ok = db.open() && QSqlQuery(db).exec(sql);
        }
        // The connection can be removed only when no QSqlDatabase or QSqlQuery still uses it. The
        // inner braces above destroy both first; without them Qt warns that the connection is
        // still in use.
        QSqlDatabase::removeDatabase(name);
        return ok;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(testsupport::makeBookDatabase(dbFile(), {{3, m_book}, {1, "small"}}));
        QVERIFY(exec(QStringLiteral("INSERT INTO datab (id, libro) VALUES (5, NULL)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO datab (id, libro) VALUES (6, 42)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO datab (id, libro) VALUES (7, 'text')")));
    }

    void readsAnywhereGiveTheStoredBytes_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("expected"); // bytes read
        const qint64 size = m_book.size();
        QTest::newRow("the start") << qint64(0) << qint64(1024) << qint64(1024);
        QTest::newRow("across a database page") << qint64(4000) << qint64(200) << qint64(200);
        QTest::newRow("far in, backwards from before") << qint64(250000) << qint64(5000) << qint64(5000);
        QTest::newRow("the whole value") << qint64(0) << size << size;
        // The value is 307217 bytes long, so this read starts at 307207 and asks for 100 bytes
        // where only 10 are left.
        QTest::newRow("past the end: what there is") << size - 10 << qint64(100) << qint64(10);
        // Seeking to the very end is allowed, and the read there gives an empty array.
        QTest::newRow("at the end: nothing") << size << qint64(100) << qint64(0);
    }
    void readsAnywhereGiveTheStoredBytes()
    {
        QFETCH(qint64, offset);
        QFETCH(qint64, length);
        QFETCH(qint64, expected);
        QString error;
        const auto device = BlobDevice::fromDatabase(dbFile(), QStringLiteral("datab"), QStringLiteral("libro"), 3, &error);
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->isOpen() && device->isReadable() && !device->isWritable());
        QVERIFY(!device->isSequential());
        QCOMPARE(device->size(), qint64(m_book.size()));
        // A read elsewhere first, so the position really moves back and forth.
        QVERIFY(device->seek(m_book.size() / 2));
        QCOMPARE(device->read(7), m_book.mid(m_book.size() / 2, 7));
        QVERIFY(device->seek(offset));
        // The expected bytes are cut to the expected count, so near the end a short read has to be
        // exactly the tail, with no padding.
        QCOMPARE(device->read(length), m_book.mid(offset, expected));
        // The position moves by the bytes delivered, not by those asked for.
        QCOMPARE(device->pos(), offset + expected);
    }

    // The engine's reads are small and go back and forth over a big book: each one gives
    // the stored bytes, across the stretches the device keeps and after it has let some go.
    void smallReadsAllOverABigBook()
    {
        const QByteArray big = pattern(3 * 1024 * 1024 + 333);
        // Clears row 8 first, so the insert below cannot collide with one already there.
        QVERIFY(exec(QStringLiteral("DELETE FROM datab WHERE id = 8")));
        {
            const QString name = QUuid::createUuid().toString();
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(dbFile());
                QVERIFY(db.open());
                QSqlQuery insert(db);
                // The value is bound, not written into the SQL, so its raw bytes are stored as a
                // blob. The exec() helper takes only plain text, so this block opens its own
                // connection, with the same braces before removeDatabase().
                insert.prepare(QStringLiteral("INSERT INTO datab (id, libro) VALUES (8, ?)"));
                insert.addBindValue(big);
                QVERIFY(insert.exec());
            }
            QSqlDatabase::removeDatabase(name);
        }
        const auto device = BlobDevice::fromDatabase(dbFile(), QStringLiteral("datab"), QStringLiteral("libro"), 8);
        QVERIFY(device);
        const qint64 stretch = 256 * 1024;
        QList<QPair<qint64, qint64>> reads; // offset, length
        // Each read starts 100 bytes before a boundary and ends 100 after it; the first covers
        // 262044 to 262243. The book has 12 such boundaries.
        for (qint64 boundary = stretch; boundary < big.size(); boundary += stretch)
            reads.append({boundary - 100, 200}); // across two stretches
        quint32 x = 777;
        for (int i = 0; i < 400; ++i) {
            x = x * 1103515245u + 12345u;
            // The end of the book and anywhere else, in turn, as a cross-reference table is read.
            const qint64 offset = i % 2 ? big.size() - 1 - qint64(x % 200000) : qint64(x % quint32(big.size()));
            // Lengths run from 1 to 9000. A read that passes the end comes out short, and mid()
            // below shortens the expected bytes the same way.
            reads.append({offset, qint64(1 + (x >> 8) % 9000)});
        }
        reads.append({big.size() - 5, 5});
        // One device serves all the reads in this order, so what it keeps from one read is put to
        // the test by the next.
        for (const auto &[offset, length] : reads) {
            QVERIFY(device->seek(offset));
            QCOMPARE(device->read(length), big.mid(offset, length));
        }
    }

    void textAndShortValuesReadToo()
    {
        const auto small = BlobDevice::fromDatabase(dbFile(), QStringLiteral("datab"), QStringLiteral("libro"), 1);
        QVERIFY(small);
        QCOMPARE(small->readAll(), QByteArray("small"));
        const auto text = BlobDevice::fromDatabase(dbFile(), QStringLiteral("datab"), QStringLiteral("libro"), 7);
        QVERIFY(text);
        // Text comes back as its bare characters, with no terminating zero.
        QCOMPARE(text->readAll(), QByteArray("text"));
    }

    void valuesThatCannotBeReadInPlaceAreRefusedWithAReason_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("column");
        QTest::addColumn<qint64>("rowid");
        QTest::newRow("NULL") << "datadb.db" << "libro" << qint64(5);
        QTest::newRow("a number") << "datadb.db" << "libro" << qint64(6);
        QTest::newRow("no such row") << "datadb.db" << "libro" << qint64(99);
        // Row 3 does exist, so only the column's name can be the reason for the refusal.
        QTest::newRow("no such column") << "datadb.db" << "book" << qint64(3);
        QTest::newRow("no such file") << "missing.db" << "libro" << qint64(3);
    }
    void valuesThatCannotBeReadInPlaceAreRefusedWithAReason()
    {
        QFETCH(QString, file);
        QFETCH(QString, column);
        QFETCH(qint64, rowid);
        QString error;
        QVERIFY(!BlobDevice::fromDatabase(m_dir.filePath(file), QStringLiteral("datab"), column, rowid, &error));
        QVERIFY(!error.isEmpty());
        // Checked after every row. SQLite creates a missing file when opened in its default mode,
        // so a file appearing here would betray a writable open.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing.db")))); // opened read-only
    }

    void theDeviceCannotWrite()
    {
        const auto device = BlobDevice::fromDatabase(dbFile(), QStringLiteral("datab"), QStringLiteral("libro"), 1);
        QVERIFY(device);
        // Must come before the write that causes the warning. Qt Test also fails the function if
        // the announced message never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ReadOnly device")));
        QCOMPARE(device->write("x"), qint64(-1));
        // The refused write must neither change the value nor move the position, so reading on
        // still gives the whole value from its start.
        QCOMPARE(device->readAll(), QByteArray("small"));
    }
};

TONQUIL_TEST_MAIN(TestBlobDevice)
#include "tst_blobdevice.moc"
