#include "services/versionfile.h"
#include "testsupport.h"

#include <QApplication>
#include <QTest>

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
        QTest::newRow("LF only") << QByteArray("1.0.1\n2024-05-01\nnote") << QStringList{"1.0.1", "2024-05-01", "note"};
        QTest::newRow("CR only") << QByteArray("1.0.1\r2024-05-01\r") << QStringList{"1.0.1", "2024-05-01"};
        QTest::newRow("mixed breaks") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty line kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("lone break") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF" "1.0.1\r\nmayo\xC3\xA9\r\n")
                                    << QStringList{"1.0.1", QStringLiteral("mayo\u00e9")};
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE" "1\0.\0" "2\0\r\0\n\0" "d\0", 14)
                                        << QStringList{"1.2", "d"};
        QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\0" "1\0\n\0" "d", 8) << QStringList{"1", "d"};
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
        QTest::newRow("one line only") << QStringList{"1.0.1"} << QString() << QString();
        QTest::newRow("no lines") << QStringList{} << QString() << QString();
        QTest::newRow("two notes")
            << QStringList{"1.0.1", "2024-05-01", "Faster page turns", "Spanish manual"}
            << QStringLiteral("Version 1.0.1       Date: 2024-05-01\n\rFaster page turns\n\rSpanish manual\n\r\n\r"
                              "Do you want to download ? ")
            << QStringLiteral("Version 1.0.1       Date: 2024-05-01\nFaster page turns\nSpanish manual\n\n"
                              "Do you want to download ? ");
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
        QTest::newRow("older counts as new")
            << QStringList{"0.9.0", "d"} << QStringLiteral("Version 0.9.0       Date: d\n\r\n\rDo you want to download ? ")
            << QStringLiteral("Version 0.9.0       Date: d\n\nDo you want to download ? ");
        QTest::newRow("case matters") << QStringList{"1.0.0A", "d"}
                                      << QStringLiteral("Version 1.0.0A       Date: d\n\r\n\rDo you want to download ? ")
                                      << QStringLiteral("Version 1.0.0A       Date: d\n\nDo you want to download ? ");
        QTest::newRow("markup stays text") << QStringList{"<b>1.1</b>", "d", "<a href=x>y</a>"}
                                           << QStringLiteral("Version <b>1.1</b>       Date: d\n\r<a href=x>y</a>\n\r\n\r"
                                                             "Do you want to download ? ")
                                           << QStringLiteral("Version <b>1.1</b>       Date: d\n<a href=x>y</a>\n\n"
                                                             "Do you want to download ? ");
    }
    void message()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        const std::optional<QString> built = updateMessage(lines);
        QCOMPARE(built.has_value(), !message.isEmpty());
        if (built) {
            QCOMPARE(*built, message);
            QCOMPARE(displayedUpdateMessage(*built), shown);
        }
    }
};

TONQUIL_TEST_MAIN(TestVersionFile)
#include "tst_versionfile.moc"
