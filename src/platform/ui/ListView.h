#pragma once

#include <QHash>
#include <QTreeWidget>
#include <vector>

namespace quorvel::ui {

class ImageList;

// An item of a ListView, or no item (a null handle). Anything asked of no item raises error 91 (an object
// variable not set).
class ListItem {
public:
    ListItem() = default;
    explicit ListItem(QTreeWidgetItem* item) : m_item(item) {}

    explicit operator bool() const { return m_item != nullptr; }
    bool operator==(const ListItem& other) const { return m_item == other.m_item; }
    QTreeWidgetItem* item() const { return m_item; }

    QString Key() const;
    QString Text() const;
    void setText(const QString& text);
    // Sub-item i is the text of column i (counted from 0, the item's own text being column 0).
    QString SubItems(int index) const;
    void setSubItems(int index, const QString& text);
    QString SmallIcon() const;
    void setSmallIcon(const QString& imageKey);
    bool Checked() const;
    void setChecked(bool checked);
    bool Selected() const;
    void setSelected(bool selected);
    int Index() const; // position in the list, from 1
    void EnsureVisible();

private:
    QTreeWidgetItem* set() const; // the item; error 91 for no item
    QTreeWidgetItem* m_item = nullptr;
};

// A list in report view: column headers with widths in twips, items by key with sub-items and small icons.
// Items are numbered from 1 in the order the list shows them. Selecting from code fires no ItemClick. A list that
// selects one item at a time keeps the item the user chose: a left click, double click or press beside the items
// (the empty area) leaves it selected and is a Click, and a Ctrl click or Ctrl+Space on it leaves it selected; with
// no item chosen, a press beside the items chooses none and is no Click.
// With check boxes, Space ticks or clears the box of the chosen row.
// In a list that selects one item at a time, the row the keyboard makes current is the chosen row, as a click on it
// would choose it: the list entered with Tab or Shift+Tab with no row chosen chooses the row it makes current, and a
// key that moves through it (the arrows, Home, End, the pages, a letter typed) chooses the row it moves to, also the
// row already current. Nothing else chooses a row: not a modifier pressed alone, a key held with Alt that moves
// nothing, Escape, nor the focus coming back from a menu, a popup or another window or given from code. A row so
// chosen raises ItemClick and Click. A list of several items at a time selects only what the user selects; a key
// that changes its selection raises ItemClick for the current row when it is selected, and Click.
// A refill (Clear), a selection cleared from code or the removal of the only row leaves no row chosen;
// chosenRowChanged tells the buttons that act on the chosen row (RowCommands.h).
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // Column headers.
    void AddColumn(const QString& text, int widthTwips = 1440);
    void ClearColumns();
    int ColumnCount() const { return static_cast<int>(m_widths.size()); }
    int ColWidth(int column) const;          // twips; column from 0
    void setColWidth(int column, int twips); // 0 hides the column
    // The width in pixels the list needs to show every column without scrolling sideways.
    int widthForAllCols() const;

    // Items. A key in use raises error 35602; an index outside 1..Count raises 35600.
    ListItem AddItem(const QString& key, const QString& text, const QString& smallIcon = QString());
    ListItem Item(int index) const;
    ListItem FindKey(const QString& key) const;
    int Count() const { return topLevelItemCount(); }
    void Remove(int index);
    void Clear();

    ListItem SelectedItem() const;
    void setSelectedItem(const ListItem& item);
    // True while a row is chosen: selected, and so drawn (in a list of several rows at a time, a row selected).
    bool hasChosenRow() const { return static_cast<bool>(SelectedItem()); }
    bool MultiSelect() const;
    void setMultiSelect(bool on);
    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);

    // Sorting on column SortKey (from 0) by text without regard to case; while Sorted, added items
    // take their place in the order.
    int SortKey() const { return m_sortKey; }
    void setSortKey(int column);
    int SortOrder() const { return m_sortOrder; } // 0 ascending, 1 descending
    void setSortOrder(int order);
    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted);

    ImageList* SmallIcons() const { return m_images; }
    void setSmallIcons(ImageList* images) { m_images = images; }

Q_SIGNALS:
    void ItemClick(const quorvel::ui::ListItem& item);
    void ItemCheck(const quorvel::ui::ListItem& item);
    void Click();
    void DblClick();
    void ColumnClick(int columnIndex); // from 1, as the column headers count
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    // A row is chosen where none was, or none is any more.
    void chosenRowChanged(bool chosen);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    friend class ListItem;
    void sortNow();
    void sortLater();
    void flushSort() const;
    // Chooses the current row where it is not the one chosen, and raises ItemClick and Click when the chosen row is
    // no longer the one before.
    void chooseCurrentRow(QTreeWidgetItem* chosenBefore);
    // Raises ItemClick and Click when a row is chosen that is not the one before.
    void raiseChoice(QTreeWidgetItem* chosenBefore);
    // Raises chosenRowChanged when a row is chosen where none was, or the other way round.
    void tellChosenRow();
    bool m_chosenRow = false;

    QHash<QString, QTreeWidgetItem*> m_byKey;
    std::vector<int> m_widths;
    bool m_sortPending = false;
    bool m_settingCheck = false;
    ImageList* m_images = nullptr;
    bool m_checkboxes = false;
    bool m_sorted = false;
    int m_sortKey = 0;
    int m_sortOrder = 0;
    // A left press beside the items of a single selection, passed by.
    bool besideItems(const QMouseEvent* event) const;
    bool m_leftPress = false;
    bool m_pressBeside = false;
    QTreeWidgetItem* m_pressedOn = nullptr;
};

} // namespace quorvel::ui
