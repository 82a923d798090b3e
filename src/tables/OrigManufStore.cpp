/*
 * Keeps the list of original manufacturers and the parts that refer to them. Lookup and insertion
 * go through the shared code list functions, while renaming, the link test and deletion use their
 * own SQL. Parts hold the manufacturer's name itself, not an id, which is why a rename has to
 * touch two tables.
 */
#include "tables/OrigManufStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "tables/Tables.h"

namespace quorvel {

std::optional<QString> FindOrigManufacturer(db::Database& db, const QString& name)
{
    if (const std::optional<CodeEntry> found = FindCode(db, CodeList::OriginalManufacturers, name))
        return found->code;
    return std::nullopt;
}

void AddOrigManufacturer(db::Database& db, db::Workspace& wsp, const QString& name)
{
    db::TransactionGuard transaction(wsp);
    InsertCode(db, CodeList::OriginalManufacturers, name.trimmed());
    transaction.commit();
}

void RenameOrigManufacturer(db::Database& db, db::Workspace& wsp, const QString& oldName, const QString& newName)
{
    if (!FindOrigManufacturer(db, oldName))
        return;
    // Both statements bind new name first, old name second, so one list serves them. They share a
    // transaction because a part left with the old name would no longer match its manufacturer.
    const QVariantList names{SqlStoredText(newName.trimmed()), SqlStoredText(oldName.trimmed())};
    db::TransactionGuard transaction(wsp);
    db.execute(QStringLiteral("UPDATE [OrigSpareManuf] SET [CompanyName] = ? WHERE [CompanyName] = ?"), names);
    db.execute(QStringLiteral("UPDATE [SparePart] SET [Manufact] = ? WHERE [Manufact] = ?"), names);
    transaction.commit();
}

bool OrigManufacturerLinked(db::Database& db, const QString& name)
{
    // The inner join drops parts without a supplier record, and the last condition drops records
    // whose SupplSPIRID is 0 or Null, since a comparison with Null is not true in SQL.
    return !db.openRecordset(QStringLiteral("Select SparePart.Manufact, SpareSuppl.SupplSPIRID FROM SparePart "
                                            "INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID "
                                            "WHERE SparePart.Manufact = ? AND SpareSuppl.SupplSPIRID <> 0"),
                             {SqlStoredText(name.trimmed())})
                .eof();
}

// Does not consult OrigManufacturerLinked and leaves SparePart as it is; a caller that wants to
// spare linked manufacturers must ask first.
bool DeleteOrigManufacturer(db::Database& db, const QString& name)
{
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [OrigSpareManuf] WHERE [CompanyName] = ?"),
                                        {SqlStoredText(name.trimmed())});
    if (rs.eof())
        return false;
    rs.remove();
    return true;
}

} // namespace quorvel
