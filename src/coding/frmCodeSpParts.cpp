/*
 * Edits the spare-part lines of the selected SPIR in a grid, chiefly article numbers, material
 * groups, part indicators and manufacturer codes. cellClick is the centre: it handles mouse clicks
 * and the step to the next row, saves the row being left, stores the new cell in intEditRow and
 * intEditCol and opens the editor for its column. The editors' leave handlers write back to that
 * stored cell and keep the hidden code columns in step with the visible texts. Rows therefore
 * reach the database one at a time during editing, and OK writes them all again. Article numbers
 * stand in the grid in display form, and m_mask is needed to turn them into the stored form for
 * comparing and saving.
 */
#include "coding/frmCodeSpParts.h"

#include "app/CApplication.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "coding/ArticleNumbers.h"
#include "coding/frmEnterCodeRange.h"
#include "coding/GridRowsPick.h"
#include "platform/db/Database.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEditor.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/VbKeys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QGroupBox>
#include <QPalette>
#include <QPushButton>

namespace quorvel {

using namespace codingcol;

namespace {

// Trims first and then applies CleanText; this is the clean hook of the plain text editor.
QString cleaned(const QString& text)
{
    return CleanText(runtime::Trim(text));
}

} // namespace

frmCodeSpParts::frmCodeSpParts(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCodeSpParts"));
    setWindowTitle(QStringLiteral("Spare Part Coding"));

    fraSpPartCoding = ui::frame(this, "fraSpPartCoding", QStringLiteral("Spare Part Coding"));
    MSFlexGrid1 = ui::named<ui::FlexGrid>(fraSpPartCoding, "MSFlexGrid1");
    mskSpArticleNo = ui::named<ui::MaskEdBox>(fraSpPartCoding, "mskSpArticleNo");
    Text1 = ui::textBox(fraSpPartCoding, "Text1", 50);
    Combo1 = ui::comboBox(fraSpPartCoding, "Combo1", ui::ComboBox::DropdownList);
    cmbAbbComb = ui::comboBox(fraSpPartCoding, "cmbAbbComb", ui::ComboBox::DropdownList);
    cmdRangeCodes = ui::button(fraSpPartCoding, "cmdRangeCodes", QStringLiteral(".."));
    cmdUp = ui::button(fraSpPartCoding, "cmdUp", QStringLiteral("Up"));
    cmdDown = ui::button(fraSpPartCoding, "cmdDown", QStringLiteral("Down"));
    cmdInsertLine = ui::button(fraSpPartCoding, "cmdInsertLine", QStringLiteral("Ins"));
    cmdDeleteLine = ui::button(fraSpPartCoding, "cmdDeleteLine", QStringLiteral("Del"));
    // Hidden is the idle state: the LostFocus handlers of the two lists return at once while their
    // list is not visible.
    for (QWidget* hidden : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(cmbAbbComb),
                            static_cast<QWidget*>(cmdUp), static_cast<QWidget*>(cmdDown),
                            static_cast<QWidget*>(cmdInsertLine), static_cast<QWidget*>(cmdDeleteLine)})
        hidden->hide();
    // This button is a child of the window, not of the frame like the other editors, so
    // placeAbbrevButton has to convert the grid's position.
    cmdAbbrevTable = ui::dotsButton(this, "cmdAbbrevTable");
    cmdAbbrevTable->hide();

    cmdSave = ui::button(this, "cmdSave", QStringLiteral("OK"));
    cmdSave->setToolTip(QStringLiteral("Save all applied changes "));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("&Close"));
    cmdAddCodes = ui::button(this, "cmdAddCodes", QStringLiteral("&Add Codes"));

    // Two editors share the grid: Text1 for plain text and the masked box for article numbers.
    // Only the masked one has a mayLeave hook, so a duplicate number can hold its edit open.
    m_textEditor = new ui::GridEditor(MSFlexGrid1, Text1);
    m_textEditor->clean = cleaned;
    m_articleEditor = new ui::GridEditor(MSFlexGrid1, mskSpArticleNo);
    // An article number without a typed character goes back in the form of an empty number.
    m_articleEditor->clean = [this](const QString& text) {
        return ArticleStoredForm(text, m_mask).isEmpty() ? ArticleDisplayForm(QString(), m_mask) : CleanText(text);
    };
    m_articleEditor->mayLeave = [this] { return mskSpArticleNo_MayLeave(); };

    // Escape presses Add Codes; Enter presses no button. In a cell's editor Enter ends the edit and moves down.
    new ui::ButtonRoles(this, nullptr, cmdAddCodes);
    ui::keepCellEditorKeys({Combo1, cmbAbbComb});

    connect(MSFlexGrid1, &ui::FlexGrid::Click, this, &frmCodeSpParts::MSFlexGrid1_Click);
    connect(MSFlexGrid1, &ui::FlexGrid::Scroll, this, &frmCodeSpParts::MSFlexGrid1_Scroll);
    // Clearing the key code swallows the Enter, and nextRow opens the same column one row lower.
    // This allows a column to be filled from the keyboard.
    connect(Text1, &ui::TextBox::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            nextRow();
        }
    });
    connect(mskSpArticleNo, &ui::TextBox::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == ui::vbKeyReturn) {
            keyCode = 0;
            nextRow();
        }
    });
    connect(Combo1, &ui::ComboBox::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == ui::vbKeyReturn) {
            keyCode = 0;
            nextRow();
        }
    });
    connect(Combo1, &ui::ComboBox::LostFocus, this, &frmCodeSpParts::Combo1_LostFocus);
    connect(cmbAbbComb, &ui::ComboBox::LostFocus, this, &frmCodeSpParts::cmbAbbComb_LostFocus);
    // Unlike the other editors, Enter stays on this row. Giving the focus to the grid triggers
    // cmbAbbComb_LostFocus, which may update several rows.
    connect(cmbAbbComb, &ui::ComboBox::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == ui::vbKeyReturn) {
            keyCode = 0;
            MSFlexGrid1->setFocus();
        }
    });
    connect(cmdAbbrevTable, &QPushButton::clicked, this, &frmCodeSpParts::cmdAbbrevTable_Click);
    connect(cmdRangeCodes, &QPushButton::clicked, this, &frmCodeSpParts::cmdRangeCodes_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmCodeSpParts::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCodeSpParts::cmdCancel_Click);
    connect(cmdAddCodes, &QPushButton::clicked, this, &frmCodeSpParts::cmdAddCodes_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmCodeSpParts::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmCodeSpParts::cmdDown_Click);
    connect(cmdInsertLine, &QPushButton::clicked, this, &frmCodeSpParts::cmdInsertLine_Click);
    connect(cmdDeleteLine, &QPushButton::clicked, this, &frmCodeSpParts::cmdDeleteLine_Click);
    // The button reports no loss of focus itself, so the application's signal is filtered for it.
    // The visibility test skips the case where the edit has already been closed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old == cmdAbbrevTable && cmdAbbrevTable->isVisible())
            cmdAbbrevTable_LostFocus();
    });

    resize(ui::twipsToPixels(15360), ui::twipsToPixels(4665));
}

// Returns false when the SPIR has no spare-part line, after telling the user. Without a selected
// SPIR it returns true and leaves the grid unfilled.
bool frmCodeSpParts::Form_Load(const QString& articleMask)
{
    ui::WaitCursor wait;
    bool open = true;
    intEditRow = 0;
    m_mask = articleMask;
    setWindowTitle(QStringLiteral("Spare Part coding - [") + cdata().strProject + QStringLiteral("]"));
    ReportErrors([&] {
        OverviewWindow* overview = LoadedOverview();
        const ui::TreeNode spir = overview ? overview->selectedSpirNode() : ui::TreeNode();
        if (!spir)
            return;
        const qint32 spirId = overview->selectedSpir().id();
        setWindowTitle(QStringLiteral("Spare Part coding - [") + cdata().strProject + QStringLiteral("] - [") +
                       spir.Text() + QStringLiteral("]"));

        db::Database& db = *cdata().dbCurrent;
        m_lists = ReadCodingLists(db);
        // Header plus one blank row, as AddItem appends below it; the blank row is removed after
        // the lines are in.
        MSFlexGrid1->setRows(2);
        MSFlexGrid1->setFixedRows(1);
        MSFlexGrid1->setCols(Count);
        MSFlexGrid1->setFixedCols(2);
        const QStringList headers = CodingHeaders(m_lists.userDefLabel);
        for (int col = 0; col < Count; ++col) {
            MSFlexGrid1->setTextMatrix(0, col, headers[col]);
            // The supplier and company ids in columns 22 and 23 keep the grid's default alignment.
            if (col <= OrgNameLoaded)
                MSFlexGrid1->setColAlignment(col, ui::FlexGrid::flexAlignLeftCenter);
        }

        const auto lines = ReadCodingLines(db, spirId, articleMask);
        // No value means that the SPIR has no line at all. An empty list is a different case:
        // lines exist, but each lacks its supplier record. The grid then ends up with the header
        // alone, which the row test before the sort allows for.
        if (!lines) {
            wait.normal();
            ui::MsgBox(QStringLiteral("No spareparts found in the selected SPIR"), ui::vbCritical);
            open = false;
            return;
        }
        for (const QStringList& line : *lines)
            MSFlexGrid1->AddItem(line.join(QLatin1Char('\t')));
        MSFlexGrid1->RemoveItem(1);

        // The editor gets the same mask that ReadCodingLines used for the cells, so a cell's text
        // fits the editor's positions.
        mskSpArticleNo->setMask(articleMask);
        const auto widths = CodingColumnWidths(ReadColumnSwitches(db));
        for (int col = 0; col < Count; ++col)
            MSFlexGrid1->setColWidth(col, widths[col]);
        if (MSFlexGrid1->Rows() > 1) {
            MSFlexGrid1->setRow(1);
            MSFlexGrid1->setCol(Item);
            // Sorts by item number, because the current column was set to Item just before.
            MSFlexGrid1->setSort(ui::FlexGrid::flexSortGenericAscending);
            const QColor buttonFace = palette().color(QPalette::Button);
            for (int row = 1; row < MSFlexGrid1->Rows(); ++row) {
                MSFlexGrid1->setRow(row);
                // The back colour applies to the current cell, so the loop has to move the current
                // cell through the rows. It marks the two part number columns, for which cellClick
                // opens no editor.
                for (int col : {OrgPartNo, EqPartNo}) {
                    MSFlexGrid1->setCol(col);
                    MSFlexGrid1->setCellBackColor(buttonFace);
                }
            }
            MSFlexGrid1->setRow(1);
            MSFlexGrid1->setCol(ArticleNo);
        }
    });
    // Add Codes needs this set to know which numbers are taken. It is not read when the window is
    // not going to open.
    if (open)
        ReportErrors([&] { dicArticleNo = ArticleNumbersInUse(*cdata().dbCurrent); });
    Form_Resize();
    return open;
}

void frmCodeSpParts::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmCodeSpParts::Form_Resize()
{
    const int width = ui::widthTwips(this);
    // At the lower limit of 1410 the grid is still 1410 - 1410 + 120 = 120 twips high. At the
    // initial height of 4665 it gets 3375.
    const int height = std::max(ui::heightTwips(this), 1410);
    ui::moveTwips(fraSpPartCoding, 120, 60, width - 240, height - 810 + 120);
    ui::moveTwips(MSFlexGrid1, 120, 540, width - 480, height - 1410 + 120);
    // The button stands above the article number's column, as high as its caption needs.
    ui::placeTwips(cmdRangeCodes, 120 + MSFlexGrid1->ColPos(ArticleNo), 240, 300, 255);
    // Moves the button up if needed so that its lower edge stays above the grid, whatever height
    // the caption requires.
    cmdRangeCodes->move(cmdRangeCodes->x(),
                        std::min(cmdRangeCodes->y(), MSFlexGrid1->y() - cmdRangeCodes->height() - 1));
    const int buttonsTop = height - 555;
    ui::moveTwips(cmdAddCodes, 120, buttonsTop, 1215, 375);
    ui::moveTwips(cmdSave, width - 2790, buttonsTop, 1215, 375);
    ui::moveTwips(cmdCancel, width - 1455, buttonsTop, 1215, 375);
    // The button's place was computed from the old layout, so it is hidden rather than left beside
    // the wrong cell.
    cmdAbbrevTable->hide();
}

QStringList frmCodeSpParts::rowCells(int row) const
{
    QStringList cells;
    // Takes the hidden columns too. SaveCodingRow addresses the cells by column number, so none
    // may be left out.
    for (int col = 0; col < Count; ++col)
        cells << MSFlexGrid1->TextMatrix(row, col);
    return cells;
}

void frmCodeSpParts::SaveSparePartRow(int row)
{
    ReportErrors([&] { SaveCodingRow(*cdata().dbCurrent, *cdata().wspCurrent, rowCells(row), m_mask); });
}

void frmCodeSpParts::MSFlexGrid1_Click()
{
    cellClick(true);
}

// With fromMouse false, the mouse position is ignored and the current cell counts. nextRow needs
// this because the pointer may rest anywhere, even on the header, while Enter moves the edit.
void frmCodeSpParts::cellClick(bool fromMouse)
{
    ReportErrors([&] {
        ui::FlexGrid* grid = MSFlexGrid1;
        if (fromMouse && grid->MouseRow() < grid->FixedRows()) {
            cmdAbbrevTable->hide();
            const int col = grid->MouseCol();
            // Sorting by header works for columns 0 to 5, Item to EqPartNo. A click on a later
            // heading just hides the button.
            if (col >= 0 && col <= EqPartNo && grid->Rows() > grid->FixedRows()) {
                grid->setCol(col);
                grid->setRow(grid->FixedRows());
                grid->setSort(ui::FlexGrid::flexSortGenericAscending);
            }
            return;
        }
        // A fixed column opens nothing, nor does a click while a refused article number keeps its editor.
        if ((fromMouse && grid->MouseCol() < grid->FixedCols()) || m_articleEditor->isOpen())
            return;
        if (grid->Rows() <= grid->FixedRows())
            return;
        // The clicked cell is kept in locals, because saving and event handling below run before
        // it is used.
        const int row = grid->Row();
        const int col = grid->Col();
        // Leaving a row saves it: after an edit in row 3, a click in row 5 writes row 3 first. Row
        // 0 means that no cell was edited yet, and staying in the same row saves nothing.
        if (intEditRow != 0 && intEditRow != row && intEditRow < grid->Rows()) {
            SaveSparePartRow(intEditRow);
            grid->setRow(row);
            grid->setCol(col);
        }
        // Events run here while intEditRow and intEditCol still name the previous cell, so a
        // handler they set off writes to that cell and not to the new one.
        ui::DoEvents();

        switch (col) {
        case ArticleNo:
            // mskSpArticleNo_MayLeave compares against this row and column, so they must be set
            // before the editor opens.
            intEditRow = row;
            intEditCol = col;
            m_articleEditor->open();
            // The distance between two column positions is the column's width; 20 twips more let
            // the editor cover the grid line.
            placeOverCell(mskSpArticleNo, 0, grid->ColPos(col + 1) - grid->ColPos(col) + 20, grid->CellHeight() + 36);
            break;
        case MaterialGroup:
            openCombo1(m_lists.materialTexts, m_lists.materialCodes, MaterialCode);
            break;
        case PartInd:
            openCombo1(m_lists.typeIndicatorTexts, m_lists.typeIndicatorCodes, TypeIndicatorCode);
            break;
        case EqPartNo:
        case EqName:
        case OrgPartNo:
        case OrgName:
            break;
        case EqCode:
        case OrgCode:
        case EqAbbrev:
        case OrgAbbrev: {
            intEditRow = row;
            intEditCol = col;
            cmdAbbrevTable->hide();
            // Columns up to 8 belong to the equipment manufacturer and later ones to the original
            // manufacturer: OrgCode, 12, leads to the name in column 11. Without a manufacturer
            // name there is nothing to code, and no editor opens.
            const int nameCol = col <= EqAbbrev ? EqName : OrgName;
            if (grid->TextMatrix(row, nameCol).isEmpty())
                break;
            // A code cell offers just the button to the manufacturer list, while an abbreviation
            // cell also gets a drop-down list.
            if (col == EqCode || col == OrgCode) {
                placeAbbrevButton(grid->CellLeft() + grid->CellWidth() + 155, grid->CellTop() + 204);
                cmdAbbrevTable->show();
                cmdAbbrevTable->setFocus();
            } else {
                openAbbreviations();
            }
            break;
        }
        default:
            intEditRow = row;
            intEditCol = col;
            m_textEditor->open(50);
            break;
        }
    });
}

// The editors and the grid have the same parent, so the grid's offset plus the cell's offset is
// the editor's position.
void frmCodeSpParts::placeOverCell(QWidget* editor, int topOffset, int width, int height)
{
    ui::FlexGrid* grid = MSFlexGrid1;
    ui::moveTwips(editor, ui::leftTwips(grid) + grid->CellLeft(), ui::topTwips(grid) + grid->CellTop() + topOffset,
                  width, height);
}

void frmCodeSpParts::placeAbbrevButton(int left, int top)
{
    // The button lies on the window: the grid's offsets count from the window's corner.
    const QPoint origin = MSFlexGrid1->mapTo(this, QPoint());
    // The 204 taken off here cancels the 204 that the callers add, which leaves a shift of a
    // quarter of the cell height. With a cell top of 480 and a height of 240 the button lies 480 +
    // 204 - 204 + 60 = 540 twips below the grid's top.
    ui::moveTwips(cmdAbbrevTable, ui::pixelsToTwips(origin.x()) + left, ui::pixelsToTwips(origin.y()) + top - 204 +
                                                                             MSFlexGrid1->CellHeight() / 4,
                  ui::widthTwips(cmdAbbrevTable), MSFlexGrid1->CellHeight());
    cmdAbbrevTable->raise();
}

// Opens the shared list for the material group or the part indicator. Items and codes run in
// parallel, so the index of the row's hidden code is also the index of the text to select. codeCol
// names the hidden column that holds this code.
void frmCodeSpParts::openCombo1(const QStringList& items, const QStringList& codes, int codeCol)
{
    ui::FlexGrid* grid = MSFlexGrid1;
    intEditRow = grid->Row();
    intEditCol = grid->Col();
    Combo1->Clear();
    for (const QString& item : items)
        Combo1->AddItem(item);
    // A code that the list does not hold selects nothing, so leaving the list changes nothing.
    const QString code = grid->TextMatrix(intEditRow, codeCol);
    Combo1->setListIndex(code.isEmpty() ? -1 : static_cast<int>(codes.indexOf(code)));
    placeOverCell(Combo1, -36, grid->ColPos(intEditCol + 1) - grid->ColPos(intEditCol) + 20, ui::heightTwips(Combo1));
    Combo1->show();
    Combo1->raise();
    Combo1->setFocus();
}

void frmCodeSpParts::Combo1_LostFocus()
{
    // Hiding the list at the end of an edit can bring another focus event; it finds the list
    // hidden and stops here.
    if (!Combo1->isVisible())
        return;
    ReportErrors([&] {
        const int index = Combo1->ListIndex();
        if (index >= 0) {
            // Text and code are written together from the same index: entry 2 of the materials
            // puts its text in column 3 and materialCodes[2] in column 19. The next openCombo1
            // selects by that code, so the two must not drift apart.
            MSFlexGrid1->setTextMatrix(intEditRow, intEditCol, Combo1->Text());
            if (intEditCol == MaterialGroup && index < m_lists.materialCodes.size())
                MSFlexGrid1->setTextMatrix(intEditRow, MaterialCode, m_lists.materialCodes[index]);
            else if (intEditCol == PartInd && index < m_lists.typeIndicatorCodes.size())
                MSFlexGrid1->setTextMatrix(intEditRow, TypeIndicatorCode, m_lists.typeIndicatorCodes[index]);
        }
        Combo1->hide();
    });
}

void frmCodeSpParts::openAbbreviations()
{
    ui::FlexGrid* grid = MSFlexGrid1;
    cmbAbbComb->Clear();
    for (const QString& name : m_lists.abbreviatedNames)
        cmbAbbComb->AddItem(name);
    // With no abbreviated names a list would be empty, so the button alone opens, placed inside
    // the cell instead of to its right.
    if (m_lists.abbreviatedNames.isEmpty()) {
        placeAbbrevButton(grid->CellLeft() + 135, grid->CellTop() + 204);
        cmdAbbrevTable->show();
        cmdAbbrevTable->setFocus();
        return;
    }
    placeOverCell(cmbAbbComb, -36, grid->CellWidth(), ui::heightTwips(cmbAbbComb));
    placeAbbrevButton(grid->CellLeft() + grid->CellWidth() + 20, grid->CellTop() + 204);
    // The button is visible before the list gets the focus, so the user can move from one to the
    // other without ending the edit.
    cmdAbbrevTable->show();
    const QString cell = CleanText(grid->TextMatrix(intEditRow, intEditCol));
    cmbAbbComb->setListIndex(cell.isEmpty() ? -1 : FindListIndex(cmbAbbComb, cell));
    cmbAbbComb->show();
    cmbAbbComb->raise();
    cmbAbbComb->setFocus();
}

void frmCodeSpParts::cmbAbbComb_LostFocus()
{
    // Going to the button belongs to the same edit. Closing here would hide the button before its
    // click could open the manufacturer list.
    if (!cmbAbbComb->isVisible() || QApplication::focusWidget() == cmdAbbrevTable)
        return;
    ReportErrors([&] {
        ui::FlexGrid* grid = MSFlexGrid1;
        const QString name = CleanText(cmbAbbComb->Text());
        grid->setTextMatrix(intEditRow, intEditCol, name);
        cmdAbbrevTable->hide();
        cmbAbbComb->hide();
        if (name.isEmpty())
            return;
        const auto code = SupplierCodeOfAbbreviation(*cdata().dbCurrent, name);
        // A name without a code changes the edited cell alone; the other rows are left as they
        // are.
        if (!code)
            return;
        // Both manufacturer groups have the order name, code, abbreviation, so the offsets -1 and
        // -2 work for either: from 8 they lead to 7 and 6, from 13 to 12 and 11.
        grid->setTextMatrix(intEditRow, intEditCol - 1, *code);
        const QString manufacturer = grid->TextMatrix(intEditRow, intEditCol - 2);
        // A code belongs to the manufacturer and not to the line, so rows with the same
        // manufacturer name in the same group get the same code and abbreviation. These changes
        // are made in the grid; a row reaches the database when it is saved.
        for (int row = 1; row < grid->Rows(); ++row) {
            if (grid->TextMatrix(row, intEditCol - 2) == manufacturer) {
                grid->setTextMatrix(row, intEditCol - 1, *code);
                grid->setTextMatrix(row, intEditCol, name);
            }
        }
    });
}

void frmCodeSpParts::cmdAbbrevTable_LostFocus()
{
    // The focus returning to the list continues the edit, so nothing is closed.
    if (QApplication::focusWidget() == cmbAbbComb)
        return;
    ReportErrors([&] {
        // For a code column the list was never opened and its text belongs to no edit, so just the
        // abbreviation columns take it over.
        if (intEditCol == EqAbbrev || intEditCol == OrgAbbrev)
            MSFlexGrid1->setTextMatrix(intEditRow, intEditCol, CleanText(cmbAbbComb->Text()));
        cmdAbbrevTable->hide();
        cmbAbbComb->hide();
    });
}

// The manufacturer list in its pick mode for the row's equipment (columns 6 to 8) or original (11 to 13)
// manufacturer: a picked entry goes to every row of the same manufacturer, Cancel puts back what the
// edited row held.
void frmCodeSpParts::cmdAbbrevTable_Click()
{
    ReportErrors([&] {
        const int row = intEditRow;
        if (row < MSFlexGrid1->FixedRows() || row >= MSFlexGrid1->Rows())
            return;
        // The edited column decides the group, with the same border at column 8 as in cellClick.
        // From the name column, +1 is the code and +2 the abbreviation.
        const bool equipment = intEditCol <= EqAbbrev;
        const int nameCol = equipment ? EqName : OrgName;
        OpenAbbreviationList(equipment ? QStringLiteral("CodeSpParts1") : QStringLiteral("CodeSpParts2"),
                             PickIntoGridRows(MSFlexGrid1, row, nameCol, nameCol + 1, nameCol + 2));
    });
}

// Decides whether the article number editor may close. An empty number passes; a duplicate raises
// a warning, and only Ignore lets the edit end, while Abort and Retry keep the editor open. The
// comparison uses the stored form, so the mask's literals play no part.
bool frmCodeSpParts::mskSpArticleNo_MayLeave()
{
    bool leave = true;
    ReportErrors([&] {
        // What the user typed, without the mask's literals and blank positions.
        const QString typed = ArticleStoredForm(mskSpArticleNo->Text(), m_mask);
        if (typed.isEmpty())
            return;
        auto warn = [&] {
            const int answer = ui::MsgBox(QStringLiteral("Warning: Articlenumber not unique"),
                                          ui::vbAbortRetryIgnore | ui::vbExclamation);
            leave = answer == ui::vbIgnore;
            return true;
        };
        // The grid is searched before the database because it can hold numbers that have not been
        // saved yet. The edited row is left out, as it would match itself.
        for (int row = 1; row < MSFlexGrid1->Rows(); ++row) {
            if (row != intEditRow && ArticleStoredForm(MSFlexGrid1->TextMatrix(row, intEditCol), m_mask) == typed) {
                warn();
                // Returns after the first match, so the user answers one warning and not one per
                // duplicate.
                return;
            }
        }
        // The part's own id is passed along so that its own stored number does not count as a
        // duplicate.
        if (ArticleNumberTaken(*cdata().dbCurrent, typed, MSFlexGrid1->TextMatrix(intEditRow, SparePartId)))
            warn();
    });
    return leave;
}

void frmCodeSpParts::nextRow()
{
    // The focus goes to the grid first, which ends the current edit while intEditRow still names
    // its row. On the last row this is all that happens.
    MSFlexGrid1->setFocus();
    if (MSFlexGrid1->Row() < MSFlexGrid1->Rows() - 1) {
        MSFlexGrid1->setRow(MSFlexGrid1->Row() + 1);
        // Uses the same path as a click, so the row just left is saved here too.
        cellClick(false);
    }
}

void frmCodeSpParts::MSFlexGrid1_Scroll()
{
    // The editors stay where they are when the cells scroll, so the focus is taken from them to
    // end the edit.
    MSFlexGrid1->setFocus();
}

void frmCodeSpParts::cmdSave_Click()
{
    ReportErrors([&] {
        ui::WaitCursor wait;
        // Writes each data row, including those already saved while moving between rows, so that
        // the row edited last and changes copied to other rows are stored too.
        for (int row = 1; row < MSFlexGrid1->Rows(); ++row)
            SaveSparePartRow(row);
        if (OverviewWindow* overview = LoadedOverview())
            overview->ShowOverviewDetails();
        ui::UnloadForm(this);
    });
}

void frmCodeSpParts::cmdCancel_Click()
{
    // Unloads without saving the grid. Rows that were saved when the edit moved on remain stored,
    // because each was written in a transaction of its own.
    ReportErrors([&] { ui::UnloadForm(this); });
}

void frmCodeSpParts::cmdAddCodes_Click()
{
    ReportErrors([&] {
        const auto range = ReadCodeRange(*cdata().dbCurrent, cdata().strProjectCode);
        // A project without a stored range has no numbers to give out, so the grid stays as it is.
        if (!range)
            return;
        QStringList cells;
        for (int row = 1; row < MSFlexGrid1->Rows(); ++row)
            cells << MSFlexGrid1->TextMatrix(row, ArticleNo);
        // The assignment works on the whole column at once and returns one cell per row: grid row
        // 4 is entry 3 on the way in and on the way out. The results go into the grid, and a
        // message, if there is one, appears after they are in place.
        const ArticleAssignment assignment = AssignArticleNumbers(cells, m_mask, *range, dicArticleNo);
        for (int row = 1; row < MSFlexGrid1->Rows(); ++row)
            MSFlexGrid1->setTextMatrix(row, ArticleNo, assignment.cells[row - 1]);
        if (!assignment.message.isEmpty())
            ui::MsgBox(assignment.message, ui::vbInformation);
    });
}

void frmCodeSpParts::cmdRangeCodes_Click()
{
    ReportErrors([&] {
        frmEnterCodeRange dialog(this);
        // The dialog is told the number of data rows, without the header. If it is not confirmed,
        // the stored range stays unchanged.
        if (!dialog.RunEnterCodeRange(MSFlexGrid1->Rows() - 1))
            return;
        StoreCodeRange(*cdata().dbCurrent, cdata().strProjectCode, dialog.fromValue(), dialog.toValue(),
                       dialog.txtAddition->Text());
    });
}

void frmCodeSpParts::swapRows(int a, int b)
{
    // Swaps the text of each column, the hidden ids and codes included, so that a row's visible
    // values stay with its record. Cell colours are not swapped, which doesn't show because the
    // shaded columns are the same in each row.
    for (int col = 0; col < MSFlexGrid1->Cols(); ++col) {
        const QString text = MSFlexGrid1->TextMatrix(a, col);
        MSFlexGrid1->setTextMatrix(a, col, MSFlexGrid1->TextMatrix(b, col));
        MSFlexGrid1->setTextMatrix(b, col, text);
    }
}

void frmCodeSpParts::cmdDown_Click()
{
    ReportErrors([&] {
        const int row = MSFlexGrid1->Row();
        // The last row has no row below it to change places with, and a header row must not move.
        if (row < MSFlexGrid1->FixedRows() || row >= MSFlexGrid1->Rows() - 1)
            return;
        const int col = MSFlexGrid1->Col();
        swapRows(row, row + 1);
        // The current cell follows the moved line, so pressing the button again moves the same
        // line further down.
        MSFlexGrid1->setRow(row + 1);
        MSFlexGrid1->setCol(col);
        // One step is enough to bring the line back into view, since it moved by one row.
        if (!MSFlexGrid1->RowIsVisible(row + 1))
            MSFlexGrid1->setTopRow(MSFlexGrid1->TopRow() + 1);
    });
}

void frmCodeSpParts::cmdUp_Click()
{
    ReportErrors([&] {
        const int row = MSFlexGrid1->Row();
        // The first data row stops here, as moving it up would swap it with the header.
        if (row <= MSFlexGrid1->FixedRows())
            return;
        const int col = MSFlexGrid1->Col();
        swapRows(row, row - 1);
        MSFlexGrid1->setRow(row - 1);
        MSFlexGrid1->setCol(col);
        if (!MSFlexGrid1->RowIsVisible(row - 1))
            MSFlexGrid1->setTopRow(MSFlexGrid1->TopRow() - 1);
    });
}

void frmCodeSpParts::cmdInsertLine_Click()
{
    ui::Beep();
}

void frmCodeSpParts::cmdDeleteLine_Click()
{
    ui::Beep();
}

} // namespace quorvel
