#pragma once

class QWidget;

namespace quorvel {

// Shows a window as a child of the main window's MDI area and gives it the focus; a window already
// in the area is only activated. Without a main window (tests, tools) it is shown on its own.
void ShowMdiChild(QWidget* form);

// The window as the user sees it: the MDI frame around a child window, else the window itself. A
// window sizes and places this one, as its outer size and position.
QWidget* OuterWindow(QWidget* form);

} // namespace quorvel
