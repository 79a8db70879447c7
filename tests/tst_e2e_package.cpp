// The Debian package as a user gets it: built from this tree, unpacked into a
// temporary root, its menu entry and metadata checked by Debian's validators,
// and the unpacked program started on its own read-only install folder.
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace testsupport;

namespace {

const QString appId = QStringLiteral("com.norvane.Tonquil");
const QString dataFolder = QStringLiteral("usr/share/norvane-tonquil/");
const QList<int> iconSizes{16, 22, 24, 32, 48, 64, 128, 256};

struct Outcome
{
    int exitCode = -1;
    QByteArray out, err;
};

Outcome run(const QString &program, const QStringList &arguments, int ms,
            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Outcome outcome;
    if (!process.waitForFinished(ms) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        outcome.err = "did not finish: " + program.toUtf8();
        return outcome;
    }
    outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

class TestE2ePackage : public QObject
{
    Q_OBJECT
    QTemporaryDir m_work;
    QString m_deb;
    QString m_root; // the package unpacked, as it would lie under /

    QString program() const { return m_root + QStringLiteral("/usr/bin/Norvane_Tonquil"); }

    // A user's own folders, fresh for each start, with a session of their own so
    // a reader the developer has open does not answer.
    QProcessEnvironment userEnvironment(const QString &home) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("TONQUIL_REPORT_START"), QStringLiteral("1"));
        env.insert(QStringLiteral("TONQUIL_SPLASH_PAUSE_MS"), QStringLiteral("0"));
        return env;
    }

    // The settings store a user has before the first start: the online services
    // on a closed local port, so nothing leaves the machine.
    static QString makeHome(const QString &home, const QByteArray &extraSettings = {})
    {
        QDir().mkpath(home + QStringLiteral("/.config/Norvane"));
        QDir().mkpath(home + QStringLiteral("/runtime"));
        QFile::setPermissions(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString store = home + QStringLiteral("/.config/Norvane/NorvaneTonquil.conf");
        writeBytes(store, "[General]\nConnectivityUrl=http://127.0.0.1:9/\nUpdateUrl=http://127.0.0.1:9/\n"
                                  + extraSettings);
        return store;
    }

    // Starts the unpacked program as a user without rights over the system's files:
    // root would write into a read-only folder, so as root it runs in a user
    // namespace of its own, where the permission bits hold.
    std::unique_ptr<QProcess> startProgram(const QString &home, const QStringList &arguments = {}) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(userEnvironment(home));
        if (::geteuid() == 0)
            process->start(QStringLiteral("unshare"), QStringList{QStringLiteral("--user"), program()} + arguments);
        else
            process->start(program(), arguments);
        return process;
    }

    // Waits until the first spread is painted on the window, then closes the
    // reader as the desktop does at log-out; the reader saves its settings then.
    static void readAndClose(QProcess *reader)
    {
        QVERIFY(reader->waitForStarted());
        QByteArray err;
        const bool painted = waitFor([&] {
            err += reader->readAllStandardError();
            return err.contains("first spread painted") || reader->state() != QProcess::Running;
        }, 60000);
        QVERIFY2(painted && err.contains("first spread painted"), err.constData());
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
        err += reader->readAllStandardError();
        QCOMPARE(reader->exitStatus(), QProcess::NormalExit);
        QVERIFY2(reader->exitCode() == 0, err.constData());
    }

    static void setWritable(const QString &root, bool writable)
    {
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList entries{root};
        while (it.hasNext())
            entries.append(it.next());
        for (const QString &entry : entries) {
            QFile::Permissions p = QFile::permissions(entry);
            p.setFlag(QFile::WriteOwner, writable);
            p.setFlag(QFile::WriteUser, writable);
            QFile::setPermissions(entry, p);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
#ifdef TONQUIL_SANITIZED
        QSKIP("the package is built from the plain configuration, not the sanitized one");
#endif
        for (const char *tool : {"dpkg-deb", "dpkg-shlibdeps", "desktop-file-validate", "appstreamcli", "unshare"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is not installed (bash tools/setup.sh test installs it)").arg(tool)));
        QVERIFY(m_work.isValid());

        // The same command as `bash tools/setup.sh package`, into a folder of the test's own.
        const QString out = m_work.filePath(QStringLiteral("out"));
        const Outcome cpack = run(QStringLiteral(TONQUIL_CPACK), {QStringLiteral("--config"),
                                  QStringLiteral(TONQUIL_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out},
                                  240000);
        QVERIFY2(cpack.exitCode == 0, (cpack.out + cpack.err).constData());
        const Outcome arch = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}, 10000);
        m_deb = QStringLiteral("%1/norvane-tonquil_%2_%3.deb")
                        .arg(out, QStringLiteral(TONQUIL_VERSION), QString::fromUtf8(arch.out.trimmed()));
        QVERIFY2(QFileInfo::exists(m_deb), qPrintable(m_deb + QStringLiteral(" was not written")));

        m_root = m_work.filePath(QStringLiteral("root"));
        const Outcome unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root}, 60000);
        QVERIFY2(unpack.exitCode == 0, unpack.err.constData());
        // Installed files belong to root and only root may change them.
        setWritable(m_root + QStringLiteral("/usr"), false);
    }

    void cleanupTestCase()
    {
        if (!m_root.isEmpty())
            setWritable(m_root, true); // so the temporary folder can be removed
    }

    void packageHoldsTheProgramItsBookAndItsMenuEntry()
    {
        QStringList expected{
                QStringLiteral("usr/bin/Norvane_Tonquil"),
                QStringLiteral("usr/share/applications/%1.desktop").arg(appId),
                QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(appId),
                QStringLiteral("usr/share/icons/hicolor/scalable/apps/%1.svg").arg(appId),
                QStringLiteral("usr/share/man/man1/Norvane_Tonquil.1.gz"),
                QStringLiteral("usr/share/doc/norvane-tonquil/copyright"),
                QStringLiteral("usr/share/doc/norvane-tonquil/changelog.gz"),
        };
        for (const char *name : {"datadb.db", "derecha4.bmp", "izquierda4.bmp", "flipsound.mp3", "Tonquil_QuickStart.pdf",
                                 "Tonquil_InicioRapido.pdf", "Tonquil_Manual(en).pdf", "Tonquil_Manual(es).pdf"})
            expected.append(dataFolder + QString::fromLatin1(name));
        for (int size : iconSizes)
            expected.append(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId));
        expected.sort();
        QCOMPARE(filesUnder(m_root), expected);

        // Each size is drawn at its size, not one picture for all.
        for (int size : iconSizes) {
            const QImage icon(QStringLiteral("%1/usr/share/icons/hicolor/%2x%2/apps/%3.png").arg(m_root).arg(size).arg(appId));
            QCOMPARE(icon.size(), QSize(size, size));
        }
        QVERIFY(QFileInfo(program()).isExecutable());
    }

    void controlNamesWhatTheProgramNeeds()
    {
        const Outcome control = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Package"),
                                    QStringLiteral("Version"), QStringLiteral("Depends")}, 10000);
        QCOMPARE(control.exitCode, 0);
        const QString fields = QString::fromUtf8(control.out);
        QVERIFY2(fields.contains(QStringLiteral("Package: norvane-tonquil\n")), qPrintable(fields));
        QVERIFY2(fields.contains(QStringLiteral("Version: " TONQUIL_VERSION "\n")), qPrintable(fields));
        // Found in the binary by dpkg-shlibdeps, and the plug-in it cannot see.
        for (const char *dependency : {"libqt6core6", "libqt6pdf6", "libqt6multimedia6", "libsqlite3-0",
                                       "libmpg123-0", "libqt6sql6-sqlite"})
            QVERIFY2(fields.contains(QString::fromLatin1(dependency)), qPrintable(fields));
    }

    void desktopEntryAndMetadataValidate()
    {
        const QString desktop = QStringLiteral("%1/usr/share/applications/%2.desktop").arg(m_root, appId);
        const Outcome entry = run(QStringLiteral("desktop-file-validate"), {desktop}, 30000);
        QVERIFY2(entry.exitCode == 0 && entry.out.isEmpty(), (entry.out + entry.err).constData());
        const Outcome metainfo = run(QStringLiteral("appstreamcli"),
                                     {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                      QStringLiteral("%1/usr/share/metainfo/%2.metainfo.xml").arg(m_root, appId)},
                                     60000);
        QVERIFY2(metainfo.exitCode == 0, (metainfo.out + metainfo.err).constData());

        // The menu starts the installed program and shows the installed icon.
        const QByteArray text = readBytes(desktop);
        QVERIFY(text.contains("\nExec=Norvane_Tonquil\n"));
        QVERIFY(text.contains("\nIcon=" + appId.toUtf8() + "\n"));
    }

    // Help and version need no display: a terminal over ssh prints them too.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("stdoutHas");
        QTest::addColumn<QByteArray>("stderrHas");
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("Norvane Tonquil " TONQUIL_VERSION "\n")
                                 << QByteArray();
        QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("--book-folder <folder>") << QByteArray();
        QTest::newRow("unknown option") << QStringList{"--fullscreen"} << 2 << QByteArray()
                                        << QByteArray("Unknown option 'fullscreen'");
        QTest::newRow("book folder missing") << QStringList{"--book-folder", "/nonexistent/tonquil"} << 2 << QByteArray()
                                             << QByteArray("is not a folder");
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, stdoutHas);
        QFETCH(QByteArray, stderrHas);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const Outcome outcome = run(program(), arguments, 30000, env);
        QVERIFY2(outcome.exitCode == exitCode, (outcome.out + outcome.err).constData());
        QVERIFY2(outcome.out.contains(stdoutHas), outcome.out.constData());
        QVERIFY2(outcome.err.contains(stderrHas), outcome.err.constData());
    }

    // A user's first start: the program finds its install folder from its own
    // place, reads the book, and keeps the settings in the user's data folder.
    void readsItsReadOnlyInstallFolderAndKeepsSettingsPerUser()
    {
        const QString home = m_work.filePath(QStringLiteral("home-first"));
        const QString store = makeHome(home);
        const QStringList systemFiles = filesUnder(m_root);

        auto reader = startProgram(home);
        readAndClose(reader.get());
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(filesUnder(m_root), systemFiles);
        const QString cfg = home + QStringLiteral("/.local/share/Norvane/NorvaneTonquil/cfg.txt");
        QVERIFY2(QFileInfo::exists(cfg), qPrintable(filesUnder(home).join(u'\n')));
        QVERIFY(!readBytes(store).contains("InstallPath"));
    }

    // A book folder named on the command line is read though the store names a
    // missing install folder, and the store stays as it was.
    void bookFolderLeavesTheStoreAlone()
    {
        const QString home = m_work.filePath(QStringLiteral("home-book"));
        const QString store = makeHome(home, "InstallPath=/nonexistent/tonquil\n");
        const QByteArray storeBefore = readBytes(store);
        const QString book = m_work.filePath(QStringLiteral("book"));
        QVERIFY(QDir().mkpath(book));
        for (const char *name : {"datadb.db", "derecha4.bmp", "izquierda4.bmp", "flipsound.mp3"})
            QVERIFY(QFile::copy(m_root + u'/' + dataFolder + QString::fromLatin1(name), book + u'/' + QString::fromLatin1(name)));
        setWritable(book, true);

        auto reader = startProgram(home, {QStringLiteral("--book-folder"), book});
        readAndClose(reader.get());
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(readBytes(store), storeBefore);
        // The folder can be written, so its settings stay with it.
        QVERIFY(QFileInfo::exists(book + QStringLiteral("/cfg.txt")));
    }
};

TONQUIL_TEST_MAIN(TestE2ePackage)
#include "tst_e2e_package.moc"
