#include "settings/cfgfile.h"
#include "app/startup.h"
#include "failingdisk.h"
#include "mainwindow/mainwindow.h"
#include "settings/settingswindow.h"
#include "controls/imageswitch.h"
#include "controls/bitmapbutton.h"
#include "flipbook/flipbookview.h"
#include "controls/pagebox.h"
#include "flipbook/turnsound.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"
#include "testsupport.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace tonquil;
using testsupport::FailingDisk;
using testsupport::mainWindow;
using testsupport::settingsWindow;
using testsupport::control;
using testsupport::switchSound;

static const QByteArray spanishSilent = "1\r\n0\r\n";
static const QByteArray englishWithSound = "0\r\n1\r\n";

// The kind of failing disk of a data row, or why the row must be skipped.
#define PREPARE_DISK(disk)                                     \
    do {                                                       \
        const QString whyNot = (disk).prepare();               \
        if (!whyNot.isEmpty())                                 \
            QSKIP(qPrintable(whyNot));                         \
    } while (false)

// Passes reads through to a file and counts the bytes asked of it, unbuffered, so the count
// is what the reading took from the disk.
class CountingDevice : public QIODevice
{
public:
    explicit CountingDevice(QIODevice *inner) : m_inner(inner) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    qint64 taken = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = m_inner->read(data, maxSize);
        taken += qMax<qint64>(n, 0);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_inner;
};

static constexpr qint64 threeGiB = qint64(3) << 30;

// A cfg.txt of three gigabytes that starts with these bytes, zeros after them, taking no disk space.
static bool makeHugeCfg(const QString &path, const QByteArray &start)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(start) == start.size() && file.resize(threeGiB);
}

static void addDiskRows()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("file size limit") << int(FailingDisk::FileSizeLimit);
    QTest::newRow("full tmpfs") << int(FailingDisk::FullTmpfs);
}

class TestCfgFile : public QObject
{
    Q_OBJECT
    QStringList m_messages;

    static QString perUserCfg() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/cfg.txt"); }

    // The reader on an install folder holding both books (and cfg.txt when given), Spanish chosen, sound off.
    static bool startAndChooseSpanishSilent(Reader &reader, const QString &bookFolder)
    {
        testsupport::makeInstallFolder(bookFolder);
        if (!testsupport::makeBookDatabase(bookFolder + QStringLiteral("datadb.db"),
                                           {{1, testsupport::makePdf(2)}, {3, testsupport::makePdf(3)}})
            || !reader.start())
            return false;
        settingsWindow()->languageList->setCurrentIndex(1);
        settingsWindow()->languageListChanged();
        switchSound(false);
        return true;
    }

    // What the next start of the reader on bookFolder chooses: the language index and the sound.
    static std::pair<int, bool> nextStartChoice(const QString &bookFolder)
    {
        Reader reader;
        testsupport::makeInstallFolder(bookFolder);
        if (!reader.start())
            return {-1, false};
        return {control<QComboBox>("libro")->currentIndex(), mainWindow()->sound()->isOn()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        testsupport::prepareReaderTests(&m_messages);
    }
    void init()
    {
        m_messages.clear();
        QDir(QFileInfo(perUserCfg()).path()).removeRecursively();
    }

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

    // A planted file of three gigabytes is read no further than the two lines can reach; what
    // its first bytes say holds, a line cut by the bound counts as missing.
    void hugeFileIsReadOnlyAsFarAsTwoLines_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("sound");
        QTest::newRow("two lines, then zeros") << QByteArray("1\r\n1\r\n") << 1 << true;
        QTest::newRow("two lines, then text") << QByteArray("1\r\n0\r\n") + QByteArray(cfgReadLimit, 'x') << 1 << false;
        QTest::newRow("second line runs past the bound") << QByteArray("1\r\n1") << 1 << false;
        QTest::newRow("first line runs past the bound") << QByteArray("1") << 0 << false;
        QTest::newRow("two lines end at the bound") << QByteArray(cfgReadLimit - 5, '0') + "1\r\n1\r" << 1 << true;
    }
    void hugeFileIsReadOnlyAsFarAsTwoLines()
    {
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cfg.txt"));
        QVERIFY(makeHugeCfg(path, start));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        CountingDevice counted(&file);
        const CfgText cfg = readCfg(counted);
        QVERIFY2(counted.taken <= cfgReadLimit + 1, QByteArray::number(counted.taken));
        QTEST(languageIndexFromCfg(cfg, 2), "language");
        QTEST(soundFromCfg(cfg), "sound");
    }

    // A file within the bound reads as it always did, whatever ends it.
    void smallFileIsReadWhole()
    {
        QByteArray bytes = QByteArray("1\r\n1\r\n") + QByteArray(cfgReadLimit - 6, 'x');
        QCOMPARE(bytes.size(), cfgReadLimit);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const CfgText cfg = readCfg(buffer);
        QCOMPARE(cfg.languageLine, QStringLiteral("1"));
        QCOMPARE(cfg.soundLine, QStringLiteral("1"));
        QByteArray unended = "0\r\n1";
        QBuffer short_(&unended);
        QVERIFY(short_.open(QIODevice::ReadOnly));
        QCOMPARE(readCfg(short_).soundLine, QStringLiteral("1"));
    }

    // The reader started on an install folder with such a file takes its choice from it.
    void startWithHugeFileReadsItsFirstLines()
    {
        QTemporaryDir dir;
        const QString bookFolder = dir.path() + u'/';
        testsupport::makeInstallFolder(bookFolder);
        QVERIFY(testsupport::makeBookDatabase(bookFolder + QStringLiteral("datadb.db"),
                                              {{1, testsupport::makePdf(2)}, {3, testsupport::makePdf(3)}}));
        QVERIFY(makeHugeCfg(bookFolder + QStringLiteral("cfg.txt"), spanishSilent));
        QCOMPARE(nextStartChoice(bookFolder), std::make_pair(1, false));
        QCOMPARE(QFileInfo(bookFolder + QStringLiteral("cfg.txt")).size(), threeGiB);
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
        QCOMPARE(parseCfg(bytes).languageLine, language);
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

    // The disk takes the first bytes and refuses the rest: the old file stays whole and the write says it failed.
    void writeOnFailingDiskKeepsOldFile_data() { addDiskRows(); }
    void writeOnFailingDiskKeepsOldFile()
    {
        QFETCH(int, kind);
        FailingDisk disk{FailingDisk::Kind(kind)};
        PREPARE_DISK(disk);
        const QString path = disk.folder() + QStringLiteral("/cfg.txt");
        QVERIFY(testsupport::writeBytes(path, englishWithSound));
        QVERIFY(disk.fill(3));
        QString error;
        const bool written = writeCfgFile(path, parseCfg(spanishSilent), &error);
        disk.release();
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QCOMPARE(testsupport::readBytes(path), englishWithSound);
        QCOMPARE(disk.files(), QStringList{QStringLiteral("cfg.txt")}); // nothing half-written beside it
    }

    // Closing on a full install disk keeps the old cfg.txt, saves to the per-user file, and the
    // next start reads that; when no file at all can be written, the user is told.
    void closeOnFailingDisk_data() { addDiskRows(); }
    void closeOnFailingDisk()
    {
        QFETCH(int, kind);
        FailingDisk disk{FailingDisk::Kind(kind)};
        PREPARE_DISK(disk);
        const QString bookFolder = disk.folder() + u'/';
        QVERIFY(testsupport::writeBytes(bookFolder + QStringLiteral("cfg.txt"), englishWithSound));
        {
            Reader reader;
            QVERIFY(startAndChooseSpanishSilent(reader, bookFolder));
            QVERIFY(disk.fill(3));
            mainWindow()->close();
            disk.release();
        }
        QCOMPARE(testsupport::readBytes(bookFolder + QStringLiteral("cfg.txt")), englishWithSound);
        QVERIFY(!QFileInfo::exists(bookFolder + QStringLiteral("cfg.txt.tmp")));
        if (kind == FailingDisk::FullTmpfs) {
            // Only the install folder's disk is full.
            QCOMPARE(m_messages, QStringList());
            QCOMPARE(testsupport::readBytes(perUserCfg()), spanishSilent);
            QCOMPARE(nextStartChoice(bookFolder), std::make_pair(1, false));
        } else {
            // No file of this process can grow: nowhere to save, and the user hears of it,
            // in the language of the book chosen.
            QCOMPARE(m_messages.size(), 1);
            QVERIFY2(m_messages[0].startsWith(QStringLiteral("No se pudo guardar la configuración en ") + bookFolder),
                     qPrintable(m_messages[0]));
            QVERIFY(!QFile::exists(perUserCfg()));
            QCOMPARE(nextStartChoice(bookFolder), std::make_pair(0, true));
        }
    }

    // A folder in cfg.txt's place: the settings go to the per-user file (its folder made on
    // demand), without a warning, and come back at the next start.
    void folderInPlaceOfCfgUsesPerUserFile()
    {
        QTemporaryDir dir;
        const QString bookFolder = dir.path() + u'/';
        QVERIFY(QDir().mkpath(bookFolder + QStringLiteral("cfg.txt")));
        QVERIFY(!QFileInfo::exists(QFileInfo(perUserCfg()).path()));
        {
            Reader reader;
            QVERIFY(startAndChooseSpanishSilent(reader, bookFolder));
            mainWindow()->close();
        }
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(testsupport::readBytes(perUserCfg()), spanishSilent);
        QCOMPARE(nextStartChoice(bookFolder), std::make_pair(1, false));
        QCOMPARE(m_messages, QStringList());
    }

    // An install folder that every user may write in, where another user put a link to the
    // user's file or a file of their own at cfg.txt: saving (from the settings window or
    // on closing) writes the per-user file, the planted entry and the file a link leads
    // to stay as they were, and the next start reads the per-user file.
    void plantedCfgIsNeitherWrittenNorRead_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("close");
        QTest::newRow("link, closing the reader") << true << true;
        QTest::newRow("link, settings window's save") << true << false;
        QTest::newRow("file, closing the reader") << false << true;
        QTest::newRow("file, settings window's save") << false << false;
    }
    void plantedCfgIsNeitherWrittenNorRead()
    {
        QFETCH(bool, link);
        QFETCH(bool, close);
        if (::geteuid() != 0)
            QSKIP("giving an entry to another user needs root");
        QTemporaryDir dir;
        const QString bookFolder = dir.filePath(QStringLiteral("install")) + u'/';
        QVERIFY(testsupport::makeSharedFolder(bookFolder));
        const QString victim = dir.filePath(QStringLiteral("notes.txt"));
        const QByteArray victimBytes = "the user's own notes\n";
        QVERIFY(testsupport::writeBytes(victim, victimBytes));
        const QString planted = bookFolder + QStringLiteral("cfg.txt");
        QVERIFY(link ? testsupport::plantLink(planted, victim) : testsupport::plantFile(planted, englishWithSound));
        {
            Reader reader;
            QVERIFY(startAndChooseSpanishSilent(reader, bookFolder));
            if (close)
                mainWindow()->close();
            else
                settingsWindow()->saveClicked();
        }
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(testsupport::readBytes(victim), victimBytes);
        QCOMPARE(QFileInfo(planted).isSymLink(), link);
        QCOMPARE(testsupport::entryOwner(planted), qint64(testsupport::otherUserId));
        if (!link)
            QCOMPARE(testsupport::readBytes(planted), englishWithSound);
        QCOMPARE(testsupport::readBytes(perUserCfg()), spanishSilent);
        QCOMPARE(nextStartChoice(bookFolder), std::make_pair(1, false));
    }

    // Of the install folder's file and the per-user one, the one written last is read;
    // an entry another user put in the install folder is not read at all.
    void fileToRead_data()
    {
        QTest::addColumn<QString>("install"); // "file", "folder", "other file", "other link" or "" (none)
        QTest::addColumn<int>("installAge");  // seconds before now
        QTest::addColumn<bool>("perUser");
        QTest::addColumn<int>("perUserAge");
        QTest::addColumn<QString>("read"); // "install", "perUser" or ""
        QTest::newRow("install folder only") << "file" << 0 << false << 0 << "install";
        QTest::newRow("per-user only") << "" << 0 << true << 0 << "perUser";
        QTest::newRow("neither") << "" << 0 << false << 0 << "";
        QTest::newRow("per-user written later") << "file" << 60 << true << 5 << "perUser";
        QTest::newRow("install folder written later") << "file" << 5 << true << 60 << "install";
        QTest::newRow("same time") << "file" << 30 << true << 30 << "install";
        QTest::newRow("folder in place of the file") << "folder" << 0 << true << 60 << "perUser";
        QTest::newRow("folder and no per-user file") << "folder" << 0 << false << 0 << "";
        QTest::newRow("another user's file written later") << "other file" << 5 << true << 60 << "perUser";
        QTest::newRow("another user's file, no per-user file") << "other file" << 0 << false << 0 << "";
        QTest::newRow("another user's link written later") << "other link" << 5 << true << 60 << "perUser";
    }
    void fileToRead()
    {
        QFETCH(QString, install);
        QFETCH(int, installAge);
        QFETCH(bool, perUser);
        QFETCH(int, perUserAge);
        QFETCH(QString, read);
        if (install.startsWith(u"other") && ::geteuid() != 0)
            QSKIP("giving an entry to another user needs root");
        QTemporaryDir dir;
        const QString bookFolder = dir.path() + u'/';
        const QString beside = bookFolder + QStringLiteral("cfg.txt");
        const QDateTime now = QDateTime::currentDateTime();
        const auto make = [](const QString &path, const QDateTime &time) {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(testsupport::writeBytes(path, englishWithSound));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        };
        if (install == u"file")
            make(beside, now.addSecs(-installAge));
        if (install == u"folder")
            QVERIFY(QDir().mkpath(beside));
        if (install == u"other file") {
            make(beside, now.addSecs(-installAge));
            QCOMPARE(::chown(QFile::encodeName(beside).constData(), testsupport::otherUserId, testsupport::otherUserId), 0);
        }
        if (install == u"other link") {
            const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
            make(target, now.addSecs(-installAge));
            QVERIFY(testsupport::plantLink(beside, target));
        }
        if (perUser)
            make(perUserCfg(), now.addSecs(-perUserAge));
        const QString expected = read == u"install" ? beside : read == u"perUser" ? perUserCfg() : QString();
        QCOMPARE(cfgFileToRead(bookFolder), expected);
    }
};

TONQUIL_TEST_MAIN(TestCfgFile)
#include "tst_cfgfile.moc"
