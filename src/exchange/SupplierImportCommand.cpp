/*
 * Runs the commands that import exchange files. The SPIR commands share RunSpirImportCommand and
 * differ in the import function they hand it and in an optional question asked beforehand. The
 * frame picks the file, runs the import, tells its result and refreshes the overview, and its
 * clean-up follows success, cancel and reported errors alike. The project file command shares only
 * the file dialog.
 */
#include "exchange/SupplierImport.h"

#include "exchange/AdvisorImport.h"

#include "app/CFileDlg.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/mdiMainForm.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"

namespace quorvel {

namespace {

// The exchange file the user picks; "" when the dialog was cancelled.
QString chooseExchangeFile(const QString& title = QStringLiteral("Set location for import file"))
{
    CFileDlg dialog;
    dialog.sethWnd(mdiMainForm::instance());
    dialog.setFilter(QStringLiteral("All files(*.asc)!*.asc"));
    dialog.setFileName(QString());
    dialog.setDlgTitle(title);
    dialog.setVerify(true);
    dialog.setDefExt(QString());
    dialog.setAutoAppendExt(true);
    if (!dialog.OpenFile() || dialog.FileName().isEmpty())
        return QString();
    return dialog.PathFile();
}

// The overview re-reads its lists and shows the imported SPIR selected, when one is stored.
void showImportedSpir(qint32 spirId)
{
    OverviewWindow* overview = LoadedOverview();
    if (!overview)
        return;
    // The lists and the tree are rebuilt first, so that a newly imported SPIR has a node to be
    // found.
    overview->Requery();
    overview->RefreshTree(true);
    ui::TreeView* tree = overview->SpirTreeView();
    if (spirId == 0 || !tree)
        return;
    // SPIR nodes are keyed "S" plus the id, so SPIR 42 is looked up as "S42". Without such a node
    // nothing is selected here.
    if (const ui::TreeNode node = tree->FindNode(QStringLiteral("S") + QString::number(spirId))) {
        tree->setSelectedItem(node);
        // The click handler is called directly so that the overview follows the selection as it
        // would a user's click.
        overview->SpirTreeView_Click();
    }
}

} // namespace

void RunSpirImportCommand(const std::function<SpirImportResult(const QString&, qint32&)>& import,
                          const std::function<void()>& beforeRun)
{
    ReportErrorsWith(
        [](int number, const QString& description) {
            // An error can arrive while the hourglass is showing, so the pointer is reset before
            // the message.
            ui::setMousePointer(ui::MousePointer::Default);
            if (number != 75)
                ShowErrorMessage(number, description);
        },
        [&] {
            const QString path = chooseExchangeFile();
            if (path.isEmpty())
                return;
            // Runs ahead of the wait cursor, so a question asked here appears with the normal
            // pointer; a cancelled file dialog never gets this far.
            if (beforeRun)
                beforeRun();
            // Lets the windows repaint where the dialogs stood before the import keeps the program
            // busy.
            ui::DoEvents();
            ui::WaitCursor wait;
            qint32 spirId = 0;
            const SpirImportResult result = import(path, spirId);
            wait.normal();
            if (result == SpirImportResult::Completed)
                ui::MsgBox(QStringLiteral("Import completed"), ui::vbInformation);
            else if (result == SpirImportResult::Failed)
                ui::MsgBox(QStringLiteral("Import failed"), ui::vbInformation);
            // Done after a failed or stopped import too: the supplier import still hands back the
            // id of a SPIR that existed before the run, and that one is then selected.
            showImportedSpir(spirId);
        });
    // Reached after a cancel or a reported error as well, so no id, hourglass or progress window
    // is left over for the next command.
    strImportedSpirID().clear();
    ui::setMousePointer(ui::MousePointer::Default);
    ui::UnloadForm(QStringLiteral("frmProgress"));
}

void mnuDataImportSupplierSPIR_Click()
{
    RunSpirImportCommand(StartImportSupplierSpir);
}

void mnuDataImportAdvisorSPIR_Click()
{
    RunSpirImportCommand([](const QString& path, qint32& spirId) {
        // The first flag is true only for the command that imports multiple SPIRs; the second
        // carries that command's overwrite answer.
        return StartImportAdvisorSpir(path, false, false, spirId);
    });
}

void mnuDataImportMultipleSPIRS_Click()
{
    // Both lambdas share this variable by reference. That works because the frame calls them
    // before it returns, and calls the question before the import reads the answer.
    bool overwriteAll = false;
    RunSpirImportCommand(
        [&](const QString& path, qint32& spirId) { return StartImportAdvisorSpir(path, true, overwriteAll, spirId); },
        [&] {
            // Only Yes sets the flag; any other answer leaves it false.
            overwriteAll = ui::MsgBox(QStringLiteral("Do you want to overwrite every SPIR?\r\rFor SAP feedback loop the "
                                                     "recommended answer is yes (overwrite).\rIf you choose no, a new "
                                                     "Purchase Order Number need to be created for every imported "
                                                     "SPIR."),
                                      ui::vbQuestion | ui::vbYesNo) == ui::vbYes;
        });
}

void DoImportProjectFile()
{
    // A cancelled dialog gives an empty path and ends the command with nothing imported.
    const QString path = chooseExchangeFile(QStringLiteral("Select import project file"));
    if (!path.isEmpty())
        ImportProjectFile(path);
}

} // namespace quorvel
