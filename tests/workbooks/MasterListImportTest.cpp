/*
 * Tests the imports of manufacturer codes and object types, which work in two passes over one
 * workbook. The scan pass collects questions about changed, incomplete and repeated rows and shows
 * them in a window; pressing OK there starts the apply pass, which reads the workbook again,
 * stores the rows and writes the log. With nothing to ask, the apply pass follows at once. The
 * tests build a list, answer the grid, script the message boxes of the apply pass and then compare
 * the tables and the log text.
 */
#include "workbooks/ManufacturerListImport.h"
#include "workbooks/ObjectTypeImport.h"
#include "workbooks/frmImportAbbrevSupName.h"

#include "app/CApplication.h"
#include "app/ImportLog.h"
#include "app/frmProgress.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/xl/Workbook.h"
#include "support/FullDisk.h"
#include "support/Queries.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"
#include "support/ImportLogFile.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// Follows "Question n", where n is the grid row, hence the leading blank.
const QString kAnswerMissing = QStringLiteral(" has no answer, please select one.");

class MasterListImportTest : public ::testing::Test {
protected:
    // The expected log lines depend on the locale and the clock: 14:05:09 appears as 2:05:09 PM,
    // while the date is written 2024/03/02 even with M/d/yyyy as the date format.
    ScopedLocale locale{{QStringLiteral("."), QStringLiteral(","), QStringLiteral("M/d/yyyy"),
                         QStringLiteral("h:mm:ss tt"), QStringLiteral("$")}};
    ScopedClock clock{QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9))};
    TestSession session;
    // Must stay below session: members are initialised in order of declaration, and this binds to
    // the database that is current once the session is set up.
    db::Database& database = *cdata().dbCurrent;

    ~MasterListImportTest() override
    {
        // An assertion that stops a test can leave either window loaded. They are unloaded here,
        // before the session and the locale are destroyed, so the next test starts without them.
        ui::UnloadForm(QStringLiteral("frmImportAbbrevSupName"));
        ui::UnloadForm(QStringLiteral("frmProgress"));
    }

    // A list with the headers in row 2 and the rows from row 5; a header row of its own in row 1 and
    // data in rows 3 and 4 that no pass reads.
    QString list(const QStringList& headers, const QList<QStringList>& rows,
                 const QString& name = QStringLiteral("List.xlsx"))
    {
        // A second call with the same name gives the same path and so replaces the list;
        // AnswersHoldForTheRowsKeyOnly swaps the workbook between the two passes this way.
        const QString path = session.filePath(name);
        std::unique_ptr<xl::Workbook> book = xl::Workbook::Add();
        xl::Worksheet& sheet = book->worksheet(1);
        for (int c = 0; c < headers.size(); ++c) {
            sheet.cells(1, c + 1).setValue(QStringLiteral("Title"));
            sheet.cells(2, c + 1).setValue(headers[c]);
            sheet.cells(3, c + 1).setValue(QStringLiteral("NOTREAD"));
        }
        // Entry i, counted from 0, lands in row 5 + i, so the fourth entry is the row 8 named in
        // questions and messages. An empty entry writes no cell but still takes up a row, which is
        // how a test makes a blank row.
        int row = 5;
        for (const QStringList& r : rows) {
            for (int c = 0; c < r.size(); ++c)
                sheet.cells(row, c + 1).setValue(r[c]);
            ++row;
        }
        book->saveAs(path);
        return path;
    }
    QString manufacturers(const QList<QStringList>& rows, const QString& a2 = QStringLiteral("mfr code"))
    {
        // Columns are code, full name, abbreviated name, while the table and the log give the
        // abbreviated name first. The default header in lower case is accepted.
        return list({a2, QStringLiteral("Manufacturer Name"), QStringLiteral("ABBREV. MFR NAME")}, rows);
    }
    QString objectTypes(const QList<QStringList>& rows)
    {
        return list({QStringLiteral("Object Type"), QStringLiteral("object type description")}, rows);
    }
    std::string log(const QString& path) { return test::ReadImportLog(path).toStdString(); }
    QString rows(const QString& sql) { return Rows(database, sql, {}, QStringLiteral("Null")).join(u' '); }
    static frmImportAbbrevSupName* window()
    {
        // Gives null when the form is not loaded, so the tests use it to see whether the window
        // has closed. After a close an earlier pointer must not be used; fetch it again.
        return qobject_cast<frmImportAbbrevSupName*>(ui::findForm(QStringLiteral("frmImportAbbrevSupName")));
    }
    // The grid's questions, one line each: number, tab, text.
    static std::string questions(frmImportAbbrevSupName* w)
    {
        QStringList texts;
        // Row 0 holds no question, so question n is in row n.
        for (int r = 1; r < w->MSFImportASN->Rows(); ++r)
            texts << w->MSFImportASN->TextMatrix(r, 0) + u'\t' + w->MSFImportASN->TextMatrix(r, 1);
        return texts.join(u'\n').toStdString();
    }
    static std::string lines(const QStringList& texts) { return texts.join(u'\n').toStdString(); }
    // Clicks a question's Yes or No cell and ticks the box that then lies on it.
    static void tick(frmImportAbbrevSupName* w, int row, bool yes)
    {
        // The handler is called directly once row and column point to the cell, column 2 for Yes
        // and 3 for No. click() then toggles the box, so a second call on a ticked cell removes
        // the tick.
        w->MSFImportASN->setRow(row);
        w->MSFImportASN->setCol(yes ? 2 : 3);
        w->MSFImportASN_Click();
        (yes ? w->chkYes : w->chkNo)->click();
    }
    static void answer(frmImportAbbrevSupName* w, const QList<bool>& yes)
    {
        // The answers go in grid order, entry 0 to question 1. The last tick is still in the box,
        // not in its cell, when this returns; OK stores it.
        for (int i = 0; i < yes.size(); ++i)
            tick(w, i + 1, yes[i]);
    }
};

// The log is compared character for character, so these lines must match the written text exactly,
// spelling and spacing included. First and last line carry the same time because the clock stands
// still.
const std::string kAbbrevFirst = "Import Abreviated Name,  2024/03/02,  2:05:09 PM\r\n";
const std::string kAbbrevLast = "Import Abbreviated Name imported corrrectly,  2024/03/02,  2:05:09 PM\r\n";
const std::string kObjectFirst = "Import Object Type,  2024/03/02,  2:05:09 PM\r\n";
const std::string kObjectLast = "Import Object Type imported corrrectly,  2024/03/02,  2:05:09 PM\r\n";

} // namespace

TEST_F(MasterListImportTest, ManufacturerListNewChangedAndRepeatedCodes)
{
    // One record for each case: ABC differs from the list's abc in letter case, EMP has names to
    // be filled, SAME equals its row, CHG is changed and KEEPX keeps its values.
    database.execute(QStringLiteral(
        "INSERT INTO Abbrevsuppl (SupplCode, AbbrevSupplName, FullName) VALUES ('ABC', 'Acme', 'Acme Corp'), "
        "('EMP', NULL, NULL), ('SAME', 'S', 'Same Ltd'), ('CHG', 'C1', 'Change One'), ('KEEPX', 'K', 'Keep')"));
    // NEW1 is already used by two companies and one sub-supplier before the code itself is stored,
    // so adding it must log three links. Gamma has another code and must not appear.
    database.execute(QStringLiteral("INSERT INTO COMPANY (Name, SupplierCode) VALUES ('Alpha', 'NEW1'), "
                                    "('Beta', 'NEW1'), ('Gamma', 'OTHER')"));
    database.execute(QStringLiteral("INSERT INTO OrigSpareManuf (CompanyName, SupplierCode) VALUES ('Delta', 'NEW1')"));
    // The entries fill rows 5 to 16. Row 9 lacks a code but has a name, so it is incomplete and
    // does not end the list; the blank rows 14 and 15 do, and AFTER in row 16 is not read.
    const QString path = manufacturers({{QStringLiteral("NEW1"), QStringLiteral("New One"), QStringLiteral("N1")},
                                        {QStringLiteral("EMP"), QStringLiteral("Emp Full"), QStringLiteral("E")},
                                        {QStringLiteral("SAME"), QStringLiteral("Same Ltd"), QStringLiteral("S")},
                                        {QStringLiteral("CHG"), QStringLiteral("Change  Two"), QStringLiteral("O'C")},
                                        {QString(), QStringLiteral("Orphan"), QString()},
                                        {QStringLiteral("NEW1"), QStringLiteral("x"), QStringLiteral("y")},
                                        {QStringLiteral("abc"), QStringLiteral("lower"), QStringLiteral("l")},
                                        {QStringLiteral("KEEPX"), QStringLiteral("Keep"), QString()},
                                        {QStringLiteral("NEW1"), QStringLiteral("z"), QStringLiteral("z")},
                                        {},
                                        {},
                                        {QStringLiteral("AFTER"), QStringLiteral("Not"), QStringLiteral("read")}});
    ScriptedDialogs scan;
    ASSERT_TRUE(StartImportAdvisorAbbrev(path));
    frmImportAbbrevSupName* w = window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(log(path), "<missing>");
    // This local name hides the fixture's database member from here on; rows() still uses the
    // member.
    const QString database = QStringLiteral(
        " in the excel file contains a supplier code that is also present in the database. Do you want to update the ");
    const QString skip = QStringLiteral(
        ". Do you want to skip this row? Notice that if this row will not be skipped, the supplier code has to be "
        "changed in excel, otherwise an (non-fatal) error will occur.");
    // Rows 5, 6 and 7 raise no question, being new, a filling of null names and unchanged. Row 11
    // raises none either, though abc is refused later. Row 13 gets one question for each earlier
    // row with NEW1. The text shows ChangeTwo without blanks, while the stored value keeps them.
    EXPECT_EQ(questions(w),
              lines({QStringLiteral("1\tRow 8") + database +
                               QStringLiteral("abbreviated supplier name C1 to O'C and the full supplier name Change One "
                                              "to ChangeTwo of supplier CHG?"),
                           QStringLiteral("2\tRow 9 in the excel file is incomplete; the supplier code is empty. Do you "
                                          "want to skip this row? Notice that if this row will not be skipped, a "
                                          "supplier code has to be chosen in excel, otherwise an (non-fatal) error "
                                          "will occur."),
                           QStringLiteral("3\tRow 10 in the excel file contains a supplier code that is also present "
                                          "in row 5") + skip,
                           QStringLiteral("4\tRow 12") + database +
                               QStringLiteral("abbreviated supplier name K to [empty] of supplier KEEPX, Keep?"),
                           QStringLiteral("5\tRow 13 in the excel file contains a supplier code that is also present "
                                          "in row 5") + skip,
                           QStringLiteral("6\tRow 13 in the excel file contains a supplier code that is also present "
                                          "in row 10") + skip}));
    // Yes means overwrite in questions 1 and 4 and skip in the others. So CHG is updated, row 10
    // is skipped, KEEPX stays as it is, and rows 9 and 13 are tried and end in messages.
    answer(w, {true, false, true, false, false, false});

    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Row 9 in file is not complete (Supplier Code is empty)"),
                         ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    // The scan raises no question about abc, but the table's key does not tell it from ABC, so the
    // failure comes from the insert.
    const QString refused = QStringLiteral("Row 11 could not be stored in the database (") +
                            QStringLiteral("The changes you requested to the table were not successful because they "
                                           "would create duplicate values in the index, primary key, or relationship. "
                                           "Change the data in the field or fields that contain duplicate data, remove "
                                           "the index, or redefine the index to permit duplicate entries and try again.)");
    dialogs.expectMsgBox(refused, ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    for (const char* earlier : {"5", "10"})
        dialogs.expectMsgBox(QStringLiteral("The supplier code in row 13 is identical to the one in row ") +
                                 QLatin1String(earlier) + QStringLiteral(" and cannot be inserted into the database."),
                             ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    w->cmdSave->click();
    dialogs.verify();
    EXPECT_FALSE(window());

    EXPECT_EQ(rows(QStringLiteral("SELECT SupplCode, AbbrevSupplName, FullName FROM Abbrevsuppl ORDER BY rowid")),
              QStringLiteral("ABC|Acme|Acme Corp EMP|E|Emp Full SAME|S|Same Ltd CHG|O'C|Change  Two KEEPX|K|Keep "
                             "NEW1|N1|New One"));
    // The log holds stored rows and the database's refusal of row 11. Rows 9 and 13 were reported
    // on screen alone, and the skipped row 10 and declined row 12 leave no trace.
    EXPECT_EQ(log(path),
              kAbbrevFirst +
                  "The supplier NEW1, N1, New One has been added to the database.\r\n"
                  "The abbreviated supplier name N1 of supplier NEW1 is linked to the (manufacturer) company Alpha\r\n"
                  "The abbreviated supplier name N1 of supplier NEW1 is linked to the (manufacturer) company Beta\r\n"
                  "The abbreviated supplier name N1 of supplier NEW1 is linked to the (sub-supplier) company Delta\r\n"
                  "The supplier EMP has obtained te following supplier names: E, Emp Full.\r\n"
                  "The abbrivated supplier name C1 and the full supplier name Change One of supplier CHG have been "
                  "changed into O'C and Change  Two.\r\n" +
                  refused.toStdString() + "\r\n" + kAbbrevLast);
    auto* progress = qobject_cast<frmProgress*>(ui::findForm(QStringLiteral("frmProgress")));
    EXPECT_FALSE(progress);

    // The same list again: what was written is not asked about again.
    ASSERT_TRUE(StartImportAdvisorAbbrev(path));
    w = window();
    ASSERT_TRUE(w);
    // A question has one tab, between number and text, so counting tabs counts questions. Rows 5,
    // 6 and 8 now equal their records.
    const std::string again = questions(w);
    EXPECT_EQ(std::count(again.begin(), again.end(), '\t'), 5); // rows 9, 10, 12 and 13 twice
}

TEST_F(MasterListImportTest, AnswersHoldForTheRowsKeyOnly)
{
    database.execute(QStringLiteral("INSERT INTO Abbrevsuppl (SupplCode, AbbrevSupplName, FullName) VALUES "
                                    "('A1', 'Old', 'Old A'), ('B1', 'Old', 'Old B')"));
    const QString path = manufacturers({{QStringLiteral("A1"), QStringLiteral("New A"), QStringLiteral("New")}});
    ASSERT_TRUE(StartImportAdvisorAbbrev(path));
    frmImportAbbrevSupName* w = window();
    ASSERT_TRUE(w);
    // This Yes belongs to row 5 together with the code A1, not to the row alone.
    answer(w, {true});
    // Row 5 names another code by the time the user presses OK: the Yes was not given for it.
    manufacturers({{QStringLiteral("B1"), QStringLiteral("New B"), QStringLiteral("New")}});
    w->cmdSave->click();
    EXPECT_EQ(rows(QStringLiteral("SELECT SupplCode, AbbrevSupplName, FullName FROM Abbrevsuppl ORDER BY rowid")),
              QStringLiteral("A1|Old|Old A B1|Old|Old B"));
    // No row is logged between the two lines: A1 is gone from the list and B1 has no answer.
    EXPECT_EQ(log(path), kAbbrevFirst + kAbbrevLast);
}

TEST_F(MasterListImportTest, WrongHeaderAndListsWithoutQuestions)
{
    {
        // Two blanks inside the header make it wrong, whereas lower case passes in the other
        // tests.
        const QString path = manufacturers({{QStringLiteral("A1"), QStringLiteral("x"), QStringLiteral("y")}},
                                           QStringLiteral("MFR  CODE"));
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Row 5 in import file is corrupt (wrong header)"),
                             ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
        dialogs.expectMsgBox(QStringLiteral("Excel form was empty"), ui::vbOKOnly, ui::vbOK);
        EXPECT_FALSE(StartImportAdvisorAbbrev(path));
        EXPECT_EQ(log(path), "<missing>");
        EXPECT_FALSE(window());
    }
    {
        // A header and nothing more: the apply pass runs at once and logs its two lines.
        const QString path = objectTypes({});
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Excel form was empty"), ui::vbOKOnly, ui::vbOK);
        // An empty list shows the same message as a wrong header, but it returns true and does
        // write a log.
        EXPECT_TRUE(StartImportObjectType(path));
        EXPECT_EQ(log(path), kObjectFirst + kObjectLast);
        EXPECT_FALSE(window());
    }
    // Nothing to ask: new codes go in without the window showing.
    const QString path = manufacturers({{QStringLiteral("N"), QString(), QString()}});
    // The lists in this test share one path, so the log read below also shows that a new import
    // replaces the old log.
    ScriptedDialogs dialogs;
    EXPECT_TRUE(StartImportAdvisorAbbrev(path));
    EXPECT_FALSE(window());
    EXPECT_EQ(rows(QStringLiteral("SELECT SupplCode, AbbrevSupplName, FullName FROM Abbrevsuppl")), QStringLiteral("N||"));
    EXPECT_EQ(log(path), kAbbrevFirst + "The supplier N, ,  has been added to the database.\r\n" + kAbbrevLast);
}

TEST_F(MasterListImportTest, AFullDiskEndsTheImportWithOneMessage)
{
    // Names of 120 characters make 300 rows take over 36000 bytes, so the space runs out before
    // the list ends. The variable hides the list() method here; manufacturers() still calls the
    // method.
    QList<QStringList> list;
    for (int i = 0; i < 300; ++i)
        list.append({QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')), QString(120, QLatin1Char('F')),
                     QStringLiteral("A%1").arg(i)});
    const QString path = manufacturers(list);
    // Room for a few rows, not for the list.
    FillDatabaseDisk(database, 2);
    ScriptedDialogs dialogs;
    // A full disk stops the pass at once. A refused row, by contrast, gets its own message and the
    // pass goes on.
    dialogs.expectMsgBox(QStringLiteral("Error 3026 : Not enough space on disk."), ui::vbOKOnly | ui::vbCritical,
                         ui::vbOK);
    // The result is true even though the import stopped part of the way.
    EXPECT_TRUE(StartImportAdvisorAbbrev(path));
    dialogs.verify();
    EXPECT_FALSE(window());
    // The rows stored before the disk was full stay, and the log tells them without a closing line.
    const int stored = CountRows(database, QStringLiteral("Abbrevsuppl"));
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 300);
    const std::string written = log(path);
    // One opening line plus one line for each stored row; this holds because no company uses these
    // codes, as a link would add a line.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1 + stored);
    EXPECT_EQ(written.find("imported corrrectly"), std::string::npos);
}

TEST_F(MasterListImportTest, ObjectTypesNewChangedAndRepeatedCodes)
{
    database.execute(QStringLiteral(
        "INSERT INTO ObjectType (ObjType, ObjText) VALUES ('T1', NULL), ('T2', 'Pump'), ('T3', 'Valve')"));
    // Model X uses the new code NEWT and gets a link line in the log. Model Y uses T2, which
    // exists already, and gets none.
    database.execute(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, ObjectType) "
                                    "VALUES (1, 1, 1, 'Model X', 'NEWT'), (2, 1, 1, 'Model Y', 'T2')"));
    // The entries fill rows 5 to 12. Row 11 repeats T2 in lower case and row 12 has a code of 11
    // characters; neither raises a question, and both fail when stored.
    const QString path = objectTypes({{QStringLiteral("NEWT"), QStringLiteral("New type")},
                                      {QStringLiteral("T1"), QStringLiteral("Filled")},
                                      {QStringLiteral("T2"), QStringLiteral("Pump  2")},
                                      {QStringLiteral("T3"), QString()},
                                      {QString(), QStringLiteral("desc")},
                                      {QStringLiteral("NEWT"), QString()},
                                      {QStringLiteral("t2"), QStringLiteral("x")},
                                      {QStringLiteral("LONGCODE123"), QStringLiteral("y")}});
    ASSERT_TRUE(StartImportObjectType(path));
    frmImportAbbrevSupName* w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(questions(w),
              lines({QStringLiteral("1\tRow 7 in the excel file contains an Object Type that is also present in "
                                          "the database. Do you want to update the Object Type Text Pump to Pump2 of "
                                          "Object Type T2?"),
                           QStringLiteral("2\tRow 8 in the excel file contains an Object Type that is also present in "
                                          "the database. Do you want to update the Object Type Text Valve to [empty] "
                                          "of Object Type T3?"),
                           QStringLiteral("3\tRow 9 in the excel file is incomplete; the Object Type is empty. Do you "
                                          "want to skip this row? Notice that if this row will not be skipped, an "
                                          "Object Type has to be chosen in excel, otherwise an (non-fatal) error will "
                                          "occur."),
                           QStringLiteral("4\tRow 10 in the excel file contains an Object Type that is already present "
                                          "in the excel file. Do you want to skip this row? Notice that if this row "
                                          "will not be skipped, the Object Type has to be changed in excel, otherwise "
                                          "an (non-fatal) error will occur.")}));
    // Yes to question 1 overwrites T2. No leaves T3 as it is, but for questions 3 and 4 it means
    // the rows are not skipped, which brings up their messages.
    answer(w, {true, false, false, false});
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Row 9 in file is not complete (Object Type is empty)"),
                         ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("The supplier code in row 10 is identical to antoher Object Type in the and "
                                        "therefore cannot be inserted into the database."),
                         ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    const QString duplicate = QStringLiteral(
        "Row 11 could not be stored in the database (The changes you requested to the table were not successful "
        "because they would create duplicate values in the index, primary key, or relationship. Change the data in "
        "the field or fields that contain duplicate data, remove the index, or redefine the index to permit duplicate "
        "entries and try again.)");
    dialogs.expectMsgBox(duplicate, ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    const QString tooLong = QStringLiteral("Row 12 could not be stored in the database (The field is too small to "
                                           "accept the amount of data you attempted to add. Try inserting or pasting "
                                           "less data.)");
    dialogs.expectMsgBox(tooLong, ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    w->cmdSave->click();
    dialogs.verify();

    EXPECT_EQ(rows(QStringLiteral("SELECT ObjType, ObjText FROM ObjectType ORDER BY rowid")),
              QStringLiteral("T1|Filled T2|Pump  2 T3|Valve NEWT|New type"));
    // The refusals of rows 11 and 12 are logged with the same text as shown. The messages for rows
    // 9 and 10 are not logged.
    EXPECT_EQ(log(path), kObjectFirst +
                             "The Object Type NEWT, New type has been added to the database.\r\n"
                             "The Object TypeNEWT is linked to equipment Model X\r\n"
                             "The Object Type T1 has obtained te following text: Filled.\r\n"
                             "The Object Type Text Pump of Object Type T2 has been changed into Pump  2.\r\n" +
                             duplicate.toStdString() + "\r\n" + tooLong.toStdString() + "\r\n" + kObjectLast);
}

TEST_F(MasterListImportTest, QuestionWindowChecksItsAnswers)
{
    database.execute(QStringLiteral("INSERT INTO ObjectType (ObjType, ObjText) VALUES ('T1', 'A'), ('T2', 'B')"));
    const QString path = objectTypes({{QStringLiteral("T1"), QStringLiteral("A2")}, {QStringLiteral("T2"), QStringLiteral("B2")}});
    ASSERT_TRUE(StartImportObjectType(path));
    frmImportAbbrevSupName* w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Import Questions"));
    EXPECT_EQ(w->MSFImportASN->Rows(), 3);

    // A tick moves into its cell when the user goes to another row; the boxes take that row's answers.
    tick(w, 1, true);
    tick(w, 2, false);
    EXPECT_TRUE(w->CellTicked(1, 2));
    EXPECT_FALSE(w->CellTicked(1, 3));
    tick(w, 1, false); // row 1 now has both; the box on row 2 (No) goes into its cell first
    EXPECT_TRUE(w->chkYes->isChecked());
    EXPECT_TRUE(w->CellTicked(2, 3));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Question 1 has both answers checked, please select only one."), ui::vbOKOnly,
                             ui::vbOK);
        w->cmdSave->click();
    }
    // A failed check must leave the same window open with its answers.
    ASSERT_EQ(window(), w);
    w->chkYes->click(); // row 1: No alone
    tick(w, 2, false);  // unticks row 2's No
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Question 2") + kAnswerMissing, ui::vbOKOnly, ui::vbOK);
        w->cmdSave->click();
    }
    {
        // Answering No to the cancel question returns to the window, still on row 2, so the next
        // click on Yes applies to that row.
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Do you want to cancel this operation? No data will be transported to the "
                                            "database."),
                             ui::vbYesNo | ui::vbQuestion, ui::vbNo);
        w->cmdCancel->click();
    }
    ASSERT_EQ(window(), w);
    w->chkYes->click(); // row 2: Yes, stored by OK itself
    w->cmdSave->click();
    EXPECT_FALSE(window());
    EXPECT_EQ(rows(QStringLiteral("SELECT ObjType, ObjText FROM ObjectType ORDER BY rowid")), QStringLiteral("T1|A T2|B2"));

    // Cancel confirmed: nothing is written.
    ASSERT_TRUE(StartImportObjectType(path));
    // T1 was answered No and still differs from the list, so there is again a question and a
    // window to cancel.
    w = window();
    ASSERT_TRUE(w);
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Do you want to cancel this operation? No data will be transported to the "
                                        "database."),
                         ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    w->cmdCancel->click();
    EXPECT_FALSE(window());
    EXPECT_EQ(rows(QStringLiteral("SELECT ObjType, ObjText FROM ObjectType ORDER BY rowid")), QStringLiteral("T1|A T2|B2"));
}

} // namespace quorvel::test
