#pragma once

#include <span>

namespace quorvel {

// The four states in which the start-up can leave the program.
enum class StartUpState { NoDatabase = 0, Normal = 1, DefaultsMissing = 2, CompanyMissing = 3 };

// One item of the main window's menu tree. A state is two letters: 'V' shown or '-' hidden,
// then 'E' enabled or '-' disabled. Separators have the caption "-".
struct MenuItemDef {
    const char* name;
    const char* parent;    // empty for a menu of the menu bar
    const char* caption;   // the caption after the start-up has configured the menus
    const char* shortcut;  // in QKeySequence's portable form, or empty
    const char* design;    // state when the window is built
    const char* states[4]; // indexed by StartUpState
};

// The whole menu tree in display order, parents before their items.
std::span<const MenuItemDef> mainMenuItems();

// Items the start-up renames, with the caption they carry before it does.
struct MenuRename {
    const char* name;
    const char* designCaption;
};
std::span<const MenuRename> startUpRenames();

} // namespace quorvel
