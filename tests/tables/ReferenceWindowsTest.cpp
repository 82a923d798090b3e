// The original manufacturers, persons, configuration and project windows driven through their buttons
// and boxes, with the stored rows and the messages checked.
#include "WindowFixture.h"
#include "platform/sys/PasswordKey.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "support/ScriptedDialogs.h"
#include "tables/ProjectStore.h"
#include "tables/mdiConfigProject.h"
#include "tables/mdiConfiguration.h"
#include "tables/mdiOrigManufacturer.h"
#include "tables/mdiPersons.h"

#include <QPushButton>
#include <QTest>

using namespace quorvel;
using quorvel::test::ScriptedDialogs;

namespace {

// Reads one column from the first row below the fixed header rows to the last, so an expected list
// holds only data cells, in display order. A grid with nothing but headers gives an empty list.
QStringList gridColumn(const ui::FlexGrid* grid, int col)
{
    QStringList cells;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        cells << grid->TextMatrix(r, col).trimmed();
    return cells;
}

// Types into a box and leaves it, so its clean-up on leaving runs.
void typeAndLeave(ui::TextBox* box, const QString& text, QWidget* next)
{
    // The box must have the focus before the text is set, because only a box that has the focus
    // can lose it. Moving the focus to the next box is what sets off the clean-up.
    box->setFocus();
    box->setText(text);
    next->setFocus();
    QCoreApplication::processEvents();
}

// ---- Original manufacturers ----------------------------------------------------------------------

using OrigManufacturerWindow = test::WindowTest<mdiOrigManufacturer>;

TEST_F(OrigManufacturerWindow, AddRefusesAnEmptyOrStoredNameAndARenameReachesTheParts)
{
    db->execute(QStringLiteral("INSERT INTO OrigSpareManuf (CompanyName) VALUES ('Valve Works')"));
    // Part 2 is the control: a rename has to change the parts that carry the old name and leave
    // this one alone.
    db->execute(QStringLiteral("INSERT INTO SparePart (SparePartID, Manufact) VALUES (1, 'Valve Works'), (2, 'Other')"));
    mdiOrigManufacturer* form = open();
    EXPECT_EQ(gridColumn(form->ConfigGrid, 1), QStringList({"Valve Works"}));
    // The caption of cmdOK tells the mode, "Close" while browsing and "Save" during an add or
    // edit, so the checks below read it to see whether an entry is still open.
    EXPECT_EQ(form->cmdOK->text(), "Close");
    EXPECT_FALSE(form->cmdCancel->isVisible());

    form->cmdAdd->click();
    EXPECT_EQ(form->cmdOK->text(), "Save");
    EXPECT_TRUE(form->cmdClose->isVisible());
    EXPECT_FALSE(form->ConfigGrid->isEnabled());
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox("The following field is required: \nOriginal manufacturer\n", ui::vbInformation, ui::vbOK);
        form->cmdOK->click();
        // The stored name is "Valve Works" and the typed one "VALVE WORKS", so the duplicate check
        // has to ignore letter case.
        dialogs.expectMsgBox("Company name Already exists", ui::vbInformation, ui::vbOK);
        form->txtDescription->setText("VALVE WORKS");
        form->cmdOK->click();
    }
    EXPECT_EQ(form->cmdOK->text(), "Save"); // still adding
    form->txtDescription->setText("Pump Co");
    form->cmdOK->click();
    // The new name comes first although it was stored last: the grid is ordered by name, not by
    // insertion.
    EXPECT_EQ(gridColumn(form->ConfigGrid, 1), QStringList({"Pump Co", "Valve Works"}));
    EXPECT_EQ(form->cmdOK->text(), "Close");
    // The name just saved is also left in this global value, outside the window.
    EXPECT_EQ(gstrOrigManufacturer(), "Pump Co");

    // An assertion, because the edit works on the selected row and would otherwise go on with
    // another manufacturer.
    ASSERT_TRUE(form->selectName("Valve Works"));
    form->cmdEdit->click();
    EXPECT_EQ(form->txtDescription->Text(), "Valve Works");
    // A name another manufacturer has is refused by the database: nothing changes, the edit stays open.
    form->txtDescription->setText("Pump Co");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox("An error ocurred while updating database, please try again", ui::vbInformation, ui::vbOK);
        form->cmdOK->click();
    }
    EXPECT_EQ(form->cmdOK->text(), "Save");
    // The part still carries the old name, so a refused rename leaves no half of the work behind.
    EXPECT_EQ(value("SELECT Manufact FROM SparePart WHERE SparePartID = 1").toString(), "Valve Works");
    form->txtDescription->setText("Valve Works Ltd");
    form->cmdOK->click();
    EXPECT_EQ(gridColumn(form->ConfigGrid, 1), QStringList({"Pump Co", "Valve Works Ltd"}));
    // SparePart holds the manufacturer as text rather than as an id, so the rename has to rewrite
    // the matching parts or they would point to a name that no longer exists.
    EXPECT_EQ(value("SELECT Manufact FROM SparePart WHERE SparePartID = 1").toString(), "Valve Works Ltd");
    EXPECT_EQ(value("SELECT Manufact FROM SparePart WHERE SparePartID = 2").toString(), "Other");
}

TEST_F(OrigManufacturerWindow, DeleteRefusesAManufacturerOfASpirPartAndAsksForTheOthers)
{
    db->execute(QStringLiteral("INSERT INTO OrigSpareManuf (CompanyName) VALUES ('Bound'), ('Free')"));
    db->execute(QStringLiteral("INSERT INTO SparePart (SparePartID, Manufact) VALUES (1, 'Bound')"));
    // This row is what binds the manufacturer: it ties part 1, which names "Bound", to a
    // supplier's SPIR. Without it the delete would only ask, as the end of the test shows.
    db->execute(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID) VALUES (1, 1, 7)"));
    mdiOrigManufacturer* form = open();
    ScriptedDialogs dialogs;
    ASSERT_TRUE(form->selectName("Bound"));
    dialogs.expectMsgBox("Unable to delete manufacturer Bound,\r\nwhich is linked to an existing sparepart",
                         ui::vbExclamation, ui::vbOK);
    form->cmdDelete->click();
    ASSERT_TRUE(form->selectName("Free"));
    dialogs.expectMsgBox("Are you sure you want to delete Free?", ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    form->cmdDelete->click();
    EXPECT_EQ(count("OrigSpareManuf"), 2);
    // Selected anew, so that the second attempt does not depend on what the answer No left
    // selected.
    ASSERT_TRUE(form->selectName("Free"));
    dialogs.expectMsgBox("Are you sure you want to delete Free?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    form->cmdDelete->click();
    dialogs.verify();
    EXPECT_EQ(gridColumn(form->ConfigGrid, 1), QStringList({"Bound"}));

    // Part 1 still names "Bound", but with its SpareSuppl row gone the window asks its question
    // instead of refusing. A part alone does not block the delete.
    db->execute(QStringLiteral("DELETE FROM SpareSuppl"));
    ASSERT_TRUE(form->selectName("Bound"));
    dialogs.expectMsgBox("Are you sure you want to delete Bound?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    form->cmdDelete->click();
    dialogs.verify();
    EXPECT_EQ(count("OrigSpareManuf"), 0);
    // With the last row gone there is nothing to act on, so both buttons have to be off.
    EXPECT_FALSE(form->cmdEdit->isEnabled());
    EXPECT_FALSE(form->cmdDelete->isEnabled());
}

// ---- Persons -------------------------------------------------------------------------------------

using PersonsWindow = test::WindowTest<mdiPersons>;

TEST_F(PersonsWindow, AddNamesTheMissingFieldsThenStoresCleanedTextsAndEmptyOptionals)
{
    mdiPersons* form = open();
    // The table starts empty, so there is no person to edit.
    EXPECT_FALSE(form->cmdEdit->isEnabled());
    form->cmdAdd->click();
    EXPECT_EQ(form->cmdOK->text(), "OK");
    {
        ScriptedDialogs dialogs;
        // All the missing fields come in one message, in the order of the boxes. Fax and e-mail
        // are absent from it because they are optional.
        dialogs.expectMsgBox("The following field(s) are required: \nName\nDepartment\nTelephone\n", ui::vbInformation,
                             ui::vbOK);
        form->cmdOK->click();
    }
    // The focus goes to the first field the message named.
    EXPECT_TRUE(form->txtName->hasFocus());
    // Each box is left in turn so that its own clean-up runs before the save. "Ann  " and "QA "
    // lose their trailing spaces, while the telephone "012 34 " keeps its own, as the stored row
    // shows.
    typeAndLeave(form->txtName, "Ann  ", form->txtDepartment);
    typeAndLeave(form->txtDepartment, "QA ", form->txtTelephone);
    typeAndLeave(form->txtTelephone, "012 34 ", form->txtFax);
    form->cmdOK->click();
    EXPECT_EQ(test::Rows(*db, "SELECT PersonsName, Department, Phone, Fax, EMail FROM PERSON"),
              QStringList({"Ann|QA|012 34 ||"}));
    // An optional field left blank is stored as an empty string, not as NULL.
    EXPECT_FALSE(value("SELECT Fax FROM PERSON").isNull());
    EXPECT_EQ(form->cmdOK->text(), "Close");
    EXPECT_FALSE(form->txtName->isEnabled());
    EXPECT_EQ(gridColumn(form->PersonsGrid, 2), QStringList({"Ann"}));

    form->cmdEdit->click();
    EXPECT_EQ(form->txtName->Text(), "Ann");
    EXPECT_EQ(form->txtFax->Text(), "");
    form->txtEmail->setText("ann@example.com");
    form->cmdOK->click();
    EXPECT_EQ(value("SELECT EMail FROM PERSON").toString(), "ann@example.com");
    // Still one row: saving an edit updates the person instead of adding a second one.
    EXPECT_EQ(count("PERSON"), 1);
}

TEST_F(PersonsWindow, DeletingTheLastPersonLeavesOnlyAddAndCancelWithoutRowsDisablesTheGrid)
{
    db->execute(QStringLiteral("INSERT INTO PERSON (PersonsName, Department, Phone) VALUES ('Bob', 'ENG', '1')"));
    mdiPersons* form = open();
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox("Are you sure you want to delete Bob : ENG ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    // No row is selected first: the window opens with its only person as the current one.
    form->cmdDelete->click();
    dialogs.verify();
    EXPECT_EQ(count("PERSON"), 0);
    EXPECT_FALSE(form->cmdEdit->isEnabled());
    EXPECT_FALSE(form->cmdDelete->isEnabled());
    form->cmdAdd->click();
    form->txtName->setText("Typed");
    // Cancel drops the typed name without storing it and empties the box. As there are still no
    // rows, it must not switch the grid or Edit back on.
    form->cmdCancel->click();
    EXPECT_EQ(count("PERSON"), 0);
    EXPECT_TRUE(form->cmdAdd->isEnabled());
    EXPECT_FALSE(form->cmdEdit->isEnabled());
    EXPECT_FALSE(form->PersonsGrid->isEnabled());
    EXPECT_EQ(form->txtName->Text(), "");
}

// ---- Configuration -------------------------------------------------------------------------------

class ConfigurationWindow : public test::WindowTest<mdiConfiguration> {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because it opens the database that the insert uses.
        WindowTest::SetUp();
        db->execute(QStringLiteral("INSERT INTO PROJECT (ProjectCode, ProjectName, Srange, Erange, Addition) VALUES "
                                   "('A1', 'Alpha', '1', '9', 2)"));
    }
    // Returns the variant itself, so that a test can tell a cleared range (NULL) from a stored
    // "1".
    QVariant range() { return value("SELECT Srange FROM PROJECT WHERE ProjectCode = 'A1'"); }
    void addDefaults()
    {
        // The company comes first because the settings row refers to it by its id. Tests that need
        // an installation without settings leave this helper out.
        const qint64 company = addCompany("Acme", "J. Smith");
        db->execute(QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany, ArticleMask, UserDefLabel2) VALUES (?, "
                                   "'##.##', 'Advice')"),
                    {company});
    }
};

TEST_F(ConfigurationWindow, TheMaskQuestionGuardsAMaskOfStoredPartsAndOnlyASavedChangeClearsTheRanges)
{
    addDefaults();
    // One stored part is enough to make the window ask before the mask is changed.
    db->execute(QStringLiteral("INSERT INTO SparePart (SparePartID) VALUES (1)"));
    mdiConfiguration* form = open();
    EXPECT_EQ(form->txtArticlemask->Text(), "##.##");
    // The column and box numbers differ: UserDefLabel2 is shown in txtUserDef5.
    EXPECT_EQ(form->txtUserDef5->Text(), "Advice");
    // Filling the boxes from the stored row must not count as a change, or closing an untouched
    // window would ask to save.
    EXPECT_FALSE(form->changed());
    const QString question = "Spare parts already exist in the database,\nchanging the article mask may corrupt "
                             "data\nand lead to the loss of information\nDo you still want to change the mask ?";
    ScriptedDialogs dialogs;
    form->txtArticlemask->setFocus();
    // Position 5 is the end of "##.##", so the keys typed below are appended.
    form->txtArticlemask->setCursorPosition(5);
    // The question comes at the first key, before the text changes. On No the key is dropped and
    // the mask stays "##.##".
    dialogs.expectMsgBox(question, ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    QTest::keyClick(form->txtArticlemask, Qt::Key_A);
    EXPECT_EQ(form->txtArticlemask->Text(), "##.##");
    dialogs.expectMsgBox(question, ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    // The Yes holds for the rest of this window's edit: the first key gives "##.###" and the
    // second "##.####", with a single question.
    QTest::keyClick(form->txtArticlemask, Qt::Key_NumberSign);
    QTest::keyClick(form->txtArticlemask, Qt::Key_NumberSign); // asked once only
    dialogs.verify();
    EXPECT_EQ(form->txtArticlemask->Text(), "##.####");
    EXPECT_EQ(range().toString(), "1"); // agreeing alone clears nothing

    // Cancel, then No to the close question: nothing is stored, the ranges stay.
    dialogs.expectMsgBox("Configuration data has been changed, Do you want to save it ?",
                         ui::vbYesNoCancel | ui::vbQuestion, ui::vbCancel, "Quorvel");
    form->cmdCancel->click();
    QCoreApplication::processEvents();
    // The guarded pointer turns null when the form is destroyed, so it tells an open window from a
    // closed one. The pending events are handled first to let a close finish.
    EXPECT_FALSE(window.isNull());
    dialogs.expectMsgBox("Configuration data has been changed, Do you want to save it ?",
                         ui::vbYesNoCancel | ui::vbQuestion, ui::vbNo, "Quorvel");
    form->cmdCancel->click();
    QCoreApplication::processEvents();
    dialogs.verify();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(value("SELECT ArticleMask FROM DEFAULTS").toString(), "##.##");
    EXPECT_EQ(range().toString(), "1");

    // Agreeing again and saving the changed mask clears every project's range with it.
    form = open();
    form->txtArticlemask->setFocus();
    form->txtArticlemask->setCursorPosition(5);
    // The earlier Yes belonged to the window that was closed, so a newly opened one has to ask
    // again.
    dialogs.expectMsgBox(question, ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    QTest::keyClick(form->txtArticlemask, Qt::Key_NumberSign);
    // OK stores the change without the save question, which belongs to Cancel. One key was typed
    // this time, so "##.##" becomes "##.###".
    form->cmdOK->click();
    QCoreApplication::processEvents();
    dialogs.verify();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(value("SELECT ArticleMask FROM DEFAULTS").toString(), "##.###");
    // The range and the addition of the project both become NULL, in the same save that stores the
    // new mask.
    EXPECT_TRUE(range().isNull());
    EXPECT_TRUE(value("SELECT Addition FROM PROJECT WHERE ProjectCode = 'A1'").isNull());
}

TEST_F(ConfigurationWindow, WithoutASettingsRowTheSaveNeedsACompanyAndOkWithoutAChangeWritesNothing)
{
    mdiConfiguration* form = open();
    ScriptedDialogs dialogs;
    // A changed field gives the window something to save. Without one, OK would close it, as the
    // last part of this test shows.
    form->txtProgressIndicatorA->setText("Group A");
    dialogs.expectMsgBox("Please first fill in a company in the supplier & Manufacturer\noption in the tables menu to "
                         "assure that the system will\nbe configured correctly",
                         ui::vbInformation, ui::vbOK);
    form->cmdOK->click();
    dialogs.verify();
    // The refused save leaves the window open with its text, and no settings row is made.
    EXPECT_FALSE(window.isNull());
    EXPECT_EQ(count("DEFAULTS"), 0);

    // The company is added while the window is open, so the next save has to look for one again
    // rather than rely on the earlier answer.
    addCompany("Acme", "J. Smith");
    dialogs.expectMsgBox("Configuration data has been changed, Do you want to save it ?",
                         ui::vbYesNoCancel | ui::vbQuestion, ui::vbYes, "Quorvel");
    form->cmdCancel->click();
    QCoreApplication::processEvents();
    dialogs.verify();
    EXPECT_TRUE(window.isNull());
    // The new settings row takes its focal point from the company's contact. The last argument is
    // the text that stands for NULL, which shows that dbVersion is left unset.
    EXPECT_EQ(test::Rows(*db, "SELECT ProgressControlIndicatorA, FocalPointName, dbVersion FROM DEFAULTS", {}, "null"),
              QStringList({"Group A|J. Smith|null"}));

    form = open();
    // Changed behind the open window, whose boxes still hold the older values. If OK wrote them
    // back without an edit, "outside" would be lost.
    db->execute(QStringLiteral("UPDATE DEFAULTS SET ProgressControlIndicatorB = 'outside'"));
    form->cmdOK->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(value("SELECT ProgressControlIndicatorB FROM DEFAULTS").toString(), "outside");
}

// ---- Projects ------------------------------------------------------------------------------------

using ProjectWindow = test::WindowTest<mdiConfigProject>;

TEST_F(ProjectWindow, AddRefusesReservedNamesAndStoresTheProjectWithAKeyForItsPassword)
{
    mdiConfigProject* form = open();
    EXPECT_TRUE(gridColumn(form->ConfigGrid, 2).isEmpty()); // "####" and "@@@@" are not listed
    form->cmdAdd->click();
    ScriptedDialogs dialogs;
    form->txtName->setText("Supplier");
    // The company is missing too, yet only this message comes: the reserved name is checked before
    // the required fields.
    dialogs.expectMsgBox("Illegal Project name", ui::vbInformation, ui::vbOK);
    form->cmdOK->click();
    form->txtName->setText("");
    form->txtBudget->setText("12abc");
    form->txtPassword->setText("Secret");
    // Differs from the first box only in the case of one letter, so the two passwords have to be
    // compared exactly.
    form->txtPasswordVerify->setText("secret");
    dialogs.expectMsgBox(
        "The following field(s) are required: \nPassword verification failed\nBudget isn't numeric\nName\nCompany\n",
        ui::vbInformation, ui::vbOK);
    form->cmdOK->click();
    dialogs.verify();
    // The password check heads the list of failures, so its box gets the focus.
    EXPECT_TRUE(form->txtPasswordVerify->hasFocus());
    EXPECT_EQ(form->cmdOK->text(), "OK");

    form->txtName->setText("supplier"); // the reserved names are matched exactly
    form->txtOperatingCompany->setText("Opco");
    // An empty budget passes the numeric check that "12abc" failed, and reads back as 0.
    form->txtBudget->setText("");
    form->txtPasswordVerify->setText("Secret");
    form->cmdOK->click();
    // The test types no code: the window assigns "1" itself, although the special rows are in the
    // table already.
    EXPECT_EQ(gridColumn(form->ConfigGrid, 1), QStringList({"1"}));
    EXPECT_EQ(gridColumn(form->ConfigGrid, 2), QStringList({"supplier"}));
    EXPECT_EQ(value("SELECT Budget FROM PROJECT WHERE ProjectCode = '1'").toDouble(), 0.0);
    const QString stored = value("SELECT PasswordProj FROM PROJECT WHERE ProjectCode = '1'").toString();
    EXPECT_NE(stored, "Secret");
    // The column holds a key derived from the password, so the check goes through the matching
    // function instead of comparing texts.
    EXPECT_TRUE(sys::PasswordMatchesKeyText("Secret", stored));

    // An edit shows that the project has a password, never the password; leaving the boxes keeps it.
    form->cmdEdit->click();
    EXPECT_EQ(form->txtName->Text(), "supplier");
    // Both boxes show some hidden text that stands for the stored password, with a tool tip, so a
    // user can see that one is set.
    for (ui::TextBox* box : {form->txtPassword, form->txtPasswordVerify}) {
        EXPECT_FALSE(box->Text().isEmpty());
        EXPECT_NE(box->Text(), "Secret");
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(box->toolTip().isEmpty());
    }
    form->txtName->setText("Administrator"); // allowed in an edit
    form->cmdOK->click();
    EXPECT_EQ(value("SELECT ProjectName FROM PROJECT WHERE ProjectCode = '1'").toString(), "Administrator");
    EXPECT_EQ(value("SELECT PasswordProj FROM PROJECT WHERE ProjectCode = '1'").toString(), stored);
}

// The password of a project is replaced by typing a new one in both boxes, and removed by emptying both:
// the project then opens with an empty password, and the next edit shows empty boxes.
TEST_F(ProjectWindow, AnEditReplacesOrClearsThePasswordAndNeverShowsIt)
{
    db->execute(QStringLiteral("INSERT INTO PROJECT (ProjectCode, ProjectName, Operating, PasswordProj) "
                               "VALUES ('1', 'Alpha', 'A', ?)"),
                {sys::PasswordKeyText("Secret")});
    mdiConfigProject* form = open();
    // Queries the table at each call, so every check below sees the key as the latest save left
    // it.
    const auto passwordKey = [&] { return value("SELECT PasswordProj FROM PROJECT WHERE ProjectCode = '1'").toString(); };

    // Typing into a box that shows the stored password starts a new one.
    form->cmdEdit->click();
    // Real key events are needed here, since it is the first key that discards the text shown. The
    // result is "New", not the old text with "New" behind it.
    QTest::keyClicks(form->txtPassword, "New");
    EXPECT_EQ(form->txtPassword->Text(), "New");
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox("The following field(s) are required: \nPassword verification failed\n", ui::vbInformation,
                         ui::vbOK);
    form->cmdOK->click(); // the other box still shows the old password
    dialogs.verify();
    // Once both boxes hold "New" the same edit can be saved, as the failed attempt left it open.
    QTest::keyClicks(form->txtPasswordVerify, "New");
    form->cmdOK->click();
    EXPECT_TRUE(sys::PasswordMatchesKeyText("New", passwordKey()));

    // One Backspace empties a box; both empty remove the password.
    form->cmdEdit->click();
    for (ui::TextBox* box : {form->txtPassword, form->txtPasswordVerify}) {
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->Text(), "");
    }
    form->cmdOK->click();
    // Removing the password does not empty the column: it stores the key of an empty password.
    // ProjectHasPassword therefore has to recognise that key as no password.
    EXPECT_TRUE(sys::IsPasswordKeyText(passwordKey()));
    EXPECT_TRUE(sys::PasswordMatchesKeyText("", passwordKey()));
    EXPECT_FALSE(ProjectHasPassword(*db, "1"));

    form->cmdEdit->click();
    EXPECT_EQ(form->txtPassword->Text(), "");
    EXPECT_EQ(form->txtPasswordVerify->Text(), "");
    EXPECT_TRUE(form->txtPassword->toolTip().isEmpty());
}

TEST_F(ProjectWindow, DeleteRefusesTheAdministratorAndProjectsWithSpirsAndAsksForTheRest)
{
    db->execute(QStringLiteral("INSERT INTO PROJECT (ProjectCode, ProjectName, Operating) VALUES ('1', 'Alpha', 'A'), "
                               "('2', 'Administrator', 'B'), ('3', 'Gamma', 'C')"));
    // One SPIR is enough to keep project 1 from being deleted.
    db->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, '1')"));
    mdiConfigProject* form = open();
    // The rows are picked by number below, so their order has to be certain: grid rows 1, 2 and 3
    // hold the codes "1", "2" and "3".
    ASSERT_EQ(gridColumn(form->ConfigGrid, 1), QStringList({"1", "2", "3"}));
    ScriptedDialogs dialogs;
    const std::pair<int, const char*> refusals[] = {{1, "You cannot delete a project containing SPIR's"},
                                                    {2, "Administrator cannot be deleted"}};
    // Both refusals are plain messages without a question, and the row stays.
    for (const auto& [row, message] : refusals) {
        form->ConfigGrid->setRow(row);
        dialogs.expectMsgBox(message, ui::vbInformation, ui::vbOK);
        form->cmdDelete->click();
    }
    form->ConfigGrid->setRow(3);
    dialogs.expectMsgBox("Are you sure you want to delete 3 : Gamma ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    form->cmdDelete->click();
    dialogs.verify();
    EXPECT_EQ(gridColumn(form->ConfigGrid, 1), QStringList({"1", "2"}));
    // The condition travels in the table argument. It keeps the special rows out of the count,
    // which leaves two of the three projects added here.
    EXPECT_EQ(count("PROJECT WHERE ProjectCode IN ('1', '2', '3')"), 2);
}

TEST_F(ProjectWindow, WithOnlyTheSpecialRowsEditFindsNothingAndCancelLeavesOnlyAdd)
{
    mdiConfigProject* form = open();
    EXPECT_TRUE(form->cmdEdit->isEnabled()); // the special rows count as rows
    ScriptedDialogs dialogs;
    // Edit is enabled because of the special rows, but the grid lists no project to open, so the
    // recordset finds nothing.
    dialogs.expectMsgBox("Error opening recordset 'Project'", ui::vbInformation, ui::vbOK);
    form->cmdEdit->click();
    dialogs.verify();
    EXPECT_EQ(form->cmdOK->text(), "Close");
    // The failed edit falls back to browsing, and now Edit and the grid are off, so that adding a
    // project is the way on.
    EXPECT_FALSE(form->cmdEdit->isEnabled());
    EXPECT_FALSE(form->ConfigGrid->isEnabled());
    EXPECT_TRUE(form->cmdAdd->isEnabled());
}

} // namespace
