#include "workbooks/ImportCommands.h"

#include "app/CFileDlg.h"
#include "app/ImportLog.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/mdiMainForm.h"
#include "platform/runtime/Error.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/WaitCursor.h"
#include "workbooks/CatalogueImport.h"

namespace quorvel {

namespace {

// Path or file access error.
constexpr int kFileAccessError = 75;

const QString kProgress = QStringLiteral("frmProgress");

void CloseProgress()
{
    ui::UnloadForm(kProgress);
}

void NormalPointer()
{
    ui::setMousePointer(ui::MousePointer::Default);
}

// The workbook the user chooses, or "" when the dialog was cancelled.
QString ChooseWorkbook(const char* title)
{
    CFileDlg dialog;
    dialog.sethWnd(mdiMainForm::instance());
    dialog.setFilter(QStringLiteral("All Excel-files(*.xls; *.xlsx)!*.xls; *.xlsx"));
    dialog.setFileName(QString());
    dialog.setDlgTitle(QString::fromLatin1(title));
    dialog.setVerify(true);
    dialog.setDefExt(QString());
    dialog.setAutoAppendExt(true);
    if (!dialog.OpenFile())
        return QString();
    return dialog.FileName().isEmpty() ? QString() : dialog.Path() + dialog.FileName();
}

void Finish(ImportFinish finish, bool imported)
{
    switch (finish) {
    case ImportFinish::Refresh:
        ui::MsgBox(imported ? QStringLiteral("Import completed") : QStringLiteral("Import failed"), ui::vbInformation);
        NormalPointer();
        if (OverviewWindow* overview = LoadedOverview()) {
            overview->Requery();
            overview->RefreshTree(true);
        }
        NormalPointer();
        CloseProgress();
        break;
    case ImportFinish::Catalogue:
        if (imported) {
            CloseProgress();
            ui::MsgBox(QStringLiteral("Import completed"), ui::vbInformation);
        }
        break;
    }
    NormalPointer();
}

} // namespace

void RunImportCommand(const ImportCommand& command)
{
    ReportErrorsWith(
        [&command](int number, const QString& description) {
            NormalPointer();
            if (!(command.frameA && number == kFileAccessError))
                ShowErrorMessage(number, description);
        },
        [&] {
            QString path = ChooseWorkbook(command.dialogTitle);
            if (path.isEmpty())
                return;
            if (command.frameA)
                ui::DoEvents();
            ui::setMousePointer(ui::MousePointer::Hourglass);
            Finish(command.finish, command.import(path));
        });
}

void mnuDataImportSpareparts_Click()
{
    RunImportCommand({"Select import sparepart file", false, ImportFinish::Catalogue, &StartImportSpareParts});
}

void mnuDataImportLog_Click()
{
    ReportErrors([] {
        const QString path = LastImportLog();
        if (path.isEmpty()) {
            ui::MsgBox(QStringLiteral("Last logfile not available"), ui::vbInformation);
            return;
        }
        // Whether the desktop could open it is not reported, as the editor it starts would not be.
        sys::ShellOpen(path);
    });
}

} // namespace quorvel
