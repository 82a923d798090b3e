/*
 * Exercises a tree whose nodes are found by key, on top of a Qt tree widget whose items the tests
 * also read directly. The tests cover ordering, error numbers, lazy filling of a branch, and which
 * events a step raises compared with the same step done by code. Most of the event tests share one
 * fixture, which starts with a single root and fills it the first time it expands; its log is
 * cleared after the setup steps, so that an expectation holds just the events of the step under
 * test. The last tests compare adding children in one call with adding them singly.
 */
#include "platform/ui/TreeView.h"
#include "platform/runtime/Error.h"
#include "platform/ui/ImageList.h"

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using quorvel::runtime::Error;
using quorvel::ui::ImageList;
using quorvel::ui::TreeNode;
using quorvel::ui::TreeView;

namespace {

// Follows the sibling chain from the first child until Next gives a node that tests false, so the
// texts come in display order and a parent without children gives an empty list.
QStringList childTexts(const TreeNode& parent)
{
    QStringList texts;
    for (TreeNode n = parent.Child(); n; n = n.Next())
        texts << n.Text();
    return texts;
}

// Keeps the order of the list it is given, which for Nodes() is the order of adding and not the
// order on screen.
QStringList keys(const QList<TreeNode>& nodes)
{
    QStringList k;
    for (const TreeNode& n : nodes)
        k << n.Key();
    return k;
}

// A SPIR node with an unbuilt equipment node below it, as the overview builds them lazily.
struct LazyTree {
    // Declared before the log, and its handlers capture this, so the fixture has to stay where it
    // was built; the tests pass it on by reference.
    TreeView tree;
    QStringList events;
    LazyTree()
    {
        // Sorting is set per level: this call orders the roots, and the one on S1 in the next line
        // orders the children of S1.
        tree.setSorted(true);
        tree.Add(QStringLiteral("S1"), QStringLiteral("REF - spir")).setSorted(true);
        tree.Node(QStringLiteral("S1")).AddPlaceholder(QStringLiteral("dummyS1"));
        QObject::connect(&tree, &TreeView::Expand, [this](const TreeNode& node) {
            events << QStringLiteral("Expand ") + node.Key();
            // A branch is filled just once. After that it has four children, so a later expand is
            // logged and nothing more.
            if (node.Children() == 1 && node.Child().Key().startsWith(QStringLiteral("dummy"))) {
                // Removed before the real children come in, while Child() is still the
                // placeholder; it would otherwise stay among them.
                tree.RemoveNode(node.Child());
                // The items are out of order on purpose, so that the sorting shows. The key is "A"
                // and the part before the first space: "1000 - c" gets the key A1000.
                for (const char* item : {"101 - b", "1000 - c", "100 - a", "007 - d"})
                    tree.Add(node.Key(), TreeView::tvwChild,
                             QStringLiteral("A") + QString::fromUtf8(item).section(QLatin1Char(' '), 0, 0),
                             QString::fromUtf8(item));
            }
        });
        QObject::connect(&tree, &TreeView::Click, [this] { events << QStringLiteral("Click"); });
        QObject::connect(&tree, &TreeView::NodeClick,
                         [this](const TreeNode& node) { events << QStringLiteral("NodeClick ") + node.Key(); });
        tree.resize(300, 300);
        tree.show();
        QApplication::setActiveWindow(&tree);
    }
    // The point is in viewport coordinates. A click sent to the viewport can use it as it is; one
    // sent through the window has to map it first.
    QPoint pointOf(const QString& key) { return tree.visualItemRect(tree.Node(key).item()).center(); }
};

} // namespace

TEST(TreeView, NodesByKeyWithSortedChildren)
{
    TreeView tree;
    tree.setSorted(true);
    tree.Add(QStringLiteral("S2"), QStringLiteral("b - second"));
    tree.Add(QStringLiteral("S1"), QStringLiteral("A - first"));
    TreeNode spir = tree.Node(QStringLiteral("S1"));
    spir.setSorted(true);
    // The texts differ in case to show that sorting ignores it: Motor, Pump, pump, valve. Pump and
    // pump count as equal and keep the order in which they were added.
    for (const char* text : {"Pump", "valve", "pump", "Motor"})
        tree.Add(QStringLiteral("S1"), TreeView::tvwChild, QStringLiteral("E") + QString::fromUtf8(text),
                 QString::fromUtf8(text));
    EXPECT_EQ(childTexts(spir), QStringList({"Motor", "Pump", "pump", "valve"}));
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("A - first"));
    // S2 leads here because it was added first, although the line above shows S1 at the top of the
    // tree.
    EXPECT_EQ(keys(tree.Nodes()), QStringList({"S2", "S1", "EPump", "Evalve", "Epump", "EMotor"}));
    EXPECT_EQ(tree.Count(), 6);

    TreeNode pump = tree.Node(QStringLiteral("Epump"));
    EXPECT_EQ(pump.Parent(), spir);
    EXPECT_EQ(pump.Next().Text(), QStringLiteral("valve"));
    EXPECT_EQ(pump.Previous().Text(), QStringLiteral("Pump"));
    EXPECT_EQ(pump.Root(), spir);
    EXPECT_FALSE(tree.FindNode(QStringLiteral("E9")));

    // An unsorted parent keeps the order of the adds and the relative positions asked for.
    TreeNode other = tree.Node(QStringLiteral("S2"));
    // The texts z and a would change places if S2 sorted its children. The third node is placed
    // relative to x3, directly before it, which gives z, m, a.
    tree.Add(QStringLiteral("S2"), TreeView::tvwChild, QStringLiteral("x2"), QStringLiteral("z"));
    tree.Add(QStringLiteral("S2"), TreeView::tvwChild, QStringLiteral("x3"), QStringLiteral("a"));
    tree.Add(QStringLiteral("x3"), TreeView::tvwPrevious, QStringLiteral("x1"), QStringLiteral("m"));
    EXPECT_EQ(childTexts(other), QStringList({"z", "m", "a"}));

    tree.Remove(QStringLiteral("S1"));
    EXPECT_FALSE(tree.FindNode(QStringLiteral("Epump")));
    // Nine nodes were there: two roots, four under S1 and three under S2. Removing S1 takes its
    // four children along and leaves four.
    EXPECT_EQ(tree.Count(), 4);
}

// Keys in use and missing nodes are the tree's own errors; a node that is not there (nothing selected, no next
// node) is an object not set, whatever is asked of it.
TEST(TreeView, KeysInUseMissingNodesAndNoNodeAreErrors)
{
    TreeView tree;
    tree.Add(QStringLiteral("S1"), QStringLiteral("one"));
    // Nothing has been selected yet, so this is the empty node the cases below call. It is const,
    // which is why the cases that change something work on a copy.
    const TreeNode none = tree.SelectedItem();
    // Each call is wrapped in a function so that it runs inside the try block of the loop, not
    // while the table is built.
    const std::pair<std::function<void()>, int> cases[] = {
        {[&] { tree.Add(QStringLiteral("S1"), QStringLiteral("again")); }, 35602},
        {[&] { tree.Add(QStringLiteral("S9"), TreeView::tvwChild, QStringLiteral("E1"), QString()); }, 35601},
        {[&] { tree.Node(QStringLiteral("S9")); }, 35601},
        {[&] { tree.Remove(QStringLiteral("S9")); }, 35601},
        {[&] { none.Key(); }, 91},
        {[&] { none.Text(); }, 91},
        {[&] { none.Image(); }, 91},
        {[&] { none.Children(); }, 91},
        {[&] { none.Parent(); }, 91},
        {[&] { tree.Node(QStringLiteral("S1")).Next().Key(); }, 91},
        {[&] { TreeNode(none).setExpanded(true); }, 91},
        {[&] { TreeNode(none).setSelected(true); }, 91},
        {[&] { TreeNode(none).EnsureVisible(); }, 91},
        {[&] { tree.RemoveNode(none); }, 91},
    };
    for (const auto& [call, number] : cases) {
        try {
            call();
            // Reached only if the call returned normally, so a missing error fails the test
            // instead of passing unnoticed.
            ADD_FAILURE() << "no error " << number;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), number);
        }
    }
    // The refused adds left nothing behind: neither the second S1 nor the E1 whose parent is
    // missing.
    EXPECT_EQ(tree.Count(), 1);
}

TEST(TreeView, ExpandingFromCodeRunsTheHandlerAtOnceAndReplacesThePlaceholder)
{
    LazyTree t;
    TreeNode spir = t.tree.Node(QStringLiteral("S1"));
    // The handler has finished when this returns, so the log and the new children can be checked
    // without running an event loop.
    spir.setExpanded(true);
    EXPECT_EQ(t.events, QStringList({"Expand S1"}));
    EXPECT_TRUE(spir.Expanded());
    EXPECT_FALSE(t.tree.FindNode(QStringLiteral("dummyS1")));
    // Item numbers sort as text: 1000 between 100 and 101.
    EXPECT_EQ(childTexts(spir), QStringList({"007 - d", "100 - a", "1000 - c", "101 - b"}));

    // Collapsing adds nothing to the log. Opening again adds the second "Expand S1", and the
    // children stay at four.
    spir.setExpanded(false);
    spir.setExpanded(true); // built already: the handler runs but finds no placeholder
    EXPECT_EQ(childTexts(spir).size(), 4);
    // A node without children does not expand and runs no handler.
    t.tree.Node(QStringLiteral("A007")).setExpanded(true);
    EXPECT_EQ(t.events, QStringList({"Expand S1", "Expand S1"}));
}

TEST(TreeView, SelectionFromCodeFiresNoClickAndARightClickKeepsIt)
{
    LazyTree t;
    t.tree.Node(QStringLiteral("S1")).EnsureVisible();
    t.tree.Node(QStringLiteral("S1")).setExpanded(true);
    // Drops the Expand that the line above raised, so that the log can be checked for emptiness.
    t.events.clear();
    t.tree.setSelectedItem(t.tree.Node(QStringLiteral("A100")));
    EXPECT_EQ(t.tree.SelectedItem().Key(), QStringLiteral("A100"));
    EXPECT_TRUE(t.events.isEmpty());
    // A node selected inside a collapsed branch is shown: the branch opens without an Expand event.
    t.tree.Node(QStringLiteral("S1")).setExpanded(false);
    // Cleared after the collapse and before the selection, so that an Expand raised by opening the
    // branch again would show.
    t.events.clear();
    t.tree.setSelectedItem(t.tree.Node(QStringLiteral("A100")));
    EXPECT_TRUE(t.tree.Node(QStringLiteral("S1")).Expanded());
    EXPECT_TRUE(t.events.isEmpty());

    QStringList downs;
    // Records the selected node at the moment of the press. The right button gives "2 A100", the
    // selection unchanged; the left gives "1 A101", so the selection has moved before MouseDown is
    // raised.
    QObject::connect(&t.tree, &TreeView::MouseDown, [&](int button, int, float, float) {
        downs << QStringLiteral("%1 %2").arg(button).arg(t.tree.SelectedItem().Key());
    });
    QTest::mouseClick(t.tree.viewport(), Qt::RightButton, {}, t.pointOf(QStringLiteral("A101")));
    EXPECT_EQ(t.tree.SelectedItem().Key(), QStringLiteral("A100"));
    QTest::mouseClick(t.tree.viewport(), Qt::LeftButton, {}, t.pointOf(QStringLiteral("A101")));
    EXPECT_EQ(t.tree.SelectedItem().Key(), QStringLiteral("A101"));
    EXPECT_EQ(downs, QStringList({"2 A100", "1 A101"}));
    // NodeClick comes before Click, and both belong to the left click; the right click before it
    // added neither.
    EXPECT_EQ(t.events, QStringList({"NodeClick A101", "Click"}));
}

// The selected node stays selected and highlighted whatever the left button does beside the nodes (the
// empty area, the indentation), and a Ctrl click, Ctrl+Space, Escape, Enter or Tab leaves it selected. Beside the nodes
// only MouseDown and MouseUp are raised, no Click or DblClick. A click on another node still moves the selection there.
TEST(TreeView, ClicksBesideTheNodesAndCtrlKeysKeepTheSelectedNode)
{
    LazyTree t;
    t.tree.Node(QStringLiteral("S1")).setExpanded(true);
    // Five pixels above the lower edge, well under the few rows of the open branch. The next line
    // stops the test if a node lies there after all, as the cases would then prove nothing.
    const QPoint below(20, t.tree.viewport()->height() - 5);
    ASSERT_EQ(t.tree.itemAt(below), nullptr);
    // Delivered through the window, where the user aims: a point of the viewport.
    const auto at = [&](QPoint point) { return t.tree.viewport()->mapTo(&t.tree, point); };
    QStringList mouse;
    QObject::connect(&t.tree, &TreeView::MouseDown,
                     [&](int button, int, float, float) { mouse << QStringLiteral("down %1").arg(button); });
    QObject::connect(&t.tree, &TreeView::MouseUp,
                     [&](int button, int, float, float) { mouse << QStringLiteral("up %1").arg(button); });
    QObject::connect(&t.tree, &TreeView::DblClick, [&] { t.events << QStringLiteral("DblClick"); });
    // Just the space key is logged, so the Escape, Enter and Tab cases expect an empty event list
    // although they press keys too.
    QObject::connect(&t.tree, &TreeView::KeyDown, [&](int& code, int shift) {
        if (code == 32)
            t.events << QStringLiteral("KeyDown %1 %2").arg(code).arg(shift);
    });
    // The native window exists because the fixture has already shown the tree.
    QWindow* window = t.tree.windowHandle();
    // Keys go to the control that has the focus, as the user's keys do.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers) {
        // The focus widget is looked up at each key press, not once, so a key goes wherever the
        // case before it left the focus.
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    };
    // The middle of the indentation step `steps` left of a node's line.
    const auto indentOf = [&](const QString& key, int steps) {
        const QRect line = t.tree.visualItemRect(t.tree.Node(key).item());
        // With a line starting at 40 and an indentation of 20, one step gives 30 and two steps
        // give 10, each the middle of its column.
        return QPoint(line.left() - steps * t.tree.indentation() + t.tree.indentation() / 2, line.center().y());
    };
    const auto selectedKey = [&] {
        // Asking an empty node for its key raises an error, so a lost selection is turned into an
        // empty string and shows up as a failed comparison.
        const TreeNode selected = t.tree.SelectedItem();
        return selected ? selected.Key() : QString();
    };
    // A row that names no events expects none, which is how the clicks beside the nodes assert
    // that neither Click nor DblClick fires. The double click expects one "down" but two "up"
    // entries.
    const struct {
        const char* name;
        std::function<void()> act;
        QStringList mouse;
        QStringList events = {};
    } cases[] = {
        {"click below the last node",
         [&] { QTest::mouseClick(window, Qt::LeftButton, {}, at(below)); },
         {"down 1", "up 1"}},
        {"double click below the last node",
         [&] { QTest::mouseDClick(window, Qt::LeftButton, {}, at(below)); },
         {"down 1", "up 1", "up 1"}},
        {"press below, release on a node",
         [&] {
             // The press begins on the empty area, so neither dragging over A101 nor letting go
             // there may select it or count as a click.
             QTest::mousePress(window, Qt::LeftButton, {}, at(below));
             QTest::mouseMove(window, at(t.pointOf(QStringLiteral("A101"))));
             QTest::mouseRelease(window, Qt::LeftButton, {}, at(t.pointOf(QStringLiteral("A101"))));
         },
         {"down 1", "up 1"}},
        {"click into the indentation of a node without children",
         [&] { QTest::mouseClick(window, Qt::LeftButton, {}, at(indentOf(QStringLiteral("A101"), 1))); },
         {"down 1", "up 1"}},
        {"click into the indentation left of a node's expand sign",
         [&] { QTest::mouseClick(window, Qt::LeftButton, {}, at(indentOf(QStringLiteral("A101"), 2))); },
         {"down 1", "up 1"}},
        {"Ctrl click on the selected node",
         [&] { QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, at(t.pointOf(QStringLiteral("A100")))); },
         {"down 1", "up 1"},
         {"NodeClick A100", "Click"}},
        {"Ctrl+Space", [&] { key(Qt::Key_Space, Qt::ControlModifier); }, {}, {"KeyDown 32 2"}},
        {"Ctrl+Shift+Space",
         [&] { key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier); },
         {},
         {"KeyDown 32 3"}},
        {"Escape", [&] { key(Qt::Key_Escape, {}); }, {}},
        {"Enter", [&] { key(Qt::Key_Return, {}); }, {}},
        {"Tab", [&] { key(Qt::Key_Tab, {}); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a real click on A100, so a selection lost by one case does not
        // carry over to the next. That click raises events itself, hence the two clears before the
        // action.
        QTest::mouseClick(window, Qt::LeftButton, {}, at(t.pointOf(QStringLiteral("A100"))));
        ASSERT_EQ(selectedKey(), QStringLiteral("A100"));
        t.events.clear();
        mouse.clear();
        c.act();
        EXPECT_EQ(selectedKey(), QStringLiteral("A100"));
        // The selection is read in four ways that have to agree: the tree's selected node, the
        // node's own flag, and Qt's current item and list of selected items. A node could
        // otherwise be current without being highlighted.
        EXPECT_TRUE(t.tree.Node(QStringLiteral("A100")).Selected());
        EXPECT_EQ(t.tree.currentItem(), t.tree.Node(QStringLiteral("A100")).item());
        EXPECT_EQ(t.tree.selectedItems().size(), 1);
        EXPECT_EQ(mouse, c.mouse);
        EXPECT_EQ(t.events, c.events);
    }
    // Shows that the selection still moves after the cases above and is not simply frozen on A100.
    QTest::mouseClick(window, Qt::LeftButton, {}, at(t.pointOf(QStringLiteral("A101"))));
    EXPECT_EQ(selectedKey(), QStringLiteral("A101"));
}

// A node hidden under a collapsed parent is no node the user can see or choose: collapsing the parent of
// the selected node makes the parent the selected node, highlighted, whether the user clicks the expand sign
// or a handler collapses it (the overview's Left key). A click on the sign that moved the selection is a
// Click, so that the window shows the node now selected; a collapse from code raises nothing.
TEST(TreeView, CollapsingTheParentOfTheSelectedNodeSelectsTheParent)
{
    // The action takes the fixture as a parameter because each case builds a fresh one; a shared
    // tree would start the second case with the branch already collapsed.
    const struct {
        const char* name;
        std::function<void(LazyTree&)> collapse;
        QStringList events;
    } cases[] = {
        {"click on the parent's expand sign",
         [](LazyTree& t) {
             const QRect line = t.tree.visualItemRect(t.tree.Node(QStringLiteral("S1")).item());
             // The sign sits in the indentation column directly left of the line, so half a step
             // back from the line's left edge hits its middle.
             const QPoint sign(line.left() - t.tree.indentation() / 2, line.center().y());
             QTest::mouseClick(t.tree.windowHandle(), Qt::LeftButton, {}, t.tree.viewport()->mapTo(&t.tree, sign));
         },
         {"Click"}},
        {"collapsed from code", [](LazyTree& t) { t.tree.Node(QStringLiteral("S1")).setExpanded(false); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LazyTree t;
        t.tree.Node(QStringLiteral("S1")).setExpanded(true);
        QTest::mouseClick(t.tree.windowHandle(), Qt::LeftButton, {},
                          t.tree.viewport()->mapTo(&t.tree, t.pointOf(QStringLiteral("A100"))));
        ASSERT_EQ(t.tree.SelectedItem().Key(), QStringLiteral("A100"));
        // Drops the Expand from opening S1 and the events of the click on A100, leaving just what
        // the collapse raises.
        t.events.clear();
        c.collapse(t);
        ASSERT_FALSE(t.tree.Node(QStringLiteral("S1")).Expanded());
        EXPECT_EQ(t.tree.SelectedItem().Key(), QStringLiteral("S1"));
        EXPECT_TRUE(t.tree.Node(QStringLiteral("S1")).Selected());
        EXPECT_EQ(t.tree.currentItem(), t.tree.Node(QStringLiteral("S1")).item());
        EXPECT_EQ(t.tree.selectedItems().size(), 1);
        // The click on the sign gives Click without a NodeClick, although the selection moved from
        // A100 to S1.
        EXPECT_EQ(t.events, c.events);
    }
    // A click on the sign that moves no selection (opening, or closing a node beside the selected one) is no Click.
    LazyTree t;
    QTest::mouseClick(t.tree.windowHandle(), Qt::LeftButton, {},
                      t.tree.viewport()->mapTo(&t.tree, t.pointOf(QStringLiteral("S1"))));
    ASSERT_EQ(t.tree.SelectedItem().Key(), QStringLiteral("S1"));
    // From here S1 is both the selected node and the one whose sign is clicked, so no selection
    // can move.
    t.events.clear();
    const QRect line = t.tree.visualItemRect(t.tree.Node(QStringLiteral("S1")).item());
    const QPoint sign =
        t.tree.viewport()->mapTo(&t.tree, QPoint(line.left() - t.tree.indentation() / 2, line.center().y()));
    // The same point serves twice, because S1 is the top row and stays there: the first click
    // opens the branch, the second closes it. Just the opening is logged.
    QTest::mouseClick(t.tree.windowHandle(), Qt::LeftButton, {}, sign);
    QTest::mouseClick(t.tree.windowHandle(), Qt::LeftButton, {}, sign);
    EXPECT_FALSE(t.tree.Node(QStringLiteral("S1")).Expanded());
    EXPECT_EQ(t.events, QStringList({"Expand S1"}));
}

TEST(TreeView, KeysReachTheHandlersAroundTheTreesOwnMoves)
{
    LazyTree t;
    t.tree.setSelectedItem(t.tree.Node(QStringLiteral("S1")));
    t.tree.setFocus();
    QStringList keysSeen;
    QObject::connect(&t.tree, &TreeView::KeyDown, [&](int& code, int) {
        keysSeen << QStringLiteral("down %1 %2").arg(code).arg(t.tree.SelectedItem().Key());
    });
    QObject::connect(&t.tree, &TreeView::KeyUp, [&](int& code, int) {
        keysSeen << QStringLiteral("up %1 %2").arg(code).arg(t.tree.SelectedItem().Key());
    });
    QTest::keyClick(&t.tree, Qt::Key_Right); // expands S1 through the tree's own handling
    QTest::keyClick(&t.tree, Qt::Key_Down);
    // KeyDown sees the selection before the tree acts on the key, KeyUp sees it afterwards. Right
    // just opens S1, so both report S1; Down moves on to the first sorted child, so its KeyUp
    // reports A007.
    EXPECT_EQ(keysSeen, QStringList({"down 39 S1", "up 39 S1", "down 40 S1", "up 40 A007"}));
    EXPECT_EQ(t.events, QStringList({"Expand S1"}));
}

TEST(TreeView, ImagesByKey)
{
    // Declared before the tree, which is handed a pointer to it, so the list is destroyed after
    // the tree.
    ImageList images;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images.Add(QStringLiteral("SPIR_RECEIVED"), QIcon(red));
    TreeView tree;
    tree.setImageList(&images);
    TreeNode node = tree.Add(QStringLiteral("S1"), QStringLiteral("one"), QStringLiteral("SPIR_RECEIVED"));
    EXPECT_EQ(node.Image(), QStringLiteral("SPIR_RECEIVED"));
    EXPECT_FALSE(node.item()->icon(0).isNull());
    // A key the list does not have takes the icon away and raises no error.
    node.setImage(QStringLiteral("UNKNOWN"));
    EXPECT_TRUE(node.item()->icon(0).isNull());
}

TEST(TreeView, ChildrenAddedTogetherLandAsAddedOneByOne)
{
    using Nodes = QList<TreeView::NewNode>;
    // One tree takes the new nodes singly and the other in one call, from the same starting point.
    // The single adds are the yardstick, so the table needs no expected order.
    struct Case {
        const char* name;
        bool sorted;
        QStringList present; // texts of the children there before, in this order
        bool scramble;       // a present text changed afterwards, out of order
        Nodes added;
    };
    // The texts b, B and b are equal when case is ignored, so these nodes test the order among
    // equals. Beside a, b, bb and z, they belong after the b already there and before bb.
    const Nodes lines = {{"A3", "b", {}}, {"A1", "B", {}}, {"A4", "a", {}}, {"A2", "c", {}}, {"A5", "b", {}}};
    const Case cases[] = {
        {"sorted, empty", true, {}, false, lines},
        {"sorted, between and after equal texts", true, {"a", "b", "bb", "z"}, false, lines},
        {"sorted, out of order", true, {"a", "c", "d"}, true, lines},
        {"unsorted", false, {"z", "a"}, false, lines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeView one;
        TreeView all;
        for (TreeView* tree : {&one, &all}) {
            // Both trees get the same parent and the same children, with keys P1, P2 and so on in
            // the order of the list.
            tree->Add(QStringLiteral("E1"), QStringLiteral("equipment")).setSorted(c.sorted);
            int n = 0;
            for (const QString& text : c.present)
                tree->Add(QStringLiteral("E1"), TreeView::tvwChild, QStringLiteral("P%1").arg(++n), text);
            // P1 turns from a into e while c and d stay as they are, so the new nodes meet
            // siblings that are no longer in order.
            if (c.scramble)
                tree->Node(QStringLiteral("P1")).setText(QStringLiteral("e"));
        }
        for (const TreeView::NewNode& node : c.added)
            one.Add(QStringLiteral("E1"), TreeView::tvwChild, node.key, node.text, node.imageKey);
        all.AddChildren(QStringLiteral("E1"), c.added);
        // Compares the order of adding; the loops below compare the order among the siblings. Keys
        // are used rather than texts, since two swapped nodes with the text b would look the same.
        EXPECT_EQ(keys(all.Nodes()), keys(one.Nodes()));
        QStringList oneOrder;
        QStringList allOrder;
        for (TreeNode n = one.Node(QStringLiteral("E1")).Child(); n; n = n.Next())
            oneOrder << n.Key();
        for (TreeNode n = all.Node(QStringLiteral("E1")).Child(); n; n = n.Next())
            allOrder << n.Key();
        EXPECT_EQ(allOrder, oneOrder);
    }
}

TEST(TreeView, ChildrenAddedTogetherStopAtAKeyInUse)
{
    TreeView tree;
    tree.Add(QStringLiteral("E1"), QStringLiteral("equipment")).setSorted(true);
    tree.Add(QStringLiteral("E1"), TreeView::tvwChild, QStringLiteral("A1"), QStringLiteral("one"));
    // Both cases run on one tree, so the second starts with what the first left. In the first, A2
    // goes in, A1 is refused and A3 is not reached. In the second, the list repeats its own key,
    // and the first A4 stays.
    const std::pair<QList<TreeView::NewNode>, QStringList> cases[] = {
        {{{"A2", "two", {}}, {"A1", "again", {}}, {"A3", "three", {}}}, {"one", "two"}},
        {{{"A4", "four", {}}, {"A4", "twice", {}}}, {"four", "one", "two"}},
    };
    for (const auto& [added, texts] : cases) {
        try {
            tree.AddChildren(QStringLiteral("E1"), added);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), 35602);
        }
        // Nodes added before the error are kept and sorted in: "four" comes before "one" and
        // "two".
        EXPECT_EQ(childTexts(tree.Node(QStringLiteral("E1"))), texts);
    }
    EXPECT_FALSE(tree.FindNode(QStringLiteral("A3")));
    try {
        // With no such parent the error is a different one, and the check at the end shows that no
        // node was made.
        tree.AddChildren(QStringLiteral("E9"), {{"A9", "nine", {}}});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 35601);
    }
    EXPECT_FALSE(tree.FindNode(QStringLiteral("A9")));
}


TEST(TreeView, RootsAddedTogetherWithPlaceholdersMadeWhenAskedFor)
{
    TreeView tree;
    tree.setSorted(true);
    tree.Add(QStringLiteral("S1"), QStringLiteral("m"));
    // An empty parent key adds roots. S3 also names a placeholder, and the flag behind it makes S3
    // sort its children, as the later adds show. The new roots fall on both sides of S1, whose
    // text is m.
    tree.AddChildren(QString(), {{"S3", "z", {}, "dummyS3", true}, {"S2", "a", {}}});
    QStringList roots;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        roots << TreeNode(tree.topLevelItem(i)).Key();
    EXPECT_EQ(roots, (QStringList{"S2", "S1", "S3"}));

    // Until asked for, the placeholder is no node, but its node shows the expand sign.
    TreeNode spir = tree.Node(QStringLiteral("S3"));
    // These checks have to come before Children(), because asking for the children makes the
    // placeholder. It is counted from then on, and the count goes from 3 to 4.
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_FALSE(tree.FindNode(QStringLiteral("dummyS3")));
    EXPECT_EQ(spir.item()->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(spir.Children(), 1);
    EXPECT_EQ(tree.Node(QStringLiteral("dummyS3")).Parent(), spir);
    EXPECT_EQ(spir.Child().Key(), QStringLiteral("dummyS3"));
    EXPECT_EQ(tree.Count(), 4);
    // Its node keeps its children sorted, the empty placeholder first.
    tree.Add(QStringLiteral("S3"), TreeView::tvwChild, QStringLiteral("E2"), QStringLiteral("b"));
    // Added after b but listed before it, which shows the sorting of S3 at work.
    tree.Add(QStringLiteral("S3"), TreeView::tvwChild, QStringLiteral("E1"), QStringLiteral("a"));
    EXPECT_EQ(childTexts(spir), (QStringList{"", "a", "b"}));

    // A node with children gets its placeholder at once; a key in use is an error when it is made.
    tree.Add(QStringLiteral("E1"), TreeView::tvwChild, QStringLiteral("A1"), QStringLiteral("x"));
    // E1 already has the child A1, so the new node can be found right away, unlike the one under
    // S3.
    tree.Node(QStringLiteral("E1")).AddPlaceholder(QStringLiteral("dummyE1"));
    EXPECT_TRUE(tree.FindNode(QStringLiteral("dummyE1")));
    TreeNode other = tree.Node(QStringLiteral("E2"));
    // A1 is already the key of a node under E1. The call goes through because E2 has no children
    // and nothing is made yet; the clash comes up in Children() below.
    other.AddPlaceholder(QStringLiteral("A1"));
    try {
        other.Children();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 35602);
    }
}
