#include "workbooks/ImportCommands.h"

#include "app/ImportLog.h"
#include "app/ReportErrors.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/Dialogs.h"
#include "workbooks/CatalogueImport.h"
#include "app/ImportRun.h"

namespace quorvel {

void mnuDataImportSpareparts_Click()
{
    RunImportCommand({QStringLiteral("Select import sparepart file"), false, ImportFinish::Catalogue},
                     [](const QString& path) {
                         QString fileName = path;
                         return StartImportSpareParts(fileName);
                     });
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
