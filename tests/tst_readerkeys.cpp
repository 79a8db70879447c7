// The reader's keys: what each does in each mode, and which are left to a field or a button.
#include "mainwindow/readerkeys.h"

#include <QTest>

using namespace tonquil;

// A table of key presses goes one row at a time to keyAction(), and the KeyAction that comes back
// is compared with the one the row expects. A row holds the key, its modifiers, the two mode flags
// and a number for what has the focus, which the test body turns into a KeyContext. No window is
// made and no event is sent, so the rows pin down the decision alone, not what is then done with
// it. The metatype declaration lets KeyAction be a column type in the table.
Q_DECLARE_METATYPE(KeyAction)

class TestReaderKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with keysDoTheirActions() by the _data suffix and runs it first. Each row
    // must stream its values in the order and with the exact types of the columns below, as a
    // mismatch shows only at run time.
    void keysDoTheirActions_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("documentMode");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<int>("focus"); // 0 the page, 1 a text field, 2 a button, 3 the outline list
        QTest::addColumn<KeyAction>("action");
        // The modifiers column is int, so the flags are turned into int here; streaming the Qt
        // enum itself would not match the column type.
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
        // The arrows turn everywhere, as they always have, and keep Up and Down to themselves.
        QTest::newRow("left in a field") << int(Qt::Key_Left) << none << false << false << 1 << KeyAction::Previous;
        QTest::newRow("right in document mode") << int(Qt::Key_Right) << none << true << false << 0 << KeyAction::Next;
        // Back and forward along the links followed, in either mode, from a field or a list too.
        QTest::newRow("alt left goes back") << int(Qt::Key_Left) << alt << false << false << 0 << KeyAction::Back;
        QTest::newRow("alt right goes forward in a document") << int(Qt::Key_Right) << alt << true << false << 0 << KeyAction::Forward;
        QTest::newRow("alt left in a field") << int(Qt::Key_Left) << alt << false << false << 1 << KeyAction::Back;
        QTest::newRow("alt left in the outline") << int(Qt::Key_Left) << alt << false << false << 3 << KeyAction::Back;
        QTest::newRow("the back key") << int(Qt::Key_Back) << none << true << false << 0 << KeyAction::Back;
        // Alt with Left means back only without Ctrl: with both held, the key does what a plain
        // Left does.
        QTest::newRow("ctrl alt left turns") << int(Qt::Key_Left) << int(Qt::ControlModifier | Qt::AltModifier) << false << false << 0 << KeyAction::Previous;
        // Swallow is not the same answer as None: on the page Down is Swallow, while in the
        // outline it is None.
        QTest::newRow("down") << int(Qt::Key_Down) << none << false << false << 0 << KeyAction::Swallow;
        QTest::newRow("home") << int(Qt::Key_Home) << none << false << false << 0 << KeyAction::First;
        QTest::newRow("end in document mode") << int(Qt::Key_End) << none << true << false << 0 << KeyAction::Last;
        // A field keeps Home but not Left, which still turns the page from there, so the focus has
        // to be judged key by key.
        QTest::newRow("home in a field moves its cursor") << int(Qt::Key_Home) << none << false << false << 1 << KeyAction::None;
        QTest::newRow("page down turns") << int(Qt::Key_PageDown) << none << false << false << 0 << KeyAction::Next;
        QTest::newRow("page up turns back") << int(Qt::Key_PageUp) << none << false << false << 0 << KeyAction::Previous;
        QTest::newRow("page down scrolls a document") << int(Qt::Key_PageDown) << none << true << false << 0 << KeyAction::ScreenDown;
        // Space depends on three inputs: the mode chooses between turning and scrolling, Shift
        // reverses the direction, and a focused field or button keeps the key. So Shift with
        // documentMode true is ScreenUp, while focus 1 or 2 gives None.
        QTest::newRow("space turns") << int(Qt::Key_Space) << none << false << false << 0 << KeyAction::Next;
        QTest::newRow("shift space turns back") << int(Qt::Key_Space) << shift << false << false << 0 << KeyAction::Previous;
        QTest::newRow("space scrolls a document") << int(Qt::Key_Space) << none << true << false << 0 << KeyAction::ScreenDown;
        QTest::newRow("shift space scrolls up") << int(Qt::Key_Space) << shift << true << false << 0 << KeyAction::ScreenUp;
        QTest::newRow("space presses a focused button") << int(Qt::Key_Space) << none << false << false << 2 << KeyAction::None;
        QTest::newRow("space types in a field") << int(Qt::Key_Space) << none << false << false << 1 << KeyAction::None;
        QTest::newRow("F11") << int(Qt::Key_F11) << none << false << false << 0 << KeyAction::ToggleFullScreen;
        // Document mode, full screen and a focused field are all set at once, and the answer is
        // the same as with none of them.
        QTest::newRow("F11 in full screen") << int(Qt::Key_F11) << none << true << true << 1 << KeyAction::ToggleFullScreen;
        QTest::newRow("escape leaves full screen") << int(Qt::Key_Escape) << none << false << true << 0 << KeyAction::LeaveFullScreen;
        QTest::newRow("escape is the find panel's otherwise") << int(Qt::Key_Escape) << none << true << false << 0 << KeyAction::None;
        QTest::newRow("ctrl plus") << int(Qt::Key_Plus) << ctrl << true << false << 0 << KeyAction::ZoomIn;
        QTest::newRow("ctrl equal, the plus key unshifted") << int(Qt::Key_Equal) << ctrl << true << false << 0 << KeyAction::ZoomIn;
        QTest::newRow("ctrl minus") << int(Qt::Key_Minus) << ctrl << true << false << 0 << KeyAction::ZoomOut;
        QTest::newRow("ctrl 0") << int(Qt::Key_0) << ctrl << true << false << 0 << KeyAction::FitWidth;
        // Fitting the width depends on the mode: Ctrl+0 is FitWidth with documentMode true and
        // None here.
        QTest::newRow("ctrl 0 in the flip book") << int(Qt::Key_0) << ctrl << false << false << 0 << KeyAction::None;
        QTest::newRow("ctrl home is not home") << int(Qt::Key_Home) << ctrl << false << false << 0 << KeyAction::None;
        QTest::newRow("a letter") << int(Qt::Key_A) << none << false << false << 0 << KeyAction::None;
        // Finding and the outline answer in both modes, from a field too.
        QTest::newRow("ctrl F in the flip book") << int(Qt::Key_F) << ctrl << false << false << 0 << KeyAction::Find;
        QTest::newRow("ctrl F in a field") << int(Qt::Key_F) << ctrl << true << false << 1 << KeyAction::Find;
        QTest::newRow("F alone is typed") << int(Qt::Key_F) << none << true << false << 1 << KeyAction::None;
        // An extra modifier spoils the match, so checking merely that Ctrl is among the modifiers
        // would fail this row.
        QTest::newRow("ctrl shift F is not find") << int(Qt::Key_F) << int(ctrl | shift) << true << false << 0 << KeyAction::None;
        QTest::newRow("F3") << int(Qt::Key_F3) << none << false << false << 0 << KeyAction::FindNext;
        QTest::newRow("F3 in the find field") << int(Qt::Key_F3) << none << true << false << 3 << KeyAction::FindNext;
        QTest::newRow("shift F3") << int(Qt::Key_F3) << shift << true << false << 1 << KeyAction::FindPrevious;
        QTest::newRow("ctrl F3 is not the reader's") << int(Qt::Key_F3) << ctrl << true << false << 0 << KeyAction::None;
        QTest::newRow("F9") << int(Qt::Key_F9) << none << true << false << 3 << KeyAction::ToggleOutline;
        // The outline list is walked with the arrows, the ends and the page keys, and its
        // type-ahead takes the space bar; the window's own keys stay the reader's.
        QTest::newRow("left in the outline") << int(Qt::Key_Left) << none << false << false << 3 << KeyAction::None;
        // Only the focus differs from the earlier row for Right in document mode: 0 gives Next
        // there, 3 gives None here.
        QTest::newRow("right in the outline") << int(Qt::Key_Right) << none << true << false << 3 << KeyAction::None;
        QTest::newRow("up in the outline") << int(Qt::Key_Up) << none << false << false << 3 << KeyAction::None;
        QTest::newRow("down in the outline") << int(Qt::Key_Down) << none << false << false << 3 << KeyAction::None;
        QTest::newRow("shift down in the outline") << int(Qt::Key_Down) << shift << false << false << 3 << KeyAction::None;
        QTest::newRow("home in the outline") << int(Qt::Key_Home) << none << false << false << 3 << KeyAction::None;
        QTest::newRow("end in the outline") << int(Qt::Key_End) << none << true << false << 3 << KeyAction::None;
        QTest::newRow("page up in the outline") << int(Qt::Key_PageUp) << none << false << false << 3 << KeyAction::None;
        QTest::newRow("page down in the outline") << int(Qt::Key_PageDown) << none << true << false << 3 << KeyAction::None;
        QTest::newRow("space in the outline") << int(Qt::Key_Space) << none << false << false << 3 << KeyAction::None;
        QTest::newRow("a letter in the outline") << int(Qt::Key_C) << none << false << false << 3 << KeyAction::None;
        QTest::newRow("F11 in the outline") << int(Qt::Key_F11) << none << false << false << 3 << KeyAction::ToggleFullScreen;
        // Full screen outweighs the outline's claim on Escape: with focus 3 in both rows,
        // fullScreen true gives LeaveFullScreen and false gives None.
        QTest::newRow("escape in the outline in full screen") << int(Qt::Key_Escape) << none << false << true << 3 << KeyAction::LeaveFullScreen;
        QTest::newRow("escape in the outline closes it") << int(Qt::Key_Escape) << none << false << false << 3 << KeyAction::None;
        QTest::newRow("ctrl plus in the outline zooms") << int(Qt::Key_Plus) << ctrl << true << false << 3 << KeyAction::ZoomIn;
    }
    void keysDoTheirActions()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, documentMode);
        QFETCH(bool, fullScreen);
        QFETCH(int, focus);
        QFETCH(KeyAction, action);
        // The single focus number is spread over three flags, so at most one is true: 0 leaves all
        // false, and 3 gives false, false, true. The values are positional and all bool, so
        // reordering the members of KeyContext would still compile and quietly change what the
        // rows test.
        const KeyContext context{documentMode, fullScreen, focus == 1, focus == 2, focus == 3};
        QCOMPARE(keyAction(key, Qt::KeyboardModifiers(modifiers), context), action);
    }
};

// No application object is created, so keyAction() has to answer without one.
QTEST_APPLESS_MAIN(TestReaderKeys)
#include "tst_readerkeys.moc"
