/*
 * Runs the queries and inserts behind the SPIR list import, passing workbook text as bound
 * parameters so that quotes in it cannot break a statement.
 */
#include "workbooks/SpirListStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tables/Tables.h"

namespace quorvel {

bool PurchaseOrderUsed(db::Database& database, const QString& purchaseOrder, const QString& projectCode)
{
    return !database
                .openRecordset(QStringLiteral("SELECT SpirDescrip, SpirID, ProjectCode FROM SPIR "
                                              "WHERE PurchaseOrder = ? AND ProjectCode = ?"),
                               {purchaseOrder, projectCode})
                .eof();
}

// Opens no transaction itself; the import's transaction is what takes a newly added company back
// when the SPIR insert fails.
qint32 FindOrAddSpirListCompany(db::Database& database, const QString& supplier)
{
    if (const std::optional<qint32> id = FindCompanyByCleanName(database, supplier))
        return *id;
    CompanyFields company;
    company.Name = supplier;
    company.FocalPoint = QStringLiteral(" - ");
    return AddCompany(database, company);
}

void AddSpirListSpir(db::Database& database, qint32 spirId, qint32 companyId, const QString& description,
                     const QString& purchaseOrder, const QString& projectCode)
{
    // The five bound values skip the literal '-' entries: the third one, description, fills the
    // fourth column, SpirDescrip. A new column needs its place kept in the column list, the VALUES
    // list and the bound values.
    database.execute(QStringLiteral("INSERT INTO SPIR ([SPIRID], [EquipmSuppl], [FocalPointSuppl], [SpirDescrip], "
                                    "[PurchaseOrder], [ProjectCode], [SupplRef], [AdvSpirNo], [SparepartAdvisor]) "
                                    "VALUES (?, ?, '-', ?, ?, ?, '-', '-', '-')"),
                     {spirId, companyId, description, purchaseOrder, projectCode});
}

} // namespace quorvel
