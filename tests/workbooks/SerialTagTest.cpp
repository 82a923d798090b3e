/*
 * Drives the export of serial and tag numbers to a workbook, and the two imports that read an
 * edited workbook back, against a small seeded database. The fixture loads three SPIRs and offers
 * text snapshots of the units and the bulk flags, which the tests compare with the expected state
 * after a run. Message boxes, file choices and overwrite answers are scripted, so a script has to
 * be in place ahead of the call that meets it. Some tests feed an exported workbook straight back
 * into an import, which ties the headings and the row layout of both sides together.
 */
#include "workbooks/SerialTagNumbers.h"
#include "workbooks/frmExportSpirs.h"

#include "app/ImportLog.h"
#include "app/frmProgress.h"
#include "app/frmQuestionYesNoYestoAll.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ListView.h"
#include "platform/xl/Workbook.h"
#include "support/DocumentRecorder.h"
#include "support/FakeOverview.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "support/TestSession.h"
#include "support/WholeControls.h"
#include "support/WorkbookNumbers.h"
#include "workbooks/AnswerQuestions.h"
#include "support/ImportLogFile.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace quorvel::test {
namespace {

// SPIR 1 "R1 - Pumps" (order PO-2): main equipment 10 "P-100"/"Pump" with units 101 (SN-1, P-101) and
// 102 ("-", empty tag); its sub-equipment 11 "M-20"/"Motor" with unit 111 (M-1, T-11) under 101 and 112
// (M-2, T-12) under 102; bulk equipment 12 with two units ("-", "-").
// SPIR 2 "R0 - Valves" (order PO-1): equipment 20 with unit 201 (AAA, BBB). SPIR 3 has no units.
class SerialTagTest : public ::testing::Test {
protected:
    // The bulk flags of 10 and 20 start as the opposite of what a recompute gives: 10 has a unit
    // numbered "-" but starts at 0, and 20 has distinct numbers but starts at -1. A recompute of
    // both therefore turns bulk() from "10 11 12B 20B" into "10B 11 12B 20", and a run that skips
    // it leaves the first text.
    void SetUp() override
    {
        exec("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Own')");
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, SPIRDescrip, SupplRef, PurchaseOrder) VALUES (1, '####', 'Pumps', "
             "'R1', 'PO-2')");
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, SPIRDescrip, SupplRef, PurchaseOrder) VALUES (2, '####', "
             "'Valves', 'R0', 'PO-1')");
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, SPIRDescrip, SupplRef, PurchaseOrder) VALUES (3, '####', 'Empty', "
             "'R3', 'PO-3')");
        // Main equipment names itself as ParentEquip (10, 12 and 20), while sub-equipment 11 names
        // 10.
        exec("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits, EquipModel, EquipType, "
             "BulkIndicator) "
             "VALUES (10, 1, 10, 2, 'P-100', 'Pump', 0), (11, 1, 10, 1, 'M-20', 'Motor', 0), "
             "(12, 1, 12, 2, 'G-1', 'Gasket', -1), (20, 2, 20, 1, 'V-1', 'Valve', -1)");
        // ParentID links unit to unit, apart from the equipment link above. The ParentTAG column
        // of the export is expected to follow it.
        exec("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber, ParentID) VALUES "
             "(101, 10, 'SN-1', 'P-101', NULL), (102, 10, '-', '', NULL), (111, 11, 'M-1', 'T-11', 101), "
             "(112, 11, 'M-2', 'T-12', 102), (121, 12, '-', '-', NULL), (122, 12, '-', '-', NULL), "
             "(201, 20, 'AAA', 'BBB', NULL)");
    }

    void exec(const char* sql) { cdata().dbCurrent->execute(QString::fromUtf8(sql)); }
    // Joins the units in SerialID order into one text, such as "101:SN-1/P-101 102:-/" for the
    // first two. A Null reads as empty text, so the snapshot doesn't tell Null from an empty
    // string.
    QString units()
    {
        QStringList list;
        for (db::Recordset rs = cdata().dbCurrent->openRecordset(
                 QStringLiteral("SELECT SerialID, SerialNumber, TAGNumber FROM SerialSpirEquip ORDER BY SerialID"));
             !rs.eof(); rs.moveNext())
            list << rs.field(0).toString() + u':' + rs.field(1).toString() + u'/' + rs.field(2).toString();
        return list.join(u' ');
    }
    // A set flag is stored as -1, so the test is for nonzero and not for 1.
    QString bulk()
    {
        QStringList list;
        for (db::Recordset rs = cdata().dbCurrent->openRecordset(
                 QStringLiteral("SELECT SPIREQUIPID, BulkIndicator FROM SPIREQUIP ORDER BY SPIREQUIPID"));
             !rs.eof(); rs.moveNext())
            list << rs.field(0).toString() + (rs.field(1).toInt() != 0 ? QStringLiteral("B") : QString());
        return list.join(u' ');
    }

    // Exports the SPIRs into the folder and returns the file.
    QString exportTags(const QStringList& ids)
    {
        // The ids must include a SPIR with units, because the completed box is scripted below and
        // a run without units shows none.
        const QString chosen = session.filePath(QStringLiteral("Tags.xlsx"));
        ScriptedFileDialog files;
        files.choose(chosen);
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Export completed"), ui::vbOKOnly | ui::vbInformation, ui::vbOK);
        ExportTAGNumbers(ids);
        // ASSERT_EQ can't be used in a function that returns a value. EXPECT_EQ goes on after a
        // failure, so the check for an empty list below keeps requests[0] from being read out of
        // range.
        EXPECT_EQ(files.requests.size(), 1u);
        if (!files.requests.empty())
            proposed = files.requests[0].fileName;
        return chosen;
    }

    // A workbook of the import's headers with the rows given as D, E, F (A to C filled for the question).
    QString workbook(const QList<QStringList>& rows,
                     const QString& e1 = QStringLiteral("Supplier Serial No (max 30 char)"))
    {
        const QString path = session.filePath(QStringLiteral("Edited.xlsx"));
        std::unique_ptr<xl::Workbook> book = xl::Workbook::Add();
        xl::Worksheet& sheet = book->worksheet(1);
        // A1 to C1 stay blank and the import still accepts the sheet. E1 and F1 are the headings
        // that the wrong-header test shows being checked.
        sheet.cells(1, 4).setValue(QStringLiteral("SerialID (DO NOT CHANGE)"));
        sheet.cells(1, 5).setValue(e1);
        sheet.cells(1, 6).setValue(QStringLiteral("TAG No (max 30 char)"));
        // An exported sheet has its legend in row 2, which stays blank here. Units start at row 3,
        // so the first entry of the list is "row 3" in the messages.
        int row = 3;
        for (const QStringList& r : rows) {
            sheet.cells(row, 1).setValue(QStringLiteral("R1 - Pumps"));
            sheet.cells(row, 2).setValue(QStringLiteral("P-100"));
            sheet.cells(row, 3).setValue(QStringLiteral("Pump"));
            // Each entry needs three texts, as r[i] is read without a look at the length. An empty
            // QString() stands for a blank cell.
            for (int i = 0; i < 3; ++i)
                sheet.cells(row, 4 + i).setValue(r[i]);
            ++row;
        }
        book->saveAs(path);
        return path;
    }

    // Members are built in this order and destroyed in reverse, so the session outlives the
    // recorder and the clock.
    TestSession session;
    DocumentRecorder desktop;
    // The fixed time makes the proposed file name predictable: 14:05:09 ends it as 140509.
    ScopedClock clock{QDateTime(QDate(2026, 3, 3), QTime(14, 5, 9))};
    QString proposed;
};

// The window takes its SPIRs from the overview and not straight from the database, so the same
// call first reports that there are none and opens the window once the tree is refreshed.
TEST_F(SerialTagTest, TheSelectionListExportsTheTickedSpirsInPurchaseOrder)
{
    FakeOverview overview;
    {
        // The inner block ends this script before the next dialogs are set up; the same is done
        // for the other boxes below.
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("No SPIR's in the database."), ui::vbOKOnly | ui::vbInformation, ui::vbOK);
        StartExportTAGNumbers();
        EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("frmExportSpirs")));
    }
    overview.RefreshTree(true);
    StartExportTAGNumbers();
    auto* window = qobject_cast<frmExportSpirs*>(ui::findForm(QStringLiteral("frmExportSpirs")));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Export TAG-numbers for multiple SPIRs"));
    // SPIR 3 is listed too, although it has no units to export.
    ASSERT_EQ(window->lstSpirs->Count(), 3);
    // Items count from 1. SPIR 2 comes first because its order PO-1 sorts before PO-2. SubItems(1)
    // holds the SPIR's key and SubItems(2) its text.
    EXPECT_EQ(window->lstSpirs->Item(1).SubItems(2), QStringLiteral("R0 - Valves"));
    EXPECT_EQ(window->lstSpirs->Item(1).SubItems(1), QStringLiteral("2"));
    {
        // Nothing is ticked yet, so the click ends in the message and the window stays open for
        // the steps below.
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("You have to select at least 1 SPIR"), ui::vbOKOnly, ui::vbOK);
        window->cmdExport_Click();
    }
    // The button toggles: the first click ticks the list and the second clears it and brings back
    // the caption "Select all".
    window->cmdSelectAll_Click();
    window->cmdSelectAll_Click();
    EXPECT_EQ(window->cmdSelectAll->text(), QStringLiteral("Select all"));
    EXPECT_FALSE(window->lstSpirs->Item(1).Checked());
    // Ticks SPIR 2 and SPIR 1 and leaves SPIR 3 out.
    window->lstSpirs->Item(1).setChecked(true);
    window->lstSpirs->Item(2).setChecked(true);
    // Opening again keeps the open window with its ticks.
    StartExportTAGNumbers();
    EXPECT_TRUE(window->lstSpirs->Item(2).Checked());

    const QString chosen = session.filePath(QStringLiteral("Tags.xlsx"));
    ScriptedFileDialog files;
    files.choose(chosen);
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Export completed"), ui::vbOKOnly | ui::vbInformation, ui::vbOK);
    window->cmdExport_Click();
    // Lets queued events run before the form is looked up. The form is expected to be gone
    // afterwards, so window must not be used from here on.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("frmExportSpirs")));
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_TRUE(files.requests[0].fileName.endsWith(QStringLiteral("Tagnumbers_20260303140509")));

    ExpectNumbersWithPoint(chosen);
    std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(chosen);
    xl::Worksheet& sheet = book->worksheet(1);
    const QStringList headers{QStringLiteral("Supplier SPIR ref & SPIR description"),
                              QStringLiteral("Equipment description"),
                              QStringLiteral("Equipment Model/Type"),
                              QStringLiteral("SerialID (DO NOT CHANGE)"),
                              QStringLiteral("Supplier Serial No (max 30 char)"),
                              QStringLiteral("TAG No (max 30 char)"),
                              QStringLiteral("Functional Location"),
                              QStringLiteral("ParentTAG")};
    // Sheet columns count from 1 and the list from 0, hence c - 1. Row 1 holds the headings and
    // row 2 tells which columns may be edited: E and F.
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(sheet.value(1, c).toString(), headers[c - 1]);
        EXPECT_EQ(sheet.value(2, c).toString(),
                  c == 5 || c == 6 ? QStringLiteral("Can be changed") : QStringLiteral("Do not change"));
        // SerialID in D is hidden but still filled, because the import finds the unit by it.
        EXPECT_EQ(sheet.columns(c).hidden(), c == 4 || c == 7) << c;
    }
    // SPIR 2 (PO-1) first; then SPIR 1's equipment by model and its units by serial number.
    QStringList rows;
    // The first blank SerialID ends the table.
    for (int r = 3; !sheet.value(r, 4).toString().isEmpty(); ++r)
        rows << sheet.value(r, 1).toString() + u'|' + sheet.value(r, 4).toString() + u'|' +
                    sheet.value(r, 8).toString();
    // Within SPIR 1 the models sort as G-1, M-20, P-100, which puts equipment 12 before 11 and 10.
    // Inside 10 the serial "-" of unit 102 sorts before SN-1 of 101. Unit 111 shows P-101, the tag
    // of its parent 101; 112 shows nothing, as its parent 102 has an empty tag.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("R0 - Valves|201|"), QStringLiteral("R1 - Pumps|121|"),
                                 QStringLiteral("R1 - Pumps|122|"), QStringLiteral("R1 - Pumps|111|P-101"),
                                 QStringLiteral("R1 - Pumps|112|"), QStringLiteral("R1 - Pumps|102|"),
                                 QStringLiteral("R1 - Pumps|101|")}));
    // "@" is the text format, which keeps an entry such as 007 from turning into the number 7.
    EXPECT_EQ(sheet.cells(3, 5).numberFormat(), QStringLiteral("@"));
}

// SPIR 3 has no units, so the run is expected to end without a message box, a file question or a
// recorded file.
TEST_F(SerialTagTest, SpirsWithoutUnitsGiveNoWorkbook)
{
    ScriptedDialogs dialogs;
    ExportTAGNumbers({QStringLiteral("3")});
    EXPECT_TRUE(desktop.files().isEmpty());
}

// Equal values need no overwrite question, so none is scripted. The import still recomputes the
// bulk flags, even though no number has changed.
TEST_F(SerialTagTest, AnExportedWorkbookImportedUnchangedAsksNothingAndRecomputesBulk)
{
    const QString path = exportTags({QStringLiteral("1"), QStringLiteral("2")});
    const QString before = units();
    EXPECT_TRUE(StartImportAdvisorSerialTAG(path));
    EXPECT_EQ(units(), before);
    // 10 has a "-" serial, 11 distinct numbers, 12 "-" numbers, 20 distinct numbers.
    EXPECT_EQ(bulk(), QStringLiteral("10B 11 12B 20"));
    EXPECT_EQ(LastImportLog(), ImportLog::pathFor(path));
    // A single line ending means that the log holds its opening line and nothing else. A refused
    // row would add lines.
    EXPECT_EQ(test::ReadImportLog(path).count(QStringLiteral("\r\n")), 1);
}

// Only a stored value that would really be replaced leads to a question. Unit 102 holds "-" and an
// empty tag, so it takes SN-100/T-2 unasked in all three cases, and the blank cells of 112 leave
// M-2/T-12 alone. That leaves 101 and 111 to be asked about.
TEST_F(SerialTagTest, OverwriteQuestionsDecideWhichStoredNumbersChange)
{
    struct Case {
        const char* what;
        QStringList answers;
        QString units;
        // How many questions are expected: two when 101 and 111 are both asked about, one when
        // "YesToAll" at 101 settles 111 as well.
        int questions;
    };
    const Case cases[] = {
        {"No keeps both stored values, also the empty tag",
         {QStringLiteral("No"), QStringLiteral("No")},
         QStringLiteral("101:SN-1/P-101 102:SN-100/T-2 111:M-1/T-11 112:M-2/T-12"),
         2},
        {"Yes writes that row only",
         {QStringLiteral("Yes"), QStringLiteral("No")},
         QStringLiteral("101:SN-2/P-101 102:SN-100/T-2 111:M-1/T-11 112:M-2/T-12"),
         2},
        {"Yes to All writes every later row",
         {QStringLiteral("YesToAll")},
         QStringLiteral("101:SN-2/P-101 102:SN-100/T-2 111:M-9/T-11 112:M-2/T-12"),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so the values that an earlier case may have changed are
        // set back first. Unit 112 and the tags of 101 and 111 stay the same throughout.
        exec("UPDATE SerialSpirEquip SET SerialNumber = 'SN-1' WHERE SerialID = 101");
        exec("UPDATE SerialSpirEquip SET SerialNumber = '-', TAGNumber = '' WHERE SerialID = 102");
        exec("UPDATE SerialSpirEquip SET SerialNumber = 'M-1' WHERE SerialID = 111");
        const QString path = workbook({{QStringLiteral("101"), QStringLiteral("SN-2"), QStringLiteral("P-101")},
                                       {QStringLiteral("102"), QStringLiteral("SN-100"), QStringLiteral("T-2")},
                                       {QStringLiteral("111"), QStringLiteral("M-9"), QStringLiteral("T-11")},
                                       {QStringLiteral("112"), QString(), QString()}});
        QStringList asked;
        answerQuestions(c.answers, &asked);
        EXPECT_TRUE(StartImportAdvisorSerialTAG(path));
        // The snapshot goes on with units 121, 122 and 201, so only its beginning is compared.
        EXPECT_TRUE(units().startsWith(c.units)) << units().toStdString();
        // ASSERT_EQ ends the test on a mismatch, so asked[0] below is sure to exist.
        ASSERT_EQ(asked.size(), c.questions);
        // The question shows both pairs of values even though just the serial number differs. Its
        // first three details are the texts that workbook() put into A to C.
        EXPECT_EQ(asked[0],
                  QStringLiteral("The serial number and/or TAG No for the following unit has already a value in "
                                 "the database:\rSPIR description : R1 - Pumps\rEquip description : P-100\r"
                                 "Equip Model/Type : Pump\r\rCurrent value serial number : SN-1\r"
                                 "New value serial number     : SN-2\r\rCurrent value TAG number    : P-101\r"
                                 "New value TAG number        : P-101\r\rOverwrite the current values with "
                                 "the new values?"));
    }
}

TEST_F(SerialTagTest, ARefusedRowIsCountedAndSkippedAndTheRunGoesOnInSheetOrder)
{
    // Under a decimal comma too, the number cell 200.7 is unit 201. The sheet is typed in an English
    // locale, so that 200.7 lands in its cell as a number.
    std::optional<ScopedLocale> english{std::in_place, QLocale(QLocale::English, QLocale::UnitedStates)};
    // The entries become rows 3 to 11. Row 10 has no SerialID and ends the table, so row 11 is not
    // read and 112 keeps its M-2.
    const QString path = workbook({{QStringLiteral("12a"), QStringLiteral("X"), QString()},
                                   {QStringLiteral("101"), QStringLiteral("SN-2"), QStringLiteral("P-101")},
                                   {QStringLiteral("102"), QStringLiteral("NEW-102"), QString()},
                                   {QStringLiteral("999"), QStringLiteral("X"), QString()},
                                   {QStringLiteral("111"), QString(31, u'T'), QString()},
                                   {QStringLiteral("201"), QString(), QString()},
                                   {QStringLiteral("200.7"), QStringLiteral("CCC"), QStringLiteral("BBB")},
                                   {QString(), QStringLiteral("X"), QString()},
                                   {QStringLiteral("112"), QStringLiteral("Never"), QString()}});
    // The optional lets the English locale end here, before the import runs under the German one.
    english.reset();
    ScopedLocale german{QLocale(QLocale::German, QLocale::Germany)};
    // Makes the rounding visible: if 200.7 were cut to 200, CCC/BBB would land in this unit and
    // not in 201.
    exec("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber) VALUES (200, 20, NULL, NULL)");
    // 201 alone had distinct numbers; 200.7 is unit 201.
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Row 3 in import file is corrupt (SerialID is not nummeric)"),
                         ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("Serial in row 6 not found in database (SerialID = 999)"),
                         ui::vbOKOnly | ui::vbInformation, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("Row 7 has a serial number and/or TAG number with length > 30"),
                         ui::vbOKOnly | ui::vbInformation, ui::vbOK);
    // Rows 4 and 9 are the two that ask. Row 5 meets a stored "-", and row 8 has blank cells, so
    // both pass without a question.
    QStringList asked;
    QList<qsizetype> boxesBefore;
    answerQuestions({QStringLiteral("Yes"), QStringLiteral("Yes")}, &asked, &dialogs, &boxesBefore);
    EXPECT_FALSE(StartImportAdvisorSerialTAG(path));
    // The rows of SPIR 1 beside the refused row 7 are written; so is SPIR 2's unit 201.
    EXPECT_EQ(units(), QStringLiteral(
                           "101:SN-2/P-101 102:NEW-102/ 111:M-1/T-11 112:M-2/T-12 121:-/- 122:-/- 200:/ 201:CCC/BBB"));
    // Each question comes at its row: row 4's after row 3's message, row 9's after those of rows 6 and 7.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(boxesBefore, (QList<qsizetype>{1, 3}));
    // The equipment of every numeric, stored key was recomputed (10, 11 and 20), the others not.
    EXPECT_EQ(bulk(), QStringLiteral("10B 11 12B 20"));
    const QString log = test::ReadImportLog(path);
    // A row refused for its length takes two log lines, the second with the values as read. The 31
    // letters are one above the limit of 30.
    EXPECT_TRUE(log.endsWith(
        QStringLiteral("\r\nSerial in row 3 is not nummeric (SerialID = 12a)\r\n"
                       "Serial in row 6 not found in database (SerialID = 999)\r\n"
                       "The serial number and/or TAG number in row 7 has length > 30\r\n"
                       "       (Supplier Serial = TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT and TAG Number = )\r\n")));
    // The rows read so far less the refused ones, and the refused ones.
    auto* progress = qobject_cast<frmProgress*>(ui::findForm(QStringLiteral("frmProgress")));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->lblTeller12->text(), QStringLiteral("6"));
    EXPECT_EQ(progress->lblTeller22->text(), QStringLiteral("3"));
    // After a direct call of the import the progress window is still loaded, so it is unloaded
    // here and doesn't reach the next test.
    ui::UnloadForm(QStringLiteral("frmProgress"));
}

// Both headings are checked before the rows are read, and the message calls the heading "row 0".
// No row is written and no bulk flag recomputed.
TEST_F(SerialTagTest, AWrongHeaderEndsTheImportBeforeAnyRow)
{
    struct Case {
        QString e1, f1;
        QString message, logLine;
    };
    // The first heading differs from the expected one in upper and lower case alone and is
    // refused, so this comparison minds the case.
    const Case cases[] = {
        {QStringLiteral("supplier serial no (max 30 char)"), QStringLiteral("TAG No (max 30 char)"),
         QStringLiteral("Row 0 in import file is corrupt (Supplier Serial)"),
         QStringLiteral("Column Supplier Serial is corrupt")},
        {QStringLiteral("Supplier Serial No (max 30 char)"), QString(), // too few columns
         QStringLiteral("Row 0 in import file is corrupt (TAG No)"), QStringLiteral("Column TAG No is corrupt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine.toStdString());
        const QString path = workbook({{QStringLiteral("101"), QStringLiteral("SN-2"), QString()}}, c.e1);
        {
            // workbook() writes a valid F1, so the case's own text replaces it afterwards. The
            // block releases the workbook before the import opens the file.
            std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(path);
            book->worksheet(1).cells(1, 6).setValue(c.f1);
            book->saveAs(path);
        }
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(c.message, ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
        EXPECT_FALSE(StartImportAdvisorSerialTAG(path));
        EXPECT_TRUE(test::ReadImportLog(path).endsWith(QStringLiteral("\r\n") + c.logLine + QStringLiteral("\r\n")));
        // The row for 101 would change SN-1 to SN-2, so the old value shows that it was not
        // reached.
        EXPECT_TRUE(units().startsWith(QStringLiteral("101:SN-1/")));
        EXPECT_EQ(bulk(), QStringLiteral("10 11 12B 20B"));
    }
}

// This import matches units by SerialID as well, but writes the tag and the functional location,
// which is stored in OperatorEquipNumber.
TEST_F(SerialTagTest, FunctionalLocationsComeBackWithTheirTagsAndQuestions)
{
    // A workbook written by the export lacks the functional location's heading.
    const QString exported = exportTags({QStringLiteral("1")});
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Row 0 in import file is corrupt (Functional Location)"),
                             ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
        EXPECT_FALSE(StartImportAdvisorFunctionalLocation(exported));
        EXPECT_TRUE(test::ReadImportLog(exported).endsWith(QStringLiteral("\r\nColumn Functional Location is corrupt\r\n")));
    }
    // Gives 101 a stored location, so that its new one leads to a question. The other units have
    // none yet.
    exec("UPDATE SerialSpirEquip SET OperatorEquipNumber = 'FL-01' WHERE SerialID = 101");
    const QString path = session.filePath(QStringLiteral("Locations.xlsx"));
    {
        std::unique_ptr<xl::Workbook> book = xl::Workbook::Add();
        xl::Worksheet& sheet = book->worksheet(1);
        // These fill D to G. The headings of E and F differ from the exported ones and are
        // accepted here; G needs the part "(max 40 char)", which the export leaves out.
        const QStringList headings{QStringLiteral("SerialID (DO NOT CHANGE)"), QStringLiteral("Supplier Serial"),
                                   QStringLiteral("TAG"), QStringLiteral("Functional Location (max 40 char)")};
        // Entry 0 is sheet row 1, so 102 is in row 3, 101 in row 4 and 111 in row 5. The blank row
        // 6 ends the table, and 112 below it is not read.
        const QList<QStringList> rows{
            headings,
            {},
            {QStringLiteral("102"), QStringLiteral("ignored"), QString(), QString()},
            {QStringLiteral("101"), QStringLiteral("SN-X"), QStringLiteral("P-101"), QStringLiteral("FL-02")},
            {QStringLiteral("111"), QString(), QString(31, u'T'), QString(41, u'L')},
            {QString(), QString(), QString(), QString()},
            {QStringLiteral("112"), QString(), QStringLiteral("Never"), QStringLiteral("Never")},
        };
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                sheet.cells(r + 1, 4 + c).setValue(rows[r][c]);
        book->saveAs(path);
    }
    const QString bulkBefore = bulk();
    ScriptedDialogs dialogs;
    // Both checks run on the same row, so row 5 gives two messages, one for the tag and one for
    // the location.
    dialogs.expectMsgBox(QStringLiteral("Row 5 has a TAG number with length > 30"), ui::vbOKOnly | ui::vbInformation,
                         ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("Row 5 has a Functiona Location with length > 40"),
                         ui::vbOKOnly | ui::vbInformation, ui::vbOK);
    QStringList asked;
    answerQuestions({QStringLiteral("Yes")}, &asked);
    EXPECT_FALSE(StartImportAdvisorFunctionalLocation(path));

    QStringList stored;
    for (db::Recordset rs = cdata().dbCurrent->openRecordset(
             QStringLiteral("SELECT SerialID, SerialNumber, TAGNumber, OperatorEquipNumber FROM SerialSpirEquip "
                            "WHERE SerialID IN (101, 102, 111, 112) ORDER BY SerialID"));
         !rs.eof(); rs.moveNext())
        stored << rs.field(1).toString() + u'/' + rs.field(2).toString() + u'/' + rs.field(3).toString();
    // Empty cells store "-" without a question; serial numbers are never written.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("SN-1/P-101/FL-02"), QStringLiteral("-/-/-"),
                                   QStringLiteral("M-1/T-11/"), QStringLiteral("M-2/T-12/")}));
    ASSERT_EQ(asked.size(), 1);
    // SN-X comes from the sheet; the database still holds SN-1.
    EXPECT_TRUE(asked[0].contains(QStringLiteral("\rSerial number : SN-X\rTAG number : P-101\r\r")));
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("Current value functional location : FL-01\r"
                                                 "New value functional location     : FL-02\r\r"
                                                 "Overwrite the current value with the new value?")));
    const QString values = QStringLiteral("       (Supplier Serial =  and TAG Number = ") + QString(31, u'T') +
                           QStringLiteral(" and Functional Location = ") + QString(41, u'L') + QStringLiteral(")\r\n");
    EXPECT_TRUE(test::ReadImportLog(path).endsWith(QStringLiteral("\r\nThe TAG number in row 5 has length > 30\r\n") + values +
                                       QStringLiteral("The Functional Location in row 5 has length > 40\r\n") + values));
    // The seeded flag of 10 differs from what a recompute would give, so equal texts show that
    // this import leaves the flags alone.
    EXPECT_EQ(bulk(), bulkBefore);
    auto* progress = qobject_cast<frmProgress*>(ui::findForm(QStringLiteral("frmProgress")));
    ASSERT_TRUE(progress);
    // Row 5 counts as one refused row despite its two messages.
    EXPECT_EQ(progress->lblTeller22->text(), QStringLiteral("1"));
    ui::UnloadForm(QStringLiteral("frmProgress"));
}

// An equipment becomes bulk when a number is shorter than three characters or when its units share
// a serial number. Two missing serial numbers count as shared, one alone does not.
TEST_F(SerialTagTest, BulkFollowsShortOrSharedNumbers)
{
    struct Case {
        const char* what;
        const char* units; // serial/tag pairs of equipment 20's two units
        bool bulk;
    };
    const Case cases[] = {
        {"distinct numbers of three characters", "('AAA','T-1'),('BBB','T-2')", false},
        {"a tag of two characters", "('AAA','AB'),('BBB','T-2')", true},
        {"a shared serial number", "('123','T-1'),('123','T-2')", true},
        {"two missing serial numbers", "(NULL,'T-1'),(NULL,'T-2')", true},
        {"one missing serial number", "(NULL,'T-1'),('BBB','T-2')", false},
    };
    // The expected flag starts set, is cleared, set again and cleared at the end, so both
    // directions of the change are covered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM SerialSpirEquip WHERE SpirEquipID = 20");
        // column1 and column2 are the names the database itself gives to the columns of a VALUES
        // list. SerialID is left for the database to fill.
        cdata().dbCurrent->execute(QStringLiteral("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber) "
                                                  "SELECT 20, column1, column2 FROM (VALUES ") +
                                   QString::fromLatin1(c.units) + QStringLiteral(")"));
        CheckBulk({20});
        // The snapshot is ordered by key and 20 is the highest, so its mark stands at the end.
        EXPECT_EQ(bulk().endsWith(QStringLiteral("20B")), c.bulk);
    }
}

// As the program shows it, over a maximised main window, in an English and a German locale.
TEST_F(SerialTagTest, TheSelectionListShowsOverTheMainWindowWhole)
{
    // The overview has to be filled first; otherwise the call shows a message box and opens no
    // window.
    FakeOverview overview;
    overview.RefreshTree(true);
    // The opening is passed as a function, so the helper itself decides when the window is opened.
    ExpectShownOverMainWindowWhole([] {
        StartExportTAGNumbers();
        return ui::findForm(QStringLiteral("frmExportSpirs"));
    });
}

} // namespace
} // namespace quorvel::test
