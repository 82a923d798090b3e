#include "platform/ui/ControlEvents.h"

#include "platform/ui/VbKeys.h"

#include "platform/ui/Twips.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace quorvel::ui::ControlEvents {

Outcome keyDownAndPress(const QKeyEvent* event, const KeyCodeHandler& keyDown, const KeyAsciiHandler& keyPress)
{
    Outcome outcome;
    int code = vbKeyCode(event);
    if (code != 0) {
        keyDown(code, vbShiftState(event->modifiers()));
        if (code == 0) {
            outcome.swallowed = true;
            return outcome;
        }
    }
    const int typed = vbKeyAscii(event);
    if (typed == 0)
        return outcome;
    int ascii = typed;
    keyPress(ascii);
    if (ascii == 0) {
        outcome.swallowed = true;
        return outcome;
    }
    outcome.typedCharacter = typed >= 32;
    if (ascii != typed)
        outcome.replacement =
            std::make_unique<QKeyEvent>(event->type(), event->key(), event->modifiers(), QString(QChar(ascii)));
    return outcome;
}

void keyUp(const QKeyEvent* event, const KeyCodeHandler& handler)
{
    int code = vbKeyCode(event);
    if (code != 0)
        handler(code, vbShiftState(event->modifiers()));
}

MouseArgs mouseArgs(const QMouseEvent* event, const QPoint& offset)
{
    const QPoint pos = event->position().toPoint() + offset;
    return {vbButton(event->button()), vbShiftState(event->modifiers()), float(pixelsToTwips(pos.x())),
            float(pixelsToTwips(pos.y()))};
}

bool isControlFocusChange(const QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

} // namespace quorvel::ui::ControlEvents
