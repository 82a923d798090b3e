// The spare-part coding window driven as a user drives it: clicks on cells, typing, the keys and the
// buttons, with the grid and the stored rows checked.
#include "CodingFixture.h"
#include "app/MdiChild.h"
#include "coding/Coding.h"
#include "coding/frmCodeSpParts.h"
#include "coding/frmEnterCodeRange.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "tables/frmAbbrevSupplName.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::codingcol;

namespace {

// Exercises the coding window through real mouse and key events, so focus changes, cell editors
// and row saves happen as they do in use. Clicking a cell opens the editor that suits its column;
// leaving the editor writes its value back to the grid, and going to another row saves the row
// left behind. The tests therefore check the grid for what was entered and the database for what
// was saved. Message boxes are announced to the fixture's dialogs before the step that raises
// them, together with the answer to give.
const QString kNotUnique = "Warning: Articlenumber not unique";

class SparePartCodingWindow : public CodingFixture {
protected:
    // Returns null when no window was opened, as for a SPIR without lines. Events are processed
    // after the resize so that the cell positions used by clickCell are those of the final layout.
    frmCodeSpParts* open(const QString& mask = "##.###")
    {
        ShowSparePartCoding(mask);
        QApplication::processEvents();
        window = qobject_cast<frmCodeSpParts*>(ui::findForm("frmCodeSpParts"));
        if (window) {
            grid = window->MSFlexGrid1;
            // Wide enough to show every column without scrolling.
            OuterWindow(window)->resize(1450, 420);
            QApplication::processEvents();
        }
        return window;
    }
    void TearDown() override
    {
        // A test may have closed the window itself, in which case the QPointer is already null.
        // Otherwise the window is unloaded before the base fixture is torn down.
        if (window)
            ui::UnloadForm(window);
        CodingFixture::TearDown();
    }
    void clickCell(int row, int col)
    {
        // Scrolling back to the first data row keeps the low rows in view, where a click can reach
        // them.
        grid->setTopRow(1);
        // Cell positions are in twips and measured from the grid, while the click is in pixels and
        // measured from its viewport, hence the conversion and the subtraction. The extra 5 pixels
        // land inside the cell instead of on its border.
        const QPoint at(ui::twipsToPixels(grid->ColPos(col)) - grid->viewport()->x() + 5,
                        ui::twipsToPixels(grid->RowPos(row)) - grid->viewport()->y() + 5);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // Keys go to the widget that has the focus, not to the grid, so a test must first click a cell
    // or set the focus.
    void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), k, m); }
    QString cell(int row, int col) const { return grid->TextMatrix(row, col); }

    QPointer<frmCodeSpParts> window;
    ui::FlexGrid* grid = nullptr;
};

TEST_F(SparePartCodingWindow, OpensOnTheSelectedSpirInItemOrder)
{
    // Item 10 is added before item 2, and the order is numeric: compared as texts, "10" would come
    // first.
    addLine(7, 301, 10, "123");
    addLine(7, 302, 2);
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), "Spare Part coding - [Supplier] - [REF-7 - SPIR 7]");
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(cell(1, Item), "2");
    EXPECT_EQ(cell(2, Item), "10");
    // Digits fill the mask from the left, so 123 leaves the last two places blank.
    EXPECT_EQ(cell(2, ArticleNo), "12.3  ");
    EXPECT_EQ(grid->ColWidth(SparePartId), 0);
    // The set holds the numbers without their mask, and the line without a number adds an empty
    // text.
    EXPECT_EQ(window->dicArticleNo, QSet<QString>({"", "123"}));
}

TEST_F(SparePartCodingWindow, ASpirWithoutLinesOpensNoWindow)
{
    dialogs.expectMsgBox("No spareparts found in the selected SPIR", ui::vbCritical, ui::vbOK);
    EXPECT_FALSE(open());
}

TEST_F(SparePartCodingWindow, ADuplicateArticleNumberWarnsAndLeavingARowSavesIt)
{
    addLine(7, 301, 1, "11111");
    addLine(7, 302, 2);
    addSpir(8);
    addLine(8, 303, 1, "33333"); // only the database holds this one
    ASSERT_TRUE(open());

    clickCell(2, ArticleNo);
    ASSERT_TRUE(window->mskSpArticleNo->isVisible());
    type("11111");
    dialogs.expectMsgBox(kNotUnique, ui::vbAbortRetryIgnore | ui::vbExclamation, ui::vbRetry);
    // Leaving the cell starts the uniqueness test. Row 1 of this grid already has 11111, and the
    // answer Retry cancels the move, so the cell keeps its empty form.
    clickCell(1, UserDef2);
    EXPECT_TRUE(window->mskSpArticleNo->hasFocus()); // Retry: the editor stays open
    EXPECT_EQ(cell(2, ArticleNo), "  .   ");

    // The refused number is still in the editor; selecting it lets the next typing replace it.
    window->mskSpArticleNo->selectAll();
    type("33333");
    // 33333 belongs to SPIR 8 and is not in this grid, so the warning shows that the database is
    // searched too. Ignore accepts the duplicate.
    dialogs.expectMsgBox(kNotUnique, ui::vbAbortRetryIgnore | ui::vbExclamation, ui::vbIgnore);
    clickCell(1, UserDef2);
    dialogs.verify();
    EXPECT_EQ(cell(2, ArticleNo), "33.333");
    // Entering row 1 saved row 2.
    EXPECT_EQ(scalar("SELECT AdvArtNo FROM SparePart WHERE SparePartID = 302"), "33333");
    ASSERT_TRUE(window->Text1->isVisible());
    type("extra info");
    key(Qt::Key_Return); // goes on to the same column of the next row, saving row 1
    EXPECT_EQ(cell(1, UserDef2), "extra info");
    EXPECT_EQ(scalar("SELECT UserDef2 FROM SparePart WHERE SparePartID = 301"), "extra info");
    EXPECT_TRUE(window->Text1->isVisible());
    EXPECT_EQ(window->intEditRow, 2);
}

// An article number emptied in the editor, or typed as blanks, is no entry: no uniqueness test, even with
// other rows empty too, and the cell goes back in the form of an empty number, stored as an empty text.
TEST_F(SparePartCodingWindow, AnEmptiedArticleNumberPassesWithoutAWarningAndStoresEmpty)
{
    struct Case {
        QString mask;
        QString emptyCell;
    };
    const Case cases[] = {{"##.###", "  .   "}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask.toStdString());
        // Both passes use parts 301 to 303, so the lines of the first must be gone before the
        // second adds them.
        run("DELETE FROM SpirSpare");
        run("DELETE FROM SpareSuppl");
        run("DELETE FROM SparePart");
        addLine(7, 301, 1, "11111");
        addLine(7, 302, 2);
        addLine(7, 303, 3);
        ASSERT_TRUE(open(c.mask));
        EXPECT_EQ(cell(2, ArticleNo), c.emptyCell);

        clickCell(1, ArticleNo);
        ASSERT_TRUE(window->mskSpArticleNo->hasFocus());
        window->mskSpArticleNo->selectAll();
        key(Qt::Key_Delete);
        // The blanks are typed after the deletion, so the editor is left with blanks and no
        // digits.
        type("  ");
        // Row 2 and row 3 have no number either, yet two empty numbers do not count as duplicates.
        clickCell(2, ArticleNo); // leaves row 1, which is saved; no message
        EXPECT_EQ(cell(1, ArticleNo), c.emptyCell);
        EXPECT_EQ(scalar("SELECT AdvArtNo FROM SparePart WHERE SparePartID = 301"), "");

        ASSERT_TRUE(window->mskSpArticleNo->hasFocus());
        type("  ");
        clickCell(2, UserDef2);
        EXPECT_EQ(cell(2, ArticleNo), c.emptyCell);
        dialogs.verify();
        // The mask is given on opening, so the window is closed for the next pass to open one with
        // its own mask.
        ui::UnloadForm(window);
        QApplication::processEvents();
    }
}

TEST_F(SparePartCodingWindow, AListOpensOnTheRowsCodeAndAnUnknownCodeChangesNothing)
{
    addLine(7, 301, 1);
    addLine(7, 302, 2);
    run("UPDATE SparePart SET Material = 'M2' WHERE SparePartID = 301");
    // A code the material list does not hold (a database kept without its references).
    run("PRAGMA foreign_keys = OFF");
    run("UPDATE SparePart SET Material = 'M9' WHERE SparePartID = 302");
    run("PRAGMA foreign_keys = ON");
    ASSERT_TRUE(open());

    clickCell(1, MaterialGroup);
    ASSERT_TRUE(window->Combo1->isVisible());
    EXPECT_EQ(window->Combo1->Text(), "M2 - Rubber");
    // The list shows code and description together; on leaving, the code part must also reach the
    // hidden MaterialCode column, which is checked below.
    window->Combo1->setText("M1 - Steel");
    key(Qt::Key_Return); // the choice goes back, row 1 is saved and the list opens on row 2
    EXPECT_EQ(cell(1, MaterialGroup), "M1 - Steel");
    EXPECT_EQ(cell(1, MaterialCode), "M1");
    EXPECT_EQ(scalar("SELECT Material FROM SparePart WHERE SparePartID = 301"), "M1");
    ASSERT_TRUE(window->Combo1->isVisible());
    EXPECT_EQ(window->intEditRow, 2);

    // Row 2's code is not in the list: nothing is selected and leaving the list writes nothing.
    EXPECT_EQ(window->Combo1->ListIndex(), -1);
    // Moving the focus to a button closes the list without going through another cell.
    window->cmdAddCodes->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(window->Combo1->isVisible());
    // An unknown code is shown with nothing after the dash, and it must not be cleared just
    // because the list could not select it.
    EXPECT_EQ(cell(2, MaterialGroup), "M9 - ");
    EXPECT_EQ(cell(2, MaterialCode), "M9");
}

TEST_F(SparePartCodingWindow, AnAbbreviatedNameSetsTheCodeOfEveryRowOfItsManufacturer)
{
    run("INSERT INTO Abbrevsuppl (SupplCode, AbbrevSupplName) VALUES ('K1', 'KAY'), ('K2', 'ZED')");
    addLine(7, 301, 1, QVariant(), "Orig");
    addLine(7, 302, 2, QVariant(), "Orig");
    // Names are compared with regard to case, so this row must not follow the two "Orig" rows.
    addLine(7, 303, 3, QVariant(), "ORIG"); // another name, in the grid's eyes
    addLine(7, 304, 4, QVariant(), "");
    ASSERT_TRUE(open());

    clickCell(4, OrgAbbrev); // no manufacturer: nothing opens
    EXPECT_FALSE(window->cmbAbbComb->isVisible());
    clickCell(2, OrgAbbrev);
    ASSERT_TRUE(window->cmbAbbComb->isVisible());
    EXPECT_TRUE(window->cmdAbbrevTable->isVisible());
    // ZED is the abbreviation of supplier code K2, so the choice has to fill the code column as
    // well as the abbreviation.
    window->cmbAbbComb->setText("ZED");
    clickCell(2, UserDef2);
    EXPECT_FALSE(window->cmbAbbComb->isVisible());
    // Only row 2 was edited; row 1 changes with it because it names the same manufacturer.
    for (int row : {1, 2}) {
        EXPECT_EQ(cell(row, OrgCode), "K2");
        EXPECT_EQ(cell(row, OrgAbbrev), "ZED");
    }
    EXPECT_EQ(cell(3, OrgCode), "");
}

// The "..." button opens the manufacturer list on the row's manufacturer: a picked entry reaches every
// row of that manufacturer, Cancel puts back what they held, and the other manufacturer's button picks
// for its own columns.
TEST_F(SparePartCodingWindow, TheListButtonPicksForEveryRowOfTheManufacturer)
{
    run("INSERT INTO Abbrevsuppl (SupplCode, FullName, AbbrevSupplName) VALUES ('K1', 'Kay Ltd', 'KAY'), "
        "('K2', 'Zed Ltd', 'ZED')");
    addLine(7, 301, 1, QVariant(), "Orig");
    addLine(7, 302, 2, QVariant(), "Orig");
    addLine(7, 303, 3, QVariant(), "Other", 2);
    ASSERT_TRUE(open());
    // Clicks a row of the manufacturer list near its left edge, using the same conversion from
    // twips to viewport pixels as clickCell.
    const auto pickRow = [](frmAbbrevSupplName* list, int row) {
        ui::FlexGrid* g = list->MSFlexGrid1;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          QPoint(5, ui::twipsToPixels(g->RowPos(row)) - g->viewport()->y() + 5));
        QApplication::processEvents();
    };
    // The button is visible only while a suitable cell is being edited, so clickCell has to come
    // first.
    const auto pressListButton = [&] {
        ASSERT_TRUE(window->cmdAbbrevTable->isVisible());
        QTest::mouseClick(window->cmdAbbrevTable, Qt::LeftButton);
        QApplication::processEvents();
    };

    clickCell(2, OrgCode);
    pressListButton();
    auto* list = qobject_cast<frmAbbrevSupplName*>(ui::findForm("frmAbbrevSupplName"));
    ASSERT_TRUE(list);
    // The list is told which columns to fill by its mode: 4 for the Org columns, 3 for the Eq
    // columns opened further down.
    EXPECT_EQ(list->intMode, 4);
    ASSERT_EQ(list->MSFlexGrid1->TextMatrix(2, 0), "K2");
    // The pick shows in the coding grid at once, while the list is still open and nothing has been
    // confirmed.
    pickRow(list, 2);
    for (int row : {1, 2}) {
        EXPECT_EQ(cell(row, OrgCode), "K2");
        EXPECT_EQ(cell(row, OrgAbbrev), "ZED");
    }
    EXPECT_EQ(cell(3, OrgCode), "");
    // cmdClose acts as Cancel, so both rows return to the empty code and abbreviation they had
    // before the pick.
    QTest::mouseClick(list->cmdClose, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(ui::findForm("frmAbbrevSupplName"));
    EXPECT_EQ(cell(1, OrgCode), "");
    EXPECT_EQ(cell(2, OrgAbbrev), "");

    clickCell(3, EqCode);
    pressListButton();
    list = qobject_cast<frmAbbrevSupplName*>(ui::findForm("frmAbbrevSupplName"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->intMode, 3);
    pickRow(list, 1);
    // cmdSave keeps the pick when the list closes. Row 3 takes K1 in its Eq columns only, and row
    // 1 is not touched.
    QTest::mouseClick(list->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(ui::findForm("frmAbbrevSupplName"));
    EXPECT_EQ(cell(3, EqCode), "K1");
    EXPECT_EQ(cell(3, EqAbbrev), "KAY");
    EXPECT_EQ(cell(3, OrgCode), "");
    EXPECT_EQ(cell(1, EqCode), "");
}

// Add Codes, the window's cancel button, answers Escape, except in a cell's editor, where Escape presses nothing.
TEST_F(SparePartCodingWindow, AddCodesFillsTheEmptyLinesAndAnswersEscapeOutsideTheCellEditors)
{
    // The numbers run from 40 to 44, each followed by the addition 7. Row 1 gets 407; 417 is used
    // in SPIR 8 and 427 by row 2, so row 3 gets 437, shown as 43-7.
    run("UPDATE Project SET Srange = '40', Erange = '44', Addition = 7 WHERE ProjectCode = '####'");
    addLine(7, 301, 1);
    addLine(7, 302, 2, "427");
    addLine(7, 303, 3);
    addSpir(8);
    addLine(8, 304, 1, "417");
    ASSERT_TRUE(open("##-#"));
    clickCell(2, UserDef2);
    ASSERT_TRUE(window->Text1->hasFocus());
    key(Qt::Key_Escape);
    // Escape neither closes the editor nor reaches Add Codes, so row 1 is still without a number.
    EXPECT_TRUE(window->Text1->hasFocus());
    EXPECT_EQ(cell(1, ArticleNo), "  - ");
    // Tab takes the focus out of the cell editor, after which Escape does press Add Codes.
    key(Qt::Key_Tab);
    ASSERT_FALSE(window->Text1->hasFocus());
    key(Qt::Key_Escape);
    EXPECT_EQ(cell(1, ArticleNo), "40-7");
    EXPECT_EQ(cell(2, ArticleNo), "42-7");
    EXPECT_EQ(cell(3, ArticleNo), "43-7");
    EXPECT_EQ(scalar("SELECT AdvArtNo FROM SparePart WHERE SparePartID = 301").toString(), ""); // only OK stores

    QPointer<frmCodeSpParts> closing = window;
    window->cmdSave_Click();
    QApplication::processEvents();
    EXPECT_FALSE(closing);
    // OK stores the generated numbers of rows 1 and 3 although neither was opened in an editor,
    // and row 2 keeps its own.
    EXPECT_EQ(rows("SELECT AdvArtNo FROM SparePart WHERE SparePartID IN (301, 302, 303) ORDER BY SparePartID"),
              QStringList({"407", "427", "437"}));
    EXPECT_EQ(overview->shown, 1);
}

// The range dialog opens with the focus in From: digits typed at once land there, and To takes them after Tab.
TEST_F(SparePartCodingWindow, TheCodeRangeDialogTakesDigitsTypedRightAfterItOpens)
{
    // An update changes nothing in an empty table, so the row is inserted when it is missing.
    if (scalar("SELECT COUNT(*) FROM DEFAULTS").toInt() == 0)
        run("INSERT INTO DEFAULTS (ArticleMask) VALUES ('###.###')");
    else
        run("UPDATE DEFAULTS SET ArticleMask = '###.###'");
    addLine(7, 301, 1);
    ASSERT_TRUE(open("###.###"));
    QString from, to;
    // The dialog is modal and the click on cmdRangeCodes does not return until it closes. The
    // steps are therefore queued beforehand and run in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmEnterCodeRange*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // Keys typed before the focus has arrived in the dialog would go elsewhere, so both the
        // activation and the focus are awaited.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog; }));
        ASSERT_EQ(QApplication::focusWidget(), dialog->txtFrom);
        type("12345");
        key(Qt::Key_Tab);
        type("12399");
        // The texts are copied while the dialog still exists, since cmdSave ends it and the checks
        // come afterwards.
        from = dialog->txtFrom->Text();
        to = dialog->txtTo->Text();
        dialog->cmdSave->click();
    });
    window->cmdRangeCodes->click();
    // Five digits in a mask of six give 123.45, with no blank for the missing last digit.
    EXPECT_EQ(from, "123.45");
    EXPECT_EQ(to, "123.99");
    // The range is stored as bare digits, without the point of the mask.
    EXPECT_EQ(rows("SELECT Srange || '-' || Erange FROM Project WHERE ProjectCode = '####'"),
              QStringList({"12345-12399"}));
}

TEST_F(SparePartCodingWindow, CopyAndPasteGoThroughTheClipboardWithTheirKeys)
{
    addLine(7, 301, 1);
    ASSERT_TRUE(open());
    clickCell(1, UserDef2);
    ASSERT_TRUE(window->Text1->hasFocus());
    // The text begins with c and v to show that these letters are ordinary input without Ctrl.
    type("cv abc");
    EXPECT_EQ(window->Text1->Text(), "cv abc");
    window->Text1->setSelection(3, 3);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc");
    // The first two characters are selected, so pasting "abc" replaces "cv" and gives "abc abc".
    window->Text1->setSelection(0, 2);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->Text1->Text(), "abc abc");
    QGuiApplication::clipboard()->setText("12345");
    clickCell(1, ArticleNo);
    ASSERT_TRUE(window->mskSpArticleNo->hasFocus());
    // Shift+Insert pastes as Ctrl+V does. The plain digits 12345 pass through the mask, and the
    // cell receives 12.345 once the editor is left.
    key(Qt::Key_Insert, Qt::ShiftModifier);
    clickCell(1, UserDef2);
    EXPECT_EQ(cell(1, ArticleNo), "12.345");
}

} // namespace
