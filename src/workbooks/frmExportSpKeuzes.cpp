/*
 * Lists the stored export column sets in a window where the user adds, edits or deletes one, or
 * exports the spare part information of a SPIR with it. The grid carries each set's id in a hidden
 * column, and the commands read the id from the current row. m_chosen tells whether a set has been
 * picked: it is filled when the grid loses the focus, and set back to -1 after a refill or a
 * finished export. The SPIR itself comes from the selection in the overview window.
 */
#include "workbooks/frmExportSpKeuzes.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "platform/db/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "workbooks/ExportSpSetsStore.h"
#include "workbooks/SparePartInformation.h"
#include "workbooks/frmExportSpKeuze_Supplier.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

frmExportSpKeuzes::frmExportSpKeuzes(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmExportSpKeuzes"));
    setWindowTitle(QStringLiteral("Export Spare Part Information"));
    // Without this, an open export window could keep the application running after its other
    // windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    buildSetsFrame();
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmExportSpKeuzes::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmExportSpKeuzes::cmdCancel_Click);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraSets, 1);
    layout->addLayout(bottom);
    ui::setTabOrder({cmdCancel, cmdOK, cmdEdit, cmdAdd, cmdDelete, grdSets});
    resize(ui::twipsToPixels(5400), ui::twipsToPixels(3600));
    // Comes last, because it fills the grid and switches buttons that must exist by then.
    Form_Load();
}

void frmExportSpKeuzes::buildSetsFrame()
{
    fraSets = ui::frame(this, "fraSets", QStringLiteral("Defined export sets"));
    grdSets = ui::named<ui::FlexGrid>(fraSets, "grdSets");
    cmdAdd = ui::button(fraSets, "cmdAdd", QStringLiteral("Add"));
    cmdEdit = ui::button(fraSets, "cmdEdit", QStringLiteral("Edit"));
    cmdDelete = ui::button(fraSets, "cmdDelete", QStringLiteral("Delete"));
    auto* layout = new QHBoxLayout(fraSets);
    layout->addWidget(grdSets, 1);
    layout->addLayout(ui::buttonColumn({cmdAdd, cmdEdit, cmdDelete}));
    connect(grdSets, &ui::FlexGrid::LostFocus, this, &frmExportSpKeuzes::grdSets_LostFocus);
    connect(cmdAdd, &QPushButton::clicked, this, &frmExportSpKeuzes::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmExportSpKeuzes::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmExportSpKeuzes::cmdDelete_Click);
}

void frmExportSpKeuzes::Form_Load()
{
    ReportErrors([&] {
        FillSetsGrid();
        m_chosen = -1;
    });
}

void frmExportSpKeuzes::FillSetsGrid()
{
    grdSets->Clear();
    grdSets->setFixedRows(0);
    grdSets->setFixedCols(0);
    grdSets->setRows(0);
    grdSets->setCols(2);
    // Width 0 hides the id column, which currentSetId still reads.
    grdSets->setColWidth(0, 0);
    grdSets->setColWidth(1, 3300);
    if (!OpenDB(cdata().strDbName, false)) {
        close();
        return;
    }
    const QList<ColumnSet> sets = ReadColumnSets(*cdata().dbCurrent);
    // The tab separates the cells: set 7 named "Pumps" becomes "7" in the hidden column and "
    // Pumps", with a leading blank, in the visible one.
    for (const ColumnSet& set : sets)
        grdSets->AddItem(QString::number(set.id) + QStringLiteral("\t ") + set.name);
    // Edit and Delete work on the current row, so they are off while the grid has none.
    cmdEdit->setEnabled(!sets.isEmpty());
    cmdDelete->setEnabled(!sets.isEmpty());
}

qint32 frmExportSpKeuzes::currentSetId() const
{
    // Needs a grid with at least one row. LostFocus tests for that, Edit and Delete are disabled
    // without rows, and OK gets here only after a set was picked.
    return runtime::CLng(runtime::Val(grdSets->TextMatrix(grdSets->Row(), 0)));
}

void frmExportSpKeuzes::grdSets_LostFocus()
{
    if (grdSets->Rows() > 0)
        m_chosen = currentSetId();
}

void frmExportSpKeuzes::cmdOK_Click()
{
    ReportErrors([&] {
        // Serves only as a check that the grid was visited since the last refill or export; the id
        // to export is read afresh from the current row.
        if (m_chosen == -1) {
            ui::MsgBox(QStringLiteral("Select a set from the list."), ui::vbOKOnly | ui::vbInformation);
            return;
        }
        m_chosen = currentSetId();
        // The SPIR node at or above the overview's selected node; without the overview, or without such a
        // node, there is nothing to export (error 91) and the chosen set stays.
        const OverviewKey spir = OverviewKey::parse(TheOverview().selectedSpirNode().Key());
        ExportSparePartInformation(spir.id(), m_chosen);
        // Reached only when the export raised no error; the next export needs a new pick.
        m_chosen = -1;
    });
}

void frmExportSpKeuzes::cmdCancel_Click()
{
    close();
}

void frmExportSpKeuzes::editSet(qint32 id)
{
    frmExportSpKeuze_Supplier dialog(this);
    // Must be set before exec, which shows the dialog and so triggers its loading.
    dialog.nID = id;
    dialog.exec();
    // Refills after Cancel as well as OK. The pick is cleared afterwards, since the rebuilt grid
    // may have another row current.
    FillSetsGrid();
    m_chosen = -1;
}

void frmExportSpKeuzes::cmdAdd_Click()
{
    ReportErrors([&] { editSet(-1); });
}

void frmExportSpKeuzes::cmdEdit_Click()
{
    ReportErrors([&] { editSet(currentSetId()); });
}

void frmExportSpKeuzes::cmdDelete_Click()
{
    ReportErrors([&] {
        if (!OpenDB(cdata().strDbName, false))
            return;
        const qint32 id = currentSetId();
        QString name;
        bool found = false;
        // Reads the sets again instead of trusting the grid, so a set that has gone in the
        // meantime raises error 3021 before the user is asked, and the question shows the stored
        // name without the grid's leading blank.
        for (const ColumnSet& set : ReadColumnSets(*cdata().dbCurrent)) {
            if (set.id == id) {
                name = set.name;
                found = true;
            }
        }
        if (!found)
            throw db::Error(3021, QStringLiteral("Error Locating Selected Item"));
        if (ui::MsgBox(QStringLiteral("Are you sure you want to delete ") + name + QStringLiteral(" ?"),
                       ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return;
        DeleteColumnSet(*cdata().dbCurrent, id);
        FillSetsGrid();
        m_chosen = -1;
    });
}

void mnuDataExportSparePartInformation_Click()
{
    // Passes a factory instead of a window, which leaves it to showForm when one is created.
    ReportErrors([] { ui::showForm(QStringLiteral("frmExportSpKeuzes"), [] { return new frmExportSpKeuzes; }); });
}

} // namespace quorvel
