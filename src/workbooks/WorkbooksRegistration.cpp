#include "workbooks/WorkbooksRegistration.h"

#include "app/mdiMainForm.h"
#include "workbooks/DataImportCommand.h"
#include "workbooks/ImportCommands.h"
#include "workbooks/SerialTagNumbers.h"
#include "workbooks/SparePartInformation.h"
#include "workbooks/frmExportSpKeuzes.h"

#include <QAction>

namespace quorvel {

void RegisterWorkbooks(mdiMainForm& mainForm)
{
    const std::pair<const char*, void (*)()> commands[] = {
        {"mnuDataImportSpareparts", mnuDataImportSpareparts_Click},
        {"mnuDataImportLog", mnuDataImportLog_Click},
        {"mnuDataExportSparePartInformation", mnuDataExportSparePartInformation_Click},
        {"mnuDataImportSparePartInformation", [] { RunDataImportCommand(StartImportSparePartInformation); }},
        {"mnuDataExportTagnumbers_Supplier", StartExportTAGNumbers},
        {"mnuDataExportTagnumbers_Advisor", StartExportTAGNumbers},
        {"mnuDataImportSerialTag_Supplier", [] { RunDataImportCommand(StartImportAdvisorSerialTAG); }},
    };
    for (const auto& [name, handler] : commands) {
        if (QAction* item = mainForm.menuItem(QString::fromLatin1(name)))
            QObject::connect(item, &QAction::triggered, &mainForm, handler);
    }
}

} // namespace quorvel
