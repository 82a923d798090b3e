/*
 * Drives the code table window through its buttons, keys, mouse and menu, and checks both what it
 * shows and what reaches the database. Rows a test needs are stored before the window opens,
 * because the grid is read from there. The window then moves between a browse state, where OK
 * reads "Close" and the entry boxes are disabled, and an add or edit state that OK, Cancel or
 * Escape ends. Message boxes are scripted before the click that raises them. The later tests go
 * through all tables to compare lengths, captions, buttons and layout.
 */
#include "WindowFixture.h"
#include "app/mdiMainForm.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "support/Keyboard.h"
#include "support/MainWindowClicks.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/WholeColumns.h"
#include "support/WholeControls.h"
#include "tables/FormSupport.h"
#include "tables/mdiConfigTable.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace quorvel;
using quorvel::test::ScriptedDialogs;

namespace {

// Opens the window for a chosen table and reads the codes back from its grid. Hides the base
// class's open() with one that takes the table.
class ConfigTableWindowTest : public test::WindowTest<mdiConfigTable> {
protected:
    mdiConfigTable* open(CodeTable table)
    {
        // The form must know its table before the base class opens it. From then on the tests
        // watch it through the fixture's window pointer, which turns null once the form is gone.
        auto* form = new mdiConfigTable;
        form->configure(codeTableConfig(table));
        return WindowTest::open(form);
    }
    QStringList codes() const
    {
        QStringList list;
        // Row 0 holds the captions, so the data starts at row 1. Column 1 is the code, returned
        // with the leading space the grid gives it, as in " PU".
        for (int r = 1; r < window->ConfigGrid->Rows(); ++r)
            list << window->ConfigGrid->TextMatrix(r, 1);
        return list;
    }
};

} // namespace

TEST_F(ConfigTableWindowTest, EmptyTableOffersOnlyAddAndEscapeClosesIt)
{
    mdiConfigTable* form = open(CodeTable::Classification);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Eqpt Classification"));
    // The caption row alone counts as one, so 1 means that no data is listed.
    EXPECT_EQ(form->ConfigGrid->Rows(), 1);
    EXPECT_EQ(form->ConfigGrid->TextMatrix(0, 1), QStringLiteral("Code"));
    EXPECT_EQ(form->ConfigGrid->TextMatrix(0, 2), QStringLiteral("Description"));
    EXPECT_TRUE(form->cmdAdd->isEnabled());
    EXPECT_FALSE(form->cmdEdit->isEnabled());
    EXPECT_FALSE(form->cmdDelete->isEnabled());
    EXPECT_EQ(form->cmdOK->text(), QStringLiteral("Close"));
    EXPECT_FALSE(form->cmdCancel->isVisible());

    QTest::keyClick(form->txtCode, Qt::Key_Escape);
    // Lets the events queued by the Escape run before the pointer is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull());
}

TEST_F(ConfigTableWindowTest, AddChecksTheEntryRefusesADuplicateAndDeletesAfterTheQuestion)
{
    mdiConfigTable* form = open(CodeTable::Classification);
    form->cmdAdd->click();
    EXPECT_TRUE(form->cmdCancel->isVisible());
    // While adding, Cancel is the button that Escape presses; the Escape further down relies on
    // this.
    EXPECT_EQ(form->roles()->cancelButton(), form->cmdCancel);

    {
        ScriptedDialogs dialogs;
        // Both missing fields come in one box, so the user isn't sent round once per field.
        dialogs.expectMsgBox(QStringLiteral("The following field(s) are required: \nCode\nDescription\n"),
                             ui::vbInformation, ui::vbOK);
        form->cmdOK->click();
    }
    QTest::keyClicks(form->txtCode, QStringLiteral("12"));
    form->txtDescription->setText(QStringLiteral("Pumps"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("The following field(s) are required: \nCode cannot be numeric\n"),
                             ui::vbInformation, ui::vbOK);
        form->cmdOK->click();
    }
    // Emptied by code first, so that the typed letters stand alone. They are typed in lower case
    // and must arrive in the grid as PU.
    form->txtCode->setText(QString());
    QTest::keyClicks(form->txtCode, QStringLiteral("pu"));
    form->cmdOK->click();
    EXPECT_EQ(codes(), QStringList{QStringLiteral(" PU")});
    // A successful save ends adding: OK reads "Close" again, the code box is locked, and Edit is
    // available now that there is a row.
    EXPECT_EQ(form->cmdOK->text(), QStringLiteral("Close"));
    EXPECT_FALSE(form->txtCode->isEnabled());
    EXPECT_TRUE(form->cmdEdit->isEnabled());

    form->cmdAdd->click();
    form->txtCode->setText(QStringLiteral("PU"));
    form->txtDescription->setText(QStringLiteral("Again"));
    {
        ScriptedDialogs dialogs;
        // The duplicate is reported in the window's own words instead of letting a database error
        // through.
        dialogs.expectMsgBox(QStringLiteral("Eqpt Classification Code Already exists"), ui::vbInformation, ui::vbOK);
        form->cmdOK->click();
    }
    EXPECT_TRUE(form->txtCode->isEnabled()); // still adding
    // The first Escape only leaves the add state and clears the boxes; the window stays open.
    QTest::keyClick(form->txtCode, Qt::Key_Escape);
    EXPECT_FALSE(form->txtCode->isEnabled());
    EXPECT_EQ(form->txtCode->Text(), QString());

    // Row 1 is the first data row, here the only one, and Delete acts on the current row.
    form->ConfigGrid->setRow(1);
    {
        ScriptedDialogs dialogs;
        // Answering No must leave the row in place; the same question is then answered with Yes.
        dialogs.expectMsgBox(QStringLiteral("Are you sure you want to delete PU : Pumps ?"),
                             ui::vbYesNo | ui::vbQuestion, ui::vbNo);
        form->cmdDelete->click();
    }
    EXPECT_EQ(count(QStringLiteral("Classif")), 1);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Are you sure you want to delete PU : Pumps ?"),
                             ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        form->cmdDelete->click();
    }
    EXPECT_EQ(count(QStringLiteral("Classif")), 0);
    EXPECT_EQ(form->ConfigGrid->Rows(), 1);
    // With the last row gone there is nothing to edit or delete, so both buttons are disabled as
    // in a window opened on an empty table.
    EXPECT_FALSE(form->cmdEdit->isEnabled());
    EXPECT_FALSE(form->cmdDelete->isEnabled());
}

TEST_F(ConfigTableWindowTest, DeletingAGroupInUseIsRefusedInTheWindowsWords)
{
    db->execute(QStringLiteral("INSERT INTO Material (GROUPCODE, DESCRIPTION) VALUES ('VALVES', 'Valves')"));
    // This spare part refers to the group, which is what makes the delete fail.
    db->execute(QStringLiteral("INSERT INTO SparePart (SparePartID, Material) VALUES (1, 'VALVES')"));
    mdiConfigTable* form = open(CodeTable::MaterialGroup);
    EXPECT_EQ(form->lblCode->text(), QStringLiteral("&Group:"));
    // The group "." is in the table already and sorts before VALVES, so the added group is in row
    // 2.
    ASSERT_EQ(codes(), (QStringList{QStringLiteral(" ."), QStringLiteral(" VALVES")}));
    form->ConfigGrid->setRow(2);
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Are you sure you want to delete VALVES : Valves ?"),
                         ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    // The boxes come in this order: the question is asked first, and only after Yes is the delete
    // tried and refused.
    dialogs.expectMsgBox(QStringLiteral("You cannot delete a Material Group which exist in items in this database"),
                         ui::vbInformation, ui::vbOK);
    form->cmdDelete->click();
    // Both groups, "." and VALVES, are still stored.
    EXPECT_EQ(count(QStringLiteral("Material")), 2);
}

TEST_F(ConfigTableWindowTest, CurrencyEditChangesOnlyTheRateAndDatesIt)
{
    test::ScopedLocale locale({",", ".", "d-M-yyyy", "H:mm:ss", "EUR"});
    // Leaves EUR as the only currency, so that it is in grid row 1 and the queries below need no
    // condition.
    db->execute(QStringLiteral("DELETE FROM Currencie"));
    db->execute(
        QStringLiteral("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE) VALUES ('EUR', 'Euro', 0.9)"));
    mdiConfigTable* form = open(CodeTable::Currency);
    EXPECT_FALSE(form->cmdAdd->isVisible());
    EXPECT_FALSE(form->cmdDelete->isVisible());
    EXPECT_EQ(form->lblExRate->text(), QStringLiteral("Versus 1 US Dollar"));
    // The stored 0.9 is shown with two decimals and the locale's comma.
    EXPECT_EQ(form->ConfigGrid->TextMatrix(1, 3), QStringLiteral(" 0,90"));

    // The position is given in twips; at 96 dpi, where a pixel is 15 twips, it is 40 pixels across
    // and 20 down. It has to hit the first data row, which the next check confirms by the code
    // loaded.
    QTest::mouseDClick(form->ConfigGrid->viewport(), Qt::LeftButton, {},
                       QPoint(ui::twipsToPixels(600), ui::twipsToPixels(300)));
    ASSERT_EQ(form->txtCode->Text(), QStringLiteral("EUR"));
    EXPECT_FALSE(form->txtDescription->isEnabled());
    EXPECT_EQ(form->txtExtra->Text(), QStringLiteral("0,90"));

    form->txtExtra->setText(QString());
    // The key filter drops the letter and the minus sign and keeps the rest, so "1a,-25" becomes
    // "1,25".
    QTest::keyClicks(form->txtExtra, QStringLiteral("1a,-25"));
    EXPECT_EQ(form->txtExtra->Text(), QStringLiteral("1,25"));
    form->cmdOK->click();
    EXPECT_EQ(value(QStringLiteral("SELECT EXCHANGERATE FROM Currencie")).toDouble(), 1.25);
    EXPECT_EQ(value(QStringLiteral("SELECT CURRENCYDATE FROM Currencie")).toDate(), QDate::currentDate());
    EXPECT_EQ(form->ConfigGrid->TextMatrix(1, 3), QStringLiteral(" 1,25"));
}

// Escape while a rate is edited abandons the edit, as Cancel does: the rate typed is not stored, and the window
// is back in its browse state, where the next Escape closes it.
TEST_F(ConfigTableWindowTest, EscapeAbandonsACurrencyEdit)
{
    // The row gets a known rate and an old date, so that an unwanted save would show in either
    // column.
    db->execute(QStringLiteral("DELETE FROM Currencie"));
    db->execute(QStringLiteral("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE, CURRENCYDATE) "
                               "VALUES ('EUR', 'Euro', 0.9, '2007-11-01')"));
    mdiConfigTable* form = open(CodeTable::Currency);
    QTest::mouseDClick(form->ConfigGrid->viewport(), Qt::LeftButton, {},
                       QPoint(ui::twipsToPixels(600), ui::twipsToPixels(300)));
    ASSERT_EQ(form->txtCode->Text(), QStringLiteral("EUR"));
    // Starting the edit puts the focus in the rate box; without it the Escape below would not
    // reach the edit as a user's would.
    ASSERT_EQ(QApplication::focusWidget(), form->txtExtra);
    // Selects the whole rate, so that the typed one replaces it instead of being added to it.
    QTest::keyClick(form->txtExtra, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->txtExtra, QStringLiteral("2.5"));
    QTest::keyClick(form->txtExtra, Qt::Key_Escape);
    EXPECT_EQ(value(QStringLiteral("SELECT EXCHANGERATE FROM Currencie")).toDouble(), 0.9);
    EXPECT_EQ(value(QStringLiteral("SELECT CURRENCYDATE FROM Currencie")).toDate(), QDate(2007, 11, 1));
    EXPECT_FALSE(form->txtExtra->isEnabled());
    EXPECT_EQ(form->cmdOK->text(), QStringLiteral("Close"));
    EXPECT_TRUE(window);

    // Sent to the grid because the rate box is disabled once the edit is over.
    QTest::keyClick(form->ConfigGrid, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull());
}

// The Edit menu's commands chosen with the mouse on the rate box: Cut and Delete leave the rest of the rate as
// it stood, as code sets a text, and Paste lets each character through the rate's key filter where typing would
// put it, so "1,25" goes in whole.
TEST_F(ConfigTableWindowTest, TheRateTakesTheEditMenusCutDeleteAndPaste)
{
    test::ScopedLocale locale({",", ".", "d-M-yyyy", "H:mm:ss", "EUR"});
    db->execute(QStringLiteral("DELETE FROM Currencie"));
    db->execute(
        QStringLiteral("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE) VALUES ('EUR', 'Euro', 0.9)"));
    // The Edit menu belongs to the main window, which therefore has to be shown before the form
    // opens.
    mdiMainForm main;
    ASSERT_TRUE(test::ShowInMainWindow(main));
    mdiConfigTable* form = open(CodeTable::Currency);
    QTest::mouseDClick(form->ConfigGrid->viewport(), Qt::LeftButton, {},
                       QPoint(ui::twipsToPixels(600), ui::twipsToPixels(300)));
    ASSERT_EQ(form->txtCode->Text(), QStringLiteral("EUR"));
    // Cut removes the selected "1" of "1,08", and Delete removes the character after the caret, so
    // both leave ",08". Paste replaces the selected "7" with the clipboard's "1,25".
    const struct {
        const char* rate;
        bool selectFirst; // the first character selected, else the caret before it
        const char* command;
        const char* expected;
    } cases[] = {
        {"1,08", true, "mnuEditCut", ",08"},
        {"1,08", false, "mnuEditDelete", ",08"},
        {"7", true, "mnuEditPaste", "1,25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        test::ClickMiddle(form->txtExtra);
        ASSERT_EQ(QApplication::focusWidget(), form->txtExtra);
        // Selects what the case before left in the box, so that the new rate replaces it.
        test::PressCtrl(form->txtExtra, 'A');
        QTest::keyClicks(form->txtExtra, QString::fromLatin1(c.rate));
        // Home puts the caret before the first character; Shift and Right then extend the
        // selection over just that one.
        QTest::keyClick(form->txtExtra, Qt::Key_Home);
        if (c.selectFirst)
            QTest::keyClick(form->txtExtra, Qt::Key_Right, Qt::ShiftModifier);
        // Filled anew for each case, since Cut puts its own text on the clipboard.
        ui::Clipboard::SetText(QStringLiteral("1,25"));
        test::ClickMenuItem(main, QStringLiteral("mnuEdit"), QString::fromLatin1(c.command));
        EXPECT_EQ(form->txtExtra->Text(), QString::fromLatin1(c.expected));
    }
    // The paste case runs last, so the rate saved here is its "1,25".
    test::ClickMiddle(form->cmdOK);
    EXPECT_EQ(value(QStringLiteral("SELECT EXCHANGERATE FROM Currencie")).toDouble(), 1.25);
}

TEST_F(ConfigTableWindowTest, UnitsOfMeasureAreOnlyShown)
{
    mdiConfigTable* form = open(CodeTable::UnitsOfMeasure);
    EXPECT_GT(form->ConfigGrid->Rows(), 1);
    for (QPushButton* b : {form->cmdAdd, form->cmdEdit, form->cmdDelete})
        EXPECT_FALSE(b->isVisible());
    // Emitted directly, without a mouse position: the double click that starts an edit in the
    // currency table must do nothing here.
    Q_EMIT form->ConfigGrid->DblClick();
    EXPECT_FALSE(form->txtDescription->isEnabled());
    EXPECT_EQ(form->txtCode->Text(), QString());
}

TEST_F(ConfigTableWindowTest, CurrencyColumnsShowTheirWholeTextsAtTheWindowsNormalSize)
{
    // The worst case for the column widths: a code of 3 and a description of 25 characters, as
    // many as the entry boxes allow for a currency, made mostly of the wide letter W.
    db->execute(QStringLiteral("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE, CURRENCYDATE) "
                               "VALUES ('XWW', 'WWWWWWWWWWWWWWWWWWWWWWWWW', 12345.5, '2026-12-14')"));
    mdiConfigTable* form = open(CodeTable::Currency);
    test::ExpectWholeColumns(*form->ConfigGrid);
}

TEST_F(ConfigTableWindowTest, EachTableHasItsLengthsCaptionsAndButtons)
{
    // What the window must show for one table: the longest code and description it accepts, the
    // caption of the code box, which of the three buttons are visible, and whether the entry boxes
    // are shown at all.
    struct Case {
        CodeTable table;
        int codeLength;
        int descriptionLength;
        const char* codeCaption;
        bool add, edit, remove, fields;
    };
    const Case cases[] = {
        {CodeTable::Classification, 2, 25, "&Code:", true, true, true, true},
        {CodeTable::Currency, 3, 25, "&ISOCode:", false, true, false, true},
        {CodeTable::MaterialGroup, 9, 20, "&Group:", true, true, true, true},
        {CodeTable::PartIndicator, 1, 25, "&Code:", true, true, true, true},
        {CodeTable::SparePartIndicator, 2, 20, "&Code:", true, true, true, true},
        {CodeTable::UnitsOfMeasure, 4, 20, "&Code:", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(codeTableConfig(c.table).TableDesc.toStdString());
        mdiConfigTable* form = open(c.table);
        EXPECT_EQ(form->txtCode->MaxLength(), c.codeLength);
        EXPECT_EQ(form->txtDescription->MaxLength(), c.descriptionLength);
        EXPECT_EQ(form->lblCode->text(), QString::fromLatin1(c.codeCaption));
        EXPECT_EQ(form->lblDescription->text(), QStringLiteral("De&scription:"));
        EXPECT_EQ(form->cmdAdd->isVisible(), c.add);
        EXPECT_EQ(form->cmdEdit->isVisible(), c.edit);
        EXPECT_EQ(form->cmdDelete->isVisible(), c.remove);
        EXPECT_EQ(form->txtCode->isVisible(), c.fields);
        EXPECT_EQ(form->Frame1->title(), codeTableConfig(c.table).TableDesc);
        // Each form is unloaded and its events are handled before the next table opens, so that
        // the passes do not overlap.
        ui::UnloadForm(form);
        QCoreApplication::processEvents();
    }
}

// In the main window, as the program shows it: every table at its size and maximised, in an English and a
// German locale.
TEST_F(ConfigTableWindowTest, EveryTableShowsItsControlsWholeAtItsSizeAndMaximised)
{
    mdiMainForm main;
    main.resize(1280, 900);
    main.show();
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        // Set before the form opens and kept for all six tables, because rates and dates are
        // written in the current locale and their widths differ.
        const test::ScopedLocale scoped(locale);
        for (const CodeTable table :
             {CodeTable::Classification, CodeTable::Currency, CodeTable::MaterialGroup, CodeTable::PartIndicator,
              CodeTable::SparePartIndicator, CodeTable::UnitsOfMeasure}) {
            // Names locale and table, as the failure itself is raised inside a helper that all
            // twelve passes share.
            SCOPED_TRACE(locale.name().toStdString() + " " + codeTableConfig(table).TableDesc.toStdString());
            mdiConfigTable* form = open(table);
            test::ExpectWholeAtSizeAndMaximised(form);
            ui::UnloadForm(form);
            QCoreApplication::processEvents();
        }
    }
}
