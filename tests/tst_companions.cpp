/*
 * Clicks on companion programs under made-up installations and checks whether the program starts
 * or its installer window appears. Each test writes an install path to the settings store, which
 * init clears before every row, and puts a script, a broken file or nothing at that path. A
 * started script answers through a report file that the test polls for. The two windows are
 * created once and shared by all tests, so their visibility carries over unless it is reset.
 */
#include "services/beatrell.h"
#include "services/companions.h"
#include "services/kestrow.h"
#include "services/programlauncher.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tonquil;

static void setInstallPath(const QString &product, const QString &folder)
{
    // A null folder removes the key, while an empty but non-null one is stored as a value, so the
    // two cases stay distinct.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"), product);
    if (folder.isNull())
        store.remove(QStringLiteral("InstallPath"));
    else
        store.setValue(QStringLiteral("InstallPath"), folder);
    store.sync();
}

// A companion stand-in: writes how many arguments it got and each one on its own line.
static bool writeFakeCompanion(const QString &path, const QString &report)
{
    // The report is written under a temporary name and then renamed, so a test waiting for the
    // file never reads half of it. One argument X gives "1" and "[X]" on two lines, none gives
    // "0"; the brackets would make an empty argument visible as "[]". The paths stand in single
    // quotes, so they must not contain one.
    const QByteArray script = "#!/bin/sh\n"
                              "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > '"
                              + QFile::encodeName(report) + ".tmp'\n"
                              "mv '" + QFile::encodeName(report) + ".tmp' '" + QFile::encodeName(report) + "'\n";
    if (!testsupport::writeBytes(path, script))
        return false;
    return QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

class TestCompanions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Widgets need the running application, so both are created in initTestCase and deleted in
    // cleanupTestCase rather than living as plain members.
    BeatrellWindow *m_mixer = nullptr;
    KestrowWindow *m_saver = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        m_mixer = new BeatrellWindow;
        m_saver = new KestrowWindow;
    }
    void cleanupTestCase()
    {
        delete m_mixer;
        delete m_saver;
    }
    void init()
    {
        setInstallPath(QStringLiteral("NorvaneKestrow"), QString());
        setInstallPath(QStringLiteral("NorvaneBeatrell"), QString());
        // The saver's window is not modal and can still be open from an earlier test.
        m_saver->hide();
    }

    // The real program is started, with the parameter text as its one argument, or with none.
    void installedCompanionReceivesItsArguments_data()
    {
        QTest::addColumn<bool>("saver");
        QTest::addColumn<QByteArray>("report");
        QTest::newRow("video saver") << true << QByteArray("1\n[NORVANETONQUILSINBEATRELL]\n");
        QTest::newRow("mixer: no argument, not an empty one") << false << QByteArray("0\n");
    }
    void installedCompanionReceivesItsArguments()
    {
        QFETCH(bool, saver);
        QFETCH(QByteArray, report);
        const CompanionProgram &companion = saver ? kestrowCompanion() : beatrellCompanion();
        const QString folder = m_dir.filePath(saver ? QStringLiteral("kestrow dir") : QStringLiteral("beatrell"));
        QVERIFY(QDir().mkpath(folder));
        // Each row has its own report, report-1.txt or report-0.txt, so one row's file cannot
        // satisfy the other's wait.
        const QString reportFile = m_dir.filePath(QStringLiteral("report-%1.txt").arg(saver));
        QVERIFY(writeFakeCompanion(folder + u'/' + companion.executable, reportFile));
        // Stored with a trailing separator on one, without on the other: both name the same program.
        setInstallPath(companion.product, saver ? folder + u'/' : folder);

        // The cast gives both branches a common type; pointers to two different window classes
        // would not compile here.
        companionClick(companion, saver ? static_cast<QDialog *>(m_saver) : m_mixer);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(reportFile), 10000);
        QCOMPARE(testsupport::readBytes(reportFile), report);
        QVERIFY(!m_saver->isVisible());
        QVERIFY(!m_mixer->isVisible());
    }

    void missingCompanionOffersItsInstaller_data()
    {
        QTest::addColumn<QString>("installPath"); // null: no key at all
        QTest::newRow("not installed") << QString();
        // This folder is never created, so the key points at nothing.
        QTest::newRow("executable gone") << m_dir.filePath(QStringLiteral("uninstalled"));
        QTest::newRow("empty folder value") << QString(u""_qs);
    }
    void missingCompanionOffersItsInstaller()
    {
        QFETCH(QString, installPath);
        int started = 0;
        // Counts the call, then reports success without running anything; the count must still be
        // 0 at the end.
        setProgramStarter([&](const QString &, const QStringList &) { return ++started, true; });
        setInstallPath(QStringLiteral("NorvaneKestrow"), installPath);
        setInstallPath(QStringLiteral("NorvaneBeatrell"), installPath);

        // The video saver's window stays beside the main window, and a second click brings back the same one.
        companionClick(kestrowCompanion(), m_saver);
        QVERIFY(m_saver->isVisible());
        QVERIFY(!m_saver->isModal());
        companionClick(kestrowCompanion(), m_saver);
        QVERIFY(m_saver->isVisible());

        // The mixer's window is modal: the click returns when it closes.
        bool wasModal = false;
        // Queued before the click because the click blocks: the timer fires inside the modal
        // window's event loop, notes its state and closes it. The result is kept in a flag and
        // checked afterwards, since a failed QVERIFY in the lambda would leave only the lambda.
        QTimer::singleShot(0, m_mixer, [&] {
            wasModal = m_mixer->isVisible() && m_mixer->isModal();
            m_mixer->closeWindow();
        });
        companionClick(beatrellCompanion(), m_mixer);
        QVERIFY(wasModal);
        QVERIFY(!m_mixer->isVisible());
        QCOMPARE(started, 0);
        // Replaces the lambda, which refers to the local counter, before that counter goes out of
        // scope.
        setProgramStarter({});
    }

    // The file exists but is plain text without execute permission, so the companion counts as
    // installed and yet cannot start. That gives StartFailed, and the click must not open the
    // installer window.
    void startFailureIsNotAnOffer()
    {
        const QString folder = m_dir.filePath(QStringLiteral("broken"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(testsupport::writeBytes(folder + u'/' + kestrowCompanion().executable, "not a program"));
        setInstallPath(QStringLiteral("NorvaneKestrow"), folder);
        QCOMPARE(launchCompanion(kestrowCompanion()), CompanionLaunch::StartFailed);
        companionClick(kestrowCompanion(), m_saver);
        QVERIFY(!m_saver->isVisible());
    }
};

TONQUIL_TEST_MAIN(TestCompanions)
#include "tst_companions.moc"
