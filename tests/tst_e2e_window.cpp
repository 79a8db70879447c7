// The real reader's windows under a window manager, used with the keyboard and every mouse
// button as a user would: the keys reach the pages from the start, drags end on release,
// full screen and restore come back to the user's own window, and the help window opens
// nothing on a key meant to dismiss it.
#include "desktopsession.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSettings>
#include <QTest>

using namespace testsupport;

class TestE2eWindow : public QObject
{
    Q_OBJECT
    DesktopSession m_desktop;

    static QStringList xdotool(const QStringList &arguments) { return DesktopSession::xdotool(arguments); }
    static QString number(int n) { return QString::number(n); }

    // The place the reader keeps for book 3, as a crash would leave it.
    int readingPosition() const
    {
        QSettings store(m_desktop.home() + QStringLiteral("/config/Norvane/NorvaneTonquil.conf"), QSettings::IniFormat);
        return store.value(QStringLiteral("ReadingPosition/3"), -1).toInt();
    }

    // The bottom bar's maximise switch lies in the window's bottom-right corner.
    static void clickMaximizeSwitch(const QString &window)
    {
        const QRect r = DesktopSession::geometryOf(window);
        xdotool({QStringLiteral("mousemove"), number(r.right() - 20), number(r.bottom() - 20), QStringLiteral("sleep"),
                 QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1")});
    }

    // Restores the maximised window with its switch; the restored geometry.
    static QRect restore(const QString &window)
    {
        const QRect maximized = DesktopSession::geometryOf(window);
        clickMaximizeSwitch(window);
        QRect restored;
        waitFor([&] { return (restored = DesktopSession::geometryOf(window)).width() < maximized.width() - 100; }, 5000);
        return restored;
    }

    // A drag with one mouse button, a few steps at a time as a hand makes it.
    static void drag(QPoint from, QPoint to, int button)
    {
        const QString b = number(button);
        QStringList steps{QStringLiteral("mousemove"), number(from.x()), number(from.y()), QStringLiteral("sleep"),
                          QStringLiteral("0.3"), QStringLiteral("mousedown"), b, QStringLiteral("sleep"), QStringLiteral("0.3")};
        for (int i = 1; i <= 8; ++i) {
            const QPoint at = from + (to - from) * i / 8;
            steps << QStringLiteral("mousemove") << number(at.x()) << number(at.y()) << QStringLiteral("sleep")
                  << QStringLiteral("0.2");
        }
        steps << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << b;
        xdotool(steps);
    }

    static bool near(const QRect &a, const QRect &b, int slack = 8)
    {
        return qAbs(a.left() - b.left()) <= slack && qAbs(a.top() - b.top()) <= slack
            && qAbs(a.width() - b.width()) <= slack && qAbs(a.height() - b.height()) <= slack;
    }

    // The pixels of the window's page area (below the header, above the bottom bar, clear of
    // the find bar at the foot) that carry a find mark's warm tint over the white page.
    static int markedPixels(const QString &window)
    {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
        const QRect area(0, 60, shot.width(), shot.height() * 6 / 10);
        int marked = 0;
        for (int y = area.top(); y <= area.bottom() && y < shot.height(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() >= 225 && c.blue() <= 200 && c.red() - c.blue() >= 50 && c.green() >= 100)
                    ++marked;
            }
        }
        return marked;
    }

    // Starts the reader and turns to spread 2 with the keyboard, as a user would.
    void startOnTheSecondSpread(std::unique_ptr<QProcess> *reader, QString *window)
    {
        *window = m_desktop.startAndWaitForWindow(reader);
        QVERIFY2(!window->isEmpty(), "the window never showed");
        QVERIFY(waitFor([&] { return xdotool({QStringLiteral("getactivewindow")}).value(0) == *window; }, 5000));
        xdotool({QStringLiteral("key"), QStringLiteral("Right")});
        QVERIFY2(waitFor([&] { return readingPosition() == 2; }, 8000), qPrintable(QString::number(readingPosition())));
    }

    static QString describe(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
    }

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
        QVERIFY(makeBookDatabase(m_desktop.installFolder() + QStringLiteral("datadb.db"), {{3, makePdf(21)}}));
    }

    // No button holds the keyboard at the start: the space bar turns spread after spread.
    void theSpaceBarTurnsPagesFromTheStart()
    {
        std::unique_ptr<QProcess> reader;
        const QString window = m_desktop.startAndWaitForWindow(&reader);
        QVERIFY2(!window.isEmpty(), "the window never showed");
        QVERIFY2(waitFor([&] { return xdotool({QStringLiteral("getactivewindow")}).value(0) == window; }, 5000),
                 "the window does not have the keyboard");
        for (const int spread : {2, 4}) {
            xdotool({QStringLiteral("key"), QStringLiteral("space")});
            QVERIFY2(waitFor([&] { return readingPosition() == spread; }, 5000),
                     qPrintable(QStringLiteral("at %1, wanted %2").arg(readingPosition()).arg(spread)));
        }
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
    }

    // Every mouse button drags the window by its header, and the window stays put once it is let go.
    void everyButtonDragsTheWindowAndLetsGo_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << 1;
        QTest::newRow("middle") << 2;
        QTest::newRow("right") << 3;
    }
    void everyButtonDragsTheWindowAndLetsGo()
    {
        QFETCH(int, button);
        std::unique_ptr<QProcess> reader;
        const QString window = m_desktop.startAndWaitForWindow(&reader);
        QVERIFY2(!window.isEmpty(), "the window never showed");
        const QRect restored = restore(window);
        QVERIFY2(restored.width() < 1500, qPrintable(describe(restored)));

        // The header's bare strip above its buttons, right of the title picture.
        const QPoint grip(restored.left() + 250, restored.top() + 7);
        drag(grip, grip + QPoint(60, 40), button);
        // The window system's move, which the left button has, starts a drag's distance on.
        const int slack = button == 1 ? 14 : 2;
        QRect moved;
        QVERIFY2(waitFor([&] { return near(moved = DesktopSession::geometryOf(window), restored.translated(60, 40), slack); }, 5000),
                 qPrintable(describe(DesktopSession::geometryOf(window))));

        // The button is up: the pointer goes its way alone.
        xdotool({QStringLiteral("mousemove"), number(grip.x() + 200), number(grip.y() + 150), QStringLiteral("sleep"),
                 QStringLiteral("0.3"), QStringLiteral("mousemove"), number(grip.x() + 260), number(grip.y() + 190)});
        QTest::qWait(600);
        QCOMPARE(DesktopSession::geometryOf(window), moved);
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
    }

    // F11 from the restored window stays full screen past the window's once-a-second
    // check, and Escape brings back the restored window, not a maximised one.
    void fullScreenReturnsToTheRestoredWindow()
    {
        std::unique_ptr<QProcess> reader;
        const QString window = m_desktop.startAndWaitForWindow(&reader);
        QVERIFY2(!window.isEmpty(), "the window never showed");
        const QRect restored = restore(window);
        xdotool({QStringLiteral("key"), QStringLiteral("F11")});
        const QRect screen(0, 0, 1920, 1080);
        QVERIFY2(waitFor([&] { return DesktopSession::geometryOf(window) == screen; }, 5000),
                 qPrintable(describe(DesktopSession::geometryOf(window))));
        QTest::qWait(2500); // two ticks
        QCOMPARE(DesktopSession::geometryOf(window), screen);
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY2(waitFor([&] { return near(DesktopSession::geometryOf(window), restored, 2); }, 5000),
                 qPrintable(describe(DesktopSession::geometryOf(window)) + QStringLiteral(", wanted ") + describe(restored)));
        QTest::qWait(1500);
        QVERIFY(near(DesktopSession::geometryOf(window), restored, 2));
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
    }

    // Maximised and restored again, the window comes back at the size and place the user gave it.
    void restoreKeepsTheUsersSizeAndPlace()
    {
        std::unique_ptr<QProcess> reader;
        const QString window = m_desktop.startAndWaitForWindow(&reader);
        QVERIFY2(!window.isEmpty(), "the window never showed");
        const QRect restored = restore(window);
        // Smaller by its bottom-right corner, then moved by its header.
        drag({restored.right() - 1, restored.bottom() - 1}, {restored.right() - 300, restored.bottom() - 200}, 1);
        QRect smaller;
        QVERIFY2(waitFor([&] { return (smaller = DesktopSession::geometryOf(window)).width() < restored.width() - 250; }, 5000),
                 qPrintable(describe(DesktopSession::geometryOf(window))));
        drag({smaller.left() + 250, smaller.top() + 7}, {smaller.left() + 150, smaller.top() + 47}, 1);
        QRect users;
        QVERIFY2(waitFor([&] { return (users = DesktopSession::geometryOf(window)).left() < smaller.left() - 80; }, 5000),
                 qPrintable(describe(DesktopSession::geometryOf(window))));
        QTest::qWait(300);
        users = DesktopSession::geometryOf(window);

        clickMaximizeSwitch(window);
        QVERIFY2(waitFor([&] { return DesktopSession::geometryOf(window).width() == 1920; }, 5000),
                 qPrintable(describe(DesktopSession::geometryOf(window))));
        clickMaximizeSwitch(window);
        QVERIFY2(waitFor([&] { return near(DesktopSession::geometryOf(window), users, 2); }, 5000),
                 qPrintable(describe(DesktopSession::geometryOf(window)) + QStringLiteral(", wanted ") + describe(users)));
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
    }

    // Enter, pressed to dismiss the help window, opens nothing; Escape closes it.
    void theHelpWindowOpensNothingOnEnterAndClosesOnEscape()
    {
        // Whatever the reader would open goes to this stand-in for the desktop's opener.
        const QString bin = m_desktop.home() + QStringLiteral("/bin");
        const QString opened = m_desktop.home() + QStringLiteral("/opened");
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(writeBytes(bin + QStringLiteral("/xdg-open"), "#!/bin/sh\necho \"$@\" >> '" + QFile::encodeName(opened) + "'\n"));
        QVERIFY(QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), bin + u':' + qEnvironmentVariable("PATH"));

        std::unique_ptr<QProcess> reader;
        const QString window = m_desktop.startAndWaitForWindow(&reader, env);
        QVERIFY2(!window.isEmpty(), "the window never showed");
        // The help button, second of the four frame buttons at the header's right end.
        const QRect r = DesktopSession::geometryOf(window);
        xdotool({QStringLiteral("mousemove"), number(r.right() - 80), number(r.top() + 20), QStringLiteral("sleep"),
                 QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1")});
        QString help;
        QVERIFY2(waitFor([&] {
                     const QStringList windows = DesktopSession::visibleWindowsOf(*reader);
                     for (const QString &w : windows)
                         if (w != window)
                             help = w;
                     return !help.isEmpty() && xdotool({QStringLiteral("getactivewindow")}).value(0) == help;
                 }, 5000),
                 "the help window did not come up with the keyboard");

        for (const char *key : {"Return", "KP_Enter", "space"})
            xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
        QTest::qWait(1500);
        QVERIFY2(!QFile::exists(opened), readBytes(opened).constData());
        QVERIFY(DesktopSession::visibleWindowsOf(*reader).contains(help));

        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY2(waitFor([&] { return !DesktopSession::visibleWindowsOf(*reader).contains(help); }, 5000),
                 "Escape did not close the help window");
        QVERIFY(!QFile::exists(opened));
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
    }
    // A click on a line of the book's own contents page reaches its chapter in both modes, and
    // Alt+Left comes back: pages 2 and 3 (the flip book's spread 2, and where document mode
    // opens from it) are each one link to page 6, by a name in the book's name tree.
    void aContentsLineLeadsToItsChapterInBothModes()
    {
        QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R /Names << /Dests 3 0 R >> >>", "",
                                  "<< /Names [(chapter.6) [10 0 R /XYZ 0 450 0]] >>"};
        QByteArray kids;
        for (int i = 0; i < 12; ++i)
            kids += QByteArray::number(4 + i) + " 0 R ";
        objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count 12 >>";
        for (int i = 0; i < 12; ++i) {
            objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 317 450]"
                               + QByteArray(i == 2 || i == 3 ? " /Annots [<< /Subtype /Link /Rect [0 0 317 450] /Dest (chapter.6) >>]" : "")
                               + " >>";
        }
        QVERIFY(makeBookDatabase(m_desktop.installFolder() + QStringLiteral("datadb.db"), {{3, assemblePdf(objects)}}));
        std::unique_ptr<QProcess> reader;
        const QString window = m_desktop.startAndWaitForWindow(&reader);
        QVERIFY2(!window.isEmpty(), "the window never showed");
        QVERIFY(waitFor([&] { return xdotool({QStringLiteral("getactivewindow")}).value(0) == window; }, 5000));
        const auto waitForPage = [&](int page) {
            return waitFor([&] { return readingPosition() == page; }, 8000);
        };
        const auto clickAt = [](QPoint at) {
            // Held a moment, as a hand does: a press and release at once may be taken for nothing.
            xdotool({QStringLiteral("mousemove"), number(at.x()), number(at.y()), QStringLiteral("sleep"),
                     QStringLiteral("0.3"), QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                     QStringLiteral("0.1"), QStringLiteral("mouseup"), QStringLiteral("1")});
        };
        xdotool({QStringLiteral("key"), QStringLiteral("Right")});
        QVERIFY2(waitForPage(2), qPrintable(QString::number(readingPosition())));
        const QRect r = DesktopSession::geometryOf(window);
        QTest::qWait(1000); // the turn lands and the page's links are read
        clickAt(QPoint(r.left() + r.width() * 35 / 100, r.center().y()));
        QVERIFY2(waitForPage(6), qPrintable(QString::number(readingPosition())));
        xdotool({QStringLiteral("key"), QStringLiteral("alt+Left")});
        QVERIFY2(waitForPage(2), qPrintable(QString::number(readingPosition())));

        // Document mode, by the switch in the middle of the header, opens on page 3.
        QTest::qWait(1000);
        clickAt(QPoint(r.center().x(), r.top() + 20));
        QVERIFY2(waitForPage(3), qPrintable(QString::number(readingPosition())));
        QTest::qWait(1000);
        clickAt(r.center());
        QVERIFY2(waitForPage(6), qPrintable(QString::number(readingPosition())));
        xdotool({QStringLiteral("key"), QStringLiteral("alt+Left")});
        QVERIFY2(waitForPage(3), qPrintable(QString::number(readingPosition())));
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
    }

    // A page taken at its outer corner and pulled past the spine turns; a short pull puts it back.
    void aPageDraggedByItsCornerTurns()
    {
        std::unique_ptr<QProcess> reader;
        QString window;
        startOnTheSecondSpread(&reader, &window);
        if (QTest::currentTestFailed())
            return;
        QTest::qWait(1000); // the turn lands and the next spread is drawn ahead
        const QRect r = DesktopSession::geometryOf(window);
        // The right page's outer edge stands near 86.6 % of the width on this screen's pages.
        const QPoint corner(r.left() + r.width() * 86 / 100, r.top() + r.height() * 85 / 100);
        drag(corner, QPoint(r.left() + r.width() * 35 / 100, corner.y()), 1);
        QVERIFY2(waitFor([&] { return readingPosition() == 4; }, 8000), qPrintable(QString::number(readingPosition())));
        QTest::qWait(1000);
        drag(corner, QPoint(r.left() + r.width() * 75 / 100, corner.y()), 1);
        QTest::qWait(1500);
        QCOMPARE(readingPosition(), 4);
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
    }

    // Ctrl+F in the flip book: the word typed is marked on the spread's pixels, and F3 turns the
    // book to the next spread that holds it.
    void findMarksTheWordOnTheSpreadAndTurnsToIt()
    {
        QList<QStringList> pages(12, QStringList{QStringLiteral("Nothing to find here")});
        for (const int page : {3, 7})
            pages[page] = QStringList(12, QStringLiteral("beatmatching beatmatching"));
        QVERIFY(makeBookDatabase(m_desktop.installFolder() + QStringLiteral("datadb.db"), {{3, pdfWithText(pages)}}));
        std::unique_ptr<QProcess> reader;
        QString window;
        startOnTheSecondSpread(&reader, &window);
        if (QTest::currentTestFailed())
            return;
        QTest::qWait(1000); // the turn lands
        QCOMPARE(markedPixels(window), 0);

        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")});
        QTest::qWait(500);
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("beatmatching")});
        int marked = 0;
        QVERIFY2(waitFor([&] { return (marked = markedPixels(window)) > 2000; }, 8000), qPrintable(QString::number(marked)));

        // Enter stands on the first hit, F3 goes through the rest of the spread and on to the next.
        for (int step = 0; step < 25; ++step)
            xdotool({QStringLiteral("key"), QStringLiteral("F3")});
        QVERIFY2(waitFor([&] { return readingPosition() == 6; }, 8000), qPrintable(QString::number(readingPosition())));
        QVERIFY2(waitFor([&] { return (marked = markedPixels(window)) > 2000; }, 8000), qPrintable(QString::number(marked)));
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY2(waitFor([&] { return (marked = markedPixels(window)) == 0; }, 5000), qPrintable(QString::number(marked)));
        reader->terminate();
        QVERIFY(reader->waitForFinished(15000));
    }
};

TONQUIL_TEST_MAIN(TestE2eWindow)
#include "tst_e2e_window.moc"
