#pragma once

#include "app/OverviewWindow.h"

#include <QString>
#include <functional>

namespace quorvel {

namespace ui {
class TreeView;
class WaitCursor;
} // namespace ui

class mdiOverview;

// The loaded overview window, or nullptr.
mdiOverview* LoadedOverviewWindow();

// Runs an add command of the tree's context menu on the selected node's key, with the hourglass and
// after the save question. Nothing runs when the overview is not open or the user cancels; an
// unexpected error is reported.
void RunAddCommand(const std::function<void(const OverviewKey& key, ui::WaitCursor& wait)>& command);

// Enables or shows a menu item of the main window or of the tree's context menu, by name.
void SetMenuItemEnabled(const QString& name, bool enabled);
void SetMenuItemVisible(const QString& name, bool visible);

} // namespace quorvel
