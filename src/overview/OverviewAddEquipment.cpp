// Add > Equipment of the tree's context menu. (The equipment window's header and the unit store's
// cannot share a file.)
#include "overview/frmPopUpMenu.h"

#include "app/ReportErrors.h"
#include "overview/OverviewSelection.h"
#include "overview/mdiOverview.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"

namespace quorvel {

void frmPopUpMenu::mnuTVAddEquipment_Click()
{
    RunAddCommand([](const OverviewKey& key, ui::WaitCursor&) {
        // The equipment window reads its parent from the key: a SPIR's main equipment or an equipment's
        // sub-equipment. A spare-part line opens nothing.
        if (key.isSpir() || key.isEquipment())
            OpenEquipmentWindow(key.format());
    });
}

} // namespace quorvel
