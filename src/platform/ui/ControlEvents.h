#pragma once

#include <QKeyEvent>
#include <functional>
#include <memory>

class QAbstractButton;
class QFocusEvent;
class QMouseEvent;
class QWidget;

namespace quorvel::ui::ControlEvents {

using KeyCodeHandler = std::function<void(int& keyCode, int shift)>;
using KeyAsciiHandler = std::function<void(int& keyAscii)>;

struct Outcome {
    bool swallowed = false;      // a handler set the code to 0
    bool typedCharacter = false; // the key types a printable character
    // The key as the control is to take it: with the character a KeyPress handler put in its place, or, for a
    // key held with Ctrl or Alt, without its character, so that the control runs its own command for it (Ctrl+A
    // selects all) and types nothing.
    std::unique_ptr<QKeyEvent> replacement;
};

// True for a key that types its character: one held with Ctrl or with Alt is a command and types nothing,
// whatever character the keyboard gives with it; AltGr, which may come as Ctrl and Alt together, types.
bool typesCharacter(const QKeyEvent* event);

// Runs KeyDown, then KeyPress for a key that types a character. A handler that sets the code to 0
// cancels the key; one that changes the character code has the new character typed instead. A key held
// with Ctrl reaches KeyPress only with the control character it gives (Ctrl+A: 1), one held with Alt not
// at all.
Outcome keyDownAndPress(const QKeyEvent* event, const KeyCodeHandler& keyDown, const KeyAsciiHandler& keyPress);
void keyUp(const QKeyEvent* event, const KeyCodeHandler& keyUp);

struct MouseArgs {
    int button = 0;
    int shift = 0;
    float x = 0; // twips from the control's left edge
    float y = 0;
};
// The arguments of MouseDown and MouseUp; offset is where the event's widget lies in the control.
MouseArgs mouseArgs(const QMouseEvent* event, const QPoint& offset);

// Raises a control's MouseDown or MouseUp for a press or release inside it.
template <class Control>
void raiseMouse(Control* control, const QMouseEvent* event, const QPoint& offset, bool press)
{
    const MouseArgs args = mouseArgs(event, offset);
    if (press)
        Q_EMIT control->MouseDown(args.button, args.shift, args.x, args.y);
    else
        Q_EMIT control->MouseUp(args.button, args.shift, args.x, args.y);
}

// True when the focus moves between controls, not when the window or a popup takes it away for a while.
bool isControlFocusChange(const QFocusEvent* event);
// True when a control that loses the focus is left (its LostFocus runs): the focus moves between controls,
// and not because the window that holds the control closes, which ends its input without a word, nor from
// a control that a key pressing a button gave the focus back to and the user has not worked in since (see
// clickAfterLeaving).
bool isLeaving(const QWidget* control, const QFocusEvent* event);

// A press of a mouse button moves the focus before the control under the pointer hears of it. When a box
// that the leaving control shows (its LostFocus) is up meanwhile, the button's release goes to the box, and
// the control pressed would hear of a press alone. Once the box is answered and the work the leaving control
// put off has run, the control pressed is given the whole click, so that the click goes on: LostFocus, then
// the Click of the control clicked. A LostFocus that takes the focus back, at once or put off, refuses the
// leaving: then the click ends with its box, and the control pressed hears nothing of it. The controls that
// raise LostFocus call this when they are made; it watches the program once.
//
// The same holds when the box comes once the button has been answered with a key while the mouse button is
// still down: the click goes on when the button comes up, where it comes up, so that a button let go beside
// the control pressed (or the part of the frame pressed) clicks nothing, as without the box. A click on the
// part of a window's frame (the close button of a window inside the main window) goes on on that part. A second
// box, put off by the leaving, that holds the window before the button comes up ends the click: a held click is
// given once at the most, and only where it was made.
//
// An access key of a menu of the window's menu bar opens the menu wherever the focus is, also where a label or
// a button of the window shares it ("&Tables" and "&Technical specification": Alt+T opens Tables). A button's
// access key ("F&ind": Alt+I) that no other control or menu of the window shares presses the button as a click
// on it does: the focus moves to the button (the control left runs its LostFocus), and the button's Click
// follows, as for clickAfterLeaving, with the focus left on the button. An access key that other controls share
// only moves the focus to one of them in turn, and clicks nothing.
//
// While the menu bar has the keyboard (after Alt, a menu's access key, Escape out of a menu), the control it took
// the keyboard from is set aside as for a menu that pops up: a box keeps its selection while the menu is open and
// when the keyboard comes back, so that Edit > Cut, Copy, Paste and Delete and the next key typed act on it; the
// keyboard coming back is no focus change of the control's. When the menu bar gives the keyboard to another control
// instead (Tab), the control set aside is left then, as that focus change would have left it: a box drops its
// selection and its LostFocus runs. The menu bar's hold ends with a switch to another window, and with a press
// anywhere in the window beside the menu bar: the keyboard is back in the control set aside, as no focus change of
// its own, when the window is active again, or before the press goes on, which then moves the keyboard (a click into
// another box leaves the box) or leaves it there (a click on a label or into an empty area) as without the menu bar.
void finishClicksOverLeavingBoxes();

// Gives the focus to a control that takes it in its own press handler (a grid makes the cell pressed
// current first). When the control left shows a box meanwhile, the box takes the release, or the button
// comes up after the box is answered; the control pressed is then given the release once the work the
// control left put off has run, unless that control has taken the focus back.
void takeFocusOnPress(QWidget* control, QWidget* pressed, const QMouseEvent* event);

// Clicks a button as a click of the mouse on it would: the control that has the focus is left first (its
// LostFocus), and the button's Click follows once what the leaving put off has run, unless the control left
// has taken the focus back (its leaving was refused) or a window that the leaving opened holds the program.
// A key that presses a button (Enter on the default button, Escape on the cancel button) goes through here;
// after the Click the focus goes back to the control left, where the key was typed, when the Click has left
// it on the button. That control was left and checked for the click, as a click with the mouse would have
// left it: leaving it again raises no LostFocus until the user works in it (a key other than Tab, a press) or its
// text changes otherwise (a paste or a deletion from a menu, a drop).
void clickAfterLeaving(QAbstractButton* button);

} // namespace quorvel::ui::ControlEvents
