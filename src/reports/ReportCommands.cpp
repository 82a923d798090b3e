/*
 * Connects four menu entries to their report procedures and implements the one that erases the
 * order marks of the SPIR selected in the overview.
 */
#include "reports/Reports.h"
#include "reports/ReportsRegistration.h"

#include "app/CApplication.h"
#include "app/MenuCommands.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TreeView.h"
#include "reports/frmSPIRTracking.h"

namespace quorvel {

// Changes nothing unless the overview is loaded, its tree has nodes, a SPIR is selected and the
// user answers Yes.
void CancelYellowSymbols()
{
    OverviewWindow* overview = LoadedOverview();
    if (!overview || overview->SpirTreeView()->Count() == 0)
        return;
    ui::TreeNode spir = overview->selectedSpirNode();
    if (!spir)
        return;
    spir.EnsureVisible();
    if (ui::MsgBox(QStringLiteral("Warning, all orderprintdates from Quorvel ") + spir.Text() +
                       QStringLiteral(" will be erased, are you sure ?"),
                   ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    const qint32 spirId = OverviewKey::parse(spir.Key()).id();
    // Clears ORDERED on all lines of the SPIR at once. The icon updates follow the database
    // change, so they do not run if it throws.
    cdata().dbCurrent->execute(QStringLiteral(" Update SPIRSPARE set [ORDERED] = null where [SPIRID] = ?"), {spirId});
    overview->updateSparePartIcons();
    overview->UpdateSpirIcons(spirId);
    overview->setCancelPrintDateEnabled(false);
}

void RegisterReports(mdiMainForm& mainForm)
{
    // Makes a menu command that runs the procedure inside ReportErrors. The pointer is captured by
    // value, as the command is called after this function has returned.
    auto command = [](void (*procedure)()) { return [procedure] { ReportErrors(procedure); }; };
    ConnectMenuCommands(mainForm, {
                                      {"mnuProgressControlTracking", command(frmSPIRTracking::open)},
                                      {"mnuProposalProgress", command(BuildProgressReportAllSpirs)},
                                      {"mnuTotalSpirSavings", command(TotalSpirSavings)},
                                      {"mnuReportsCancelYellowSymbols", command(CancelYellowSymbols)},
                                  });
}

} // namespace quorvel
