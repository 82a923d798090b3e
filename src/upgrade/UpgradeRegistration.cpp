/*
 * Connects the upgrade code to the application. Registration stores the upgrade and Access 97
 * check functions in the shared services object, through which other code can call them. The
 * overload taking a main form does the same and also binds the currency menu entry, whose handler
 * asks for an exchange rate file and runs the update on it.
 */
#include "upgrade/UpgradeRegistration.h"
#include "upgrade/Conversion.h"
#include "upgrade/CurrencyUpdate.h"
#include "upgrade/UpgradeSteps.h"

#include "app/CApplication.h"
#include "app/CFileDlg.h"
#include "app/MenuCommands.h"
#include "app/OverviewWindow.h"
#include "app/UpgradeServices.h"
#include "app/mdiMainForm.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/WaitCursor.h"

namespace quorvel {

namespace {

void mnuUpdateCurrencies_Click()
{
    CFileDlg dlg;
    dlg.sethWnd(mdiMainForm::instance());
    dlg.setFilter(QStringLiteral("All Excel-files(*.xls; *.xlsx)!*.xls; *.xlsx"));
    dlg.setFileName(QString());
    dlg.setDlgTitle(QStringLiteral("Set location for exchangerate file"));
    dlg.setVerify(true);
    dlg.setDefExt(QString());
    dlg.setAutoAppendExt(true);
    if (!dlg.OpenFile())
        return;
    const QString chosen = dlg.Path() + dlg.FileName();
    if (chosen.isEmpty())
        return;
    ui::DoEvents();
    {
        // The inner block limits the wait cursor's lifetime, so it is destroyed before the
        // progress form is unloaded.
        ui::WaitCursor wait;
        if (!StartUpdateCurrencies(chosen))
            ui::MsgBox(QStringLiteral("Update failed"), ui::vbInformation);
        // Reached after a failed update too; only the project name and a loaded overview decide on
        // the refresh.
        if (cdata().strProject != QLatin1String("Administrator"))
            if (OverviewWindow* overview = LoadedOverview())
                overview->RefreshTree(false);
    }
    ui::UnloadForm(QStringLiteral("frmProgress"));
}

} // namespace

void RegisterUpgrade()
{
    UpgradeServices& services = upgradeServices();
    services.upgradeDatabase = RunUpgrade;
    services.checkAccess97Database = CheckAccess97Conversion;
}

void RegisterUpgrade(mdiMainForm& mainForm)
{
    RegisterUpgrade();
    ConnectMenuCommands(mainForm, {{"mnuUpdateCurrencies", mnuUpdateCurrencies_Click}});
}

} // namespace quorvel
