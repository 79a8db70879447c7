// One reader per session: the name the running reader listens under, and a later start finding it.
#include "app/singleinstance.h"
#include "testsupport.h"

#include <QApplication>
#include <QFileInfo>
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
};

TONQUIL_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
