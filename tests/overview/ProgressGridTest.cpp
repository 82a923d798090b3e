// The progress-control lines of the SPIR panel, with the frame switched on as a test would: the
// editors over the cells, the check-date check and the Del, Up and Down buttons.
#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/mdiMainForm.h"
#include "overview/OverviewSpirPanel.h"
#include "overview/mdiOverview.h"
#include "platform/db/Database.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

class ProgressGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        cdata().dbCurrent->execute("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('P1', 'Plant')");
        cdata().strProjectCode = "P1";
        main.resize(1280, 900);
        main.show();
        overview = new mdiOverview;
        ShowMdiChild(overview);
        panel = overview->fraSpir;
        panel->show();
        panel->fraGridEntrySimulation->show();
        panel->fraGridEntrySimulation->setEnabled(true);
        grid = panel->grdEntrySim;
        // Five lines: Status 1 to Status 5, groups A, B, C, A, B from row % 3, and the first of
        // January to May. The tests below rely on these values.
        for (int row = 0; row < 5; ++row) {
            const QString line = QString::number(row + 1);
            grid->setTextMatrix(row, 0, "Status " + line);
            grid->setTextMatrix(row, 1, QString(QChar('A' + row % 3)));
            grid->setTextMatrix(row, 2, QString("%1/1/2024").arg(row + 1));
        }
        // Cleared last, so that a test sees what its own edits do to the flag.
        overview->bDirty = false;
    }
    // Runs while the fixture's members still exist, so the overview goes before the main window.
    // The QPointer turns null if the window was deleted earlier, and deleting null does nothing.
    void TearDown() override { delete overview; }

    // Opens the editor of a cell as a click on it does.
    void open(int row, int col)
    {
        // The click handler takes no arguments, so the cell has to be made current first.
        grid->setRow(row);
        grid->setCol(col);
        panel->grdEntrySim_Click();
    }
    QStringList column(int col) const
    {
        QStringList cells;
        for (int row = 0; row < 5; ++row)
            cells << grid->TextMatrix(row, col);
        return cells;
    }

    test::TestSession session;
    // Fixes the date pattern, so the expected texts do not depend on the machine. It is declared
    // before the main window and thus in force when the windows are built.
    test::ScopedLocale locale{runtime::LocaleValues{".", ",", "M/d/yyyy", "h:mm:ss tt", "$"}};
    test::ScriptedDialogs dialogs;
    mdiMainForm main;
    QPointer<mdiOverview> overview;
    OverviewSpirPanel* panel = nullptr;
    ui::FlexGrid* grid = nullptr;
};

TEST_F(ProgressGrid, TheStatusEditorWritesItsCleanedTextBack)
{
    open(2, 0);
    ASSERT_TRUE(panel->txtGridEntrySim->isVisible());
    EXPECT_EQ(panel->txtGridEntrySim->Text(), "Status 3");
    EXPECT_FALSE(overview->bDirty);

    // The handlers are called directly here, without real focus changes, so the flag is set by
    // hand.
    panel->bEditing = true; // the editor has the focus
    panel->txtGridEntrySim->setText("Waiting\tfor drawings  ");
    panel->txtGridEntrySim_LostFocus();

    // The tab is dropped, not turned into a space, and the trailing spaces are trimmed. Opening
    // the editor left bDirty alone; writing the text back sets it.
    EXPECT_EQ(grid->TextMatrix(2, 0), "Waitingfor drawings");
    EXPECT_TRUE(overview->bDirty);
    EXPECT_FALSE(panel->bEditing);
    EXPECT_FALSE(panel->txtGridEntrySim->isVisible());
    EXPECT_EQ(panel->txtGridEntrySim->Text(), "");
}

TEST_F(ProgressGrid, TheDateEditorTakesADateOrNothingAndRefusesAWord)
{
    open(1, 2);
    panel->bEditing = true;
    panel->txtGridEntrySimDate->setText("soon");
    dialogs.expectMsgBox("Track date must be a valid date format", ui::vbOKOnly, ui::vbOK);
    panel->txtGridEntrySimDate_LostFocus();
    // A refused text changes nothing: the cell keeps its date, and the editor stays open with the
    // word in it, still in editing state, so it can be corrected.
    EXPECT_EQ(grid->TextMatrix(1, 2), "2/1/2024");
    EXPECT_TRUE(panel->txtGridEntrySimDate->isVisible());
    EXPECT_EQ(panel->txtGridEntrySimDate->Text(), "soon");
    EXPECT_TRUE(panel->bEditing);

    // Any text read as a date is stored in the locale's short pattern: 2024-03-10 becomes
    // 3/10/2024.
    panel->txtGridEntrySimDate->setText("2024-03-10");
    panel->txtGridEntrySimDate_LostFocus();
    EXPECT_EQ(grid->TextMatrix(1, 2), "3/10/2024");
    EXPECT_FALSE(panel->txtGridEntrySimDate->isVisible());

    open(4, 2);
    // Empty text is accepted and clears the cell, without a message.
    panel->txtGridEntrySimDate->setText("");
    panel->txtGridEntrySimDate_LostFocus();
    EXPECT_EQ(grid->TextMatrix(4, 2), "");
    // The editor of the last column never reaches beyond it.
    open(0, 2);
    EXPECT_LE(ui::widthTwips(panel->txtGridEntrySimDate), grid->ColWidth(2) - 1 + 15);
}

TEST_F(ProgressGrid, TheGroupListPicksTheCellsEntryAndEnterMovesDown)
{
    open(1, 1);
    EXPECT_EQ(panel->cmbGridEntrySimIndicator->currentText(), "B");
    // Picking an entry writes it to the cell at once; unlike the text editors, the list needs no
    // lost focus.
    panel->cmbGridEntrySimIndicator->setListIndex(2);
    EXPECT_EQ(grid->TextMatrix(1, 1), "C");
    EXPECT_TRUE(overview->bDirty);

    // 13 is Enter. The editor moves to row 2 and picks the group of that row, C as 2 % 3 is 2. On
    // the last row, 4, it stays where it is.
    panel->cmbGridEntrySimIndicator_KeyDown(13);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(panel->cmbGridEntrySimIndicator->currentText(), "C");

    open(4, 1);
    panel->cmbGridEntrySimIndicator_KeyDown(13);
    EXPECT_EQ(grid->Row(), 4);
}

TEST_F(ProgressGrid, DelShiftsWholeLinesUpAndUpAndDownMoveOnlyTheStatus)
{
    grid->setRow(1);
    // Deleting row 1 moves rows 2 to 4 up in all three columns and leaves the last one blank, so
    // the grid keeps its five rows.
    panel->cmdDeleteLine->click();
    EXPECT_EQ(column(0), (QStringList{"Status 1", "Status 3", "Status 4", "Status 5", ""}));
    EXPECT_EQ(column(1), (QStringList{"A", "C", "A", "B", ""}));
    EXPECT_EQ(column(2), (QStringList{"1/1/2024", "3/1/2024", "4/1/2024", "5/1/2024", ""}));

    grid->setRow(1);
    // Down swaps the status texts of rows 1 and 2 while the groups stay put. The current row
    // follows the moved text, which is why Up right after it undoes the move.
    panel->cmdDownLine->click();
    EXPECT_EQ(column(0), (QStringList{"Status 1", "Status 4", "Status 3", "Status 5", ""}));
    EXPECT_EQ(column(1), (QStringList{"A", "C", "A", "B", ""}));
    EXPECT_EQ(grid->Row(), 2);
    panel->cmdUpLine->click();
    EXPECT_EQ(column(0), (QStringList{"Status 1", "Status 3", "Status 4", "Status 5", ""}));
    EXPECT_EQ(grid->Row(), 1);

    // Up on the first row and Down on the last have no neighbour to swap with and change nothing.
    grid->setRow(0);
    panel->cmdUpLine->click();
    grid->setRow(4);
    panel->cmdDownLine->click();
    EXPECT_EQ(column(0), (QStringList{"Status 1", "Status 3", "Status 4", "Status 5", ""}));
    // None of these buttons sets bDirty, unlike the cell editors.
    EXPECT_FALSE(overview->bDirty);
}

} // namespace
