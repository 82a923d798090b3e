#include "spareparts/SparePartsRegistration.h"

#include "app/mdiMainForm.h"
#include "spareparts/mdiCurrency.h"

#include <QAction>

namespace quorvel {

void RegisterSpareParts(mdiMainForm& mainForm)
{
    // The Supplier menu's spare-part lists are opened through the overview's commands.
    const std::pair<const char*, void (*)()> commands[] = {
        {"mnuCurrency", mnuCurrency_Click},
    };
    for (const auto& [name, handler] : commands) {
        if (QAction* item = mainForm.menuItem(QString::fromLatin1(name)))
            QObject::connect(item, &QAction::triggered, &mainForm, handler);
    }
}

} // namespace quorvel
