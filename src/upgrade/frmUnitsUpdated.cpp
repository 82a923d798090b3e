/*
 * Shows the updated units in a modal grid and exports them to a text file. ReadUnitsUpdated turns
 * the work table into plain texts, the dialog keeps its own copy in m_units, and both the grid and
 * ExportUnitsUpdated are fed from that copy. The dialog therefore needs no database, but the list
 * must be read while Temp_Units_Updated still has its rows. The six columns have one fixed order
 * shared by the query, the grid heading and the export heading.
 */
#include "upgrade/frmUnitsUpdated.h"

#include "app/CFileDlg.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/sys/SafeWrite.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The inner joins leave out a unit whose equipment, SPIR or project row is missing. IFNULL is
// needed because joining text with NULL gives NULL: a SPIR without a purchase order and with the
// description "Pumps" shows as " - Pumps". In the ORDER BY, 2 means the second column, the
// combined SPIR text, and rowid settles the order of units within one SPIR.
const QString kListQuery = QStringLiteral(
    "SELECT Project.PROJECTNAME AS Projectname, "
    "IFNULL(Spir.PurchaseOrder, '') || ' - ' || IFNULL(Spir.SPIRDescrip, '') AS SPIR, "
    "SpirEquip.EquipModel AS Equipment, Temp_Units_Updated.SerialNumber, Temp_Units_Updated.TAGNumber, "
    "Temp_Units_Updated.OperatorEquipNumber "
    "FROM ((Temp_Units_Updated INNER JOIN SpirEquip ON SpirEquip.SPIREQUIPID = Temp_Units_Updated.SpirEquipID) "
    "INNER JOIN Spir ON Spir.SPIRID = SpirEquip.SpirId) "
    "INNER JOIN Project ON Project.PROJECTCODE = Spir.ProjectCode "
    "ORDER BY Project.PROJECTNAME, 2, Temp_Units_Updated.rowid");

// Reads the fields by position, so the limit of six must change together with the SELECT list.
QStringList rowValues(const db::Recordset& rs)
{
    QStringList values;
    for (int i = 0; i < 6; ++i)
        values.append(NullToString(rs.field(i)));
    return values;
}

} // namespace

frmUnitsUpdated::frmUnitsUpdated(const QList<QStringList>& units, QWidget* parent) : QDialog(parent), m_units(units)
{
    setObjectName(QStringLiteral("frmUnitsUpdated"));
    setWindowTitle(QStringLiteral("Units updated"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    fraSerialGrid = ui::frame(this, "fraSerialGrid");
    auto* frameLayout = new QVBoxLayout(fraSerialGrid);
    grdSerialGrid = ui::named<ui::FlexGrid>(fraSerialGrid, "grdSerialGrid");
    frameLayout->addWidget(grdSerialGrid, 1);
    cmdOK = ui::button(fraSerialGrid, "cmdOK", QStringLiteral("OK"));
    cmdExport = ui::button(this, "cmdExport", QStringLiteral("Export"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExport);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    layout->addWidget(fraSerialGrid, 1);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmUnitsUpdated::cmdOK_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmUnitsUpdated::cmdExport_Click);
    // The grid is filled before it is measured, since sizeToGrid asks it for the width of its
    // columns.
    Form_Load();
    sizeToGrid();
}

// As wide as the six columns whole need, with room for the scroll bar of a long list.
void frmUnitsUpdated::sizeToGrid()
{
    const int height = ui::twipsToPixels(5400);
    resize(ui::twipsToPixels(6000), height);
    // Applies the layout at once; before the dialog is shown the grid would otherwise not have its
    // real width, and the difference taken next would be wrong.
    layout()->activate();
    // Margins and frame around the grid. If the dialog is 400 wide and the grid 370, this is 30,
    // and a grid that needs 690 makes the dialog 720 wide.
    const int around = width() - grdSerialGrid->width();
    int grid = grdSerialGrid->widthForAllCols();
    if (grdSerialGrid->verticalScrollBar()->maximum() == 0)
        grid += grdSerialGrid->verticalScrollBar()->sizeHint().width();
    resize(grid + around, height);
}

void frmUnitsUpdated::Form_Load()
{
    // Starts from no rows, so that the heading added next becomes row 0, the one fixed at the end.
    grdSerialGrid->setRows(0);
    grdSerialGrid->setCols(6);
    grdSerialGrid->AddItem(
        QStringLiteral("Projectname\tSPIR\tEquipmnet\tSerial Number\tTagnumber\tFunctional location"));
    for (const QStringList& unit : std::as_const(m_units))
        grdSerialGrid->AddItem(unit.join(QLatin1Char('\t')));
    for (int col = 0; col < 6; ++col)
        grdSerialGrid->setColWidth(col, 1725);
    grdSerialGrid->setFixedRows(1);
}

void frmUnitsUpdated::cmdOK_Click()
{
    accept();
}

void frmUnitsUpdated::cmdExport_Click()
{
    CFileDlg dialog;
    dialog.sethWnd(this);
    dialog.setFilter(QStringLiteral("All files(*.txt)!*.txt"));
    dialog.setFileName(QStringLiteral("Units_updated"));
    dialog.setDlgTitle(QStringLiteral("Set location and name for export file"));
    dialog.setVerify(true);
    dialog.setDefExt(QString());
    dialog.setAutoAppendExt(true);
    if (!dialog.SaveFile())
        return;
    // Everything from the first dot on is dropped before ".txt" is added: "units.csv" becomes
    // "units.txt", and so does "units.v2.txt".
    const QString name = dialog.FileName().section(QLatin1Char('.'), 0, 0) + QStringLiteral(".txt");
    const QString path = dialog.Path() + name;
    // Asked about the final path, which can differ from the name chosen in the dialog because the
    // extension was replaced above. Answering No ends the export with nothing written.
    if (QFileInfo::exists(path) &&
        ui::MsgBox(path + QStringLiteral(" already exists. Do you want to replace it?"), ui::vbYesNo | ui::vbExclamation,
                   QStringLiteral("Export units updated")) == ui::vbNo)
        return;
    ReportErrors([&] {
        ui::WaitCursor wait;
        ExportUnitsUpdated(m_units, path);
        // The pointer goes back to normal before the message box opens, since the wait object
        // lives until the box is closed.
        wait.normal();
        ui::MsgBox(QStringLiteral("Export completed"), ui::vbInformation, QStringLiteral("SPIR"));
    });
}

// Each row is copied into texts, so the result stays usable after the recordset is gone; an empty
// work table gives an empty list.
QList<QStringList> ReadUnitsUpdated(db::Database& database)
{
    QList<QStringList> units;
    for (db::Recordset rs = database.openRecordset(kListQuery); !rs.eof(); rs.moveNext())
        units.append(rowValues(rs));
    return units;
}

void ExportUnitsUpdated(const QList<QStringList>& units, const QString& path)
{
    sys::SafeWrite safe(path);
    sys::TextFileWriter file(safe.create());
    file.print(QStringLiteral("Projectname ; SPIR ; Equipment ; SerialNumber ; TAGnumber ; Functional_Location"));
    file.print(QString());
    for (const QStringList& unit : units)
        file.print(unit.join(QStringLiteral(" ; ")));
    // The file is closed before the commit, so that the commit finds it complete. An error while
    // writing leaves this function before the commit is reached.
    file.close();
    safe.commit();
}

} // namespace quorvel
