/*
 * Reads and writes the default supplier company, contact person, currency and unit, and looks up
 * companies by id or by name. The read functions return nothing when their query finds no row, so
 * callers must test the result before using it. Saving first looks for a row, picks an UPDATE or
 * an INSERT accordingly, feeds either one the same four values and runs it inside a guarded
 * transaction.
 */
#include "tables/DefaultsStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"

namespace quorvel {

namespace {

QVariant storedOrNull(const QString& value)
{
    return value.isEmpty() ? QVariant() : QVariant(SqlStoredText(value));
}

} // namespace

std::optional<DefaultsRow> ReadDefaults(db::Database& db)
{
    db::Recordset rs = db.openRecordset(QStringLiteral("DEFAULTS"));
    if (rs.eof())
        return std::nullopt;
    // The fields are passed on as variants, so the caller can still tell a Null from a text;
    // CompanyContactById converts with NullToString instead.
    return DefaultsRow{rs.field(QStringLiteral("SupplierCompany")), rs.field(QStringLiteral("FocalPointName")),
                       rs.field(QStringLiteral("Currency")), rs.field(QStringLiteral("UnitOfMeasure"))};
}

std::optional<CompanyContact> CompanyContactById(db::Database& db, qint64 id)
{
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM COMPANY WHERE CompanyID = ?"), {id});
    if (rs.eof())
        return std::nullopt;
    return CompanyContact{NullToString(rs.field(QStringLiteral("NAME"))),
                          NullToString(rs.field(QStringLiteral("FocalPoint")))};
}

std::optional<qint64> CompanyIdByName(db::Database& db, const QString& name)
{
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM COMPANY WHERE NAME = ?"), {SqlStoredText(name)});
    if (rs.eof())
        return std::nullopt;
    return rs.field(QStringLiteral("CompanyID")).toLongLong();
}

void SaveDefaults(db::Database& db, db::Workspace& wsp, qint64 companyId, const QString& focalPoint,
                  const QString& currency, const QString& unit)
{
    const bool hasRow = !db.openRecordset(QStringLiteral("DEFAULTS")).eof();
    // The order must match the first four placeholders of both statements below. Only the unit
    // goes through storedOrNull.
    const QVariantList values{companyId, SqlStoredText(focalPoint), SqlStoredText(currency), storedOrNull(unit)};
    // The INSERT also fills in the starting labels, mask and group names; the UPDATE leaves those
    // columns out, so a later save does not reset them.
    const QString sql =
        hasRow ? QStringLiteral("UPDATE DEFAULTS SET  [SupplierCompany] = ? ,[FocalPointName] = ? ,[Currency] = ? "
                                ",[UnitOfMeasure] = ?")
               : QStringLiteral("INSERT INTO DEFAULTS ([SupplierCompany],[FocalPointName],[Currency],"
                                "[UnitOfMeasure],[UserDefLabel1],[UserDefLabel2],[ArticleMask], [dbVersion], "
                                "[ProgressControlIndicatorA], [ProgressControlIndicatorB], "
                                "[ProgressControlIndicatorC]) VALUES (?, ?, ?, ?, 'Additional Info','Advisor Info',"
                                "'##################', 11,'Suppliers','Specialist','Client')");
    db::TransactionGuard transaction(wsp);
    db.execute(sql, values);
    transaction.commit();
}

} // namespace quorvel
