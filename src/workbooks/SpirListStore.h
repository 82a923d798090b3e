#pragma once

#include <QString>
#include <QtGlobal>

namespace quorvel::db {
class Database;
}

// The statements of the SPIR list import.
namespace quorvel {

// True when a SPIR of the project has this purchase order (compared without regard to case).
bool PurchaseOrderUsed(db::Database& database, const QString& purchaseOrder, const QString& projectCode);

// The company whose clean name is that of the supplier, or a new one of that name with the contact
// " - ".
qint32 FindOrAddSpirListCompany(db::Database& database, const QString& supplier);

// A new SPIR header of a SPIR list row: "-" as supplier contact, reference, advisor SPIR number and
// spare-part advisor.
void AddSpirListSpir(db::Database& database, qint32 spirId, qint32 companyId, const QString& description,
                     const QString& purchaseOrder, const QString& projectCode);

} // namespace quorvel
