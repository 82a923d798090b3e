#include "spareparts/DrawNoStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"

namespace quorvel {

namespace {

QString DrawNoLookUp(const QString& scope, const QString& drawNo)
{
    return QStringLiteral("SELECT SSE.SpareSpirEquipID FROM SPARESPIREQUIP AS SSE INNER JOIN SPIREQUIP AS SE "
                          "ON SE.SPIREQUIPID = SSE.SPIREQUIPID WHERE ") +
           scope + QStringLiteral(" AND SSE.DRAWNO = ") + SqlText(drawNo) +
           QStringLiteral(" ORDER BY SSE.SpareSpirEquipID");
}

} // namespace

QString GetSpirDrawNoParts(qint32 spirId, const QString& drawNo)
{
    return DrawNoLookUp(QStringLiteral("SE.SPIRID = ") + QString::number(spirId), drawNo);
}

QString GetEquipDrawNoParts(qint32 spirId, qint32 equipId, const QString& drawNo)
{
    return DrawNoLookUp(QStringLiteral("SE.SPIRID = ") + QString::number(spirId) +
                            QStringLiteral(" AND SE.SPIREQUIPID = ") + QString::number(equipId),
                        drawNo);
}

QList<qint32> DrawNoLines(db::Database& database, const QString& lookUp)
{
    QList<qint32> lines;
    for (db::Recordset rs = database.openRecordset(lookUp); !rs.eof(); rs.moveNext())
        lines << rs.field(0).toInt();
    return lines;
}

void UpdateLineDrawNo(db::Workspace& workspace, qint32 lineId, const QString& drawNo)
{
    db::TransactionGuard transaction(workspace);
    workspace.database()->execute(QStringLiteral("UPDATE SPARESPIREQUIP SET [DrawNo] = ") + SqlText(drawNo) +
                                      QStringLiteral(" WHERE SPARESPIREQUIPID = ") + QString::number(lineId),
                                  true);
    transaction.commit();
}

} // namespace quorvel
