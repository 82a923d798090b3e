#pragma once

#include <Qt>

class QKeyEvent;

namespace quorvel::ui {

// Key codes, shift states and mouse buttons as the event handlers of the windows receive them.
enum VbKey : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
    vbKeyF5 = 116,
};

enum VbShift : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum VbButton : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// The key code of a key event (0 for keys without one).
int vbKeyCode(const QKeyEvent* event);
int vbShiftState(Qt::KeyboardModifiers modifiers);
int vbButton(Qt::MouseButton button);
// The character code a typed key delivers to KeyPress (0 when the key types no character).
int vbKeyAscii(const QKeyEvent* event);

} // namespace quorvel::ui
