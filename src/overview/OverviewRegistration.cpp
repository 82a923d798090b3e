/*
 * Holds the handlers behind the Supplier menu and binds them by item name to the main window. The
 * add, copy and delete commands hand their work to the tree's pop-up menu, while search and advice
 * first try to focus a window that is already loaded and open one only when that fails. Nothing is
 * kept here between commands: the overview window and its selection are looked up at each click.
 * The start-up opens the overview through the same function as the menu, so both get the same
 * window.
 */
#include "overview/OverviewRegistration.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/MenuCommands.h"
#include "app/ReportErrors.h"
#include "app/StartUpWindows.h"
#include "app/SupplierProject.h"
#include "app/mdiMainForm.h"
#include "overview/OverviewLog.h"
#include "overview/OverviewSelection.h"
#include "overview/OverviewStore.h"
#include "overview/OverviewTargets.h"
#include "overview/frmPopUpMenu.h"
#include "overview/mdiOverview.h"
#include "platform/db/RequireRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TreeView.h"

namespace quorvel {

namespace {

void showOverview()
{
    ShowMdiChild(ui::formInstance<mdiOverview>(QStringLiteral("mdiOverview"), [] { return new mdiOverview; }));
}

} // namespace

// Looks for an open overview before it touches the database, so a second click neither inserts a
// project nor rebuilds the window. The name searched for must match, in case too, the one
// showOverview passes to formInstance.
void mnuSpirOverview_Click()
{
    ReportErrors([] {
        if (ui::findForm(QStringLiteral("mdiOverview"), Qt::CaseSensitive)) {
            ui::MsgBox(QStringLiteral("Please close project before opening another"), ui::vbInformation);
            return;
        }
        if (!AnyProjectStored(*cdata().dbCurrent)) {
            // From here on a failure is passed over: the overview opens all the same.
            IgnoreErrors(lcOverview(), [] { InsertSupplierProject(); });
            cdata().strProjectCode = QStringLiteral("####");
            cdata().strProject = QStringLiteral("Supplier");
            IgnoreErrors(lcOverview(), [] { showOverview(); });
            return;
        }
        showOverview();
    });
}

void mnuEquipment_Click()
{
    if (!FocusLoadedWindow(QStringLiteral("mdiEquipment")))
        frmPopUpMenu::instance()->mnuTVAddEquipment_Click();
}

void mnuSpareParts_Click()
{
    if (FocusLoadedWindow(QStringLiteral("mdiSpareList")))
        return;
    ReportErrors([] { OpenSpareList(QString()); });
    frmPopUpMenu::instance()->mnuTVAddSppart_Click();
}

void mnuOptionCopySPIR_Click()
{
    frmPopUpMenu::instance()->mnuCopySpir_Click();
}

void mnuOptionCopyEquipment_Click()
{
    frmPopUpMenu::instance()->mnuCopyEquipment_Click();
}

void mnuOptionDelete_Click()
{
    frmPopUpMenu::instance()->mnuTVDelete_Click();
}

void mnuOptionsRefresh_Click()
{
    ReportErrors([] {
        if (mdiOverview* overview = LoadedOverviewWindow())
            overview->RefreshTree(true);
    });
}

void mnuSearch_Click()
{
    ReportErrors([] {
        if (!FocusLoadedWindow(QStringLiteral("mdiSearch")))
            OpenSearch();
    });
}

void mnuSparePartAdvice_Click()
{
    ReportErrors([] {
        if (FocusLoadedWindow(QStringLiteral("mdiSpAdvice")))
            return;
        qint32 sparePartNo = 0;
        qint32 spirId = 0;
        qint32 partToSelect = 0;
        mdiOverview* overview = LoadedOverviewWindow();
        // Without an overview the key is a default one, which has to count as false: the block
        // below uses the overview pointer with no check of its own.
        const OverviewKey key = overview ? overview->selectedKey() : OverviewKey();
        if (key) {
            spirId = overview->selectedSpir().id();
            if (key.isSparePartLine()) {
                sparePartNo = key.id();
                // A line that no longer exists ends here with the error message.
                partToSelect = db::requireRow(ReadSparePartLine(*cdata().dbCurrent, sparePartNo)).sparePartId;
            }
        }
        OpenAdvice(spirId, sparePartNo, partToSelect);
    });
}

void mnuManSpareParts_Click()
{
    ReportErrors([] { OpenManageSpare(); });
}

void RegisterOverview(mdiMainForm& mainForm)
{
    // A new menu command needs its entry here as well as its declaration in the header.
    ConnectMenuCommands(mainForm, {
        {"mnuSpirOverview", mnuSpirOverview_Click},
        {"mnuEquipment", mnuEquipment_Click},
        {"mnuSpareParts", mnuSpareParts_Click},
        {"mnuOptionCopySPIR", mnuOptionCopySPIR_Click},
        {"mnuOptionCopyEquipment", mnuOptionCopyEquipment_Click},
        {"mnuSparePartAdvice", mnuSparePartAdvice_Click},
        {"mnuManSpareParts", mnuManSpareParts_Click},
        {"mnuSearch", mnuSearch_Click},
        {"mnuOptionDelete", mnuOptionDelete_Click},
        {"mnuOptionsRefresh", mnuOptionsRefresh_Click},
    });
    // The start-up gets showOverview itself, not the menu handler, so it bypasses the check for an
    // open overview and the insertion of a supplier project.
    startUpWindows().openOverview = showOverview;
}

} // namespace quorvel
