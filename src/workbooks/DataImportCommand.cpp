/*
 * Runs an import chosen from the menu, from picking the workbook to the closing message.
 * RunImportCommand supplies the error handling and hourglass around the caller's import function,
 * whose result Finish turns into messages, refresh and cleanup.
 */
#include "workbooks/DataImportCommand.h"

#include "app/CFileDlg.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/mdiMainForm.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/WaitCursor.h"

namespace quorvel {

namespace {

// Path or file access error.
constexpr int kFileAccessError = 75;

void NormalPointer()
{
    ui::setMousePointer(ui::MousePointer::Default);
}

void CloseProgress()
{
    ui::UnloadForm(QStringLiteral("frmProgress"));
}

// The workbook the user picks, or "" when the dialog was cancelled.
QString ChooseWorkbook(const QString& title)
{
    CFileDlg dialog;
    dialog.sethWnd(mdiMainForm::instance());
    dialog.setFilter(QStringLiteral("All Excel-files(*.xls; *.xlsx)!*.xls; *.xlsx"));
    dialog.setFileName(QString());
    dialog.setDlgTitle(title);
    dialog.setVerify(true);
    dialog.setDefExt(QString());
    dialog.setAutoAppendExt(true);
    // Cancelling and an empty file name both come back as "", which RunImportCommand takes as the
    // sign to stop without importing.
    if (!dialog.OpenFile())
        return QString();
    return dialog.FileName().isEmpty() ? QString() : dialog.PathFile();
}

void Finish(ImportFinish finish, bool imported)
{
    switch (finish) {
    case ImportFinish::Refresh:
        NormalPointer();
        ui::MsgBox(imported ? QStringLiteral("Import completed") : QStringLiteral("Import failed"),
                   ui::vbOKOnly | ui::vbInformation);
        // Reached once the message box is answered, and skipped when no overview is loaded. A
        // failed import refreshes too.
        if (OverviewWindow* overview = LoadedOverview()) {
            overview->Requery();
            overview->RefreshTree(true);
        }
        CloseProgress();
        break;
    case ImportFinish::Catalogue:
        // A refused or stopped import has said why; its progress window has nothing more to show.
        CloseProgress();
        if (imported) {
            NormalPointer();
            ui::MsgBox(QStringLiteral("Import completed"), ui::vbOKOnly | ui::vbInformation);
        }
        break;
    }
    NormalPointer();
}

} // namespace

void RunImportCommand(const ImportCommand& command, const std::function<bool(const QString&)>& import)
{
    ReportErrorsWith(
        [&command](int number, const QString& description) {
            // The pointer is reset first so that the error message does not appear under the
            // hourglass.
            NormalPointer();
            // Error 75 is silent only with frameA; a command without it shows that error like any
            // other.
            if (!(command.frameA && number == kFileAccessError))
                ShowErrorMessage(number, description);
        },
        [&] {
            const QString path = ChooseWorkbook(command.dialogTitle);
            if (path.isEmpty())
                return;
            if (command.frameA)
                ui::DoEvents();
            ui::setMousePointer(ui::MousePointer::Hourglass);
            // The import runs to its end before Finish is entered. If it raises an error, Finish
            // is skipped and control goes to the handler above.
            Finish(command.finish, import(path));
        });
    // Reached after success, cancelling and a reported error alike, so the hourglass does not
    // outlast the command.
    NormalPointer();
}

void RunDataImportCommand(const std::function<bool(const QString&)>& import)
{
    RunImportCommand({QStringLiteral("Set location for import file"), true, ImportFinish::Refresh}, import);
}

} // namespace quorvel
