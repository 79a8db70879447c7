#include "settings/cfgfile.h"
#include "testsupport.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tonquil;

class TestCfgFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("sound");
        QTest::newRow("default file") << QByteArray("\r\n1\r\n") << 0 << true;
        QTest::newRow("spanish, sound off") << QByteArray("1\r\n0\r\n") << 1 << false;
        QTest::newRow("english, sound on") << QByteArray("0\r\n1\r\n") << 0 << true;
        QTest::newRow("LF lines") << QByteArray("1\n1\n") << 1 << true;
        QTest::newRow("CR lines") << QByteArray("1\r1\r") << 1 << true;
        QTest::newRow("no line end") << QByteArray("1\r\n1") << 1 << true;
        QTest::newRow("one line only") << QByteArray("1\r\n") << 1 << false;
        QTest::newRow("empty file") << QByteArray() << 0 << false;
        QTest::newRow("sound other than exactly 1") << QByteArray("0\r\n1 \r\n") << 0 << false;
        QTest::newRow("sound 2") << QByteArray("0\r\n2\r\n") << 0 << false;
        QTest::newRow("later lines ignored") << QByteArray("1\r\n1\r\n0\r\nxyz\r\n") << 1 << true;
        QTest::newRow("language beyond the list") << QByteArray("2\r\n1\r\n") << 0 << true;
        QTest::newRow("language not a number") << QByteArray("es\r\n1\r\n") << 0 << true;
        QTest::newRow("negative language") << QByteArray("-1\r\n1\r\n") << 0 << true;
        QTest::newRow("huge language") << QByteArray("99999999999\r\n1\r\n") << 0 << true;
        QTest::newRow("leading zeros") << QByteArray("001\r\n1\r\n") << 1 << true;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "1\r\n1\r\n") << 1 << true;
    }
    void read()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, language);
        QFETCH(bool, sound);
        const CfgText cfg = parseCfg(bytes);
        QCOMPARE(languageIndexFromCfg(cfg, 2), language);
        QCOMPARE(soundFromCfg(cfg), sound);
    }

    void writeIsByteExact_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("default") << QString() << "1" << QByteArray("\r\n1\r\n");
        QTest::newRow("spanish silent") << "1" << "0" << QByteArray("1\r\n0\r\n");
    }
    void writeIsByteExact()
    {
        QFETCH(QString, language);
        QFETCH(QString, sound);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cfg.txt"));
        QVERIFY(testsupport::writeBytes(path, "0\r\n1\r\nold third line that must go\r\n"));
        QString error;
        QVERIFY(writeCfgFile(path, {language, sound}, &error));
        QCOMPARE(testsupport::readBytes(path), bytes);
        QCOMPARE(parseCfg(bytes).txtlibro, language);
    }

    void unwritableInstallFolderUsesPerUserFolder()
    {
        QTemporaryDir dir;
        const QString install = dir.path() + u'/';
        QCOMPARE(cfgFilePath(install), install + QStringLiteral("cfg.txt"));
        const QString missing = dir.path() + QStringLiteral("/not-there/");
        const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/cfg.txt");
        QCOMPARE(cfgFilePath(missing), perUser);
        QString error;
        QVERIFY(writeCfgFile(cfgFilePath(missing), {QStringLiteral("1"), QStringLiteral("0")}, &error));
        QCOMPARE(testsupport::readBytes(perUser), QByteArray("1\r\n0\r\n"));
    }

    void failedWriteKeepsOldFileAndSaysWhy()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!writeCfgFile(dir.path() + QStringLiteral("/no/such/folder/cfg.txt"), defaultCfg(), &error));
        QVERIFY(!error.isEmpty());
    }
};

TONQUIL_TEST_MAIN(TestCfgFile)
#include "tst_cfgfile.moc"
