#include "app/OverviewWindow.h"

#include "platform/ui/FormsRegistry.h"

#include <QWidget>

namespace quorvel {

OverviewWindow* LoadedOverview()
{
    return dynamic_cast<OverviewWindow*>(ui::findForm(QStringLiteral("mdiOverview")));
}

} // namespace quorvel
