#pragma once

class QWidget;

namespace quorvel {

// Puts a window of this folder into the main window's MDI area (once), registers it as loaded, lets
// closing it unload it, and shows it as the active child. Without a main window it is shown on its own.
void ShowRecordsWindow(QWidget* form);

// Sizes the window's outer frame (its MDI frame when it has one) in twips, when it is in its normal state.
void SizeWindowTwips(QWidget* form, int width, int height);

} // namespace quorvel
