/*
 * Drives UpdateCheck from start to finish against a test HttpServer and judges it by what it
 * shows, opens, stores and requests. Tests that run a check route "/" for the connectivity test,
 * usually a second path for the version file, store the addresses with setServiceKey, then start
 * the check through descargarAct or onSecondTick and wait for finished. Handlers set in
 * initTestCase divert message boxes and opened URLs into m_boxes and m_opened, which init empties
 * between tests. An UpdateCheck object performs one check in its life, so its settings must be
 * stored before it starts and each test builds its own.
 */
#include "base/installpath.h"
#include "base/messagebox.h"
#include "failingdisk.h"
#include "httpserver.h"
#include "links/urlopener.h"
#include "services/servicesettings.h"
#include "services/updatecheck.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace tonquil;
using testsupport::FailingDisk;
using testsupport::HttpServer;

// Writes one service address to the user's settings store, where UpdateCheck picks it up. The
// values outlive a test, so a test sets the keys it depends on itself instead of counting on what
// an earlier one left.
static void setServiceKey(const char *key, const QString &value)
{
    // The organisation and application names select the store; a different pair here would write
    // to a place the check does not read.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                    QStringLiteral("NorvaneTonquil"));
    // sync writes the value out at once rather than leaving it to the event loop, so it is in
    // place before the check starts.
    store.setValue(QLatin1StringView(key), value);
    store.sync();
}

// QTest runs the private slots as tests, except that initTestCase runs once at the start, init
// runs before each test, and a slot ending in _data fills the table whose rows the slot of the
// same name then runs through.
class TestUpdateCheck : public QObject
{
    Q_OBJECT

    QList<MessageRequest> m_boxes;
    // What the message handler answers to a box. It goes back to No before each test, so a test
    // that wants the product page opened has to set Yes itself.
    QMessageBox::StandardButton m_answer = QMessageBox::No;
    QList<QUrl> m_opened;
    // One folder for the whole class, removed with it. What a test puts here is still there for
    // the next one unless init or the test removes it.
    QTemporaryDir m_dir;

    // Runs one check to its end; false when it does not end in time.
    bool runCheck(UpdateCheck &check, const QUrl &versionFile, bool *accepted = nullptr, QString copy = {})
    {
        // The spy is connected before the check starts. Its wait counts a signal that arrives
        // while it is waiting, so this helper relies on finished coming out of the event loop and
        // not from inside descargarAct.
        QSignalSpy done(&check, &UpdateCheck::finished);
        // A false result means that no check was started, so there is no finished signal to wait
        // for. An empty copy stands for the default place, localCopy().
        if (!check.descargarAct(versionFile, copy.isEmpty() ? localCopy() : copy))
            return false;
        // An outer bound well above the 600 ms limits set in initTestCase, so a check that never
        // ends fails the test instead of blocking it. Where a test raises the fetch limit above
        // it, this bound is the one that counts.
        if (!done.wait(15000))
            return false;
        // Written when the check has ended and not otherwise. Callers preset the variable to true,
        // so a false they read afterwards really came from the signal.
        if (accepted)
            *accepted = done.first().first().toBool();
        return true;
    }
    QString localCopy() const { return m_dir.filePath(QStringLiteral("vertonquil.txt")); }

private Q_SLOTS:
    void initTestCase()
    {
        // The handler returns an answer at once and shows nothing, so no modal box waits for a
        // user while the tests run.
        setMessageHandler([this](const MessageRequest &r) {
            m_boxes.append(r);
            return m_answer;
        });
        // Records the URL instead of starting a browser.
        setExternalOpener([this](const QUrl &url) { m_opened.append(url); });
        // Both limits are static and so apply to each check created later. They are cut to 600 ms
        // to keep the tests with hanging servers short; a test that changes one has to put it
        // back.
        UpdateCheck::connectivityTimeoutMs = 600;
        UpdateCheck::fetchTimeoutMs = 600;
    }
    // QTest calls this before each data row too, so rows do not see each other's boxes, URLs or
    // version file copy.
    void init()
    {
        m_boxes.clear();
        m_opened.clear();
        m_answer = QMessageBox::No;
        QFile::remove(localCopy());
    }

    void versionFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message"); // as the box shows it, one line break each; empty: no box
        // "1.0.0" is the version the check compares with: a first line equal to it brings no box,
        // and a different one brings the question.
        QTest::newRow("same version") << QByteArray("1.0.0\r\n2024-05-01\r\nnotes\r\n") << QString();
        QTest::newRow("new with notes")
            << QByteArray("1.0.1\r\n2024-05-01\r\nFaster turns\r\nSpanish manual\r\n")
            << QStringLiteral("Version 1.0.1       Date: 2024-05-01\nFaster turns\nSpanish manual\n\n"
                              "Do you want to download ? ");
        // The comparison is exact, so "1.0.0 " counts as another version. Its blank is kept in the
        // text, which is why eight blanks instead of seven stand before "Date:".
        QTest::newRow("trailing blank") << QByteArray("1.0.0 \r\n2024-05-01\r\n")
                                        << QStringLiteral("Version 1.0.0        Date: 2024-05-01\n\n"
                                                          "Do you want to download ? ");
        // The version differs, but with no date line after it the file is not enough to offer an
        // update.
        QTest::newRow("one line only") << QByteArray("1.0.1\r\n") << QString();
        // The literal is split after \xBF because a hex escape takes in all hex digits that
        // follow; unsplit, the 1 of "1.0.0" would become part of the escape. The row shows that
        // the mark is dropped before the comparison.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "1.0.0\r\nd\r\n") << QString();
        QTest::newRow("LF only") << QByteArray("1.0.2\nd\nn\n")
                                 << QStringLiteral("Version 1.0.2       Date: d\nn\n\nDo you want to download ? ");
        QTest::newRow("CR only") << QByteArray("1.0.2\rd\r")
                                 << QStringLiteral("Version 1.0.2       Date: d\n\nDo you want to download ? ");
    }
    void versionFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        HttpServer server;
        server.route("/", {200, "up"});
        server.route("/updates/vertonquil.txt", {200, file});
        setServiceKey(servicekey::ConnectivityUrl, server.url().toString());

        QWidget owner;
        UpdateCheck check(&owner);
        // Starts as true so that the check below proves that finished carried false, both for rows
        // without a box and for those answered with No.
        bool accepted = true;
        QVERIFY(runCheck(check, server.url(QStringLiteral("/updates/vertonquil.txt")), &accepted));
        QVERIFY(!accepted);
        // The connectivity test is a HEAD request, and one check sends one of them.
        QCOMPARE(server.count("HEAD"), 1);
        // The copy is compared byte for byte, so it holds the file as sent, with its byte-order
        // mark and its own line breaks.
        QCOMPARE(testsupport::readBytes(localCopy()), file); // the copy stays for the next run
        if (message.isEmpty()) {
            QVERIFY(m_boxes.isEmpty());
            return;
        }
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].title, QStringLiteral("New Update Available"));
        QCOMPARE(m_boxes[0].text, message);
        QCOMPARE(m_boxes[0].icon, QMessageBox::Information);
        QCOMPARE(m_boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        // The box belongs to the widget given to the constructor.
        QCOMPARE(m_boxes[0].parent, &owner);
    }

    // The timer's step opens the product page on Yes only, and runs once per run.
    void timerStepOpensProductPageOnYes_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("Yes") << QMessageBox::Yes << true;
        QTest::newRow("No") << QMessageBox::No << false;
    }
    void timerStepOpensProductPageOnYes()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, opened);
        HttpServer server;
        server.route("/", {200, "up"});
        server.route("/v.txt", {200, "1.0.1\r\n2024-05-01\r\n"});
        setServiceKey(servicekey::ConnectivityUrl, server.url().toString());
        // onSecondTick takes no address, so the version file and the product page are both found
        // through the settings, unlike in the tests that call descargarAct directly.
        setServiceKey(servicekey::UpdateUrl, server.url(QStringLiteral("/v.txt")).toString());
        setServiceKey(servicekey::ProductPageUrl, server.url(QStringLiteral("/tonquil/")).toString());
        m_answer = answer;

        UpdateCheck check(nullptr);
        QSignalSpy done(&check, &UpdateCheck::finished);
        check.onSecondTick();
        // The flag is already set when the first tick returns, before finished has come, so later
        // ticks find the check taken while it is still under way.
        QVERIFY(check.checkeada());
        QVERIFY(done.wait(15000));
        // finished carries true when the user said Yes and false when the answer was No.
        QCOMPARE(done.first().first().toBool(), opened);
        QCOMPARE(m_opened, opened ? QList<QUrl>{server.url(QStringLiteral("/tonquil/"))} : QList<QUrl>{});
        // The timer's step picks the place of the copy itself, from the folder of the executable.
        // That is outside m_dir, where init does not clean up, so the test deletes the file.
        const QString copy = localVersionFilePath(executableFolder());
        QCOMPARE(testsupport::readBytes(copy), QByteArray("1.0.1\r\n2024-05-01\r\n"));
        QFile::remove(copy);

        // A second tick on the same object must do nothing. The wait gives a wrongly started check
        // time to send its HEAD request, which would raise the count to 2.
        check.onSecondTick();
        QTest::qWait(100);
        QCOMPARE(server.count("HEAD"), 1);
        QCOMPARE(m_boxes.size(), 1);
    }

    void noConnectionShowsNothingAndIsNotRetried()
    {
        HttpServer server;
        server.route("/", {200, "up"});
        server.route("/v.txt", {200, "1.0.1\r\nd\r\n"});
        // Nothing listens on this port, so the connectivity test fails while the server with the
        // version file is up. An empty request list then shows that the check stopped before
        // asking for the file.
        setServiceKey(servicekey::ConnectivityUrl,
                      QStringLiteral("http://127.0.0.1:%1/").arg(HttpServer::closedPort()));
        // An old copy that names another version would bring up a box if it were judged after the
        // failed connectivity test.
        QVERIFY(testsupport::writeBytes(localCopy(), "1.0.1\r\nold copy\r\n"));

        UpdateCheck check(nullptr);
        QElapsedTimer clock;
        clock.start();
        bool accepted = true;
        QVERIFY(runCheck(check, server.url(QStringLiteral("/v.txt")), &accepted));
        QVERIFY(!accepted);
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(server.requests().isEmpty());

        // The network is back, but the run has had its check.
        setServiceKey(servicekey::ConnectivityUrl, server.url().toString());
        // The failed attempt has used up this object's one check: descargarAct refuses to start,
        // and the tick after it sends nothing either.
        QVERIFY(!check.descargarAct(server.url(QStringLiteral("/v.txt")), localCopy()));
        check.onSecondTick();
        QTest::qWait(200);
        QVERIFY(server.requests().isEmpty());
        QVERIFY(m_boxes.isEmpty());
    }

    void timeLimitEndsHangingServer_data()
    {
        QTest::addColumn<bool>("hangOnHead");
        QTest::newRow("connectivity test hangs") << true;
        QTest::newRow("version file hangs") << false;
    }
    void timeLimitEndsHangingServer()
    {
        QFETCH(bool, hangOnHead);
        HttpServer server;
        // One row lets the connectivity test hang; the other answers it normally, so that the
        // check goes on to the version file, which hangs in both rows.
        server.route("/", {200, "up", hangOnHead ? HttpServer::Mode::Hang : HttpServer::Mode::Normal});
        server.route("/v.txt", {200, "1.0.1\r\nd\r\n", HttpServer::Mode::Hang});
        setServiceKey(servicekey::ConnectivityUrl, server.url().toString());

        UpdateCheck check(nullptr);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(runCheck(check, server.url(QStringLiteral("/v.txt"))));
        // One step hangs per row, so a check should end soon after a single 600 ms limit; the rest
        // is slack for a slow machine.
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(m_boxes.isEmpty());
        // When the HEAD request hangs, the version file is not asked for at all. In the other row
        // it is asked for once and not tried again after the time limit.
        QCOMPARE(server.count("GET"), hangOnHead ? 0 : 1);
    }

    // A stale copy is deleted before the fetch; a failed fetch leaves nothing to judge.
    void failedFetchDoesNotJudgeOldCopy()
    {
        HttpServer server;
        server.route("/", {200, "up"});
        setServiceKey(servicekey::ConnectivityUrl, server.url().toString());
        QVERIFY(testsupport::writeBytes(localCopy(), "1.0.1\r\nold copy\r\n"));

        UpdateCheck check(nullptr);
        // No route was set for this path, so the server has no version file to give.
        QVERIFY(runCheck(check, server.url(QStringLiteral("/missing.txt"))));
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(!QFile::exists(localCopy()));
    }

    // An answer beyond the 64 KiB of a version file is read no further than that, and is
    // neither kept nor shown; one at the limit is both.
    void oversizedAnswerIsNeitherKeptNorShown_data()
    {
        QTest::addColumn<QByteArray>("block"); // the answer repeats it
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<bool>("kept");
        const QByteArray notes = "1.0.1\r\n2024-05-01\r\nFaster page turns and a Spanish manual\r\n";
        QTest::newRow("200 MB, length announced") << notes << qint64(200) << true << false;
        QTest::newRow("200 MB, no length") << notes << qint64(200) << false << false;
        // The block has no line break, so the repeated answer is a single long line; the limit
        // must not depend on finding the end of a line.
        QTest::newRow("one line of 1 MB") << QByteArray("1.0.1") << qint64(1) << false << false;
        // These two rows sit on either side of the limit: 65,537 bytes are refused and 65,536 are
        // kept.
        QTest::newRow("one byte over the limit") << notes << -qint64(64 * 1024 + 1) << false << false;
        QTest::newRow("at the limit") << notes << -qint64(64 * 1024) << false << true;
    }
    void oversizedAnswerIsNeitherKeptNorShown()
    {
        QFETCH(QByteArray, block);
        QFETCH(qint64, size); // megabytes, or bytes when negative
        QFETCH(bool, withLength);
        QFETCH(bool, kept);
        // For example, 200 becomes 209,715,200 bytes, while -65,536 becomes 65,536.
        const qint64 bytes = size < 0 ? -size : size * 1024 * 1024;
        HttpServer server;
        server.route("/", {200, "up"});
        // Without an announced length the check cannot refuse from the headers and has to count
        // what arrives.
        HttpServer::Response answer{200, block, HttpServer::Mode::Normal, {}, withLength};
        answer.generatedSize = bytes;
        server.route("/v.txt", answer);
        setServiceKey(servicekey::ConnectivityUrl, server.url().toString());
        // The limit applies to what arrives, whatever the time limits.
        UpdateCheck::fetchTimeoutMs = 60000;
        // The limit is static, so it has to go back to 600 for the tests that follow, also when a
        // failed QVERIFY leaves this function early.
        const auto restore = qScopeGuard([] { UpdateCheck::fetchTimeoutMs = 600; });

        UpdateCheck check(nullptr);
        QVERIFY(runCheck(check, server.url(QStringLiteral("/v.txt"))));
        if (kept) {
            QCOMPARE(QFileInfo(localCopy()).size(), bytes);
            QCOMPARE(m_boxes.size(), 1);
            return;
        }
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(!QFile::exists(localCopy()));
        // Socket buffers take a few megabytes at most before the reader stops taking more.
        if (bytes > 100 * 1024 * 1024)
            QVERIFY2(server.sentBytes() < 8 * 1024 * 1024, qPrintable(QString::number(server.sentBytes())));
    }

    // A disk that cannot take the copy keeps no part of it, and the question is still asked.
    void failingDiskStillShowsTheQuestion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file size limit") << int(FailingDisk::FileSizeLimit);
        QTest::newRow("full tmpfs") << int(FailingDisk::FullTmpfs);
    }
    void failingDiskStillShowsTheQuestion()
    {
        QFETCH(int, kind);
        FailingDisk disk{FailingDisk::Kind(kind)};
        // prepare returns the reason when this kind of disk cannot be set up here, and the test is
        // then skipped rather than failed.
        if (const QString whyNot = disk.prepare(); !whyNot.isEmpty())
            QSKIP(qPrintable(whyNot));
        const QByteArray file = "1.0.1\r\n2024-05-01\r\nFaster page turns\r\n";
        HttpServer server;
        server.route("/", {200, "up"});
        server.route("/v.txt", {200, file});
        setServiceKey(servicekey::ConnectivityUrl, server.url().toString());
        const QString copy = disk.folder() + QStringLiteral("/vertonquil.txt");

        UpdateCheck check(nullptr);
        QVERIFY(disk.fill(10));
        // The result is kept and verified after release, because a failing QVERIFY returns at once
        // and would leave the disk limit in force for the code after it.
        const bool ended = runCheck(check, server.url(QStringLiteral("/v.txt")), nullptr, copy);
        disk.release();
        QVERIFY(ended);
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes[0].text.startsWith(QStringLiteral("Version 1.0.1       Date: 2024-05-01\nFaster page turns\n")));
        // An empty list means that no partly written copy or temporary file was left behind.
        QCOMPARE(disk.files(), QStringList());
    }

    void unwritableExecutableFolderUsesPerUserFolder()
    {
        // The folder is passed with its trailing separator, and the file name is simply added to
        // it when the folder can be written to.
        const QString writable = m_dir.path() + u'/';
        QCOMPARE(localVersionFilePath(writable), writable + QStringLiteral("vertonquil.txt"));
        // A folder that does not exist cannot take the file, so the path has to lie somewhere else
        // altogether, under the same file name.
        const QString perUser = localVersionFilePath(m_dir.path() + QStringLiteral("/not-there/"));
        QVERIFY(perUser.endsWith(QStringLiteral("/vertonquil.txt")));
        QVERIFY(!perUser.startsWith(m_dir.path()));
    }

    // Another user put a link to the user's file, or a file of their own, at the version
    // file's name in a program folder every user may write in: the server's version file
    // goes to the per-user folder, and neither the planted entry nor what it leads to changes.
    void plantedVersionFileGoesToPerUserFolder_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a link to the user's file") << true;
        QTest::newRow("a file writable by all") << false;
    }
    void plantedVersionFileGoesToPerUserFolder()
    {
        QFETCH(bool, link);
        // Changing the owner of a file is reserved for root, and the entry must belong to somebody
        // else for this case to arise.
        if (::geteuid() != 0)
            QSKIP("giving an entry to another user needs root");
        const QString folder = m_dir.filePath(QStringLiteral("program")) + u'/';
        QVERIFY(testsupport::makeSharedFolder(folder));
        // Both rows use the same folder name, so it is removed however the test ends, to give the
        // next row a fresh one.
        const auto cleanUp = qScopeGuard([&] { QDir(folder).removeRecursively(); });
        // The file lies beside the shared folder and not in it, where the planted link can lead to
        // it.
        const QString victim = m_dir.filePath(QStringLiteral("notes.txt"));
        const QByteArray victimBytes = "the user's own notes\n";
        const QByteArray oldVersion = "1.0.0\r\nold\r\n";
        QVERIFY(testsupport::writeBytes(victim, victimBytes));
        const QString planted = folder + QStringLiteral("vertonquil.txt");
        QVERIFY(link ? testsupport::plantLink(planted, victim) : testsupport::plantFile(planted, oldVersion));

        // The choice of place is tested first, on its own; the check below then writes to exactly
        // that path.
        const QString copy = localVersionFilePath(folder);
        QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("vertonquil.txt"));
        QVERIFY(!copy.startsWith(m_dir.path()));
        const QByteArray file = "1.0.1\r\n2024-05-01\r\nnotes\r\n";
        HttpServer server;
        server.route("/", {200, "up"});
        server.route("/updates/vertonquil.txt", {200, file});
        setServiceKey(servicekey::ConnectivityUrl, server.url().toString());
        UpdateCheck check(nullptr);
        QVERIFY(runCheck(check, server.url(QStringLiteral("/updates/vertonquil.txt")), nullptr, copy));
        QCOMPARE(testsupport::readBytes(copy), file);
        // Had the download followed the link, the notes would now hold the version file.
        QCOMPARE(testsupport::readBytes(victim), victimBytes);
        // The entry is still of the same kind and still has its other owner, so it was neither
        // replaced nor deleted.
        QCOMPARE(QFileInfo(planted).isSymLink(), link);
        QCOMPARE(testsupport::entryOwner(planted), qint64(testsupport::otherUserId));
        if (!link)
            QCOMPARE(testsupport::readBytes(planted), oldVersion);
        // The per-user folder lies outside m_dir, so neither init nor the temporary folder removes
        // this copy.
        QFile::remove(copy);
    }
};

TONQUIL_TEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
