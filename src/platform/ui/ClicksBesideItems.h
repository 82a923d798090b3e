#pragma once

class QAbstractItemView;

namespace quorvel::ui {

// A left click or double click into a view's empty area takes the focus and leaves the selected item
// selected and highlighted, as the program's own trees do. Lives as long as the view.
void keepSelectionOnClicksBesideItems(QAbstractItemView* view);

} // namespace quorvel::ui
