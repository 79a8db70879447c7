// The real reader executable under a display: start, second start, terminate, missing database.
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

class TestE2eReader : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_install;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->path() + QStringLiteral("/data"));
        return env;
    }

    std::unique_ptr<QProcess> startReader() const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(TONQUIL_READER_EXE), {});
        return process;
    }

    static bool waitFor(const std::function<bool()> &condition, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > ms)
                return false;
            QTest::qWait(50);
        }
        return true;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_install = m_home->path() + QStringLiteral("/install/");
        QDir().mkpath(m_install);
        QDir().mkpath(m_home->path() + QStringLiteral("/config/Norvane"));
        // The per-user settings store names the install folder, as an installer would.
        QVERIFY(writeBytes(m_home->path() + QStringLiteral("/config/Norvane/NorvaneTonquil.conf"),
                           "[General]\nInstallPath=" + QFile::encodeName(m_install)
                                   + "\nConnectivityUrl=http://127.0.0.1:9/\nUpdateUrl=http://127.0.0.1:9/\n"));
    }

    void secondStartRaisesTheFirstAndTerminateSavesTheSettings()
    {
        QVERIFY(makeBookDatabase(m_install + QStringLiteral("datadb.db"), {{1, makePdf(5)}, {3, makePdf(9)}}));
        const QString cfg = m_install + QStringLiteral("cfg.txt");

        auto first = startReader();
        QVERIFY(first->waitForStarted());
        QVERIFY2(waitFor([&] { return QFile::exists(cfg); }, 20000), "the reader never read its settings");
        QTest::qWait(2500); // the splash pause, then the main window shows
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(readBytes(cfg), QByteArray("\r\n1\r\n"));
        const QDateTime written = QFileInfo(cfg).lastModified();

        auto second = startReader();
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(QFileInfo(cfg).lastModified(), written);

        first->terminate(); // SIGTERM closes the window as its close button does
        QVERIFY(first->waitForFinished(15000));
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
        QCOMPARE(readBytes(cfg), QByteArray("0\r\n1\r\n"));
    }

    void missingDatabaseWritesNothing()
    {
        auto reader = startReader();
        QVERIFY(reader->waitForStarted());
        QTest::qWait(3000); // the message box is up by now
        QCOMPARE(reader->state(), QProcess::Running);
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
        QCOMPARE(QDir(m_install).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }
};

TONQUIL_TEST_MAIN(TestE2eReader)
#include "tst_e2e_reader.moc"
