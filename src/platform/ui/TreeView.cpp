#include "platform/ui/TreeView.h"

#include "platform/runtime/Error.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeepSelection.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <utility>

namespace quorvel::ui {

namespace {

// A node's key, image key, rank in the order of adding, whether its children are sorted and the key of
// its placeholder not made yet, held as members: a tree of thousands of nodes reads and sets them often.
class NodeItem : public QTreeWidgetItem {
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;
    NodeItem() : QTreeWidgetItem(Type) {}
    QString key;
    QString image;
    QString placeholder;
    quint64 order = 0;
    bool sorted = false;
};

// The node of an item; an item that did not come from Add reads as a node without key or image.
NodeItem* nodeItem(QTreeWidgetItem* item)
{
    return item->type() == NodeItem::Type ? static_cast<NodeItem*>(item) : nullptr;
}

const NodeItem& nodeOf(const QTreeWidgetItem* item)
{
    static const NodeItem none;
    return item->type() == NodeItem::Type ? *static_cast<const NodeItem*>(item) : none;
}

// The node shows its expand sign until its placeholder is made.
void givePlaceholder(NodeItem* node, const QString& key)
{
    node->placeholder = key;
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

bool textBefore(const QTreeWidgetItem* a, const QTreeWidgetItem* b)
{
    return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
}

} // namespace

// --- TreeNode

QTreeWidgetItem* TreeNode::set() const
{
    if (!m_item)
        throw runtime::Error(runtime::Error::ObjectVariableNotSet);
    return m_item;
}

TreeView* TreeNode::tree() const
{
    return static_cast<TreeView*>(set()->treeWidget());
}

QString TreeNode::Key() const
{
    return nodeOf(set()).key;
}
QString TreeNode::Text() const
{
    return set()->text(0);
}
void TreeNode::setText(const QString& text)
{
    set()->setText(0, text);
}
QString TreeNode::Image() const
{
    return nodeOf(set()).image;
}

void TreeNode::setImage(const QString& imageKey)
{
    if (NodeItem* node = nodeItem(set()))
        node->image = imageKey;
    const TreeView* view = tree();
    set()->setIcon(0, view && view->m_images ? view->m_images->Picture(imageKey) : QIcon());
}

int TreeNode::Children() const
{
    tree()->makePlaceholder(set());
    return set()->childCount();
}
TreeNode TreeNode::Child() const
{
    tree()->makePlaceholder(set());
    return TreeNode(set()->child(0));
}

void TreeNode::AddPlaceholder(const QString& key)
{
    NodeItem* node = nodeItem(set());
    if (!node || set()->childCount() > 0 || !node->placeholder.isEmpty()) {
        tree()->Add(Key(), TreeView::tvwChild, key, QString());
        return;
    }
    givePlaceholder(node, key);
}
TreeNode TreeNode::Parent() const
{
    return TreeNode(set()->parent());
}

namespace {

QTreeWidgetItem* sibling(QTreeWidgetItem* item, int offset, bool absolute = false)
{
    QTreeWidgetItem* parent = item->parent();
    QTreeWidget* view = item->treeWidget();
    const int count = parent ? parent->childCount() : view->topLevelItemCount();
    const int index = parent ? parent->indexOfChild(item) : view->indexOfTopLevelItem(item);
    int at = absolute ? (offset < 0 ? count - 1 : 0) : index + offset;
    if (at < 0 || at >= count)
        return nullptr;
    return parent ? parent->child(at) : view->topLevelItem(at);
}

} // namespace

TreeNode TreeNode::Next() const
{
    return TreeNode(sibling(set(), 1));
}
TreeNode TreeNode::Previous() const
{
    return TreeNode(sibling(set(), -1));
}
TreeNode TreeNode::FirstSibling() const
{
    return TreeNode(sibling(set(), 1, true));
}
TreeNode TreeNode::LastSibling() const
{
    return TreeNode(sibling(set(), -1, true));
}

TreeNode TreeNode::Root() const
{
    QTreeWidgetItem* item = set();
    while (item->parent())
        item = item->parent();
    return TreeNode(item);
}

bool TreeNode::Expanded() const
{
    return set()->isExpanded();
}

void TreeNode::setExpanded(bool expanded)
{
    if (expanded == set()->isExpanded() || (expanded && Children() == 0))
        return;
    set()->setExpanded(expanded); // the view's expanded/collapsed signal runs the handler now
}

bool TreeNode::Sorted() const
{
    return nodeOf(set()).sorted;
}

void TreeNode::setSorted(bool sorted)
{
    if (NodeItem* node = nodeItem(set()))
        node->sorted = sorted;
    if (!sorted || set()->childCount() < 2)
        return;
    QList<QTreeWidgetItem*> children = set()->takeChildren();
    std::stable_sort(children.begin(), children.end(), textBefore);
    set()->addChildren(children);
}

bool TreeNode::Selected() const
{
    return set()->isSelected();
}

void TreeNode::setSelected(bool selected)
{
    if (selected)
        tree()->setSelectedItem(*this);
    else
        set()->setSelected(false);
}

void TreeNode::EnsureVisible()
{
    QList<QTreeWidgetItem*> ancestors;
    for (QTreeWidgetItem* p = set()->parent(); p; p = p->parent())
        ancestors.prepend(p);
    for (QTreeWidgetItem* p : ancestors)
        TreeNode(p).setExpanded(true);
    tree()->scrollToItem(set());
}

// --- TreeView

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every node is one line of text beside a small icon: the view need not measure each row.
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        makePlaceholder(item); // the handler finds the node's children as they were added
        Q_EMIT Expand(TreeNode(item));
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        // A node hidden under the collapsed node is no node the user can see: the collapsed node takes over
        // its selection.
        const QTreeWidgetItem* selected = SelectedItem().item();
        for (const QTreeWidgetItem* p = selected ? selected->parent() : nullptr; p; p = p->parent()) {
            if (p == item) {
                setCurrentItem(item);
                item->setSelected(true);
                break;
            }
        }
        Q_EMIT Collapse(TreeNode(item));
    });
}

TreeNode TreeView::Add(const QString& relativeKey, Relationship relationship, const QString& key, const QString& text,
                       const QString& imageKey)
{
    if (!key.isEmpty() && m_byKey.contains(key))
        throw runtime::Error(runtime::Error::KeyNotUnique);
    QTreeWidgetItem* relative = nullptr;
    if (!relativeKey.isEmpty()) {
        relative = m_byKey.value(relativeKey);
        if (!relative)
            throw runtime::Error(runtime::Error::ElementNotFound);
    }
    QTreeWidgetItem* parent = nullptr;
    int position = -1; // at the end
    if (relative) {
        parent = relationship == tvwChild ? relative : relative->parent();
        auto index = [&] { return parent ? parent->indexOfChild(relative) : indexOfTopLevelItem(relative); };
        if (relationship == tvwFirst)
            position = 0;
        else if (relationship == tvwNext)
            position = index() + 1;
        else if (relationship == tvwPrevious)
            position = index();
    }
    QTreeWidgetItem* item = newItem(key, text, imageKey);
    insertSorted(parent, item, position, parent ? nodeOf(parent).sorted : m_rootSorted);
    return TreeNode(item);
}

// A node with everything set before it joins the tree, so the view hears of it once.
QTreeWidgetItem* TreeView::newItem(const QString& key, const QString& text, const QString& imageKey)
{
    auto* item = new NodeItem;
    item->setText(0, text);
    item->key = key;
    item->order = ++m_added;
    if (!key.isEmpty())
        m_byKey.insert(key, item);
    item->image = imageKey;
    if (m_images && !imageKey.isEmpty())
        item->setIcon(0, m_images->Picture(imageKey));
    return item;
}

void TreeView::makePlaceholder(QTreeWidgetItem* item)
{
    NodeItem* node = nodeItem(item);
    if (!node || node->placeholder.isEmpty())
        return;
    if (m_byKey.contains(node->placeholder))
        throw runtime::Error(runtime::Error::KeyNotUnique);
    // It was the node's only child when it was given, so it stands first, as it would have.
    item->insertChild(0, newItem(std::exchange(node->placeholder, QString()), QString(), QString()));
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TreeView::AddChildren(const QString& parentKey, const QList<NewNode>& nodes)
{
    if (nodes.isEmpty())
        return;
    QTreeWidgetItem* parent = parentKey.isEmpty() ? invisibleRootItem() : m_byKey.value(parentKey);
    if (!parent)
        throw runtime::Error(runtime::Error::ElementNotFound);
    struct Pending {
        QString text;
        QTreeWidgetItem* item;
    };
    std::vector<Pending> added;
    added.reserve(nodes.size());
    m_byKey.reserve(m_byKey.size() + nodes.size());
    // The nodes up to the first key in use, in the tree or earlier in the list.
    bool keyInUse = false;
    for (const NewNode& node : nodes) {
        keyInUse = !node.key.isEmpty() && m_byKey.contains(node.key);
        if (keyInUse)
            break;
        auto* item = static_cast<NodeItem*>(newItem(node.key, node.text, node.imageKey));
        item->sorted = node.sorted;
        if (!node.placeholderKey.isEmpty())
            givePlaceholder(item, node.placeholderKey);
        added.push_back({node.text, item});
    }

    const int count = parent->childCount();
    QStringList present;
    bool inOrder = true;
    const bool sorted = parent == invisibleRootItem() ? m_rootSorted : nodeOf(parent).sorted;
    if (sorted) {
        present.reserve(count);
        for (int i = 0; i < count; ++i) {
            present.append(parent->child(i)->text(0));
            inOrder = inOrder && (i == 0 || present[i].compare(present[i - 1], Qt::CaseInsensitive) >= 0);
        }
    }
    if (!sorted) {
        QList<QTreeWidgetItem*> items;
        items.reserve(qsizetype(added.size()));
        for (const Pending& p : added)
            items.append(p.item);
        parent->addChildren(items);
    } else if (!inOrder) {
        // A level whose texts were changed out of order: each node finds its place as Add finds it.
        for (const Pending& p : added)
            insertSorted(parent, p.item, -1, true);
    } else {
        // One after the other, each node would go after every node whose text is not greater: the
        // level ends up as a stable merge of the present children and the new ones sorted stably.
        const auto before = [](const Pending& a, const Pending& b) {
            return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
        };
        if (!std::is_sorted(added.begin(), added.end(), before))
            std::stable_sort(added.begin(), added.end(), before);
        int inserted = 0;
        for (std::size_t from = 0; from < added.size();) {
            const QString& text = added[from].text;
            const int at = int(std::upper_bound(present.cbegin(), present.cend(), text,
                                                [](const QString& t, const QString& p) {
                                                    return t.compare(p, Qt::CaseInsensitive) < 0;
                                                }) -
                               present.cbegin());
            QList<QTreeWidgetItem*> run;
            std::size_t to = from;
            for (; to < added.size(); ++to) {
                if (at < count && added[to].text.compare(present[at], Qt::CaseInsensitive) >= 0)
                    break;
                run.append(added[to].item);
            }
            parent->insertChildren(at + inserted, run);
            inserted += int(run.size());
            from = to;
        }
    }
    if (keyInUse)
        throw runtime::Error(runtime::Error::KeyNotUnique);
}

void TreeView::insertSorted(QTreeWidgetItem* parent, QTreeWidgetItem* item, int position, bool sorted)
{
    const int count = parent ? parent->childCount() : topLevelItemCount();
    if (sorted) {
        // After every node whose text is not greater: the level is in order, so halve the range.
        int low = 0;
        int high = count;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (textBefore(item, parent ? parent->child(middle) : topLevelItem(middle)))
                high = middle;
            else
                low = middle + 1;
        }
        position = low;
    }
    if (position < 0 || position > count)
        position = count;
    if (parent)
        parent->insertChild(position, item);
    else
        insertTopLevelItem(position, item);
}

TreeNode TreeView::Node(const QString& key) const
{
    QTreeWidgetItem* item = m_byKey.value(key);
    if (!item)
        throw runtime::Error(runtime::Error::ElementNotFound);
    return TreeNode(item);
}

QList<TreeNode> TreeView::Nodes() const
{
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(const_cast<TreeView*>(this)); *it; ++it)
        items << *it;
    std::sort(items.begin(), items.end(),
              [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return nodeOf(a).order < nodeOf(b).order; });
    QList<TreeNode> nodes;
    for (QTreeWidgetItem* item : items)
        nodes << TreeNode(item);
    return nodes;
}

int TreeView::Count() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<TreeView*>(this)); *it; ++it)
        ++count;
    return count;
}

void TreeView::forget(QTreeWidgetItem* item)
{
    m_byKey.remove(nodeOf(item).key);
    for (int i = 0; i < item->childCount(); ++i)
        forget(item->child(i));
}

void TreeView::Remove(const QString& key)
{
    RemoveNode(Node(key));
}

void TreeView::RemoveNode(const TreeNode& node)
{
    if (!node)
        throw runtime::Error(runtime::Error::ObjectVariableNotSet);
    forget(node.item());
    delete node.item();
}

void TreeView::Clear()
{
    m_byKey.clear();
    clear();
}

TreeNode TreeView::SelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return TreeNode(selected.isEmpty() ? nullptr : selected.first());
}

void TreeView::setSelectedItem(const TreeNode& node)
{
    if (!node) {
        clearSelection();
        return;
    }
    // A node selected from code is shown: its collapsed ancestors open, without running the Expand
    // handler (their children are all there).
    {
        const QSignalBlocker blocker(this);
        for (QTreeWidgetItem* p = node.item()->parent(); p; p = p->parent())
            p->setExpanded(true);
    }
    setCurrentItem(node.item());
    node.item()->setSelected(true);
    scrollToItem(node.item());
}

void TreeView::setSorted(bool sorted)
{
    m_rootSorted = sorted;
    if (!sorted || topLevelItemCount() < 2)
        return;
    QList<QTreeWidgetItem*> roots;
    while (topLevelItemCount() > 0)
        roots << takeTopLevelItem(0);
    std::stable_sort(roots.begin(), roots.end(), textBefore);
    addTopLevelItems(roots);
}

void TreeView::mousePressEvent(QMouseEvent* event)
{
    m_leftPress = false;
    m_signPress = false;
    m_pressedOn = nullptr;
    const QPoint pos = event->position().toPoint();
    const Place place = placeOf(pos);
    m_pressBeside = event->button() == Qt::LeftButton && place == Place::Beside;
    if (event->button() != Qt::LeftButton || m_pressBeside) {
        // Other buttons, and a press beside the nodes, leave the selected node selected and
        // highlighted.
        ControlEvents::takeFocusOnPress(this, viewport(), event);
        ControlEvents::raiseMouse(this, event, viewport()->pos(), true);
        return;
    }
    // A press on the expand sign expands or collapses without selecting or clicking, unless the collapse
    // moves the selection up from a node it hides (see mouseReleaseEvent).
    m_signPressSelected = place == Place::Sign ? SelectedItem().item() : nullptr;
    m_signPress = place == Place::Sign;
    QTreeWidget::mousePressEvent(event);
    m_leftPress = place == Place::Node;
    if (m_leftPress)
        m_pressedOn = itemAt(pos);
    ControlEvents::raiseMouse(this, event, viewport()->pos(), true);
}

TreeView::Place TreeView::placeOf(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return Place::Beside;
    const QRect node = visualRect(index);
    if (node.contains(pos))
        return Place::Node;
    // The expand sign fills the indentation step just left of a node that has or may have children;
    // the indentation further left, and that of a node without children, is beside the nodes.
    const QTreeWidgetItem* item = itemFromIndex(index);
    const bool expandable = item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
    const bool signShown = item->parent() || rootIsDecorated();
    return expandable && signShown && pos.x() >= node.left() - indentation() ? Place::Sign : Place::Beside;
}

void TreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !std::exchange(m_pressBeside, false))
        QTreeWidget::mouseReleaseEvent(event);
    ControlEvents::raiseMouse(this, event, viewport()->pos(), false);
    // A click on the sign that closed the node above the selected one moved the selection there: a Click,
    // so that the window shows the node now selected.
    if (event->button() == Qt::LeftButton && std::exchange(m_signPress, false) &&
        SelectedItem().item() != m_signPressSelected) {
        Q_EMIT Click();
        return;
    }
    if (event->button() != Qt::LeftButton || !m_leftPress)
        return;
    m_leftPress = false;
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item && item == m_pressedOn)
        Q_EMIT NodeClick(TreeNode(item));
    Q_EMIT Click();
}

void TreeView::mouseMoveEvent(QMouseEvent* event)
{
    // Moving with the button held after a press beside the nodes selects none of them either.
    if (!m_pressBeside)
        QTreeWidget::mouseMoveEvent(event);
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && placeOf(event->position().toPoint()) == Place::Beside) {
        // The second press of a double click beside the nodes: nothing moves, and its release is passed
        // by too.
        m_leftPress = false;
        m_pressBeside = true;
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT DblClick();
}

QItemSelectionModel::SelectionFlags TreeView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    return keepingTheSelectedItem(this, QTreeWidget::selectionCommand(index, event));
}

void TreeView::keyPressEvent(QKeyEvent* event)
{
    const ControlEvents::Outcome outcome = ControlEvents::keyDownAndPress(
        event, [this](int& code, int shift) { Q_EMIT KeyDown(code, shift); },
        [this](int& ascii) { Q_EMIT KeyPress(ascii); });
    if (!outcome.swallowed)
        QTreeWidget::keyPressEvent(event);
}

void TreeView::keyReleaseEvent(QKeyEvent* event)
{
    // After the tree has moved the selection or expanded a node by its own key handling.
    QTreeWidget::keyReleaseEvent(event);
    ControlEvents::keyUp(event, [this](int& code, int shift) { Q_EMIT KeyUp(code, shift); });
}

} // namespace quorvel::ui
