/*
 * Checks the spare-part workbook of a SPIR in both directions: which lines, columns and totals the
 * export writes, and how the import brings edits back into the parts and the SPIR's part lines.
 * The tests start from the two SPIRs of the fixture, export or build a workbook, edit its cells
 * and run the import, then read the tables and the import log. The column layout and the project
 * total are also tested on their own, without a workbook. The import is mostly called directly;
 * one test goes through the menu-style command, which adds the file question, the closing message
 * and the refresh.
 */
#include "workbooks/SparePartInformation.h"
#include "app/ImportRun.h"
#include "workbooks/ExportSpSetsStore.h"
#include "workbooks/SparePartInformationStore.h"

#include "app/ImportLog.h"
#include "platform/runtime/Error.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/xl/Workbook.h"
#include "support/FakeOverview.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "workbooks/SpInfoFixture.h"
#include "support/ImportLogFile.h"

#include <QFile>

namespace quorvel::test {
namespace {

const QString kCompleted = QStringLiteral("Export completed");

// Turns a column number into its letters, from the last letter to the first. Letters have no zero,
// so 1 is taken off before each division: 30 gives 29 % 26 = 3, a D, then 29 / 26 = 1, an A,
// together "AD". Zero or less gives an empty text.
QString columnLetters(int column)
{
    QString letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.prepend(QChar(u'A' + (column - 1) % 26));
    return letters;
}

class SparePartInformationTest : public SpInfoFixture {
protected:
    // Every flag of a set ticked (true) or cleared.
    qint32 storeSet(bool all)
    {
        // The names are the flags of a column set, and upper and lower case count: the layout test
        // shows that "Dimension" is not taken for "dimension".
        QList<QPair<QString, bool>> flags;
        for (const char* name : {"SPIRItemNo",        "TypeIndicator",  "SupplRef",
                                 "SPIRDescrip",       "SpareDescr",     "SupplOrderNumb",
                                 "SupplOrderName",    "SupplOrderCode", "ManufactOrderNo",
                                 "Manufact",          "ManufactCode",   "dimension",
                                 "sparepartmaterial", "hazardous",      "ShelfLife",
                                 "userdef1",          "userdef2",       "AdvArtNo",
                                 "Material",          "SupplPrice",     "Currency",
                                 "SupplDelivTime",    "SupplCom",       "SupplInit",
                                 "SupplNorm",         "AdvCom",         "AdvInit",
                                 "AdvNorm",           "OrderQnty",      "MinimalStock",
                                 "EmergencyStock",    "TotUnits",       "Measure"})
            flags.append({QString::fromLatin1(name), all});
        // Returns the key of the stored set, which the export and ReadColumnSetFields take.
        return StoreColumnSet(*cdata().dbCurrent, *cdata().wspCurrent, -1, QStringLiteral("All"), flags);
    }

    // Exports SPIR 1 with the set into the folder and returns the file.
    QString exportSpir(qint32 setId, const QString& name = QStringLiteral("Parts.xlsx"))
    {
        // A test that exports more than once can pass a name of its own, so that one file doesn't
        // replace another.
        const QString chosen = session.filePath(name);
        ScriptedFileDialog files;
        files.choose(chosen);
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(kCompleted, ui::vbOKOnly | ui::vbInformation, ui::vbOK);
        ExportSparePartInformation(1, setId);
        // The function returns a value, which rules out ASSERT_EQ, so the list is checked again
        // before its first entry is read.
        EXPECT_EQ(files.requests.size(), 1u);
        if (!files.requests.empty())
            lastProposed = files.requests[0].fileName;
        return chosen;
    }

    // Runs the import, answering the message boxes listed.
    bool import(const QString& path, const QList<QPair<QString, int>>& boxes = {})
    {
        // The boxes are scripted in the order in which the import is expected to show them. With
        // the default empty list no box is expected.
        ScriptedDialogs dialogs;
        for (const auto& [text, style] : boxes)
            dialogs.expectMsgBox(text, ui::vbOKOnly | style, ui::vbOK);
        // A direct call gives no "Import completed" box; that one belongs to RunDataImportCommand.
        return StartImportSparePartInformation(path);
    }

    // The file name the export offered in its last file question, before the scripted choice
    // replaced it.
    QString lastProposed;
};

TEST_F(SparePartInformationTest, TheWorkbookHoldsThePartLinesWithLegendKeysAndProjectTotals)
{
    // The UPDATE does nothing if DEFAULTS has no row, so a row is inserted in that case. The label
    // must be stored before the export, which builds the heading of column 18 from it.
    exec("UPDATE DEFAULTS SET UserDefLabel1 = 'Field 1'");
    if (value("SELECT COUNT(*) FROM DEFAULTS").toInt() == 0)
        exec("INSERT INTO DEFAULTS (UserDefLabel1) VALUES ('Field 1')");
    const QString path = exportSpir(storeSet(true));
    // The reference is "AB/12"; the slash can't be part of a file name and turns into "-".
    EXPECT_TRUE(lastProposed.endsWith(QStringLiteral("SparePartInformation_AB-12_20260303140509")));
    EXPECT_EQ(desktop.files().size(), 1);

    std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(path);
    xl::Worksheet& sheet = book->worksheet(1);
    EXPECT_EQ(sheet.value(1, 1).toString(), QStringLiteral("SPIR ID (DO NOT CHANGE)"));
    EXPECT_EQ(sheet.value(1, 18).toString(), QStringLiteral("Field 1 (max 60 char)"));
    EXPECT_EQ(sheet.value(1, 37).toString(), QStringLiteral("Unit of Measure"));
    EXPECT_EQ(sheet.value(2, 11).toString(), QStringLiteral("Can be changed"));
    EXPECT_EQ(sheet.value(2, 7).toString(), QStringLiteral("Do not change"));
    // The legend cells are coloured to match their text: green for a column that can be changed,
    // red for one that can't.
    EXPECT_EQ(sheet.cells(2, 11).interior().color(), xl::RGB(0, 200, 0));
    EXPECT_EQ(sheet.cells(2, 1).interior().color(), xl::RGB(200, 0, 0));
    EXPECT_TRUE(sheet.cells(1, 5).font().bold());
    EXPECT_EQ(sheet.cells(3, 1).numberFormat(), QStringLiteral("@"));

    // Parts 5 and 6 by item number; part 7's supplier record belongs to part 5.
    EXPECT_EQ(sheet.value(3, 6).toString(), QStringLiteral("5"));
    EXPECT_EQ(sheet.value(4, 6).toString(), QStringLiteral("6"));
    // A blank third line shows that part 7 was left out.
    EXPECT_TRUE(sheet.value(5, 1).toString().isEmpty());
    // The name comes through supplier record 50 and its company 3. Record 60 of part 6 has no
    // company, so that cell stays blank.
    EXPECT_EQ(sheet.value(3, 9).toString(), QStringLiteral("Acme"));
    EXPECT_TRUE(sheet.value(4, 9).toString().isEmpty());
    EXPECT_EQ(sheet.value(3, 12).toString(), QStringLiteral("Orig"));
    // 4 pieces x 2 units x 3 units in SPIR 1, and 1 x 1 in SPIR 2.
    EXPECT_EQ(sheet.value(3, 36).toString(), QStringLiteral("25"));
    // Part 6 is listed on the SPIR but used on no equipment, so its total is 0 and not blank.
    EXPECT_EQ(sheet.value(4, 36).toString(), QStringLiteral("0"));

    // A ticked flag doesn't make every column visible. The keys in A and F stay hidden although
    // the import depends on them, and so does the total in AJ, which is column 36 and was read
    // above.
    QStringList hidden;
    for (int column = 1; column <= 37; ++column) {
        if (sheet.columns(column).hidden())
            hidden << columnLetters(column);
    }
    EXPECT_EQ(hidden.join(u','), QStringLiteral("A,F,I,J,M,S,T,U,V,AD,AE,AF,AG,AH,AI,AJ"));
}

// The layout is worked out from the flag list alone, so no workbook is needed. Its arrays count
// from 0, while the expected texts use sheet columns from 1.
TEST_F(SparePartInformationTest, TheColumnSetDecidesVisibilityAndLegend)
{
    struct Case {
        const char* what;
        QList<QPair<QString, QVariant>> fields;
        QString shown;   // columns left visible, 1-based numbers
        QString legends; // columns with a legend
    };
    // The cleared set is stored and read back, so this case has the real field names in the form
    // the export gets them.
    QList<QPair<QString, QVariant>> allOff, supplOrderName;
    for (const QPair<QString, QVariant>& field : ReadColumnSetFields(*cdata().dbCurrent, storeSet(false)))
        allOff.append(field);
    // A ticked flag has the value -1 here, as in the database.
    supplOrderName = {{QStringLiteral("SupplOrderName"), -1},
                      {QStringLiteral("SupplDelivTime"), -1},
                      {QStringLiteral("Dimension"), -1}};
    // Without a set, columns 1, 6 and 21 are hidden and the rest is shown. In the last case column
    // 9 is hidden as well, so a ticked SupplOrderName takes that column away.
    const Case cases[] = {
        {"no set",
         {},
         QStringLiteral("2,3,4,5,7,8,9,10,11,12,13,14,15,16,17,18,19,20,22,23,24,25,26,27,28,29,30,31,"
                        "32,33,34,35,36,37"),
         QStringLiteral("1,6,21")},
        {"every flag cleared", allOff, QString(), QString()},
        {"SupplOrderName ticked still hides I; a name in other case is no flag", supplOrderName,
         QStringLiteral("2,3,4,5,7,8,10,11,12,13,14,15,16,17,18,19,20,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37"),
         QStringLiteral("1,6,9,21,25,26")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SpInfoLayout layout = SparePartInformationLayout(c.fields);
        QStringList shown, legends;
        for (int i = 0; i < 37; ++i) {
            if (!layout.hidden[i])
                shown << QString::number(i + 1);
            if (!layout.legend[i].isEmpty())
                legends << QString::number(i + 1);
        }
        EXPECT_EQ(shown.join(u','), c.shown);
        // An empty text means that the legends of the case are not compared, not that there should
        // be none.
        if (!c.legends.isEmpty()) {
            EXPECT_EQ(legends.join(u','), c.legends);
        }
    }
}

// The equipment of SPIR 1 stays in place; missing part lines are enough to bring the message and
// to give no file.
TEST_F(SparePartInformationTest, ASpirWithoutPartLinesGivesNoWorkbook)
{
    exec("DELETE FROM SpirSpare WHERE SPIRID = 1");
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("SPIR contains no equipments and/or spare parts"),
                         ui::vbOKOnly | ui::vbInformation, ui::vbOK);
    ExportSparePartInformation(1, -1);
    EXPECT_TRUE(desktop.files().isEmpty());
}

TEST_F(SparePartInformationTest, ProjectTotalStopsAtALoopOrAMissingParent)
{
    // The walk upwards from 11 multiplies 4 by 2 and 3, then meets 11 again and stops, so the
    // total is still 24 plus 1 from SPIR 2.
    exec("UPDATE SPIREQUIP SET ParentEquip = 11 WHERE SPIREQUIPID = 10"); // 10 and 11 above each other
    EXPECT_EQ(ProjectTotal(*cdata().dbCurrent, QStringLiteral("####"), 5), 4 * 2 * 3 + 1);
    // Parent 99 doesn't exist, so the walk ends at 11 itself: 4 x 2 plus 1 makes 9.
    exec("UPDATE SPIREQUIP SET ParentEquip = 99 WHERE SPIREQUIPID = 11");
    EXPECT_EQ(ProjectTotal(*cdata().dbCurrent, QStringLiteral("####"), 5), 4 * 2 + 1);
    // SPIR 2 alone now gives 2,000,000,000, and 4 x 2,000,000,000 from SPIR 1 comes on top. The
    // sum must end in an error and not in a wrapped number.
    exec("UPDATE SPIREQUIP SET NumberUnits = 2000000000 WHERE SPIREQUIPID = 20");
    exec("UPDATE SPIREQUIP SET NumberUnits = 2000000000 WHERE SPIREQUIPID = 11");
    try {
        ProjectTotal(*cdata().dbCurrent, QStringLiteral("####"), 5);
        // Reached only if no error was thrown. An exception of another type isn't caught here and
        // fails the test as well.
        ADD_FAILURE() << "no overflow";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.number(), runtime::Error::Overflow);
    }
}

// Edits two exported lines. Row 3 is part 5 with complete changes; row 4 is part 6 with an
// incomplete pair and an incomplete triple, which are skipped and noted in the log.
TEST_F(SparePartInformationTest, AnEditedWorkbookComesBackIntoThePartsAndLines)
{
    const QString path = exportSpir(storeSet(true));
    {
        std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(path);
        xl::Worksheet& sheet = book->worksheet(1);
        // Part 5: a new description, original part, manufacturer with a quote, and quantities; a "|" is stored
        // as a blank.
        sheet.cells(3, 7).setValue(QStringLiteral("Seal|ring$"));
        sheet.cells(3, 11).setValue(QStringLiteral("x-77|b"));
        sheet.cells(3, 12).setValue(QStringLiteral("O'Hara Ltd"));
        sheet.cells(3, 14).setValue(QStringLiteral("12|mm"));
        // Columns 27 to 29 are the three quantities, which are taken together or not at all.
        sheet.cells(3, 27).setValue(QStringLiteral("4"));
        sheet.cells(3, 28).setValue(QStringLiteral("5"));
        sheet.cells(3, 29).setValue(QStringLiteral("6"));
        sheet.cells(3, 2).setValue(QStringLiteral("99")); // "Do not change": no effect
        // Part 6: only a manufacturer, and two of three quantities.
        sheet.cells(4, 12).setValue(QStringLiteral("Lone"));
        sheet.cells(4, 27).setValue(QStringLiteral("1"));
        // "x" is no number, which makes the triple incomplete although the other two cells are
        // filled.
        sheet.cells(4, 28).setValue(QStringLiteral("x"));
        sheet.cells(4, 29).setValue(QStringLiteral("1"));
        book->saveAs(path);
    }
    // Ignored values are no refusal: the import still returns true and shows no message box.
    EXPECT_TRUE(import(path));

    db::Recordset part = cdata().dbCurrent->openRecordset(
        QStringLiteral("SELECT SpareDescr, ManufactOrderNo, ManufactOrderNoClean, Manufact, ManufactClean, Dimension, "
                       "Hazardous FROM SparePart WHERE SparePartID = 5"));
    EXPECT_EQ(part.field(0).toString(), QStringLiteral("Seal ring"));
    EXPECT_EQ(part.field(1).toString(), QStringLiteral("x-77 b"));
    // The clean form keeps letters and digits and turns them to upper case: "x-77 b" becomes
    // "X77B", and below "O'Hara Ltd" becomes "OHARALTD".
    EXPECT_EQ(part.field(2).toString(), QStringLiteral("X77B"));
    EXPECT_EQ(part.field(3).toString(), QStringLiteral("O'Hara Ltd"));
    EXPECT_EQ(part.field(4).toString(), QStringLiteral("OHARALTD"));
    EXPECT_EQ(part.field(5).toString(), QStringLiteral("12 mm"));
    EXPECT_EQ(part.field(6), QVariant(QString())); // Null comes back as the empty text
    // In SQL, joining with a Null gives Null, so "456" shows that all three quantities were
    // written.
    EXPECT_EQ(value("SELECT SupplCom || SupplInit || SupplNorm FROM SpirSpare WHERE SPIRID = 1 AND SparePartID = 5"),
              QVariant(QStringLiteral("456")));
    // Column 2 was set to 99, but the line keeps its item number 1.
    EXPECT_EQ(value("SELECT SPIRItemNo FROM SpirSpare WHERE SPIRID = 1 AND SparePartID = 5").toInt(), 1);
    // SPIR 2's line of the same part keeps its quantities.
    EXPECT_TRUE(value("SELECT SupplCom FROM SpirSpare WHERE SPIRID = 2").isNull());
    // Part 6: the pair and the triple were incomplete.
    EXPECT_TRUE(value("SELECT Manufact FROM SparePart WHERE SparePartID = 6").isNull());
    EXPECT_TRUE(value("SELECT SupplCom FROM SpirSpare WHERE SPIRID = 1 AND SparePartID = 6").isNull());

    const QString log = test::ReadImportLog(path);
    // The log opens with the name of the import and the day, written year first. The time follows
    // and is not compared.
    EXPECT_TRUE(log.startsWith(QStringLiteral("Import Spare Part Information,  2026/03/03,  ")));
    EXPECT_TRUE(
        log.endsWith(QStringLiteral("\r\nOriginal Manufacture Name and PartNo ignored (not both where given). "
                                    "Row: 4.\r\nAdvise ignored (not all three parts where given). Row: 4.\r\n")))
        << log.toStdString();
}

// Quantities stored in the point form (the exchange imports) or with a decimal comma (older windows)
// come back from an exported workbook in the point form on every desktop; a text that is no number
// leaves the three quantities as stored.
TEST_F(SparePartInformationTest, StoredQuantitiesWithDecimalsComeBackInThePointForm)
{
    const struct {
        QLocale locale;
        const char* stored;
        const char* after; // empty: the triple is ignored
    } cases[] = {
        {QLocale::c(), "0.5", "0.5"},
        {QLocale::c(), "0,5", "0.5"}, // stored on a desktop with a decimal comma
        {QLocale::c(), "half", ""},
        {QLocale(QLocale::German, QLocale::Germany), "0.5", "0.5"},
        {QLocale(QLocale::German, QLocale::Germany), "0,5", "0.5"},
        {QLocale(QLocale::German, QLocale::Germany), "1234.75", "1234.75"},
    };
    // One stored set serves all the cases, as the columns don't depend on the locale.
    const qint32 set = storeSet(true);
    // Each case gets a file of its own, and with it a log of its own, so the check for "Advise
    // ignored" doesn't see an earlier run.
    int run = 0;
    for (const auto& c : cases) {
        const ScopedLocale locale(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.stored);
        const QString stored = QString::fromLatin1(c.stored);
        // Bound as text, "0,5" reaches the table just as it is written here. All lines of SPIR 1
        // are changed, but only part 5 is compared below.
        cdata().dbCurrent->execute(QStringLiteral("UPDATE SpirSpare SET SupplCom = ?, SupplInit = '2', SupplNorm = ? "
                                                  "WHERE SPIRID = 1"),
                                   {stored, stored});
        const QString path = exportSpir(set, QStringLiteral("Parts%1.xlsx").arg(++run));
        // An empty expected text marks the case where the import leaves the triple alone. "half"
        // then stays "half|2|half".
        const bool kept = *c.after == 0;
        EXPECT_TRUE(import(path));
        const QString after = kept ? stored : QString::fromLatin1(c.after);
        // The separators keep the three values apart; without them "0.5", "2" and "0.5" would run
        // together.
        EXPECT_EQ(value("SELECT SupplCom || '|' || SupplInit || '|' || SupplNorm FROM SpirSpare "
                        "WHERE SPIRID = 1 AND SparePartID = 5"),
                  QVariant(after + "|2|" + after));
        EXPECT_EQ(test::ReadImportLog(path).contains(QStringLiteral("Advise ignored")), kept);
    }
}

// The rows sit at 3 to 9. Rows 3 to 6 are refused, each for another reason, row 7 is imported, and
// row 8 has no SPIR key and ends the table before row 9.
TEST_F(SparePartInformationTest, RefusedRowsAreToldAndLoggedAndTheRestIsImported)
{
    // Under a decimal comma too, the number cell 5.7 is part 6.
    ScopedLocale german{QLocale(QLocale::German, QLocale::Germany)};
    const QString path = session.filePath(QStringLiteral("Edited.xlsx"));
    {
        std::unique_ptr<xl::Workbook> book = xl::Workbook::Add();
        xl::Worksheet& sheet = book->worksheet(1);
        // Written in lower case and still accepted, so this import doesn't mind the case of the
        // heading in A1.
        sheet.cells(1, 1).setValue(QStringLiteral("spir id (do not change)"));
        sheet.cells(1, 6).setValue(QStringLiteral("Spare Part ID (DO NOT CHANGE)"));
        const char* rows[][3] = {{"12a", "5", ""},    {"1", "x", ""}, {"9", "5", ""},     {"1", "99", ""},
                                 {"1", "5.7", "New"}, {"", "5", ""},  {"1", "5", "Never"}};
        int row = 3;
        for (const auto& r : rows) {
            sheet.cells(row, 1).setValue(QString::fromLatin1(r[0]));
            // A number goes into its cell as a number, whatever the locale types.
            bool number = false;
            const double value = QString::fromLatin1(r[1]).toDouble(&number);
            sheet.cells(row, 6).setValue(number ? QVariant(value) : QVariant(QString::fromLatin1(r[1])));
            sheet.cells(row, 7).setValue(QString::fromLatin1(r[2]));
            ++row;
        }
        book->saveAs(path);
    }
    // The import returns false once a row is refused, although row 7 was written.
    EXPECT_FALSE(import(
        path, {{QStringLiteral("Row 3 in import file is corrupt (SpirID is not nummeric)"), ui::vbExclamation},
               {QStringLiteral("Row 4 in import file is corrupt (SparePartID is not nummeric)"), ui::vbExclamation},
               {QStringLiteral("Spir in row 5 not found in database (SpirID = 9)"), ui::vbInformation},
               {QStringLiteral("Spare part in row 6 not found in database (SparePartID = 99)"), ui::vbInformation}}));
    // 5.7 is taken as 6; the blank row 8 ends the table.
    EXPECT_EQ(value("SELECT SpareDescr FROM SparePart WHERE SparePartID = 6").toString(), QStringLiteral("New"));
    // Guards two things: 5.7 was not cut down to 5, and "Never" from row 9 was not read.
    EXPECT_EQ(value("SELECT SpareDescr FROM SparePart WHERE SparePartID = 5").toString(), QStringLiteral("Seal"));
    const QString log = test::ReadImportLog(path);
    EXPECT_TRUE(log.contains(QStringLiteral("\r\nSerial in row 3 is not nummeric (SpirID = 12a)\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\r\nSerial in row 4 is not nummeric (SparePartID = x)\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\r\nSpare part in row 6 not found in database (SparePartID = 99)\r\n")));
}

// The heading of each key column is checked before the rows, and an incomplete one such as "Spare
// Part" is refused.
TEST_F(SparePartInformationTest, AWrongHeaderEndsTheImportBeforeAnyRow)
{
    struct Case {
        const char* a1;
        const char* f1;
        QString message;
        QString logLine;
    };
    const Case cases[] = {
        {"", "Spare Part ID (DO NOT CHANGE)", QStringLiteral("Row 0 in import file is corrupt (SpirID)"),
         QStringLiteral("Column SpirID is corrupt")},
        {"SPIR ID (DO NOT CHANGE)", "Spare Part", QStringLiteral("Row 0 in import file is corrupt (SparePartID)"),
         QStringLiteral("Column SparePartID is corrupt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine.toStdString());
        const QString path = session.filePath(QStringLiteral("Header.xlsx"));
        std::unique_ptr<xl::Workbook> book = xl::Workbook::Add();
        book->worksheet(1).cells(1, 1).setValue(QString::fromLatin1(c.a1));
        book->worksheet(1).cells(1, 6).setValue(QString::fromLatin1(c.f1));
        // Row 3 is a valid line that would rename part 5, so the unchanged "Seal" below shows that
        // the import stopped at the heading.
        book->worksheet(1).cells(3, 1).setValue(1);
        book->worksheet(1).cells(3, 6).setValue(5);
        book->worksheet(1).cells(3, 7).setValue(QStringLiteral("Changed"));
        book->saveAs(path);
        EXPECT_FALSE(import(path, {{c.message, ui::vbExclamation}}));
        EXPECT_EQ(value("SELECT SpareDescr FROM SparePart WHERE SparePartID = 5").toString(), QStringLiteral("Seal"));
        EXPECT_TRUE(
            test::ReadImportLog(path).endsWith(QStringLiteral("\r\n") + c.logLine + QStringLiteral("\r\n")));
    }
}

// The command gets the import as a function and puts the rest around it: it asks for the file,
// tells the outcome, refreshes the overview and closes the progress window.
TEST_F(SparePartInformationTest, TheImportCommandTellsTheOutcomeAndRefreshesTheOverview)
{
    FakeOverview overview;
    const QString path = exportSpir(storeSet(true));
    {
        ScriptedFileDialog files;
        files.choose(path);
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Import completed"), ui::vbOKOnly | ui::vbInformation, ui::vbOK);
        RunDataImportCommand(StartImportSparePartInformation);
        ASSERT_EQ(files.requests.size(), 1u);
        EXPECT_EQ(files.requests[0].title, QStringLiteral("Set location for import file"));
    }
    EXPECT_TRUE(overview.calls.contains(QStringLiteral("RefreshTree")));
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("frmProgress")));

    // Empties the list of calls, so that the refresh of the first run isn't taken for one of the
    // cancelled run.
    overview.calls.clear();
    ScriptedFileDialog files;
    files.cancel();
    ScriptedDialogs dialogs; // nothing is asked or told
    RunDataImportCommand(StartImportSparePartInformation);
    EXPECT_TRUE(overview.calls.isEmpty());
}

TEST_F(SparePartInformationTest, ATextTooLongForItsFieldEndsTheImportWithNothingOfItsRowWritten)
{
    // Three rows show where an error cuts the import: row 3 stays written, row 4 fails and leaves
    // nothing behind, and row 5 is not reached.
    const QString path = session.filePath(QStringLiteral("Long.xlsx"));
    {
        std::unique_ptr<xl::Workbook> book = xl::Workbook::Add();
        xl::Worksheet& sheet = book->worksheet(1);
        sheet.cells(1, 1).setValue(QStringLiteral("SPIR ID (DO NOT CHANGE)"));
        sheet.cells(1, 6).setValue(QStringLiteral("Spare Part ID (DO NOT CHANGE)"));
        for (int row : {3, 4, 5}) {
            sheet.cells(row, 1).setValue(QStringLiteral("1"));
            // All three quantities are filled in each row, because an incomplete triple would be
            // ignored and prove nothing about the writes.
            for (int column : {27, 28, 29})
                sheet.cells(row, column).setValue(QStringLiteral("7"));
        }
        sheet.cells(3, 6).setValue(QStringLiteral("6"));
        sheet.cells(4, 6).setValue(QStringLiteral("5"));
        // The 33 letters are one too many. The quantities in the same row are valid, so they show
        // whether a part of the row was written.
        sheet.cells(4, 14).setValue(QString(33, u'D')); // Dimension holds 32
        sheet.cells(5, 6).setValue(QStringLiteral("7"));
        book->saveAs(path);
    }
    const QString message =
        QStringLiteral("Error 3163 in StartImportSparePartInformation: The field is too small to accept "
                       "the amount of data you attempted to add. Try inserting or pasting less data.");
    EXPECT_FALSE(import(path, {{message, ui::vbCritical}}));
    // The rows before the failing one keep their changes.
    EXPECT_EQ(value("SELECT SupplCom FROM SpirSpare WHERE SPIRID = 1 AND SparePartID = 6").toString(),
              QStringLiteral("7"));
    // The line keeps its old quantity 1, so the valid quantities of row 4 were not written either.
    EXPECT_EQ(value("SELECT SupplCom FROM SpirSpare WHERE SPIRID = 1 AND SparePartID = 5").toString(),
              QStringLiteral("1"));
    EXPECT_EQ(value("SELECT Dimension FROM SparePart WHERE SparePartID = 5").toString(), QStringLiteral("10 mm"));
    EXPECT_TRUE(value("SELECT SupplCom FROM SpirSpare WHERE SPIRID = 1 AND SparePartID = 7").isNull());
    // The log ends with the same text as the message box.
    EXPECT_TRUE(test::ReadImportLog(path).endsWith(QStringLiteral("\r\n") + message + QStringLiteral("\r\n")));
}

} // namespace
} // namespace quorvel::test
