/*
 * Translates Qt key and mouse events into the numbers that control events carry. Key codes come
 * from ranges where the codes run in step and from a table for the rest, with the keypad tried
 * first. Shift and button states are built as bit sums, and the typed character is taken from the
 * event's text, not from its key.
 */
#include "platform/gui/InputCodes.h"

#include <QKeyEvent>

namespace platform::gui {

namespace {

// 0 means the keypad has no code of its own for this key, and keyCodeOf then goes on to its
// general table. Keypad 5 gives 96 + 5 = 101, while the 5 of the main row gives 53.
int16_t keypadCode(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<int16_t>(96 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period: return 110;
    case Qt::Key_Slash: return 111;
    default: return 0;
    }
}

} // namespace

int16_t keyCodeOf(const QKeyEvent& event) {
    const int key = event.key();
    // Qt reports the same key for a digit on the keypad and on the main row; only this modifier
    // tells them apart, so the test must come before the ranges below. Keypad Enter and the arrows
    // fall through.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (const int16_t code = keypadCode(key))
            return code;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<int16_t>(key); // Qt uses the same codes here
    // F1 to F24 are consecutive in Qt, so they map to 112 to 135; F5 gives 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<int16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // Qt names the key by the character it makes, so the plain and shifted characters of one key
    // are listed together and share a code.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

int16_t shiftStateOf(Qt::KeyboardModifiers modifiers) {
    // The bits are independent: Shift with Alt gives 1 + 4 = 5, and other modifiers, such as the
    // keypad's, add nothing.
    int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

int16_t mouseButtonsOf(Qt::MouseButtons buttons) {
    int16_t button = 0;
    if (buttons & Qt::LeftButton)
        button |= 1;
    if (buttons & Qt::RightButton)
        button |= 2;
    if (buttons & Qt::MiddleButton)
        button |= 4;
    return button;
}

int16_t keyAsciiOf(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty())
        return 0;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return 13;
    // Only the first UTF-16 unit is taken, as its Unicode value: the euro sign gives 8364.
    return static_cast<int16_t>(text.at(0).unicode());
}

} // namespace platform::gui
