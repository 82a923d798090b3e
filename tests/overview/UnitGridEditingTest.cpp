// The unit grid of the equipment panel driven as a user drives it: clicks on cells and buttons, typing,
// the messages answered, with the stored rows checked after each step.
#include "support/MainWindowClicks.h"
#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/mdiMainForm.h"
#include "overview/OverviewEquipmentPanel.h"
#include "overview/OverviewRegistration.h"
#include "overview/mdiOverview.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"
#include "support/WholeColumns.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

const QString kDuplicateTags = "ERROR:  Tag numbers are not unique";
const QString kFinishRow = "Finish the added row first by clicking [Confirm] or [Cancel].";
const QString kGoToSubEquipment = "Please add serial and tagnumbers for this equipments' sub-equipment(s). "
                                  "You are now directed to the first sub-equipment of this equipment.";

// SPIR 1 of project P1: main equipment 10 with units P-101 to P-103 and its sub-equipment 12 with one
// unit under each; main equipment 20 with unit Q-201.
class UnitGridEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = cdata().dbCurrent;
        db->execute("INSERT INTO Project (ProjectCode, ProjectName, Operating) VALUES ('P1', 'Plant', 'OpCo')");
        db->execute("INSERT INTO COMPANY (COMPANYID, Name, FocalPoint) VALUES (1, 'Acme', 'John')");
        db->execute("INSERT INTO ObjectType (ObjType, ObjText) VALUES ('PMP', 'Pump')");
        db->execute("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip, EquipmSuppl, FocalPointSuppl, "
                    "PurchaseOrder) VALUES (1, 'P1', 'R1', 'Pump skid', 1, 'Jane', 'PO-12345')");
        db->execute("INSERT INTO HistSpir (SPIRID, Hist_Project, Hist_Oper_Company) VALUES (1, 'Proj X', 'Oper Y')");
        db->execute("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, EquipManuf, "
                    "NumberUnits, ObjectType, BulkIndicator) VALUES "
                    "(10, 1, 10, 'Pump', 'A', 1, 3, 'PMP', 0), (12, 1, 10, 'Motor', 'M', 1, 1, 'PMP', 0), "
                    "(20, 1, 20, 'Fan', 'F', 1, 1, 'PMP', 0)");
        db->execute("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber, ParentID) VALUES "
                    "(1, 10, 'S1', 'P-101', NULL), (2, 10, 'S2', 'P-102', NULL), (3, 10, 'S3', 'P-103', NULL), "
                    "(4, 12, 'M1', 'P-101', 1), (5, 12, 'M2', 'P-102', 2), (6, 12, 'M3', 'P-103', 3), "
                    "(7, 20, 'F1', 'Q-201', NULL)");
        // In the main window as in the program: the child's frame takes part in the focus changes.
        overview = new mdiOverview;
        cdata().strProjectCode = "P1";
        ASSERT_TRUE(test::ShowInMainWindow(main, overview));
        tree = overview->SpirTreeView();
        grid = overview->fraEquipment->grdEquipSerNumbers;
        editor = overview->fraEquipment->txtEquipSerNumbers;
    }
    void TearDown() override { delete overview; }

    void select(const QString& key)
    {
        tree->Node("S1").setExpanded(true);
        tree->Node(key).EnsureVisible();
        tree->setSelectedItem(tree->Node(key));
        overview->SpirTreeView_Click();
    }
    // A click into the middle of a cell, delivered to the main window.
    void clickCell(int row, int col)
    {
        const QPoint middle(ui::twipsToPixels(grid->ColPos(col) + grid->ColWidth(col) / 2) - grid->viewport()->x(),
                            ui::twipsToPixels(grid->RowPos(row) + grid->RowHeight(row) / 2) - grid->viewport()->y());
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, grid->viewport()->mapTo(&main, middle));
    }
    void clickNode(const QString& key)
    {
        tree->Node(key).EnsureVisible();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->Node(key).item()).center());
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    // The units of an equipment as "serial tag" in stored order, and the stored number of units.
    QStringList units(int equipId) const
    {
        QStringList list;
        for (db::Recordset rs = db->openRecordset(QString("SELECT SerialNumber, TAGNumber FROM SerialSpirEquip "
                                                          "WHERE SpirEquipID = %1 ORDER BY SerialID")
                                                      .arg(equipId));
             !rs.eof(); rs.moveNext())
            list << rs.field(0).toString() + " " + rs.field(1).toString();
        return list;
    }
    int numberUnits(int equipId) const
    {
        return test::Scalar(*db, "SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = ?", {equipId}).toInt();
    }
    bool pending() const { return overview->fraEquipment->cmdConfirmSerial->isVisibleTo(overview); }
    bool editingAt(int row, int col) const
    {
        return editor->isVisible() && editor->hasFocus() && grid->Row() == row && grid->Col() == col;
    }

    test::TestSession session;
    std::shared_ptr<db::Database> db;
    mdiMainForm main;
    QPointer<mdiOverview> overview;
    ui::TreeView* tree = nullptr;
    ui::FlexGrid* grid = nullptr;
    ui::TextBox* editor = nullptr;
    const QStringList storedUnits10 = {"S1 P-101", "S2 P-102", "S3 P-103"};
};

TEST_F(UnitGridEditing, MovingWithinThePendingRowAndARefusedConfirmKeepTheRowPending)
{
    test::ScriptedDialogs dialogs;
    select("E10");
    click(overview->fraEquipment->cmdAddSerial);
    ASSERT_TRUE(editingAt(1, 1));
    type("S-4");
    // Another cell of the pending row: no message, the editor moves there.
    for (int attempt = 0; attempt < 3; ++attempt) {
        clickCell(1, 2);
        ASSERT_TRUE(editingAt(1, 2)) << attempt;
        clickCell(1, 1);
        ASSERT_TRUE(editingAt(1, 1)) << attempt;
    }
    clickCell(1, 2);
    type("P-101");
    EXPECT_EQ(grid->TextMatrix(1, 1), "S-4");

    // A tag already used: the row stays pending, the editor reopens on it and nothing is stored.
    dialogs.expectMsgBox(kDuplicateTags, ui::vbOKCancel | ui::vbInformation, ui::vbOK);
    click(overview->fraEquipment->cmdConfirmSerial);
    EXPECT_TRUE(pending());
    EXPECT_FALSE(overview->fraEquipment->cmdAddSerial->isEnabled());
    EXPECT_TRUE(editingAt(1, 2));
    EXPECT_EQ(units(10), storedUnits10);
    EXPECT_EQ(numberUnits(10), 3);

    // A tag too short: refused the same way.
    editor->selectAll();
    type("P4");
    dialogs.expectMsgBox("Tag number(s) must be at least 3 characters long.\r\nTag number is incorrect on [Row = "
                         "1].\r\n\r\nThe changes will not be saved!",
                         ui::vbExclamation, ui::vbOK);
    click(overview->fraEquipment->cmdConfirmSerial);
    EXPECT_TRUE(pending());
    EXPECT_TRUE(editingAt(1, 2));
    EXPECT_EQ(units(10), storedUnits10);

    // The panel's OK while the row is pending: the row asks to be finished first, and the panel's save
    // does not count it.
    editor->selectAll();
    type("P-104");
    dialogs.expectMsgBox(kFinishRow, ui::vbInformation, ui::vbOK);
    click(overview->cmdOK);
    dialogs.verify();
    EXPECT_TRUE(pending());
    EXPECT_EQ(units(10), storedUnits10);
    EXPECT_EQ(numberUnits(10), 3);

    // Confirmed, the row is stored with its sub-unit and counted.
    dialogs.expectMsgBox(kGoToSubEquipment, ui::vbInformation, ui::vbOK);
    click(overview->fraEquipment->cmdConfirmSerial);
    EXPECT_FALSE(pending());
    EXPECT_EQ(units(10), storedUnits10 + QStringList{"S-4 P-104"});
    EXPECT_EQ(numberUnits(10), 4);
    EXPECT_EQ(units(12).size(), 4);
}

TEST_F(UnitGridEditing, TheEditorNeverOutlivesTheNodeItWasOpenedOn)
{
    test::ScriptedDialogs dialogs;
    select("E20");
    click(overview->fraEquipment->cmdAddSerial);
    type("S-9");
    clickCell(1, 2);
    type("Q-201");
    dialogs.expectMsgBox(kDuplicateTags, ui::vbOKCancel | ui::vbInformation, ui::vbOK);
    click(overview->fraEquipment->cmdConfirmSerial);
    ASSERT_TRUE(editingAt(1, 2));
    editor->selectAll();
    type("Q-202");

    // Another equipment clicked while the editor is open: the edit goes with the row it was made on.
    dialogs.expectMsgBox(kFinishRow, ui::vbInformation, ui::vbOK);
    dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    clickNode("E10");
    ASSERT_EQ(overview->shownKey(), "E10");
    dialogs.verify();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(pending());
    click(overview->cmdOK);
    EXPECT_EQ(units(10), storedUnits10);
    EXPECT_EQ(units(20), QStringList{"F1 Q-201"});
    EXPECT_EQ(numberUnits(20), 1);
    EXPECT_EQ(numberUnits(10), 3);
}

TEST_F(UnitGridEditing, CancelDropsAnEmptyRowWithoutAQuestion)
{
    test::ScriptedDialogs dialogs;
    select("E10");
    click(overview->fraEquipment->cmdAddSerial);
    click(overview->fraEquipment->cmdCancelSerial);
    EXPECT_FALSE(pending());
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(overview->fraEquipment->txtEquipNumber->Text(), "3");
    EXPECT_EQ(units(10), storedUnits10);
    EXPECT_EQ(numberUnits(10), 3);

    // With values typed in, the question comes.
    click(overview->fraEquipment->cmdAddSerial);
    type("S-5");
    dialogs.expectMsgBox("Are you sure you want to delete S-5 :  ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    click(overview->fraEquipment->cmdCancelSerial);
    EXPECT_FALSE(pending());
    EXPECT_EQ(units(10), storedUnits10);
    EXPECT_EQ(numberUnits(10), 3);
}

TEST_F(UnitGridEditing, ExitingTheProgramAsksTheOverviewFirst)
{
    test::ScriptedDialogs dialogs;
    select("E10");
    overview->fraEquipment->txtEquipModel->setText("Pump mk2");
    grid->setTextMatrix(1, 2, QString(31, 'T')); // longer than the column takes: the save is refused
    overview->makeDirty();

    const QString exitQuestion = "Are you sure you want to exit Quorvel ?";
    const QString keepQuestion = "Do you want to keep the changes ?";
    dialogs.expectMsgBox(exitQuestion, ui::vbYesNo | ui::vbExclamation, ui::vbYes);
    dialogs.expectMsgBox(keepQuestion, ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    dialogs.expectMsgBox("An error ocurred while updating the database, please try again", ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(main.close());
    dialogs.verify();
    EXPECT_TRUE(main.isVisible());
    ASSERT_TRUE(overview && overview->isVisible());
    EXPECT_EQ(db->openRecordset("SELECT EquipModel FROM SPIREQUIP WHERE SPIREQUIPID = 10").field(0).toString(), "Pump");

    grid->setTextMatrix(1, 2, "P-109");
    dialogs.expectMsgBox(exitQuestion, ui::vbYesNo | ui::vbExclamation, ui::vbYes);
    dialogs.expectMsgBox(keepQuestion, ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    EXPECT_TRUE(main.close());
    EXPECT_EQ(db->openRecordset("SELECT EquipModel FROM SPIREQUIP WHERE SPIREQUIPID = 10").field(0).toString(),
              "Pump mk2");
    EXPECT_EQ(units(10), (QStringList{"S1 P-109", "S2 P-102", "S3 P-103"}));
}

const QString kKeepChanges = "Do you want to keep the changes ?";

// A command that saves the panel and leaves the cell editor open: a key, or else a menu item clicked; and
// the questions it asks.
struct SaveWithEditorOpen {
    const char* name;
    Qt::Key key = Qt::Key_unknown;
    const char* menu = nullptr;
    const char* item = nullptr;
    QList<std::pair<QString, int>> questions; // text and style, each answered Yes
};

std::ostream& operator<<(std::ostream& out, const SaveWithEditorOpen& save)
{
    return out << save.name;
}

const SaveWithEditorOpen kSavesWithEditorOpen[] = {
    {.name = "F5", .key = Qt::Key_F5, .questions = {{kKeepChanges, ui::vbYesNo | ui::vbQuestion}}},
    {.name = "FileExit",
     .menu = "mnuFile",
     .item = "mnuExit",
     .questions = {{"Are you sure you want to exit Quorvel ?", ui::vbYesNo | ui::vbExclamation},
                   {kKeepChanges, ui::vbYesNo | ui::vbQuestion}}},
};

class UnitGridSaveWithEditorOpen : public UnitGridEditing, public ::testing::WithParamInterface<SaveWithEditorOpen> {
protected:
    void SetUp() override
    {
        UnitGridEditing::SetUp();
        RegisterOverview(main);
    }
    void clickMenuItem(const QString& menu, const QString& item) { test::ClickMenuItem(main, menu, item); }
};

// A tag typed into a cell and the panel saved without leaving the cell: every key typed is stored.
TEST_P(UnitGridSaveWithEditorOpen, StoresEveryKeyTyped)
{
    const SaveWithEditorOpen& save = GetParam();
    test::ScriptedDialogs dialogs;
    select("E10");
    clickCell(1, 2);
    ASSERT_TRUE(editingAt(1, 2));
    type("ESC2");
    for (const auto& [text, style] : save.questions)
        dialogs.expectMsgBox(text, style, ui::vbYes);
    if (save.menu)
        clickMenuItem(save.menu, save.item);
    else
        QTest::keyClick(main.windowHandle(), save.key);
    dialogs.verify();
    EXPECT_EQ(test::Scalar(*db, "SELECT TAGNumber FROM SerialSpirEquip WHERE SerialID = 1").toString().toStdString(),
              "ESC2");
}

INSTANTIATE_TEST_SUITE_P(All, UnitGridSaveWithEditorOpen, ::testing::ValuesIn(kSavesWithEditorOpen),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Enter and Escape in a cell's editor press none of the overview's buttons, with the panel changed: Enter ends the
// edit, the cell stored and the focus on the grid, and the panel's change is kept unsaved; Escape leaves the editor
// open with what was typed, and the overview open.
TEST_F(UnitGridEditing, EnterAndEscapeInACellsEditorPressNoButton)
{
    test::ScriptedDialogs dialogs; // any box fails the test
    select("E10");
    overview->fraEquipment->txtEquipModel->setText("Pump mk2");
    clickCell(1, 2);
    ASSERT_TRUE(editingAt(1, 2));
    type("P-109");
    QTest::keyClick(main.windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(units(10), (QStringList{"S1 P-109", "S2 P-102", "S3 P-103"}));
    EXPECT_EQ(test::Scalar(*db, "SELECT EquipModel FROM SPIREQUIP WHERE SPIREQUIPID = 10").toString(), "Pump");
    EXPECT_TRUE(overview->bDirty);

    clickCell(2, 2);
    ASSERT_TRUE(editingAt(2, 2));
    type("P-110");
    QTest::keyClick(main.windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(overview);
    EXPECT_TRUE(editingAt(2, 2));
    EXPECT_EQ(editor->Text(), "P-110");
    dialogs.verify();
}

TEST_F(UnitGridEditing, NumbersShowWholeAsStoredAndAsTyped)
{
    test::ScriptedDialogs dialogs;
    db->execute("UPDATE SerialSpirEquip SET TAGNumber = 'P-101-WWWWWWWWWWWWW' WHERE SerialID = 1");
    select("E10");
    test::ExpectWholeColumns(*grid, false);

    clickCell(2, 1);
    ASSERT_TRUE(editingAt(2, 1));
    type("WWWWWWWWWWWWWWWWWWWWWW");
    clickCell(3, 1);
    EXPECT_EQ(grid->TextMatrix(2, 1), "WWWWWWWWWWWWWWWWWWWWWW");
    test::ExpectWholeColumns(*grid, false);
}
