/*
 * Shows the equipment of the SPIR selected in the overview in a grid and edits its cells through
 * controls that float above the clicked cell. Form_Load fills the grid and caches the object types
 * and classifications that the drop-down lists offer. A click stores the cell in intEditRow and
 * intEditCol and opens the control for that column; when the control loses the focus, its handler
 * writes the value back to the stored cell, not to the grid's current one. Edits stay in the grid
 * until OK passes each row to the store, refreshes the overview and unloads the window.
 */
#include "coding/frmCodeEquip.h"

#include "advice/Advice.h"
#include "app/CApplication.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "coding/EquipmentCodingStore.h"
#include "coding/GridRowsPick.h"
#include "platform/db/Database.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEditor.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>

namespace quorvel {

using namespace equipcol;

namespace {

// Widths are in twips. The last four are 0, which hides those columns, but their cells still carry
// the ids that the sort and the save need.
constexpr int kWidths[Count] = {2730, 3000, 1500, 1500, 1200, 1000, 1300, 0, 0, 0, 0};

// The texts stand in column order and must stay in step with kWidths and the column constants,
// because Form_Load reads both tables with the same index.
const QStringList& headers()
{
    static const QStringList texts = {"Equipment Description", "Manuf. Model/type No.", "Object Type", "Object Text",
                                      "Plant Unit code",       "Classification",        "Penalty cost/day",
                                      "SpirEquipID",           "ParentID",              "ChildID",
                                      "SubChildID"};
    return texts;
}

} // namespace

frmCodeEquip::frmCodeEquip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCodeEquip"));
    setWindowTitle(QStringLiteral("Equipment Details"));

    fraEquipCoding = ui::frame(this, "fraEquipCoding", QStringLiteral("Equipment Details"));
    MSFGEquip = ui::named<ui::FlexGrid>(fraEquipCoding, "MSFGEquip");
    txtCodeEquip = ui::textBox(fraEquipCoding, "txtCodeEquip");
    cmbCodeEquip = ui::comboBox(fraEquipCoding, "cmbCodeEquip", ui::ComboBox::DropdownList);
    cmbObjComb = ui::comboBox(fraEquipCoding, "cmbObjComb", ui::ComboBox::DropdownList);
    cmdObjectTable = ui::dotsButton(fraEquipCoding, "cmdObjectTable");
    // These start hidden because their LostFocus handlers take visibility as the sign that an edit
    // is under way.
    for (QWidget* editor : {static_cast<QWidget*>(cmbCodeEquip), static_cast<QWidget*>(cmbObjComb),
                            static_cast<QWidget*>(cmdObjectTable)})
        editor->hide();
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setToolTip(QStringLiteral("Save all applied changes "));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));

    // One text box serves both the plant unit code and the penalty cost. The clean hook tidies its
    // text, and the mayLeave hook can refuse to let the edit end.
    m_textEditor = new ui::GridEditor(MSFGEquip, txtCodeEquip);
    m_textEditor->clean = [](const QString& text) { return CleanText(text); };
    m_textEditor->mayLeave = [this] { return txtCodeEquip_MayLeave(); };

    // Enter presses no button here and Escape presses Cancel, so Enter stays free to end a cell
    // edit.
    new ui::ButtonRoles(this, nullptr, cmdCancel);
    ui::keepCellEditorKeys({cmbCodeEquip, cmbObjComb});

    connect(MSFGEquip, &ui::FlexGrid::Click, this, &frmCodeEquip::MSFGEquip_Click);
    connect(MSFGEquip, &ui::FlexGrid::Scroll, this, &frmCodeEquip::MSFGEquip_Scroll);
    connect(txtCodeEquip, &ui::TextBox::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            // Zeroing the key swallows the Enter. Moving the focus to the grid then ends the edit.
            keyAscii = 0;
            MSFGEquip->setFocus();
        }
    });
    connect(cmbCodeEquip, &ui::ComboBox::LostFocus, this, &frmCodeEquip::cmbCodeEquip_LostFocus);
    connect(cmbObjComb, &ui::ComboBox::LostFocus, this, &frmCodeEquip::cmbObjComb_LostFocus);
    // QPushButton has no signal for losing the focus, so the application-wide one is filtered for
    // this button. Passing this as the context drops the connection when the window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old == cmdObjectTable && cmdObjectTable->isVisible())
            cmdObjectTable_LostFocus();
    });
    connect(cmdObjectTable, &QPushButton::clicked, this, &frmCodeEquip::cmdObjectTable_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCodeEquip::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCodeEquip::cmdCancel_Click);
    resize(ui::twipsToPixels(14150), ui::twipsToPixels(4640));
}

// Loads the window's data in a fixed order: selection, grid shape, rows, pick lists, sort. Without
// a selected SPIR it stops after a message, and just the layout at the end still runs.
void frmCodeEquip::Form_Load()
{
    ui::WaitCursor wait;
    intEditRow = 0;
    setWindowTitle(QStringLiteral("Equipment Details - [") + cdata().strProject + QStringLiteral("]"));
    ReportErrors([&] {
        OverviewWindow* overview = LoadedOverview();
        const ui::TreeNode node = overview ? overview->selectedSpirNode() : ui::TreeNode();
        if (!node) {
            wait.normal();
            ui::MsgBox(QStringLiteral("No Spir selected"), ui::vbCritical);
            return;
        }
        const qint32 spirId = overview->selectedSpir().id();
        setWindowTitle(QStringLiteral("Equipment Details - [") + cdata().strProject + QStringLiteral("] - [") +
                       node.Text() + QStringLiteral("]"));

        // The grid starts with the header and one blank row. AddItem appends below that blank row,
        // which is removed once real rows exist: 5 equipments give 2 + 5 - 1 = 6 rows.
        MSFGEquip->setRows(2);
        MSFGEquip->setCols(Count);
        MSFGEquip->setFixedRows(1);
        MSFGEquip->setFixedCols(2);
        for (int col = 0; col < Count; ++col) {
            MSFGEquip->setTextMatrix(0, col, headers()[col]);
            MSFGEquip->setColWidth(col, kWidths[col]);
        }
        db::Database& db = *cdata().dbCurrent;
        const QList<QStringList> rows = ReadEquipmentCodingRows(db, spirId);
        if (rows.isEmpty()) {
            wait.normal();
            ui::MsgBox(QStringLiteral("No equipments found in the selected SPIR"), ui::vbInformation);
        }
        for (const QStringList& row : rows) {
            // AddItem takes the row as one tab-separated string, so the store must deliver the
            // cells in column order.
            MSFGEquip->AddItem(row.join(QLatin1Char('\t')));
            // Pending events run between rows, so handlers of this window can run while the grid
            // is still partly filled.
            ui::DoEvents();
        }
        m_objectTypes = ReadObjectTypes(db);
        m_classifications = ReadClassifications(db);
        if (!rows.isEmpty())
            MSFGEquip->RemoveItem(1);
        // The count includes the header, so the narrower description column applies from 13
        // equipments on.
        if (MSFGEquip->Rows() > 13)
            MSFGEquip->setColWidth(Description, 2500);
        cmdObjectTable->hide();
        // Sorting needs at least two data rows. The range from ParentKey to SubChildKey makes the
        // hidden key columns the sort keys, which gives the tree order; afterwards the current
        // cell moves to the object type.
        if (MSFGEquip->Rows() > 2) {
            MSFGEquip->setRow(1);
            MSFGEquip->setCol(ParentKey);
            MSFGEquip->setColSel(SubChildKey);
            MSFGEquip->setSort(ui::FlexGrid::flexSortGenericAscending);
            MSFGEquip->setCol(ObjectType);
        }
    });
    Form_Resize();
}

void frmCodeEquip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmCodeEquip::Form_Resize()
{
    const int width = ui::widthTwips(this);
    // The lower limit of 1485 twips leaves the grid a height of 1485 - 1185 = 300, so a very low
    // window can't give it a negative height.
    const int height = std::max(ui::heightTwips(this), 1185 + 300);
    ui::moveTwips(fraEquipCoding, 120, 60, width - 240, height - 465 - 60);
    ui::moveTwips(MSFGEquip, 120, 300, width - 480, height - 1185);
    ui::moveTwips(cmdOK, width - 2790, height - 435, 1215, 375);
    ui::moveTwips(cmdCancel, width - 1455, height - 435, 1215, 375);
}

void frmCodeEquip::MSFGEquip_Click()
{
    // A click while a refused penalty cost keeps its editor opens nothing.
    if (m_textEditor->isOpen())
        return;
    ReportErrors([&] {
        ui::FlexGrid* grid = MSFGEquip;
        // The header test comes before the test for fixed columns, so a click on the heading of a
        // fixed column sorts too. The current row is first moved off the header to the first data
        // row.
        if (grid->MouseRow() < grid->FixedRows()) {
            const int col = grid->MouseCol();
            if (col >= 0 && grid->Rows() > grid->FixedRows()) {
                grid->setCol(col);
                grid->setRow(grid->FixedRows());
                grid->setSort(ui::FlexGrid::flexSortGenericAscending);
            }
            return;
        }
        if (grid->MouseCol() < grid->FixedCols() || grid->Rows() <= grid->FixedRows())
            return;
        // The cell is stored before an editor opens, since openList and the LostFocus handlers
        // work on these two fields.
        intEditRow = grid->Row();
        intEditCol = grid->Col();
        switch (intEditCol) {
        case ObjectType:
        case ObjectText: {
            QStringList entries;
            // Both columns use the same pairs in the same order; the object type offers the codes
            // and the object text the descriptions.
            for (const auto& [code, text] : m_objectTypes)
                entries << (intEditCol == ObjectType ? code : text);
            openList(cmbObjComb, entries);
            // Both object columns are 1500 twips wide, so the button's right edge meets the cell's
            // right edge: a 300 twips wide button would start 1200 into the cell. It is raised
            // after openList has raised the list, or the list would cover it.
            ui::moveTwips(cmdObjectTable,
                          ui::leftTwips(grid) + grid->CellLeft() + 1500 - ui::widthTwips(cmdObjectTable),
                          ui::topTwips(grid) + grid->CellTop() - 26, ui::widthTwips(cmdObjectTable),
                          ui::heightTwips(cmbObjComb));
            cmdObjectTable->show();
            cmdObjectTable->raise();
            break;
        }
        case UnitNo:
            m_textEditor->open(10);
            break;
        case Classification:
            openList(cmbCodeEquip, m_classifications);
            break;
        case PenaltyCost:
            m_textEditor->open(8);
            break;
        default:
            break;
        }
    });
}

// Fills the list, lays it over the cell in intEditRow and intEditCol and gives it the focus. Both
// fields must be set before the call. The list is shown before it gets the focus, as a hidden
// widget can't take it.
void frmCodeEquip::openList(ui::ComboBox* list, const QStringList& entries)
{
    ui::FlexGrid* grid = MSFGEquip;
    list->Clear();
    for (const QString& entry : entries)
        list->AddItem(entry);
    // A cell whose text is not in the list selects nothing, and leaving the list then changes nothing.
    const QString cell = CleanText(grid->TextMatrix(intEditRow, intEditCol));
    list->setListIndex(cell.isEmpty() ? -1 : static_cast<int>(entries.indexOf(cell)));
    ui::moveTwips(list, ui::leftTwips(grid) + grid->CellLeft(), ui::topTwips(grid) + grid->CellTop() - 36,
                  grid->CellWidth(), ui::heightTwips(list));
    list->show();
    list->raise();
    list->setFocus();
}

// A typed penalty cost is one the advice screen takes; an empty cell is none.
bool frmCodeEquip::txtCodeEquip_MayLeave()
{
    // The plant unit code shares this editor and may be left with whatever text it holds.
    if (m_textEditor->col() != PenaltyCost)
        return true;
    const QString typed = CleanText(txtCodeEquip->Text());
    // PenaltyCostRefusal gives the text to show when it rejects the value and nothing when it
    // accepts it. Returning false below keeps the editor open.
    const std::optional<QString> refusal = typed.isEmpty() ? std::nullopt : PenaltyCostRefusal(typed);
    if (!refusal)
        return true;
    ui::MsgBox(*refusal, ui::vbInformation);
    return false;
}

void frmCodeEquip::cmbCodeEquip_LostFocus()
{
    // A list that is already hidden has been dealt with, so a further focus event must not write
    // again.
    if (!cmbCodeEquip->isVisible())
        return;
    ReportErrors([&] {
        // Index -1 means that nothing was chosen, and the cell keeps its text.
        if (cmbCodeEquip->ListIndex() >= 0)
            MSFGEquip->setTextMatrix(intEditRow, intEditCol, CleanText(cmbCodeEquip->Text()));
        cmbCodeEquip->hide();
    });
}

void frmCodeEquip::cmbObjComb_LostFocus()
{
    // When the focus goes to the dots button, the list must stay open, or the button would vanish
    // before its click arrives.
    if (!cmbObjComb->isVisible() || QApplication::focusWidget() == cmdObjectTable)
        return;
    ReportErrors([&] {
        const bool chosen = cmbObjComb->ListIndex() >= 0;
        const QString text = CleanText(cmbObjComb->Text());
        cmdObjectTable->hide();
        cmbObjComb->hide();
        if (!chosen)
            return;
        MSFGEquip->setTextMatrix(intEditRow, intEditCol, text);
        if (text.isEmpty())
            return;
        db::Database& db = *cdata().dbCurrent;
        // The object type and its text belong together, so choosing one looks up the other: a code
        // fetches its text, a text its code. If the lookup finds none, the other cell keeps its
        // content.
        const auto partner = intEditCol == ObjectType ? ObjectTextOfType(db, text) : ObjectTypeOfText(db, text);
        if (partner)
            MSFGEquip->setTextMatrix(intEditRow, intEditCol == ObjectType ? ObjectText : ObjectType, *partner);
    });
}

void frmCodeEquip::cmdObjectTable_LostFocus()
{
    // Moving back from the button to the list continues the same edit, so both stay open. Any
    // other target ends it here, because the list's own handler did nothing when the focus went to
    // the button.
    if (QApplication::focusWidget() == cmbObjComb)
        return;
    ReportErrors([&] {
        if (cmbObjComb->ListIndex() >= 0)
            MSFGEquip->setTextMatrix(intEditRow, intEditCol, CleanText(cmbObjComb->Text()));
        cmdObjectTable->hide();
        cmbObjComb->hide();
    });
}

// The object types in their pick mode for the edited row's equipment: a picked type goes into its code
// and text cells, Cancel puts back what they held.
void frmCodeEquip::cmdObjectTable_Click()
{
    ReportErrors([&] {
        const int row = intEditRow;
        // Row 0 is the header and stands for "no cell edited yet". The upper bound guards against
        // a stored row that the grid no longer has.
        if (row < MSFGEquip->FixedRows() || row >= MSFGEquip->Rows())
            return;
        OpenAbbreviationList(QStringLiteral("ObjCodeEquip"),
                             PickIntoGridRows(MSFGEquip, row, Id, ObjectType, ObjectText));
    });
}

void frmCodeEquip::MSFGEquip_Scroll()
{
    // An open editor does not move along with the cells. Taking the focus away from it ends the
    // edit before it floats above the wrong row.
    MSFGEquip->setFocus();
}

void frmCodeEquip::SaveEquipmentRow(int row)
{
    QStringList cells;
    // Collects the hidden id columns as well, since SaveEquipmentCodingRow gets nothing but these
    // cells to identify the record.
    for (int col = 0; col < Count; ++col)
        cells << MSFGEquip->TextMatrix(row, col);
    ReportErrors([&] { SaveEquipmentCodingRow(*cdata().dbCurrent, *cdata().wspCurrent, cells); });
}

void frmCodeEquip::cmdOK_Click()
{
    ReportErrors([&] {
        ui::WaitCursor wait;
        for (int row = 1; row < MSFGEquip->Rows(); ++row)
            SaveEquipmentRow(row);
        // The overview is refreshed after the rows are written, and the window is unloaded last
        // because the steps before it still use its grid.
        if (OverviewWindow* overview = LoadedOverview())
            overview->ShowOverviewDetails();
        ui::UnloadForm(this);
    });
}

void frmCodeEquip::cmdCancel_Click()
{
    // Unloads without the save loop, so edits that exist in the grid alone are dropped.
    ReportErrors([&] { ui::UnloadForm(this); });
}

} // namespace quorvel
