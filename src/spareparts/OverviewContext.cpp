/*
 * Takes a snapshot of the overview's selection by climbing from the selected node to its SPIR
 * node; without a loaded overview the context stays at its defaults.
 */
#include "spareparts/OverviewContext.h"

#include "app/OverviewWindow.h"
#include "platform/ui/TreeView.h"

namespace quorvel {

OverviewContext ReadOverviewContext()
{
    OverviewContext context;
    OverviewWindow* overview = LoadedOverview();
    if (!overview)
        return context;
    context.selectedKey = overview->selectedKey().format();
    const ui::TreeNode spir = overview->selectedSpirNode();
    // Stops before the SPIR node; when there is none, the climb ends past the topmost node.
    for (ui::TreeNode node = overview->selectedNode(); node && !(node == spir); node = node.Parent()) {
        if (const OverviewKey key = OverviewKey::parse(node.Key()); key.isEquipment()) {
            context.equipIds << key.id();
            context.equipTexts << node.Text();
        }
    }
    if (spir) {
        context.spirKey = overview->selectedSpir().format();
        context.spirText = spir.Text();
        context.spirId = overview->selectedSpir().id();
    }
    return context;
}

} // namespace quorvel
