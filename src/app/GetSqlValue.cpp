/*
 * Runs a query inside ReportErrors and returns its first field as text; value stays empty on each
 * path that ends before the conversion.
 */
#include "app/GetSqlValue.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"

namespace quorvel {

QString GetSqlValue(const QString& sql)
{
    QString value;
    ReportErrors([&] {
        // Thrown inside the lambda so that a missing database is reported the same way as a
        // failing query.
        if (!cdata().dbCurrent)
            throw db::Error(91, QStringLiteral("Object variable or With block variable not set"));
        db::Recordset rs = cdata().dbCurrent->openRecordset(sql);
        if (rs.eof())
            return;
        const QVariant field = rs.field(0);
        if (!field.isNull())
            value = runtime::CStr(field);
    });
    return value;
}

} // namespace quorvel
