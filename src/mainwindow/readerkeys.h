// What a key does in the reader: the arrows turn pages as they always have; Home and End
// go to the ends; the page keys and the space bar turn a spread in the flip book and
// scroll a screen in document mode; F11 and Escape go in and out of full screen; Ctrl
// with plus, minus and 0 zooms document mode; Ctrl+F opens the find panel and F3 and
// Shift+F3 step through the hits; F9 shows or hides the book's outline; Alt+Left and
// Alt+Right (and a keyboard's Back and Forward keys) go back and forth along the links followed. A panel of the
// reader's own with the focus (the outline, the find panel) keeps the keys that move
// through it.
#pragma once

#include <Qt>

namespace tonquil {

enum class KeyAction {
    None,        // not the reader's: the key goes to its window
    Swallow,     // the reader's, doing nothing (Up and Down)
    Previous,
    Next,
    First,
    Last,
    ScreenUp,
    ScreenDown,
    ToggleFullScreen,
    LeaveFullScreen,
    ZoomIn,
    ZoomOut,
    FitWidth,
    Find,
    FindNext,
    FindPrevious,
    ToggleOutline,
    Back,    // to where the reader was before following a link
    Forward, // and there again
};

struct KeyContext
{
    bool documentMode = false;
    bool fullScreen = false;
    bool typing = false;        // the focus is in a field that takes text
    bool buttonFocused = false; // the focus is on a button, which Space presses
    bool panelFocused = false;  // the focus is in a panel of the reader's own: the outline, the find panel
};

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, const KeyContext &context);

} // namespace tonquil
