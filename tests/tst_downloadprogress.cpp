/*
 * Checks the wording of download progress and speed, and the range behind a progress bar. Qt Test
 * runs each slot once per row of its _data partner, and QFETCH picks up the columns by name and
 * type, so both sides must agree. The text functions get their locale as an argument, so the
 * expected strings don't depend on the machine's own.
 */
#include "services/downloadprogress.h"
#include "testsupport.h"

#include <QApplication>
#include <QTest>

using namespace tonquil;

class TestDownloadProgress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void text_data()
    {
        QTest::addColumn<qint64>("progress");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // A count of zero kb is left out while the spaces around it stay, hence the double blanks.
        QTest::newRow("nothing yet") << qint64(0) << qint64(0) << "en_US" << "Download  kb from  kb";
        // 5,000,000 / 1024 = 4882.81, which rounds up to 4,883.
        QTest::newRow("5,000,000 of 5,000,000") << qint64(5000000) << qint64(5000000) << "en_US"
                                                << "Download 4,883 kb from 4,883 kb";
        QTest::newRow("German grouping") << qint64(5000000) << qint64(5000000) << "de_DE"
                                         << "Download 4.883 kb from 4.883 kb";
        // 511 / 1024 is just under 0.5 and becomes the blank zero; 512 / 1024 is exactly 0.5 and
        // goes up to 1, where rounding half to even would give 0.
        QTest::newRow("rounds to 0") << qint64(511) << qint64(512) << "en_US" << "Download  kb from 1 kb";
        QTest::newRow("half rounds away") << qint64(1536) << qint64(2048) << "en_US" << "Download 2 kb from 2 kb";
        QTest::newRow("below a thousand") << qint64(999 * 1024) << qint64(1000 * 1024) << "en_US"
                                          << "Download 999 kb from 1,000 kb";
        // The leading qint64 makes the whole product 64-bit; in plain int it would overflow.
        QTest::newRow("past 4 GiB") << qint64(5) * 1024 * 1024 * 1024 << qint64(6) * 1024 * 1024 * 1024 << "en_US"
                                    << "Download 5,242,880 kb from 6,291,456 kb";
    }
    void text()
    {
        QFETCH(qint64, progress);
        QFETCH(qint64, total);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(progressText(progress, total, QLocale(locale)), text);
    }

    void speed_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // No elapsed time means no rate to divide out, so the text is empty.
        QTest::newRow("no time yet") << qint64(1000) << 0.0 << QString();
        QTest::newRow("under one kb/s: no leading zero") << qint64(512) << 1.0 << ".50  kbytes/s";
        // 2048 kb over 2 seconds is 1,024 kb/s.
        QTest::newRow("grouped") << qint64(2048 * 1024) << 2.0 << "1,024.00  kbytes/s";
        QTest::newRow("nothing received") << qint64(0) << 3.0 << ".00  kbytes/s";
    }
    void speed()
    {
        QFETCH(qint64, received);
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(speedText(received, seconds, QLocale(QStringLiteral("en_US"))), text);
    }

    void bar_data()
    {
        QTest::addColumn<qint64>("progress");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("position");
        QTest::newRow("unknown total keeps 0 to 100") << qint64(0) << qint64(0) << qint64(100) << qint64(0);
        // 300 against the kept maximum of 100 stops at 100, so the fraction stays within 1.
        QTest::newRow("unknown total, position clamped") << qint64(300) << qint64(0) << qint64(100) << qint64(100);
        QTest::newRow("full") << qint64(5000000) << qint64(5000000) << qint64(5000000) << qint64(5000000);
        QTest::newRow("past 2 GiB") << qint64(3) * 1024 * 1024 * 1024 << qint64(4) * 1024 * 1024 * 1024
                                    << qint64(4) * 1024 * 1024 * 1024 << qint64(3) * 1024 * 1024 * 1024;
    }
    void bar()
    {
        QFETCH(qint64, progress);
        QFETCH(qint64, total);
        QFETCH(qint64, maximum);
        QFETCH(qint64, position);
        ProgressRange range;
        // The maximum goes first because setPosition clamps against it.
        range.setMaximum(total);
        range.setPosition(progress);
        QCOMPARE(range.maximum, maximum);
        QCOMPARE(range.position, position);
        QVERIFY(range.fraction() >= 0.0 && range.fraction() <= 1.0);
    }

    void laterUnknownTotalKeepsTheKnownOne()
    {
        ProgressRange range;
        range.setMaximum(qint64(3) * 1024 * 1024 * 1024);
        range.setPosition(qint64(3) * 1024 * 1024 * 1024 / 4);
        // A zero total must not discard the known size, or the quarter already reached would no
        // longer read as 0.25.
        range.setMaximum(0);
        QCOMPARE(range.maximum, qint64(3) * 1024 * 1024 * 1024);
        QCOMPARE(range.fraction(), 0.25);
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a .cpp file.
TONQUIL_TEST_MAIN(TestDownloadProgress)
#include "tst_downloadprogress.moc"
