#pragma once

#include <QString>
#include <initializer_list>
#include "app/ErrorInfo.h"

#include <exception>

class QLabel;
class QPushButton;
class QWidget;

namespace quorvel {

namespace ui {
class TextBox;
}

// Controls under their window's names (the objectName). A text box that cleans puts CleanText of its
// text back into itself when it loses the focus.
ui::TextBox* MakeTextBox(QWidget* parent, const char* name, int maxLength, bool cleanOnLeave = true);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
// A label whose access key moves the focus to its buddy.
QLabel* MakeLabel(QWidget* parent, const QString& caption, QWidget* buddy);

// Puts a window of this folder into the main window's MDI area (once), registers it as loaded, lets
// closing it unload it, and shows it as the active child. Without a main window it is shown on its own.
void ShowRecordsWindow(QWidget* form);

// Sizes the window's outer frame (its MDI frame when it has one) in twips, when it is in its normal state.
void SizeWindowTwips(QWidget* form, int width, int height);


// Enter presses the default button and Escape the cancel button, as in a dialog: a window calls it
// from its keyPressEvent with the key. True when a button took the key.
bool PressDialogButton(int key, QPushButton* defaultButton, QPushButton* cancelButton);

// The tab order of a window's controls, in the order given.
void SetTabOrder(std::initializer_list<QWidget*> controls);

} // namespace quorvel
