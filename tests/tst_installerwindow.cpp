/*
 * Drives BeatrellWindow and KestrowWindow through downloads from a test HTTP server and checks
 * what was started, shown and left on disk. A typical test routes a reply, points the base address
 * in the settings at that server, clicks the download button and waits for downloadEnded.
 * initTestCase replaces the program starter and the message handler once, so a start or a message
 * becomes an entry in a list on the test object, and init() empties those lists before each row.
 * The stall timeout is static and shared by the downloads, so a test that lengthens it puts it
 * back on leaving.
 */
#include "base/messagebox.h"
#include "base/writablefile.h"
#include "controls/bitmapbutton.h"
#include "controls/transparentbutton.h"
#include "failingdisk.h"
#include "httpserver.h"
#include "services/beatrell.h"
#include "services/kestrow.h"
#include "services/picturebox.h"
#include "services/programlauncher.h"
#include "services/progressstrip.h"
#include "services/servicesettings.h"
#include "testsupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace tonquil;
using testsupport::FailingDisk;
using testsupport::HttpServer;

// Writes one key of the user's service settings, the store the windows are configured through. A
// null string removes the key, which is how init() drops the digests; an empty string that is not
// null would be stored as a value. sync() writes the change out before the function returns.
static void setServiceKey(const char *key, const QString &value)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                    QStringLiteral("NorvaneTonquil"));
    if (value.isNull())
        store.remove(QLatin1StringView(key));
    else
        store.setValue(QLatin1StringView(key), value);
    store.sync();
}

// The base address is set with a closing slash in some tests and without one in others, and both
// forms have to lead to these paths.
static const QByteArray kestrowPath = "/descargas/NORVANE_KESTROW/NorvaneKestrow-Setup.exe";
static const QByteArray beatrellPath = "/descargas/NORVANE_DAREDARUVA/DARedaruva_3.0_Setup.exe";

// Makes a body whose bytes shift slowly against a 256-byte period, so a lost or repeated block
// shows in a comparison. Byte 0 is 0, while byte 256 is 1792 + 1 = 1793, which is 1 once cut to a
// char.
static QByteArray installerBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

// Files named after the installer in its folder: the installer itself or a partial copy.
static QStringList leftovers(const QString &local)
{
    return QDir(QFileInfo(local).path()).entryList({QFileInfo(local).fileName() + QStringLiteral("*")});
}

class TestInstallerWindow : public QObject
{
    Q_OBJECT

    // program: the file the started path leads to, as it was at the start.
    struct Started { QString program; QStringList arguments; QByteArray bytes; };
    // Holds each attempted start, even one the starter then reports as failed.
    QList<Started> m_started;
    std::function<void()> m_beforeStart; // what another user does just before the start
    QStringList m_messages;
    bool m_startFails = false;

    // Clicks the download button and waits for the end of the download.
    InstallerDownload::Outcome download(InstallerWindow &window)
    {
        // The spy has to exist before the click, because a download that is refused may end inside
        // click(). In that case the wait is skipped: wait() looks for a new signal and would sit
        // out its 20 seconds.
        QSignalSpy ended(&window, &InstallerWindow::downloadEnded);
        window.downloadButton->click();
        // Outcome(-1) reports that nothing ended in time, so the caller's comparison fails and
        // first() is not called on an empty list.
        if (ended.isEmpty() && !ended.wait(20000))
            return InstallerDownload::Outcome(-1);
        return ended.first().first().value<InstallerDownload::Outcome>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        // The expected texts group digits with commas, as in 4,883, so the result must not depend
        // on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        setProgramStarter([this](const QString &program, const QStringList &arguments) {
            // Run before the file is looked at, so what the hook changes on disk is in place when
            // the path is resolved and read.
            if (m_beforeStart)
                m_beforeStart();
            // The path is resolved through links to the place where the file lies at this moment.
            // The bytes are copied now, because tests remove the file afterwards.
            m_started.append({QFileInfo(program).canonicalFilePath(), arguments, testsupport::readBytes(program)});
            return !m_startFails;
        });
        // Answers at once in place of a message box, which would wait for a user and hold up the
        // run.
        setMessageHandler([this](const tonquil::MessageRequest &request) {
            m_messages.append(request.text);
            return QMessageBox::Ok;
        });
        InstallerDownload::stallTimeoutMs = 1000;
    }
    // Qt Test calls this before each data row as well, so rows do not see each other's starts,
    // messages or digests. The base address is left as it was: a test that downloads has to set
    // its own.
    void init()
    {
        m_started.clear();
        m_beforeStart = nullptr;
        m_messages.clear();
        m_startFails = false;
        setServiceKey(servicekey::KestrowInstallerSha256, QString());
        setServiceKey(servicekey::BeatrellInstallerSha256, QString());
    }

    // The keys pressed to dismiss a fresh window start nothing: the window has them, not
    // "Download"; Tab reaches "Download", and Enter then presses it.
    void keysStartNoDownloadUntilTheUserTabsToIt()
    {
        HttpServer server;
        server.route(kestrowPath, {200, installerBytes(1000)});
        setServiceKey(servicekey::DownloadBaseUrl, server.base() + QStringLiteral("/"));
        KestrowWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(QApplication::focusWidget() != window.downloadButton);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(QApplication::focusWidget(), key);
        QVERIFY(!window.downloading());
        QVERIFY(window.isVisible());
        QCOMPARE(server.count("GET"), 0);

        QSignalSpy ended(&window, &InstallerWindow::downloadEnded);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.downloadButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(window.downloading() || !ended.isEmpty());
        QVERIFY(ended.wait(20000) || !ended.isEmpty());
    }

    void progressDisplay()
    {
        BeatrellWindow window;
        // With nothing known, both figures stay blank and the bar stands at 0 of 100 rather than
        // at 0 of 0.
        window.URL_OnDownloadProgress(0, 0);
        QCOMPARE(window.downloadInfo->text(), QStringLiteral("Download  kb from  kb"));
        QCOMPARE(window.progressStrip->range().maximum, 100);
        QCOMPARE(window.progressStrip->range().position, 0);
        // 5,000,000 / 1024 is 4,882.8, shown as 4,883 and not cut down to 4,882.
        window.URL_OnDownloadProgress(5000000, 5000000);
        QCOMPARE(window.downloadInfo->text(), QStringLiteral("Download 4,883 kb from 4,883 kb"));
        QCOMPARE(window.progressStrip->range().maximum, 5000000);
        QCOMPARE(window.progressStrip->range().fraction(), 1.0);
        // 3,221,225,472 and 6,442,450,944 bytes are both past the range of a signed 32-bit number,
        // so the right text and the half on the bar need a wider type throughout. The cast comes
        // before the shift for the same reason.
        window.URL_OnDownloadProgress(qint64(3) << 30, qint64(6) << 30);
        QCOMPARE(window.downloadInfo->text(), QStringLiteral("Download 3,145,728 kb from 6,291,456 kb"));
        QCOMPARE(window.progressStrip->range().fraction(), 0.5);
    }

    // A whole download with the digest set: progress shows, the file is verified, the installer starts, the window closes.
    void completeDownloadStartsInstaller_data()
    {
        QTest::addColumn<bool>("mixer");
        QTest::addColumn<bool>("withDigest");
        QTest::newRow("mixer, digest set") << true << true;
        QTest::newRow("video saver, no digest") << false << false;
    }
    void completeDownloadStartsInstaller()
    {
        QFETCH(bool, mixer);
        QFETCH(bool, withDigest);
        const QByteArray body = installerBytes(5000000);
        HttpServer server;
        server.route(mixer ? beatrellPath : kestrowPath, {200, body});
        setServiceKey(servicekey::DownloadBaseUrl, server.base() + QStringLiteral("/"));
        // The digest is given in capitals here and in small letters in the other tests, so the
        // check has to accept both.
        if (withDigest)
            setServiceKey(mixer ? servicekey::BeatrellInstallerSha256 : servicekey::KestrowInstallerSha256,
                          QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().toUpper()));

        std::unique_ptr<InstallerWindow> window;
        if (mixer)
            window = std::make_unique<BeatrellWindow>();
        else
            window = std::make_unique<KestrowWindow>();
        const QString local = window->localInstallerPath();
        QVERIFY(QDir().mkpath(QFileInfo(local).path()));
        // A file from an earlier run lies at the installer's name, and the check after the click
        // shows that it is gone as soon as the download begins. Otherwise a failed download could
        // leave something old there to be started.
        QVERIFY(testsupport::writeBytes(local, "stale installer from an earlier run"));
        window->show();

        QSignalSpy ended(window.get(), &InstallerWindow::downloadEnded);
        window->downloadButton->click();
        QVERIFY(window->downloading());
        QVERIFY(window->downloadInfo->isVisible());
        QVERIFY(!QFile::exists(local));
        window->downloadButton->click(); // one download at a time
        QVERIFY(ended.wait(20000));
        QCOMPARE(ended.first().first().value<InstallerDownload::Outcome>(), InstallerDownload::Complete);
        QCOMPARE(server.count("GET"), 1);

        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_started[0].program, local);
        QVERIFY(m_started[0].arguments.isEmpty());
        QCOMPARE(m_started[0].bytes, body);
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!window->isVisible());
        if (mixer) {
            // Reopened, the mixer window still shows the last progress.
            QCOMPARE(window->downloadInfo->text(), QStringLiteral("Download 4,883 kb from 4,883 kb"));
            QCOMPARE(window->progressStrip->range().fraction(), 1.0);
        } else {
            // isHidden() is used because the window is closed by now: isVisible() would be false
            // for any child of it, whether or not the child itself was hidden.
            QVERIFY(window->downloadInfo->isHidden());
            QVERIFY(window->progressStrip->isHidden());
        }
        QFile::remove(local);
    }

    void failedDownloadLeavesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("digest");
        QTest::addColumn<bool>("mismatch");
        const QString wrong(64, u'a');
        QTest::newRow("404") << 404 << int(HttpServer::Mode::Normal) << QString() << false;
        QTest::newRow("truncated body") << 200 << int(HttpServer::Mode::Truncate) << QString() << false;
        QTest::newRow("server hangs") << 200 << int(HttpServer::Mode::Hang) << QString() << false;
        QTest::newRow("digest mismatch") << 200 << int(HttpServer::Mode::Normal) << wrong << true;
        // A configured digest that cannot match is a mismatch, not a missing digest: a mistyped
        // setting must not turn the check off.
        QTest::newRow("garbled digest") << 200 << int(HttpServer::Mode::Normal) << QStringLiteral("not a digest") << true;
    }
    void failedDownloadLeavesNothing()
    {
        QFETCH(int, status);
        QFETCH(int, mode);
        QFETCH(QString, digest);
        QFETCH(bool, mismatch);
        HttpServer server;
        server.route(kestrowPath, {status, installerBytes(300000), HttpServer::Mode(mode)});
        setServiceKey(servicekey::DownloadBaseUrl, server.base());
        if (!digest.isEmpty())
            setServiceKey(servicekey::KestrowInstallerSha256, digest);

        KestrowWindow window;
        window.show();
        const QString local = window.localInstallerPath();
        QCOMPARE(download(window), mismatch ? InstallerDownload::DigestMismatch : InstallerDownload::Failed);
        QVERIFY(m_started.isEmpty());
        QVERIFY(!QFile::exists(local));
        QVERIFY2(leftovers(local).isEmpty(), qPrintable(leftovers(local).join(u',')));
        QVERIFY(!window.isVisible());
        QCOMPARE(m_messages.size(), 1);
        const QString address = server.base() + QString::fromLatin1(kestrowPath);
        if (mismatch)
            QVERIFY(m_messages[0].contains(QStringLiteral("SHA-256")));
        else
            QCOMPARE(m_messages[0], QStringLiteral("Error downloading URL: ") + address);
    }

    // An installer starts only when it is known to be whole: the server declared its length
    // and exactly that arrived, or the configured digest matched. A body that merely ended
    // with the connection is not known whole, however much of it came; nothing is kept.
    // Bytes sent past a declared length are dropped by the network layer unseen: only the
    // digest catches a server that declares too little.
    void installerStartsOnlyWhenKnownWhole_data()
    {
        QTest::addColumn<qint64>("declared"); // -1: no Content-Length
        QTest::addColumn<bool>("cutShort");   // the server closes after half the body
        QTest::addColumn<bool>("withDigest");
        QTest::addColumn<int>("outcome");
        // Has to equal the size of the body built in the test below, or the rows that meet the
        // length would declare a wrong one.
        const qint64 size = 200016;
        const int complete = InstallerDownload::Complete, failed = InstallerDownload::Failed,
                  unchecked = InstallerDownload::Unchecked, mismatch = InstallerDownload::DigestMismatch;
        QTest::newRow("no length, cut short") << qint64(-1) << true << false << unchecked;
        // Even a whole body is refused here: without a length or a digest, its end looks the same
        // as a lost connection.
        QTest::newRow("no length, whole body") << qint64(-1) << false << false << unchecked;
        QTest::newRow("no length, whole body, digest") << qint64(-1) << false << true << complete;
        // With a digest set, the digest decides: half a body gives a mismatch, not an unchecked
        // download.
        QTest::newRow("no length, cut short, digest") << qint64(-1) << true << true << mismatch;
        QTest::newRow("length met") << size << false << false << complete;
        QTest::newRow("length met, digest") << size << false << true << complete;
        QTest::newRow("length declared, cut short") << size << true << false << failed;
        // 400,032 bytes are declared and 200,016 come before the connection ends, so the transfer
        // itself fails.
        QTest::newRow("declares twice the body") << 2 * size << false << false << failed;
        // 100,008 bytes are declared, so the client takes the first half as the whole reply. The
        // length is met, and the digest of that half differs from the digest of all 200,016 bytes.
        QTest::newRow("declares half, sends all, digest") << size / 2 << false << true << mismatch;
    }
    void installerStartsOnlyWhenKnownWhole()
    {
        QFETCH(qint64, declared);
        QFETCH(bool, cutShort);
        QFETCH(bool, withDigest);
        QFETCH(int, outcome);
        const QByteArray body = installerBytes(200016);
        HttpServer::Response response{200, body, cutShort ? HttpServer::Mode::Truncate : HttpServer::Mode::Normal};
        // A declared value of -1 means that the reply goes out without the header; 0 or more is
        // sent as it stands, true or not.
        response.contentLength = declared >= 0;
        response.declaredLength = declared;
        HttpServer server;
        server.route(kestrowPath, response);
        setServiceKey(servicekey::DownloadBaseUrl, server.base());
        if (withDigest)
            setServiceKey(servicekey::KestrowInstallerSha256,
                          QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()));

        KestrowWindow window;
        window.show();
        const QString local = window.localInstallerPath();
        QCOMPARE(int(download(window)), outcome);
        QVERIFY(!window.isVisible());
        const QString address = server.base() + QString::fromLatin1(kestrowPath);
        // Just this outcome leaves a file behind; the checks after the return hold for the three
        // ways of not starting.
        if (outcome == InstallerDownload::Complete) {
            QCOMPARE(m_started.size(), 1);
            QCOMPARE(m_started[0].bytes, body);
            QVERIFY(m_messages.isEmpty());
            QFile::remove(local);
            return;
        }
        QVERIFY(m_started.isEmpty());
        QVERIFY(!QFile::exists(local));
        QVERIFY2(leftovers(local).isEmpty(), qPrintable(leftovers(local).join(u',')));
        QCOMPARE(m_messages.size(), 1);
        if (outcome == InstallerDownload::Unchecked)
            QCOMPARE(m_messages[0], QStringLiteral("The download could not be checked as complete, so nothing was "
                                                   "started and nothing was kept.\n")
                                            + address);
        else if (outcome == InstallerDownload::DigestMismatch)
            QVERIFY(m_messages[0].contains(QStringLiteral("SHA-256")));
        else
            QCOMPARE(m_messages[0], QStringLiteral("Error downloading URL: ") + address);
    }

    // Half the file, then silence: the text and the bar show what arrived, and closing the
    // window (button or Escape) ends the download at once, keeping and starting nothing.
    void stalledDownloadShowsProgressAndClosingCancels_data()
    {
        QTest::addColumn<bool>("mixer");
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<bool>("escape");
        QTest::newRow("mixer, total known, close button") << true << true << false;
        QTest::newRow("mixer, no total, Escape") << true << false << true;
        QTest::newRow("video saver, total known, Escape") << false << true << true;
        QTest::newRow("video saver, no total, close button") << false << false << false;
    }
    void stalledDownloadShowsProgressAndClosingCancels()
    {
        QFETCH(bool, mixer);
        QFETCH(bool, withLength);
        QFETCH(bool, escape);
        // The stall must outlast the checks: only the close may end this download.
        InstallerDownload::stallTimeoutMs = 600000;
        // Runs also when a check fails, since a failed Qt Test check returns from the function;
        // the later tests would otherwise inherit the long timeout.
        const auto restore = qScopeGuard([] { InstallerDownload::stallTimeoutMs = 1000; });
        HttpServer server;
        server.route(mixer ? beatrellPath : kestrowPath,
                     {200, installerBytes(3000000), HttpServer::Mode::Stall, {}, withLength});
        setServiceKey(servicekey::DownloadBaseUrl, server.base());

        std::unique_ptr<InstallerWindow> window;
        if (mixer)
            window = std::make_unique<BeatrellWindow>();
        else
            window = std::make_unique<KestrowWindow>();
        const QString local = window->localInstallerPath();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QSignalSpy ended(window.get(), &InstallerWindow::downloadEnded);
        window->downloadButton->click();

        // 1,500,000 / 1024 is 1,464.8 and 3,000,000 / 1024 is 2,929.7, shown as 1,465 and 2,930.
        // Without a total, just the second figure stays blank.
        const QString shown = withLength ? QStringLiteral("Download 1,465 kb from 2,930 kb")
                                         : QStringLiteral("Download 1,465 kb from  kb");
        QTRY_COMPARE_WITH_TIMEOUT(window->downloadInfo->text(), shown, 20000);
        QVERIFY(window->downloading());
        QCOMPARE(window->progressStrip->range().fraction(), withLength ? 0.5 : 0.0);
        if (mixer)
            QVERIFY(static_cast<BeatrellWindow *>(window.get())->lInfoDescarga2->text().endsWith(u"kbytes/s"));

        if (escape)
            QTest::keyClick(window.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(window->closeButton, Qt::LeftButton);
        // No wait comes before this check: closing has to end the download within the key press or
        // click itself.
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().value<InstallerDownload::Outcome>(), InstallerDownload::Cancelled);
        QVERIFY(!window->downloading());
        QVERIFY(!window->isVisible());
        QVERIFY(!QFile::exists(local));
        QVERIFY2(leftovers(local).isEmpty(), qPrintable(leftovers(local).join(u',')));
        QTest::qWait(200); // room for anything the aborted transfer might still report
        QCOMPARE(ended.size(), 1);
        QVERIFY(m_started.isEmpty());
        QVERIFY(m_messages.isEmpty());
    }

    // The download folder's disk fills part-way through (40,960 of 45,635 bytes fit): with the
    // digest set, nothing is kept and nothing starts.
    void failingDiskStartsNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file size limit") << int(FailingDisk::FileSizeLimit);
        QTest::newRow("full tmpfs") << int(FailingDisk::FullTmpfs);
    }
    void failingDiskStartsNothing()
    {
        QFETCH(int, kind);
        FailingDisk disk{FailingDisk::Kind(kind)};
        if (const QString whyNot = disk.prepare(); !whyNot.isEmpty())
            QSKIP(qPrintable(whyNot));
        // The per-user download folder on the failing disk.
        const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
        // Put back on each way out, a failed check included, because later tests take their
        // download folder from this variable.
        const auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", cacheHome); });
        if (kind == FailingDisk::FullTmpfs)
            qputenv("XDG_CACHE_HOME", QFile::encodeName(disk.folder()));
        const QByteArray body = installerBytes(45635);
        HttpServer server;
        // The last bytes come alone: small enough to wait in the file's buffer until the commit.
        HttpServer::Response response{200, body};
        // 45,635 - 40,960 leaves 4,675 bytes that no longer fit. The pause lets the first part be
        // written before they arrive, so the error comes at the very end, perhaps as late as the
        // final flush.
        response.pauseAfter = 40960;
        server.route(kestrowPath, response);
        setServiceKey(servicekey::DownloadBaseUrl, server.base());
        // The digest is right for the body, so a failure here can come from the disk and not from
        // a mismatch in what was sent.
        setServiceKey(servicekey::KestrowInstallerSha256,
                      QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()));

        // The window and its path come after the variable is set, since the folder is worked out
        // from it.
        KestrowWindow window;
        const QString local = window.localInstallerPath();
        // Confirms where the installer will go: on the small tmpfs for that row, in the usual
        // cache folder for the other, where a limit on file size does the work.
        QVERIFY(local.startsWith(kind == FailingDisk::FullTmpfs ? disk.folder() : QString::fromLocal8Bit(cacheHome)));
        QVERIFY(QDir().mkpath(QFileInfo(local).path()));
        QVERIFY(disk.fill(40960));
        const InstallerDownload::Outcome outcome = download(window);
        disk.release();
        QCOMPARE(outcome, InstallerDownload::Failed);
        QVERIFY(m_started.isEmpty());
        QVERIFY(!QFile::exists(local));
        QVERIFY2(leftovers(local).isEmpty(), qPrintable(leftovers(local).join(u',')));
        QCOMPARE(m_messages, QStringList{QStringLiteral("Error downloading URL: ") + server.base()
                                         + QString::fromLatin1(kestrowPath)});
    }

    // Links planted at the installer's names, in the shared temporary folder and in the
    // download folder, are not followed: the files they point to stay as they were.
    void plantedLinksAreNotFollowed()
    {
        const QByteArray body = installerBytes(30000);
        HttpServer server;
        server.route(kestrowPath, {200, body});
        setServiceKey(servicekey::DownloadBaseUrl, server.base());
        setServiceKey(servicekey::KestrowInstallerSha256,
                      QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()));

        QTemporaryDir victims;
        const QString sharedTarget = victims.filePath(QStringLiteral("bashrc"));
        const QString privateTarget = victims.filePath(QStringLiteral("notes.txt"));
        QVERIFY(testsupport::writeBytes(sharedTarget, "the user's shell settings"));
        QVERIFY(testsupport::writeBytes(privateTarget, "the user's notes"));

        KestrowWindow window;
        const QString sharedName = QDir::temp().filePath(QStringLiteral("NorvaneKestrow-Setup.exe"));
        // exists() follows a link, so a link to a missing file counts as absent; the second test
        // finds that case too. Without it the test might delete a link that was not its own.
        const bool sharedFree = !QFileInfo::exists(sharedName) && !QFileInfo(sharedName).isSymLink();
        const auto removeShared = qScopeGuard([&] {
            if (sharedFree)
                QFile::remove(sharedName);
        });
        if (sharedFree)
            QVERIFY(QFile::link(sharedTarget, sharedName));
        const QString local = window.localInstallerPath();
        QVERIFY(QDir().mkpath(QFileInfo(local).path()));
        // QFile::link() fails if the name is taken, so an installer left by an earlier test would
        // stop this one here.
        QVERIFY(QFile::link(privateTarget, local));

        QCOMPARE(download(window), InstallerDownload::Complete);
        QCOMPARE(testsupport::readBytes(sharedTarget), QByteArray("the user's shell settings"));
        QCOMPARE(testsupport::readBytes(privateTarget), QByteArray("the user's notes"));
        // The link in the shared folder is still the same one, so the download neither wrote
        // through it nor replaced it.
        if (sharedFree)
            QCOMPARE(QFileInfo(sharedName).symLinkTarget(), sharedTarget);
        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_started[0].program, local);
        QCOMPARE(m_started[0].bytes, body);
        QVERIFY(!QFileInfo(local).isSymLink());
        // Nobody but the user can reach the folder the installer is started from.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(QFileInfo(local).path()).permissions() & others, QFileDevice::Permissions());
        QVERIFY(QFileInfo(local).dir() != QDir::temp());
        QFile::remove(local);
        // Skipping comes last, so the checks on the download folder have run by then and the log
        // tells that half was left out.
        if (!sharedFree)
            QSKIP("something else lies at the old name in the temporary folder; only the download folder was checked");
    }

    // Another user who can write in the cache folder swaps the download folder for one of
    // their own, holding a program at the installer's name, while the download runs or just
    // before the start: the installer downloaded and checked is the one started, from the
    // user's own folder, and the other user's program is neither started nor touched.
    void swappedFolderStartsOnlyTheDownload_data()
    {
        QTest::addColumn<bool>("duringDownload");
        QTest::newRow("swapped during a slow download") << true;
        QTest::newRow("swapped just before the start") << false;
    }
    void swappedFolderStartsOnlyTheDownload()
    {
        QFETCH(bool, duringDownload);
        // The pause must not end the download: only the swap happens in it.
        InstallerDownload::stallTimeoutMs = 600000;
        const auto restore = qScopeGuard([] { InstallerDownload::stallTimeoutMs = 1000; });
        const QByteArray body = installerBytes(200000);
        HttpServer server;
        HttpServer::Response response{200, body};
        // The server stops for two seconds after 100,000 of 200,000 bytes, which gives the test
        // time to swap the folder in mid-download.
        response.pauseAfter = 100000;
        response.pauseMs = 2000;
        server.route(kestrowPath, response);
        setServiceKey(servicekey::DownloadBaseUrl, server.base());
        setServiceKey(servicekey::KestrowInstallerSha256,
                      QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()));

        KestrowWindow window;
        const QString local = window.localInstallerPath();
        const QString folder = QFileInfo(local).path();
        const QString moved = folder + QStringLiteral("-moved");
        const auto removeBoth = [&] {
            QDir(folder).removeRecursively();
            QDir(moved).removeRecursively();
        };
        removeBoth();
        const auto cleanUp = qScopeGuard(removeBoth);
        const QByteArray program = "#!/bin/sh\necho another user's program\n";
        bool swapped = false;
        // Moves the whole download folder aside, with what is in it, then builds a new one at the
        // old path with a runnable program under the installer's name. The result goes into a flag
        // because a QVERIFY inside the lambda would just return from the lambda.
        const auto swap = [&] {
            swapped = QDir().rename(folder, moved) && QDir().mkpath(folder) && testsupport::writeBytes(local, program)
                      && QFile::setPermissions(local, QFile::permissions(local) | QFile::ExeOwner);
        };

        QSignalSpy ended(&window, &InstallerWindow::downloadEnded);
        if (duringDownload) {
            window.downloadButton->click();
            // 100,000 / 1024 is 97.7, shown as 98, so this text means that the first half has
            // arrived.
            QTRY_VERIFY_WITH_TIMEOUT(window.downloadInfo->text().startsWith(QStringLiteral("Download 98 kb")), 20000);
            QVERIFY(window.downloading());
            swap();
        } else {
            // The starter calls the hook with the download finished and checked, so this is the
            // last moment at which the path can change its meaning.
            m_beforeStart = swap;
            window.downloadButton->click();
        }
        QVERIFY(ended.wait(20000) || !ended.isEmpty());
        QVERIFY(swapped);
        QCOMPARE(ended.first().first().value<InstallerDownload::Outcome>(), InstallerDownload::Complete);
        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_started[0].bytes, body);
        // The folder was renamed, so the file now lies under the moved name. A start by the stored
        // path would have run the other program, because that path leads to the new folder now.
        QCOMPARE(m_started[0].program, moved + u'/' + QFileInfo(local).fileName());
        QCOMPARE(testsupport::readBytes(local), program);
        // Hidden and system entries are listed too, so a partial file with a leading dot or a
        // dangling link would also show.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(local).fileName()});
    }

    // A download folder that is not the user's alone (a link elsewhere, another user's
    // folder, one others may enter) is refused: nothing is fetched into it or started.
    void unsafeDownloadFolderIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to a folder elsewhere") << "link";
        QTest::newRow("another user's folder") << "other user";
        QTest::newRow("open to all (0755)") << "0755";
        QTest::newRow("open to the group (0770)") << "0770";
    }
    void unsafeDownloadFolderIsRefused()
    {
        QFETCH(QString, kind);
        if (kind == u"other user" && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        HttpServer server;
        server.route(kestrowPath, {200, installerBytes(20000)});
        setServiceKey(servicekey::DownloadBaseUrl, server.base());
        KestrowWindow window;
        const QString folder = QFileInfo(window.localInstallerPath()).path();
        QTemporaryDir elsewhere;
        // QFile::remove() takes away a link without touching its target, but fails on a real
        // folder, which is then removed with its contents. Going straight to removeRecursively()
        // would empty the folder behind the link.
        const auto removeFolder = [&] {
            if (!QFile::remove(folder))
                QDir(folder).removeRecursively();
        };
        removeFolder();
        const auto cleanUp = qScopeGuard(removeFolder);
        // Makes the parent alone: the last part of the path has to be free for the link or the
        // folder of each row.
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        const QByteArray name = QFile::encodeName(folder);
        if (kind == u"link") {
            QVERIFY(QFile::link(elsewhere.path(), folder));
        } else {
            QVERIFY(QDir().mkpath(folder));
            if (kind == u"other user")
                QCOMPARE(::chown(name.constData(), testsupport::otherUserId, testsupport::otherUserId), 0);
            // Set by hand because the mode mkpath() gives depends on the umask. The folder of the
            // other user gets 0700, so its owner is the one thing wrong with it.
            QCOMPARE(::chmod(name.constData(), kind == u"0755" ? 0755 : kind == u"0770" ? 0770 : 0700), 0);
        }
        const QFileInfo before(folder);

        QCOMPARE(download(window), InstallerDownload::Failed);
        QCOMPARE(server.count("GET"), 0);
        QVERIFY(m_started.isEmpty());
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        QVERIFY(QDir(folder).isEmpty());
        const QFileInfo after(folder);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.permissions(), before.permissions());
        QCOMPARE(after.ownerId(), before.ownerId());
    }

    // A verified installer that does not start says so, naming the file it left.
    void unstartableInstallerIsReported()
    {
        HttpServer server;
        server.route(kestrowPath, {200, installerBytes(20000)});
        setServiceKey(servicekey::DownloadBaseUrl, server.base());
        // The starter still notes the call, then answers that it failed. The outcome stays
        // Complete because it tells about the download and not about the start.
        m_startFails = true;

        KestrowWindow window;
        window.show();
        const QString local = window.localInstallerPath();
        QCOMPARE(download(window), InstallerDownload::Complete);
        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_messages, QStringList{QStringLiteral("The installer was downloaded but could not be started: ")
                                         + QDir::toNativeSeparators(local)});
        QVERIFY(!window.isVisible());
        QFile::remove(local);
    }

    // Installers never come over plain HTTP from another machine, nor through a redirect to one.
    void insecureAddressIsRefused_data()
    {
        QTest::addColumn<bool>("redirect");
        QTest::newRow("plain http server") << false;
        QTest::newRow("redirect to plain http") << true;
    }
    void secureAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("secure");
        QTest::newRow("https") << "https://download.norvane.example/x.exe" << true;
        QTest::newRow("plain http") << "http://download.norvane.example/x.exe" << false;
        // Plain HTTP is accepted on loopback hosts, which is what lets the other tests download
        // from their own server.
        QTest::newRow("localhost") << "http://localhost:8080/x.exe" << true;
        QTest::newRow("IPv6 loopback") << "http://[::1]/x.exe" << true;
        QTest::newRow("127.0.0.2") << "http://127.0.0.2/x.exe" << true;
        // A host name that merely begins like a loopback address belongs to an ordinary domain, so
        // a test on the start of the text would let it through.
        QTest::newRow("loopback look-alike") << "http://127.0.0.1.example.com/x.exe" << false;
        // The host is loopback, but the scheme has to fit as well.
        QTest::newRow("ftp") << "ftp://127.0.0.1/x.exe" << false;
        QTest::newRow("file") << "file:///tmp/x.exe" << false;
    }
    void secureAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, secure);
        QCOMPARE(isSecureInstallerUrl(QUrl(url)), secure);
    }
    void insecureAddressIsRefused()
    {
        QFETCH(bool, redirect);
        HttpServer server;
        // In the first row the base address itself is on plain HTTP and the test server is not
        // involved; in the second the first request is allowed and the reply sends it on to such
        // an address.
        setServiceKey(servicekey::DownloadBaseUrl,
                      redirect ? server.base() : QStringLiteral("http://download.norvane.example"));
        server.route(beatrellPath, {302, "", HttpServer::Mode::Normal,
                                    "http://download.norvane.example" + beatrellPath});
        BeatrellWindow window;
        QCOMPARE(download(window), InstallerDownload::Failed);
        QVERIFY(m_started.isEmpty());
        const QString address = redirect ? server.base() : QStringLiteral("http://download.norvane.example");
        // The message names the address that was asked for first, not the target of the redirect.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Error downloading URL: ") + address
                                         + QString::fromLatin1(beatrellPath)});
        // The redirect row makes its one request to the test server, which answers with the 302;
        // the other row leaves that server unasked.
        QCOMPARE(server.count("GET"), redirect ? 1 : 0);
    }

    void closeButtonResults()
    {
        BeatrellWindow mixer;
        // exec() blocks in its own event loop, so the close is queued beforehand and runs once
        // that loop turns.
        QTimer::singleShot(0, &mixer, [&] { mixer.closeWindow(); });
        QCOMPARE(mixer.exec(), int(InstallerWindow::mrCancel));

        KestrowWindow saver;
        saver.show();
        QVERIFY(QTest::qWaitForWindowExposed(&saver));
        QTest::mouseClick(saver.closeButton, Qt::LeftButton);
        QVERIFY(!saver.isVisible());
    }

    void layout()
    {
        KestrowWindow window;
        QCOMPARE(window.size(), QSize(680, 320));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window.downloadButton->geometry(), QRect(421, 221, 176, 23));
        QCOMPARE(window.progressStrip->geometry(), QRect(492, 267, 104, 9));
        QCOMPARE(window.closeButton->geometry(), QRect(653, 6, 19, 19));
        QVERIFY(window.background->hasPicture());
        QVERIFY(BeatrellWindow().background->hasPicture());
    }
};

TONQUIL_TEST_MAIN(TestInstallerWindow)
#include "tst_installerwindow.moc"
