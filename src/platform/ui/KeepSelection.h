#pragma once

#include <QItemSelectionModel>

class QAbstractItemView;

namespace quorvel::ui {

// Once the user has chosen the item of a list or tree that selects one item at a time, no click or key leaves
// it without a selected item, as the program's own trees and lists do.

// The selection command of such a view: what Qt would deselect (a Ctrl click or Ctrl+Space on the selected
// item) selects the item again. Views that select several items keep Qt's command.
QItemSelectionModel::SelectionFlags keepingTheSelectedItem(const QAbstractItemView* view,
                                                           QItemSelectionModel::SelectionFlags command);

// For a view of Qt's own (the file dialog's lists): a left click or double click into the empty area takes the
// focus and leaves the selected item selected and highlighted; with one item selected at a time, a Ctrl click
// or Ctrl+Space on the selected item acts as the click or Space without Ctrl. Lives as long as the view.
void keepTheSelectedItem(QAbstractItemView* view);

} // namespace quorvel::ui
