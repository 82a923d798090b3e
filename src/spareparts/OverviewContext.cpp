#include "spareparts/OverviewContext.h"

#include "app/OverviewWindow.h"
#include "platform/ui/TreeView.h"

namespace quorvel {

OverviewContext ReadOverviewContext()
{
    OverviewContext context;
    OverviewWindow* overview = LoadedOverview();
    ui::TreeView* tree = overview ? overview->SpirTreeView() : nullptr;
    ui::TreeNode node = tree ? tree->SelectedItem() : ui::TreeNode();
    if (node)
        context.selectedKey = node.Key();
    for (; node; node = node.Parent()) {
        const QString key = node.Key();
        if (key.startsWith(u'E')) {
            context.equipIds << key.mid(1).toInt();
            context.equipTexts << node.Text();
        } else if (key.startsWith(u'S')) {
            context.spirKey = key;
            context.spirText = node.Text();
            context.spirId = key.mid(1).toInt();
            break;
        }
    }
    return context;
}

} // namespace quorvel
