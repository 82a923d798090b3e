/*
 * Checks the overview's tree of SPIRs, equipment and spare part lines at three depths: the rules
 * for texts and icons, the store's queries, and a real window over a test database. Node keys tell
 * the kind: S for a SPIR, E for equipment, A for a line, and "dummy" plus the parent's key for the
 * placeholder of a node not opened yet. The window tests change rows or act on the tree and then
 * read keys, texts, images and the selection back. Nodes do not follow the database by themselves,
 * so the refresh or icon update between a change and its check matters.
 */
#include "overview/OverviewTree.h"
#include "OverviewFixture.h"
#include "app/mdiMainForm.h"
#include "overview/OverviewSparePartPanel.h"
#include "overview/OverviewSpirPanel.h"
#include "overview/OverviewTreeStore.h"
#include "overview/frmPopUpMenu.h"
#include "overview/mdiOverview.h"
#include "platform/db/Database.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TreeView.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

TEST(OverviewRules, SpirIconFromCompleteLines)
{
    // No complete line gives SPIR_RECEIVED, all complete SPIR_ADVICE, anything between SPIR_BUSY.
    // 0 of 0 would fit the first two; it counts as none complete.
    struct Case {
        int lines;
        int complete;
        const char* key;
    } cases[] = {{0, 0, "SPIR_RECEIVED"}, {3, 0, "SPIR_RECEIVED"}, {3, 3, "SPIR_ADVICE"}, {3, 2, "SPIR_BUSY"}};
    for (const Case& c : cases)
        EXPECT_EQ(SpirImageKey(c.lines, c.complete), QString::fromLatin1(c.key)) << c.lines << "/" << c.complete;
}

TEST(OverviewRules, NodeTexts)
{
    // The number is padded to three digits but not cut, so 7 becomes 007 and 1000 keeps its four.
    // A Null description leaves the separator with its trailing space.
    EXPECT_EQ(SparePartLineText(7, "Seal"), "007 - Seal");
    EXPECT_EQ(SparePartLineText(42, QVariant()), "042 - ");
    EXPECT_EQ(SparePartLineText(1000, "Bearing"), "1000 - Bearing");
    EXPECT_EQ(NodeText("R1", QVariant()), "R1 - ");
    EXPECT_TRUE(QuantityFilled(QString("0")));
    EXPECT_FALSE(QuantityFilled(QString("")));
    EXPECT_FALSE(QuantityFilled(QVariant()));
}

// A quantity filled in is neither Null nor empty text, and a stored zero counts; a SPIR with
// equipment alone has children.
TEST(OverviewTreeStore, SpirsOfTheProjectAndTheirTotals)
{
    test::TestDatabase installation;
    auto database = installation.open();
    // SPIR 1 has three lines and one is complete: the second has an empty SupplCom, the third a
    // Null SupplInit. SPIR 2 has one complete line, SPIR 3 equipment alone, SPIR 4 another
    // project, and SPIR 5 nothing below it.
    database->execute(
        QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('P1', 'One'), ('P2', 'Two');"
                       "INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip) VALUES (1, 'P1', 'R1', 'First'), "
                       "(2, 'P1', NULL, 'Second'), (3, 'P1', 'R3', NULL), (4, 'P2', 'R4', 'Other'), "
                       "(5, 'P1', 'R5', 'Empty');"
                       "INSERT INTO SparePart (SparePartID) VALUES (1), (2), (3), (4);"
                       "INSERT INTO SpirSpare (SPIRID, SparePartID, SupplCom, SupplInit, SupplNorm) VALUES "
                       "(1, 1, '0', '1', '2'), (1, 2, '', '1', '1'), (1, 3, '1', NULL, '1'), (2, 4, '3', '3', '3');"
                       "INSERT INTO SpirEquip (SPIREQUIPID, SPIRID, ParentEquip) VALUES (30, 3, 30)"));
    struct Expected {
        qint64 id;
        const char* ref;
        bool children;
    };
    const Expected expected[] = {{1, "R1", true}, {2, "", true}, {3, "R3", true}, {5, "R5", false}};
    // Asked with a small p, the query still finds the rows stored under P1. The Null reference of
    // SPIR 2 comes back as empty text.
    const std::vector<SpirNodeRow> rows = SpirNodeRows(*database, QStringLiteral("p1"));
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].spirId, expected[i].id);
        EXPECT_EQ(rows[i].supplRef, QString::fromLatin1(expected[i].ref));
        EXPECT_EQ(rows[i].hasChildren, expected[i].children);
    }

    // A SPIR without lines gets no entry rather than one with zeros: three ids give two entries
    // here, so totals must be matched by spirId, not by position.
    const std::vector<SpirTotals> totals = SpirLineTotals(*database, {1, 2, 3});
    ASSERT_EQ(totals.size(), 2u) << "SPIR 3 has no lines";
    EXPECT_EQ(totals[0].spirId, 1);
    EXPECT_EQ(totals[0].lines, 3);
    EXPECT_EQ(totals[0].complete, 1);
    EXPECT_EQ(totals[1].spirId, 2);
    EXPECT_EQ(totals[1].complete, 1);
    EXPECT_TRUE(SpirLineTotals(*database, {}).empty());
}

using OverviewTreeTest = test::OverviewFixture;

// Loading builds no equipment nodes. S1 has something below it and gets a single dummy child,
// which lets it be opened; S2 has nothing below and gets none.
TEST_F(OverviewTreeTest, LoadAddsSpirsOfTheProjectWithIconsAndPlaceholders)
{
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->Node("S1").Text(), "R1 - Pump skid");
    EXPECT_EQ(tree->Node("S3").Text(), "A0 - ");
    EXPECT_FALSE(tree->FindNode("S4"));
    EXPECT_EQ(tree->Node("S1").Image(), "SPIR_BUSY");
    EXPECT_EQ(tree->Node("S2").Image(), "SPIR_RECEIVED");
    EXPECT_EQ(tree->Node("S3").Image(), "SPIR_ADVICE");
    EXPECT_EQ(childKeys("S1"), QStringList{"dummyS1"});
    EXPECT_EQ(tree->Node("S2").Children(), 0);
    // The smallest text is selected and shown.
    EXPECT_EQ(tree->SelectedItem().Key(), "S3");
    EXPECT_TRUE(overview->cmdOK->isEnabled());
    EXPECT_TRUE(overview->fraSpir->isVisibleTo(overview));
}

// The first click on a node swaps its dummy for the real children, and a new child with something
// below it gets a dummy in turn, so the tree is read one level at a time.
TEST_F(OverviewTreeTest, ClickBuildsChildrenLazilyAndSortsThem)
{
    click("S1");
    EXPECT_EQ(childTexts("S1"), (QStringList{"C-200 - B", "P-100 - A"}));
    EXPECT_EQ(childKeys("E10"), QStringList{"dummyE10"});
    EXPECT_EQ(tree->Node("E11").Children(), 0); // no sub-equipment, no lines

    click("E10");
    ASSERT_EQ(tree->SelectedItem().Key(), "E10");
    // Children sort as text, not by number: "100 " is below "1000" because a space is below 0, and
    // "1000" is below "101" at the third character. Equipment is sorted in among the lines.
    EXPECT_EQ(childTexts("E10"), (QStringList{"100 - Seal", "1000 - Bearing", "101 - Gasket", "Motor - M1"}));
    EXPECT_EQ(tree->Node("A1").Image(), "SPAREPART_ADVICE");
    EXPECT_EQ(tree->Node("A2").Image(), "SPAREPART_RECEIVED");
    EXPECT_EQ(tree->Node("A3").Image(), "SPAREPART_RECEIVED_DUPLICATE");
    EXPECT_EQ(tree->Node("E12").Image(), "EQUIPMENT");
    EXPECT_EQ(childKeys("E12"), QStringList{"dummyE12"});
    EXPECT_EQ(overview->shownKey(), "E10");

    // A SPIR with lines but no equipment opens to nothing.
    click("S3");
    EXPECT_EQ(tree->Node("S3").Children(), 0);
}

TEST_F(OverviewTreeTest, ExpandingFromCodeBuildsBeforeTheChildrenShow)
{
    // Each expansion needs the nodes built by the one before: E10 exists once S1 is open, E12 once
    // E10 is. Loading had selected S3, so opening S1 also moves the selection.
    tree->Node("S1").setExpanded(true);
    EXPECT_EQ(childTexts("S1"), (QStringList{"C-200 - B", "P-100 - A"}));
    EXPECT_EQ(tree->SelectedItem().Key(), "S1");
    tree->Node("E10").setExpanded(true);
    tree->Node("E12").setExpanded(true);
    EXPECT_EQ(childTexts("E12"), QStringList{"007 - Impeller"});
    EXPECT_TRUE(tree->Node("E12").Expanded());
}

TEST_F(OverviewTreeTest, RebuildingRefreshRestoresTheSelectedLine)
{
    openLineA4AndAddASpir();

    // With false the SPIRs are not read again, so the new one stays out of the tree.
    overview->RefreshTree(false);
    EXPECT_FALSE(tree->FindNode("S5"));
    EXPECT_EQ(tree->SelectedItem().Key(), "A4");

    // A4 lies below S1, E10 and E12, so these have to be built and opened again before the line
    // can be selected.
    overview->RefreshTree(true);
    EXPECT_TRUE(tree->FindNode("S5"));
    EXPECT_EQ(tree->SelectedItem().Key(), "A4");
    EXPECT_EQ(overview->shownKey(), "A4");
    EXPECT_TRUE(tree->Node("E12").Expanded());
    EXPECT_TRUE(overview->fraSpPart->isVisibleTo(overview));
}

TEST_F(OverviewTreeTest, BuildOneSpirBuildsTheWholeSubtreeAndItsIcon)
{
    // Completes the line that keeps SPIR 1 at SPIR_BUSY; the image turns into SPIR_ADVICE below
    // because the build recomputes it.
    db->execute("UPDATE SpirSpare SET SupplInit = '1', SupplNorm = '1' WHERE SparePartID = 3");
    click("S1");
    // Passed by reference: it goes in as 0 and comes back as the SPIR that was built.
    int spirId = 0;
    overview->buildOneSpir(spirId, "A4");
    EXPECT_EQ(spirId, 1);
    // A dummy left anywhere below S1 would mean a branch was not built. The && also keeps
    // SpirNodeOf from being called for the missing parent of a top-level node, as those keys start
    // with S.
    for (const ui::TreeNode& node : tree->Nodes())
        EXPECT_FALSE(node.Key().startsWith("dummy") && SpirNodeOf(node.Parent()).Key() == "S1")
            << node.Key().toStdString();
    EXPECT_EQ(childTexts("E12"), QStringList{"007 - Impeller"});
    EXPECT_EQ(tree->Node("S1").Image(), "SPIR_ADVICE");
    EXPECT_EQ(tree->SelectedItem().Key(), "A4");
}

TEST_F(OverviewTreeTest, IconsAreRecomputedOnRequest)
{
    click("S1");
    click("E10");
    // Without SupplCom no line of SPIR 3 is complete, so its icon falls from SPIR_ADVICE to
    // SPIR_RECEIVED, but not before a call that covers it: 1 means that SPIR, 0 means all of them.
    db->execute("UPDATE SpirSpare SET SupplCom = NULL WHERE SPIRID = 3");
    db->execute("UPDATE SpirSpare SET Status = -1 WHERE SparePartID = 2");
    overview->UpdateSpirIcons(1);
    EXPECT_EQ(tree->Node("S3").Image(), "SPIR_ADVICE"); // only SPIR 1 was recomputed
    overview->UpdateSpirIcons(0);
    EXPECT_EQ(tree->Node("S3").Image(), "SPIR_RECEIVED");

    // The line icons read the line through the supplier record of the part.
    db->execute("INSERT INTO SpareSuppl (SpareSupplID, SparePartID) VALUES (20, 2)");
    db->execute("UPDATE SpirSpare SET SupplierID = 20 WHERE SparePartID = 2");
    EXPECT_EQ(tree->Node("A2").Image(), "SPAREPART_RECEIVED");
    overview->updateSparePartIcons();
    EXPECT_EQ(tree->Node("A2").Image(), "SPAREPART_ADVICE");
}

// Of a project with many SPIRs the icons of those below the first screens are read when they come
// into view, and a request for every icon reads them again the same way.
TEST_F(OverviewTreeTest, IconsOfManySpirsAreReadWhenTheyComeIntoView)
{
    // Adds 300 SPIRs with references Z100 to Z399, which puts S399 far below the first screen.
    db->execute("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
                "INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip) SELECT i, 'P1', 'Z' || i, '' FROM n");
    db->execute("INSERT INTO SparePart (SparePartID) VALUES (50)");
    db->execute("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplCom, SupplInit, SupplNorm) VALUES "
                "(399, 50, '1', '1', '1')");
    overview->RefreshTree(true);
    // Scrolling moves the node into view and grab() paints the tree at once, without waiting for
    // the event loop, so the image is read after the node has really been shown.
    const auto shown = [&](const char* key) {
        tree->scrollToItem(tree->Node(key).item());
        tree->grab();
        return tree->Node(key).Image();
    };
    EXPECT_EQ(tree->Node("S1").Image(), "SPIR_BUSY");
    EXPECT_EQ(shown("S399"), "SPIR_ADVICE");

    db->execute("UPDATE SpirSpare SET SupplCom = NULL WHERE SPIRID IN (1, 399)");
    overview->UpdateSpirIcons(0);
    EXPECT_EQ(tree->Node("S1").Image(), "SPIR_RECEIVED");
    EXPECT_EQ(shown("S399"), "SPIR_RECEIVED");
}

TEST_F(OverviewTreeTest, TheTreeOpensOnTheSmallestTextCaseByCaseBelowZZZZ)
{
    struct Case {
        const char* refs[3]; // of SPIRs 1, 2 and 3, without descriptions
        const char* opened;
    };
    // The texts compared are the reference plus " - ", by character code. "B - " is below "a - "
    // as B is 66 and a is 97. "ZZZY - " is below "ZZZZ", but "ZZZZ - " is longer than that limit
    // and thus above it, as is "zz - ", so neither can win by its text.
    const Case cases[] = {
        {{"b", "B", "a"}, "S2"}, // capitals first, unlike the tree's own order
        {{"a", "b", "a"}, "S1"}, // the first added of equal texts
        {{"ZZZZ", "zz", "ZZZY"}, "S3"},
        {{"ZZZZ", "zz", "ZZZZ"}, "S1"}, // none below "ZZZZ": the first added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        for (int i = 0; i < 3; ++i)
            db->execute("UPDATE SPIR SET SupplRef = ?, SPIRDescrip = NULL WHERE SPIRID = ?", {c.refs[i], i + 1});
        tree->Clear();
        overview->InitSpirTreeView();
        EXPECT_EQ(tree->SelectedItem().Key(), c.opened);
    }
    // SPIRs added to a tree that has others open it on the smallest text of them all.
    for (int i = 0; i < 3; ++i)
        db->execute("UPDATE SPIR SET SupplRef = ? WHERE SPIRID = ?", {cases[0].refs[i], i + 1});
    // S1 (b) stays while S2 (B) and S3 (a) are removed and added again, so old and new nodes are
    // weighed together.
    tree->Clear();
    overview->InitSpirTreeView();
    tree->Remove("S2");
    tree->Remove("S3");
    overview->InitSpirTreeView();
    EXPECT_EQ(tree->SelectedItem().Key(), "S2");
}

TEST_F(OverviewTreeTest, RightAndLeftKeysOpenAndCloseTheSpir)
{
    click("S1");
    // 39 is the Right key, 37 the Left key. Right on a SPIR also builds what was not opened
    // before: E12 does not exist yet when the key is pressed.
    overview->SpirTreeView_KeyUp(39, 0);
    EXPECT_TRUE(tree->Node("S1").Expanded());
    EXPECT_TRUE(tree->Node("E10").Expanded());
    EXPECT_TRUE(tree->Node("E12").Expanded());
    EXPECT_EQ(childTexts("E12"), QStringList{"007 - Impeller"});

    click("A4");
    overview->SpirTreeView_KeyUp(37, 0);
    EXPECT_FALSE(tree->Node("E12").Expanded());
    EXPECT_FALSE(tree->Node("E10").Expanded());
    EXPECT_FALSE(tree->Node("S1").Expanded());
}

TEST_F(OverviewTreeTest, RightKeyOnEquipmentOpensOnlyWhatFollowsIt)
{
    // Inserted before S1 is opened, because E11 gets its dummy when the children of S1 are built.
    // The dummy still there at the end proves E11 was not opened.
    db->execute("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType) VALUES "
                "(13, 1, 11, 'Fan', 'F')");
    click("S1");
    tree->Node("S1").setExpanded(true);
    // C-200 (E11) sorts before P-100 (E10): Right on E10 leaves E11 unopened.
    click("E10");
    overview->SpirTreeView_KeyUp(39, 0);
    EXPECT_TRUE(tree->Node("E12").Expanded());
    EXPECT_EQ(childKeys("E11"), QStringList{"dummyE11"});
}

TEST_F(OverviewTreeTest, RightClickSetsContextMenuStates)
{
    mdiMainForm main;

    click("S1");
    click("E10");
    click("A1");
    // 2 is the right button. The states follow the selected node: a spare part line can be edited
    // and deleted, but takes nothing below it and is no SPIR or equipment to copy.
    overview->SpirTreeView_MouseDown(2, 0, 0, 0);
    frmPopUpMenu* menu = frmPopUpMenu::instance();
    menu->mnuTreeViewEdit->hide();
    EXPECT_TRUE(menu->mnuTreeViewEdit->menuAction()->isEnabled());
    EXPECT_TRUE(menu->mnuTVDelete->isEnabled());
    EXPECT_FALSE(menu->mnuTVAdvice->isVisible());
    for (QAction* off :
         {menu->mnuTVAdd, menu->mnuTVAddEquipment, menu->mnuTVAddSppart, menu->mnuCopySpir, menu->mnuCopyEquipment})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_FALSE(main.isMenuEnabled("mnuSPIR"));
    EXPECT_FALSE(main.isMenuEnabled("mnuOptionCopyEquipment"));

    // A plain click is enough to set the states anew, in the main window and in the popup menu
    // alike.
    click("E10");
    EXPECT_TRUE(main.isMenuEnabled("mnuOptionCopyEquipment"));
    EXPECT_FALSE(main.isMenuEnabled("mnuSPIR"));
    EXPECT_TRUE(menu->mnuTVAddSppart->isEnabled());
}

TEST_F(OverviewTreeTest, ClosingUnloadsOtherMdiWindows)
{
    auto* a = new QWidget;
    a->setObjectName("mdiEquipment");
    auto* b = new QWidget;
    b->setObjectName("mdiSpareParts");
    // Closing deletes these windows, so the test does not delete them itself.
    a->setAttribute(Qt::WA_DeleteOnClose);
    b->setAttribute(Qt::WA_DeleteOnClose);
    ui::registerForm(a);
    ui::registerForm(b);
    // Loads the popup menu form, so that closing the overview has it to unload as well.
    frmPopUpMenu::instance();
    overview->close();
    EXPECT_FALSE(ui::IsFormLoaded("mdiEquipment"));
    EXPECT_FALSE(ui::IsFormLoaded("mdiSpareParts"));
    EXPECT_FALSE(ui::IsFormLoaded("frmPopUpMenu"));
}

TEST(OverviewEmpty, ProjectWithoutSpirs)
{
    test::TestSession session;
    cdata().strProjectCode = QStringLiteral("P9");
    mdiOverview overview;
    overview.show();
    EXPECT_EQ(overview.SpirTreeView()->Count(), 0);
    EXPECT_FALSE(overview.cmdOK->isEnabled());
    EXPECT_FALSE(overview.cmdFind->isVisibleTo(&overview));
}

// The window stays open when its database could not be opened; a refresh then has nothing to read.
TEST(OverviewEmpty, RefreshWithoutADatabaseLeavesTheTreeEmpty)
{
    // The view comes first because the tree works on it, and locals are destroyed in reverse
    // order. No TestSession is created here, unlike in the test above.
    ui::TreeView view;
    OverviewTree tree(view);
    test::ScriptedDialogs noMessage;
    tree.RefreshTree(true);
    tree.RefreshTree(false);
    EXPECT_EQ(view.Count(), 0);
}

} // namespace
