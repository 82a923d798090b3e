#pragma once

class QString;
class QWidget;

// Where the windows that stand over the program go: message boxes, input boxes and status windows
// appear over the middle of the window they belong to, never where the system happens to put a
// window without an owner (the screen's top left corner when no window manager places it).
namespace quorvel::ui {

// The program's main window; null when it is gone. The main window registers itself.
void setMainWindow(QWidget* window);
QWidget* mainWindow();

// The window a box belongs over: the modal dialog in front, else the window whose control has the focus
// (a window beside the main window, or the main window with its children), else the main window when it is
// shown, else the active window; null when none is shown.
QWidget* ownerWindow();

// Moves a top-level window so its middle stands over the middle of the other window (of the screen
// when that is null or not shown).
void centreOver(QWidget* window, QWidget* over);

// A window the program shows beside its main window (a list, a report's choices): each time it shows
// as a window of its own, it belongs to the shown main window, so the window system keeps it in
// front of the main window (also of a maximised one the user clicks); the first time it stands over
// the main window's middle, unless the program placed it. Once placed, it keeps its place when it
// shows again. A window that shows inside the main window (an MDI child) is left alone; without a
// main window nothing changes.
void keepOverMainWindow(QWidget* window);

// The same for a status window of its own (progress, busy, splash), which is also centred on the
// screen while there is no main window or it is not shown.
void centreWhenShown(QWidget* window);

// The width a window needs for the window system to show its title whole in the title bar: the title
// in the title font, set bold as many window systems draw it, with room for the window's icon and its
// buttons; no wider than the screen.
int titleBarWidth(const QString& title);

} // namespace quorvel::ui
