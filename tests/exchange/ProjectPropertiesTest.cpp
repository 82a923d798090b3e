/*
 * Drives the project properties dialog from the command that opens it to the file and database
 * changes made by its OK button, and tests the SPIR checks that stand behind OK. A test selects a
 * node in a fake overview, opens the dialog with run(), scripts the answers to message boxes and
 * the file picker, then calls cmdOK_Click(). The script has to be in place before the click, since
 * the boxes are raised during it. SPIR 7 comes from the export fixture and starts at revision
 * 1.00; a successful export moves it on, a refused or failed one must not.
 */
#include "ExportFixture.h"

#include "app/mdiMainForm.h"
#include "exchange/Exchange.h"
#include "exchange/ExchangeStore.h"
#include "exchange/mdiProjectProperties.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "support/FakeOverview.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>

namespace quorvel::test {
namespace {

// Adds to the export fixture a default currency, a second SPIR 8 for which no history row is
// inserted here, and a fake overview. The overview's client texts differ from those stored for
// SPIR 7 (Refinery, OpCo), so a test can tell which source was used.
class ProjectPropertiesTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        db->execute(QStringLiteral("INSERT INTO DEFAULTS (Currency) VALUES ('EUR')"));
        db->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip, LastRevision) "
                                   "VALUES (8, '####', 'SR-8', 'Fans', '0.00')"));
        overview = new FakeOverview;
        overview->client = {QStringLiteral("Shown project"), QStringLiteral("Shown company"), {}, {}};
    }
    void TearDown() override
    {
        // The forms go first: an open dialog still consults the overview, which is deleted after
        // them.
        ui::UnloadForms(QStringLiteral("mdi"));
        delete overview;
    }

    // Runs a command with the node of this key selected and returns the open dialog.
    mdiProjectProperties* run(const QString& key, const QString& command, bool shortForm = false)
    {
        // RunSpirReport gets no key and works on the selected node, so the selection must come
        // first.
        overview->select(key);
        RunSpirReport(command, shortForm);
        return qobject_cast<mdiProjectProperties*>(ui::findForm(QStringLiteral("mdiProjectProperties")));
    }

    FakeOverview* overview = nullptr;
};

TEST_F(ProjectPropertiesTest, OpensWithTheStoredAdjustmentAndRemarkAndTheDefaultCurrency)
{
    // The history row gets GBP so that the test can tell it from the default currency: the dialog
    // must offer EUR.
    db->execute(
        QStringLiteral("UPDATE HistSpir SET Price_adjustment = 5, Remark = 'Old reason', Hist_Currency = 'GBP'"));
    mdiProjectProperties* dialog = run(QStringLiteral("S7"), QStringLiteral("Export1"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export project properties"));
    EXPECT_EQ(dialog->txtSpirDescription->Text(), QStringLiteral("S7"));
    EXPECT_TRUE(dialog->txtSpirDescription->Locked());
    EXPECT_EQ(dialog->txtPriceadjustment->Text(), QStringLiteral("5"));
    EXPECT_EQ(dialog->txtReason->Text(), QStringLiteral("Old reason"));
    EXPECT_EQ(dialog->cmbCurrency->Text().left(3), QStringLiteral("EUR"));
    EXPECT_EQ(dialog->cmbCurrency->ItemData(dialog->cmbCurrency->ListIndex()), 92);
    // While chkChangeCurrency is ticked the currency box is disabled; clearing the tick frees it.
    EXPECT_TRUE(dialog->chkChangeCurrency->isChecked());
    EXPECT_FALSE(dialog->cmbCurrency->isEnabled());
    dialog->chkChangeCurrency->setChecked(false);
    EXPECT_TRUE(dialog->cmbCurrency->isEnabled());
}

TEST_F(ProjectPropertiesTest, NewSpirWithoutDefaultCurrencyTakesTheFirstCurrency)
{
    db->execute(QStringLiteral("DELETE FROM DEFAULTS"));
    mdiProjectProperties* dialog = run(QStringLiteral("S8"), QStringLiteral("spir"), true);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Report project properties"));
    EXPECT_TRUE(dialog->ReportV400);
    EXPECT_EQ(dialog->txtPriceadjustment->Text(), QStringLiteral("0"));
    EXPECT_EQ(dialog->txtReason->Text(), QString());
    // Index 0 has to hold the lowest ISO code, so the list is expected in code order.
    EXPECT_EQ(dialog->cmbCurrency->ListIndex(), 0);
    EXPECT_EQ(dialog->cmbCurrency->Text().left(3),
              scalar(QStringLiteral("SELECT MIN(ISOCODE) FROM Currencie")).toString());
}

TEST_F(ProjectPropertiesTest, ACommandForAnotherSpirLoadsTheDialogForIt)
{
    mdiProjectProperties* dialog = run(QStringLiteral("S8"), QStringLiteral("spir"));
    dialog->txtReason->setText(QStringLiteral("typed for 8"));
    // The same pointer comes back: an open dialog is reused, and a different SPIR makes it load
    // again, which drops the text typed for SPIR 8.
    ASSERT_EQ(run(QStringLiteral("S7"), QStringLiteral("Export1")), dialog);
    EXPECT_EQ(dialog->formmode1, mdiProjectProperties::ExportForClient);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export project properties"));
    EXPECT_EQ(dialog->SpirID, QStringLiteral("7"));
    EXPECT_EQ(dialog->txtSpirDescription->Text(), QStringLiteral("S7"));
    EXPECT_EQ(dialog->txtReason->Text(), QString());

    // The same SPIR again only switches the mode and keeps what was typed.
    dialog->txtReason->setText(QStringLiteral("typed for 7"));
    ASSERT_EQ(run(QStringLiteral("S7"), QStringLiteral("spir"), true), dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Report project properties"));
    EXPECT_TRUE(dialog->ReportV400);
    EXPECT_EQ(dialog->txtReason->Text(), QStringLiteral("typed for 7"));
}

TEST_F(ProjectPropertiesTest, CommandsOnAnEmptyTreeOpenNothing)
{
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("No SPIR's in the database."), ui::vbInformation, ui::vbOK);
    RunSpirReport(QStringLiteral("Export1"), false);
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiProjectProperties")));
}

TEST_F(ProjectPropertiesTest, MenuCommandsOpenTheDialogInTheirMode)
{
    mdiMainForm mainForm;
    RegisterExchange(mainForm);
    const struct {
        // Item names must match the menu exactly; the first is spelled From where the second has
        // Form.
        const char* item;
        int mode;
        bool shortForm;
    } cases[] = {
        {"mnuReportsSpirFromWithout", mdiProjectProperties::Report, true},
        {"mnuReportsSpirFormWith", mdiProjectProperties::Report, false},
        {"mnuDataExportSupplierSPIR", mdiProjectProperties::ExportForClient, false},
    };
    overview->select(QStringLiteral("S7"));
    // The dialog stays open between the clicks, so the second case also shows that ReportV400 goes
    // back to false after the short form.
    for (const auto& c : cases) {
        mainForm.menuItem(QLatin1String(c.item))->trigger();
        auto* dialog = qobject_cast<mdiProjectProperties*>(ui::findForm(QStringLiteral("mdiProjectProperties")));
        ASSERT_TRUE(dialog) << c.item;
        EXPECT_EQ(dialog->formmode1, c.mode) << c.item;
        EXPECT_EQ(dialog->ReportV400, c.shortForm) << c.item;
    }
}

TEST_F(ProjectPropertiesTest, ReasonLosesLineBreaksAndSemicolonsWhenLeft)
{
    mdiProjectProperties* dialog = run(QStringLiteral("S7"), QStringLiteral("Export1"));
    // Semicolons separate the fields of the export file and line breaks its records, so the reason
    // must hold neither. They are dropped with no blank in their place.
    dialog->txtReason->setText(QStringLiteral("one;\r\ntwo"));
    Q_EMIT dialog->txtReason->LostFocus();
    EXPECT_EQ(dialog->txtReason->Text(), QStringLiteral("onetwo"));
}

TEST_F(ProjectPropertiesTest, OkRefusesUntilTheSpirIsReady)
{
    // Each case breaks one condition with sql and repairs it with undo. An empty message marks the
    // first case, which changes no data and tests a price that isn't a number. The tag case puts
    // p-101a next to P-101A, a duplicate because upper and lower case count as equal. The last
    // case deletes the spare parts and has no real undo, so it must stay last.
    const struct {
        const char* sql;
        const char* undo;
        QString message;
        int style;
        // Whether OK closes the dialog although nothing was exported.
        bool closes;
    } cases[] = {
        {"SELECT 1", "SELECT 1", QString(), 0, false},
        {"UPDATE SpirSpare SET Status = 0 WHERE SparePartID = 1002", "UPDATE SpirSpare SET Status = -1",
         QStringLiteral("Not all Spareparts have had an advice"), ui::vbInformation, false},
        {"UPDATE SerialSpirEquip SET TAGNumber = 'p-101a' WHERE SerialID = 502",
         "UPDATE SerialSpirEquip SET TAGNumber = 'P-101B' WHERE SerialID = 502",
         QStringLiteral("Not all equipment have (unique) Tag Numbers."), ui::vbInformation, false},
        {"UPDATE SPIREQUIP SET EquipType = 'Centrifugal pump', EquipModel = 'CP-200' WHERE SPIREQUIPID = 102",
         "UPDATE SPIREQUIP SET EquipType = 'Motor', EquipModel = 'M-5' WHERE SPIREQUIPID = 102",
         QStringLiteral("Not all equipments have a (unique) Description & Model/Type no."), ui::vbInformation, false},
        {"DELETE FROM SpirSpare", "SELECT 1", QStringLiteral("There are no spareparts to export"), ui::vbOKOnly, true},
    };
    for (const auto& c : cases) {
        db->execute(QString::fromUtf8(c.sql));
        // After a refusal the dialog is still open and keeps its texts for the same SPIR, so the
        // price is set anew in each case below.
        mdiProjectProperties* dialog = run(QStringLiteral("S7"), QStringLiteral("Export1"));
        ASSERT_TRUE(dialog);
        ScriptedDialogs dialogs;
        if (c.message.isEmpty()) {
            dialog->txtPriceadjustment->setText(QStringLiteral("abc"));
            dialogs.expectMsgBox(
                QStringLiteral("The following field(s) are required: \nPrice adjustment isn't numeric\n"),
                ui::vbInformation, ui::vbOK);
        } else {
            // An empty price counts as 0 and passes, which lets OK go on to the check this case is
            // about.
            dialog->txtPriceadjustment->setText(QString());
            dialogs.expectMsgBox(c.message, c.style, ui::vbOK);
        }
        dialog->cmdOK_Click();
        dialogs.verify();
        db->execute(QString::fromUtf8(c.undo));
        EXPECT_EQ(ui::IsFormLoaded(QStringLiteral("mdiProjectProperties")), !c.closes) << c.sql;
        EXPECT_EQ(scalar(QStringLiteral("SELECT LastRevision FROM SPIR WHERE SPIRID = 7")).toString(),
                  QStringLiteral("1.00"));
    }
}

TEST_F(ProjectPropertiesTest, OkExportsStoresTheRevisionAndCloses)
{
    overview->select(QStringLiteral("S7"));
    // An equipment node below S7: the dialog has to find the SPIR the node belongs to, and shows
    // S7 and not E101.
    overview->tree->Add(QStringLiteral("S7"), ui::TreeView::tvwChild, QStringLiteral("E101"), QStringLiteral("Pump"));
    mdiProjectProperties* dialog = run(QStringLiteral("E101"), QStringLiteral("Export1"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->SpirID, QStringLiteral("7"));
    EXPECT_EQ(dialog->txtSpirDescription->Text(), QStringLiteral("S7"));
    // An empty price adjustment counts as 0.
    dialog->txtPriceadjustment->setText(QString());
    dialog->txtReason->setText(QStringLiteral("First issue"));
    ScriptedFileDialog files;
    // The upper-case .ASC isn't taken for the export's extension: x.ASC becomes x.ASC.asc, while
    // twice.asc in a later test is kept and out becomes out.asc.
    files.choose(session.filePath(QStringLiteral("x.ASC")));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Export completed"), ui::vbInformation, ui::vbOK);
    dialog->cmdOK_Click();
    dialogs.verify();

    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Set location and name for export spir file"));
    // The proposed name is an S, the order number PO123, an underscore and 14 digits, with no
    // extension.
    EXPECT_TRUE(QFileInfo(files.requests[0].fileName).fileName().contains(QRegularExpression("^SPO123_\\d{14}$")))
        << files.requests[0].fileName.toStdString();
    EXPECT_TRUE(QFileInfo::exists(session.filePath(QStringLiteral("x.ASC.asc"))));
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiProjectProperties")));
    const db::Recordset spir = db->openRecordset(QStringLiteral("SELECT * FROM SPIR WHERE SPIRID = 7"));
    // The revision rises by a whole step, from 1.00 to 2.00, and the submit date becomes today.
    EXPECT_EQ(spir.field("LastRevision").toString(), QStringLiteral("2.00"));
    EXPECT_EQ(spir.field("PurchaseOrder").toString(), QStringLiteral("PO123"));
    EXPECT_EQ(spir.field("SubmitDateSuppl").toDate(), QDate::currentDate());
    // The overview showed a node of this SPIR: its client boxes are what was exported.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Hist_Project FROM HistSpir WHERE SPIRID = 7")).toString(),
              QStringLiteral("Shown project"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Remark FROM HistSpir WHERE SPIRID = 7")).toString(),
              QStringLiteral("First issue"));
}

TEST_F(ProjectPropertiesTest, ExportingAgainOverOneFileAdvancesTheRevisionAgain)
{
    const QString path = session.filePath(QStringLiteral("twice.asc"));
    // The revision starts at 1.00, so the first pass stores 2.00 and the second 3.00.
    for (const QString& revision : {QStringLiteral("2.00"), QStringLiteral("3.00")}) {
        mdiProjectProperties* dialog = run(QStringLiteral("S7"), QStringLiteral("Export1"));
        ScriptedFileDialog files;
        files.choose(path);
        ScriptedDialogs dialogs;
        // Only the second pass finds the file. The question comes before the completion message,
        // so it is scripted first, with Yes as the answer.
        if (QFileInfo::exists(path))
            dialogs.expectMsgBox(
                QStringLiteral("The file 'twice.asc' already exists.\r\n\r\nDo you want to overwrite it?"),
                ui::vbYesNoCancel | ui::vbQuestion, ui::vbYes);
        dialogs.expectMsgBox(QStringLiteral("Export completed"), ui::vbInformation, ui::vbOK);
        dialog->cmdOK_Click();
        dialogs.verify();
        EXPECT_EQ(scalar(QStringLiteral("SELECT LastRevision FROM SPIR WHERE SPIRID = 7")).toString(), revision);
        EXPECT_TRUE(contents(path).contains(QByteArray(";" + revision.toLatin1() + ";7;")));
    }
}

TEST_F(ProjectPropertiesTest, ClientDataOfASpirTheOverviewDoesNotShowIsTheStoredOne)
{
    mdiProjectProperties* dialog = run(QStringLiteral("S7"), QStringLiteral("Export1"));
    // With the dialog open for SPIR 7 the overview moves to SPIR 8, so its client boxes no longer
    // belong to the SPIR being exported.
    overview->select(QStringLiteral("S8"));
    ScriptedFileDialog files;
    files.choose(session.filePath(QStringLiteral("out")));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Export completed"), ui::vbInformation, ui::vbOK);
    dialog->cmdOK_Click();
    EXPECT_TRUE(
        contents(session.filePath(QStringLiteral("out.asc"))).contains("\r\n0010;P-7;North@#@# East;Refinery;OpCo;"));
}

TEST_F(ProjectPropertiesTest, FailedExportKeepsTheRevisionAndTheDialog)
{
    mdiProjectProperties* dialog = run(QStringLiteral("S7"), QStringLiteral("Export1"));
    ScriptedFileDialog files;
    // The path lies in a folder that does not exist, so the export fails at its start with error
    // 76, and a second message reports the abort.
    files.choose(session.filePath(QStringLiteral("missing/out.asc")));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 76 in StartBatch: Path not found"), ui::vbExclamation, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("Export aborted"), ui::vbInformation, ui::vbOK);
    dialog->cmdOK_Click();
    EXPECT_TRUE(ui::IsFormLoaded(QStringLiteral("mdiProjectProperties")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastRevision FROM SPIR WHERE SPIRID = 7")).toString(),
              QStringLiteral("1.00"));
}

TEST_F(ProjectPropertiesTest, TagCheckPerEquipment)
{
    // Each case starts from equipment 101 with units P-101A (serial SN1) and P-101B (no serial).
    const struct {
        const char* sql;
        bool passes;
    } cases[] = {
        {"SELECT 1", true},
        {"UPDATE SerialSpirEquip SET TAGNumber = 'p-101a' WHERE SerialID = 502", false},
        {"UPDATE SerialSpirEquip SET TAGNumber = '' WHERE SerialID = 501", false},
        {"UPDATE SerialSpirEquip SET TAGNumber = NULL WHERE SerialID = 503", false}, // the sub-equipment's unit
        {"UPDATE SPIREQUIP SET BulkIndicator = -1; UPDATE SerialSpirEquip SET TAGNumber = NULL WHERE SerialID < 503",
         true},
    };
    for (const auto& c : cases) {
        // CheckEmptyUniqueSerialTAG writes to the table as well as testing it: it fills an empty
        // serial number with a dash. So the serial number goes back to null before each case,
        // along with the tags and bulk flags that an earlier case may have changed.
        db->execute(QStringLiteral("UPDATE SerialSpirEquip SET SerialNumber = NULL WHERE SerialID = 502"));
        db->execute(QStringLiteral("UPDATE SerialSpirEquip SET TAGNumber = 'P-101A' WHERE SerialID = 501"));
        db->execute(QStringLiteral("UPDATE SerialSpirEquip SET TAGNumber = 'P-101B' WHERE SerialID = 502"));
        db->execute(QStringLiteral("UPDATE SerialSpirEquip SET TAGNumber = 'M-101A' WHERE SerialID = 503"));
        db->execute(QStringLiteral("UPDATE SPIREQUIP SET BulkIndicator = 0 WHERE SPIREQUIPID < 103"));
        for (const QString& sql : QString::fromUtf8(c.sql).split(u';'))
            db->execute(sql);
        EXPECT_EQ(CheckEmptyUniqueSerialTAG(*db, 7), c.passes) << c.sql;
        const bool bulk = scalar(QStringLiteral("SELECT BulkIndicator FROM SPIREQUIP WHERE SPIREQUIPID = 101")).toInt();
        // The dash is written even when the check fails, but a unit of a bulk equipment keeps its
        // null.
        EXPECT_EQ(scalar(QStringLiteral("SELECT SerialNumber FROM SerialSpirEquip WHERE SerialID = 502")),
                  bulk ? QVariant() : QVariant(QStringLiteral("-")))
            << c.sql;
    }
}

TEST_F(ProjectPropertiesTest, SubEquipmentUnderABulkEquipmentIsChecked)
{
    // Bulk equipment 101 needs no tags itself, but the check must still go down to its
    // sub-equipment, whose unit 503 has none.
    db->execute(QStringLiteral("UPDATE SPIREQUIP SET BulkIndicator = -1 WHERE SPIREQUIPID = 101"));
    db->execute(QStringLiteral("UPDATE SerialSpirEquip SET TAGNumber = NULL WHERE SerialID = 503"));
    EXPECT_FALSE(CheckEmptyUniqueSerialTAG_Equipment(*db, 101));
}

TEST_F(ProjectPropertiesTest, ModelTypeCheckCoversSubEquipment)
{
    EXPECT_TRUE(CheckUniqueEquipmentModelType(*db, 7));
    // Sub-equipment 102 now repeats the type and model of another equipment of SPIR 7, so the pair
    // is no longer unique.
    db->execute(QStringLiteral("UPDATE SPIREQUIP SET EquipType = 'Centrifugal pump', EquipModel = 'CP-200' "
                               "WHERE SPIREQUIPID = 102"));
    EXPECT_FALSE(CheckUniqueEquipmentModelType(*db, 7));
    // This overwrites the repeated pair from above, so the failure now comes from empty types and
    // models.
    db->execute(QStringLiteral("UPDATE SPIREQUIP SET EquipType = NULL, EquipModel = NULL WHERE SPIREQUIPID > 101"));
    EXPECT_FALSE(CheckUniqueEquipmentModelType(*db, 7));
}

} // namespace
} // namespace quorvel::test
