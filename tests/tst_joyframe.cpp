// The bitmap button's window-free rules: frame size, frame choice, hit test, caption place.
#include "controls/joyframe.h"

#include <QTest>

using namespace tonquil;

using namespace tonquil::joyframe;

// Runs the free functions of tonquil::joyframe over tables of fixed inputs and compares each
// result with a worked-out value. A slot ending in _data declares typed columns and adds named
// rows; Qt Test then calls the slot without that ending once per row, and QFETCH reads the columns
// back by name. Column names and types must therefore agree between the two. The tests share no
// state, so rows can be added or removed on their own.
class TestJoyFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A button is one frame of its strip, whatever size it was placed at.
    void frameSize_data()
    {
        QTest::addColumn<QSize>("strip");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("header switch strip") << QSize(435, 20) << QSize(87, 20);
        // Five frames lie side by side: 437 / 5 is 87 with 2 columns left over, the same width as
        // for 435.
        QTest::newRow("remainder columns are dropped") << QSize(437, 20) << QSize(87, 20);
        QTest::newRow("frame buttons") << QSize(95, 19) << QSize(19, 19);
        // 4 / 5 is 0, but the height stays 20: just the width collapses.
        QTest::newRow("strip narrower than five pixels") << QSize(4, 20) << QSize(0, 20);
        QTest::newRow("empty strip hides the button") << QSize(0, 0) << QSize(0, 0);
        QTest::newRow("negative sizes count as none") << QSize(-5, -1) << QSize(0, 0);
    }
    void frameSize()
    {
        QFETCH(QSize, strip);
        QFETCH(QSize, expected);
        // Inside the class the plain name finds the slot itself, so the full namespace path is
        // needed to reach the tested function.
        QCOMPARE(tonquil::joyframe::frameSize(strip), expected);
    }

    void glyphIndex_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("pressing");
        QTest::addColumn<bool>("hasMouse");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("expected");
        // These rows give the same frame for both styles; the prefix keeps their names apart.
        for (int style : {int(bsButton), int(bsSwitch)}) {
            const QByteArray s = style == bsButton ? "button" : "switch";
            QTest::newRow(s + ": up") << true << false << false << false << style << int(Up);
            QTest::newRow(s + ": hot") << true << false << false << true << style << int(Hot);
            QTest::newRow(s + ": pressing beats hot") << true << false << true << true << style << int(Pressed);
            // The mouse is over the button here and still has no effect.
            QTest::newRow(s + ": disabled") << false << false << false << true << style << int(Disabled);
            QTest::newRow(s + ": disabled while down") << false << true << false << false << style << int(DisabledDown);
            QTest::newRow(s + ": disabled ignores a press") << false << false << true << true << style << int(Disabled);
        }
        // Down shows only in a switch (or in a disabled button).
        QTest::newRow("button: down alone is up") << true << true << false << false << int(bsButton) << int(Up);
        QTest::newRow("button: down and hot is hot") << true << true << false << true << int(bsButton) << int(Hot);
        QTest::newRow("switch: on") << true << true << false << false << int(bsSwitch) << int(Pressed);
        // Same flags as "button: down and hot is hot"; the style alone changes the answer.
        QTest::newRow("switch: on beats hot") << true << true << false << true << int(bsSwitch) << int(Pressed);
    }
    void glyphIndex()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, down);
        QFETCH(bool, pressing);
        QFETCH(bool, hasMouse);
        QFETCH(int, style);
        QFETCH(int, expected);
        // The braces fill ButtonState by position: two swapped bools would still compile and test
        // the wrong case.
        const ButtonState state{enabled, down, pressing, hasMouse, BitmapButtonStyle(style)};
        QCOMPARE(tonquil::joyframe::glyphIndex(state), expected);
    }

    void checkClick_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("expected");
        // An 87 x 20 button.
        QTest::newRow("inside") << QPoint(40, 10) << true;
        // The left and top edges are outside: a hit needs x from 1 to 86 and y from 1 to 19.
        QTest::newRow("first column") << QPoint(0, 10) << false;
        QTest::newRow("first row") << QPoint(40, 0) << false;
        QTest::newRow("second column and row") << QPoint(1, 1) << true;
        QTest::newRow("last column") << QPoint(86, 19) << true;
        QTest::newRow("past the right edge") << QPoint(87, 10) << false;
        QTest::newRow("past the bottom edge") << QPoint(40, 20) << false;
        QTest::newRow("negative") << QPoint(-1, 5) << false;
    }
    void checkClick()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, expected);
        QCOMPARE(tonquil::joyframe::checkClick(point, 87, 20), expected);
    }

    void captionOrigin_data()
    {
        QTest::addColumn<QSize>("button");
        QTest::addColumn<QSize>("text");
        QTest::addColumn<bool>("textDown");
        QTest::addColumn<QPoint>("expected");
        // Across: 87 / 2 - 40 / 2 = 43 - 20 = 23. Down: (20 - 14) / 2 = 3.
        QTest::newRow("centred") << QSize(87, 20) << QSize(40, 14) << false << QPoint(23, 3);
        // Half the width minus half the text, each halved on its own: not (88 - 41) / 2.
        QTest::newRow("halves round down separately") << QSize(88, 20) << QSize(41, 13) << false << QPoint(24, 3);
        // 20 - 14 - 1 = 5.
        QTest::newRow("text down: one pixel above the bottom") << QSize(87, 20) << QSize(40, 14) << true << QPoint(23, 5);
        // Vertically the difference is halved as one: (19 - 22) / 2 is -1 in integer division,
        // while separate halves would give 9 - 11 = -2.
        QTest::newRow("text taller than the button rounds toward zero")
            << QSize(19, 19) << QSize(10, 22) << false << QPoint(4, -1);
        // 19 / 2 - 61 / 2 = 9 - 30 = -21, so the caption starts left of the button.
        QTest::newRow("text wider than the button") << QSize(19, 19) << QSize(61, 14) << false << QPoint(-21, 2);
    }
    void captionOrigin()
    {
        QFETCH(QSize, button);
        QFETCH(QSize, text);
        QFETCH(bool, textDown);
        QFETCH(QPoint, expected);
        QCOMPARE(tonquil::joyframe::captionOrigin(button, text, textDown), expected);
    }
};

// The tested calls take plain values, so no application object is created; a test with a widget
// would need another main macro.
QTEST_APPLESS_MAIN(TestJoyFrame)
#include "tst_joyframe.moc"
