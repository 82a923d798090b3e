/*
 * Checks how tree keys are read and written back, and how the selected tree node leads to the SPIR
 * it belongs to. The first test runs a table of texts through the key type alone. The second fills
 * the tree of a fake overview, moves the selection from node to node and asks for key and node. A
 * child names its parent by key, so parents are added first.
 */
#include "app/OverviewWindow.h"
#include "support/FakeOverview.h"
#include "support/ScriptedDialogs.h"

#include "platform/ui/TreeView.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(OverviewKey, ParseAndFormat)
{
    const struct {
        const char* text;
        OverviewKey::Kind kind;
        qint32 id;
    } cases[] = {
        {"S12", OverviewKey::Spir, 12},
        {"E7", OverviewKey::Equipment, 7},
        {"A2147483647", OverviewKey::SparePartLine, 2147483647},
        // Not a node key: empty, the expand placeholder, another letter, no id, a lower-case letter,
        // an id that is no positive 32-bit whole number.
        {"", OverviewKey::None, 0},
        {"S", OverviewKey::None, 0},
        {"dummyE7", OverviewKey::None, 0},
        {"X1", OverviewKey::None, 0},
        {"s12", OverviewKey::None, 0},
        {"S1x", OverviewKey::None, 0},
        {"S0", OverviewKey::None, 0},
        {"S-3", OverviewKey::None, 0},
        {"A2147483648", OverviewKey::None, 0},
    };
    // A good text comes back unchanged from format(), while a rejected one is not echoed: S0 gives
    // kind None, id 0 and an empty text. The pair around 2147483647 pins the 32-bit limit: one
    // more must be rejected and not wrap round.
    for (const auto& c : cases) {
        const OverviewKey key = OverviewKey::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(key.kind(), c.kind) << c.text;
        EXPECT_EQ(key.id(), c.id) << c.text;
        EXPECT_EQ(key.format(), c.kind == OverviewKey::None ? QString() : QString::fromLatin1(c.text)) << c.text;
    }
}

TEST(OverviewSelection, SelectedNodeAndItsSpir)
{
    test::ScriptedDialogs dialogs; // no message expected
    test::FakeOverview overview;
    ui::TreeView& tree = *overview.tree;
    tree.Add(QStringLiteral("S12"), QStringLiteral("Pumps"));
    tree.Add(QStringLiteral("S12"), ui::TreeView::tvwChild, QStringLiteral("E7"), QStringLiteral("P-1"));
    tree.Add(QStringLiteral("E7"), ui::TreeView::tvwChild, QStringLiteral("E8"), QStringLiteral("Motor"));
    tree.Add(QStringLiteral("E8"), ui::TreeView::tvwChild, QStringLiteral("A3"), QStringLiteral("001 - Seal"));
    tree.Add(QStringLiteral("E9"), QStringLiteral("Orphan"));

    // The answer is the same from every depth: A3 has its SPIR three levels up, through E8 and E7,
    // and S12 counts as its own.
    for (const char* selected : {"S12", "E7", "E8", "A3"}) {
        tree.setSelectedItem(tree.Node(QString::fromLatin1(selected)));
        EXPECT_EQ(overview.selectedKey().format(), QString::fromLatin1(selected));
        EXPECT_EQ(overview.selectedSpir(), OverviewKey(OverviewKey::Spir, 12)) << selected;
        EXPECT_EQ(overview.selectedSpirNode().Text(), QStringLiteral("Pumps")) << selected;
    }

    // A node without a SPIR above it, and nothing selected: empty keys and null nodes, without a message.
    tree.setSelectedItem(tree.Node(QStringLiteral("E9")));
    // The node's own key stays readable without a SPIR above it.
    EXPECT_EQ(overview.selectedKey(), OverviewKey(OverviewKey::Equipment, 9));
    EXPECT_TRUE(overview.selectedSpir().isEmpty());
    EXPECT_FALSE(overview.selectedSpirNode());
    tree.Clear();
    EXPECT_TRUE(overview.selectedKey().isEmpty());
    EXPECT_TRUE(overview.selectedSpir().isEmpty());
    EXPECT_FALSE(overview.selectedNode());
}
