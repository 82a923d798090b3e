#pragma once

#include <functional>

class QMdiSubWindow;
class QWidget;

namespace quorvel {

namespace ui {
class FlexGrid;
class ListView;
} // namespace ui

// Registers the window with the forms registry, puts it in the main window's MDI area (once) and
// shows it as the active child; it is released when it closes. Without a main window (tests, tools)
// it is shown as a window of its own.
void ShowMdiChild(QWidget* form);

// Runs handler each time the window's MDI frame becomes the active child (a window's Activate); for a
// window without a frame nothing is connected. Call it once the window is in its frame (when shown).
void ConnectActivation(QWidget* form, const std::function<void()>& handler);

// Sizes the window's outer frame (its MDI frame when it has one) in twips, when it is in its normal state;
// never below the size its laid-out controls need.
void SizeWindowTwips(QWidget* form, int width, int height);

// Widens the window's outer frame, when it is in its normal state, by what the grid lacks to show every
// column whole.
void WidenForAllCols(QWidget* form, const ui::FlexGrid& grid);
void WidenForAllCols(QWidget* form, const ui::ListView& list);

// The MDI frame of a window, or the window itself when it has none: what the window's size and
// place in twips apply to.
QWidget* OuterWindow(QWidget* form);

// Moves an MDI window into the visible part of its area, as far as its size allows (its top left
// corner stays in view).
void KeepInsideArea(QMdiSubWindow* frame);

} // namespace quorvel
