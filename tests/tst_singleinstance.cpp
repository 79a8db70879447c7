// One reader per session: the name the running reader listens under, and a later start finding it.
#include "app/singleinstance.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#include <QSignalSpy>
#include <QTest>

#include <future>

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
