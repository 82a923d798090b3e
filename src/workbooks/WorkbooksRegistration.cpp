/*
 * Ties menu item names to the workbook commands by handing ConnectMenuCommands a single table of
 * name and callable pairs.
 */
#include "workbooks/WorkbooksRegistration.h"

#include "app/MenuCommands.h"
#include "app/ImportRun.h"
#include "workbooks/ImportCommands.h"
#include "workbooks/ManufacturerListImport.h"
#include "workbooks/MaterialGroupImport.h"
#include "workbooks/ObjectTypeImport.h"
#include "workbooks/SerialTagNumbers.h"
#include "workbooks/SparePartInformation.h"
#include "workbooks/SpirListImport.h"
#include "workbooks/frmExportSpKeuzes.h"

namespace quorvel {

void RegisterWorkbooks(mdiMainForm& mainForm)
{
    // The names are plain text, so the compiler does not catch a misspelt one. Imports that go
    // through RunDataImportCommand are wrapped in a lambda, because that function takes the import
    // routine as its argument; the other entries are called directly. Both tag number exports
    // share one command, while the two serial tag imports run different routines.
    ConnectMenuCommands(mainForm, {
        {"mnuDataImportSpareparts", mnuDataImportSpareparts_Click},
        {"mnuDataImportLog", mnuDataImportLog_Click},
        {"mnuDataExportSparePartInformation", mnuDataExportSparePartInformation_Click},
        {"mnuDataImportSparePartInformation", [] { RunDataImportCommand(StartImportSparePartInformation); }},
        {"mnuDataExportTagnumbers_Supplier", StartExportTAGNumbers},
        {"mnuDataExportTagnumbers_Advisor", StartExportTAGNumbers},
        {"mnuDataImportSerialTag_Supplier", [] { RunDataImportCommand(StartImportAdvisorSerialTAG); }},
        {"mnuDataImportSerialTag_Advisor", [] { RunDataImportCommand(StartImportAdvisorFunctionalLocation); }},
        {"mnuDataImportMaterialGroups", mnuDataImportMaterialGroups_Click},
        {"mnuDataImportAbbrevSupplName", mnuDataImportAbbrevSupplName_Click},
        {"mnuDataImportObjectType", mnuDataImportObjectType_Click},
        {"mnuDataImportEquipment", mnuDataImportEquipment_Click},
    });
}

} // namespace quorvel
