// One reader per session: the name the running reader listens under, and a later start finding it.
#include "app/singleinstance.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

using tonquil::RunningReaderAnswer;
using tonquil::SingleInstance;

// A later start waits for the running reader's answer; the running one answers from
// this thread's event loop, so the later start asks from a thread of its own.
static std::optional<RunningReaderAnswer> askFromAnotherThread(const QString &folder)
{
    std::future<std::optional<RunningReaderAnswer>> asked =
            std::async(std::launch::async, [folder] { return SingleInstance::askRunningInstanceToShow(folder); });
    while (asked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return asked.get();
}

class TestSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nameLiesInTheSessionsRuntimeFolderWhateverTheUserVariableSays()
    {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        QVERIFY(!runtime.isEmpty()); // each test run has a session of its own
        const QString name = SingleInstance::serverName();
        QCOMPARE(QFileInfo(name).absolutePath(), QFileInfo(QFile::decodeName(runtime)).absoluteFilePath());

        const QByteArray user = qgetenv("USER");
        qunsetenv("USER");
        QCOMPARE(SingleInstance::serverName(), name);
        qputenv("USER", "somebody-else");
        QCOMPARE(SingleInstance::serverName(), name);
        qputenv("USER", user);
    }

    void laterStartFindsTheRunningReader()
    {
        const QString folder = QDir::tempPath();
        QVERIFY(!SingleInstance::askRunningInstanceToShow(folder)); // nobody runs yet
        {
            SingleInstance running;
            QVERIFY(running.listen(folder));
            QSignalSpy shown(&running, &SingleInstance::showRequested);
            QVERIFY(askFromAnotherThread(folder));
            QCOMPARE(shown.size(), 1);
        }
        // A name left behind by a reader that crashed answers nobody and is taken over.
        QVERIFY(testsupport::writeBytes(SingleInstance::serverName(), QByteArray()));
        QVERIFY(!SingleInstance::askRunningInstanceToShow(folder));
        SingleInstance next;
        QVERIFY(next.listen(folder));
        QVERIFY(askFromAnotherThread(folder));
    }

    // The running reader answers whether a later start wants its book folder, and names
    // its own when not; the folder's spelling does not matter, and any byte in a name
    // crosses the one-line exchange whole.
    void runningReaderComparesBookFolders_data()
    {
        QTest::addColumn<QString>("running"); // below a fresh folder
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("same");
        QTest::newRow("the same folder") << "book/" << "book/" << true;
        QTest::newRow("spelt with dots and no separator") << "book/" << "other/../book" << true;
        QTest::newRow("through a link") << "book/" << "link to book" << true;
        QTest::newRow("another folder") << "book/" << "other/" << false;
        QTest::newRow("a folder whose name breaks lines") << "book\nshow /x\n/" << "other/" << false;
        QTest::newRow("names with spaces and accents") << "libro español/" << "other book/" << false;
    }
    void runningReaderComparesBookFolders()
    {
        QFETCH(QString, running);
        QFETCH(QString, asked);
        QTemporaryDir root;
        for (const QString &folder : {running, QStringLiteral("other/"), QStringLiteral("book/")})
            QVERIFY(QDir(root.path()).mkpath(folder));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("book")), root.filePath(QStringLiteral("link to book"))));

        SingleInstance reader;
        QVERIFY(reader.listen(root.filePath(running)));
        QSignalSpy shown(&reader, &SingleInstance::showRequested);
        const std::optional<RunningReaderAnswer> answer = askFromAnotherThread(root.filePath(asked));
        QVERIFY(answer);
        QCOMPARE(shown.size(), 1); // it comes forward whichever book is wanted
        QTEST(answer->sameFolder, "same");
        QCOMPARE(answer->folder, answer->sameFolder ? QString() : root.filePath(running));
    }

    // Whatever else a peer sends gets no answer and shows no window.
    void connectionThatSendsGarbageGetsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("an unknown command") << QByteArray("raise /tmp\n");
        QTest::newRow("show without a folder") << QByteArray("show\n");
        QTest::newRow("show with a relative folder") << QByteArray("show book\n");
        QTest::newRow("show with two words") << QByteArray("show /tmp /home\n");
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\n", 4);
        QTest::newRow("a line without end") << QByteArray(64 * 1024, 'a');
    }
    void connectionThatSendsGarbageGetsNothing()
    {
        QFETCH(QByteArray, bytes);
        SingleInstance reader;
        QVERIFY(reader.listen(QDir::tempPath()));
        QSignalSpy shown(&reader, &SingleInstance::showRequested);
        QLocalSocket peer;
        peer.connectToServer(SingleInstance::serverName());
        QVERIFY(peer.waitForConnected(1000));
        peer.write(bytes);
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, 2000);
        QCOMPARE(peer.readAll(), QByteArray());
        QCOMPARE(shown.size(), 0);
    }

    void sessionFolderOthersCanWriteIsNotUsed()
    {
        QTemporaryDir shared;
        QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777));
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared.path()));
        const QString name = SingleInstance::serverName();
        qputenv("XDG_RUNTIME_DIR", runtime);
        QVERIFY2(!name.startsWith(shared.path()), qPrintable(name));
    }

    // Without a session folder the name goes to a private folder of the user's. Another
    // user who made the folders first in the temporary folder, where anyone may, holds
    // neither the name nor the folder it lies in, and the reader still stays single.
    void withoutSessionFolderNameStaysPrivate_data()
    {
        QTest::addColumn<QString>("planted"); // what lies at the names in the temporary folder
        QTest::addColumn<bool>("usable");     // whether the reader's own name there may be used
        QTest::newRow("nothing: made for the user") << "none" << true;
        QTest::newRow("folders of another user") << "other user" << false;
        QTest::newRow("the user's folders, open to all") << "open" << false;
        QTest::newRow("links to a folder of the user's") << "link" << false;
    }
    void withoutSessionFolderNameStaysPrivate()
    {
#ifndef Q_OS_UNIX
        QSKIP("names are private to the session elsewhere");
#else
        QFETCH(QString, planted);
        QFETCH(bool, usable);
        if (planted == u"other user" && ::getuid() != 0)
            QSKIP("needs root to make folders of another user");
        // A temporary folder of the test's own, standing in for the shared one.
        QTemporaryDir tmp;
        QTemporaryDir elsewhere;
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            if (tmpdir.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpdir);
        });
        QCOMPARE(QDir::tempPath(), tmp.path());
        const QString user = QString::fromLocal8Bit(qgetenv("USER"));
        // The names another user could take: the one Qt picks for a missing session folder, and ours.
        const QStringList squatted = {tmp.filePath(QStringLiteral("runtime-") + (user.isEmpty() ? QStringLiteral("root") : user)),
                                      tmp.filePath(QStringLiteral("norvane-tonquil-%1").arg(::getuid()))};
        for (const QString &folder : squatted) {
            if (planted == u"link") {
                QVERIFY(QFile::link(elsewhere.path(), folder));
                continue;
            }
            if (planted == u"none")
                continue;
            QVERIFY(QDir().mkdir(folder));
            if (planted == u"open")
                QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
            else
                QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        }

        const QString name = SingleInstance::serverName();
        QVERIFY(!name.isEmpty());
        const QString folder = QFileInfo(name).path();
        QVERIFY2(!QFileInfo(folder).isSymLink() && QFileInfo(folder).isDir(), qPrintable(folder));
        QCOMPARE(QFileInfo(folder).ownerId(), uint(::getuid()));
        QCOMPARE(int(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                       | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther)),
                 0);
        QCOMPARE(folder == squatted[1], usable);
        QVERIFY(!squatted.contains(folder) || usable);
        QVERIFY(!folder.startsWith(elsewhere.path()));
        QVERIFY(folder != tmp.path());

        SingleInstance running;
        QVERIFY2(running.listen(QDir::tempPath()), qPrintable(running.errorString()));
        QSignalSpy shown(&running, &SingleInstance::showRequested);
        QVERIFY(askFromAnotherThread(QDir::tempPath()));
        QCOMPARE(shown.size(), 1);
#endif
    }

    // A peer that connects and says nothing is let go after a second, however many there
    // are; one that speaks at once is answered as ever.
    void silentConnectionsAreNotHeld()
    {
        SingleInstance reader;
        QVERIFY(reader.listen(QDir::tempPath()));
        std::vector<std::unique_ptr<QLocalSocket>> silent;
        for (int i = 0; i < 50; ++i) {
            silent.push_back(std::make_unique<QLocalSocket>());
            silent.back()->connectToServer(SingleInstance::serverName());
            QVERIFY(silent.back()->waitForConnected(1000));
        }
        QSignalSpy shown(&reader, &SingleInstance::showRequested);
        QVERIFY(askFromAnotherThread(QDir::tempPath()));
        QCOMPARE(shown.size(), 1);
        // Well short of the time a peer gets to finish a line it has begun.
        const auto allClosed = [&silent] {
            return std::all_of(silent.begin(), silent.end(), [](const std::unique_ptr<QLocalSocket> &s) {
                return s->state() == QLocalSocket::UnconnectedState;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(allClosed(), 3500);
    }

    void peerOfAnotherUserIsNotTrusted()
    {
#ifndef Q_OS_LINUX
        QSKIP("peer credentials are checked on Linux");
#else
        if (::getuid() != 0 || !QFile::exists(QStringLiteral("/usr/bin/setpriv")) || !QFile::exists(QStringLiteral("/usr/bin/python3")))
            QSKIP("needs root, setpriv and python3 to play another user");
        QTemporaryDir shared;
        QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777));
        const QString path = shared.filePath(QStringLiteral("squatted"));
        // Another user, nobody, listens on a socket; whatever it is called, it is not our reader.
        QProcess squatter;
        squatter.start(QStringLiteral("/usr/bin/setpriv"),
                       {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                        QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                        QStringLiteral("import socket, sys\n"
                                       "s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen()\n"
                                       "print('ready', flush=True)\n"
                                       "s.settimeout(5); c, _ = s.accept()\n"),
                        path});
        QVERIFY(squatter.waitForReadyRead(10000));
        QLocalSocket theirs;
        theirs.connectToServer(path);
        QVERIFY(theirs.waitForConnected(5000));
        QVERIFY(!SingleInstance::peerIsThisUser(theirs));
        squatter.waitForFinished(10000);

        QLocalServer ours;
        QVERIFY(ours.listen(shared.filePath(QStringLiteral("ours"))));
        QLocalSocket mine;
        mine.connectToServer(ours.fullServerName());
        QVERIFY(mine.waitForConnected(5000));
        QVERIFY(SingleInstance::peerIsThisUser(mine));
#endif
    }
};

TONQUIL_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
