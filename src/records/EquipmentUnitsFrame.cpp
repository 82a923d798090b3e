/*
 * Builds a group box with a grid of units, a shared cell editor and two buttons, and turns the
 * grid's contents back into a list of units. layoutColumns comes first, as it empties the grid and
 * settles which columns exist; layoutRows then adds a row per unit, and units reads them back. The
 * grid itself holds the typed data, so clicks and Enter act on its current cell, and both handlers
 * leave the header row alone.
 */
#include "records/EquipmentUnitsFrame.h"

#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEditor.h"
#include "platform/ui/TextBox.h"
#include "records/mdiEquipNumbers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QColor kParentTagColour(212, 208, 200);
constexpr int kColumnWidth = 1725;

} // namespace

EquipmentUnitsFrame::EquipmentUnitsFrame(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("fraSerialGrid"));
    grdSerialGrid = new ui::FlexGrid(this);
    grdSerialGrid->setObjectName(QStringLiteral("grdSerialGrid"));
    grdSerialGrid->setToolTip(QStringLiteral("Double click to edit data"));
    txtGridEntry = ui::textBox(this, "txtGridEntry", 30);
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdGoBack = ui::button(this, "cmdGoBack", QStringLiteral("Cancel"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grdSerialGrid, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdGoBack);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_editor = new ui::GridEditor(grdSerialGrid, txtGridEntry);
    // Text from the cell editor passes through CleanText, whichever column is edited.
    m_editor->clean = [](const QString& text) { return CleanText(text); };
    // Enter is swallowed by setting the key to 0, and the focus returns to the grid. No text is
    // stored here; that is left to m_editor.
    connect(txtGridEntry, &ui::TextBox::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            grdSerialGrid->setFocus();
        }
    });
    // Enter on a unit opens its number dialog, and in the cell editor it ends the edit.
    ui::keepEnter({grdSerialGrid, txtGridEntry});
    ui::onCellClick(grdSerialGrid, this, [this] { grdSerialGrid_Click(); });
    connect(grdSerialGrid, &ui::FlexGrid::KeyDown, this, &EquipmentUnitsFrame::grdSerialGrid_KeyDown);
}

void EquipmentUnitsFrame::layoutColumns(bool subEquipment)
{
    // Taking away the fixed row and then all rows drops the units of an earlier layout, typed
    // texts included.
    grdSerialGrid->setFixedRows(0);
    grdSerialGrid->setRows(0);
    if (subEquipment) {
        // Both layouts end in a hidden column: column 4 here, column 3 for main equipment. Column
        // 3 therefore exists either way, which units relies on, and the click handler derives its
        // last editable column from the column count.
        grdSerialGrid->setCols(5);
        grdSerialGrid->setFormatString(QStringLiteral(" \tManuf. Serial Number\tTagnumber\tParentTAG"));
        grdSerialGrid->setColWidth(3, kColumnWidth);
        grdSerialGrid->setColWidth(4, 0);
    } else {
        grdSerialGrid->setCols(4);
        grdSerialGrid->setFormatString(QStringLiteral(" \tManuf. Serial Number\tTagnumber"));
        grdSerialGrid->setColWidth(3, 0);
    }
    // A second row exists only while the first is made the fixed header. The closing setRows(1)
    // removes it, so units returns an empty list until layoutRows has run.
    grdSerialGrid->setRows(2);
    grdSerialGrid->setFixedRows(1);
    grdSerialGrid->setColWidth(0, 0);
    grdSerialGrid->setColWidth(1, kColumnWidth);
    grdSerialGrid->setColWidth(2, kColumnWidth);
    grdSerialGrid->setRows(1);
}

void EquipmentUnitsFrame::layoutRows(const QList<UnitRow>& rows, bool subEquipment, bool serialDefault, bool tagDefault)
{
    // The extra row is the header: three units need four rows, and grid row 3 takes rows.at(2).
    // With four rows already there, the serial and tag cells are not touched.
    if (grdSerialGrid->Rows() != rows.size() + 1) {
        grdSerialGrid->setRows(int(rows.size()) + 1);
        for (int row = 1; row <= rows.size(); ++row) {
            if (serialDefault)
                grdSerialGrid->setTextMatrix(row, 1, rows.at(row - 1).serialNumber);
            if (tagDefault)
                grdSerialGrid->setTextMatrix(row, 2, rows.at(row - 1).tagNumber);
        }
    }
    // Column 3 is filled on each call for sub-equipment, even when the row count is unchanged. The
    // back colour applies to the current cell, so the loop has to move it, and the position is
    // remembered first and put back afterwards.
    if (subEquipment) {
        const int row = grdSerialGrid->Row();
        const int col = grdSerialGrid->Col();
        for (int r = 1; r <= rows.size(); ++r) {
            grdSerialGrid->setTextMatrix(r, 3, rows.at(r - 1).operatorEquipNumber);
            grdSerialGrid->setRow(r);
            grdSerialGrid->setCol(3);
            grdSerialGrid->setCellBackColor(kParentTagColour);
        }
        // With no units only the header is left, the loop has moved nothing, and there is no unit
        // row to return to.
        if (grdSerialGrid->Rows() > 1) {
            grdSerialGrid->setRow(std::min(row, grdSerialGrid->Rows() - 1));
            grdSerialGrid->setCol(col);
        }
    }
    grdSerialGrid->fitColWidths();
}

// Starts at row 1 to skip the header and takes the texts untrimmed. Column 3 is read for main
// equipment too, where it is hidden and layoutRows does not fill it.
QList<UnitRow> EquipmentUnitsFrame::units() const
{
    QList<UnitRow> rows;
    for (int row = 1; row < grdSerialGrid->Rows(); ++row)
        rows.append(
            {grdSerialGrid->TextMatrix(row, 1), grdSerialGrid->TextMatrix(row, 2), grdSerialGrid->TextMatrix(row, 3)});
    return rows;
}

void EquipmentUnitsFrame::enter()
{
    // The units step starts on the first unit, so that Enter there opens the unit number dialog.
    if (grdSerialGrid->Rows() > 1 && grdSerialGrid->Row() < 1) {
        grdSerialGrid->setRow(1);
        grdSerialGrid->setCol(1);
    }
    grdSerialGrid->setFocus();
}

void EquipmentUnitsFrame::grdSerialGrid_Click()
{
    ReportErrors([&] {
        const int col = grdSerialGrid->Col();
        // With 4 columns (main equipment) the last editable column is 2; with 5 (sub-equipment) it
        // is 3, the parent's tag. The hidden last column and the header row do not open the
        // editor.
        if (col >= 4 || col > grdSerialGrid->Cols() - 2 || grdSerialGrid->Row() < 1)
            return;
        m_editor->open(col == 3 ? 40 : 30);
    });
}

void EquipmentUnitsFrame::grdSerialGrid_KeyDown(int& keyCode, int)
{
    if (keyCode != 13)
        return;
    // The key is cleared before the dialog runs and outside ReportErrors, so it counts as handled
    // even when the step fails or no unit is current.
    keyCode = 0;
    ReportErrors([&] {
        if (grdSerialGrid->Row() < 1 || grdSerialGrid->Row() >= grdSerialGrid->Rows())
            return;
        mdiEquipNumbers dialog(this);
        // The dialog works on this grid and row, so both must be set before exec, which returns
        // only when the dialog closes.
        dialog.row = grdSerialGrid->Row();
        dialog.Grid = grdSerialGrid;
        dialog.exec();
    });
}

} // namespace quorvel
