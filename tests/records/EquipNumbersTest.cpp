#include "UnitsFixture.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TextBox.h"
#include "records/mdiEquipNumbers.h"
#include "support/ScriptedDialogs.h"

namespace quorvel::test {
namespace {

using ui::vbCancel;
using ui::vbInformation;
using ui::vbOK;
using ui::vbOKCancel;

// Shows the dialog on a row of a grid and types the numbers once it is up, then presses the button.
void RunDialog(ui::FlexGrid& grid, int row, qint32 serialid, const QString& serial, const QString& tag, bool ok,
               QStringList* shownNumbers = nullptr)
{
    mdiEquipNumbers dialog;
    dialog.row = row;
    dialog.Grid = &grid;
    dialog.serialid = serialid;
    OnNextModal([&](QWidget*) {
        if (shownNumbers)
            *shownNumbers = {dialog.txtEquipSerialNo->Text(), dialog.txtEQUIPTagNo->Text()};
        dialog.txtEquipSerialNo->setText(serial);
        dialog.txtEQUIPTagNo->setText(tag);
        if (ok)
            dialog.cmdOK_Click();
        if (dialog.isVisible()) // a refused OK leaves it open
            dialog.cmdCancel_Click();
    });
    dialog.exec();
}

TEST(UnitNumberDialog, EquipmentGridRowIsWrittenBackWithLeadingBlanks)
{
    auto grid = UnitGrid({"\t S-1\t T-1", "\t\t"}, 3, "grdSerialGrid");
    ScriptedDialogs dialogs;
    QStringList shown;
    RunDialog(*grid, 1, 0, "S-9", "T-9", true, &shown);
    EXPECT_EQ(shown, QStringList({"S-1", "T-1"}));
    EXPECT_EQ(grid->TextMatrix(1, 1), " S-9");
    EXPECT_EQ(grid->TextMatrix(1, 2), " T-9");

    RunDialog(*grid, 2, 0, "", "", true); // an empty serial becomes "-", an empty tag stays empty
    EXPECT_EQ(grid->TextMatrix(2, 1), " -");
    EXPECT_EQ(grid->TextMatrix(2, 2), " ");
}

TEST(UnitNumberDialog, DuplicateCheckSeesTheTypedNumbers)
{
    auto grid = UnitGrid({"\t S-1\t T-1", "\t S-2\t T-2"}, 3, "grdSerialGrid");
    ScriptedDialogs dialogs;
    // Typing row 1's tag into row 2 makes a duplicate; Cancel on the warning keeps the dialog open
    // and the grid as it was.
    dialogs.expectMsgBox("WARNING:  Tag Number not unique", vbOKCancel | vbInformation, vbCancel);
    RunDialog(*grid, 2, 0, "S-2", "T-1", true);
    EXPECT_EQ(grid->TextMatrix(2, 2), " T-2");

    dialogs.expectMsgBox("WARNING:  Tag Number not unique", vbOKCancel | vbInformation, vbOK);
    RunDialog(*grid, 2, 0, "S-2", "T-1", true);
    EXPECT_EQ(grid->TextMatrix(2, 2), " T-1");

    // A row's own tag typed again is no duplicate.
    auto other = UnitGrid({"\t S-1\t T-1", "\t S-2\t T-2"}, 3, "grdSerialGrid");
    RunDialog(*other, 1, 0, "S-9", "T-1", true);
    EXPECT_EQ(other->TextMatrix(1, 1), " S-9");
}

TEST(UnitNumberDialog, OverviewGridHandsTheNumbersToTheOverview)
{
    FakeOverview overview;
    auto grid = UnitGrid({"7\tS-1\tT-1", "0\t\t"});
    ScriptedDialogs dialogs;

    overview.bMessageDisplayed = true;
    RunDialog(*grid, 1, 7, "S-7", "T-7", true);
    EXPECT_EQ(overview.saved, QStringList({"S-7|T-7|7"}));
    EXPECT_TRUE(overview.bMessageDisplayed);
    EXPECT_EQ(overview.shown, 1); // the close redisplays

    RunDialog(*grid, 2, 0, "", "T-8", true);
    EXPECT_EQ(overview.saved.last(), "-|T-8|0");
    EXPECT_FALSE(overview.bMessageDisplayed); // a new unit shows the advice note again next time

    overview.shown = 0;
    RunDialog(*grid, 2, 0, "S", "T-9", false); // Cancel: nothing stored, the node shown again
    EXPECT_EQ(overview.saved.size(), 2);
    EXPECT_EQ(overview.shown, 2);
}

} // namespace
} // namespace quorvel::test
