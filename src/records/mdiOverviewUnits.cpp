/*
 * Adds units to a sub-equipment, or marks and deletes some of them, in one grid whose mode comes
 * from a flag on the overview. Loading lists the stored units and, when adding, appends a blank
 * row for each parent unit that is read. A click then opens the cell editor in add mode or toggles
 * a mark in delete mode. OK validates the grid, collects its rows and passes them to the unit
 * store. The dialog closes after a successful store or delete and stays open otherwise.
 */
#include "records/mdiOverviewUnits.h"

#include "records/RecordsLog.h"

#include "app/ReportErrors.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OverviewWindow.h"
#include "app/TextHelpers.h"
#include "platform/db/Error.h"
#include "platform/runtime/Error.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/GridEditor.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/TagChecks.h"
#include "records/UnitButtons.h"
#include "records/UnitStore.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QColor kShaded(212, 208, 200);
// This column has two uses: when adding it is hidden and holds the parent unit's serial id, and
// when deleting it is visible and holds the mark "V".
constexpr int kSelectedCol = 5;
constexpr int kParentTagCol = 4;

// Runs a step; an unexpected error ends it with "Error " + number + where + description.
template <class Step>
bool Reporting(const char* where, Step&& step)
{
    return ReportErrorsWith(
        [where](int number, const QString& description) {
            // The where text brings its own spacing and colon. Error 13 in UnitAdd starts as
            // "Error 13 in mdiOverviewUnits.UnitAdd(): ", followed by the description.
            ui::MsgBox(QStringLiteral("Error ") + QString::number(number) + QString::fromLatin1(where) + description,
                       ui::vbCritical);
        },
        std::forward<Step>(step));
}

} // namespace

mdiOverviewUnits::mdiOverviewUnits(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mdiOverviewUnits"));
    setWindowTitle(QStringLiteral("Add/Delete units"));

    grdSerialGrid = new ui::FlexGrid(this);
    grdSerialGrid->setObjectName(QStringLiteral("grdSerialGrid"));
    grdSerialGrid->setMinimumWidth(ui::twipsToPixels(7000));
    txtEquipSerNumbers = new ui::TextBox(this);
    txtEquipSerNumbers->setObjectName(QStringLiteral("txtEquipSerNumbers"));
    m_editor = new ui::GridEditor(grdSerialGrid, txtEquipSerNumbers);
    m_editor->clean = [](const QString& text) { return CleanText(text); };
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Push buttons in a QDialog are auto-default, so without this Enter in the cell editor could
    // press one of them.
    for (QPushButton* b : {cmdOK, cmdCancel})
        b->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grdSerialGrid, 1);
    layout->addLayout(buttons);
    resize(ui::twipsToPixels(8900), ui::twipsToPixels(3600));

    ui::onCellClick(grdSerialGrid, this, [this] { grdSerialGrid_Click(); });
    connect(txtEquipSerNumbers, &ui::TextBox::KeyPress, this, [this](int& keyAscii) {
        // 13 is the Enter key. Setting the code to 0 swallows it, and moving the focus to the grid
        // takes it away from the editor.
        if (keyAscii == 13) {
            keyAscii = 0;
            grdSerialGrid->setFocus();
        }
    });
    // The cell follows the editor as the user types.
    connect(txtEquipSerNumbers, &ui::TextBox::Change, this, [this] {
        // The open test keeps text set in a closed editor out of the grid, and the comparison
        // avoids writing a cell that already matches. The target is the cell remembered by the
        // last click.
        if (m_editor->isOpen() && grdSerialGrid->TextMatrix(nEditRow, nEditCol) != txtEquipSerNumbers->Text())
            grdSerialGrid->setTextMatrix(nEditRow, nEditCol, txtEquipSerNumbers->Text());
    });
    connect(m_editor, &ui::GridEditor::written, this,
            [this] { grdSerialGrid->setCellAlignment(ui::FlexGrid::flexAlignLeftCenter); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Neither button answers Enter or Escape; Enter in the cell editor ends the edit.
    new ui::ButtonRoles(this);
    ui::keepEnter({txtEquipSerNumbers});
    ui::registerForm(this);
}

bool mdiOverviewUnits::addMode() const
{
    // Read from the overview at each call and not copied, so the flag must keep its value while
    // the dialog is open: true adds units, false deletes them.
    return TheOverview().blnAddDelete;
}

void mdiOverviewUnits::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        // Needs the columns that Form_Load sets up, so it comes after it.
        WidenForAllCols(this, *grdSerialGrid);
    }
    QDialog::showEvent(event);
}

void mdiOverviewUnits::Form_Load()
{
    Reporting(" in mdiOverviewUnits.Form_Load(): ", [&] {
        ui::FlexGrid& grid = *grdSerialGrid;
        grid.Clear();
        // The fixed row is given up before the grid is emptied to zero rows. The header line then
        // becomes row 0 and is fixed once it exists.
        grid.setFixedRows(0);
        grid.setFixedCols(0);
        grid.setRows(0);
        grid.setCols(6);
        grid.AddItem(QStringLiteral(" \tSerial Number\tTag Number\tLege kolom\tParent Tag\tSelected"));
        grid.setFixedRows(1);
        grid.setColWidth(0, 0);
        grid.setColWidth(kSelectedCol, 0);

        db::Database& database = *cdata().dbCurrent;
        // Column 0 takes the stored serial id, and column 5 stays empty because five values are
        // joined.
        for (const ListedUnit& unit : ReadUnitsWithParentTag(database, nEquipmentID)) {
            grid.AddItem(
                QStringList{QString::number(unit.serialId), unit.serial, unit.tag, unit.location, unit.parentTag}.join(
                    QLatin1Char('\t')));
        }
        const bool adding = addMode();
        if (adding) {
            for (const ParentUnit& parent : ReadParentUnits(database, nEquipmentID))
                grid.AddItem(QStringLiteral("\t\t\t\t") + parent.tag + QLatin1Char('\t') +
                             QString::number(parent.serialId));
        }

        // Width 0 hides the id, location and selected columns; delete mode gives the last one a
        // width again below.
        const int widths[] = {0, 1900, 1900, 0, 1900, 0};
        for (int col = 0; col < 6; ++col)
            grid.setColWidth(col, widths[col]);
        auto shade = [&grid](int col) {
            // Starts at row 1 to leave the header unshaded. Colouring works on the current cell,
            // so this moves it through the grid, and the code at the end of the load puts it back
            // on the first unit.
            for (int row = 1; row < grid.Rows(); ++row) {
                grid.setRow(row);
                grid.setCol(col);
                grid.setCellBackColor(kShaded);
            }
        };
        shade(kParentTagCol);
        if (!adding) {
            txtEquipSerNumbers->hide();
            grid.setColWidth(kSelectedCol, 1000);
            shade(kSelectedCol);
        }
        grid.fitColWidths();
        if (grid.Rows() > 1) {
            grid.setRow(1);
            grid.setCol(1);
        }
    });
}

void mdiOverviewUnits::grdSerialGrid_Click()
{
    Reporting(" in mdiOverviewUnits.grdSerialGrid_Click(): ", [&] {
        // The editor's change handler and a later failed check in UnitAdd both return to this
        // remembered cell.
        nEditRow = qint16(grdSerialGrid->Row());
        nEditCol = qint16(grdSerialGrid->Col());
        // Row 0 is the header and cannot be edited or marked.
        if (nEditRow < 1)
            return;
        if (!addMode()) {
            const bool marked = grdSerialGrid->TextMatrix(nEditRow, kSelectedCol) == QLatin1String("V");
            grdSerialGrid->setTextMatrix(nEditRow, kSelectedCol, marked ? QString() : QStringLiteral("V"));
            return;
        }
        // These two cells tie a new unit to its parent, so they are closed to typing.
        if (nEditCol == kParentTagCol || nEditCol == kSelectedCol)
            return;
        m_editor->open(30);
    });
}

void mdiOverviewUnits::editCell(int row, int col)
{
    // Before any cell was clicked the first unit's serial number is the one to correct.
    grdSerialGrid->setRow(row < 1 ? 1 : row);
    // A column other than serial or tag falls back to the serial number: row 0, column 0 leads to
    // cell 1, 1, and row 3, column 4 to cell 3, 1.
    grdSerialGrid->setCol(col == 1 || col == 2 ? col : 1);
    grdSerialGrid_Click();
}

void mdiOverviewUnits::cmdOK_Click()
{
    // UnitAdd and UnitDelete report errors in their own steps; this outer guard takes what escapes
    // them, such as an error from storing that is not a database error.
    Reporting(" : ", [&] {
        if (addMode())
            UnitAdd();
        else
            UnitDelete();
    });
}

void mdiOverviewUnits::cmdCancel_Click()
{
    Reporting(" in mdiOverviewUnits.cmdCancel_Click(): ", [&] { reject(); });
}

void mdiOverviewUnits::UnitAdd()
{
    ui::WaitCursor wait;
    QList<SubUnitRow> rows;
    // Set as the last act of the guarded step, so a failed check or an error there keeps anything
    // from being stored.
    bool passed = false;
    Reporting(" in mdiOverviewUnits.UnitAdd(): ", [&] {
        if (!CheckTagNumbers(*grdSerialGrid, 1)) {
            wait.normal();
            editCell(nEditRow, nEditCol);
            return;
        }
        if (!CheckDuplicateTags(*grdSerialGrid, 2, QStringLiteral(" Tag numbers are not unique"), true, false)) {
            wait.normal();
            editCell(nEditRow, 1);
            return;
        }
        for (int row = 1; row < grdSerialGrid->Rows(); ++row) {
            // Blank id cells read as 0. A new row under parent 17, filled with "A1" and "T1",
            // becomes 0, "A1", "T1", "", 17, while a stored unit keeps its id and has 0 as its
            // parent.
            rows.append({grdSerialGrid->TextMatrix(row, 0).toInt(), CleanText(grdSerialGrid->TextMatrix(row, 1)),
                         CleanText(grdSerialGrid->TextMatrix(row, 2)), CleanText(grdSerialGrid->TextMatrix(row, 3)),
                         grdSerialGrid->TextMatrix(row, kSelectedCol).toInt()});
        }
        passed = true;
    });
    if (!passed)
        return;
    // A database error leaves the dialog open with the typed numbers still in the grid, ready for
    // another try.
    if (!IgnoreErrors<db::Error>(lcRecords(),
                                 [&] { StoreSubUnits(*cdata().dbCurrent, *cdata().wspCurrent, nEquipmentID, rows); })) {
        wait.normal();
        ui::MsgBox(QStringLiteral("An error ocurred while updating the database, please try again"), ui::vbInformation);
        return;
    }
    // The units are stored: whatever follows, the window closes so that OK cannot store them twice.
    wait.normal();
    Reporting(" in mdiOverviewUnits.UnitAdd(): ", [&] {
        DirectToFirstSubEquipment(nEquipmentID);
        RedisplayOverview();
    });
    accept();
}

void mdiOverviewUnits::UnitDelete()
{
    QList<qint32> marked;
    Reporting(" in mdiOverviewUnits.UnitDelete(): ", [&] {
        // Marked rows are counted in runs of equal parent tags, so rows of one parent must stand
        // together in the grid. Marks under A, B and B give the counts 1, 1 and 2, and the last
        // one sets the flag.
        bool oneGroupTooMany = false;
        QString groupTag;
        int groupSize = 0;
        QList<qint32> rows;
        for (int row = 1; row < grdSerialGrid->Rows(); ++row) {
            if (grdSerialGrid->TextMatrix(row, kSelectedCol) != QLatin1String("V"))
                continue;
            const QString parentTag = CleanText(grdSerialGrid->TextMatrix(row, kParentTagCol));
            // The test for an empty list starts the first run even when its parent tag is blank,
            // like the initial groupTag.
            if (rows.isEmpty() || parentTag != groupTag) {
                groupTag = parentTag;
                groupSize = 0;
            }
            if (++groupSize > 1)
                oneGroupTooMany = true;
            rows.append(grdSerialGrid->TextMatrix(row, 0).toInt());
        }
        // The number of marks must match exactly, and this is tested before the spread over the
        // parents.
        if (rows.size() != nAantalSerials) {
            ui::MsgBox(QStringLiteral("Please select %1 serials.").arg(nAantalSerials), ui::vbInformation);
            return;
        }
        if (oneGroupTooMany) {
            ui::MsgBox(QStringLiteral("Please select one tag number per parent TAG number."), ui::vbInformation);
            return;
        }
        // Filled after both checks have passed, so a refused selection leaves the list empty and
        // the method ends below without deleting.
        marked = rows;
    });
    if (marked.isEmpty())
        return;
    const bool deleted = Reporting(" in mdiOverviewUnits.UnitDelete(): ", [&] {
        DeleteSubUnits(*cdata().dbCurrent, *cdata().wspCurrent, nEquipmentID, marked);
    });
    // After a reported error the dialog stays open with the marks in place.
    if (deleted)
        accept();
}

} // namespace quorvel
