#include "spareparts/SparePartsRegistration.h"

#include "app/MenuCommands.h"
#include "spareparts/mdiCurrency.h"

namespace quorvel {

void RegisterSpareParts(mdiMainForm& mainForm)
{
    // The Supplier menu's spare-part lists are opened through the overview's commands.
    ConnectMenuCommands(mainForm, {
        {"mnuCurrency", mnuCurrency_Click},
    });
}

} // namespace quorvel
