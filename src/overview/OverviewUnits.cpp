// The overview's unit procedures: the store of the unit number dialog.

#include "overview/mdiOverview.h"

#include "app/CApplication.h"
#include "overview/ReportError.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TreeView.h"
#include "records/UnitStore.h"

namespace quorvel {

void mdiOverview::Saveserials(QString& serial, QString& tag, qint32& serialid)
{
    RunReportingErrors([&] {
        const ui::TreeNode node = SpirTreeView()->SelectedItem();
        const qint32 equipId = node && node.Key().startsWith(QLatin1Char('E')) ? node.Key().mid(1).toInt() : 0;
        try {
            StoreSerial(*cdata().dbCurrent, *cdata().wspCurrent, equipId, serialid, serial, tag);
        } catch (const db::Error&) {
            ui::MsgBox(QStringLiteral("an error ocurred while updating the database"), ui::vbInformation);
            return;
        }
        if (!bMessageDisplayed) {
            ui::MsgBox(QStringLiteral("Please reconsider your spare part advice"), ui::vbInformation);
            bMessageDisplayed = true;
        }
        ShowOverviewDetails();
    });
}

} // namespace quorvel
