/*
 * Exercises the dialog and the plus and minus button functions that add or delete units of
 * sub-equipment, where every change counts one unit per parent unit. The fixture stores a small
 * tree of equipment and units, opens the real dialog modally, and lets each test act on it from a
 * callback while it is open. Afterwards the tests read back the stored rows, the unit count kept
 * with the equipment, and the redisplay clicks recorded by the fake overview. Message boxes have
 * to be scripted before the action that raises them, because both run inside a blocking call.
 */
#include "UnitsFixture.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/UnitButtons.h"
#include "records/UnitStore.h"
#include "records/mdiOverviewUnits.h"
#include "support/ScriptedDialogs.h"
#include "support/WholeColumns.h"

#include <QTest>

namespace quorvel::test {
namespace {

using ui::vbInformation;
using ui::vbOK;

// Main equipment 10 with three units P-1..P-3; sub-equipment 11 with two units under each of them.
class SubUnitsDialog : public UnitsFixture {
protected:
    void SetUp() override
    {
        UnitsFixture::SetUp();
        equip(10, 10, 3);
        equip(11, 10, 2);
        for (int p = 1; p <= 3; ++p) {
            // IDs are appended in order, so parents[0] belongs to P-1. Unit A-21 is the first unit
            // under P-2.
            parents.append(addUnit(10, QStringLiteral("S%1").arg(p), QStringLiteral("P-%1").arg(p)));
            for (int k = 1; k <= 2; ++k)
                addUnit(11, QStringLiteral("S%1%2").arg(p).arg(k), QStringLiteral("A-%1%2").arg(p).arg(k),
                        parents.last());
        }
        overview.select("E11");
    }
    // Opens the dialog as the unit buttons do and acts on it once it is loaded.
    void run(bool add, qint16 parentUnits, std::function<void(mdiOverviewUnits&)> act)
    {
        // The mode is set on the overview, not on the dialog: true adds, false deletes.
        overview.blnAddDelete = add;
        mdiOverviewUnits dialog;
        dialog.nEquipmentID = 11;
        dialog.nAantalSerials = parentUnits;
        // Registered before exec(), which blocks until the dialog closes. Capturing the local
        // dialog by reference works because exec() returns before run() does.
        OnNextModal([&](QWidget*) {
            act(dialog);
            // A callback may leave the dialog open, for instance after a refused OK. Cancelling
            // here lets exec() return.
            if (dialog.isVisible())
                dialog.cmdCancel_Click();
        });
        dialog.exec();
    }
    // Marks the rows whose tag is listed (delete mode), by clicking them.
    static void mark(mdiOverviewUnits& dialog, const QStringList& tags)
    {
        // Row 0 holds the headings. The click handler takes no arguments, so the current cell must
        // be set first. A click toggles the mark, so listing a tag a second time removes it.
        for (int row = 1; row < dialog.grdSerialGrid->Rows(); ++row) {
            if (tags.contains(dialog.grdSerialGrid->TextMatrix(row, 2))) {
                dialog.grdSerialGrid->setRow(row);
                dialog.grdSerialGrid->setCol(1);
                dialog.grdSerialGrid_Click();
            }
        }
    }

    FakeOverview overview;
    ScriptedDialogs dialogs;
    QList<qint32> parents;
};

// New rows follow the existing ones, with an empty column 0 because they have no stored ID yet.
// Columns 4 and 5 carry the tag and ID of the parent: row 7 belongs to P-1 and parents[0], row 9
// to P-3 and parents[2].
TEST_F(SubUnitsDialog, AddListsOneNewRowPerParentAndStoresThemUnderIt)
{
    run(true, 3, [&](mdiOverviewUnits& dialog) {
        ui::FlexGrid& grid = *dialog.grdSerialGrid;
        ASSERT_EQ(grid.Rows(), 1 + 6 + 3);
        EXPECT_EQ(grid.TextMatrix(1, 4), "P-1");
        EXPECT_EQ(grid.TextMatrix(6, 4), "P-3");
        for (int row = 7; row <= 9; ++row) {
            EXPECT_EQ(grid.TextMatrix(row, 0), "");
            EXPECT_EQ(grid.TextMatrix(row, 4), QStringLiteral("P-%1").arg(row - 6));
            EXPECT_EQ(grid.TextMatrix(row, 5), QString::number(parents[row - 7]));
            // The apostrophe must survive being stored, and the empty serial numbers of the other
            // rows must end up as "-".
            grid.setTextMatrix(row, 1, row == 7 ? "O'Neil" : "");
            grid.setTextMatrix(row, 2, QStringLiteral("N-%1").arg(row));
        }
        dialog.cmdOK_Click();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(unitsOf(11), 9);
    // The count on the equipment is per parent unit: it goes from 2 to 3 while the stored rows go
    // from 6 to 9.
    EXPECT_EQ(numberUnits(11), 3);
    for (qint32 parent : parents)
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE ParentID = ?", {parent}).toInt(), 3);
    EXPECT_EQ(scalar("SELECT SerialNumber FROM SerialSpirEquip WHERE TAGNumber = 'N-7'"), "O'Neil");
    EXPECT_EQ(scalar("SELECT SerialNumber FROM SerialSpirEquip WHERE TAGNumber = 'N-8'"), "-");
    EXPECT_EQ(overview.clicks, QStringList({"E11"}));
    EXPECT_EQ(overview.clickAsked, QList<bool>({false}));
    EXPECT_TRUE(overview.blnVragenBevestiging);
}

// Both refusals must leave the dialog open and the database as it was. The first OK meets three
// empty tags, and the message names them by grid row.
TEST_F(SubUnitsDialog, AddRefusesShortAndDuplicateTags)
{
    dialogs.expectMsgBox("Tag number(s) must be at least 3 characters long.\r\n"
                         "Tag number is incorrect on [Row = 7].\r\n"
                         "Tag number is incorrect on [Row = 8].\r\n"
                         "Tag number is incorrect on [Row = 9].\r\n"
                         "\r\n"
                         "The changes will not be saved!",
                         ui::vbExclamation, vbOK);
    dialogs.expectMsgBox("ERROR:  Tag numbers are not unique", ui::vbOKCancel | vbInformation, vbOK);
    run(true, 3, [&](mdiOverviewUnits& dialog) {
        ui::FlexGrid& grid = *dialog.grdSerialGrid;
        dialog.cmdOK_Click(); // the new rows are empty
        EXPECT_TRUE(dialog.isVisible());
        // The refused OK has already replaced the empty serial number in the grid.
        EXPECT_EQ(grid.TextMatrix(7, 1), "-");
        // N-7 and N-8 have exactly the minimum of three characters. Row 9 repeats the tag of an
        // existing unit, so only the uniqueness check can fail.
        for (int row = 7; row <= 9; ++row)
            grid.setTextMatrix(row, 2, row == 9 ? QStringLiteral("A-11") : QStringLiteral("N-%1").arg(row));
        dialog.cmdOK_Click();
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(unitsOf(11), 6);
    EXPECT_EQ(numberUnits(11), 2);
}

// New rows come from the parents of units already listed, so P-1 to P-3 alone yield none. OK must
// still save the edited tag, but the count per parent stays at 2 because no unit was added.
TEST_F(SubUnitsDialog, AddWithNothingNewKeepsTheCount)
{
    db->execute("DELETE FROM SerialSpirEquip WHERE SpirEquipID = 11");
    addUnit(11, "X", "LOOSE-1"); // a unit without a parent unit: no new row
    run(true, 3, [&](mdiOverviewUnits& dialog) {
        ASSERT_EQ(dialog.grdSerialGrid->Rows(), 2);
        dialog.grdSerialGrid->setTextMatrix(1, 2, "LOOSE-2");
        dialog.cmdOK_Click();
    });
    EXPECT_EQ(scalar("SELECT TAGNumber FROM SerialSpirEquip WHERE SpirEquipID = 11"), "LOOSE-2");
    EXPECT_EQ(numberUnits(11), 2);
}

TEST_F(SubUnitsDialog, LongNumbersShowWholeInADialogWidenedForThem)
{
    // W is a wide letter, which makes these values demanding for the column widths in both modes.
    addUnit(11, "WWWWWWWWWWWWWWWWWWWWWWWW", "A-WWWWWWWWWWWWWWWWWWWWW", parents.first());
    for (const bool add : {false, true})
        run(add, 3, [](mdiOverviewUnits& dialog) { ExpectWholeColumns(*dialog.grdSerialGrid); });
}

TEST_F(SubUnitsDialog, AddBringsUnitsOfLowerSubEquipmentAndMovesOnToIt)
{
    // The last argument makes 12 bulk equipment, whose units are created without the user entering
    // them. The tree needs a node for it so that the dialog can move there.
    equip(12, 11, 1, true);
    overview.tree->Add("E12", "M12 - T");
    dialogs.expectMsgBox("Please add serial and tagnumbers for this equipments' sub-equipment(s). "
                         "You are now directed to the first sub-equipment of this equipment.",
                         vbInformation, vbOK);
    run(true, 3, [&](mdiOverviewUnits& dialog) {
        for (int row = 7; row <= 9; ++row)
            dialog.grdSerialGrid->setTextMatrix(row, 2, QStringLiteral("N-%1").arg(row));
        dialog.cmdOK_Click();
    });
    EXPECT_EQ(unitsOf(12), 3); // one under each new unit of 11
    // Joins each unit of 12 to its parent, so units placed under the older A- units would not be
    // counted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip AS s JOIN SerialSpirEquip AS p ON s.ParentID = p.SerialID "
                     "WHERE s.SpirEquipID = 12 AND p.TAGNumber LIKE 'N-*' AND s.TAGNumber = '-'")
                  .toInt(),
              3);
    // The move to the sub-equipment replaces the redisplay of E11 and does not come on top of it.
    EXPECT_EQ(overview.clicks, QStringList({"E12"}));
}

// Two checks guard the delete: the number of marks must equal the number of parent units, and no
// parent may have two. The marks persist after a refused OK, so each step below builds on the
// previous one.
TEST_F(SubUnitsDialog, DeleteWantsOneMarkPerParentUnit)
{
    dialogs.expectMsgBox("Please select 3 serials.", vbInformation, vbOK);
    dialogs.expectMsgBox("Please select one tag number per parent TAG number.", vbInformation, vbOK);
    run(false, 3, [&](mdiOverviewUnits& dialog) {
        ui::FlexGrid& grid = *dialog.grdSerialGrid;
        ASSERT_EQ(grid.Rows(), 7);
        EXPECT_EQ(grid.ColWidth(5), 1000);
        mark(dialog, {"A-11", "A-21"});
        dialog.cmdOK_Click();
        // Leaves A-11 and A-12 marked. With A-22 added the total of three is right, but P-1 has
        // two marks and P-3 none.
        mark(dialog, {"A-12", "A-21"}); // A-21 clicked again: unmarked
        mark(dialog, {"A-22"});
        dialog.cmdOK_Click();
        EXPECT_EQ(unitsOf(11), 6);

        // Clicking A-12 again unmarks it, which leaves A-11, A-22 and A-31.
        mark(dialog, {"A-12", "A-31"}); // now: one per parent
        dialog.cmdOK_Click();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(unitsOf(11), 3);
    EXPECT_EQ(numberUnits(11), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE TAGNumber IN ('A-11', 'A-22', 'A-31')").toInt(), 0);
}

// B-1 hangs under A-11 and must disappear with it. The count of 12 stays at 1, since it states
// units per parent and only the parent has gone.
TEST_F(SubUnitsDialog, DeleteTakesTheUnitsBelowAlong)
{
    equip(12, 11, 1);
    const qint32 a11 = scalar("SELECT SerialID FROM SerialSpirEquip WHERE TAGNumber = 'A-11'").toInt();
    addUnit(12, "B", "B-1", a11);
    run(false, 3, [&](mdiOverviewUnits& dialog) {
        mark(dialog, {"A-11", "A-21", "A-31"});
        dialog.cmdOK_Click();
    });
    EXPECT_EQ(unitsOf(12), 0);
    EXPECT_EQ(numberUnits(12), 1);
}

TEST_F(SubUnitsDialog, CancelStoresNothing)
{
    run(false, 3, [&](mdiOverviewUnits& dialog) {
        mark(dialog, {"A-11", "A-21", "A-31"});
        dialog.cmdCancel_Click();
    });
    EXPECT_EQ(unitsOf(11), 6);
    EXPECT_EQ(numberUnits(11), 2);
}

TEST_F(SubUnitsDialog, NeitherButtonAnswersEnterOrEscape)
{
    run(true, 3, [&](mdiOverviewUnits& dialog) {
        ui::FlexGrid& grid = *dialog.grdSerialGrid;
        for (int row = 7; row <= 9; ++row)
            grid.setTextMatrix(row, 2, QStringLiteral("N-%1").arg(row)); // rows that OK would store
        // The rows are valid, so an Enter that reached OK would store them and an Escape that
        // reached Cancel would close the dialog.
        QTest::keyClick(&grid, Qt::Key_Return);
        QTest::keyClick(&grid, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(unitsOf(11), 6);
}

// The stores of the unit buttons on a bulk sub-equipment.
TEST_F(SubUnitsDialog, BulkUnitsComeAndGoOnePerParentUnit)
{
    equip(20, 10, 2, true);
    equip(21, 20, 1);
    // The number is worked out from the counts per parent, not from stored units: 20 has no units
    // yet, but 3 parents times 2 gives 6 for equipment 21.
    EXPECT_EQ(CountParentUnits(*db, 20), 3);
    EXPECT_EQ(CountParentUnits(*db, 21), 6);

    // Adds one unit under each of the three units of 10, and one unit of 21 under each of those.
    // The count of 20 rises from 2 to 3 even though it had no stored units.
    AddBulkUnits(*db, *cdata().wspCurrent, 20, 10);
    EXPECT_EQ(unitsOf(20), 3);
    EXPECT_EQ(unitsOf(21), 3);
    EXPECT_EQ(numberUnits(20), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 20 AND SerialNumber = '-' "
                     "AND TAGNumber = '-'")
                  .toInt(),
              3);

    DeleteBulkUnits(*db, *cdata().wspCurrent, 20);
    EXPECT_EQ(unitsOf(20), 0);
    EXPECT_EQ(unitsOf(21), 0);
    EXPECT_EQ(numberUnits(20), 2);

    // With a count already at 0, deleting must still remove the unit but not take the count below
    // zero.
    db->execute("UPDATE SPIREQUIP SET NumberUnits = 0 WHERE SPIREQUIPID = 20");
    addUnit(20, "-", "-", parents[0]);
    DeleteBulkUnits(*db, *cdata().wspCurrent, 20);
    EXPECT_EQ(unitsOf(20), 0);
    EXPECT_EQ(numberUnits(20), 0);
}

TEST_F(SubUnitsDialog, RefusedBulkUnitAddsNothing)
{
    equip(20, 10, 2, true);
    // Only the parent P-3 is refused, so units for the others may already be inserted when the
    // error comes. ABORT undoes just the failing statement in SQLite, so the earlier inserts and
    // the count depend on the whole change being rolled back.
    db->execute("CREATE TRIGGER refuse BEFORE INSERT ON SerialSpirEquip WHEN NEW.ParentID = " +
                QString::number(parents[2]) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(AddBulkUnits(*db, *cdata().wspCurrent, 20, 10), db::Error);
    EXPECT_EQ(unitsOf(20), 0);
    EXPECT_EQ(numberUnits(20), 2);
}

TEST_F(SubUnitsDialog, PlusAndMinusOnABulkSubEquipment)
{
    equip(20, 10, 2, true);
    equip(21, 20, 1);
    overview.select("E20");
    overview.tree->Add("E21", "M21 - T");
    dialogs.expectMsgBox("Please add serial and tagnumbers for this equipments' sub-equipment(s). "
                         "You are now directed to the first sub-equipment of this equipment.",
                         vbInformation, vbOK);
    // Bulk equipment is changed directly, without the dialog, so no modal callback is set up here.
    AddSubEquipmentUnit(*ReadUnitEquipment(*db, 20));
    EXPECT_EQ(unitsOf(20), 3);
    EXPECT_EQ(unitsOf(21), 3);
    EXPECT_EQ(numberUnits(20), 3);
    EXPECT_EQ(overview.clicks, QStringList({"E21"}));
    EXPECT_EQ(overview.clickAsked, QList<bool>({false}));

    // The plus moved on to E21, so E20 is selected again before the minus. A delete redisplays the
    // equipment itself, not its sub-equipment.
    overview.select("E20");
    DeleteSubEquipmentUnit(*ReadUnitEquipment(*db, 20));
    EXPECT_EQ(unitsOf(20), 0);
    EXPECT_EQ(unitsOf(21), 0);
    EXPECT_EQ(numberUnits(20), 2);
    EXPECT_EQ(overview.clicks.last(), "E20");
}

// Unlike AddBulkUnits, which throws, the button function catches the database error and reports it
// in a message box.
TEST_F(SubUnitsDialog, RefusedBulkPlusSaysSoAndRedisplaysNothing)
{
    equip(20, 10, 2, true);
    overview.select("E20");
    db->execute("CREATE TRIGGER refuse BEFORE INSERT ON SerialSpirEquip WHEN NEW.SpirEquipID = 20 "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    dialogs.expectMsgBox("An error ocurred while updating the database in cmdUnitAdd_Click, please try again",
                         vbInformation, vbOK);
    AddSubEquipmentUnit(*ReadUnitEquipment(*db, 20));
    EXPECT_EQ(unitsOf(20), 0);
    EXPECT_EQ(numberUnits(20), 2);
    EXPECT_TRUE(overview.clicks.isEmpty());
}

TEST_F(SubUnitsDialog, PlusAndMinusOpenTheDialogForOtherSubEquipment)
{
    equip(12, 11, 1); // two levels below the main equipment: 3 x 2 parent units
    overview.select("E12");
    QString caption;
    qint16 parentUnits = 0;
    // Here the button function creates the dialog, so the callback gets it from the modal widget.
    // It copies the caption and number out before cancelling, as the dialog is gone once the
    // function returns.
    auto cancel = [&](QWidget* modal) {
        auto* dialog = qobject_cast<mdiOverviewUnits*>(modal);
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        parentUnits = dialog->nAantalSerials;
        dialog->cmdCancel_Click();
    };
    OnNextModal(cancel);
    DeleteSubEquipmentUnit(*ReadUnitEquipment(*db, 12));
    EXPECT_EQ(caption, "Delete 6 tag numbers from current equipment");
    EXPECT_EQ(parentUnits, 6);
    EXPECT_FALSE(overview.blnAddDelete);
    EXPECT_EQ(overview.clicks, QStringList({"E12"})); // a cancelled delete still redisplays

    // The callback serves one modal only and has to be registered again for the second dialog.
    OnNextModal(cancel);
    AddSubEquipmentUnit(*ReadUnitEquipment(*db, 12));
    EXPECT_EQ(caption, "Add tag numbers to current equipment");
    EXPECT_TRUE(overview.blnAddDelete);
    EXPECT_EQ(overview.clicks.size(), 1); // a cancelled add does not
}

} // namespace
} // namespace quorvel::test
