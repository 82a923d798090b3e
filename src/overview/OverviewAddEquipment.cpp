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
    RunAddCommand([](const QString& key, ui::WaitCursor&) {
        const qint32 id = KeyId(key);
        // The equipment window reads its parent from the key: a SPIR's main equipment or an equipment's
        // sub-equipment. A spare-part line opens nothing.
        if (key.contains(QLatin1Char('S')))
            OpenEquipmentWindow(QStringLiteral("S") + QString::number(id));
        else if (key.contains(QLatin1Char('E')))
            OpenEquipmentWindow(QStringLiteral("E") + QString::number(id));
    });
}

} // namespace quorvel
