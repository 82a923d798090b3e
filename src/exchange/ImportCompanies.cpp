#include "exchange/ImportCompanies.h"

#include "app/ImportLog.h"
#include "app/TextHelpers.h"
#include "exchange/SupplierImportRecords.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"

namespace quorvel {

qint32 FindOrAddImportCompany(db::Database& database, const ImportCompany& c, ImportCompanyKind kind, ImportLog& log)
{
    db::Recordset candidates = database.openRecordset(
        QStringLiteral("SELECT COMPANYID, Name, FocalPoint FROM COMPANY WHERE CleanName = ? AND FocalPoint = ? "
                       "ORDER BY COMPANYID"),
        {CleanCode(c.name, 30), c.focalPoint});
    if (!candidates.eof()) {
        const qint32 first = runtime::CLng(candidates.field(0));
        candidates.moveLast();
        if (candidates.recordCount() == 1)
            return first;
        switch (kind) {
        case ImportCompanyKind::SpirSupplier:
            log.print(QStringLiteral("Spir supplier :") + c.name +
                      QStringLiteral(" might be the same supplier company(s) below."));
            break;
        case ImportCompanyKind::EquipmentManufacturer:
            log.print(QStringLiteral("Equipment supplier :") + c.name +
                      QStringLiteral(" might be the same as supplier company(s) below."));
            break;
        case ImportCompanyKind::SparePartSupplier:
            log.print(QStringLiteral("Spare part supplier ") + c.name +
                      QStringLiteral(" might be the same as supplier company(s) below."));
            break;
        }
        for (candidates.moveFirst(); !candidates.eof(); candidates.moveNext()) {
            const QString name = NullToString(candidates.field(1));
            const QVariant focalPoint = candidates.field(2);
            const QString contact = IsNull(focalPoint) ? QStringLiteral("Null") : runtime::CStr(focalPoint);
            switch (kind) {
            case ImportCompanyKind::SpirSupplier:
                log.print(QStringLiteral("Supplier ") + name + QStringLiteral(" FocalPoint: ") + contact);
                break;
            case ImportCompanyKind::EquipmentManufacturer: log.print(QStringLiteral("Supplier ") + name); break;
            case ImportCompanyKind::SparePartSupplier:
                log.print(QStringLiteral("Supplier ") + name + QStringLiteral("FocalPoint: ") + contact);
                break;
            }
        }
    }
    database.execute(QStringLiteral("INSERT INTO COMPANY (Name, FocalPoint, Address1, Address2, Address3, Country, "
                                    "Phone, Fax, EMail, CleanName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {c.name, c.focalPoint, c.address1, c.address2, c.address3, c.country, c.phone, c.fax, c.email,
                      CleanCode(c.name)});
    return qint32(database.lastInsertId());
}

} // namespace quorvel
