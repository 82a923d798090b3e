#pragma once

#include "app/MdiChild.h"

class QWidget;

namespace quorvel {

// Puts a window of this folder into the main window's MDI area (once), registers it as loaded, lets
// closing it unload it, and shows it as the active child. Without a main window it is shown on its own.
void ShowRecordsWindow(QWidget* form);

} // namespace quorvel
