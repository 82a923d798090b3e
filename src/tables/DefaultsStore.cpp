#include "tables/DefaultsStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"

namespace quorvel {

namespace {

QList<DefaultsListEntry> listOf(db::Database& db, const QString& sql, const QString& textField,
                                const QString& dataField)
{
    QList<DefaultsListEntry> entries;
    for (db::Recordset rs = db.openRecordset(sql); !rs.eof(); rs.moveNext())
        entries.append({NullToString(rs.field(textField)), rs.field(dataField)});
    return entries;
}

QString quotedOrNull(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("NULL") : SqlText(value);
}

} // namespace

QList<DefaultsListEntry> DefaultsCompanies(db::Database& db)
{
    return listOf(db, QStringLiteral("SELECT * FROM COMPANY ORDER BY NAME ASC"), QStringLiteral("NAME"),
                  QStringLiteral("CompanyID"));
}

QList<DefaultsListEntry> DefaultsUnits(db::Database& db)
{
    return listOf(db, QStringLiteral("SELECT * FROM MEASURE ORDER BY MEASURECODE ASC"), QStringLiteral("MeasureCode"),
                  QStringLiteral("Description"));
}

QList<DefaultsListEntry> DefaultsCurrencies(db::Database& db)
{
    return listOf(db, QStringLiteral("SELECT * FROM [CURRENCie] ORDER BY [ISOCODE] ASC"), QStringLiteral("ISOcode"),
                  QStringLiteral("DESCRIPTION"));
}

std::optional<DefaultsRow> ReadDefaults(db::Database& db)
{
    db::Recordset rs = db.openRecordset(QStringLiteral("DEFAULTS"));
    if (rs.eof())
        return std::nullopt;
    return DefaultsRow{rs.field(QStringLiteral("SupplierCompany")), rs.field(QStringLiteral("FocalPointName")),
                       rs.field(QStringLiteral("Currency")), rs.field(QStringLiteral("UnitOfMeasure"))};
}

std::optional<CompanyContact> CompanyContactById(db::Database& db, qint64 id)
{
    db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT * FROM COMPANY WHERE CompanyID = ") + QString::number(id));
    if (rs.eof())
        return std::nullopt;
    return CompanyContact{NullToString(rs.field(QStringLiteral("NAME"))),
                          NullToString(rs.field(QStringLiteral("FocalPoint")))};
}

std::optional<qint64> CompanyIdByName(db::Database& db, const QString& name)
{
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM COMPANY WHERE NAME = ") + SqlText(name));
    if (rs.eof())
        return std::nullopt;
    return rs.field(QStringLiteral("CompanyID")).toLongLong();
}

std::optional<QString> FindMeasure(db::Database& db, const QString& code)
{
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM Measure WHERE MEASURECODE = ") + SqlText(code));
    if (rs.eof())
        return std::nullopt;
    return NullToString(rs.field(QStringLiteral("MEASURECODE")));
}

void SaveDefaults(db::Database& db, db::Workspace& wsp, qint64 companyId, const QString& focalPoint,
                  const QString& currency, const QString& unit)
{
    const bool hasRow = !db.openRecordset(QStringLiteral("DEFAULTS")).eof();
    const QString id = QString::number(companyId);
    QString sql;
    if (!hasRow) {
        sql = QStringLiteral("INSERT INTO DEFAULTS ([SupplierCompany],[FocalPointName],[Currency],"
                             "[UnitOfMeasure],[UserDefLabel1],[UserDefLabel2],[ArticleMask], [dbVersion], "
                             "[ProgressControlIndicatorA], [ProgressControlIndicatorB], [ProgressControlIndicatorC] "
                             ") VALUES (") +
              id + QStringLiteral(",") + SqlText(focalPoint) + QStringLiteral(",") + SqlText(currency) +
              QStringLiteral(",") + quotedOrNull(unit) +
              QStringLiteral(",'Additional Info','Advisor Info','##################'"
                             ", 11,'Suppliers','Specialist','Client')");
    } else {
        sql = QStringLiteral("UPDATE DEFAULTS SET  [SupplierCompany] = ") + id +
              QStringLiteral(" ,[FocalPointName] = ") + SqlText(focalPoint) + QStringLiteral(" ,[Currency] = ") +
              SqlText(currency) + QStringLiteral(" ,[UnitOfMeasure] = ") + quotedOrNull(unit);
    }
    db::TransactionGuard transaction(wsp);
    db.execute(sql, true);
    transaction.commit();
}

} // namespace quorvel
