// The page box's number reader and the rounding shared by layout and hotspots.
#include "base/numbers.h"

#include <QTest>

using namespace tonquil;

// Both tests are tables of input and expected result for free functions that keep nothing between
// rows.
class TestNumbers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Text that is refused gives 0, the same answer as empty text.
    void readZeroPrefixedNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty reads as the prefix alone") << QString() << 0;
        QTest::newRow("plain") << QStringLiteral("7") << 7;
        QTest::newRow("leading zeros") << QStringLiteral("007") << 7;
        // The limit is on the value, not on the number of characters: the zeros in front add
        // nothing to 2147483647.
        QTest::newRow("many leading zeros do not overflow")
            << QStringLiteral("00000000000000002147483647") << 2147483647;
        QTest::newRow("minus sign") << QStringLiteral("-3") << 0;
        QTest::newRow("plus sign") << QStringLiteral("+3") << 0;
        QTest::newRow("leading blank") << QStringLiteral(" 7") << 0;
        QTest::newRow("trailing blank") << QStringLiteral("12 ") << 0;
        QTest::newRow("trailing letter") << QStringLiteral("7a") << 0;
        QTest::newRow("hex is not read") << QStringLiteral("x1A") << 0;
        QTest::newRow("largest 32-bit") << QStringLiteral("2147483647") << 2147483647;
        // 2147483648 does not fit an int. It gives 0 rather than wrapping round or stopping at the
        // largest value.
        QTest::newRow("one past 32-bit") << QStringLiteral("2147483648") << 0;
        QTest::newRow("far past 32-bit") << QStringLiteral("99999999999") << 0;
        // Unicode counts this and the next character as digits, but the reader takes ASCII digits
        // alone.
        QTest::newRow("full-width digit") << QStringLiteral("\uFF17") << 0;
        QTest::newRow("arabic-indic digit") << QStringLiteral("\u0667") << 0;
    }
    void readZeroPrefixedNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        // The slot has the same name and hides the function inside the class, so the namespace has
        // to be written out.
        QCOMPARE(tonquil::readZeroPrefixedNumber(text), expected);
    }

    // An exact half goes to the even neighbour, so 66.5 and 67.5 part to 66 and 68. Anything off
    // the half goes to the nearest whole number.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("67.5 up to even") << 67.5 << 68;
        QTest::newRow("66.5 down to even") << 66.5 << 66;
        QTest::newRow("2.5 down to even") << 2.5 << 2;
        QTest::newRow("1.5 up to even") << 1.5 << 2;
        QTest::newRow("-0.5 to zero") << -0.5 << 0;
        QTest::newRow("-1.5 to -2") << -1.5 << -2;
        QTest::newRow("-2.5 to -2") << -2.5 << -2;
        QTest::newRow("just below a half") << 362.4999 << 362;
        QTest::newRow("just above a half") << 362.5001 << 363;
        QTest::newRow("negative not a half") << -45.7 << -46;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(tonquil::roundHalfEven(value), expected);
    }
};

// Neither function needs an event loop, so no application object is made.
QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
