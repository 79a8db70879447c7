// The reader's start, book loading, language change and close, driven in-process.
#include "base/messagebox.h"
#include "app/splashwindow.h"
#include "app/startup.h"
#include "book/blobdevice.h"
#include "book/database.h"
#include "pdf/pdfdocument.h"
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
#include "httpserver.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QLabel>
#include <QPdfDocument>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tonquil;

using namespace testsupport;

// Each test lays out an install folder, starts a Reader on it and looks at the outcome through the
// windows, the message list and the files left behind. Database and settings file have to be in
// place before start(), which reads both. The settings file holds two CRLF-ended lines, the
// language index and then the sound: "1\r\n0\r\n" means Spanish and silent.
class TestReader : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // File names are appended to this with no separator between, so it has to end in one.
    QString m_ruta;
    QStringList m_messages;

    QString cfgFile() const { return m_ruta + QStringLiteral("cfg.txt"); }

    // English book: 7 pages, row 3; Spanish book: 5 pages, row 1.
    void makeBooks(const QByteArray &spanish = makePdf(5), const QByteArray &english = makePdf(7))
    {
        // A failing QVERIFY by default returns from this helper only: the test that called it runs
        // on, already marked as failed. List index 0 goes with row 3 and index 1 with row 1, so a
        // mix-up of index and row id shows.
        QVERIFY(makeBookDatabase(m_ruta + QStringLiteral("datadb.db"), {{1, spanish}, {3, english}}));
    }

private Q_SLOTS:
    // Runs once before the tests, and is called again by the failed-start test to put this message
    // handler back.
    void initTestCase()
    {
        // Tests close the main window, and that must not ask the application to quit while others
        // are still to run.
        QApplication::setQuitOnLastWindowClosed(false);
        // With no pause the main window is already visible when start() returns, which most tests
        // here rely on. A test that sets another pause has to put 0 back.
        MainWindow::splashPauseMs = 0;
        // Stands in for the message box: the text is kept for the checks and OK is answered at
        // once, so no test waits for a click.
        tonquil::setMessageHandler([this](const tonquil::MessageRequest &request) {
            m_messages.append(request.text);
            return QMessageBox::Ok;
        });
    }

    // Runs before every test and every data row, so none sees another's settings or database.
    // Assigning the new folder deletes the previous one; each Reader is local to its test and is
    // gone by then.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_ruta = makeInstallFolder(m_dir->path());
        m_messages.clear();
    }

    void firstStartLoadsTheEnglishBookAndWritesTheDefaultSettings()
    {
        makeBooks();
        tonquil::Reader reader;
        QVERIFY(reader.start());
        // Comparing with an empty list, rather than asking whether it is empty, prints the
        // unexpected messages on failure.
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(mainWindow()->installFolder(), m_ruta);
        // The default leaves the language line empty and turns the sound on. An empty language
        // still gives list index 0 and the English book, as checked below.
        QCOMPARE(readBytes(cfgFile()), QByteArray("\r\n1\r\n"));
        QCOMPARE(mainWindow()->database()->currentBookId(), 3);
        // Pages count from 0, so the seven-page book ends at 6.
        QCOMPARE(mainWindow()->flipBook()->lastPage(), 6);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 0);
        QVERIFY(mainWindow()->sound()->isOn());
        QCOMPARE(control<QComboBox>("libro")->currentText(), QStringLiteral("English"));
        QCOMPARE(settingsWindow()->languageList->currentIndex(), 0);
        QCOMPARE(splashWindow()->exever->text(), QStringLiteral("Release 1.0.0"));
        QVERIFY(!splashWindow()->isVisible());
        QVERIFY(mainWindow()->isVisible());
        QVERIFY(mainWindow()->windowState() & Qt::WindowMaximized);
        QVERIFY(!control<QComboBox>("libro")->hasFocus());
    }

    void settingsFileChoosesBookAndSound_data()
    {
        QTest::addColumn<QByteArray>("cfg");
        QTest::addColumn<int>("bookId");
        QTest::addColumn<bool>("sound");
        QTest::newRow("spanish, silent") << QByteArray("1\r\n0\r\n") << 1 << false;
        QTest::newRow("english, sound") << QByteArray("0\r\n1\r\n") << 3 << true;
        // An index outside the list and a line that is no number both fall back to English, row 3,
        // while the sound line is still honoured.
        QTest::newRow("index that names no language") << QByteArray("7\r\n1\r\n") << 3 << true;
        QTest::newRow("not a number") << QByteArray("Español\r\n1\r\n") << 3 << true;
    }
    void settingsFileChoosesBookAndSound()
    {
        QFETCH(QByteArray, cfg);
        QFETCH(int, bookId);
        QFETCH(bool, sound);
        makeBooks();
        QVERIFY(writeBytes(cfgFile(), cfg));
        tonquil::Reader reader;
        QVERIFY(reader.start());
        QCOMPARE(mainWindow()->database()->currentBookId(), bookId);
        QCOMPARE(mainWindow()->sound()->isOn(), sound);
        // The combo box in the main window and the list in the settings window must agree whatever
        // the file said.
        QCOMPARE(control<QComboBox>("libro")->currentIndex(), settingsWindow()->languageList->currentIndex());
        QCOMPARE(readBytes(cfgFile()), cfg); // reading never rewrites it
    }

    void languageChangesReloadAndKeepBothListsInStep()
    {
        makeBooks();
        tonquil::Reader reader;
        QVERIFY(reader.start());
        // Made after start(), so the first load is not counted and the numbers below are reloads
        // only.
        QSignalSpy loads(mainWindow()->document(), &tonquil::PdfDocument::documentChanged);
        // The book is read from the database file in place, and the one it replaces is freed.
        QPointer<const QIODevice> english = mainWindow()->document()->device();
        QVERIFY(qobject_cast<const tonquil::BlobDevice *>(english.data()));
        QPointer<QPdfDocument> englishEngine = mainWindow()->document()->engine();

        chooseLanguage(1);
        // A QPointer turns null when its object is destroyed, so these two checks prove that the
        // old device and engine are gone, not merely replaced.
        QVERIFY(english.isNull());
        QVERIFY(englishEngine.isNull());
        QVERIFY(qobject_cast<const tonquil::BlobDevice *>(mainWindow()->document()->device()));
        QCOMPARE(mainWindow()->database()->currentBookId(), 1);
        QCOMPARE(mainWindow()->flipBook()->lastPage(), 4);
        QCOMPARE(mainWindow()->wantedBookId(), 1);
        QCOMPARE(settingsWindow()->languageList->currentIndex(), 1);
        QCOMPARE(loads.count(), 1);

        // The same language again reloads nothing.
        chooseLanguage(languageBox()->currentIndex());
        QCOMPARE(loads.count(), 1);

        // The settings window's list goes through the same handler.
        settingsWindow()->languageList->setCurrentIndex(0);
        // Setting the index and calling the handler must make one load between them: the count
        // goes from 1 to 2.
        settingsWindow()->languageListChanged();
        QCOMPARE(control<QComboBox>("libro")->currentIndex(), 0);
        QCOMPARE(mainWindow()->database()->currentBookId(), 3);
        QCOMPARE(mainWindow()->flipBook()->lastPage(), 6);
        QCOMPARE(loads.count(), 2);
        QVERIFY(m_messages.isEmpty());
    }

    // Only the Spanish row is broken, so start() succeeds with English and the failure comes at
    // the change. The new book has to prove readable before the old device and engine are let go.
    void aBrokenBookOnLanguageChangeKeepsTheLoadedOne()
    {
        makeBooks("this is not a PDF");
        tonquil::Reader reader;
        QVERIFY(reader.start());
        QPointer<const QIODevice> english = mainWindow()->document()->device();
        QPointer<QPdfDocument> englishEngine = mainWindow()->document()->engine();
        chooseLanguage(1);
        QVERIFY(english && englishEngine);
        // The very same engine is still in use, not a second one opened on the English book.
        QCOMPARE(mainWindow()->document()->engine(), englishEngine.data());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(QStringLiteral("Español")), qPrintable(m_messages[0]));
        QCOMPARE(mainWindow()->database()->currentBookId(), 3);
        QCOMPARE(mainWindow()->flipBook()->lastPage(), 6);
        // The choice is undone everywhere: both lists return to index 0 and the wanted book to row
        // 3, so a later save would not record the language that failed.
        QCOMPARE(control<QComboBox>("libro")->currentIndex(), 0);
        QCOMPARE(settingsWindow()->languageList->currentIndex(), 0);
        QCOMPARE(mainWindow()->wantedBookId(), 3);
    }

    void closingWritesTheSettings()
    {
        makeBooks();
        tonquil::Reader reader;
        QVERIFY(reader.start());
        chooseLanguage(1);
        switchSound(false);
        mainWindow()->close();
        // Language index 1 and sound off, both changed after the start, reach the file through
        // close() alone.
        QCOMPARE(readBytes(cfgFile()), QByteArray("1\r\n0\r\n"));
    }

    void saveButtonWritesAndCloses()
    {
        makeBooks();
        tonquil::Reader reader;
        QVERIFY(reader.start());
        settingsWindow()->show();
        settingsWindow()->languageList->setCurrentIndex(1);
        settingsWindow()->languageListChanged();
        // The list takes effect as soon as it is changed; Save only writes the file and hides the
        // window.
        QCOMPARE(mainWindow()->database()->currentBookId(), 1); // reloaded before Save
        QTest::mouseClick(settingsWindow()->saveButton, Qt::LeftButton);
        QCOMPARE(readBytes(cfgFile()), QByteArray("1\r\n1\r\n"));
        QVERIFY(!settingsWindow()->isVisible());
    }

    void startThatCannotShowABookEndsWithAMessage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("no database") << "none" << "was not found";
        QTest::newRow("no rows") << "empty" << "holds no book";
        QTest::newRow("empty book") << "blank" << "the document is empty";
        QTest::newRow("not a PDF") << "junk" << "not a PDF";
    }
    void startThatCannotShowABookEndsWithAMessage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        const QString file = m_ruta + QStringLiteral("datadb.db");
        // The kind "none" matches no branch, so no database file is made for it. "empty" has a
        // database without rows, "blank" a row without bytes, and "junk" a PDF header with no
        // document behind it.
        if (kind == u"empty")
            QVERIFY(makeBookDatabase(file, {}));
        if (kind == u"blank")
            QVERIFY(makeBookDatabase(file, {{3, QByteArray()}}));
        if (kind == u"junk")
            QVERIFY(makeBookDatabase(file, {{3, QByteArray("%PDF-1.4 torn off")}}));
        // The update check's server: it must hear nothing from a start that failed.
        HttpServer server;
        QVERIFY(server.listening());
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                        QStringLiteral("NorvaneTonquil"));
        store.setValue(QStringLiteral("ConnectivityUrl"), server.url());
        store.setValue(QStringLiteral("UpdateUrl"), server.url(QStringLiteral("/vertonquil.txt")));
        // Written out before the start, so that an update check, if one were made, would find this
        // server's addresses.
        store.sync();

        // Starts as true so that the check below fails if the handler never runs.
        bool splashShownUnderBox = true;
        tonquil::setMessageHandler([&](const tonquil::MessageRequest &request) {
            m_messages.append(request.text);
            splashShownUnderBox = splashWindow() && splashWindow()->isVisible();
            // The wait also gives a delayed update request or window the time to turn up, which
            // the checks below would then catch.
            QTest::qWait(1500); // the user reads the box while the event loop runs
            return QMessageBox::Ok;
        });
        tonquil::Reader reader;
        const bool started = reader.start();
        // This comes before any check because a failing check returns at once, and the handler
        // above refers to locals of this function that would then be gone.
        initTestCase(); // the plain handler again
        QVERIFY(!started);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].startsWith(QStringLiteral("Error in program. Re-install it...")), qPrintable(m_messages[0]));
        QVERIFY2(m_messages[0].contains(says), qPrintable(m_messages[0]));
        QVERIFY(!splashShownUnderBox);
        // After a failed start there may be no main window at all, so the null case is accepted.
        QVERIFY(!mainWindow() || !mainWindow()->isVisible());
        QVERIFY(!QFile::exists(cfgFile()));
        QCOMPARE(server.requests().size(), 0);
        // Opening a database that is missing can create an empty file; for "none" the file must
        // still be absent afterwards, and for the other kinds still present.
        QCOMPARE(QFile::exists(file), kind != u"none"); // no database file made up either
        if (kind == u"none")
            QVERIFY2(m_messages[0].contains(QDir::toNativeSeparators(file)), qPrintable(m_messages[0]));
    }

    // The splash is painted before the book loads, the book loads during the splash's pause,
    // and the pause runs in the event loop: the splash answers, and a window closed meanwhile
    // never shows.
    void theWindowReplacesThePaintedSplashAfterItsPause_data()
    {
        QTest::addColumn<QString>("duringThePause");
        QTest::addColumn<bool>("shows");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("a click on the splash hides it") << "click" << true;
        QTest::newRow("the window is closed") << "close" << false;
    }
    void theWindowReplacesThePaintedSplashAfterItsPause()
    {
        QFETCH(QString, duringThePause);
        QFETCH(bool, shows);
        makeBooks();
        // Long enough for start() to return with the pause still running, so the state between
        // splash and window can be looked at.
        MainWindow::splashPauseMs = 600;
        tonquil::Reader reader;
        const bool started = reader.start();
        // Put back before the first check, since a failing one returns and would leave 600 to the
        // tests that follow.
        MainWindow::splashPauseMs = 0;
        QVERIFY(started);
        QVERIFY(splashWindow()->painted());
        QVERIFY(splashWindow()->isVisible());
        QVERIFY(mainWindow()->handOverPending());
        QVERIFY(!mainWindow()->isVisible());
        QCOMPARE(mainWindow()->database()->currentBookId(), 3); // loaded during the pause
        QCOMPARE(mainWindow()->flipBook()->lastPage(), 6);
        // Drawn already for the size the window shows at, so showing it draws nothing again.
        QCOMPARE(mainWindow()->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
        // An image's cache key changes when its pixels are drawn anew, so finding the same key
        // after the window shows proves the cover was not rendered twice.
        const qint64 cover = mainWindow()->flipBook()->rightPicture().cacheKey();
        QVERIFY(!mainWindow()->flipBook()->rightPicture().isNull());

        if (duringThePause == u"click") {
            QTest::mouseClick(splashWindow(), Qt::LeftButton);
            QVERIFY(!splashWindow()->isVisible());
            // A click hides the splash only; the window still waits for the pause to end.
            QVERIFY(mainWindow()->handOverPending());
        } else if (duringThePause == u"close") {
            QVERIFY(mainWindow()->close());
            // Closing cancels the handover, so the end of the pause has nothing left to show.
            QVERIFY(!mainWindow()->handOverPending());
            // The language line now holds 0, where a first start writes it empty: closing saves
            // the index actually selected.
            QCOMPARE(readBytes(cfgFile()), QByteArray("0\r\n1\r\n")); // saved as any close saves
        }
        if (shows) {
            QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->isVisible(), 10000);
            QVERIFY(mainWindow()->windowState() & Qt::WindowMaximized);
            QVERIFY(!splashWindow()->isVisible());
            QTRY_VERIFY(mainWindow()->flipBook()->picturesSettled());
            QCOMPARE(mainWindow()->flipBook()->rightPicture().cacheKey(), cover);
        } else {
            // Twice the 600 ms pause, so a handover that had not been cancelled would have shown
            // the window by now.
            QTest::qWait(1200); // past the pause
            QVERIFY(!mainWindow()->isVisible());
        }
        QVERIFY(m_messages.isEmpty());
    }

    void splashPauseCanBeSetFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("variable"); // null: not set
        QTest::addColumn<int>("pause");
        QTest::newRow("not set") << QByteArray() << 700;
        QTest::newRow("milliseconds") << QByteArray("250") << 250;
        QTest::newRow("none") << QByteArray("0") << 0;
        QTest::newRow("negative") << QByteArray("-5") << 700;
        QTest::newRow("not a number") << QByteArray("soon") << 700;
        // Empty but not null, so the test does set it. An empty value must give the default just
        // as a missing variable does.
        QTest::newRow("empty") << QByteArray("") << 700;
    }
    void splashPauseCanBeSetFromTheEnvironment()
    {
        QFETCH(QByteArray, variable);
        QFETCH(int, pause);
        // The value splashPause() falls back on; 700 differs from every valid value in the rows,
        // so a fallback cannot pass for a value that was read.
        MainWindow::splashPauseMs = 700;
        if (variable.isNull())
            qunsetenv("TONQUIL_SPLASH_PAUSE_MS");
        else
            qputenv("TONQUIL_SPLASH_PAUSE_MS", variable);
        // Kept in a local so that the variable and the pause are both cleared before the
        // comparison can leave the test.
        const int inEffect = MainWindow::splashPause();
        qunsetenv("TONQUIL_SPLASH_PAUSE_MS");
        MainWindow::splashPauseMs = 0;
        QCOMPARE(inEffect, pause);
    }

    // Without a pause the window shows at once, its first spread drawn for it; the media
    // player is made once that spread has been painted, or at the first turn.
    void theFirstSpreadIsPaintedAtTheShownSizeAndTheSoundWaitsForIt_data()
    {
        QTest::addColumn<bool>("turnFirst"); // a turn asked for before the first paint
        QTest::newRow("painted") << false;
        QTest::newRow("turned before the paint") << true;
    }
    void theFirstSpreadIsPaintedAtTheShownSizeAndTheSoundWaitsForIt()
    {
        QFETCH(bool, turnFirst);
        makeBooks();
        // The checks ask whether the player was made and a turn was played, not what is heard, so
        // the content need not be real sound.
        QVERIFY(writeBytes(m_ruta + QStringLiteral("flipsound.mp3"), QByteArray(64, '\0')));
        tonquil::Reader reader;
        QVERIFY(reader.start());
        tonquil::FlipBookView *book = mainWindow()->flipBook();
        // Connected straight after start(), before the event loop gets to the first paint; a later
        // spy could miss the signal.
        QSignalSpy painted(book, &tonquil::FlipBookView::firstSpreadPainted);
        QVERIFY(mainWindow()->isVisible());
        QVERIFY(book->picturesSettled()); // no resize waits to draw the pages again
        const QImage &cover = book->rightPicture(); // spread 0: the cover alone, on the right
        QVERIFY(!cover.isNull());
        // The picture is measured without the screen's scale: 800 pixels at a ratio of 2 count as
        // 400, the unit the widget's width is in.
        QCOMPARE(cover.deviceIndependentSize().toSize().width(), book->rightSurface()->width());
        QVERIFY(!mainWindow()->sound()->prepared());

        if (turnFirst) {
            QSignalSpy played(mainWindow()->sound(), &tonquil::TurnSound::played);
            mainWindow()->sound()->play();
            // A turn before the first paint cannot wait for it: play() has to make the player
            // itself and still play.
            QCOMPARE(played.count(), 1);
            QVERIFY(mainWindow()->sound()->prepared());
        }
        // Exactly one signal is expected, also when the player was already made by an early turn.
        QTRY_COMPARE_WITH_TIMEOUT(painted.count(), 1, 10000);
        QVERIFY(mainWindow()->sound()->prepared());
    }

    // The default language asks for row 3, which is not there. Row 4 is taken, the last one, with
    // 6 pages and so last page 5; row 2 would have given 8.
    void lastRowWhenTheLanguageHasNoRow()
    {
        QVERIFY(makeBookDatabase(m_ruta + QStringLiteral("datadb.db"), {{2, makePdf(9)}, {4, makePdf(6)}}));
        tonquil::Reader reader;
        QVERIFY(reader.start());
        QCOMPARE(mainWindow()->database()->currentBookId(), 4);
        QCOMPARE(mainWindow()->flipBook()->lastPage(), 5);
    }
};

TONQUIL_TEST_MAIN(TestReader)
#include "tst_reader.moc"
