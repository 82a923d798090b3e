/*
 * Drives the window for new equipment from opening to the stored rows, with a fake overview and
 * scripted answers for message boxes. An S key opens it for a main equipment in that SPIR, an E
 * key for a sub-equipment. OK on the first step checks model, type and count, then shows the unit
 * grid or, for a bulk item, stores at once. OK on the grid checks the tags, takes an id, stores
 * equipment and units, updates the tree and empties the window. An open window keeps its first
 * key, so tests unload it before opening another.
 */
#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/mdiMainForm.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "records/EquipmentFirstStep.h"
#include "records/EquipmentHiddenFields.h"
#include "records/EquipmentSelectionArea.h"
#include "records/EquipmentUnitsFrame.h"
#include "records/Records.h"
#include "records/mdiEquipNumbers.h"
#include "records/mdiEquipment.h"
#include "support/FakeOverview.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"
#include "support/ScopedLocale.h"
#include "support/WholeColumns.h"
#include "support/WholeControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// SPIR 1 (supplier Borg) with main equipment 10 "P-100 - A" whose three units were stored in the order
// of their ids 7, 5, 6 with the tags "T-7", "T-5" and "T-6"; SPIR 2 without a supplier. The overview is
// open with SPIR 1 selected.
class EquipmentWindow : public ::testing::Test {
protected:
    // Ids in the expectations follow from these rows: the highest equipment id is 10, so the first
    // one stored through the window becomes 11.
    void SetUp() override
    {
        db().execute(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')"));
        db().execute(QStringLiteral("INSERT INTO COMPANY (Name) VALUES ('Acme'), ('Borg')"));
        borg = scalar(QStringLiteral("SELECT COMPANYID FROM COMPANY WHERE Name = 'Borg'")).toInt();
        db().execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, EquipmSuppl, SupplRef) VALUES "
                                    "(1, '####', ?, 'R1'), (2, '####', NULL, 'R2')"),
                     {borg});
        db().execute(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, "
                                    "NumberUnits) VALUES (10, 1, 10, 'P-100', 'A', 3)"));
        // The insertion order differs from the id order, so a grid sorted by id (T-5, T-6, T-7)
        // can be told from one in the order of insertion.
        db().execute(QStringLiteral("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber) "
                                    "VALUES (7, 10, 's7', 'T-7'), (5, 10, 's5', 'T-5'), (6, 10, 's6', 'T-6')"));
        db().execute(QStringLiteral("DELETE FROM Rec_Config_ID")); // rebuilt from the ids in use
        overview = new FakeOverview;
        overview->RefreshTree(true);
        int spir = 1;
        overview->buildOneSpir(spir, QStringLiteral("S1"));
        // Drops the calls made by the set-up, so that a test sees only those that come after it.
        overview->calls.clear();
    }
    void TearDown() override
    {
        // The windows go before the overview, which is left out of the unload because it is
        // deleted by hand next.
        ui::UnloadForms(QStringLiteral("mdi"), {QStringLiteral("mdiOverview")});
        delete overview;
    }

    static db::Database& db() { return *cdata().dbCurrent; }
    static QVariant scalar(const QString& sql, const QVariantList& params = {}) { return Scalar(db(), sql, params); }
    // Gives one text per unit as serial, tag, parent tag and parent unit id. A null parent id is
    // written out as null, so it cannot be mistaken for an empty value.
    static QStringList units(int equipId)
    {
        QStringList rows;
        db::Recordset rs = db().openRecordset(
            QStringLiteral("SELECT SerialNumber, TAGNumber, OperatorEquipNumber, ParentID FROM SerialSpirEquip "
                           "WHERE SpirEquipID = ? ORDER BY SerialID"),
            {equipId});
        for (; !rs.eof(); rs.moveNext())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(),
                             rs.field(3).isNull() ? QStringLiteral("null") : rs.field(3).toString());
        return rows;
    }
    static void fill(mdiEquipment* form, const QString& model, const QString& type, const QString& count)
    {
        form->firstStep->txtEquipModel->setText(model);
        form->firstStep->txtEquipType->setText(type);
        form->firstStep->txtNumOfUnits->setText(count);
    }
    // Row 0 holds the headings, so reading starts at 1. Column 3 is read only when the grid has
    // one; for a main equipment it is there but empty.
    static QStringList gridRows(const mdiEquipment* form)
    {
        QStringList rows;
        const ui::FlexGrid* grid = form->fraSerialGrid->grdSerialGrid;
        for (int r = 1; r < grid->Rows(); ++r)
            rows << QStringLiteral("%1|%2|%3")
                        .arg(grid->TextMatrix(r, 1), grid->TextMatrix(r, 2),
                             grid->Cols() > 3 ? grid->TextMatrix(r, 3) : QString());
        return rows;
    }

    TestSession session;
    ScriptedDialogs dialogs;
    FakeOverview* overview = nullptr;
    int borg = 0;
};

TEST_F(EquipmentWindow, ModeFollowsTheKeyAndAnOpenWindowKeepsItsContext)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    EXPECT_EQ(form->windowTitle(), "Equipment");
    EXPECT_EQ(form->firstStep->lblNoOfUnits->text(), "&Number of units:");
    // The supplier of the SPIR is proposed as manufacturer; for a sub-equipment it is the supplier
    // of the SPIR the parent lies in.
    EXPECT_EQ(form->firstStep->cmbEquipManuf->Text(), "Borg");
    EXPECT_EQ(form->focusWidget(), form->firstStep->txtEquipModel);
    EXPECT_EQ(form->fraSerialGrid->grdSerialGrid->Cols(), 4);

    form->firstStep->txtEquipModel->setText(QStringLiteral("typed"));
    // The second key is ignored while the window is open: the same window comes back with S1 and
    // the typed text, so unfinished input is not lost.
    EXPECT_EQ(OpenEquipmentWindow(QStringLiteral("E10")), form);
    EXPECT_EQ(form->parentpart, "S1");
    EXPECT_EQ(form->firstStep->txtEquipModel->Text(), "typed");
    ui::UnloadForm(form);

    form = OpenEquipmentWindow(QStringLiteral("E10"));
    EXPECT_EQ(form->windowTitle(), "Sub-equipment");
    EXPECT_EQ(form->firstStep->lblNoOfUnits->text(), "&No. of units per main equipment:");
    EXPECT_EQ(form->firstStep->cmbEquipManuf->Text(), "Borg");
    // A sub-equipment gets one more column, for the tag of the parent unit.
    EXPECT_EQ(form->fraSerialGrid->grdSerialGrid->Cols(), 5);
    EXPECT_EQ(form->fraSerialGrid->grdSerialGrid->TextMatrix(0, 3), "ParentTAG");
}

TEST_F(EquipmentWindow, WithoutAKeyTheTreeSelectionIsTheParent)
{
    overview->tree->Node(QStringLiteral("E10")).setSelected(true);
    mdiEquipment* form = OpenEquipmentWindow(QString());
    EXPECT_EQ(form->parentpart, "E10");
    EXPECT_EQ(form->windowTitle(), "Sub-equipment");
    ui::UnloadForm(form);

    // A spare-part line is no place for equipment.
    overview->tree->Add(QStringLiteral("E10"), ui::TreeView::tvwChild, QStringLiteral("A3"), QStringLiteral("line"))
        .setSelected(true);
    form = OpenEquipmentWindow(QString());
    fill(form, QStringLiteral("Fan"), QStringLiteral("F"), QStringLiteral("1"));
    dialogs.expectMsgBox(QStringLiteral("Please build a SPIR first before adding an equipment"), ui::vbInformation,
                         ui::vbOK);
    form->firstStep->cmdOkfirst->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIREQUIP")).toInt(), 1);
}

TEST_F(EquipmentWindow, EmptyFieldsAreListedAndTheFocusEndsOnTheManufacturer)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S2"));
    EXPECT_EQ(form->firstStep->cmbEquipManuf->ListIndex(), -1);
    EXPECT_EQ(form->focusWidget(), form->firstStep->cmbEquipManuf);
    // Moves the focus away first; otherwise the check after the click would pass without the
    // refused OK having moved it.
    form->firstStep->txtEquipModel->setFocus();
    dialogs.expectMsgBox(QStringLiteral("The following field(s) are required or incorrect: \n"
                                        "Equipment manufacturer\nEquipment description\nManuf. Model/Type No.\n"
                                        "Number of units.\n"),
                         ui::vbInformation, ui::vbOK);
    form->firstStep->cmdOkfirst->click();
    EXPECT_EQ(form->focusWidget(), form->firstStep->cmbEquipManuf);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIREQUIP")).toInt(), 1);
}

TEST_F(EquipmentWindow, UnitsTakeDigitsOnly)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    form->firstStep->txtNumOfUnits->setFocus();
    // Sent as key presses, since a text set by code does not go through the key handling: of 1, a,
    // - and 2 only the digits stay.
    QTest::keyClicks(form->firstStep->txtNumOfUnits, QStringLiteral("1a-2"));
    EXPECT_EQ(form->firstStep->txtNumOfUnits->Text(), "12");
}

TEST_F(EquipmentWindow, ModelAndTypeMustBeNewInTheSpirAsStored)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    // The blanks are trimmed before the comparison, so this pair equals the stored P-100 and A.
    fill(form, QStringLiteral("  P-100"), QStringLiteral(" A "), QStringLiteral("1"));
    dialogs.expectMsgBox(QStringLiteral("The selected SPIR already contains an equipment of this model and type"),
                         ui::vbInformation, ui::vbOK);
    form->firstStep->cmdOkfirst->click();
    // isVisibleTo asks whether the frame would show if the form did, so the answer does not depend
    // on the form being on screen.
    EXPECT_FALSE(form->fraSerialGrid->isVisibleTo(form));
    ui::UnloadForm(form);

    // As sub-equipment the same pair is accepted.
    form = OpenEquipmentWindow(QStringLiteral("E10"));
    fill(form, QStringLiteral("P-100"), QStringLiteral("A"), QStringLiteral("1"));
    form->firstStep->cmdOkfirst->click();
    EXPECT_TRUE(form->fraSerialGrid->isVisibleTo(form));
}

TEST_F(EquipmentWindow, MainEquipmentIsStoredWithOneUnitPerGridRow)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    fill(form, QStringLiteral(" O'Neil pump "), QStringLiteral("X|1"), QStringLiteral("3"));
    form->firstStep->txtEquipSerial->setText(QStringLiteral("AB"));
    form->firstStep->txtDocumentName->setText(QStringLiteral(" doc.pdf "));
    form->firstStep->cmdOkfirst->click();
    ASSERT_TRUE(form->fraSerialGrid->isVisibleTo(form));
    // The default serial is put into each row with a leading blank, while the empty default tag
    // leaves its cell without one.
    EXPECT_EQ(gridRows(form), QStringList({" AB||", " AB||", " AB||"}));
    EXPECT_EQ(overview->selectedKey().format(), "S1");

    // The tags get blanks on both sides, which must be gone from the stored units.
    for (int r = 1; r <= 3; ++r)
        form->fraSerialGrid->grdSerialGrid->setTextMatrix(r, 2, QStringLiteral(" TAG-%1 ").arg(r));
    form->fraSerialGrid->cmdOK->click();

    const int id = scalar(QStringLiteral("SELECT MAX(SPIREQUIPID) FROM SPIREQUIP")).toInt();
    EXPECT_EQ(id, 11);
    const db::Recordset row = db().openRecordset(QStringLiteral("SELECT * FROM SPIREQUIP WHERE SPIREQUIPID = 11"));
    EXPECT_EQ(row.field(QStringLiteral("SPIRID")).toInt(), 1);
    EXPECT_EQ(row.field(QStringLiteral("ParentEquip")).toInt(), 11);
    EXPECT_EQ(row.field(QStringLiteral("EquipModel")).toString(), "O'Neil pump");
    EXPECT_EQ(row.field(QStringLiteral("EquipType")).toString(), "X 1");
    // The document name is stored as typed, whereas the model loses its outer blanks.
    EXPECT_EQ(row.field(QStringLiteral("PathToDoc")).toString(), " doc.pdf ");
    EXPECT_EQ(row.field(QStringLiteral("EquipManuf")).toInt(), borg);
    EXPECT_EQ(row.field(QStringLiteral("NumberUnits")).toInt(), 3);
    EXPECT_EQ(row.field(QStringLiteral("bulkIndicator")).toInt(), 0);
    EXPECT_EQ(units(11), QStringList({"AB|TAG-1||null", "AB|TAG-2||null", "AB|TAG-3||null"}));

    // The tree shows the new equipment and the window is empty for the next one under the same SPIR.
    EXPECT_EQ(overview->selectedKey().format(), "E11");
    EXPECT_TRUE(overview->calls.contains("UpdateTreeKey E11"));
    EXPECT_FALSE(form->fraSerialGrid->isVisibleTo(form));
    EXPECT_EQ(form->firstStep->txtEquipModel->Text(), "");
    EXPECT_EQ(form->firstStep->txtNumOfUnits->Text(), "");
    EXPECT_EQ(form->firstStep->cmbEquipManuf->Text(), "Borg");
    EXPECT_EQ(form->parentpart, "S1");

    // The next equipment with as many units gets its own defaults in every row.
    fill(form, QStringLiteral("Second pump"), QStringLiteral("X2"), QStringLiteral("3"));
    form->firstStep->txtEquipTag->setText(QStringLiteral("P-2"));
    form->firstStep->cmdOkfirst->click();
    // The count is 3 again, yet the serials and tags of the stored pump must not come back. Typed
    // cells survive a Cancel with the same count, but not a save.
    EXPECT_EQ(gridRows(form), QStringList({"| P-2|", "| P-2|", "| P-2|"}));
}

TEST_F(EquipmentWindow, SubEquipmentRowsPairWithParentUnitsInIdOrder)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("E10"));
    fill(form, QStringLiteral("Motor"), QStringLiteral("M1"), QStringLiteral("2"));
    form->firstStep->txtEquipTag->setText(QStringLiteral("M"));
    form->firstStep->cmdOkfirst->click();
    // Three parent units times 2 gives 6 rows, grouped by parent in the order of the ids 5, 6 and
    // 7.
    EXPECT_EQ(gridRows(form), QStringList({"| M|T-5", "| M|T-5", "| M|T-6", "| M|T-6", "| M|T-7", "| M|T-7"}));
    // CellBackColor reads the current cell, so row and column are set before the colour is
    // checked.
    form->fraSerialGrid->grdSerialGrid->setRow(3);
    form->fraSerialGrid->grdSerialGrid->setCol(3);
    EXPECT_EQ(form->fraSerialGrid->grdSerialGrid->CellBackColor(), QColor(212, 208, 200));

    const QStringList tags = {"M-51", "M-52", "M-61", "M-62", "M-71", "M-72"};
    for (int r = 1; r <= 6; ++r)
        form->fraSerialGrid->grdSerialGrid->setTextMatrix(r, 2, tags.at(r - 1));
    // Changes only the parent tag of the last row. The stored link must still be unit 7, since the
    // pairing goes by the row and not by this text.
    form->fraSerialGrid->grdSerialGrid->setTextMatrix(6, 3, QStringLiteral("edited"));
    form->fraSerialGrid->cmdOK->click();

    EXPECT_EQ(scalar(QStringLiteral("SELECT ParentEquip FROM SPIREQUIP WHERE SPIREQUIPID = 11")).toInt(), 10);
    // The window was opened with E10 alone; the SPIR comes from the parent equipment.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SPIRID FROM SPIREQUIP WHERE SPIREQUIPID = 11")).toInt(), 1);
    EXPECT_EQ(units(11), QStringList({"-|M-51|T-5|5", "-|M-52|T-5|5", "-|M-61|T-6|6", "-|M-62|T-6|6", "-|M-71|T-7|7",
                                      "-|M-72|edited|7"}))
        << "an empty serial number is stored as \"-\"";
}

TEST_F(EquipmentWindow, ShortOrRepeatedTagsStopTheSaveBeforeAnIdIsTaken)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    fill(form, QStringLiteral("Fan"), QStringLiteral("F"), QStringLiteral("2"));
    form->firstStep->cmdOkfirst->click();
    // Read before the save, to show below that a refused save does not use up an id.
    const QVariant counter = scalar(QStringLiteral("SELECT SpirEquipID FROM Rec_Config_ID"));
    // T1 has two characters, one short of the minimum.
    form->fraSerialGrid->grdSerialGrid->setTextMatrix(1, 2, QStringLiteral("T1"));
    form->fraSerialGrid->grdSerialGrid->setTextMatrix(2, 2, QStringLiteral("TAG-2"));
    dialogs.expectMsgBox(QStringLiteral("Tag number(s) must be at least 3 characters long.\r\n"
                                        "Tag number is incorrect on [Row = 1].\r\n\r\n"
                                        "Please change the incorrect values."),
                         ui::vbExclamation, ui::vbOK);
    form->fraSerialGrid->cmdOK->click();

    // Without its leading blank this equals the tag of row 2.
    form->fraSerialGrid->grdSerialGrid->setTextMatrix(1, 2, QStringLiteral(" TAG-2"));
    // The box is answered with OK and the save still stops, so OK does not accept the duplicate
    // here.
    dialogs.expectMsgBox(QStringLiteral("ERROR:  Tag Number not unique"), ui::vbOKCancel | ui::vbInformation, ui::vbOK);
    form->fraSerialGrid->cmdOK->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIREQUIP")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SpirEquipID FROM Rec_Config_ID")), counter);
    EXPECT_TRUE(form->fraSerialGrid->isVisibleTo(form));
}

TEST_F(EquipmentWindow, EnterOnTheGridEditsTheRowInTheUnitDialog)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    fill(form, QStringLiteral("Fan"), QStringLiteral("F"), QStringLiteral("2"));
    form->firstStep->cmdOkfirst->click();
    form->fraSerialGrid->grdSerialGrid->setRow(2);
    // Has to be queued before the key press: keyClick does not return until the dialog is closed,
    // and the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<mdiEquipNumbers*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->txtEquipSerialNo->setText(QStringLiteral("SN-2"));
        dialog->txtEQUIPTagNo->setText(QStringLiteral("TAG-2"));
        dialog->cmdOK->click();
    });
    QTest::keyClick(form->fraSerialGrid->grdSerialGrid, Qt::Key_Return);
    // The dialog writes its numbers with a leading blank, and only into the chosen row 2.
    EXPECT_EQ(gridRows(form), QStringList({"||", " SN-2| TAG-2|"}));
    EXPECT_TRUE(form->fraSerialGrid->isVisibleTo(form)) << "Enter on the grid does not press OK";
}

TEST_F(EquipmentWindow, FromTheKeyboardEnterGoesToTheUnitsAndOpensTheFirstUnit)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    fill(form, QStringLiteral("Fan"), QStringLiteral("F"), QStringLiteral("2"));
    form->activateWindow();
    // The application has no focus widget while none of its windows is active, so the focus check
    // below needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->firstStep->txtNumOfUnits->setFocus();
    // Enter in the count field works like a click on OK, and the grid takes the focus with row 1
    // as its current row.
    QTest::keyClick(form->firstStep->txtNumOfUnits, Qt::Key_Return);
    ASSERT_TRUE(form->fraSerialGrid->isVisibleTo(form));
    ASSERT_EQ(QApplication::focusWidget(), form->fraSerialGrid->grdSerialGrid);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<mdiEquipNumbers*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->txtEquipSerialNo->setText(QStringLiteral("SN-1"));
        dialog->txtEQUIPTagNo->setText(QStringLiteral("TAG-1"));
        dialog->cmdOK->click();
    });
    QTest::keyClick(form->fraSerialGrid->grdSerialGrid, Qt::Key_Return);
    EXPECT_EQ(gridRows(form), QStringList({" SN-1| TAG-1|", "||"}));
}

TEST_F(EquipmentWindow, BulkItemIsStoredAtOnceAndTheTreeGoesBack)
{
    // The tree stands on E10 while the window is opened for S1, so the test can see that a bulk
    // save goes back to the earlier selection.
    overview->tree->Node(QStringLiteral("E10")).setSelected(true);
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    fill(form, QStringLiteral("Gaskets"), QStringLiteral("G"), QStringLiteral("4"));
    // Ticking the box puts - into the serial and turns the tag field white; the save unticks it
    // and brings the tinted colour back.
    form->firstStep->chkBulk->setChecked(true);
    EXPECT_EQ(form->firstStep->txtEquipSerial->Text(), "-");
    EXPECT_EQ(form->firstStep->txtEquipTag->BackColor(), QColor(255, 255, 255));
    form->firstStep->cmdOkfirst->click();

    EXPECT_EQ(scalar(QStringLiteral("SELECT bulkIndicator FROM SPIREQUIP WHERE SPIREQUIPID = 11")).toInt(), -1);
    // Four units are stored without a visit to the grid, with - in the three text columns and no
    // parent unit.
    EXPECT_EQ(units(11), QStringList({"-|-|-|null", "-|-|-|null", "-|-|-|null", "-|-|-|null"}));
    EXPECT_FALSE(form->firstStep->chkBulk->isChecked());
    EXPECT_EQ(form->firstStep->txtEquipTag->BackColor(), QColor(235, 240, 250));
    EXPECT_EQ(form->firstStep->txtEquipModel->Text(), "");
    EXPECT_EQ(overview->selectedKey().format(), "E10");
    EXPECT_EQ(overview->calls.last(), "ShowOverviewDetails E10");
}

// The selection area, the object type, the order reference and the advisor's fields are there and never
// shown; the selection follows the key the window was opened for, and a save empties them all.
TEST_F(EquipmentWindow, HiddenSelectionAndAdvisorFieldsFollowTheKey)
{
    db().execute(QStringLiteral("UPDATE SPIR SET SPIRDescrip = 'Pumps', LastRevision = 3 WHERE SPIRID = 1"));
    db().execute(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, "
                                "NumberUnits, EquipOrderRef) VALUES (12, 1, 12, 'Fan', 'F', 1, 'OR-1')"));
    db().execute(QStringLiteral("DELETE FROM DEFAULTS"));
    // This is the only row, so its currency is what the caption beside the penalty costs must
    // show.
    db().execute(QStringLiteral("INSERT INTO DEFAULTS (Currency) VALUES ('EUR')"));
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    // Visibility is asked relative to the form, so a field inside a hidden frame counts as hidden
    // too.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             form->selectionArea->OptSpir, form->selectionArea->optEquipment, form->selectionArea->cmbSpirDesc, form->selectionArea->cmbEqTag, form->selectionArea->lblSpirSuppRef,
             form->selectionArea->lblSpirRevision, form->selectionArea->lblEqOrderref, form->hiddenFields->lblObjType, form->hiddenFields->txtObjectType, form->hiddenFields->cmdObjectType,
             form->hiddenFields->Label32, form->hiddenFields->txtEquipOrderRef, form->hiddenFields->frmAdvisor, form->hiddenFields->txtPenaltyCosts, form->hiddenFields->lblPenCosts})
        EXPECT_FALSE(hidden->isVisibleTo(form)) << hidden->objectName().toStdString();
    // An S key selects the SPIR choice and leaves the equipment list disabled; the E key further
    // down turns this round.
    EXPECT_TRUE(form->selectionArea->OptSpir->isChecked());
    EXPECT_TRUE(form->selectionArea->cmbSpirDesc->isEnabled());
    EXPECT_FALSE(form->selectionArea->cmbEqTag->isEnabled());
    EXPECT_EQ(form->selectionArea->cmbSpirDesc->Text(), "Pumps");
    EXPECT_EQ(form->selectionArea->lblSpirRevision->text(), "3");
    EXPECT_EQ(form->selectionArea->lblSpirSuppRef->text(), "R1");
    EXPECT_FALSE(form->hiddenFields->txtObjectType->isEnabled());
    EXPECT_EQ(form->hiddenFields->txtPenaltyCosts->Text(), "0");
    EXPECT_EQ(form->hiddenFields->lblPenCosts->text(), "EUR");
    ui::UnloadForm(form);

    form = OpenEquipmentWindow(QStringLiteral("E12"));
    EXPECT_TRUE(form->selectionArea->optEquipment->isChecked());
    EXPECT_FALSE(form->selectionArea->cmbSpirDesc->isEnabled());
    EXPECT_EQ(form->selectionArea->cmbEqTag->Text(), "Fan - F");
    EXPECT_EQ(form->selectionArea->cmbSpirDesc->Text(), "Pumps");
    EXPECT_EQ(form->selectionArea->lblEqOrderref->text(), "OR-1");
    // Filled by code so that the save has something to empty. The bulk box below makes a single
    // click on OK enough to store.
    form->hiddenFields->txtEquipOrderRef->setText(QStringLiteral("R"));
    form->hiddenFields->txtUnitNo->setText(QStringLiteral("U"));
    form->hiddenFields->txtPenaltyCosts->setText(QStringLiteral("12"));
    fill(form, QStringLiteral("Seal"), QStringLiteral("S"), QStringLiteral("1"));
    form->firstStep->chkBulk->setChecked(true);
    form->firstStep->cmdOkfirst->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ObjectType FROM SPIREQUIP WHERE EquipModel = 'Seal'")).toString(), "");
    EXPECT_EQ(form->hiddenFields->txtEquipOrderRef->Text(), "");
    EXPECT_EQ(form->hiddenFields->txtUnitNo->Text(), "");
    // Emptied means 0 for the costs, while the currency caption goes blank; the equipment chosen
    // by the key stays selected.
    EXPECT_EQ(form->hiddenFields->txtPenaltyCosts->Text(), "0");
    EXPECT_EQ(form->hiddenFields->lblPenCosts->text(), "");
    EXPECT_EQ(form->selectionArea->cmbEqTag->Text(), "Fan - F");
    ui::UnloadForm(form);

    // Sub-equipment of an equipment the list does not hold has no parent to go under.
    form = OpenEquipmentWindow(QStringLiteral("E99"));
    fill(form, QStringLiteral("Ring"), QStringLiteral("R"), QStringLiteral("1"));
    dialogs.expectMsgBox(QStringLiteral("Please select Model/Type for equipment.\nIf there is nothing to select, "
                                        "please select add to SPIR."),
                         ui::vbInformation, ui::vbOK);
    form->firstStep->cmdOkfirst->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIREQUIP WHERE EquipModel = 'Ring'")).toInt(), 0);
}

TEST_F(EquipmentWindow, RefusedUnitLeavesNothingAndTheGridAsTyped)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    fill(form, QStringLiteral("Fan"), QStringLiteral("F"), QStringLiteral("2"));
    form->firstStep->cmdOkfirst->click();
    form->fraSerialGrid->grdSerialGrid->setTextMatrix(1, 2, QStringLiteral("TAG-1"));
    form->fraSerialGrid->grdSerialGrid->setTextMatrix(2, 2, QString(31, QLatin1Char('t'))); // longer than the column
    dialogs.expectMsgBox(QStringLiteral("An error ocurred while writing Equipment data to database, please try again"),
                         ui::vbInformation, ui::vbOK);
    form->fraSerialGrid->cmdOK->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIREQUIP")).toInt(), 1);
    // These are the three units of equipment 10; the valid first unit was not kept either.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SerialSpirEquip")).toInt(), 3);
    EXPECT_TRUE(form->fraSerialGrid->isVisibleTo(form));
    EXPECT_EQ(form->fraSerialGrid->grdSerialGrid->TextMatrix(1, 2), "TAG-1");

    form->fraSerialGrid->grdSerialGrid->setTextMatrix(2, 2, QStringLiteral("TAG-2"));
    form->fraSerialGrid->cmdOK->click();
    // The refused try used up id 11, because the counter is not set back with the rows, so the
    // second try gets 12.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(SPIREQUIPID) FROM SPIREQUIP")).toInt(), 12);
}

TEST_F(EquipmentWindow, TreeErrorAfterTheCommitIsReportedAndTheWindowIsReset)
{
    // Makes the overview raise an error when the tree is built, which happens after the equipment
    // is committed.
    overview->failBuild = true;
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    fill(form, QStringLiteral("Valve"), QStringLiteral("V"), QStringLiteral("1"));
    form->firstStep->chkBulk->setChecked(true);
    dialogs.expectMsgBox(QStringLiteral("Error 3000 : Tree broke"), ui::vbCritical, ui::vbOK);
    form->firstStep->cmdOkfirst->click();
    // The row stays although an error was reported. The window is emptied all the same, so a
    // second OK does not find the valve still typed in.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIREQUIP WHERE EquipModel = 'Valve'")).toInt(), 1);
    EXPECT_EQ(form->firstStep->txtEquipModel->Text(), "");
}

TEST_F(EquipmentWindow, GridCancelKeepsTypedCellsForTheSameCount)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    fill(form, QStringLiteral("Fan"), QStringLiteral("F"), QStringLiteral("2"));
    form->firstStep->cmdOkfirst->click();
    form->fraSerialGrid->grdSerialGrid->setTextMatrix(1, 1, QStringLiteral("kept"));
    QTest::keyClick(form->fraSerialGrid->grdSerialGrid, Qt::Key_Escape); // Escape answers the grid's Cancel
    EXPECT_FALSE(form->fraSerialGrid->isVisibleTo(form));
    EXPECT_EQ(form->firstStep->txtEquipModel->Text(), "Fan");

    // The count is still 2, so the grid is not laid out again and the typed serial survives.
    form->firstStep->cmdOkfirst->click();
    EXPECT_EQ(form->fraSerialGrid->grdSerialGrid->TextMatrix(1, 1), "kept");
    form->fraSerialGrid->cmdGoBack->click();
    // A different count builds the grid anew: three rows with the default serial, and the typed
    // cell is gone.
    form->firstStep->txtNumOfUnits->setText(QStringLiteral("3"));
    form->firstStep->txtEquipSerial->setText(QStringLiteral("S"));
    form->firstStep->cmdOkfirst->click();
    EXPECT_EQ(gridRows(form), QStringList({" S||", " S||", " S||"}));
}

TEST_F(EquipmentWindow, LongNumbersShowWholeInAWindowWidenedForThem)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("E10"));
    fill(form, QStringLiteral("Motor"), QStringLiteral("M1"), QStringLiteral("1"));
    // W is among the widest letters, so these texts ask for more room than usual numbers of that
    // length.
    form->firstStep->txtEquipSerial->setText(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"));
    form->firstStep->txtEquipTag->setText(QStringLiteral("M-WWWWWWWWWWWWWWWWWWWWW"));
    form->firstStep->cmdOkfirst->click();
    ExpectWholeColumns(*form->fraSerialGrid->grdSerialGrid);
}

TEST_F(EquipmentWindow, ClickOnACellEditsItInPlace)
{
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("E10"));
    fill(form, QStringLiteral("Motor"), QStringLiteral("M1"), QStringLiteral("1"));
    form->firstStep->cmdOkfirst->click();
    QApplication::setActiveWindow(form->window());
    ui::FlexGrid* grid = form->fraSerialGrid->grdSerialGrid;
    // The handler works on the current cell, so the cell is chosen by code and the handler called
    // directly.
    grid->setRow(1);
    grid->setCol(3);
    form->fraSerialGrid->grdSerialGrid_Click();
    EXPECT_TRUE(form->fraSerialGrid->txtGridEntry->isVisibleTo(form));
    // The limit follows the column: 40 characters for the parent tag, 30 for the tag.
    EXPECT_EQ(form->fraSerialGrid->txtGridEntry->MaxLength(), 40);
    EXPECT_EQ(form->fraSerialGrid->txtGridEntry->Text(), "T-5");
    // The dollar sign and the trailing blank must be dropped when the entry is put into the cell.
    form->fraSerialGrid->txtGridEntry->setText(QStringLiteral("Loc$ 1 "));
    grid->setCol(2);
    grid->setFocus();
    form->fraSerialGrid->grdSerialGrid_Click();
    // The text lands in column 3, where the entry began, although the current column is 2 by now.
    EXPECT_EQ(grid->TextMatrix(1, 3), "Loc 1");
    EXPECT_EQ(form->fraSerialGrid->txtGridEntry->MaxLength(), 30);
}

// The hidden object-type button picks from the object types into the type box and its caption;
// Cancel puts back what they held.
TEST_F(EquipmentWindow, TheObjectTypeButtonPicksIntoTheTypeBox)
{
    db().execute(QStringLiteral("INSERT INTO ObjectType (ObjType, ObjText) VALUES ('P', 'Pump'), ('V', 'Valve')"));
    mdiEquipment* form = OpenEquipmentWindow(QStringLiteral("S1"));
    form->hiddenFields->cmdObjectType_Click();
    QApplication::processEvents();
    auto* types = ui::findForm(QStringLiteral("frmAbbrevSupplName"));
    ASSERT_TRUE(types);
    auto* grid = types->findChild<ui::FlexGrid*>(QStringLiteral("MSFlexGrid1"));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->TextMatrix(2, 0), "V");
    // RowPos gives twips, while the click needs pixels within the viewport: the value is
    // converted, the viewport's offset in the grid subtracted, and 5 added to land inside row 2
    // rather than on its edge.
    const QPoint at(5, ui::twipsToPixels(grid->RowPos(2)) - grid->viewport()->y() + 5);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_EQ(form->hiddenFields->txtObjectType->Text(), "V");
    EXPECT_EQ(form->hiddenFields->lblObjectType->text(), "V - Valve");
    // The button counts as Cancel even after a row was picked, so both fields return to the empty
    // texts they had before.
    types->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    QApplication::processEvents();
    EXPECT_FALSE(ui::findForm(QStringLiteral("frmAbbrevSupplName")));
    EXPECT_EQ(form->hiddenFields->txtObjectType->Text(), "");
    EXPECT_EQ(form->hiddenFields->lblObjectType->text(), "");
    ui::UnloadForm(form);
}

// In the main window, as the program shows it: both steps of main and sub-equipment at their size and
// maximised, in an English and a German locale.
TEST_F(EquipmentWindow, BothStepsShowTheirControlsWholeAtTheirSizeAndMaximised)
{
    mdiMainForm main;
    main.resize(1280, 900);
    main.show();
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        const ScopedLocale scoped(locale);
        for (const QString& key : {QStringLiteral("S1"), QStringLiteral("E10")}) {
            SCOPED_TRACE(locale.name().toStdString() + " " + key.toStdString());
            mdiEquipment* form = OpenEquipmentWindow(key);
            ExpectWholeAtSizeAndMaximised(form);
            // Brings the window back from the maximised state, so that the second step is also
            // measured at its own size.
            OuterWindow(form)->showNormal();
            fill(form, QStringLiteral("Fan"), QStringLiteral("F"), QStringLiteral("2"));
            form->firstStep->cmdOkfirst->click();
            ASSERT_TRUE(form->fraSerialGrid->isVisibleTo(form));
            ExpectWholeAtSizeAndMaximised(form);
            // Needed before the next key: a window still open would keep its old one.
            ui::UnloadForm(form);
            QApplication::processEvents();
        }
    }
}

} // namespace
} // namespace quorvel::test
