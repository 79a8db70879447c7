#include "base/savefile.h"
#include "base/writablefile.h"
#include "failingdisk.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tonquil;

static const QByteArray victimBytes = "the user's own notes\n";
static const QByteArray written = "0\r\n1\r\n";
static const char writeAsThisUser[] = "--write-as-this-user";

using testsupport::FailingDisk;

// Where a whole-file write breaks on a failing disk.
enum class Break {
    NoHandleLeft,  // the new file cannot be opened
    FileSizeLimit, // a write stops short, then fails (EFBIG)
    FullDisk,      // a write stops short, then fails (ENOSPC)
    Sync,          // the data never reaches the disk
    Rename,        // the new file cannot take the name
};
// The writer's calls, in order; the one that breaks must say so.
enum Call { Open, Write, Commit };

// No file can be opened by this process while it lives: the limit sits at the lowest free handle.
class NoFreeHandle
{
public:
    NoFreeHandle()
    {
        getrlimit(RLIMIT_NOFILE, &m_old);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit limit = m_old;
        limit.rlim_cur = rlim_t(lowestFree);
        m_set = lowestFree >= 0 && setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    ~NoFreeHandle()
    {
        if (m_set)
            setrlimit(RLIMIT_NOFILE, &m_old);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

// Run as another user by the test: where the file would go, and whether writing
// straight at the name in the folder succeeds.
static int writeAndReport(const QString &folder, const QString &name)
{
    std::printf("%s\n", qPrintable(writableFilePath(folder, name)));
    QString error;
    std::printf("%s\n", writeWholeFile(folder + name, written, &error) ? "written" : "refused");
    return 0;
}

class TestSaveFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Wherever the write breaks, the old file keeps its bytes and permissions, no temporary
    // file is left beside it, and the call that broke reports the disk's reason; nothing
    // after it reports success.
    void failingDiskKeepsOldFile_data()
    {
        QTest::addColumn<Break>("where");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("failingCall");
        QTest::newRow("open: no file handle left") << Break::NoHandleLeft << EMFILE << int(Open);
        QTest::newRow("write: file size limit") << Break::FileSizeLimit << EFBIG << int(Write);
        QTest::newRow("write: full tmpfs") << Break::FullDisk << ENOSPC << int(Write);
        // Some file systems only find the disk full when the data is synced.
        QTest::newRow("sync: disk full") << Break::Sync << ENOSPC << int(Commit);
        QTest::newRow("rename: I/O error") << Break::Rename << EIO << int(Commit);
    }
    void failingDiskKeepsOldFile()
    {
        QFETCH(Break, where);
        QFETCH(int, error);
        QFETCH(int, failingCall);
        FailingDisk disk{where == Break::FullDisk ? FailingDisk::FullTmpfs : FailingDisk::FileSizeLimit};
        if (const QString why = disk.prepare(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString path = disk.folder() + QStringLiteral("/cfg.txt");
        QVERIFY(testsupport::writeBytes(path, victimBytes));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        const int folderFd = ::open(QFile::encodeName(disk.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folderFd >= 0);
        const auto closeFolder = qScopeGuard([folderFd] { ::close(folderFd); });
        // Far more than the little room the disk is left with.
        const QByteArray bytes(256 * 1024, 'n');

        bool ok[3] = {};
        QString reason;
        QStringList filesAfterFailure;
        {
            WholeFileWriter writer(folderFd, QStringLiteral("cfg.txt"));
            std::optional<NoFreeHandle> noHandle;
            if (where == Break::NoHandleLeft)
                QVERIFY(noHandle.emplace().isSet());
            if (where == Break::FileSizeLimit || where == Break::FullDisk)
                QVERIFY(disk.fill(1000));
            const CommitStep step = where == Break::Sync ? CommitStep::Sync : CommitStep::Rename;
            if (where == Break::Sync || where == Break::Rename)
                setCommitFault([step, error](CommitStep at) { return at == step ? error : 0; });
            const auto restore = qScopeGuard([] { setCommitFault({}); });
            // The call that breaks cleans up at once, not only when the writer goes.
            const auto afterCall = [&](int call) {
                if (call == failingCall) {
                    reason = writer.errorString();
                    noHandle.reset(); // listing the folder takes a handle
                    filesAfterFailure = disk.files();
                }
            };

            ok[Open] = writer.open();
            afterCall(Open);
            ok[Write] = writer.write(bytes);
            afterCall(Write);
            noHandle.reset();
            disk.release();
            ok[Commit] = writer.commit();
            afterCall(Commit);
            QCOMPARE(writer.committedHandle(), -1);
        }

        for (int call = Open; call <= Commit; ++call)
            QCOMPARE(ok[call], call < failingCall);
        QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(error)));
        QCOMPARE(testsupport::readBytes(path), victimBytes);
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        QCOMPARE(filesAfterFailure, QStringList{QStringLiteral("cfg.txt")});
        QCOMPARE(disk.files(), QStringList{QStringLiteral("cfg.txt")});
    }

    // The user's own link at the name is replaced by the file; what it led to is not written.
    void linkAtTheNameIsReplacedNotFollowed()
    {
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("victim.txt"));
        const QString name = dir.filePath(QStringLiteral("cfg.txt"));
        QVERIFY(testsupport::writeBytes(victim, victimBytes));
        QVERIFY(QFile::link(victim, name));
        QString error;
        QVERIFY2(writeWholeFile(name, written, &error), qPrintable(error));
        QVERIFY(!QFileInfo(name).isSymLink());
        QCOMPARE(testsupport::readBytes(name), written);
        QCOMPARE(testsupport::readBytes(victim), victimBytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"cfg.txt", "victim.txt"}));
    }

    // Run as an ordinary user against an entry someone else put in a shared folder: the
    // file is meant for the per-user folder, and a write at the name itself is refused
    // (a sticky folder keeps the entry from being replaced) without touching anything.
    void otherUsersEntryInSharedFolderIsLeftAlone_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a link to the user's file") << true;
        QTest::newRow("a file writable by all") << false;
    }
    void otherUsersEntryInSharedFolderIsLeftAlone()
    {
        QFETCH(bool, link);
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("running a helper as another user needs root and setpriv");
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther | QFile::ReadOther));
        // The other user's home, with the file a planted link would lead to.
        const QString home = dir.filePath(QStringLiteral("home"));
        const QString victim = home + QStringLiteral("/notes.txt");
        QVERIFY(QDir().mkpath(home));
        QVERIFY(testsupport::writeBytes(victim, victimBytes));
        for (const QString &path : {home, victim})
            QCOMPARE(::chown(QFile::encodeName(path).constData(), testsupport::otherUserId, testsupport::otherUserId), 0);
        const QString shared = dir.filePath(QStringLiteral("shared")) + u'/';
        QVERIFY(testsupport::makeSharedFolder(shared));
        const QString name = shared + QStringLiteral("cfg.txt");
        if (link) {
            QVERIFY(QFile::link(victim, name));
        } else {
            QVERIFY(testsupport::writeBytes(name, victimBytes));
            QVERIFY(QFile::setPermissions(name, QFile::permissions(name) | QFile::WriteOther | QFile::WriteGroup));
        }

        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("HOME"), home);
        helper.setProcessEnvironment(env);
        helper.start(QStringLiteral("setpriv"),
                     {QStringLiteral("--reuid=%1").arg(testsupport::otherUserId),
                      QStringLiteral("--regid=%1").arg(testsupport::otherUserId), QStringLiteral("--clear-groups"),
                      QCoreApplication::applicationFilePath(), QString::fromLatin1(writeAsThisUser), shared,
                      QStringLiteral("cfg.txt")});
        QVERIFY(helper.waitForFinished(30000));
        QCOMPARE(helper.exitCode(), 0);
        const QStringList report = QString::fromLocal8Bit(helper.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(report.size(), 2);
        QVERIFY2(report[0].startsWith(home + QStringLiteral("/data/")), qPrintable(report[0]));
        QCOMPARE(report[1], QStringLiteral("refused"));
        QCOMPARE(testsupport::readBytes(victim), victimBytes);
        QCOMPARE(QFileInfo(name).isSymLink(), link);
        QCOMPARE(testsupport::entryOwner(name), qint64(0));
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("cfg.txt")});
    }
};

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], writeAsThisUser) == 0) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Norvane"));
        QCoreApplication::setApplicationName(QStringLiteral("NorvaneTonquil"));
        return writeAndReport(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    }
    testsupport::isolateUserFolders();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norvane"));
    QCoreApplication::setApplicationName(QStringLiteral("NorvaneTonquil"));
    TestSaveFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savefile.moc"
