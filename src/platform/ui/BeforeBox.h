#pragma once

#include <functional>

namespace quorvel::ui {

// What runs before each message box and input box shows (ui::MsgBox, ui::InputBox), the scripted ones
// too: a status window behind the box brings what it shows up to date (a long command's counts). One
// at a time: returns the one it replaces, for the caller to put back and to run from its own, so that
// what ran before still runs; an empty one runs nothing.
std::function<void()> setBeforeBox(std::function<void()> action);
// Runs it; the program's own question windows call it before they show.
void BeforeBox();

} // namespace quorvel::ui
