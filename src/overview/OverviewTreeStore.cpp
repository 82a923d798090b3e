#include "overview/OverviewTreeStore.h"

#include "platform/db/RowReader.h"

namespace quorvel {

std::vector<SpirNodeRow> SpirNodeRows(db::Database& database, const QString& projectCode, qint64 spirId)
{
    // A quantity counts as filled in when it is neither Null nor empty text (a stored zero counts).
    QString sql = QStringLiteral(
        "SELECT s.SPIRID, s.SupplRef, s.SPIRDescrip, count(l.SPIRID), "
        "count(CASE WHEN length(l.SupplCom) > 0 AND length(l.SupplInit) > 0 AND length(l.SupplNorm) > 0 THEN 1 END), "
        "EXISTS (SELECT 1 FROM SpirEquip e WHERE e.SPIRID = s.SPIRID) "
        "FROM SPIR s LEFT JOIN SpirSpare l ON l.SPIRID = s.SPIRID WHERE s.PROJECTCODE = ?");
    QVariantList params{projectCode};
    if (spirId != 0) {
        sql += QStringLiteral(" AND s.SPIRID = ?");
        params.append(spirId);
    }
    std::vector<SpirNodeRow> rows;
    for (db::RowReader row(database, sql + QStringLiteral(" GROUP BY s.SPIRID ORDER BY s.SPIRID"), params); row.next();)
        rows.push_back({row.integer(0), row.text(1), row.text(2), int(row.integer(3)), int(row.integer(4)),
                        row.integer(3) > 0 || row.integer(5) != 0});
    return rows;
}

} // namespace quorvel
