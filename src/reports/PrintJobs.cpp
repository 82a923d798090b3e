/*
 * Removes the report work table rows of a print job and offers exact membership tests on Qt sets
 * of texts and numbers. The deletes share one transaction on the current workspace, committed
 * after the last of them; an error on the way is shown as a short information message.
 */
#include "reports/PrintJobs.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"

#include <QStringList>

namespace quorvel {

void DeletePrintJobRows(qint32 job)
{
    CApplication& app = cdata();
    if (!OpenDB(app.strDbName, false))
        return;
    ReportErrorsWith(
        [](int number, const QString& description) { ShowShortErrorMessage(number, description, ui::vbInformation); },
        [&] {
            db::TransactionGuard transaction(*app.wspCurrent);
            const QString id = QString::number(job);
            // Temp_Report_4 has no job condition and is emptied whole, whichever job is given. The
            // other four lose just the rows with this id, and the id column's name differs between
            // them.
            for (const QString& sql : QStringList{QStringLiteral("DELETE FROM TEMP_REPORT_1 WHERE PrintJobId1 = ") + id,
                                                  QStringLiteral("DELETE FROM TEMP_REPORT_2 WHERE PrintJobId2 = ") + id,
                                                  QStringLiteral("DELETE FROM TEMP_REPORT_3 WHERE PrintJobId = ") + id,
                                                  QStringLiteral("DELETE FROM TEMP_REPORT_4"),
                                                  QStringLiteral("DELETE FROM TEMP_REPORT_5 WHERE PrintJobId = ") + id})
                app.dbCurrent->execute(sql, true);
            transaction.commit();
        });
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
