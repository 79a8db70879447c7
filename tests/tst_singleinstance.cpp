// One reader per session: the name the running reader listens under, and a later start finding it.
#include "app/singleinstance.h"
#include "testsupport.h"

#include <QApplication>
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

using tonquil::SingleInstance;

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
        QVERIFY(!SingleInstance::askRunningInstanceToShow()); // nobody runs yet
        {
            SingleInstance running;
            QVERIFY(running.listen());
            QSignalSpy shown(&running, &SingleInstance::showRequested);
            QVERIFY(SingleInstance::askRunningInstanceToShow());
            QTRY_COMPARE(shown.size(), 1);
        }
        // A name left behind by a reader that crashed answers nobody and is taken over.
        QVERIFY(testsupport::writeBytes(SingleInstance::serverName(), QByteArray()));
        QVERIFY(!SingleInstance::askRunningInstanceToShow());
        SingleInstance next;
        QVERIFY(next.listen());
        QVERIFY(SingleInstance::askRunningInstanceToShow());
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
