/*
 * Translates Qt key and mouse input into the numeric codes the windows' event handlers take. One
 * key event yields two independent values: vbKeyCode works from the key and the keypad flag, while
 * vbKeyAscii works from the text the key typed. Modifiers become a bit mask and a button a single
 * value. The functions keep no state, and input without a counterpart gives 0.
 */
#include "platform/ui/VbKeys.h"

#include <QKeyEvent>

namespace quorvel::ui {

int vbKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    // Qt numbers the digits by their character codes, 48 to 57, so the top row passes through
    // unchanged; keypad digits start at 96, so a 5 there gives 96 + 5 = 101.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 96 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    // Qt's function keys are consecutive, so F5 gives 112 + 4 = 116, which is vbKeyF5.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return vbKeyBack;
    // Qt reports Shift+Tab as Backtab; with one code for both, only the shift state tells them
    // apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    // Off the keypad an asterisk counts as Shift+8 and gives 56, the code of the 8 key.
    case Qt::Key_Asterisk: return keypad ? 106 : 56;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 191;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    // Characters typed with Shift carry the code of their key (US layout), as the digits row and
    // the punctuation keys above do.
    case Qt::Key_ParenRight: return 48;
    case Qt::Key_Exclam: return 49;
    case Qt::Key_At: return 50;
    case Qt::Key_NumberSign: return 51;
    case Qt::Key_Dollar: return 52;
    case Qt::Key_Percent: return 53;
    case Qt::Key_AsciiCircum: return 54;
    case Qt::Key_Ampersand: return 55;
    case Qt::Key_ParenLeft: return 57;
    case Qt::Key_Colon: return 186;
    case Qt::Key_Less: return 188;
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Greater: return 190;
    case Qt::Key_Question: return 191;
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Bar: return 220;
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

// Each modifier sets its own bit, so Ctrl+Shift gives 2 | 1 = 3.
int vbShiftState(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        shift |= vbShiftMask;
    if (modifiers.testFlag(Qt::ControlModifier))
        shift |= vbCtrlMask;
    if (modifiers.testFlag(Qt::AltModifier))
        shift |= vbAltMask;
    return shift;
}

int vbButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

int vbKeyAscii(const QKeyEvent* event)
{
    const QString text = event->text();
    // Keys such as the arrows type no text, and at(0) needs a non-empty string.
    if (text.isEmpty())
        return 0;
    // The first UTF-16 unit, not limited to ASCII: the euro sign gives 8364.
    return text.at(0).unicode();
}

} // namespace quorvel::ui
