/*
 * Finds the open form by name; a form without this interface gives nullptr.
 */
#include "app/SpirFormWindow.h"

#include "platform/ui/FormsRegistry.h"

#include <QWidget>

namespace quorvel {

SpirFormWindow* LoadedSpirForm()
{
    return dynamic_cast<SpirFormWindow*>(ui::findForm(QStringLiteral("mdiSPIR")));
}

} // namespace quorvel
