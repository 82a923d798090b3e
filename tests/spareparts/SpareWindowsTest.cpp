/*
 * Drives the spare-part windows as a user would: the spare list, the manage list and the editor
 * they open. A test fills the catalogue, opens a window through its Show or Open function, sets
 * boxes and runs handlers or sends keys, then checks the widgets, the message boxes and the stored
 * rows. A message box must be announced with expectMsgBox before the step that raises it. Closing
 * a window finishes in the event loop, so the tests run processEvents before they check that an
 * editor is gone. Tests that send real keys first wait until the window is active.
 */
#include "SparePartsFixture.h"

#include "app/MdiChild.h"
#include "app/mdiMainForm.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "spareparts/SpareParts.h"
#include "spareparts/mdiManageSpare.h"
#include "spareparts/mdiSpareList.h"
#include "spareparts/mdiSparePart.h"
#include "support/DocumentRecorder.h"
#include "support/ErrorNumber.h"
#include "support/FakeOverview.h"
#include "support/Keyboard.h"
#include "support/ScopedLocale.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest/QTest>

namespace quorvel::test {
namespace {

using ui::vbInformation;
using ui::vbOK;

class SpareWindows : public SparePartsFixture {
protected:
    // The editor's prices are typed and shown in the user's number format: "12.50" unless a test says
    // otherwise.
    ScopedLocale userLocale{QLocale::c()};

    void SetUp() override
    {
        // The base SetUp comes first, since it makes the session and SPIR 7. The DEFAULTS row is
        // then replaced, so that new parts start with company 2 (shown as Borg), USD and SET.
        SparePartsFixture::SetUp();
        run("DELETE FROM DEFAULTS");
        run("INSERT INTO DEFAULTS (SupplierCompany, Currency, UnitOfMeasure) VALUES (2, 'USD', 'SET')");
    }
    void TearDown() override
    {
        // Forms are found through a registry shared by the tests, so a window left loaded would
        // turn up in the next one. The events run afterwards complete what the unloading has
        // posted.
        for (QWidget* form : ui::loadedForms())
            ui::UnloadForm(form);
        QApplication::processEvents();
    }
    mdiSpareList* spareList()
    {
        // The window is looked up by its form name after it is shown; the result is null if no
        // such form is loaded, hence the ASSERT_TRUE where tests go on to use it.
        ShowSpareList(QString());
        return qobject_cast<mdiSpareList*>(ui::findForm(QStringLiteral("mdiSpareList")));
    }
    static QStringList listed(const ui::ListView* list)
    {
        QStringList texts;
        // Items count from 1, so the last one is Item(Count()).
        for (int i = 1; i <= list->Count(); ++i)
            texts << list->Item(i).Text();
        return texts;
    }
    void selectRow(SpareListWindow* list, int index)
    {
        // Selects the row, counted from 1, and then runs the list's Click handler itself, in place
        // of a mouse click.
        list->SpareListView->setSelectedItem(list->SpareListView->Item(index));
        list->SpareListView_Click();
    }
};

TEST_F(SpareWindows, SpareListFindsWithItsMessages)
{
    addPart(1, QStringLiteral("B-1"));
    addPart(2, QStringLiteral("A-2"), QStringLiteral("Ring"));
    mdiSpareList* list = spareList();
    ASSERT_TRUE(list);
    // Until a search has found something there is no row to choose, so the list and its OK are
    // disabled.
    EXPECT_FALSE(list->SpareListView->isEnabled());
    EXPECT_FALSE(list->cmdOK->isEnabled());
    // Ready to type and press Enter, also after the overview's Add > Spare Part brought it forward again.
    EXPECT_EQ(list->focusWidget(), list->txtPartnumber);
    ShowSpareList(QStringLiteral("7"));
    EXPECT_EQ(list->focusWidget(), list->txtPartnumber);

    // Nothing was typed, yet both parts are found: the part number box opens with a criterion in
    // it. Clearing that box further down is what brings the message about missing criteria.
    list->cmdFind_Click();
    EXPECT_EQ(listed(list->SpareListView), (QStringList{"A-2", "B-1"}));
    EXPECT_TRUE(list->SpareListView->isEnabled());
    // The supplier column holds the id of the supplier record, not a name: the first row is part
    // 2, so 1002.
    EXPECT_EQ(list->SpareListView->Item(1).SubItems(mdiSpareList::SupplierColumn), QStringLiteral("1002"));
    EXPECT_EQ(count("Temp_Report_9"), 2);

    // The hidden Export writes the list's last search.
    DocumentRecorder desktop;
    list->cmdExport_Click();
    ASSERT_EQ(desktop.files().size(), 1);
    EXPECT_TRUE(desktop.files().first().contains(QStringLiteral("Search_Result_M2")));

    list->txtPartnumber->setText(QString());
    dialogs.expectMsgBox(QStringLiteral("Enter at least one of the search criteria"), vbInformation, vbOK);
    list->cmdFind_Click();
    // A refused search also empties the work table, so the rows of the search before it do not
    // linger there.
    EXPECT_EQ(count("Temp_Report_9"), 0);

    // Enter in a find field finds, in the active window too, whose Enter otherwise goes to "Add to equip".
    list->txtDescription->setText(QStringLiteral("x"));
    // Enter is handled by way of the active window, so the key below counts only once this window
    // is active.
    QApplication::setActiveWindow(list->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(list->window()));
    list->txtDescription->setFocus();
    dialogs.expectMsgBox(QStringLiteral("No spare parts found"), vbInformation, vbOK);
    QTest::keyClick(list->txtDescription, Qt::Key_Return);
    EXPECT_FALSE(list->SpareListView->isEnabled());

    // The editor's refresh says nothing about the number of rows.
    {
        // Adds parts 3 to 602, which is 600 with a C number and 602 parts in all. The search for C
        // stays exactly at the limit, while the one for * passes it.
        db::TransactionGuard transaction(workspace());
        for (int i = 3; i <= 602; ++i)
            addPart(i, QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')));
        transaction.commit();
    }
    list->txtDescription->setText(QString());
    list->txtPartnumber->setText(QStringLiteral("C"));
    list->Requery(false);
    EXPECT_EQ(list->SpareListView->Count(), 600);
    list->txtPartnumber->setText(QStringLiteral("*"));
    dialogs.expectMsgBox(QStringLiteral("There are more than 600 items found. \nPlease specify your search criterium"),
                         vbInformation, vbOK);
    list->cmdFind_Click();
    // The search stops at row 601 although 602 parts match; that one row over 600 is what the
    // message answers to.
    EXPECT_EQ(list->SpareListView->Count(), 601);
}

TEST_F(SpareWindows, ManageListAsksAtTheThousandthRowAndSaysWhenItFindsNone)
{
    {
        db::TransactionGuard transaction(workspace());
        // One part more than the 1000 after which the manage list asks.
        for (int i = 1; i <= 1001; ++i)
            addPart(i, QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')));
        transaction.commit();
    }
    ShowManageSpare();
    auto* manage = qobject_cast<mdiManageSpare*>(ui::findForm(QStringLiteral("mdiManageSpare")));
    ASSERT_TRUE(manage);
    EXPECT_FALSE(manage->cmdOK->isVisibleTo(manage));
    // The answer No ends the filling at row 1000, and the work table gets the same 1000 rows.
    dialogs.expectMsgBox(QStringLiteral("There are more than 1000 items found. \nDo you want to continue?"),
                         ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    manage->cmdFind_Click();
    EXPECT_EQ(manage->SpareListView->Count(), 1000);
    EXPECT_EQ(count("Temp_Report_9"), 1000);
    // Edit waits for a row chosen.
    EXPECT_FALSE(manage->cmdEdit->isEnabled());
    selectRow(manage, 1);
    EXPECT_TRUE(manage->cmdEdit->isEnabled());
    // With false the refresh asks nothing, so the list fills to the end with all 1001 rows.
    manage->Requery(false);
    EXPECT_EQ(manage->SpareListView->Count(), 1001);

    manage->txtPartnumber->setText(QStringLiteral("X*"));
    dialogs.expectMsgBox(QStringLiteral("No spare parts found"), vbInformation, vbOK);
    manage->cmdFind_Click();
    EXPECT_EQ(manage->SpareListView->Count(), 0);
}

// The manage window keeps the ids callers hand it as text the way an Integer and a Long take a text.
TEST_F(SpareWindows, ManageWindowTakesItsIdsAsNumbers)
{
    ShowManageSpare();
    auto* manage = qobject_cast<mdiManageSpare*>(ui::findForm(QStringLiteral("mdiManageSpare")));
    ASSERT_TRUE(manage);
    // An error number of 0 means that nothing was raised.
    EXPECT_EQ(errorNumberOf([&] { manage->setSpirID(QStringLiteral("12")); }), 0);
    EXPECT_EQ(errorNumberOf([&] { manage->setSparePartID(QStringLiteral("40000")); }), 0);
    // The SPIR id is held as a 16-bit Integer, whose largest value is 32767, so 40000 overflows.
    // The part id above is a Long and takes the same number.
    EXPECT_EQ(errorNumberOf([&] { manage->setSpirID(QStringLiteral("40000")); }), runtime::Error::Overflow);
    EXPECT_EQ(errorNumberOf([&] { manage->setSparePartID(QStringLiteral("x")); }), runtime::Error::TypeMismatch);
}

TEST_F(SpareWindows, EditorLayoutFollowsItsMode)
{
    // Locked means that price and delivery time cannot be typed and the currency shows as a label
    // in place of the list. Of the two locked modes, the one from the overview has an Edit button.
    const struct {
        SparePartMode mode;
        bool locked;
        bool editButton;
    } cases[] = {{SparePartMode::New, false, false},
                 {SparePartMode::Edit, false, false},
                 {SparePartMode::EditFromOverview, true, true},
                 {SparePartMode::EditFromManage, true, false}};
    for (const auto& c : cases) {
        mdiSparePart* editor = OpenSparePartEditorWindow(c.mode);
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(editor->txtSPUnitPrice->Locked(), c.locked);
        EXPECT_EQ(editor->txtSPDeliveryTime->Locked(), c.locked);
        EXPECT_EQ(editor->cmbCurrency->isVisibleTo(editor), !c.locked);
        EXPECT_EQ(editor->lblCurrency->isVisibleTo(editor), c.locked);
        EXPECT_EQ(editor->cmdEdit->isVisibleTo(editor), c.editButton);
        EXPECT_EQ(editor->cmbCurrency->Text(), QStringLiteral("USD"));
        EXPECT_EQ(editor->cmbLeadTime->Text(), QStringLiteral("Weeks"));
        EXPECT_FALSE(editor->txtUserDef1->isVisibleTo(editor));
        // Filling in the defaults must not count as a change by the user.
        EXPECT_FALSE(editor->bDirty);
        if (c.locked) {
            // Focus entering a locked price box moves on.
            editor->txtSPUnitPrice->setFocus();
            // The signal is emitted by hand, because Qt delivers a focus event only in the active
            // window. Focus then goes to Edit where that button shows, otherwise to OK.
            Q_EMIT editor->txtSPUnitPrice->GotFocus();
            EXPECT_EQ(editor->focusWidget(), c.editButton ? editor->cmdEdit : editor->cmdOK);
        }
        // The editor has to be gone before the next pass opens one in another mode.
        DiscardSparePartEditor(editor);
        QApplication::processEvents();
    }
    // The first extra box shows once its label in DEFAULTS is filled, though the caption keeps its
    // own text. The second label is still empty, so that box stays hidden.
    run("UPDATE DEFAULTS SET UserDefLabel1 = 'Label'");
    mdiSparePart* editor = OpenSparePartEditorWindow(SparePartMode::New);
    EXPECT_TRUE(editor->txtUserDef1->isVisibleTo(editor));
    EXPECT_EQ(editor->lblUserDef1->text(), QStringLiteral("Extra parts info:"));
    EXPECT_FALSE(editor->txtUserDef2->isVisibleTo(editor));
}

TEST_F(SpareWindows, EditorFieldsBehaveAsTyped)
{
    // Replaces the fixture's locale for this test: point as decimal separator, comma for groups,
    // and dates such as 31-12-2021.
    ScopedLocale locale({QStringLiteral("."), QStringLiteral(","), QStringLiteral("dd-MM-yyyy"),
                         QStringLiteral("HH:mm:ss"), QStringLiteral("$")});
    // The two names share ALP, so the fourth letter decides between them.
    run("INSERT INTO OrigSpareManuf (CompanyName) VALUES ('ALPHA')");
    run("INSERT INTO OrigSpareManuf (CompanyName) VALUES ('ALPINE')");
    mdiSparePart* editor = OpenSparePartEditorWindow(SparePartMode::New);
    editor->show();

    // Type-ahead on the original manufacturer.
    editor->cmbOrigManuf->setFocus();
    QTest::keyClick(editor->cmbOrigManuf, Qt::Key_A);
    EXPECT_EQ(editor->cmbOrigManuf->Text(), QStringLiteral("ALPHA"));
    // The letters filled in, LPHA, are selected, so the next key typed replaces them.
    EXPECT_EQ(editor->cmbOrigManuf->SelLength(), 4);
    // After "al" and "alp" ALPHA still fits; the "i" switches to ALPINE, with the caret at 4 and
    // NE selected.
    QTest::keyClicks(editor->cmbOrigManuf, QStringLiteral("lpi"));
    EXPECT_EQ(editor->cmbOrigManuf->Text(), QStringLiteral("ALPINE"));
    EXPECT_EQ(editor->cmbOrigManuf->SelStart(), 4);
    // Backspace removes the selected NE and must not complete again, otherwise the name could not
    // be shortened.
    QTest::keyClick(editor->cmbOrigManuf, Qt::Key_Backspace);
    EXPECT_EQ(editor->cmbOrigManuf->Text(), QStringLiteral("ALPI"));
    EXPECT_EQ(editor->cmbOrigManuf->SelLength(), 0);
    // An original manufacturer makes its part number required, which the colour shows; without one
    // the box is white again.
    EXPECT_EQ(editor->txtSPOrgManuPartNo->BackColor(), ui::RequiredFieldColour);
    editor->cmbOrigManuf->setText(QString());
    EXPECT_EQ(editor->txtSPOrgManuPartNo->BackColor(), QColor(255, 255, 255));
    EXPECT_TRUE(editor->bDirty);

    // Only digits go into the delivery time, also when pasted; digits and separators into the price.
    editor->txtSPDeliveryTime->setFocus();
    QTest::keyClicks(editor->txtSPDeliveryTime, QStringLiteral("1a2"));
    EXPECT_EQ(editor->txtSPDeliveryTime->Text(), QStringLiteral("12"));
    editor->txtSPDeliveryTime->setText(QString());
    // A paste takes a different way into the box than keys do, and the letter must be dropped
    // there too.
    QApplication::clipboard()->setText(QStringLiteral("3x4"));
    editor->txtSPDeliveryTime->paste();
    EXPECT_EQ(editor->txtSPDeliveryTime->Text(), QStringLiteral("34"));
    editor->txtSupplDate->setText(QString());
    editor->txtSPUnitPrice->setFocus();
    QTest::keyClicks(editor->txtSPUnitPrice, QStringLiteral("1,5e.0"));
    // The "e" is dropped, but separators are taken in any place while typing; whether they form a
    // number is checked on OK.
    EXPECT_EQ(editor->txtSPUnitPrice->Text(), QStringLiteral("1,5.0"));
    editor->txtSupplDate->setText(QString());
    // A key in the price box dates the price today even if it changes no text, here a mere move of
    // the caret.
    QTest::keyClick(editor->txtSPUnitPrice, Qt::Key_Left);
    EXPECT_EQ(editor->txtSupplDate->Text(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));

    editor->txtSPUnitPrice->setText(QStringLiteral("0.5"));
    // Activating the form writes the price anew, with two decimals and no zero before the point:
    // 0.5 becomes .50.
    editor->Form_Activate();
    EXPECT_EQ(editor->txtSPUnitPrice->Text(), QStringLiteral(".50"));
}

// Escape presses no button of the spare-part editor: what was typed stays, with the editor open and the focus where
// it was. Enter presses OK, whose check comes.
TEST_F(SpareWindows, EscapeLeavesTheEditorAndWhatWasTypedAndEnterPressesOK)
{
    mdiSparePart* editor = OpenSparePartEditorWindow(SparePartMode::New);
    // QPointer turns null when the editor is deleted, so the check after Escape never touches a
    // dead object.
    QPointer<mdiSparePart> open = editor;
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor->window()));
    QTest::mouseClick(editor->txtSPDescription, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), editor->txtSPDescription);
    // The keys go to the window and not to a widget, so Qt passes them to whatever has the focus,
    // as with a real keyboard. Were the focus to move, the text would end up elsewhere.
    QWindow* keys = editor->window()->windowHandle();
    for (const char c : {'S', 'e', 'a', 'l'})
        QTest::keyClick(keys, c);
    {
        ScriptedDialogs none; // any box fails the test
        QTest::keyClick(keys, Qt::Key_Escape);
        // A close or a box that Escape had merely posted would appear here, before the checks.
        QApplication::processEvents();
        none.verify();
    }
    ASSERT_TRUE(open);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->txtSPDescription->Text(), QStringLiteral("Seal"));
    EXPECT_EQ(QApplication::focusWidget(), editor->txtSPDescription);
    ScriptedDialogs check;
    // Description is not named, since Seal was typed. Manufacturer name and unit of measure are,
    // because this editor was opened without the step that FillNewPart does for a new part.
    check.expectMsgBox(QStringLiteral("The following field(s) are required or incorrect: \nEquipment manufacturer part "
                                      "number\nEquipment manufacturer name\nUnit of measure\nUnit Price\nDelivery "
                                      "time\n"),
                       vbInformation, vbOK);
    QTest::keyClick(keys, Qt::Key_Return);
    check.verify();
}

// The original manufacturer's type-ahead runs when a letter typed comes up, not for a key held with Ctrl or Alt,
// also when Ctrl is let go before the letter: Ctrl+A selects the name for the name typed next, and Ctrl+X of the
// whole name leaves the box empty.
TEST_F(SpareWindows, TheOriginalManufacturersTypeAheadRunsForLettersTypedOnly)
{
    run("INSERT INTO OrigSpareManuf (CompanyName) VALUES ('Alpha Foundry'), ('Delta Castings')");
    // Replays letting go of Ctrl before the letter. The press carries the control character (A
    // gives 1, X gives 24), but the release carries the plain letter with no modifier, and so
    // looks like the release of a typed letter. A type-ahead that went by the release alone would
    // run here.
    const auto ctrlLetGoFirst = [](QWindow* window, char letter) {
        QTest::sendKeyEvent(QTest::Press, window, KeyOf(QLatin1Char(letter)), QString(QChar(letter - 'A' + 1)),
                            Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Release, window, Qt::Key_Control, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, KeyOf(QLatin1Char(letter)), QString(QLatin1Char(letter)),
                            Qt::NoModifier);
    };
    // In the first case D and De complete to Delta Castings, but Dex fits no name, so the text
    // stays as typed and ends as Dexa. In the second, "al" completes to Alpha Foundry in the
    // spelling of the list.
    const struct {
        const char* what;
        std::function<void(QWindow*)> keys;
        const char* shown;
    } cases[] = {
        {"Ctrl+A, then a name typed",
         [](QWindow* w) {
             PressCtrl(w, 'A');
             for (const char c : {'D', 'e', 'x', 'a'})
                 QTest::keyClick(w, c);
         },
         "Dexa"},
        {"Ctrl+A, then a name of the list typed",
         [](QWindow* w) {
             PressCtrl(w, 'A');
             for (const char c : {'a', 'l'})
                 QTest::keyClick(w, c);
         },
         "Alpha Foundry"},
        {"Ctrl+A and Ctrl+X",
         [](QWindow* w) {
             PressCtrl(w, 'A');
             PressCtrl(w, 'X');
         },
         ""},
        {"Ctrl let go before A and X",
         [&](QWindow* w) {
             ctrlLetGoFirst(w, 'A');
             ctrlLetGoFirst(w, 'X');
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mdiSparePart* editor = OpenSparePartEditorWindow(SparePartMode::New);
        // Each case starts from a full name of the list, so a completion that ran at the wrong
        // time would put the name back or undo the selection.
        editor->cmbOrigManuf->setText(QStringLiteral("Delta Castings"));
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor->window()));
        // The click lands on the line edit inside the box, while the focus is reported for the box
        // itself.
        QTest::mouseClick(editor->cmbOrigManuf->lineEdit(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), editor->cmbOrigManuf);
        c.keys(editor->window()->windowHandle());
        EXPECT_EQ(editor->cmbOrigManuf->Text(), QString::fromLatin1(c.shown));
        DiscardSparePartEditor(editor);
        QApplication::processEvents();
    }
}

TEST_F(SpareWindows, CatalogueFromTheKeyboard)
{
    addPart(1, QStringLiteral("A-1"));
    addPart(2, QStringLiteral("A-2"));
    mdiSpareList* list = spareList();
    QApplication::setActiveWindow(list->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(list->window()));
    // Enter searches with the text the box opened with, which finds both parts.
    QTest::keyClick(list->txtPartnumber, Qt::Key_Return);
    ASSERT_EQ(list->SpareListView->Count(), 2);

    // A row chosen with the arrow keys enables the row commands as a click does.
    list->SpareListView->setFocus();
    // Only the key is sent and no Click handler is called, so the buttons must follow the
    // selection itself.
    QTest::keyClick(list->SpareListView, Qt::Key_Down);
    ASSERT_TRUE(list->SpareListView->SelectedItem());
    for (QPushButton* button : {list->cmdEdit, list->cmdCopy, list->cmdDelete})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();

    // The editor opens with the caret in its first field; defaults without a unit leave the unit empty.
    run("UPDATE DEFAULTS SET UnitOfMeasure = NULL");
    // Unlike a call of cmdNew_Click, click() does nothing on a disabled button, so this also shows
    // that New is enabled.
    list->cmdNew->click();
    mdiSparePart* editor = LoadedSparePartEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->focusWidget(), editor->txtSPEquipManuPartNo);
    EXPECT_EQ(editor->cmbUnitOfMes->Text(), QString());
}

TEST_F(SpareWindows, EditorSavesANewPartAndRefreshesTheList)
{
    addPart(1, QStringLiteral("A-1"));
    mdiSpareList* list = spareList();
    list->cmdFind_Click();
    selectRow(list, 1);
    list->cmdNew_Click();
    mdiSparePart* editor = LoadedSparePartEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Spare part - [New]"));
    EXPECT_EQ(editor->cmbSPEquipManuName->Text(), QStringLiteral("Borg"));
    EXPECT_EQ(editor->cmbUnitOfMes->Text(), QStringLiteral("SET"));
    // The list is disabled while its editor is open, and enabled again after the save at the end.
    EXPECT_FALSE(list->SpareListView->isEnabled());
    EXPECT_FALSE(editor->bDirty);

    // Another Add says what the open editor does.
    dialogs.expectMsgBox(QStringLiteral("Spare part screen already open to add a new spare part"), vbInformation, vbOK);
    list->cmdNew_Click();

    // Manufacturer and unit came from DEFAULTS, so the message names just the four fields still
    // empty. The focus then goes to the first of them.
    dialogs.expectMsgBox(
        FieldsRequiredLead +
            QStringLiteral("\nEquipment manufacturer part number\nDescription\nUnit Price\nDelivery time\n"),
        vbInformation, vbOK);
    editor->cmdOK_Click();
    EXPECT_EQ(editor->focusWidget(), editor->txtSPEquipManuPartNo);

    editor->txtSPEquipManuPartNo->setText(QStringLiteral("A-9"));
    editor->txtSPDescription->setText(QStringLiteral("Gasket"));
    editor->txtSPUnitPrice->setText(QStringLiteral("4.25"));
    // Delivery time is typed in weeks and also stored in days: 2 becomes a LeadTime of 14.
    editor->txtSPDeliveryTime->setText(QStringLiteral("2"));
    editor->cmdOK_Click();
    QApplication::processEvents();
    EXPECT_FALSE(LoadedSparePartEditor());
    EXPECT_EQ(rows("SELECT SparePartID, SpareDescr, Measure FROM SparePart WHERE SparePartID = 301"),
              QStringList{"301|Gasket|SET"});
    EXPECT_EQ(rows("SELECT CompanyID, SupplOrderNumb, SupplPrice, Currency, LeadTime FROM SpareSuppl "
                   "WHERE SparePartID = 301"),
              QStringList{"2|A-9|4.25|USD|14"});
    // No Find was pressed after the save: the editor's OK ran the list's search again, which
    // brings in A-9.
    EXPECT_EQ(listed(list->SpareListView), (QStringList{"A-1", "A-9"}));
    EXPECT_TRUE(list->SpareListView->isEnabled());
}

// An edit from the list saves in every locale: the date of the last price update reads back from its
// box (also where the short date holds a month name), and a price typed with the locale's separators is
// stored as the number typed.
TEST_F(SpareWindows, EditorSavesInEveryLocale)
{
    addPart(1, QStringLiteral("A-1"));
    // One part with one supplier record exists, so the join gives a single row to compare.
    const char* suppl = "SELECT SpareDescr, SupplPrice, SupplDate FROM SparePart JOIN SpareSuppl USING (SparePartID)";
    // The prices are different spellings of 1234.5. The French one has a narrow no-break space
    // between the thousands.
    const struct {
        QLocale locale;
        const char* price;
    } cases[] = {
        {QLocale::c(), "1,234.5"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1234.5"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "1,234.50"},
        {QLocale(QLocale::German, QLocale::Germany), "1.234,5"},
        {QLocale(QLocale::Dutch, QLocale::Netherlands), "1234,5"},
        {QLocale(QLocale::French, QLocale::France), "1\u202F234,5"},
    };
    // The list window is opened once and kept through all the locales, so it meets each change of
    // locale while open.
    mdiSpareList* list = spareList();
    for (const auto& c : cases) {
        ScopedLocale scoped(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString());
        // Puts back what the pass before has changed; otherwise the description would already be
        // Ring and the date today's.
        run("UPDATE SpareSuppl SET SupplPrice = 12.5, SupplDate = '2021-05-06'");
        run("UPDATE SparePart SET SpareDescr = 'Seal'");
        list->cmdFind_Click();
        selectRow(list, 1);
        list->cmdEdit_Click();
        mdiSparePart* editor = LoadedSparePartEditor();
        ASSERT_TRUE(editor);
        // The expected text is made under the same locale, so it follows that locale's short date.
        EXPECT_EQ(editor->txtSupplDate->Text(), runtime::Format(QVariant(QDate(2021, 5, 6)), "Short Date"));
        // Only the description changes here. Price and date must come back from their boxes as
        // they were, 12.5 and 2021-05-06.
        editor->txtSPDescription->setText(QStringLiteral("Ring"));
        editor->cmdOK_Click();
        QApplication::processEvents();
        ASSERT_FALSE(LoadedSparePartEditor());
        EXPECT_EQ(rows(suppl), QStringList{"Ring|12.5|2021-05-06"});

        // A typed price dates the price today.
        list->cmdFind_Click();
        selectRow(list, 1);
        list->cmdEdit_Click();
        editor = LoadedSparePartEditor();
        ASSERT_TRUE(editor);
        editor->txtSPUnitPrice->setText(QString::fromUtf8(c.price));
        // Setting the text from code does not date the price; a key in the box does, and End
        // leaves the text as it is.
        QTest::keyClick(editor->txtSPUnitPrice, Qt::Key_End);
        // The price is formatted anew before OK, so the test also shows that the formatted text
        // still reads as 1234.5.
        editor->Form_Activate();
        editor->cmdOK_Click();
        QApplication::processEvents();
        ASSERT_FALSE(LoadedSparePartEditor());
        EXPECT_EQ(rows(suppl), QStringList{"Ring|1234.5|" + QDate::currentDate().toString(Qt::ISODate)});
    }
}

// "1,5" where the decimal separator is "." is no price: the field's own message, and nothing stored.
TEST_F(SpareWindows, PriceWithSeparatorsOutOfPlaceIsRefused)
{
    ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    addPart(1, QStringLiteral("A-1"));
    mdiSpareList* list = spareList();
    list->cmdFind_Click();
    selectRow(list, 1);
    list->cmdEdit_Click();
    mdiSparePart* editor = LoadedSparePartEditor();
    ASSERT_TRUE(editor);
    editor->txtSPUnitPrice->setText(QStringLiteral("1,5"));
    editor->Form_Activate();
    // A text that is no price is left as typed, so the user can see and correct it.
    EXPECT_EQ(editor->txtSPUnitPrice->Text(), QStringLiteral("1,5"));
    dialogs.expectMsgBox(FieldsRequiredLead + QStringLiteral("\nUnit Price\n"), vbInformation, vbOK);
    editor->cmdOK_Click();
    EXPECT_EQ(editor->focusWidget(), editor->txtSPUnitPrice);
    EXPECT_EQ(scalar("SELECT SupplPrice FROM SpareSuppl").toDouble(), 12.5);
    // With three digits after it the comma is a proper group separator, so 1,500 is stored as
    // 1500.
    editor->txtSPUnitPrice->setText(QStringLiteral("1,500"));
    editor->cmdOK_Click();
    QApplication::processEvents();
    EXPECT_EQ(scalar("SELECT SupplPrice FROM SpareSuppl").toDouble(), 1500);
}

// OK in the editor leaves the list the user worked in at the front, also with the overview open behind it.
TEST_F(SpareWindows, ListStaysInFrontAfterTheEditorsOk)
{
    addPart(1, QStringLiteral("A-1"));
    // The main form exists before the child windows open, so that they become sub-windows of its
    // area.
    mdiMainForm main;
    main.show();
    // The overview opens before the list and so lies behind it; it is the other window that could
    // come to the front when the editor goes.
    ShowMdiChild(new FakeOverview);
    mdiSpareList* list = spareList();
    list->cmdFind_Click();
    selectRow(list, 1);
    list->cmdEdit_Click();
    mdiSparePart* editor = LoadedSparePartEditor();
    ASSERT_TRUE(editor);
    ASSERT_EQ(main.mdiArea()->activeSubWindow()->widget(), editor);
    editor->txtSPDescription->setText(QStringLiteral("Ring"));
    editor->cmdOK_Click();
    QApplication::processEvents();
    // processEvents leaves objects marked with deleteLater in place. This call deletes them now,
    // and the area has to settle on an active window without the editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(LoadedSparePartEditor());
    EXPECT_EQ(rows("SELECT SpareDescr FROM SparePart"), QStringList{"Ring"});
    ASSERT_TRUE(main.mdiArea()->activeSubWindow());
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget(), list)
        << main.mdiArea()->activeSubWindow()->widget()->objectName().toStdString();
}

TEST_F(SpareWindows, RefusedSaveKeepsTheEditorOpen)
{
    mdiSparePart* editor = OpenSparePartEditorWindow(SparePartMode::New);
    // Supplies what a new part gets from the defaults, so that the check on OK passes and the save
    // is reached.
    FillNewPart(*editor);
    editor->txtSPEquipManuPartNo->setText(QStringLiteral("A-9"));
    editor->txtSPDescription->setText(QString(41, 'x')); // wider than the column
    editor->txtSPUnitPrice->setText(QStringLiteral("4"));
    editor->txtSPDeliveryTime->setText(QStringLiteral("2"));
    dialogs.expectMsgBox(QStringLiteral("An error ocurred while updating then database, please try again"),
                         vbInformation, vbOK);
    editor->cmdOK_Click();
    QApplication::processEvents();
    // The same editor is still loaded, so the user can correct the text, and no part has been left
    // in the table.
    EXPECT_EQ(LoadedSparePartEditor(), editor);
    EXPECT_EQ(count("SparePart"), 0);
}

TEST_F(SpareWindows, OverviewEditOpensThePartOfTheSpirLine)
{
    addPart(1, QStringLiteral("A-1"));
    // Part 1 now has the catalogue's record 1001 and the SPIR's own record 2001; the editor must
    // pick the latter.
    addSuppl(2001, 1, 7, QStringLiteral("A-1"));
    ASSERT_TRUE(ShowSparePartEditor(1, 7));
    QApplication::processEvents(); // the window's activation
    mdiSparePart* editor = LoadedSparePartEditor();
    EXPECT_EQ(editor->Mode, SparePartMode::EditFromOverview);
    EXPECT_EQ(editor->txtSpareSuppl->Text(), QStringLiteral("2001"));
    EXPECT_EQ(editor->txtSPDescription->Text(), QStringLiteral("Seal"));
    // The currency comes from the supplier record and not from the default USD. It is read from
    // the label, as this mode is a locked one.
    EXPECT_EQ(editor->lblCurrency->text(), QStringLiteral("EUR"));
    EXPECT_FALSE(editor->bDirty);

    // A line whose SPIR has no supplier record: said once, then the editor goes.
    dialogs.expectMsgBox(SparePartSupplierNotFoundMessage, vbInformation, vbOK);
    dialogs.expectMsgBox(QStringLiteral("Cannot find spare part"), vbInformation, vbOK);
    // SPIR 8 has no record of part 1. Both messages come in this order, the call returns false,
    // and afterwards no editor is loaded, not even the one opened above.
    EXPECT_FALSE(ShowSparePartEditor(1, 8));
    QApplication::processEvents();
    EXPECT_FALSE(LoadedSparePartEditor());

    // A SPIR record without part number, and a part without original manufacturer, open with empty boxes.
    run("UPDATE SpareSuppl SET SupplOrderNumb = NULL WHERE SpareSupplID = 2001");
    run("UPDATE SparePart SET Manufact = NULL WHERE SparePartID = 1");
    ASSERT_TRUE(ShowSparePartEditor(1, 7));
    editor = LoadedSparePartEditor();
    EXPECT_EQ(editor->txtSPEquipManuPartNo->Text(), QString());
    EXPECT_EQ(editor->cmbOrigManuf->Text(), QString());
    EXPECT_EQ(editor->txtSPDescription->Text(), QStringLiteral("Seal"));
}

} // namespace
} // namespace quorvel::test
