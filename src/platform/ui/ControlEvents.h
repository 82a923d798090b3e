#pragma once

#include <QKeyEvent>
#include <functional>
#include <memory>

class QFocusEvent;

namespace quorvel::ui::ControlEvents {

using KeyCodeHandler = std::function<void(int& keyCode, int shift)>;
using KeyAsciiHandler = std::function<void(int& keyAscii)>;

struct Outcome {
    bool swallowed = false;                   // a handler set the code to 0
    bool typedCharacter = false;              // the key types a printable character
    std::unique_ptr<QKeyEvent> replacement;   // the character a KeyPress handler put in its place
};

// Runs KeyDown, then KeyPress for a key that types a character. A handler that sets the code to 0
// cancels the key; one that changes the character code has the new character typed instead.
Outcome keyDownAndPress(const QKeyEvent* event, const KeyCodeHandler& keyDown, const KeyAsciiHandler& keyPress);
void keyUp(const QKeyEvent* event, const KeyCodeHandler& keyUp);

// True when the focus moves between controls, not when the window or a popup takes it away for a while.
bool isControlFocusChange(const QFocusEvent* event);

} // namespace quorvel::ui::ControlEvents
