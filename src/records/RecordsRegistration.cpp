/*
 * Connects the main form's mnuSPIR menu command to its click handler.
 */
#include "records/RecordsRegistration.h"

#include "app/MenuCommands.h"
#include "records/mdiSpir.h"

namespace quorvel {

void RegisterRecords(mdiMainForm& mainForm)
{
    ConnectMenuCommands(mainForm, {{"mnuSPIR", [] { mnuSPIR_Click(); }}});
}

} // namespace quorvel
