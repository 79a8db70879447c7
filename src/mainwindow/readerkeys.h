// What a key does in the reader: the arrows turn pages as they always have; Home and End
// go to the ends; the page keys and the space bar turn a spread in the flip book and
// scroll a screen in document mode; F11 and Escape go in and out of full screen; Ctrl
// with plus, minus and 0 zooms document mode. A list with the focus (the book's outline)
// keeps the keys that move through it.
#pragma once

#include <Qt>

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
};

struct KeyContext
{
    bool documentMode = false;
    bool fullScreen = false;
    bool typing = false;        // the focus is in a field that takes text
    bool buttonFocused = false; // the focus is on a button, which Space presses
    bool listFocused = false;   // the focus is in a list of the reader's own that moves through its rows
};

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, const KeyContext &context);
