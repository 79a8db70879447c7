/*
 * Checks which path is chosen for a file in a folder shared between users, and that writing there
 * spares what another user or a link has put in the way. Each row plants one kind of entry at the
 * wanted name, asks writableFilePath for a path, writes through writeWholeFile, then inspects both
 * the result and its surroundings. The rows that need a second owner run only as root.
 */
#include "base/savefile.h"
#include "base/writablefile.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace tonquil;

static const QByteArray victimBytes = "the user's own notes\n";
// As long as the bytes planted in the own file row but with a different first digit, so only a
// real rewrite passes the read-back.
static const QByteArray written = "0\r\n1\r\n";

class TestWritableFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In a folder every user may write in, the file goes beside the program only where
    // the entry at its name is the user's own; whatever another user put there, the
    // per-user folder takes it and the file a link leads to stays as it was.
    void entryAtTheNameDecides_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("beside");
        QTest::newRow("nothing there") << "none" << true;
        QTest::newRow("the user's file") << "own file" << true;
        QTest::newRow("the user's link, replaced") << "own link" << true;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("another user's link to the user's file") << "other link" << false;
        QTest::newRow("another user's link to a missing file") << "other dangling link" << false;
        QTest::newRow("another user's file, writable by all") << "other file" << false;
    }
    void entryAtTheNameDecides()
    {
        QFETCH(QString, entry);
        QFETCH(bool, beside);
        const bool otherUser = entry.startsWith(u"other");
        // QSKIP leaves only the current row, so the others still run for an ordinary user.
        if (otherUser && ::geteuid() != 0)
            QSKIP("giving an entry to another user needs root");
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("shared")) + u'/';
        QVERIFY(testsupport::makeSharedFolder(shared));
        // The link targets lie outside the shared folder, so the listing at the end sees only what
        // is at the name.
        const QString victim = dir.filePath(QStringLiteral("victim.txt"));
        QVERIFY(testsupport::writeBytes(victim, victimBytes));
        const QString name = shared + QStringLiteral("cfg.txt");
        const QString missing = dir.filePath(QStringLiteral("not-yet.txt"));
        if (entry == u"own file")
            QVERIFY(testsupport::writeBytes(name, "1\r\n1\r\n"));
        else if (entry == u"own link")
            QVERIFY(QFile::link(victim, name));
        else if (entry == u"folder")
            QVERIFY(QDir().mkpath(name));
        else if (entry == u"other link")
            QVERIFY(testsupport::plantLink(name, victim));
        else if (entry == u"other dangling link")
            QVERIFY(testsupport::plantLink(name, missing));
        else if (entry == u"other file")
            QVERIFY(testsupport::plantFile(name, victimBytes));

        const QString perUser = perUserFilePath(QStringLiteral("cfg.txt"));
        // This path does not depend on the temporary folder, so a file from an earlier row could
        // still be there.
        QFile::remove(perUser);
        const QString chosen = writableFilePath(shared, QStringLiteral("cfg.txt"));
        QCOMPARE(chosen, beside ? name : perUser);
        QString error;
        QVERIFY2(writeWholeFile(chosen, written, &error), qPrintable(error));
        QCOMPARE(testsupport::readBytes(chosen), written);
        // In the own link row this proves that the link itself was replaced: a write through it
        // would have changed the victim.
        QCOMPARE(testsupport::readBytes(victim), victimBytes);
        // A write through the dangling link would have created this file.
        QVERIFY(!QFileInfo::exists(missing));
        if (otherUser) {
            QCOMPARE(testsupport::entryOwner(name), qint64(testsupport::otherUserId));
            QCOMPARE(QFileInfo(name).isSymLink(), entry != u"other file");
            QCOMPARE(isOtherUsersEntry(name), true);
        } else {
            QCOMPARE(isOtherUsersEntry(name), false);
        }
        if (entry == u"other file")
            QCOMPARE(testsupport::readBytes(name), victimBytes);
        // No probe or half-written file left beside it.
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("cfg.txt")});
    }
};

TONQUIL_TEST_MAIN(TestWritableFile)
#include "tst_writablefile.moc"
