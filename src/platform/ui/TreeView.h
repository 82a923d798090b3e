#pragma once

#include <QHash>
#include <QTreeWidget>
#include <vector>

namespace quorvel::ui {

class ImageList;
class TreeView;

// A node of a TreeView, or no node (a null handle). Copies refer to the same node. Anything asked of no node
// raises error 91 (an object variable not set).
class TreeNode {
public:
    TreeNode() = default;
    explicit TreeNode(QTreeWidgetItem* item) : m_item(item) {}

    explicit operator bool() const { return m_item != nullptr; }
    bool operator==(const TreeNode& other) const { return m_item == other.m_item; }
    QTreeWidgetItem* item() const { return m_item; }

    QString Key() const;
    QString Text() const;
    void setText(const QString& text);
    QString Image() const;
    void setImage(const QString& imageKey);

    // A placeholder not made yet counts as a child and is made by Children and Child.
    int Children() const;
    TreeNode Child() const; // the first child
    // Gives the node a child without text or image, as Add(Key(), tvwChild, key, "") would. On a node
    // without children it is made only when asked for (Children, Child, expanding), and the node shows
    // its expand sign until then: a tree of many unbuilt nodes costs one item each.
    void AddPlaceholder(const QString& key);
    TreeNode Parent() const;
    TreeNode Next() const; // the next sibling
    TreeNode Previous() const;
    TreeNode FirstSibling() const;
    TreeNode LastSibling() const;
    TreeNode Root() const;

    bool Expanded() const;
    // Expanding a node with children runs the tree's Expand handler before this returns.
    void setExpanded(bool expanded);
    bool Sorted() const;
    // Keeps the node's children in ascending order of their texts, compared without regard to case.
    void setSorted(bool sorted);
    bool Selected() const;
    void setSelected(bool selected);
    // Expands the node's ancestors and scrolls it into view.
    void EnsureVisible();

private:
    QTreeWidgetItem* set() const; // the node's item; error 91 for no node
    TreeView* tree() const;
    QTreeWidgetItem* m_item = nullptr;
};

// A tree of nodes found by key. Selecting or expanding from code fires no click. A right click, a Ctrl
// click or Ctrl+Space on the selected node, and a left click or double click beside the nodes (the empty
// area, the indentation left of a node) leave the selection where it was; beside the nodes they raise
// MouseDown and MouseUp only. Collapsing a node above the selected one selects the collapsed node; when a
// click on its expand sign did so, that click is a Click. Sorted levels keep their nodes in order of text,
// equal texts in the order they were added.
class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    enum Relationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

    explicit TreeView(QWidget* parent = nullptr);

    // Adds a node; without a relative it becomes a root. A key in use raises error 35602, a relative
    // that does not exist 35601.
    TreeNode Add(const QString& relativeKey, Relationship relationship, const QString& key, const QString& text,
                 const QString& imageKey = QString());
    TreeNode Add(const QString& key, const QString& text, const QString& imageKey = QString())
    {
        return Add(QString(), tvwLast, key, text, imageKey);
    }
    // A node for AddChildren; with a placeholder key it gets its placeholder (TreeNode::AddPlaceholder),
    // with sorted its children are kept sorted (TreeNode::setSorted).
    struct NewNode {
        QString key;
        QString text;
        QString imageKey;
        QString placeholderKey = {};
        bool sorted = false;
    };
    // Adds the nodes as children of the node with parentKey (an empty key: as roots), as
    // Add(parentKey, tvwChild, ...) would one after the other, but joins them to the tree at once: a
    // long list of nodes costs the view one insertion. A key in use stops the adding there with error
    // 35602, the nodes before it added.
    void AddChildren(const QString& parentKey, const QList<NewNode>& nodes);
    // The node with a key; error 35601 when there is none.
    TreeNode Node(const QString& key) const;
    // The node with a key, or a null node.
    TreeNode FindNode(const QString& key) const { return TreeNode(m_byKey.value(key)); }
    // Every node in the order they were added (placeholders not made yet are not nodes yet).
    QList<TreeNode> Nodes() const;
    int Count() const;
    void Remove(const QString& key);
    void RemoveNode(const TreeNode& node);
    void Clear();

    TreeNode SelectedItem() const;
    // Selects the node and scrolls it into view, opening its collapsed ancestors; no event handler runs.
    void setSelectedItem(const TreeNode& node);

    bool Sorted() const { return m_rootSorted; }
    void setSorted(bool sorted);
    ImageList* ImageListOf() const { return m_images; }
    void setImageList(ImageList* images) { m_images = images; }

Q_SIGNALS:
    void NodeClick(const quorvel::ui::TreeNode& node);
    void Click();
    void DblClick();
    void Expand(const quorvel::ui::TreeNode& node);
    void Collapse(const quorvel::ui::TreeNode& node);
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void MouseDown(int button, int shift, float x, float y); // x and y in twips
    void MouseUp(int button, int shift, float x, float y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    friend class TreeNode;
    // Where a point of the viewport lies: on a node's line (from its icon to the right edge), on the
    // expand sign of a node with children, or beside the nodes (the empty area, the indentation).
    enum class Place { Node, Sign, Beside };
    Place placeOf(const QPoint& pos) const;
    QTreeWidgetItem* newItem(const QString& key, const QString& text, const QString& imageKey);
    void makePlaceholder(QTreeWidgetItem* item);
    void insertSorted(QTreeWidgetItem* parent, QTreeWidgetItem* item, int position, bool sorted);
    void forget(QTreeWidgetItem* item);

    QHash<QString, QTreeWidgetItem*> m_byKey;
    ImageList* m_images = nullptr;
    bool m_rootSorted = false;
    quint64 m_added = 0;
    bool m_leftPress = false;
    bool m_pressBeside = false; // a left press that landed on no node, passed by
    QTreeWidgetItem* m_pressedOn = nullptr;
    bool m_signPress = false;                       // a left press on an expand sign
    QTreeWidgetItem* m_signPressSelected = nullptr; // the node selected before it
};

} // namespace quorvel::ui
