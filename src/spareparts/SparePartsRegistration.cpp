#include "spareparts/SparePartsRegistration.h"

#include "app/mdiMainForm.h"

namespace quorvel {

void RegisterSpareParts(mdiMainForm& mainForm)
{
    // The Supplier menu's spare-part lists are opened through the overview's commands.
    Q_UNUSED(mainForm);
}

} // namespace quorvel
