/*
 * Tests the path of a version file from raw bytes to the question on the screen. readVersionLines
 * splits the bytes into lines, updateMessage decides from them whether there is anything to offer
 * and builds the text, and displayedUpdateMessage turns that text into what the box shows, with
 * long lines and long lists cut. shownLine, the cut of a single line, is tested by itself. The
 * last test puts the largest inputs through these steps and into a real QMessageBox. The tests
 * share no state, so their order does not matter.
 */
#include "base/messagebox.h"
#include "services/versionfile.h"
#include "testsupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace tonquil;

class TestVersionFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("1.0.1\r\n2024-05-01\r\n") << QStringList{"1.0.1", "2024-05-01"};
        // The last line counts even without a break after it, while a break at the very end, as in
        // the row above, does not add an empty line.
        QTest::newRow("LF only") << QByteArray("1.0.1\n2024-05-01\nnote") << QStringList{"1.0.1", "2024-05-01", "note"};
        QTest::newRow("CR only") << QByteArray("1.0.1\r2024-05-01\r") << QStringList{"1.0.1", "2024-05-01"};
        QTest::newRow("mixed breaks") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty line kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
        // The order matters: CR LF is one break, but LF CR is an LF break followed by a CR break,
        // with an empty line between them.
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        // No bytes give no lines, while a single break gives one empty line.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("lone break") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF" "1.0.1\r\nmayo\xC3\xA9\r\n")
                                    << QStringList{"1.0.1", QStringLiteral("mayo\u00e9")};
        // The length is passed because the bytes contain zeros, at which a plain C string would
        // end: 2 for the mark and 12 for six characters. The literal is split so that \0 does not
        // take the digit 2 after it into an octal escape.
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE" "1\0.\0" "2\0\r\0\n\0" "d\0", 14)
                                        << QStringList{"1.2", "d"};
        // The same in the other byte order: a mark of 2 bytes and three characters of 2 bytes each
        // make 8.
        QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\0" "1\0\n\0" "d", 8) << QStringList{"1", "d"};
        // Blanks are not trimmed here, which is how "1.0.0 " can later count as a different
        // version.
        QTest::newRow("blanks kept") << QByteArray("1.0.0 \r\n date \r\n") << QStringList{"1.0.0 ", " date "};
    }
    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(readVersionLines(bytes), lines);
    }

    // The text updateMessage builds keeps its LF CR breaks; the box shows each of them once.
    void message_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message"); // empty: nothing offered
        QTest::addColumn<QString>("shown");
        QTest::newRow("same version") << QStringList{"1.0.0", "2024-05-01", "whatever"} << QString() << QString();
        // A version needs a second line, the date, before it is offered, even if it differs from
        // the current one.
        QTest::newRow("one line only") << QStringList{"1.0.1"} << QString() << QString();
        QTest::newRow("no lines") << QStringList{} << QString() << QString();
        QTest::newRow("two notes")
            << QStringList{"1.0.1", "2024-05-01", "Faster page turns", "Spanish manual"}
            << QStringLiteral("Version 1.0.1       Date: 2024-05-01\n\rFaster page turns\n\rSpanish manual\n\r\n\r"
                              "Do you want to download ? ")
            << QStringLiteral("Version 1.0.1       Date: 2024-05-01\nFaster page turns\nSpanish manual\n\n"
                              "Do you want to download ? ");
        // The date line has to be there but may be empty. With no notes, the break that ends the
        // heading is followed directly by the one before the question.
        QTest::newRow("no notes") << QStringList{"2.0", ""}
                                  << QStringLiteral("Version 2.0       Date: \n\r\n\rDo you want to download ? ")
                                  << QStringLiteral("Version 2.0       Date: \n\nDo you want to download ? ");
        QTest::newRow("empty note kept") << QStringList{"2.0", "d", "", "x"}
                                         << QStringLiteral("Version 2.0       Date: d\n\r\n\rx\n\r\n\r"
                                                           "Do you want to download ? ")
                                         << QStringLiteral("Version 2.0       Date: d\n\nx\n\nDo you want to download ? ");
        QTest::newRow("trailing blank is another version")
            << QStringList{"1.0.0 ", "d"} << QStringLiteral("Version 1.0.0        Date: d\n\r\n\rDo you want to download ? ")
            << QStringLiteral("Version 1.0.0        Date: d\n\nDo you want to download ? ");
        // Versions are compared for equality and not for order, so any other text in the first
        // line counts as new.
        QTest::newRow("older counts as new")
            << QStringList{"0.9.0", "d"} << QStringLiteral("Version 0.9.0       Date: d\n\r\n\rDo you want to download ? ")
            << QStringLiteral("Version 0.9.0       Date: d\n\nDo you want to download ? ");
        QTest::newRow("case matters") << QStringList{"1.0.0A", "d"}
                                      << QStringLiteral("Version 1.0.0A       Date: d\n\r\n\rDo you want to download ? ")
                                      << QStringLiteral("Version 1.0.0A       Date: d\n\nDo you want to download ? ");
        // Tags pass through both steps unchanged; the text is neither escaped nor stripped here.
        QTest::newRow("markup stays text") << QStringList{"<b>1.1</b>", "d", "<a href=x>y</a>"}
                                           << QStringLiteral("Version <b>1.1</b>       Date: d\n\r<a href=x>y</a>\n\r\n\r"
                                                             "Do you want to download ? ")
                                           << QStringLiteral("Version <b>1.1</b>       Date: d\n<a href=x>y</a>\n\n"
                                                             "Do you want to download ? ");

        // A screenful of notes at most: the first 15, then a line saying more were left out.
        QStringList fifteen{"2.0", "d"};
        QString fifteenShown;
        for (int i = 1; i <= 15; ++i) {
            fifteen << QStringLiteral("note %1").arg(i);
            fifteenShown += QStringLiteral("note %1\n").arg(i);
        }
        QTest::newRow("15 notes, all shown")
            << fifteen << QString() << QStringLiteral("Version 2.0       Date: d\n") + fifteenShown + QStringLiteral("\nDo you want to download ? ");
        // The sixteenth note is not shown; a line with "…" alone takes its place.
        QTest::newRow("16 notes, the last left out")
            << (fifteen + QStringList{"note 16"}) << QString()
            << QStringLiteral("Version 2.0       Date: d\n") + fifteenShown + QStringLiteral("\u2026\n\nDo you want to download ? ");
        // Adds 12,985 lines to the fifteen notes, for 13,000 in all. The expected text is the same
        // as for 16 notes, so the box does not grow with the file.
        QStringList thousands = fifteen;
        for (int i = 16; i <= 13000; ++i)
            thousands << QStringLiteral("n");
        QTest::newRow("13,000 notes")
            << thousands << QString()
            << QStringLiteral("Version 2.0       Date: d\n") + fifteenShown + QStringLiteral("\u2026\n\nDo you want to download ? ");
        const QString longNote(5000, u'x');
        // Version, date and note are each cut on their own: 100, 90 and 5,000 characters all
        // become 79 and the "…". The full heading line may therefore be longer than 80 columns.
        QTest::newRow("long lines cut")
            << QStringList{QString(100, u'9'), QString(90, u'd'), longNote} << QString()
            << QStringLiteral("Version ") + QString(79, u'9') + QStringLiteral("\u2026       Date: ") + QString(79, u'd')
                   + QStringLiteral("\u2026\n") + QString(79, u'x') + QStringLiteral("\u2026\n\nDo you want to download ? ");
    }
    void message()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        const std::optional<QString> built = updateMessage(lines);
        // Whether an offer is expected is read from shown, not from message, because the rows with
        // many or long lines leave message empty although a text is built.
        QCOMPARE(built.has_value(), !shown.isEmpty());
        if (built) {
            // An empty message skips the exact comparison of the built text; the shown text below
            // is still compared.
            if (!message.isEmpty())
                QCOMPARE(*built, message);
            QCOMPARE(displayedUpdateMessage(*built), shown);
        }
    }

    // Lines are cut to 80 columns, "…" taking the last; wide characters take two columns
    // and a character is never split.
    void shownLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        const QString wide = QStringLiteral("\u4e2d"); // a CJK ideograph
        const QString emoji = QStringLiteral("\U0001F600"); // two UTF-16 units, two columns
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("80 columns kept") << QString(80, u'a') << QString(80, u'a');
        // 79 letters and the "…" fill the 80 columns exactly.
        QTest::newRow("81 columns cut") << QString(81, u'a') << QString(79, u'a') + QChar(0x2026);
        QTest::newRow("40 wide kept") << wide.repeated(40) << wide.repeated(40);
        // 41 characters take 82 columns. After 39 of them 78 are used, and a fortieth would leave
        // no column for the "…", so the result is 79 columns wide.
        QTest::newRow("41 wide cut") << wide.repeated(41) << wide.repeated(39) + QChar(0x2026);
        // The line takes 78 + 2 + 1 = 81 columns. One column has to stay free for the "…", and the
        // wide character needs two, so it goes as a whole.
        QTest::newRow("wide character not split")
            << QString(78, u'a') + wide + QStringLiteral("b") << QString(78, u'a') + QChar(0x2026);
        // The same sum with a character of two UTF-16 units: cutting by units would leave half of
        // the pair behind.
        QTest::newRow("surrogate pair not split")
            << QString(78, u'a') + emoji + QStringLiteral("b") << QString(78, u'a') + QChar(0x2026);
        // 78 + 2 is exactly 80 columns, so nothing is cut.
        QTest::newRow("pair at the end kept") << QString(78, u'a') + emoji << QString(78, u'a') + emoji;
        QTest::newRow("accented letters are one column") << QString(80, QChar(0x00e9)) << QString(80, QChar(0x00e9));
        // Each of these characters can start a new line in a text display. They become blanks, so
        // one note cannot spread over several lines of the box.
        QTest::newRow("line and paragraph separators stay on the line")
            << QStringLiteral("New\u2028pages\u2029and\vmore\fnotes\u0085here")
            << QStringLiteral("New pages and more notes here");
    }
    void shownLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QCOMPARE(shownLine(line), shown);
    }

    // The question of the worst files a server could send, in the real box, fits the screen.
    void questionFitsTheScreen_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("count");
        QTest::newRow("13,000 short lines") << QStringLiteral("n") << 13000;
        QTest::newRow("wide letters in words") << QStringLiteral("WWWWWW ").repeated(1000) << 5000;
        QTest::newRow("one unbroken word") << QString(100000, u'W') << 100;
        QTest::newRow("CJK") << QStringLiteral("\u4e2d").repeated(3000) << 100;
    }
    void questionFitsTheScreen()
    {
        QFETCH(QString, note);
        QFETCH(int, count);
        // Version and date are long as well, so the heading, which is made of two cut parts, is
        // tested at its widest.
        QStringList lines{QString(500, u'W'), QString(500, u'W')};
        for (int i = 0; i < count; ++i)
            lines << note;
        QSize boxSize;
        // showTitledMessage blocks until the box is closed, so the measuring has to be queued
        // beforehand. The timer fires inside the box's own event loop, takes the size and then
        // closes the box with No.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Without a box the size stays at its default, which is invalid, and the isValid check
            // below fails.
            if (!box)
                return;
            boxSize = box->size();
            box->done(QMessageBox::No);
        });
        // This program sets no message handler, so a real box appears. The result of updateMessage
        // is used without a test because a version of 500 letters always differs from the current
        // one.
        showTitledMessage(nullptr, QStringLiteral("New Update Available"), displayedUpdateMessage(*updateMessage(lines)),
                          QMessageBox::Information, QMessageBox::Yes | QMessageBox::No);
        // The available geometry leaves out panels and task bars, so the box has to fit the space
        // that is really free.
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY(boxSize.isValid());
        QVERIFY2(boxSize.width() <= screen.width() && boxSize.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2 on %3 x %4").arg(boxSize.width()).arg(boxSize.height())
                                .arg(screen.width()).arg(screen.height())));
    }
};

TONQUIL_TEST_MAIN(TestVersionFile)
#include "tst_versionfile.moc"
