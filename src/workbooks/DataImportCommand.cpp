#include "workbooks/DataImportCommand.h"

#include "app/CFileDlg.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/WaitCursor.h"

namespace quorvel {

void RunDataImportCommand(const std::function<bool(const QString&)>& import)
{
    ReportErrors([&] {
        CFileDlg dialog;
        dialog.setFilter(QStringLiteral("All Excel-files(*.xls; *.xlsx)!*.xls; *.xlsx"));
        dialog.setFileName(QString());
        dialog.setDlgTitle(QStringLiteral("Set location for import file"));
        dialog.setVerify(true);
        dialog.setDefExt(QString());
        dialog.setAutoAppendExt(true);
        if (!dialog.OpenFile())
            return;
        const QString path = dialog.PathFile();
        if (path.isEmpty())
            return;
        ui::DoEvents();
        ui::setMousePointer(ui::MousePointer::Hourglass);
        const bool imported = import(path);
        ui::setMousePointer(ui::MousePointer::Default);
        ui::MsgBox(imported ? QStringLiteral("Import completed") : QStringLiteral("Import failed"),
                   ui::vbOKOnly | ui::vbInformation);
        if (OverviewWindow* overview = LoadedOverview()) {
            overview->Requery();
            overview->RefreshTree(true);
        }
        ui::setMousePointer(ui::MousePointer::Default);
        ui::UnloadForm(QStringLiteral("frmProgress"));
    });
    ui::setMousePointer(ui::MousePointer::Default);
}

} // namespace quorvel
