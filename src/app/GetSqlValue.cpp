#include "app/GetSqlValue.h"

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"

namespace quorvel {

QString GetSqlValue(const QString& sql)
{
    try {
        if (!cdata().dbCurrent)
            throw db::Error(91, QStringLiteral("Object variable or With block variable not set"));
        db::Recordset rs = cdata().dbCurrent->openRecordset(sql);
        if (rs.eof())
            return QString();
        const QVariant value = rs.field(0);
        return value.isNull() ? QString() : runtime::CStr(value);
    } catch (const db::Error& e) {
        ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" : ") + e.description(),
                   ui::vbCritical);
        return QString();
    }
}

} // namespace quorvel
