// The real reader executable under a display with a window manager: start, second
// start, terminate, and the messages of a start that fails, seen and answered as a user would.
#include "desktopsession.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QTest>

using namespace testsupport;

class TestE2eReader : public QObject
{
    Q_OBJECT
    DesktopSession m_desktop;
    QString m_install;

    std::unique_ptr<QProcess> startReader(const QProcessEnvironment &extra = {}, const QStringList &arguments = {},
                                          QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) const
    {
        return m_desktop.startReader(extra, arguments, channels);
    }

    // Starts a reader without the splash's pause and waits for its main window.
    std::unique_ptr<QProcess> startShownReader() const
    {
        std::unique_ptr<QProcess> reader;
        return m_desktop.startAndWaitForWindow(&reader).isEmpty() ? nullptr : std::move(reader);
    }

    static QStringList xdotool(const QStringList &arguments) { return DesktopSession::xdotool(arguments); }
    static QStringList visibleWindowsOf(const QProcess &process) { return DesktopSession::visibleWindowsOf(process); }

private Q_SLOTS:
    void initTestCase()
    {
        QString failure;
        QVERIFY2(m_desktop.start(&failure), qPrintable(failure));
    }

    void cleanupTestCase() { m_desktop.stop(); }

    void init()
    {
        m_desktop.freshHome();
        m_install = m_desktop.installFolder();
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

    // One reader at a time: a second start on another book folder cannot read its book, and
    // says so instead of seeming to do nothing; on the same folder, however it is spelt, it
    // only brings the open reader forward.
    void secondStartOnAnotherBookFolderSaysSo_data()
    {
        QTest::addColumn<bool>("sameFolder");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("another book folder") << false << 1;
        QTest::newRow("the open reader's folder through a link") << true << 0;
    }
    void secondStartOnAnotherBookFolderSaysSo()
    {
        QFETCH(bool, sameFolder);
        QFETCH(int, exitCode);
        QVERIFY(makeBookDatabase(m_install + QStringLiteral("datadb.db"), {{3, makePdf(9)}}));
        const QString other = m_desktop.home() + QStringLiteral("/other book");
        QVERIFY(QDir().mkpath(other));
        QVERIFY(makeBookDatabase(other + QStringLiteral("/datadb.db"), {{3, makePdf(5)}}));
        const QString link = m_desktop.home() + QStringLiteral("/linked install");
        QVERIFY(QFile::link(m_install, link));
        const QString asked = sameFolder ? link : other;

        auto first = startShownReader();
        QVERIFY2(first, "the first reader's window never showed");
        const QDateTime written = QFileInfo(m_install + QStringLiteral("cfg.txt")).lastModified();
        const QStringList otherBefore = QDir(other).entryList(QDir::Files | QDir::NoDotAndDotDot);

        auto second = startReader({}, {QStringLiteral("--book-folder"), asked}, QProcess::SeparateChannels);
        QVERIFY(second->waitForFinished(15000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        const QString error = QString::fromLocal8Bit(second->readAllStandardError());
        QVERIFY2(second->exitCode() == exitCode, qPrintable(error));
        if (sameFolder) {
            QVERIFY2(!error.contains(QStringLiteral("already open")), qPrintable(error));
        } else {
            // Both folders named, and what to do about it.
            QVERIFY2(error.contains(QStringLiteral("already open")), qPrintable(error));
            QVERIFY2(error.contains(QDir::cleanPath(m_install)), qPrintable(error));
            QVERIFY2(error.contains(other), qPrintable(error));
            QVERIFY2(error.contains(QStringLiteral("Close the open reader first")), qPrintable(error));
        }
        // The second start made no window and touched no file; the first reads on.
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(visibleWindowsOf(*first).size(), 1);
        QCOMPARE(QFileInfo(m_install + QStringLiteral("cfg.txt")).lastModified(), written);
        QCOMPARE(QDir(other).entryList(QDir::Files | QDir::NoDotAndDotDot), otherBefore);

        first->terminate();
        QVERIFY(first->waitForFinished(15000));
        QCOMPARE(first->exitCode(), 0);
    }

    void mainWindowBearsItsOwnCaption()
    {
        QVERIFY(makeBookDatabase(m_install + QStringLiteral("datadb.db"), {{3, makePdf(9)}}));
        auto reader = startReader();
        QVERIFY(reader->waitForStarted());
        QStringList windows;
        QVERIFY2(waitFor([&] { return !(windows = visibleWindowsOf(*reader)).isEmpty()
                                      && xdotool({QStringLiteral("getwindowname"), windows.first()}).value(0) == u"Tonquil"; },
                         20000),
                 qPrintable(windows.isEmpty() ? QStringLiteral("no window")
                                              : xdotool({QStringLiteral("getwindowname"), windows.first()}).value(0)));
        QCOMPARE(windows.size(), 1); // the splash is gone
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
    }

    // The splash is painted on screen while the window waits out its pause, and a click
    // hides it at once, before the window shows.
    void splashIsPaintedAndAnswersDuringThePause()
    {
        QVERIFY(makeBookDatabase(m_install + QStringLiteral("datadb.db"), {{3, makePdf(9)}}));
        QProcessEnvironment pause;
        pause.insert(QStringLiteral("TONQUIL_SPLASH_PAUSE_MS"), QStringLiteral("6000"));
        auto reader = startReader(pause);
        QVERIFY(reader->waitForStarted());
        QStringList windows;
        QVERIFY2(waitFor([&] { return !(windows = visibleWindowsOf(*reader)).isEmpty(); }, 20000), "no splash came up");
        QCOMPARE(windows.size(), 1);
        const QString splash = windows.first();
        QVERIFY(xdotool({QStringLiteral("getwindowname"), splash}).value(0) != u"Tonquil");
        // Its picture is on screen: the version label's white among the dark artwork.
        const auto brightest = [&splash] {
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(splash.toULongLong()).toImage();
            int found = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    found = std::max(found, qGray(shot.pixel(x, y)));
            return found;
        };
        QVERIFY2(waitFor([&] { return brightest() > 200; }, 3000), "the splash is not painted");

        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), splash, QStringLiteral("200"),
                 QStringLiteral("100"), QStringLiteral("click"), QStringLiteral("1")});
        QVERIFY2(waitFor([&] { return visibleWindowsOf(*reader).isEmpty(); }, 2000),
                 "the splash did not answer the click during the pause");
        QVERIFY2(waitFor([&] { return !(windows = visibleWindowsOf(*reader)).isEmpty(); }, 20000),
                 "the window never showed");
        QCOMPARE(xdotool({QStringLiteral("getwindowname"), windows.first()}).value(0), QStringLiteral("Tonquil"));
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
    }

    void startMessageIsSeenAndAnsweredAboveTheSplash_data()
    {
        QTest::addColumn<QByteArray>("database"); // empty: no file at all
        QTest::newRow("no database") << QByteArray();
        QTest::newRow("damaged database") << QByteArray("these bytes are no database");
        QTest::newRow("book that is no PDF") << QByteArray("book");
        QTest::newRow("book whose page tree never ends") << QByteArray("deep");
    }
    void startMessageIsSeenAndAnsweredAboveTheSplash()
    {
        QFETCH(QByteArray, database);
        const QString file = m_install + QStringLiteral("datadb.db");
        if (database == "book")
            QVERIFY(makeBookDatabase(file, {{3, QByteArray("%PDF-1.4 torn off")}}));
        else if (database == "deep")
            QVERIFY(makeBookDatabase(file, {{3, makeDeepPageTreePdf(2000)}}));
        else if (!database.isEmpty())
            QVERIFY(writeBytes(file, database));
        const QStringList before = QDir(m_install).entryList(QDir::Files | QDir::NoDotAndDotDot);

        auto reader = startReader();
        QVERIFY(reader->waitForStarted());
        // The box is the one window the user sees, and it has the keyboard.
        QString box;
        QVERIFY2(waitFor([&] {
                     const QStringList found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                        QStringLiteral("--name"), QStringLiteral("^Norvane Tonquil v1\\.0$")});
                     box = found.value(0);
                     return !box.isEmpty();
                 }, 20000),
                 "no message box came up");
        QVERIFY2(waitFor([&] { return xdotool({QStringLiteral("getactivewindow")}).value(0) == box; }, 5000),
                 "the message box does not have the keyboard");
        QCOMPARE(visibleWindowsOf(*reader), QStringList{box}); // the splash stepped aside

        xdotool({QStringLiteral("key"), QStringLiteral("Return")}); // OK, typed where the focus is
        QVERIFY2(reader->waitForFinished(10000), "the box did not answer the keyboard");
        QCOMPARE(reader->exitStatus(), QProcess::NormalExit);
        QCOMPARE(reader->exitCode(), 1);
        // A start that fails writes nothing: no settings file, no database.
        QCOMPARE(QDir(m_install).entryList(QDir::Files | QDir::NoDotAndDotDot), before);
    }

    // A book the engine would spend minutes opening holds up the start, not the program:
    // a stop asked for meanwhile ends it at once and without a word.
    void aStopEndsAStartWaitingForItsBook()
    {
        QVERIFY(makeBookDatabase(m_install + QStringLiteral("datadb.db"), {{3, makeDeepPageTreePdf(2000)}}));
        auto reader = startReader();
        QVERIFY(reader->waitForStarted());
        QVERIFY2(waitFor([&] { return !visibleWindowsOf(*reader).isEmpty(); }, 20000), "no splash came up");
        QTest::qWait(1500); // the book is opening
        reader->terminate();
        QVERIFY2(reader->waitForFinished(5000), "the reader did not stop");
        QCOMPARE(reader->exitStatus(), QProcess::NormalExit);
        QCOMPARE(reader->exitCode(), 0);
    }

    // The restored window follows its edges and corners as the window manager drags them,
    // and lays itself out at every size: the maximise switch is found in its new corner.
    void edgesAndCornersResizeTheRestoredWindow()
    {
        QVERIFY(makeBookDatabase(m_install + QStringLiteral("datadb.db"), {{3, makePdf(9)}}));
        std::unique_ptr<QProcess> reader;
        const QString window = m_desktop.startAndWaitForWindow(&reader);
        QVERIFY2(!window.isEmpty(), "the window never showed");
        const auto geometry = [&window] { return DesktopSession::geometryOf(window); };
        // Each step waits a little, as a hand does, so the window manager sees a drag.
        const auto drag = [](QPoint from, QPoint to) {
            xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                     QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousedown"), QStringLiteral("1"),
                     QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousemove"),
                     QString::number((from.x() + to.x()) / 2), QString::number((from.y() + to.y()) / 2),
                     QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousemove"), QString::number(to.x()),
                     QString::number(to.y()), QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mouseup"),
                     QStringLiteral("1")});
        };
        const auto clickMaximizeSwitch = [&] {
            const QRect r = geometry();
            xdotool({QStringLiteral("mousemove"), QString::number(r.right() - 20), QString::number(r.bottom() - 20),
                     QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1")});
        };

        const QRect maximized = geometry();
        QVERIFY2(maximized.width() > 1000, qPrintable(QString::number(maximized.width())));
        clickMaximizeSwitch();
        QRect restored;
        QVERIFY2(waitFor([&] { return (restored = geometry()).width() < maximized.width() - 100; }, 5000),
                 "the maximise switch did not restore the window");

        // The right edge, 120 pixels out.
        drag({restored.right() - 1, restored.center().y()}, {restored.right() + 119, restored.center().y()});
        QRect wider;
        QVERIFY2(waitFor([&] { return qAbs((wider = geometry()).width() - (restored.width() + 120)) <= 8; }, 5000),
                 qPrintable(QStringLiteral("width %1, wanted %2").arg(geometry().width()).arg(restored.width() + 120)));
        QCOMPARE(wider.left(), restored.left());

        // The bottom-left corner, 80 pixels left and 60 down.
        drag({wider.left() + 1, wider.bottom() - 1}, {wider.left() - 79, wider.bottom() + 59});
        QRect larger;
        QVERIFY2(waitFor([&] {
                     larger = geometry();
                     return qAbs(larger.width() - (wider.width() + 80)) <= 8 && qAbs(larger.height() - (wider.height() + 60)) <= 8;
                 }, 5000),
                 qPrintable(QStringLiteral("%1 x %2").arg(geometry().width()).arg(geometry().height())));
        QVERIFY(qAbs(larger.left() - (wider.left() - 80)) <= 8);

        // The switch went with the corner.
        clickMaximizeSwitch();
        QVERIFY2(waitFor([&] { return geometry().width() == maximized.width(); }, 5000),
                 "the maximise switch is not in the window's new corner");
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
    }
};

TONQUIL_TEST_MAIN(TestE2eReader)
#include "tst_e2e_reader.moc"
