/*
 * Drives the advisor export dialog as a user would and checks what an OK leaves behind: the
 * exchange file, the SPIR row and the HistSpir row. The submission tests select a SPIR on a fake
 * overview, open the dialog through RunSpirReport, script the file dialog and the message boxes,
 * and then call cmdOK_Click. The scripts must stand before the click, because the click asks for
 * its answers while it runs. Further tests cover the multiple export, the menu commands and the
 * rule that turns a chosen name into the written one.
 */
#include "AdvisorFixture.h"

#include "app/mdiMainForm.h"
#include "exchange/Exchange.h"
#include "exchange/mdiProjectProperties.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "support/FakeOverview.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace quorvel::test {
namespace {

// Holds what the tests share: a default currency in the database, an overview with client data of
// its own and a locale with a decimal point. The client names on the overview differ from the
// stored ones ("Shown project" against "Refinery"), so a test can tell which source filled the
// history.
class AdvisorSubmissionTest : public AdvisorFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because db is used on the next line.
        AdvisorFixture::SetUp();
        db->execute(QStringLiteral("INSERT INTO DEFAULTS (Currency) VALUES ('EUR')"));
        overview = new FakeOverview;
        overview->client = {QStringLiteral("Shown project"), QStringLiteral("OpCo é"), QStringLiteral("Shown plant"),
                            QStringLiteral("SP-1")};
    }
    void TearDown() override
    {
        // Several tests end with the dialog still open, so the forms are unloaded here, before the
        // overview is deleted.
        ui::UnloadForms(QStringLiteral("mdi"));
        delete overview;
    }

    // Returns null if the report command opened no dialog, as the form is looked up by name and
    // cast. The adjustment of 5 and the reason typed here come back in HistSpir as
    // Price_adjustment and Remark once an export has completed.
    mdiProjectProperties* openAdvisorExport()
    {
        overview->select(QStringLiteral("S7"));
        RunSpirReport(QStringLiteral("ExpAdvisorSpir"), false);
        auto* dialog = qobject_cast<mdiProjectProperties*>(ui::findForm(QStringLiteral("mdiProjectProperties")));
        if (dialog) {
            dialog->chkChangeCurrency->setChecked(false);
            dialog->txtPriceadjustment->setText(QStringLiteral("5"));
            dialog->txtReason->setText(QStringLiteral("Advice; round 1"));
        }
        return dialog;
    }

    // The revision is compared as text, since 1.10 and 1.100 are two revisions but one and the
    // same number.
    QString revision() const { return scalar(QStringLiteral("SELECT LastRevision FROM SPIR WHERE SPIRID = 7")).toString(); }

    FakeOverview* overview = nullptr;
    // As a member it is in force from before SetUp until after TearDown; a test can lay another
    // locale over it for a shorter time.
    ScopedLocale locale{{QStringLiteral("."), QStringLiteral(","), QStringLiteral("d-M-yyyy"),
                         QStringLiteral("H:mm:ss"), QStringLiteral("$")}};
};

TEST_F(AdvisorSubmissionTest, OkWritesTheAdvisorFileRaisesTheRevisionAndStoresTheHistory)
{
    mdiProjectProperties* dialog = openAdvisorExport();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export project properties advisor SPIR"));
    ScriptedFileDialog files;
    // The name is cut at its ".asc", whatever the case, and gets a lower-case ".asc" again, so
    // x.ASC.txt ends up as x.asc below.
    files.choose(session.filePath(QStringLiteral("x.ASC.txt")));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Export completed"), ui::vbInformation, ui::vbOK);
    dialog->cmdOK_Click();
    dialogs.verify();

    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Set location and name for export spir file"));
    EXPECT_TRUE(QFileInfo(files.requests[0].fileName).fileName().contains(QRegularExpression("^PO123_\\d{14}$")))
        << files.requests[0].fileName.toStdString();
    const QString path = session.filePath(QStringLiteral("x.asc"));
    EXPECT_EQ(contents(path).toStdString(), golden(QStringLiteral("advisor_spir.asc")).toStdString());
    // The finished file has no write permission left for owner, group or others, so tests that
    // export repeatedly need a new name each time.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiProjectProperties")));

    const db::Recordset spir = db->openRecordset(QStringLiteral("SELECT * FROM SPIR WHERE SPIRID = 7"));
    EXPECT_EQ(spir.field("LastRevision").toString(), QStringLiteral("1.10"));
    EXPECT_EQ(spir.field("SubmitDateSuppl").toDate(), QDate::currentDate());
    const db::Recordset hist = db->openRecordset(QStringLiteral("SELECT * FROM HistSpir WHERE SPIRID = 7"));
    EXPECT_EQ(hist.field("Remark").toString(), QStringLiteral("Advice; round 1"));
    EXPECT_DOUBLE_EQ(hist.field("Price_adjustment").toDouble(), 5);
    EXPECT_EQ(hist.field("Hist_Currency").toString(), QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(hist.field("Hist_ExchangeRate").toDouble(), 0.92);
    // An existing history row keeps its client data.
    EXPECT_EQ(hist.field("Hist_Project").toString(), QStringLiteral("Refinery"));
}

TEST_F(AdvisorSubmissionTest, ASpirWithoutHistoryRowGetsOneWithTheShownClientData)
{
    // With no row to keep, the export has to insert one and take its client fields from the
    // overview.
    db->execute(QStringLiteral("DELETE FROM HistSpir"));
    db->execute(QStringLiteral("UPDATE SpirSpare SET Status = 0")); // no advice is needed
    mdiProjectProperties* dialog = openAdvisorExport();
    // A folder whose name holds ".asc" leaves the file's name alone.
    ASSERT_TRUE(QDir().mkpath(session.filePath(QStringLiteral("old.asc.d"))));
    ScriptedFileDialog files;
    // Were the whole path searched for ".asc", the cut would fall inside the folder name and give
    // "old.asc" instead of "old.asc.d/out.asc".
    files.choose(session.filePath(QStringLiteral("old.asc.d/out")));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Export completed"), ui::vbInformation, ui::vbOK);
    dialog->cmdOK_Click();
    EXPECT_TRUE(QFileInfo::exists(session.filePath(QStringLiteral("old.asc.d/out.asc"))));
    const db::Recordset hist = db->openRecordset(QStringLiteral("SELECT * FROM HistSpir WHERE SPIRID = 7"));
    ASSERT_FALSE(hist.eof());
    EXPECT_EQ(hist.field("Hist_Project").toString(), QStringLiteral("Shown project"));
    // The accent is kept in the database, although EncodeText drops such letters from the text of
    // an exchange file.
    EXPECT_EQ(hist.field("Hist_Oper_Company").toString(), QStringLiteral("OpCo é"));
    EXPECT_EQ(hist.field("Hist_Plant").toString(), QStringLiteral("Shown plant"));
    EXPECT_EQ(hist.field("Hist_Plant_No").toString(), QStringLiteral("SP-1"));
    EXPECT_EQ(hist.field("Remark").toString(), QStringLiteral("Advice; round 1"));
}

TEST_F(AdvisorSubmissionTest, RevisionsAdvanceInTheDecimals)
{
    // The digits after the separator count as a whole number that goes up by ten: 05 gives 15, and
    // 90 gives 100 without a carry into the part before the point. A stored comma is accepted, but
    // the new revision is written with a point.
    const std::pair<const char*, const char*> cases[] = {{"1.05", "1.15"}, {"1.90", "1.100"}, {"2,00", "2.10"}};
    for (const auto& [stored, next] : cases) {
        db->execute(QStringLiteral("UPDATE SPIR SET LastRevision = ? WHERE SPIRID = 7"), {QString::fromLatin1(stored)});
        // A completed export closes the dialog, so each pass opens a new one.
        mdiProjectProperties* dialog = openAdvisorExport();
        ScriptedFileDialog files;
        files.choose(session.filePath(QStringLiteral("rev") + QString::fromLatin1(next)));
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Export completed"), ui::vbInformation, ui::vbOK);
        // From here to the end of the pass the decimal sign is a comma; the new revision must
        // still come out with a point.
        ScopedLocale comma({QStringLiteral(","), QStringLiteral("."), QStringLiteral("d-M-yyyy"),
                            QStringLiteral("H:mm:ss"), QStringLiteral("$")});
        dialog->cmdOK_Click();
        EXPECT_EQ(revision(), QString::fromLatin1(next));
    }
}

TEST_F(AdvisorSubmissionTest, OkStopsBeforeWritingWhereTheSpirIsNotReady)
{
    // Each case spoils the data with sql, expects one message and restores the data with undo. The
    // first two are refused before a file is asked for, the last two are given a path to choose.
    // The deleted spare parts are not put back, as undo is a mere SELECT there, so that case has
    // to stay last and new ones belong before it.
    const struct {
        const char* sql;
        const char* undo;
        bool fileDialog;
        QString message;
        int style;
        // Only the case without spare parts closes the dialog; after the other messages it stays
        // open.
        bool closes;
    } cases[] = {
        {"UPDATE SerialSpirEquip SET TAGNumber = 'p-101a' WHERE SerialID = 502",
         "UPDATE SerialSpirEquip SET TAGNumber = 'P-101B' WHERE SerialID = 502", false,
         QStringLiteral("Not all equipment have (unique) Tag Numbers."), ui::vbInformation, false},
        {"UPDATE SPIREQUIP SET EquipType = 'Centrifugal pump', EquipModel = 'CP-200' WHERE SPIREQUIPID = 102",
         "UPDATE SPIREQUIP SET EquipType = 'Motor', EquipModel = 'M-5' WHERE SPIREQUIPID = 102", false,
         QStringLiteral("Not all equipments have a (unique) Description & Model/Type no."), ui::vbInformation, false},
        // A revision without decimal point ends the OK in its error frame.
        {"UPDATE SPIR SET LastRevision = '1' WHERE SPIRID = 7", "UPDATE SPIR SET LastRevision = '1.00'", true,
         QStringLiteral("Error 5 : Invalid procedure call or argument"), ui::vbInformation, false},
        // The file dialog has been shown; nothing is written.
        {"DELETE FROM SpirSpare", "SELECT 1", true, QStringLiteral("There are no spareparts to export"), ui::vbOKOnly,
         true},
    };
    // The name already ends in ".asc", so this is exactly the file an export would write and the
    // check for its absence means something.
    const QString path = session.filePath(QStringLiteral("never.asc"));
    for (const auto& c : cases) {
        db->execute(QString::fromUtf8(c.sql));
        // Read after the sql has run, because one case changes the revision itself and that value
        // is the one to be kept.
        const QString before = revision();
        mdiProjectProperties* dialog = openAdvisorExport();
        ASSERT_TRUE(dialog) << c.sql;
        ScriptedFileDialog files;
        if (c.fileDialog)
            files.choose(path);
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(c.message, c.style, ui::vbOK);
        dialog->cmdOK_Click();
        dialogs.verify();
        EXPECT_EQ(ui::IsFormLoaded(QStringLiteral("mdiProjectProperties")), !c.closes) << c.sql;
        EXPECT_FALSE(QFileInfo::exists(path)) << c.sql;
        EXPECT_EQ(revision(), before) << c.sql;
        db->execute(QString::fromUtf8(c.undo));
    }
}

TEST_F(AdvisorSubmissionTest, AFailedWriteSaysExportAbortedAndTheSpirKeepsItsNewRevision)
{
    mdiProjectProperties* dialog = openAdvisorExport();
    ScriptedFileDialog files;
    // The folder "missing" is not created, which makes the write fail with error 76.
    files.choose(session.filePath(QStringLiteral("missing/out.asc")));
    ScriptedDialogs dialogs;
    // One failure gives two messages in turn: the error with its number, then the notice that the
    // export was aborted.
    dialogs.expectMsgBox(QStringLiteral("Error 76 in ExportAdvisorSpir: Path not found"), ui::vbExclamation, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("Export aborted"), ui::vbInformation, ui::vbOK);
    dialog->cmdOK_Click();
    dialogs.verify();
    EXPECT_TRUE(ui::IsFormLoaded(QStringLiteral("mdiProjectProperties")));
    // The new revision is stored before the file is written, so it remains after the failure.
    EXPECT_EQ(revision(), QStringLiteral("1.10"));
    // The history comes after the write, so the typed reason has not reached it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Remark FROM HistSpir WHERE SPIRID = 7")), QVariant());
}

TEST_F(AdvisorSubmissionTest, MultipleExportAsksForAFileAndIsAborted)
{
    OpenMultipleExport({QStringLiteral("7"), QStringLiteral("8")});
    auto* dialog = qobject_cast<mdiProjectProperties*>(ui::findForm(QStringLiteral("mdiProjectProperties")));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->formmode1, mdiProjectProperties::MultipleExport);
    EXPECT_EQ(dialog->arrMultiExport, QStringList({QStringLiteral("7"), QStringLiteral("8")}));
    EXPECT_EQ(dialog->txtSpirDescription->Text(), QStringLiteral("Multiple Spirs"));

    ScriptedFileDialog files;
    // The answers are used up one per OK: the first click is cancelled, the second gets a path.
    files.cancel().choose(session.filePath(QStringLiteral("many")));
    dialog->cmdOK_Click(); // cancelled: nothing more
    // Scripted only after the cancelled click, so that the message belongs to the second one.
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Export aborted"), ui::vbInformation, ui::vbOK);
    dialog->cmdOK_Click();
    dialogs.verify();
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[1].title, QStringLiteral("Set location and name for export file"));
    EXPECT_TRUE(
        QFileInfo(files.requests[1].fileName).fileName().contains(QRegularExpression("^MultipleSPIRs_\\d{14}$")));
    EXPECT_FALSE(QFileInfo::exists(session.filePath(QStringLiteral("many.asc"))));
    EXPECT_TRUE(ui::IsFormLoaded(QStringLiteral("mdiProjectProperties")));
}

TEST_F(AdvisorSubmissionTest, MenuCommands)
{
    mdiMainForm mainForm;
    RegisterExchange(mainForm);
    overview->select(QStringLiteral("S7"));
    // The multiple export goes first, while no dialog is open; with a single SPIR selected it must
    // not open one. Were the order reversed, the advisor dialog would spoil the check.
    mainForm.menuItem(QStringLiteral("mnuDataExportMultipleSpirs"))->trigger();
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiProjectProperties")));
    mainForm.menuItem(QStringLiteral("mnuDataExportAdvisorSpir"))->trigger();
    auto* dialog = qobject_cast<mdiProjectProperties*>(ui::findForm(QStringLiteral("mdiProjectProperties")));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->formmode1, mdiProjectProperties::AdvisorExport);
}

// Needs no fixture, as the function works on the name alone.
TEST(AdvisorExportFileNameTest, OnlyTheChosenNameDecidesTheExtension)
{
    // The cut is made at ".asc" even inside a longer extension: a.ascii becomes "a" and then
    // a.asc. A name without it keeps its own extension, so x.txt becomes x.txt.asc.
    const std::pair<const char*, const char*> cases[] = {
        {"x.asc", "x.asc"},  {"x.ASC", "x.asc"}, {"x.ASC.txt", "x.asc"},
        {"x.txt", "x.txt.asc"}, {"x", "x.asc"},  {"a.ascii", "a.asc"},
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(AdvisorExportFileName(QString::fromLatin1(chosen)), QString::fromLatin1(written)) << chosen;
}

} // namespace
} // namespace quorvel::test
