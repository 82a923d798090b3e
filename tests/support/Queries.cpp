#include "support/Queries.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace quorvel::test {

QVariant Scalar(db::Database& database, const QString& sql, const QVariantList& params)
{
    const db::Recordset rs = database.openRecordset(sql, params);
    return rs.eof() ? QVariant() : rs.field(0);
}

int CountRows(db::Database& database, const QString& tableAndWhere, const QVariantList& params)
{
    return Scalar(database, QStringLiteral("SELECT COUNT(*) FROM ") + tableAndWhere, params).toInt();
}

} // namespace quorvel::test
