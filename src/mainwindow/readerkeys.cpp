#include "mainwindow/readerkeys.h"

namespace tonquil {

// The keys a list moves through its rows with, or a field through its text, and the space
// bar, which a list's type-ahead and a field's text need.
static bool movesInList(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Space: return true;
    default: return false;
    }
}

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, const KeyContext &context)
{
    // Back and forward along the links followed, as in a browser, from anywhere in the reader.
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((modifiers & all) == Qt::AltModifier && (key == Qt::Key_Left || key == Qt::Key_Right))
        return key == Qt::Key_Left ? KeyAction::Back : KeyAction::Forward;
    if (key == Qt::Key_Back || key == Qt::Key_Forward)
        return key == Qt::Key_Back ? KeyAction::Back : KeyAction::Forward;
    // The outline and the find panel came after the arrows' rule: they keep these keys.
    if (context.panelFocused && movesInList(key))
        return KeyAction::None;
    // The arrows belong to the reader everywhere, fields included, as they always have.
    switch (key) {
    case Qt::Key_Left: return KeyAction::Previous;
    case Qt::Key_Right: return KeyAction::Next;
    case Qt::Key_Up:
    case Qt::Key_Down: return KeyAction::Swallow;
    case Qt::Key_F11: return KeyAction::ToggleFullScreen;
    case Qt::Key_F9: return KeyAction::ToggleOutline;
    case Qt::Key_F3:
        if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return modifiers & Qt::ShiftModifier ? KeyAction::FindPrevious : KeyAction::FindNext;
        return KeyAction::None;
    case Qt::Key_F:
        if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            == Qt::ControlModifier)
            return KeyAction::Find;
        break;
    default: break;
    }
    // The other keys edit the text of a field that has the focus.
    if (context.typing)
        return KeyAction::None;
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held & Qt::ControlModifier) {
        if (!context.documentMode || (held & (Qt::AltModifier | Qt::MetaModifier)))
            return KeyAction::None;
        switch (key) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: return KeyAction::ZoomIn; // plus shares its key with = on many layouts
        case Qt::Key_Minus: return KeyAction::ZoomOut;
        case Qt::Key_0: return KeyAction::FitWidth;
        default: return KeyAction::None;
        }
    }
    if (held & (Qt::AltModifier | Qt::MetaModifier))
        return KeyAction::None;
    const bool shift = held & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Home: return shift ? KeyAction::None : KeyAction::First;
    case Qt::Key_End: return shift ? KeyAction::None : KeyAction::Last;
    case Qt::Key_PageUp:
        return shift ? KeyAction::None : (context.documentMode ? KeyAction::ScreenUp : KeyAction::Previous);
    case Qt::Key_PageDown:
        return shift ? KeyAction::None : (context.documentMode ? KeyAction::ScreenDown : KeyAction::Next);
    case Qt::Key_Space:
        if (context.buttonFocused)
            return KeyAction::None;
        if (context.documentMode)
            return shift ? KeyAction::ScreenUp : KeyAction::ScreenDown;
        return shift ? KeyAction::Previous : KeyAction::Next;
    case Qt::Key_Escape: return context.fullScreen && !shift ? KeyAction::LeaveFullScreen : KeyAction::None;
    default: return KeyAction::None;
    }
}

} // namespace tonquil
