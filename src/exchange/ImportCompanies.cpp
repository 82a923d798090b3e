#include "exchange/ImportCompanies.h"

#include "app/ImportLog.h"
#include "exchange/SupplierImportRecords.h"
#include "tables/Tables.h"

namespace quorvel {

qint32 FindOrAddImportCompany(db::Database& database, const ImportCompany& c, ImportCompanyKind kind, ImportLog& log)
{
    const QList<CompanyEntry> candidates = CompaniesByCleanNameAndFocalPoint(database, c.Name, c.FocalPoint);
    if (candidates.size() == 1)
        return candidates.first().id;
    if (!candidates.isEmpty()) {
        switch (kind) {
        case ImportCompanyKind::SpirSupplier:
            log.print(QStringLiteral("Spir supplier :") + c.Name +
                      QStringLiteral(" might be the same supplier company(s) below."));
            break;
        case ImportCompanyKind::EquipmentManufacturer:
            log.print(QStringLiteral("Equipment supplier :") + c.Name +
                      QStringLiteral(" might be the same as supplier company(s) below."));
            break;
        case ImportCompanyKind::SparePartSupplier:
            log.print(QStringLiteral("Spare part supplier ") + c.Name +
                      QStringLiteral(" might be the same as supplier company(s) below."));
            break;
        }
        // The candidates share the contact person the lookup asked for.
        for (const CompanyEntry& candidate : candidates) {
            switch (kind) {
            case ImportCompanyKind::SpirSupplier:
                log.print(QStringLiteral("Supplier ") + candidate.name + QStringLiteral(" FocalPoint: ") +
                          candidate.focalPoint);
                break;
            case ImportCompanyKind::EquipmentManufacturer:
                log.print(QStringLiteral("Supplier ") + candidate.name);
                break;
            case ImportCompanyKind::SparePartSupplier:
                log.print(QStringLiteral("Supplier ") + candidate.name + QStringLiteral("FocalPoint: ") +
                          candidate.focalPoint);
                break;
            }
        }
    }
    return AddCompany(database, c);
}

} // namespace quorvel
