/*
 * Exercises the tag number checks over a grid of units, and the correction list that the duplicate
 * check can open. The grids come from tab-separated rows: unit id, serial number, tag and, in the
 * fixture, an operator number, with row 0 as the header. Each expected message box is scripted,
 * with the button that answers it, before the call that raises it. The fixture stores three units
 * and shows the same three in a grid, so that after the list closes a test can compare the stored
 * rows with the caller's grid and see whether both changed or neither.
 */
#include "records/TagChecks.h"
#include "UnitsFixture.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TextBox.h"
#include "records/frmDblTag.h"
#include "support/ScriptedDialogs.h"
#include "support/WholeColumns.h"

#include <QCheckBox>

namespace quorvel::test {
namespace {

using ui::vbCancel;
using ui::vbExclamation;
using ui::vbInformation;
using ui::vbOK;
using ui::vbOKCancel;

const QString kLastUnit = QStringLiteral(
    "You can not delete last serial equipment number.\r\n"
    "If you want to delete this equipment, do following:\r\n"
    "Select an equipment in the tree overview (left), press right mouse button and choose 'Delete' option.");

TEST(TagNumber, ValidWithThreeCharactersAfterTrimming)
{
    // Length counts after trimming: " AB " has four characters but only two that count, while "
    // ABC" still has three.
    const struct {
        const char* tag;
        bool valid;
    } cases[] = {{"AB", false}, {" AB ", false}, {"-", false}, {"", false}, {"ABC", true}, {" ABC", true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidTagNumber(QString::fromLatin1(c.tag)), c.valid) << c.tag;
}

TEST(CheckTagNumbers, ListsEveryShortTagAndFillsBlankSerials)
{
    // Rows 1 and 3 have blank serials with good tags. Rows 2 and 5 have short tags: "T2" has two
    // characters and " -  " trims to one.
    auto grid = UnitGrid({"0\t   \tT-1", "0\tS2\tT2", "0\t\tT-3", "0\tS4\tT-4", "0\tS5\t -  "});
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox("Tag number(s) must be at least 3 characters long.\r\n"
                         "Tag number is incorrect on [Row = 2].\r\n"
                         "Tag number is incorrect on [Row = 5].\r\n"
                         "\r\n"
                         "Please change the incorrect values.",
                         vbExclamation, vbOK);
    // The second argument picks the closing sentence of the message: 2 asks for a change, 1 says
    // that nothing will be saved. Filling blank serials with "-" happens even though the check
    // fails.
    EXPECT_FALSE(CheckTagNumbers(*grid, 2));
    EXPECT_EQ(grid->TextMatrix(1, 1), "-");
    EXPECT_EQ(grid->TextMatrix(3, 1), "-");
    EXPECT_EQ(grid->TextMatrix(2, 1), "S2");
    // The current cell ends on the tag of the last bad row, not the first.
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->Col(), 2);

    dialogs.expectMsgBox("Tag number(s) must be at least 3 characters long.\r\n"
                         "Tag number is incorrect on [Row = 2].\r\n"
                         "Tag number is incorrect on [Row = 5].\r\n"
                         "\r\n"
                         "The changes will not be saved!",
                         vbExclamation, vbOK);
    EXPECT_FALSE(CheckTagNumbers(*grid, 1));
}

TEST(CheckTagNumbers, ValidTagsAndHeaderOnlyPassSilently)
{
    ScriptedDialogs dialogs;
    EXPECT_TRUE(CheckTagNumbers(*UnitGrid({"0\tS\tABC", "0\tS\t ABD"}), 2));
    EXPECT_TRUE(CheckTagNumbers(*UnitGrid({}), 2));
}

TEST(CheckDuplicateTags, TrimmedTagsCompareWithCase)
{
    // Two blank tags count as duplicates of each other, and in the three-tag case the equal tags
    // are not neighbours, so comparing adjacent rows would not be enough.
    const struct {
        QStringList tags;
        bool unique;
    } cases[] = {
        {{"ABC", "abc"}, true},          {{"ABC", "ABC "}, false}, {{"", ""}, false},
        {{"A-1", "A-2", " A-1"}, false}, {{"A-1"}, true},
    };
    for (const auto& c : cases) {
        QStringList rows;
        for (const QString& tag : c.tags)
            rows.append("0\tS\t" + tag);
        auto grid = UnitGrid(rows);
        ScriptedDialogs dialogs;
        // The text passed in starts with a blank, which gives the second blank after "ERROR:" in
        // the message.
        if (!c.unique)
            dialogs.expectMsgBox("ERROR:  Tag numbers are not unique", vbOKCancel | vbInformation, vbOK);
        EXPECT_EQ(CheckDuplicateTags(*grid, 2, " Tag numbers are not unique", true, false), c.unique)
            << c.tags.join(',').toStdString();
    }
}

TEST(CheckDuplicateTags, ErrorRefusesWarningLetsOkContinue)
{
    auto grid = UnitGrid({"0\tS\tT-1", "0\tS\tT-1"});
    grid->setRow(1);
    grid->setCol(1);
    ScriptedDialogs dialogs;
    // The four boxes are answered in the order of the four calls below. As an error the check
    // fails whether the answer is OK or Cancel; as a warning OK lets it pass and Cancel does not.
    dialogs.expectMsgBox("ERROR:  Tag numbers are not unique", vbOKCancel | vbInformation, vbOK);
    dialogs.expectMsgBox("ERROR:  Tag numbers are not unique", vbOKCancel | vbInformation, vbCancel);
    dialogs.expectMsgBox("WARNING:  Tag Number not unique", vbOKCancel | vbInformation, vbOK);
    dialogs.expectMsgBox("WARNING:  Tag Number not unique", vbOKCancel | vbInformation, vbCancel);
    EXPECT_FALSE(CheckDuplicateTags(*grid, 2, " Tag numbers are not unique", true, false));
    EXPECT_FALSE(CheckDuplicateTags(*grid, 2, " Tag numbers are not unique", true, false));
    EXPECT_TRUE(CheckDuplicateTags(*grid, 2, " Tag Number not unique", false, false));
    EXPECT_FALSE(CheckDuplicateTags(*grid, 2, " Tag Number not unique", false, false));
    // Searching the rows must leave the user's current cell where it was.
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
}

TEST(SerialRows, LastRowIsRefusedWithItsMessage)
{
    ScriptedDialogs dialogs;
    // Only a count of exactly one is the last row: an empty grid and a grid of two both give false
    // without a message.
    EXPECT_FALSE(IsLastSerialRow(*UnitGrid({})));
    EXPECT_FALSE(IsLastSerialRow(*UnitGrid({"1\tS\tT-1", "2\tS\tT-2"})));
    dialogs.expectMsgBox(kLastUnit, vbExclamation, vbOK);
    EXPECT_TRUE(IsLastSerialRow(*UnitGrid({"1\tS\tT-1"})));

    EXPECT_FALSE(HasSerialRows(*UnitGrid({})));
    EXPECT_TRUE(HasSerialRows(*UnitGrid({"1\tS\tT-1"})));
}

// The correction list, opened by the duplicate check of the overview's field validation.
class DuplicateTagList : public UnitsFixture {
protected:
    void SetUp() override
    {
        UnitsFixture::SetUp();
        equip(10, 10, 3);
        a = addUnit(10, "SA", "T-1");
        b = addUnit(10, "SB", "T-1");
        c = addUnit(10, "SC", "T-3");
        // Column 0 carries the stored unit's id, which ties a grid row to its database row. L1 is
        // put in the grid but not passed to addUnit, so finding it stored later shows that the
        // operator number is written back too.
        grid = UnitGrid({QStringLiteral("%1\tSA\tT-1\tL1").arg(a), QStringLiteral("%1\tSB\tT-1\t").arg(b),
                         QStringLiteral("%1\tSC\tT-3\t").arg(c)});
    }
    // Runs the check with the list shown, acting on the list once it is up.
    bool check(std::function<void(frmDblTag&)> act)
    {
        // The action has to be registered before the check runs, because the check does not return
        // until the modal list is closed.
        OnNextModal([act](QWidget* modal) {
            auto* list = qobject_cast<frmDblTag*>(modal);
            ASSERT_NE(list, nullptr);
            act(*list);
            // A list left open by the action is closed here as a cancel, so the check then raises
            // its own error box. Tests that end with the list open must script that box as well.
            if (list->isVisible())
                list->cmdGoBack_Click();
        });
        // The last argument makes the check open the list; the tests above pass false and get only
        // the message.
        return CheckDuplicateTags(*grid, 2, " Tag numbers are not unique", true, true);
    }

    ScriptedDialogs dialogs;
    qint32 a = 0, b = 0, c = 0;
    std::unique_ptr<ui::FlexGrid> grid;
};

TEST_F(DuplicateTagList, CorrectedListIsWrittenBackAndAccepted)
{
    dialogs.expectMsgBox("There are still duplicate Tagnumbers in the list.", vbInformation, vbOK);
    const bool accepted = check([&](frmDblTag& list) {
        // The header and three units make four rows. Bold marks a duplicate tag: row 2 repeats
        // T-1, row 3 holds T-3 alone.
        ASSERT_EQ(list.grdSerialGrid->Rows(), 4);
        list.grdSerialGrid->setRow(2);
        list.grdSerialGrid->setCol(2);
        EXPECT_TRUE(list.grdSerialGrid->CellFontBold());
        list.grdSerialGrid->setRow(3);
        EXPECT_FALSE(list.grdSerialGrid->CellFontBold());

        list.cmdOk_Click(); // the duplicate is still there: the list stays open
        EXPECT_TRUE(list.isVisible());
        EXPECT_FALSE(list.blnOK);

        // The apostrophe must survive the write to the database unchanged.
        list.grdSerialGrid->setTextMatrix(2, 1, "S'B");
        list.grdSerialGrid->setTextMatrix(2, 2, "T-2");
        list.cmdOk_Click();
        EXPECT_TRUE(list.blnOK);
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(numbersOf(b), "S'B|T-2");
    EXPECT_EQ(scalar("SELECT OperatorEquipNumber FROM SerialSpirEquip WHERE SerialID = ?", {a}), "L1");
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(2, 1), "S'B");
    EXPECT_EQ(grid->TextMatrix(2, 2), "T-2");
    EXPECT_EQ(grid->TextMatrix(1, 3), "L1");
}

TEST_F(DuplicateTagList, ShortTagsAreListedByRowAndBlockTheWriteBack)
{
    // The first box comes from OK inside the list, the second from the check after the list is
    // closed uncorrected. "T3" is one character short, so neither the database nor the caller's
    // grid takes it.
    dialogs.expectMsgBox("Tag number is incorrect on [Row = 3].\r\n", vbInformation, vbOK);
    dialogs.expectMsgBox("ERROR:  Tag numbers are not unique", vbOKCancel | vbInformation, vbOK);
    EXPECT_FALSE(check([&](frmDblTag& list) {
        list.grdSerialGrid->setTextMatrix(3, 2, "T3");
        list.cmdOk_Click();
        EXPECT_TRUE(list.isVisible());
    }));
    EXPECT_EQ(numbersOf(c), "SC|T-3");
    EXPECT_EQ(grid->TextMatrix(3, 2), "T-3");
}

TEST_F(DuplicateTagList, ClickClearsTheMarkAndOkMarksAgain)
{
    dialogs.expectMsgBox("There are still duplicate Tagnumbers in the list.", vbInformation, vbOK);
    dialogs.expectMsgBox("ERROR:  Tag numbers are not unique", vbOKCancel | vbInformation, vbOK);
    check([&](frmDblTag& list) {
        // A click on a marked cell removes its bold and opens the entry box, limited to 30
        // characters.
        list.grdSerialGrid->setRow(1);
        list.grdSerialGrid->setCol(2);
        list.grdSerialGrid_Click();
        EXPECT_FALSE(list.grdSerialGrid->CellFontBold());
        EXPECT_TRUE(list.txtGridEntry->isVisible());
        EXPECT_EQ(list.txtGridEntry->MaxLength(), 30);
        // Calling cmdOk_Click directly does not move the focus as a mouse click would, so the
        // entry box is left by hand first.
        list.grdSerialGrid->setFocus();
        list.cmdOk_Click();
        // CellFontBold reads the current cell, so the cell is selected again before looking for
        // the renewed mark.
        list.grdSerialGrid->setRow(1);
        list.grdSerialGrid->setCol(2);
        EXPECT_TRUE(list.grdSerialGrid->CellFontBold());
    });
}

TEST_F(DuplicateTagList, BulkItemAcceptsTheDuplicates)
{
    const bool accepted = check([&](frmDblTag& list) {
        // With the bulk box checked, OK accepts the two T-1 tags without a message, so none is
        // scripted.
        list.chkBulk->setChecked(true);
        list.cmdOk_Click();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(numbersOf(a), "SA|T-1");
    EXPECT_EQ(numbersOf(b), "SB|T-1");
}

TEST_F(DuplicateTagList, RefusedRowWritesNothing)
{
    dialogs.expectMsgBox("Error 3163 : The field is too small to accept the amount of data you attempted to add. "
                         "Try inserting or pasting less data.",
                         ui::vbCritical, vbOK);
    dialogs.expectMsgBox("ERROR:  Tag numbers are not unique", vbOKCancel | vbInformation, vbOK);
    check([&](frmDblTag& list) {
        // The three tags now differ and are long enough, so OK gets as far as writing. Row 2 is
        // refused at 31 characters, and the valid T-9 of row 1 must not stay behind: the rows are
        // written together or not at all.
        list.grdSerialGrid->setTextMatrix(1, 2, "T-9");
        list.grdSerialGrid->setTextMatrix(2, 2, QString(31, 'X')); // wider than the column
        list.cmdOk_Click();
        EXPECT_TRUE(list.isVisible());
        EXPECT_FALSE(list.blnOK);
    });
    EXPECT_EQ(numbersOf(a), "SA|T-1");
    EXPECT_EQ(grid->TextMatrix(1, 2), "T-1");
}

TEST_F(DuplicateTagList, LongNumbersShowWholeInAListWidenedForThem)
{
    // These long values go only into the caller's grid, from which the list is filled.
    grid->setTextMatrix(1, 1, "WWWWWWWWWWWWWWWWWWWWWWWW");
    grid->setTextMatrix(3, 2, "T-3-WWWWWWWWWWWWWWWWWWW");
    dialogs.expectMsgBox("ERROR:  Tag numbers are not unique", vbOKCancel | vbInformation, vbCancel);
    check([&](frmDblTag& list) {
        ExpectWholeColumns(*list.grdSerialGrid);
        list.cmdGoBack_Click();
    });
}

TEST_F(DuplicateTagList, CancelWritesNothing)
{
    dialogs.expectMsgBox("ERROR:  Tag numbers are not unique", vbOKCancel | vbInformation, vbCancel);
    EXPECT_FALSE(check([&](frmDblTag& list) {
        // The edit would have resolved the duplicate, but leaving through cmdGoBack_Click drops it
        // and the check still fails.
        list.grdSerialGrid->setTextMatrix(2, 2, "T-2");
        list.cmdGoBack_Click();
    }));
    EXPECT_EQ(numbersOf(b), "SB|T-1");
    EXPECT_EQ(grid->TextMatrix(2, 2), "T-1");
}

} // namespace
} // namespace quorvel::test
