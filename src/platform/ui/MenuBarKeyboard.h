#pragma once

class QMenuBar;

namespace quorvel::ui {

// The menu bar's keyboard mode, as the desktop shows it: once Alt alone (or Escape out of a menu) gives the menu
// bar the keyboard, the menu that has it is marked, as an open menu's title is, until the keyboard goes back. A
// character that opens no menu there beeps and types nothing; the menu bar keeps the keyboard until Escape, a click,
// a menu's command or a switch to another window.
void showMenuBarKeyboard(QMenuBar* bar);

} // namespace quorvel::ui
