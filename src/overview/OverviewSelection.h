#pragma once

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

// The key of the tree's selected node; with no node selected the run-time error 91 is raised.
QString SelectedKey(const ui::TreeView& tree);

// The record id of a tree key: the key without its first letter.
qint32 KeyId(const QString& key);

// Runs an add command of the tree's context menu on the selected node's key, with the hourglass and
// after the save question. Nothing runs when the overview is not open or the user cancels; an
// unexpected error is reported.
void RunAddCommand(const std::function<void(const QString& key, ui::WaitCursor& wait)>& command);

// Enables or shows a menu item of the main window or of the tree's context menu, by name.
void SetMenuItemEnabled(const QString& name, bool enabled);
void SetMenuItemVisible(const QString& name, bool visible);

} // namespace quorvel
