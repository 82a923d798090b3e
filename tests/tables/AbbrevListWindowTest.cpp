/*
 * Drives the abbreviation list window through its grid, cell editor and buttons, and compares what
 * the grid shows with what the tables hold. The tests first write rows with SQL, then open the
 * list by a key such as "Main" or "ObjEquipment", and queue each expected message before the
 * action that raises it. Edits go through the one text box that the window moves onto the clicked
 * cell, and are committed when the focus leaves it. The last test calls the store directly,
 * without a window.
 */
#include "WindowFixture.h"
#include "app/mdiMainForm.h"
#include "platform/db/Error.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "support/MainWindowClicks.h"
#include "support/ModalBoxes.h"
#include "support/ScriptedDialogs.h"
#include "tables/AbbrevListStore.h"
#include "tables/Tables.h"
#include "tables/frmAbbrevSupplName.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace quorvel;
using quorvel::test::ScriptedDialogs;

namespace {

// The helpers act on the fixture's window pointer, which openList sets, so a test calls openList
// before any of them. The pointer turns null once the window is gone, and the tests use that to
// see that it closed.
class AbbrevListWindowTest : public test::WindowTest<frmAbbrevSupplName> {
protected:
    frmAbbrevSupplName* openList(const QString& key, const AbbreviationPick& pick = {})
    {
        // The result is null when the open is refused. The window pointer is then null as well, so
        // a test that expects a refusal while another list is open calls OpenAbbreviationList
        // itself.
        auto* form = qobject_cast<frmAbbrevSupplName*>(OpenAbbreviationList(key, pick));
        QCoreApplication::processEvents();
        window = form;
        return form;
    }
    void clickCell(int row, int col)
    {
        ui::FlexGrid* grid = window->MSFlexGrid1;
        // ColPos and RowPos are in twips and relative to the grid, while the click needs pixels
        // relative to the viewport, hence the conversion and the subtraction. The 5 pixels put the
        // point inside the cell instead of on its edge.
        const QPoint at(ui::twipsToPixels(grid->ColPos(col)) - grid->viewport()->x() + 5,
                        ui::twipsToPixels(grid->RowPos(row)) - grid->viewport()->y() + 5);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // Types into the cell editor and commits it by leaving it.
    void editCell(int row, int col, const QString& text)
    {
        clickCell(row, col);
        // A failed assertion here leaves only this helper: the calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(window->txtAbbrevSuppl->isVisible());
        window->txtAbbrevSuppl->setText(text);
        // The move of the focus to the grid is what commits the text; setText alone leaves it in
        // the editor.
        window->MSFlexGrid1->setFocus();
        QCoreApplication::processEvents();
    }
    QStringList column(int col) const
    {
        QStringList cells;
        // Row 0 holds the headings, so the cells of the list start at row 1.
        for (int r = 1; r < window->MSFlexGrid1->Rows(); ++r)
            cells << window->MSFlexGrid1->TextMatrix(r, col);
        return cells;
    }
    void addManufacturer(const QString& code, const QString& full, const QString& abbrev)
    {
        db->execute(QStringLiteral("INSERT INTO Abbrevsuppl (SupplCode, FullName, AbbrevSupplName) VALUES (?, ?, ?)"),
                    QVariantList{code, full, abbrev});
    }
    QStringList storedCodes(const QString& sql) const
    {
        QStringList codes;
        // Takes the first field of each record only; a query that needs several columns joins them
        // into one text.
        for (db::Recordset rs = db->openRecordset(sql); !rs.eof(); rs.moveNext())
            codes << rs.field(0).toString();
        return codes;
    }
};

} // namespace

TEST_F(AbbrevListWindowTest, TheListShowsCodesThatCompaniesAndManufacturersCarryAndOkStoresThemAfterAChange)
{
    addManufacturer(QStringLiteral("VW"), QStringLiteral("Valve Works"), QStringLiteral("Valves"));
    const qint64 acme = addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    db->execute(QStringLiteral("UPDATE COMPANY SET SupplierCode = 'AC' WHERE COMPANYID = ?"), {acme});
    // The company has the code as AC and this manufacturer has it as ac. They must come out as one
    // row of the list.
    db->execute(QStringLiteral("INSERT INTO OrigSpareManuf (CompanyName, SupplierCode) VALUES ('Bolt', 'ac'), "
                               "('Pump', 'PU')"));

    frmAbbrevSupplName* form = openList(QStringLiteral("Main"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Abbreviated Manufacturer Names - [")));
    // The stored code comes first, followed by the codes found elsewhere: VW, then AC and PU. In
    // plain alphabetical order VW would be last.
    EXPECT_EQ(column(0), (QStringList{"VW", "AC", "PU"}));
    EXPECT_EQ(column(2), (QStringList{"Valves", "", ""}));
    EXPECT_FALSE(form->cmdClose->isVisible());
    EXPECT_TRUE(form->cmdAdd->isVisible());

    editCell(2, 1, QStringLiteral("Acme Corporation"));
    editCell(2, 2, QStringLiteral("Acme"));
    form->cmdSave->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull());
    // PU was never edited, yet it is stored too: a save after a change writes the whole list, not
    // just the changed row. IFNULL is needed because joining a text with Null gives Null, which
    // would lose the code as well.
    EXPECT_EQ(storedCodes(QStringLiteral("SELECT SupplCode || '/' || IFNULL(FullName, '') || '/' || "
                                         "IFNULL(AbbrevSupplName, '') FROM Abbrevsuppl ORDER BY SupplCode")),
              (QStringList{"AC/Acme Corporation/Acme", "PU//", "VW/Valve Works/Valves"}));
}

TEST_F(AbbrevListWindowTest, DuplicateCodesInAnyLetterCaseKeepTheWindowOpenAndTheListAsItWas)
{
    addManufacturer(QStringLiteral("VW"), QStringLiteral("Valve Works"), QStringLiteral("Valves"));
    frmAbbrevSupplName* form = openList(QStringLiteral("Main"));
    form->cmdAdd->click();
    // VW fills row 1, so the row that Add appended is row 2.
    editCell(2, 0, QStringLiteral("vw"));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Table contains (a) duplicate Manufacturer code(s): vw."), ui::vbOKOnly,
                         ui::vbOK);
    form->cmdSave->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isNull());
    EXPECT_EQ(storedCodes(QStringLiteral("SELECT SupplCode FROM Abbrevsuppl")), QStringList{"VW"});
}

TEST_F(AbbrevListWindowTest, ARenameCascadesInOneStepAndIsRefusedWhenTheCodeIsTaken)
{
    addManufacturer(QStringLiteral("VW"), QStringLiteral("Valve Works"), QString());
    addManufacturer(QStringLiteral("PU"), QStringLiteral("Pumps"), QString());
    const qint64 acme = addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    db->execute(QStringLiteral("UPDATE COMPANY SET SupplierCode = 'VW' WHERE COMPANYID = ?"), {acme});
    db->execute(QStringLiteral("INSERT INTO OrigSpareManuf (CompanyName, SupplierCode) VALUES ('Bolt', 'VW')"));

    frmAbbrevSupplName* form = openList(QStringLiteral("Main"));
    ASSERT_EQ(column(0), (QStringList{"PU", "VW"}));
    editCell(2, 0, QStringLiteral("VX"));
    // Save has not been clicked: leaving the editor already renamed the code from VW to VX in the
    // list and in both tables that refer to it.
    EXPECT_EQ(value(QStringLiteral("SELECT SupplierCode FROM COMPANY")).toString(), QStringLiteral("VX"));
    EXPECT_EQ(value(QStringLiteral("SELECT SupplierCode FROM OrigSpareManuf")).toString(), QStringLiteral("VX"));
    EXPECT_EQ(storedCodes(QStringLiteral("SELECT SupplCode FROM Abbrevsuppl ORDER BY SupplCode")),
              (QStringList{"PU", "VX"}));

    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("The code pu is already in use."), ui::vbExclamation, ui::vbOK);
        // PU is stored in capitals, so the refusal shows that the comparison ignores letter case,
        // while the message repeats the code as typed.
        editCell(2, 0, QStringLiteral("pu"));
    }
    // The refused cell shows VX again, the code it had before this edit and not the VW it was
    // opened with.
    EXPECT_EQ(column(0), (QStringList{"PU", "VX"}));
    EXPECT_EQ(value(QStringLiteral("SELECT SupplierCode FROM COMPANY")).toString(), QStringLiteral("VX"));
    (void)form;
}

// In the main window, as the program shows it: a click on another cell while the cell's editor holds a code
// already in use brings the message, and the editor goes with its old code. Once the message is answered, the
// mouse button having come up while it was shown or only after Enter, the click goes on: the editor opens on
// the cell clicked, as the same click opens it without a message.
TEST_F(AbbrevListWindowTest, AClickOnAnotherCellBehindTheMessageOpensTheEditorThere)
{
    addManufacturer(QStringLiteral("VW"), QStringLiteral("Valve Works"), QString());
    addManufacturer(QStringLiteral("PU"), QStringLiteral("Pumps"), QString());
    mdiMainForm main;
    // The main window has to be up before the list opens, so that the list is placed inside it;
    // mapTo below works only from a child to one of its ancestors.
    ASSERT_TRUE(test::ShowInMainWindow(main));
    frmAbbrevSupplName* form = openList(QStringLiteral("Main"));
    ui::FlexGrid* grid = form->MSFlexGrid1;
    // The same point as in clickCell, but in the main window's coordinates, because the events
    // here are sent to that window.
    const auto cellPoint = [&](int row, int col) {
        return grid->viewport()->mapTo(&main, QPoint(ui::twipsToPixels(grid->ColPos(col)) - grid->viewport()->x() + 5,
                                                     ui::twipsToPixels(grid->RowPos(row)) - grid->viewport()->y() + 5));
    };
    // The second round can repeat the same steps because the refused edit of the first one left
    // the list at PU, VW.
    for (const bool releasedAfterAnswer : {false, true}) {
        SCOPED_TRACE(releasedAfterAnswer ? "button up after Enter" : "button up while the box is up");
        // The window system gives the main window back its activation after a box.
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        // Sent to the window and not to the grid's viewport, so that Qt finds the widget under the
        // point and moves the focus as it does for a real click.
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, cellPoint(2, 0));
        ASSERT_EQ(QApplication::focusWidget(), form->txtAbbrevSuppl);
        // Selects the old code VW, so that the keys p and u replace it instead of adding to it.
        QTest::keyClick(main.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(main.windowHandle(), 'p');
        QTest::keyClick(main.windowHandle(), 'u');
        // Row 1 is PU, which sorts before VW, and column 1 is its full name, so the editor must
        // come up with Pumps.
        const QPoint at = cellPoint(1, 1);
        test::ModalBoxes boxes; // any other box fails the test
        ASSERT_TRUE(boxes.clickBehind(main.windowHandle(), at, QStringLiteral("The code pu is already in use."),
                                      releasedAfterAnswer));
        // The click goes on only after the message has been answered, so the editor may need
        // another turn of the event loop to appear.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->txtAbbrevSuppl->isVisible(); }, 1000)) << "the editor opens";
        EXPECT_EQ(grid->Row(), 1);
        EXPECT_EQ(grid->Col(), 1);
        EXPECT_EQ(form->focusWidget(), form->txtAbbrevSuppl);
        EXPECT_EQ(form->txtAbbrevSuppl->Text(), QStringLiteral("Pumps"));
        EXPECT_EQ(column(0), (QStringList{"PU", "VW"}));
    }
}

TEST_F(AbbrevListWindowTest, DeleteNamesWhatACodeIsLinkedToOrAsks)
{
    addManufacturer(QStringLiteral("AC"), QStringLiteral("Acme"), QString());
    addManufacturer(QStringLiteral("OR"), QStringLiteral("Original"), QString());
    addManufacturer(QStringLiteral("ZZ"), QStringLiteral("Zeta"), QString());
    // The blank after the name here and the blanks around the order number below are deliberate:
    // the message must show both trimmed, as "company Acme in SPIR PO-7."
    const qint64 acme = addCompany(QStringLiteral("Acme "), QStringLiteral("J. Smith"));
    db->execute(QStringLiteral("UPDATE COMPANY SET SupplierCode = 'AC' WHERE COMPANYID = ?"), {acme});
    addSpirOf(acme);
    db->execute(QStringLiteral("UPDATE SPIR SET PurchaseOrder = ' PO-7 '"));
    db->execute(QStringLiteral("INSERT INTO OrigSpareManuf (CompanyName, SupplierCode) VALUES ('Bolt', 'OR')"));

    frmAbbrevSupplName* form = openList(QStringLiteral("Main"));
    ASSERT_EQ(column(0), (QStringList{"AC", "OR", "ZZ"}));
    ScriptedDialogs dialogs;
    // No row has been clicked yet, so Delete has nothing to work on and asks for a selection.
    dialogs.expectMsgBox(QStringLiteral("Select the item you want to delete."), ui::vbOKOnly, ui::vbOK);
    form->cmdDelete->click();
    dialogs.expectMsgBox(QStringLiteral("The abbreviated Manufacturer name you selected is linked to company Acme "
                                        "in SPIR PO-7."),
                         ui::vbExclamation, ui::vbOK);
    clickCell(1, 1);
    form->cmdDelete->click();
    dialogs.expectMsgBox(QStringLiteral("The abbreviated Manufacturer name you selected is linked to sub-supplier "
                                        "company Bolt."),
                         ui::vbExclamation, ui::vbOK);
    clickCell(2, 1);
    form->txtAbbrevSuppl->hide();
    form->cmdDelete->click();
    dialogs.expectMsgBox(QStringLiteral("Are you sure that you want to delete the chosen item ZZ?"),
                         ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    clickCell(3, 1);
    form->txtAbbrevSuppl->hide();
    form->cmdDelete->click();
    // Checks that all four boxes were really shown; without it a Delete that stayed silent could
    // go unnoticed.
    dialogs.verify();
    EXPECT_EQ(column(0), (QStringList{"AC", "OR"}));
}

TEST_F(AbbrevListWindowTest, APickWritesEachClickedRowAndCancelPutsBackWhatTheCallerHad)
{
    db->execute(QStringLiteral("INSERT INTO ObjectType (ObjType, ObjText) VALUES ('P', 'Pump'), ('V', 'Valve')"));
    QString shown = QStringLiteral("old");
    AbbreviationPick pick;
    // Both callbacks write to shown by reference, which stands in for the field of a caller. A
    // click on a row must reach it at once, before OK.
    pick.pick = [&](const QString& code, const QString& text) { shown = code + QLatin1Char('|') + text; };
    pick.restore = [&] { shown = QStringLiteral("old"); };

    frmAbbrevSupplName* form = openList(QStringLiteral("ObjEquipment"), pick);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Object Types - [")));
    EXPECT_FALSE(form->cmdAdd->isVisible());
    EXPECT_TRUE(form->cmdClose->isVisible());

    // Row 2 is the V row, and the callback gets its code and its text: V|Valve.
    clickCell(2, 0);
    EXPECT_EQ(shown, QStringLiteral("V|Valve"));
    EXPECT_FALSE(form->txtAbbrevSuppl->isVisible()); // a pick edits nothing

    // While the pick is open, no other mode opens the window.
    {
        ScriptedDialogs dialogs;
        // The title is read from the open window, since the message has to name exactly that one.
        dialogs.expectMsgBox(QStringLiteral("This screen cannot be opened while '") + form->windowTitle() +
                                 QStringLiteral("' is still open."),
                             ui::vbInformation, ui::vbOK);
        // Called directly and not through openList, which would overwrite the window pointer with
        // the null result while the pick is still needed below.
        EXPECT_EQ(OpenAbbreviationList(QStringLiteral("Main")), nullptr);
    }

    form->cmdClose->click();
    QCoreApplication::processEvents();
    // Closing ran the restore callback: shown went from old to V|Valve with the click and is back
    // at old.
    EXPECT_EQ(shown, QStringLiteral("old"));
    EXPECT_TRUE(window.isNull());

    // OK without a click hands back the first row.
    openList(QStringLiteral("ObjEquipment"), pick);
    window->cmdSave->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QStringLiteral("P|Pump"));
    // Both rows are still there after a cancelled and a confirmed pick: choosing does not touch
    // the table.
    EXPECT_EQ(count(QStringLiteral("ObjectType")), 2);
}

TEST_F(AbbrevListWindowTest, ARefusedRowRollsTheWholeReplacementBack)
{
    db->execute(QStringLiteral("INSERT INTO ObjectType (ObjType, ObjText) VALUES ('P', 'Pump')"));
    // The first row is acceptable and the second has a code of 13 characters, too long for its
    // column, so the failure comes when part of the work may already be done.
    const QList<QStringList> rows{{QStringLiteral("V"), QStringLiteral("Valve")},
                                  {QStringLiteral("TOO-LONG-CODE"), QStringLiteral("x")}};
    EXPECT_THROW(ReplaceAbbrevList(*db, *wsp, AbbrevList::ObjectTypes, rows), db::Error);
    // P is still there and V is not, so neither the removal of the old rows nor the insert of the
    // first new one has stayed.
    EXPECT_EQ(storedCodes(QStringLiteral("SELECT ObjType FROM ObjectType")), QStringList{"P"});
}
