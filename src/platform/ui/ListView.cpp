/*
 * Builds a one-level list with columns, keys, check boxes and sorting on top of a tree widget, and
 * turns its mouse, keyboard and focus events into list signals. ListItem is a thin handle on a
 * tree item that reaches its list through the item. Adds and text changes in a sorted list only
 * mark a sort as pending; code that works with positions flushes it first. Key and focus handlers
 * note the chosen row, let Qt act, then compare; mouse handlers match the release with the press.
 * tellChosenRow watches the model for a choice that appears or goes.
 */
#include "platform/ui/ListView.h"

#include "platform/runtime/Error.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeepSelection.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace quorvel::ui {

namespace {

enum Role { KeyRole = Qt::UserRole, IconRole };

// Items compare by the text of the sort column without regard to case, as the list control does.
class SortableItem : public QTreeWidgetItem {
public:
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // sortItems sets the column read here; an item outside a tree compares by column 0. "abc"
        // and "ABC" compare as 0, so neither comes before the other.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// The cast holds only for items that live in a ListView; an item not yet in a tree gives null.
ListView* listOf(const QTreeWidgetItem* item)
{
    return static_cast<ListView*>(item->treeWidget());
}

} // namespace

// --- ListItem

QTreeWidgetItem* ListItem::set() const
{
    if (!m_item)
        throw runtime::Error(runtime::Error::ObjectVariableNotSet);
    return m_item;
}

QString ListItem::Key() const
{
    return set()->data(0, KeyRole).toString();
}
QString ListItem::Text() const
{
    return set()->text(0);
}
QString ListItem::SubItems(int index) const
{
    return set()->text(index);
}

void ListItem::setText(const QString& text)
{
    setSubItems(0, text);
}

void ListItem::setSubItems(int index, const QString& text)
{
    ListView* list = listOf(set());
    // Column 0 is allowed even before AddColumn, as the tree has one column from the start: a
    // ColumnCount() of 0 gives the range 0 to 0, and 3 gives 0 to 2.
    if (index < 0 || index >= std::max(1, list->ColumnCount()))
        throw runtime::Error(runtime::Error::IndexOutOfBounds);
    set()->setText(index, text);
    if (list->m_sorted && index == list->m_sortKey)
        list->sortLater();
}

QString ListItem::SmallIcon() const
{
    return set()->data(0, IconRole).toString();
}

void ListItem::setSmallIcon(const QString& imageKey)
{
    set()->setData(0, IconRole, imageKey);
    // The picture is looked up now and not again when setSmallIcons is called, so the image list
    // must be set first. Without one the key is still stored and the icon stays empty.
    const ListView* list = listOf(set());
    set()->setIcon(0, list && list->m_images ? list->m_images->Picture(imageKey) : QIcon());
}

bool ListItem::Checked() const
{
    return set()->checkState(0) == Qt::Checked;
}

void ListItem::setChecked(bool checked)
{
    ListView* list = listOf(set());
    // setCheckState raises itemChanged at once; the flag keeps the constructor's handler from
    // passing it on, so a tick from code raises no ItemCheck.
    list->m_settingCheck = true;
    set()->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    list->m_settingCheck = false;
}

bool ListItem::Selected() const
{
    return set()->isSelected();
}
void ListItem::setSelected(bool selected)
{
    set()->setSelected(selected);
}

int ListItem::Index() const
{
    const ListView* list = listOf(set());
    // A pending sort would still move the item, so it is run before the position is read.
    list->flushSort();
    return list->indexOfTopLevelItem(set()) + 1;
}

void ListItem::EnsureVisible()
{
    listOf(set())->scrollToItem(set());
}

// --- ListView

ListView::ListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(1);
    setHeaderLabels({QString()});
    header()->setSectionsClickable(true);
    // A stretched last column would not keep the width setColWidth gives it.
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) { Q_EMIT ColumnClick(section + 1); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0 && m_checkboxes && !m_settingCheck)
            Q_EMIT ItemCheck(ListItem(item));
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListView::tellChosenRow);
    // Several of these signals can report the same change; tellChosenRow raises its own only when
    // the answer differs from the last.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &ListView::tellChosenRow);
    // A refill empties the selection without a word.
    connect(model(), &QAbstractItemModel::modelReset, this, &ListView::tellChosenRow);
}

ListView::~ListView()
{
    // The tree's own teardown empties its model, which is no refill to tell.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(selectionModel(), nullptr, this, nullptr);
}

void ListView::tellChosenRow()
{
    const bool chosen = hasChosenRow();
    // The new state is stored before the signal goes out, so a handler that changes the selection
    // again is compared with the right state.
    if (chosen != std::exchange(m_chosenRow, chosen))
        Q_EMIT chosenRowChanged(chosen);
}

void ListView::AddColumn(const QString& text, int widthTwips)
{
    m_widths.push_back(widthTwips);
    // The first call takes over the column the constructor made, giving index 0; the third gives
    // index 2 and three columns.
    const int column = static_cast<int>(m_widths.size()) - 1;
    setColumnCount(std::max(1, column + 1));
    headerItem()->setText(column, text);
    setColWidth(column, widthTwips);
}

void ListView::ClearColumns()
{
    m_widths.clear();
    setColumnCount(1);
    headerItem()->setText(0, QString());
    setColumnHidden(0, false);
}

int ListView::ColWidth(int column) const
{
    if (column < 0 || column >= ColumnCount())
        throw runtime::Error(runtime::Error::IndexOutOfBounds);
    return m_widths[column];
}

void ListView::setColWidth(int column, int twips)
{
    if (column < 0 || column >= ColumnCount())
        throw runtime::Error(runtime::Error::IndexOutOfBounds);
    // The width asked for is kept, not the wider one a long caption may force, so ColWidth gives
    // it back. A negative width is kept as 0 and hides the column.
    m_widths[column] = std::max(0, twips);
    setColumnHidden(column, twips <= 0);
    // A column shown is never narrower than its caption needs in the header's font.
    if (twips > 0)
        QTreeView::setColumnWidth(column, std::max(twipsToPixels(twips), headerWidthToShow(header(), column)));
}

int ListView::widthForAllCols() const
{
    // The scroll bar's width counts even while the bar is not shown, which leaves room for it when
    // more rows are added.
    int pixels = 2 * frameWidth() + header()->length();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        pixels += verticalScrollBar()->sizeHint().width();
    return pixels;
}

ListItem ListView::AddItem(const QString& key, const QString& text, const QString& smallIcon)
{
    // Checked before anything is created, so a refused key leaves the list as it was. Empty keys
    // may repeat and are not found by FindKey.
    if (!key.isEmpty() && m_byKey.contains(key))
        throw runtime::Error(runtime::Error::KeyNotUnique);
    auto* item = new SortableItem;
    item->setText(0, text);
    item->setData(0, KeyRole, key);
    if (m_checkboxes)
        item->setCheckState(0, Qt::Unchecked);
    addTopLevelItem(item);
    if (!key.isEmpty())
        m_byKey.insert(key, item);
    ListItem added(item);
    added.setSmallIcon(smallIcon);
    if (m_sorted)
        sortLater();
    return added;
}

ListItem ListView::Item(int index) const
{
    flushSort();
    if (index < 1 || index > Count())
        throw runtime::Error(runtime::Error::IndexOutOfBounds);
    return ListItem(topLevelItem(index - 1));
}

ListItem ListView::FindKey(const QString& key) const
{
    return ListItem(m_byKey.value(key));
}

void ListView::Remove(int index)
{
    // Item checks the index and settles the order first, so the row removed is the one at that
    // position after sorting. The key is read from the item and so must leave the hash before the
    // delete, which also takes the item out of the tree.
    const ListItem item = Item(index);
    m_byKey.remove(item.Key());
    delete item.item();
}

void ListView::Clear()
{
    m_byKey.clear();
    // A sort already queued then finds nothing to do.
    m_sortPending = false;
    clear();
}

ListItem ListView::SelectedItem() const
{
    // With several rows selected the current one is preferred; a current row that is not selected
    // does not count as chosen.
    QTreeWidgetItem* current = currentItem();
    if (current && current->isSelected())
        return ListItem(current);
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return ListItem(selected.isEmpty() ? nullptr : selected.first());
}

void ListView::setSelectedItem(const ListItem& item)
{
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item.item());
    item.item()->setSelected(true);
}

bool ListView::MultiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void ListView::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::setCheckboxes(bool on)
{
    m_checkboxes = on;
    m_settingCheck = true;
    // Turning the boxes on again unticks every row; an invalid value in place of a check state
    // removes the box.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (on)
            topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        else
            topLevelItem(i)->setData(0, Qt::CheckStateRole, QVariant());
    }
    m_settingCheck = false;
}

void ListView::setSortKey(int column)
{
    m_sortKey = column;
    if (m_sorted)
        sortNow();
}

void ListView::setSortOrder(int order)
{
    m_sortOrder = order;
    if (m_sorted)
        sortNow();
}

void ListView::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (sorted)
        sortNow();
}

void ListView::sortNow()
{
    m_sortPending = false;
    sortItems(m_sortKey, m_sortOrder == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Adds and text changes while sorted take their place when the list is next read or painted.
void ListView::sortLater()
{
    // Adding 500 items in a row to a sorted list thus queues one sort, not 500.
    if (m_sortPending)
        return;
    m_sortPending = true;
    RunLater(this, [this] {
        if (m_sortPending)
            sortNow();
    });
}

void ListView::flushSort() const
{
    if (m_sortPending)
        const_cast<ListView*>(this)->sortNow();
}

bool ListView::besideItems(const QMouseEvent* event) const
{
    return event->button() == Qt::LeftButton && selectionMode() == QAbstractItemView::SingleSelection &&
           !indexAt(event->position().toPoint()).isValid();
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    m_pressBeside = besideItems(event);
    if (m_pressBeside) {
        ControlEvents::takeFocusOnPress(this, viewport(), event);
    } else {
        QTreeWidget::mousePressEvent(event);
    }
    m_leftPress = event->button() == Qt::LeftButton;
    // Noted for the release, which raises ItemClick only over the same item. Beside the items
    // m_pressedOn is null.
    m_pressedOn = m_leftPress ? itemAt(event->position().toPoint()) : nullptr;
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is taken back only by a left release; a right release during such a press goes to
    // Qt and leaves it set.
    if (!(event->button() == Qt::LeftButton && std::exchange(m_pressBeside, false)))
        QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_leftPress)
        return;
    m_leftPress = false;
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item && item == m_pressedOn)
        Q_EMIT ItemClick(ListItem(item));
    if (selectionMode() != QAbstractItemView::SingleSelection || hasChosenRow())
        Q_EMIT Click();
}

void ListView::mouseMoveEvent(QMouseEvent* event)
{
    // Moving with the button held after a press beside the items selects none of them either.
    if (!m_pressBeside)
        QTreeWidget::mouseMoveEvent(event);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (besideItems(event)) {
        // The second press of a double click beside the items: nothing moves, and its release is passed by.
        m_leftPress = false;
        m_pressBeside = true;
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT DblClick();
}

QItemSelectionModel::SelectionFlags ListView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    return keepingTheSelectedItem(this, QTreeWidget::selectionCommand(index, event));
}

void ListView::chooseCurrentRow(QTreeWidgetItem* chosenBefore)
{
    if (QTreeWidgetItem* current = currentItem(); current && !current->isSelected())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    raiseChoice(chosenBefore);
}

void ListView::raiseChoice(QTreeWidgetItem* chosenBefore)
{
    const ListItem chosen = SelectedItem();
    if (chosen && chosen.item() != chosenBefore) {
        Q_EMIT ItemClick(chosen);
        Q_EMIT Click();
    }
}

void ListView::focusInEvent(QFocusEvent* event)
{
    // Read before Qt handles the focus, which can make a row current; a list that already had a
    // chosen row raises nothing.
    QTreeWidgetItem* before = SelectedItem().item();
    // The list makes its first row current when it takes the focus otherwise than by a click; only Tab chooses it. A
    // list of several rows at a time leaves the choice to the user.
    QTreeWidget::focusInEvent(event);
    const bool tab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (!before && tab && selectionMode() == QAbstractItemView::SingleSelection)
        chooseCurrentRow(nullptr);
}

namespace {

// A key that moves through the rows of a list, or types a letter that finds one.
bool movesThroughRows(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return ControlEvents::typesCharacter(event);
    }
}

} // namespace

void ListView::keyPressEvent(QKeyEvent* event)
{
    const ControlEvents::Outcome outcome = ControlEvents::keyDownAndPress(
        event, [this](int& code, int shift) { Q_EMIT KeyDown(code, shift); },
        [this](int& ascii) { Q_EMIT KeyPress(ascii); });
    if (outcome.swallowed)
        return;
    // Space ticks or clears the box of the row chosen, whichever of its cells is current.
    if (m_checkboxes && event->key() == Qt::Key_Space && !event->modifiers().testFlag(Qt::ControlModifier)) {
        // Changed without m_settingCheck, so the constructor's handler raises ItemCheck. A current
        // row that is not selected falls through to Qt, which handles Space itself.
        if (QTreeWidgetItem* item = currentItem(); item && item->isSelected()) {
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return;
        }
    }
    // Taken after the KeyDown and KeyPress handlers, so a row they choose is not counted as chosen
    // by this key.
    QTreeWidgetItem* before = SelectedItem().item();
    const QList<QTreeWidgetItem*> selectedBefore = selectedItems();
    QTreeWidget::keyPressEvent(event);
    if (selectionMode() == QAbstractItemView::SingleSelection) {
        // Another key (a modifier alone, Escape, one held with Alt) chooses only what it selected itself.
        if (movesThroughRows(event))
            chooseCurrentRow(before);
        else
            raiseChoice(before);
    } else if (selectedItems() != selectedBefore) {
        // Rows selected or left with the keyboard, as with clicks.
        if (QTreeWidgetItem* current = currentItem(); current && current->isSelected())
            Q_EMIT ItemClick(ListItem(current));
        // Taking the current row out of the selection gives Click without ItemClick.
        Q_EMIT Click();
    }
}

} // namespace quorvel::ui
