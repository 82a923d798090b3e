#pragma once

class QWidget;

// Where the windows that stand over the program go: message boxes, input boxes and status windows
// appear over the middle of the window they belong to, never where the system happens to put a
// window without an owner (the screen's top left corner when no window manager places it).
namespace quorvel::ui {

// The program's main window; null when it is gone. The main window registers itself.
void setMainWindow(QWidget* window);
QWidget* mainWindow();

// The window a box belongs over: the modal dialog in front, else the main window when it is shown,
// else the active window; null when none is shown.
QWidget* ownerWindow();

// Moves a top-level window so its middle stands over the middle of the other window (of the screen
// when that is null or not shown).
void centreOver(QWidget* window, QWidget* over);

// A status window of its own (progress, busy, splash) shows over the middle of the main window, or of
// the screen while the main window is not shown, unless the program placed it before showing it.
// Once placed, it keeps its place when it shows again.
void centreWhenShown(QWidget* window);

} // namespace quorvel::ui
