/*
 * Tests the import of material groups, which asks about changed descriptions one at a time while
 * it runs instead of collecting them in a window. A test writes a workbook, scripts the message
 * boxes, queues the Yes and No answers, runs the import and compares the Material table and the
 * log. Rows with overlong or refused values are reported, logged and passed over, and the pass
 * goes on to the first row without a code.
 */
#include "workbooks/MaterialGroupImport.h"

#include "app/CApplication.h"
#include "app/ImportLog.h"
#include "app/frmProgress.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/xl/Workbook.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"
#include "workbooks/AnswerQuestions.h"
#include "support/ImportLogFile.h"

#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

class MaterialGroupImportTest : public ::testing::Test {
protected:
    ScopedLocale locale{{QStringLiteral("."), QStringLiteral(","), QStringLiteral("M/d/yyyy"),
                         QStringLiteral("h:mm:ss tt"), QStringLiteral("$")}};
    ScopedClock clock{QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9))};
    TestSession session;

    // The import leaves its progress window loaded, so the fixture removes it while the session
    // still exists.
    ~MaterialGroupImportTest() override { ui::UnloadForm(QStringLiteral("frmProgress")); }

    // A list with the header in A2 and the rows (code, description) from row 5.
    QString list(const QList<QStringList>& rows, const QString& a2 = QStringLiteral("Prod/Serv Code"))
    {
        // The path is fixed, so a second list in a test replaces the first.
        const QString path = session.filePath(QStringLiteral("Groups.xlsx"));
        std::unique_ptr<xl::Workbook> book = xl::Workbook::Add();
        xl::Worksheet& sheet = book->worksheet(1);
        sheet.cells(2, 1).setValue(a2);
        // This text has ten characters, so reading row 3 as data would bring up the message for
        // codes longer than 9.
        sheet.cells(3, 1).setValue(QStringLiteral("Not a code"));
        int row = 5;
        for (const QStringList& r : rows) {
            sheet.cells(row, 1).setValue(r.value(0));
            sheet.cells(row, 2).setValue(r.value(1));
            ++row;
        }
        book->saveAs(path);
        return path;
    }
    std::string log(const QString& path) { return test::ReadImportLog(path).toStdString(); }
    QString groups()
    {
        QStringList list;
        // A record with the code '.' is left out, so a database without other groups gives an
        // empty string. Sorting by code frees the result from the order of insertion.
        for (db::Recordset rs = cdata().dbCurrent->openRecordset(
                 QStringLiteral("SELECT GroupCode, Description FROM Material WHERE GroupCode <> '.' ORDER BY GroupCode"));
             !rs.eof(); rs.moveNext())
            list << rs.field(0).toString() + u'=' + rs.field(1).toString();
        return list.join(u' ');
    }
};

const std::string kFirst = "Import Material Groups,  2024/03/02,  2:05:09 PM\r\n";
const std::string kLast = "Import Material Groups imported corrrectly,  2024/03/02,  2:05:09 PM\r\n";

} // namespace

TEST_F(MaterialGroupImportTest, NewChangedAndRefusedCodes)
{
    db::Database& database = *cdata().dbCurrent;
    database.execute(QStringLiteral("INSERT INTO Material (GroupCode, Description) VALUES ('ABC', 'Steel'), "
                                    "('EMP', NULL), ('SAME', ' Bolt'), ('KEEP', 'Brass')"));
    // The engine refuses this one code, as it would a duplicate.
    database.execute(QStringLiteral("CREATE TRIGGER RefuseBad BEFORE INSERT ON Material WHEN NEW.GroupCode = 'BAD' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The entries fill rows 5 to 15. Row 11 has no description and is dropped without a message;
    // row 14 has a description but no code, which ends the list, so AFTER is not read.
    const QString path = list({{QStringLiteral("NEW1"), QStringLiteral("Copper")},
                               {QStringLiteral("abc"), QStringLiteral("Stainless")},
                               {QStringLiteral("EMP"), QStringLiteral("Filled")},
                               {QStringLiteral("SAME"), QStringLiteral("Bolt  ")},
                               {QStringLiteral("LONGCODE10"), QStringLiteral("x")},
                               {QStringLiteral("X1"), QString(21, u'D')},
                               {QStringLiteral("NODESC"), QString()},
                               {QStringLiteral("BAD"), QStringLiteral("Refused")},
                               {QStringLiteral("KEEP"), QStringLiteral("Bronze")},
                               {QString(), QStringLiteral("Ends the list")},
                               {QStringLiteral("AFTER"), QStringLiteral("Not read")}});
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Row 9 in import file is corrupt (Length Groupcode > 9)"),
                         ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("Row 10 in import file is corrupt (Length Description > 20)"),
                         ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    // The trigger's ABORT fails the insert as a broken constraint, which is shown as a validation
    // rule text.
    const QString refused = QStringLiteral(
        "Row 12 could not be stored in the database (One or more values are prohibited by the validation rule set "
        "for ''.)");
    dialogs.expectMsgBox(refused, ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    QStringList asked;
    // The answers are used in list order: Yes for abc in row 6, No for KEEP in row 13. EMP has a
    // null description to fill and SAME differs in blanks alone, so neither is asked about.
    answerQuestions({QStringLiteral("Yes"), QStringLiteral("No")}, &asked);
    // The result is false although the pass reached the end of the list and wrote its closing
    // line.
    EXPECT_FALSE(StartImportAdvisorMaterialGroups(path));

    // abc updates ABC and keeps its code; the list's description is cleaned of its trailing blanks.
    EXPECT_EQ(groups(), QStringLiteral("ABC=Stainless EMP=Filled KEEP=Brass NEW1=Copper SAME=Bolt"));
    ASSERT_EQ(asked.size(), 2);
    // The question quotes the code as the list spells it, abc, not the stored ABC.
    EXPECT_EQ(asked[0], QStringLiteral("The following material group is already present in the database with a "
                                       "different description:\rMaterial group: abc\r\rCurrent description: Steel\r"
                                       "New description    : Stainless\r\rOverwrite the current values with the new "
                                       "values?"));
    // Stored and changed rows leave no line in this log.
    EXPECT_EQ(log(path), kFirst + "Length Groupcode in row 9 > 9 (Groupcode = LONGCODE10)\r\n"
                                  "Length Description  in row 10 > 20 (Description = " +
                             std::string(21, 'D') + ")\r\n" + refused.toStdString() + "\r\n" + kLast);
    auto* progress = qobject_cast<frmProgress*>(ui::findForm(QStringLiteral("frmProgress")));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Importing Material Groups"));
    EXPECT_EQ(progress->lblTeller22->text(), QStringLiteral("3"));
}

TEST_F(MaterialGroupImportTest, AWrongHeaderWritesNothingAndAnEmptyListOnlyItsLines)
{
    {
        // The header must match in letter case as well.
        const QString path = list({{QStringLiteral("NEW1"), QStringLiteral("Copper")}}, QStringLiteral("prod/serv code"));
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Row 0 in import file is corrupt (wrong header)"),
                             ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
        EXPECT_FALSE(StartImportAdvisorMaterialGroups(path));
        // The opening line is there even when the header is wrong, but no closing line follows.
        EXPECT_EQ(log(path), kFirst + "Wrong header\r\n");
    }
    const QString path = list({});
    EXPECT_TRUE(StartImportAdvisorMaterialGroups(path));
    EXPECT_EQ(log(path), kFirst + kLast);
    // Also shows that NEW1 from the list with the wrong header was not stored.
    EXPECT_EQ(groups(), QString());
}

} // namespace quorvel::test
