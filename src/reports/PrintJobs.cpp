#include "reports/PrintJobs.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Workspace.h"
#include "platform/ui/Dialogs.h"

#include <QStringList>

namespace quorvel {

void DeletePrintJobRows(qint32 job)
{
    CApplication& app = cdata();
    if (!OpenDB(app.strDbName, false))
        return;
    try {
        db::TransactionGuard transaction(*app.wspCurrent);
        const QString id = QString::number(job);
        for (const QString& sql : QStringList{QStringLiteral("DELETE FROM TEMP_REPORT_1 WHERE PrintJobId1 = ") + id,
                                              QStringLiteral("DELETE FROM TEMP_REPORT_2 WHERE PrintJobId2 = ") + id,
                                              QStringLiteral("DELETE FROM TEMP_REPORT_3 WHERE PrintJobId = ") + id,
                                              QStringLiteral("DELETE FROM TEMP_REPORT_4"),
                                              QStringLiteral("DELETE FROM TEMP_REPORT_5 WHERE PrintJobId = ") + id})
            app.dbCurrent->execute(sql, true);
        transaction.commit();
    } catch (const db::Error& e) {
        ui::MsgBox(QString::number(e.number()) + QStringLiteral(": ") + e.description(), ui::vbInformation);
    }
}

bool CollectionContainsText(const QSet<QString>& collection, const QString& text)
{
    return collection.contains(text);
}

bool CollectionContainsValue(const QSet<qint32>& collection, qint32 number)
{
    return collection.contains(number);
}

} // namespace quorvel
