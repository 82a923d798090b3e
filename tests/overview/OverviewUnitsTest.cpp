/*
 * Tests how the overview stores and removes equipment units, first through Saveserials directly
 * and then through the unit buttons of the equipment panel. Both fixtures fill a test database,
 * put an equipment node in the tree's selection and let the overview work on that node. The
 * results are read back with SQL counts and, for the buttons, from the panel's grid and number box
 * as well. Two values must stay in step throughout: the rows of SerialSpirEquip and NumberUnits,
 * which for sub-equipment counts the units per parent unit.
 */
#include "app/CApplication.h"
#include "overview/OverviewEquipmentPanel.h"
#include "overview/mdiOverview.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// The overview's store of the unit number dialog, on main equipment 10 (with sub-equipment 11, one unit
// per parent unit) selected in the tree.
class Saveserials : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Equipment 10 is main equipment because its ParentEquip is its own number; 11 names 10 as
        // its parent. The node E10 is added by hand, since these tests need a selected key and not
        // a loaded tree.
        db = cdata().dbCurrent;
        db->execute("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')");
        db->execute("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, '####')");
        db->execute("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits) VALUES (10, 1, 10, 0)");
        db->execute("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits) VALUES (11, 1, 10, 1)");
        overview.SpirTreeView()->setSelectedItem(overview.SpirTreeView()->Add("E10", "M - T"));
    }
    int scalar(const QString& sql) const { return Scalar(*db, sql).toInt(); }

    // Members are built in this order and destroyed in reverse, so the session exists before the
    // overview is constructed and outlives it.
    TestSession session;
    std::shared_ptr<db::Database> db;
    mdiOverview overview;
    ScriptedDialogs dialogs;
};

TEST_F(Saveserials, NewUnitWithItsSubUnitsAndTheAdviceNoteOnce)
{
    // Scripted before the call, because the box comes up inside Saveserials. One box is scripted
    // for two saves: bMessageDisplayed holds back the second.
    dialogs.expectMsgBox("Please reconsider your spare part advice", ui::vbInformation, ui::vbOK);
    QString serial = "S-1", tag = "T-1";
    // 0 stands for a unit that is not stored yet.
    qint32 serialid = 0;
    overview.Saveserials(serial, tag, serialid);
    EXPECT_TRUE(overview.bMessageDisplayed);
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 10"), 1);
    // The sub-equipment gets its unit in the same save, with the tag of the new main unit and a
    // ParentID linking the two.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 11 AND TAGNumber = 'T-1' "
                     "AND ParentID IS NOT NULL"),
              1);

    tag = "T-2"; // the note is not shown again
    overview.Saveserials(serial, tag, serialid);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 10"), 2);
}

TEST_F(Saveserials, RefusedUnitLeavesNothingAndSaysSo)
{
    overview.bMessageDisplayed = false;
    dialogs.expectMsgBox("an error ocurred while updating the database", ui::vbInformation, ui::vbOK);
    // A tag of 31 characters is refused. The save is all or nothing: no unit row stays behind,
    // NumberUnits is still 0, and the advice note is not marked as shown.
    QString serial = "S-1", tag = QString(31, 'T');
    qint32 serialid = 0;
    overview.Saveserials(serial, tag, serialid);
    EXPECT_FALSE(overview.bMessageDisplayed);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip"), 0);
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 10"), 0);
}

// The "+" and "--" unit buttons. SPIR 1 holds main equipment 10 (units A-1, A-2) with bulk sub-equipment
// 11 (one unit under each), main equipment 30 (units C-1, C-2) and main equipment 40 (one unit).
class UnitButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = cdata().dbCurrent;
        db->execute("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')");
        db->execute("INSERT INTO COMPANY (COMPANYID, Name) VALUES (1, 'Acme')");
        db->execute("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip, EquipmSuppl, PurchaseOrder) "
                    "VALUES (1, '####', 'R1', 'Pumps', 1, 'PO-12345')");
        db->execute(
            "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, EquipManuf, "
            "NumberUnits, BulkIndicator) VALUES (10, 1, 10, 'P', 'A', 1, 2, 0), (11, 1, 10, 'Bolts', 'B', 1, 1, -1), "
            "(30, 1, 30, 'Q', 'C', 1, 2, 0), (40, 1, 40, 'R', 'D', 1, 1, 0)");
        // Units 3 and 4 are the bulk units of equipment 11, one under unit 1 and one under unit 2.
        // That makes two rows, while NumberUnits of 11 is 1.
        db->execute(
            "INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber, ParentID) VALUES "
            "(1, 10, 'S1', 'A-1', NULL), (2, 10, 'S2', 'A-2', NULL), (3, 11, '-', '-', 1), (4, 11, '-', '-', 2), "
            "(5, 30, 'S5', 'C-1', NULL), (6, 30, 'S6', 'C-2', NULL), (7, 40, 'S7', 'D-1', NULL)");
        // The rows and the project code are in place before show(), as nothing later in SetUp
        // fills the tree.
        overview = std::make_unique<mdiOverview>();
        cdata().strProjectCode = "####";
        overview->show();
        tree = overview->SpirTreeView();
    }
    void click(const QString& key)
    {
        // Equipment nodes exist once their parent has been opened, so S1 is expanded first, and
        // E10 too for its child E11. Selecting the node and running the click handler are separate
        // steps.
        tree->Node("S1").setExpanded(true);
        if (key == "E11")
            tree->Node("E10").setExpanded(true);
        tree->setSelectedItem(tree->Node(key));
        overview->SpirTreeView_Click();
    }
    int scalar(const QString& sql) const { return Scalar(*db, sql).toInt(); }

    TestSession session;
    std::shared_ptr<db::Database> db;
    std::unique_ptr<mdiOverview> overview;
    ui::TreeView* tree = nullptr;
    ScriptedDialogs dialogs;
};

TEST_F(UnitButtons, MinusRefusesTheLastUnit)
{
    const QString lastUnit = "You can not delete last serial equipment number.\r\n"
                             "If you want to delete this equipment, do following:\r\n"
                             "Select an equipment in the tree overview (left), press right mouse button and choose "
                             "'Delete' option.";
    // E40 has one unit row. E11 has two, but one per parent unit, so its number box also says 1
    // and that one counts as the last. All seven rows must survive both tries.
    for (const char* key : {"E40", "E11"}) {
        click(key);
        ASSERT_EQ(overview->fraEquipment->txtEquipNumber->Text(), "1") << key;
        dialogs.expectMsgBox(lastUnit, ui::vbExclamation, ui::vbOK);
        overview->fraEquipment->cmdUnitDelete_Click();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip"), 7);
}

TEST_F(UnitButtons, PlusOnMainEquipmentConfirmsThePendingRowAndOpensANewOne)
{
    // Keyboard focus needs an active window, and the grid is given the focus before the second
    // press.
    overview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(overview.get()));
    ui::FlexGrid* grid = overview->fraEquipment->grdEquipSerNumbers;
    click("E30");
    overview->fraEquipment->cmdUnitAdd_Click();
    // Heading, the new row and the two stored units. A 0 in the first column marks the row as not
    // stored, and while it is pending cmdAddSerial is disabled.
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 0), "0");
    EXPECT_FALSE(overview->fraEquipment->cmdAddSerial->isEnabled());
    grid->setFocus();
    grid->setTextMatrix(1, 1, "S8");
    grid->setTextMatrix(1, 2, "C-3");
    // With a filled-in pending row the same button first stores it, here as C-3, and then opens
    // the next one.
    overview->fraEquipment->cmdUnitAdd_Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 30 AND TAGNumber = 'C-3'"), 1);
    EXPECT_EQ(tree->SelectedItem().Key(), "E30");
    ASSERT_EQ(grid->Rows(), 5); // three stored units and the next new row
    EXPECT_EQ(grid->TextMatrix(1, 0), "0");
    EXPECT_TRUE(overview->fraEquipment->cmdConfirmSerial->isVisibleTo(overview.get()));
}

TEST_F(UnitButtons, PlusAndMinusOnBulkSubEquipmentWorkOnePerParentUnit)
{
    click("E11");
    // One press adds a unit under each parent unit: two parents turn 2 rows into 4, while the
    // number per parent goes from 1 to 2.
    overview->fraEquipment->cmdUnitAdd_Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 11 AND TAGNumber = '-'"), 4);
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 11"), 2);
    EXPECT_EQ(overview->fraEquipment->txtEquipNumber->Text(), "2");

    overview->fraEquipment->cmdUnitDelete_Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 11"), 2);
    // Two rows with two different parents: one unit was taken from each parent, not both from the
    // same one.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ParentID) FROM SerialSpirEquip WHERE SpirEquipID = 11"), 2);
    EXPECT_EQ(overview->fraEquipment->txtEquipNumber->Text(), "1");
}

} // namespace
} // namespace quorvel::test
