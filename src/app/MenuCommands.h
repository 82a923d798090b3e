#pragma once

#include <functional>
#include <initializer_list>

namespace quorvel {

class mdiMainForm;

// A menu item by its name ("mnuSPIR") and what choosing it runs.
struct MenuCommand {
    const char* item;
    std::function<void()> handler;
};

// Connects each item of the main window's menu to its handler. A name the menu does not hold is a
// fault of the caller: it throws std::logic_error naming the item, before anything is connected.
void ConnectMenuCommands(mdiMainForm& mainForm, std::initializer_list<MenuCommand> commands);

} // namespace quorvel
