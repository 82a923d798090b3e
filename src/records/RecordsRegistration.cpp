#include "records/RecordsRegistration.h"

#include "app/mdiMainForm.h"
#include "records/mdiSpir.h"

#include <QAction>

namespace quorvel {

void RegisterRecords(mdiMainForm& mainForm)
{
    if (QAction* item = mainForm.menuItem(QStringLiteral("mnuSPIR")))
        QObject::connect(item, &QAction::triggered, &mainForm, [] { mnuSPIR_Click(); });
}

} // namespace quorvel
