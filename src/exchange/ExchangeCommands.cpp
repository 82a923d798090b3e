/*
 * Turns the main window's export, import and SPIR report commands into actions on the properties
 * dialog, and gathers what the exports need. A report or export command runs RunSpirReport, which
 * takes the SPIR selected in the overview and hands it to openDialog; a loaded dialog is reused
 * there, so the commands share one. StartBatch and ExportAdvisorSpir go the other way: they read
 * the entries back from that dialog and pass them on, so the dialog must still be loaded when they
 * run.
 */
#include "exchange/Exchange.h"
#include "exchange/mdiProjectProperties.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/MenuCommands.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "exchange/AdvisorExport.h"
#include "exchange/AdvisorImport.h"
#include "exchange/ExchangeStore.h"
#include "exchange/SupplierImport.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"
#include "reports/Reports.h"

#include <QCheckBox>

namespace quorvel {

namespace {

// The key for finding the loaded dialog; it has to match the name the form is found under, or
// every command would open another dialog.
const QString DialogName = QStringLiteral("mdiProjectProperties");

mdiProjectProperties* loadedDialog()
{
    return qobject_cast<mdiProjectProperties*>(ui::findForm(DialogName));
}

// Shows one SPIR in the dialog. A loaded dialog is switched through Retarget; a new one gets its
// members directly, before ShowMdiChild, so that it is set up by the time it is shown.
void openDialog(int mode, const QString& spirId, const QString& description, bool shortForm)
{
    if (mdiProjectProperties* dialog = loadedDialog()) {
        dialog->Retarget(mode, spirId, description, shortForm);
        ui::activateForm(dialog);
        return;
    }
    auto* dialog = new mdiProjectProperties;
    dialog->SpirID = spirId;
    dialog->SpirDescription = description;
    dialog->ReportV400 = shortForm;
    dialog->formmode1 = mode;
    ui::setMousePointer(ui::MousePointer::Default);
    ShowMdiChild(dialog);
}

} // namespace

void ShowReportError(int number, const QString& description)
{
    ui::setMousePointer(ui::MousePointer::Default);
    QString text;
    // Tested first, because both numbers also satisfy the next condition and would otherwise get
    // the general text. Number 20100 gives "Report error : 20100 - " and the description, number
    // 13 gives "13: " and the description.
    if (number == 20533 || number == 20406)
        text = QStringLiteral("Could not find the report");
    else if (number >= 20000)
        text = QStringLiteral("Report error : ") + QString::number(number) + QStringLiteral(" - ") + description;
    else
        text = QString::number(number) + QStringLiteral(": ") + description;
    ui::MsgBox(text, ui::vbInformation);
}

void RunSpirReport(const QString& command, bool shortForm)
{
    OverviewWindow* overview = LoadedOverview();
    ui::TreeView* tree = overview ? overview->SpirTreeView() : nullptr;
    // A missing overview and an empty tree get the same message, since neither offers a SPIR to
    // work on.
    if (!tree || tree->Count() == 0) {
        ui::MsgBox(QStringLiteral("No SPIR's in the database."), ui::vbInformation);
        return;
    }
    ReportErrorsWith(ShowReportError, [&] {
        const ui::TreeNode spir = overview->selectedSpirNode();
        if (!spir)
            return;
        const QString spirId = QString::number(overview->selectedSpir().id());
        // Only this command passes shortForm on; the two exports below open the dialog with false.
        if (command == QLatin1String("spir"))
            openDialog(mdiProjectProperties::Report, spirId, spir.Text(), shortForm);
        else if (command == QLatin1String("Savings")) {
            const qint32 id = overview->selectedSpir().id();
            PrintSavingsOverview(id, SavingsParameters(*cdata().dbCurrent, id));
            ui::setMousePointer(ui::MousePointer::Default);
        } else if (command == QLatin1String("Export1"))
            openDialog(mdiProjectProperties::ExportForClient, spirId, spir.Text(), false);
        else if (command == QLatin1String("ExpAdvisorSpir"))
            openDialog(mdiProjectProperties::AdvisorExport, spirId, spir.Text(), false);
        // "ExpMultipleAdvisorSpirs" starts nothing here: the multiple export is started from the SPIR
        // selection list (OpenMultipleExport).
    });
}

namespace {

// The client project name and operating company of the exported SPIR: the overview's boxes when it
// shows that SPIR, else the stored ones.
ClientProject exportedClientProject(qint32 spirId)
{
    OverviewWindow* overview = LoadedOverview();
    // The boxes are used only when the overview's selection is this very SPIR; with another
    // selection their texts would not belong to the exported one.
    if (overview && overview->selectedSpir() == OverviewKey(OverviewKey::Spir, spirId)) {
        const OverviewWindow::ClientTexts texts = overview->clientTexts();
        return {texts.projectName, texts.operatingCompany};
    }
    return StoredClientProject(*cdata().dbCurrent, spirId);
}

} // namespace

bool StartBatch(const QString& path)
{
    mdiProjectProperties* dialog = loadedDialog();
    // Both the dialog and an open database are needed; if one is missing, nothing is exported and
    // the result is false.
    if (!dialog || !cdata().dbCurrent)
        return false;
    SupplierExportInput input = dialog->exportInput();
    const ClientProject client = exportedClientProject(ExportSpirID());
    // The client texts are not taken from the dialog, so they replace whatever exportInput left in
    // these two members.
    input.projectName = client.projectName;
    input.operatingCompany = client.operatingCompany;
    return ExportSupplierSpir(*cdata().dbCurrent, path, input, dialog->LastRevision);
}

bool ExportAdvisorSpir(const QString& path, bool append)
{
    mdiProjectProperties* dialog = loadedDialog();
    if (!dialog || !cdata().dbCurrent)
        return false;
    const SupplierExportInput entries = dialog->exportInput();
    // Filled by position, so the order has to follow the members of AdvisorExportInput. The
    // four-argument overload called below does the export.
    const AdvisorExportInput input{entries.currencyChoice, entries.priceAdjustment, entries.reason,
                                   dialog->chkChangeCurrency->isChecked(),
                                   exportedClientProject(ExportSpirID()).operatingCompany};
    return ExportAdvisorSpir(*cdata().dbCurrent, path, input, append);
}

void OpenMultipleExport(const QStringList& spirIds)
{
    mdiProjectProperties* dialog = loadedDialog();
    if (dialog) {
        dialog->arrMultiExport = spirIds;
        dialog->formmode1 = mdiProjectProperties::MultipleExport;
        ui::activateForm(dialog);
        return;
    }
    dialog = new mdiProjectProperties;
    dialog->arrMultiExport = spirIds;
    dialog->formmode1 = mdiProjectProperties::MultipleExport;
    ShowMdiChild(dialog);
}

void RegisterExchange(mdiMainForm& mainForm)
{
    auto report = [](const char* command, bool shortForm) {
        // The command name is copied into a QString owned by the returned handler, which runs
        // after this function has ended.
        return [command = QString::fromLatin1(command), shortForm] { RunSpirReport(command, shortForm); };
    };
    ConnectMenuCommands(mainForm, {
        {"mnuDataExportSupplierSPIR", report("Export1", false)},
        {"mnuDataExportAdvisorSpir", report("ExpAdvisorSpir", false)},
        {"mnuDataExportMultipleSpirs", report("ExpMultipleAdvisorSpirs", false)},
        {"mnuReportsSpirFormWith", report("spir", false)},
        {"mnuReportsSpirFromWithout", report("spir", true)},
        {"mnuReportsSavings", report("Savings", false)},
        {"mnuDataImportSupplierSPIR", mnuDataImportSupplierSPIR_Click},
        {"mnuDataImportAdvisorSPIR", mnuDataImportAdvisorSPIR_Click},
        {"mnuDataImportMultipleSPIRS", mnuDataImportMultipleSPIRS_Click},
    });
}

} // namespace quorvel
