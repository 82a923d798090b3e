/*
 * Tests the import of a supplier list from an Excel workbook into the SPIR and COMPANY tables, and
 * the cleaning of its cell texts. The import tests write a small workbook with list(), queue the
 * dialog answers they need, and run the import through the menu action or StartImportSpirList().
 * They then read the tables back with spirs() and companies(), and the log with log(). Answers
 * have to be queued before the import starts, because it asks its questions while it runs.
 */
#include "workbooks/SpirListImport.h"

#include "app/CApplication.h"
#include "app/ImportLog.h"
#include "app/mdiMainForm.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/xl/Workbook.h"
#include "support/FakeOverview.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "support/TestSession.h"
#include "workbooks/WorkbooksRegistration.h"
#include "support/ImportLogFile.h"

#include <QAction>
#include <QFile>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// Members are built in the order they are declared: the locale and the clock come before session,
// and database is bound only once session exists. Keep that order when adding members.
class SpirListImportTest : public ::testing::Test {
protected:
    ScopedLocale locale{{QStringLiteral("."), QStringLiteral(","), QStringLiteral("M/d/yyyy"),
                         QStringLiteral("h:mm:ss tt"), QStringLiteral("$")}};
    ScopedClock clock{QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9))};
    TestSession session;
    db::Database& database = *cdata().dbCurrent;

    // Seeds one project and one company, the starting point for the counts from companies().
    // CleanName is in capitals without the space; a list that spells the supplier "acme. pumps" is
    // expected to end up at this company.
    void SetUp() override
    {
        database.execute(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Own')"));
        database.execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name, CleanName, FocalPoint) "
                                        "VALUES (11, 'Acme Pumps', 'ACMEPUMPS', 'J. Doe')"));
    }
    // A destructor body runs before the members are destroyed, so the form is unloaded while
    // session still exists.
    ~SpirListImportTest() override { ui::UnloadForm(QStringLiteral("frmProgress")); }

    // A list with the header in C2 and the rows (supplier, description, purchase order) from row 5;
    // an empty text leaves its cell empty.
    QString list(const QList<QStringList>& rows, const QString& c2 = QStringLiteral("Purch Order No"))
    {
        const QString path = session.filePath(QStringLiteral("Spirs.xlsx"));
        std::unique_ptr<xl::Workbook> book = xl::Workbook::Add();
        xl::Worksheet& sheet = book->worksheet(1);
        sheet.cells(2, 3).setValue(c2);
        int row = 5;
        for (const QStringList& r : rows) {
            // Columns count from 1 and the texts from 0. value() gives an empty text past the end
            // of a short row, so its remaining cells stay empty.
            for (int column = 1; column <= 3; ++column)
                if (!r.value(column - 1).isEmpty())
                    sheet.cells(row, column).setValue(r.value(column - 1));
            ++row;
        }
        book->saveAs(path);
        return path;
    }
    std::string log(const QString& path) { return test::ReadImportLog(path).toStdString(); }
    // The SPIRs: supplier company name, contact, description, purchase order, project, the "-" fields.
    QStringList spirs()
    {
        QStringList list;
        // The LEFT JOIN keeps a SPIR whose supplier matches no company, so it shows with empty
        // company fields instead of dropping out of the result. Sorting by SPIRID gives the
        // expected lists a fixed order.
        for (db::Recordset rs = database.openRecordset(
                 QStringLiteral("SELECT C.Name, C.FocalPoint, S.FocalPointSuppl, S.SpirDescrip, S.PurchaseOrder, "
                                "S.ProjectCode, S.SupplRef, S.AdvSpirNo, S.SparePartAdvisor "
                                "FROM SPIR AS S LEFT JOIN COMPANY AS C ON C.COMPANYID = S.EquipmSuppl ORDER BY S.SPIRID"));
             !rs.eof(); rs.moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fields << rs.field(i).toString();
            list << fields.join(u'|');
        }
        return list;
    }
    int companies() { return database.openRecordset(QStringLiteral("SELECT COUNT(*) FROM COMPANY")).field(0).toInt(); }
};

// The log heading at the fixture's clock: 14:05:09 becomes 2:05:09 PM. The date is written year
// first, although the locale's date format is M/d/yyyy.
const std::string kFirst = "Import Equipment,  2024/03/02,  2:05:09 PM\r\n";
const QString kExists = QStringLiteral("Purchase order number already exists.\r\nPlease fill in another purchase order "
                                       "number.");
const QString kFillIn = QStringLiteral("Please fill in purchase order number.");

TEST_F(SpirListImportTest, TheMenuCommandCreatesASpirPerRowWithItsCompany)
{
    // In order: a known company in another spelling, a long name with an empty description, a
    // blank description without a purchase order, and a number that differs from the first only in
    // case. The empty description is stored as "-" without a question, while the one made of
    // spaces makes the import ask.
    const QString path = list({
        {QStringLiteral("acme. pumps"), QStringLiteral("Pump set"), QStringLiteral("PO-1")},
        {QStringLiteral("A supplier name of 25 ch"), QString(), QStringLiteral("PO-2")},
        {QStringLiteral("Beta"), QStringLiteral("   "), QString()},
        {QStringLiteral("Gamma"), QStringLiteral("Fans"), QStringLiteral("po-1")},
    });
    mdiMainForm mainForm;
    RegisterWorkbooks(mainForm);
    FakeOverview overview;
    ScriptedFileDialog files;
    files.choose(path);
    ScriptedDialogs dialogs;
    dialogs.expectInputBox(QStringLiteral("Please fill in the description for the SPIR with Purchase order: - "),
                           QStringLiteral("  Blowers;|x  "), QString());
    // An answer is cut and cleaned as a cell is.
    dialogs.expectInputBox(kExists, QStringLiteral("PO|3 'x' and a good deal more"), QStringLiteral("po-1"));
    dialogs.expectMsgBox(QStringLiteral("Import completed"), ui::vbOKOnly | ui::vbInformation, ui::vbOK);
    mainForm.menuItem(QStringLiteral("mnuDataImportEquipment"))->trigger();
    dialogs.verify();

    // Stops the test if the count is wrong, since requests[0] below must exist.
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Select import Spir List"));
    // The supplier name is cut to 20 characters, so "A supplier name of 25 ch" ends after the 2.
    // The answered purchase order is cut to 18 and its bar becomes a space, which leaves "PO 3 'x'
    // and a goo". J. Doe shows that the seeded company was reused; the companies added by the
    // import have " - " as contact.
    EXPECT_EQ(spirs(), QStringList({
                           QStringLiteral("Acme Pumps|J. Doe|-|Pump set|PO-1|####|-|-|-"),
                           QStringLiteral("A supplier name of 2| - |-|-|PO-2|####|-|-|-"),
                           QStringLiteral("Beta| - |-|Blowers x|-|####|-|-|-"),
                           QStringLiteral("Gamma| - |-|Fans|PO 3 'x' and a goo|####|-|-|-"),
                       }));
    EXPECT_EQ(database.openRecordset(QStringLiteral("SELECT CleanName FROM COMPANY WHERE Name = 'Beta'")).field(0),
              QVariant(QStringLiteral("BETA")));
    EXPECT_EQ(log(path), kFirst);
    EXPECT_TRUE(overview.calls.contains(QStringLiteral("Requery")));
}

TEST_F(SpirListImportTest, AWorkbookWithoutItsHeaderIsRefused)
{
    // The header must match exactly: a difference in case or one trailing space is enough for a
    // refusal.
    for (const QString& c2 : {QStringLiteral("purch order no"), QStringLiteral("Purch Order No ")}) {
        const QString path = list({{QStringLiteral("Acme"), QStringLiteral("Pumps"), QStringLiteral("PO-1")}}, c2);
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("The import file is corrupt."), ui::vbExclamation, ui::vbOK);
        EXPECT_FALSE(StartImportSpirList(path));
        // Both passes use the same file name and compare the whole log, so text kept from the
        // first pass would fail the second.
        EXPECT_EQ(log(path), kFirst + "Import file is corrupt\r\nDamaged import file  2:05:09 PM\r\n");
        EXPECT_EQ(spirs(), QStringList());
    }
    // An empty row 5 ends the list at once.
    EXPECT_TRUE(StartImportSpirList(list({})));
    EXPECT_EQ(spirs(), QStringList());
}

TEST_F(SpirListImportTest, AbortingLeavesNothingOfTheRow)
{
    const QString path = list({
        {QStringLiteral("Delta"), QStringLiteral("Valves"), QStringLiteral("PO-1")},
        {QStringLiteral("Epsilon"), QStringLiteral("Fans"), QStringLiteral("PO-1")},
    });
    ScriptedDialogs dialogs;
    // An empty answer leads to the abort question. Answering No asks for the number again, now
    // with the other prompt; an answer of spaces counts as empty too, and Yes then ends the run.
    dialogs.expectInputBox(kExists, QString(), QStringLiteral("PO-1"));
    dialogs.expectMsgBox(QStringLiteral("Abort import?"), ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    dialogs.expectInputBox(kFillIn, QStringLiteral("   "));
    dialogs.expectMsgBox(QStringLiteral("Abort import?"), ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    EXPECT_FALSE(StartImportSpirList(path));
    dialogs.verify();
    // Rows finished before the abort stay in the database; only the current one is given up.
    EXPECT_EQ(spirs(), QStringList({QStringLiteral("Delta| - |-|Valves|PO-1|####|-|-|-")}));
    // The aborted row's company was not added.
    EXPECT_EQ(companies(), 2);
    EXPECT_EQ(log(path), kFirst);
}

TEST_F(SpirListImportTest, ARowTheDatabaseRefusesLeavesNothingOfItAndEndsTheRun)
{
    // In SQLite, RAISE(ABORT) undoes the failing statement but not earlier ones in the same
    // transaction. A company already added for the row would therefore remain unless the import
    // removes it, which the count of 2 (the seeded company and Delta) checks.
    database.execute(QStringLiteral("CREATE TRIGGER RefuseSpir BEFORE INSERT ON SPIR WHEN NEW.SpirDescrip = 'Bad' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Zeta is a valid row after the refused one; its absence from the result shows that the run
    // stops there.
    const QString path = list({
        {QStringLiteral("Delta"), QStringLiteral("Valves"), QStringLiteral("PO-1")},
        {QStringLiteral("Epsilon"), QStringLiteral("Bad"), QStringLiteral("PO-2")},
        {QStringLiteral("Zeta"), QStringLiteral("Fans"), QStringLiteral("PO-3")},
    });
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 3317 in StartImportSpirList(): One or more values are prohibited by the "
                                        "validation rule set for ''."), ui::vbExclamation, ui::vbOK);
    EXPECT_FALSE(StartImportSpirList(path));
    dialogs.verify();
    EXPECT_EQ(spirs(), QStringList({QStringLiteral("Delta| - |-|Valves|PO-1|####|-|-|-")}));
    EXPECT_EQ(companies(), 2);
    EXPECT_EQ(log(path), kFirst);
}

TEST(SpirListValueTest, CutTrimmedAndCleaned)
{
    // The text is cut before it is trimmed: "  ab cd" at width 4 becomes "  ab" and then "ab",
    // where trimming first would give "ab c". A bar turns into a space, while "@#" and the
    // accented letter are dropped.
    const struct {
        const char* text;
        int width;
        const char* value;
    } cases[] = {
        {"  abc  ", 20, "abc"},     {"abcdef", 3, "abc"},   {"a|b", 20, "a b"},
        {"x@#@#y", 20, "xy"},       {"caf\xc3\xa9", 20, "caf"}, {"   ", 20, ""},
        {"O'Neil", 20, "O'Neil"},   {"  ab cd", 4, "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpirListValue(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.value)) << c.text;
}

} // namespace
} // namespace quorvel::test
