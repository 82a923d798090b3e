/*
 * Builds and runs the statements that find spare-part lines by drawing number and change that
 * number line by line. Both look-ups share LinesWithDrawNo and differ only in their scope
 * condition; DrawNoLines runs the result and UpdateLineDrawNo takes one of the ids found.
 */
#include "spareparts/DrawNoStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"

namespace quorvel {

namespace {

// "|" is stored as a blank.
DrawNoLookUp LinesWithDrawNo(const QString& scope, QVariantList params, const QString& drawNo)
{
    // Appended last because the placeholder of DRAWNO follows those of scope: for an equipment the
    // order is spirId, equipId, drawNo.
    params << SqlStoredText(drawNo);
    return {QStringLiteral("SELECT SSE.SpareSpirEquipID FROM SPARESPIREQUIP AS SSE INNER JOIN SPIREQUIP AS SE "
                           "ON SE.SPIREQUIPID = SSE.SPIREQUIPID WHERE ") +
                scope + QStringLiteral(" AND SSE.DRAWNO = ? ORDER BY SSE.SpareSpirEquipID"),
            params};
}

} // namespace

DrawNoLookUp GetSpirDrawNoParts(qint32 spirId, const QString& drawNo)
{
    return LinesWithDrawNo(QStringLiteral("SE.SPIRID = ?"), {spirId}, drawNo);
}

DrawNoLookUp GetEquipDrawNoParts(qint32 spirId, qint32 equipId, const QString& drawNo)
{
    return LinesWithDrawNo(QStringLiteral("SE.SPIRID = ? AND SE.SPIREQUIPID = ?"), {spirId, equipId}, drawNo);
}

QList<qint32> DrawNoLines(db::Database& database, const DrawNoLookUp& lookUp)
{
    QList<qint32> lines;
    for (db::Recordset rs = database.openRecordset(lookUp.sql, lookUp.params); !rs.eof(); rs.moveNext())
        lines << rs.field(0).toInt();
    return lines;
}

void UpdateLineDrawNo(db::Workspace& workspace, qint32 lineId, const QString& drawNo)
{
    db::TransactionGuard transaction(workspace);
    // Stored through SqlStoredText just as the look-up binds it, so a number written here can be
    // found again.
    workspace.database()->execute(QStringLiteral("UPDATE SPARESPIREQUIP SET [DrawNo] = ? WHERE SPARESPIREQUIPID = ?"),
                                  {SqlStoredText(drawNo), lineId});
    transaction.commit();
}

} // namespace quorvel
