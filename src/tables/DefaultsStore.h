#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// The stored row of DEFAULTS, if there is one.
struct DefaultsRow {
    QVariant SupplierCompany;
    QVariant FocalPointName;
    QVariant Currency;
    QVariant UnitOfMeasure;
};
std::optional<DefaultsRow> ReadDefaults(db::Database& db);

// The name and the contact person of a company, if it exists.
struct CompanyContact {
    QString name;
    QString focalPoint;
};
std::optional<CompanyContact> CompanyContactById(db::Database& db, qint64 id);
// The id of the first company the name query returns.
std::optional<qint64> CompanyIdByName(db::Database& db, const QString& name);

// Stores the defaults in one transaction: the first save adds the row with the installation's
// labels, article mask, version 11 and group names; later saves change the four values of every
// row. An empty unit is stored as Null. A refused statement raises db::Error after the rollback.
void SaveDefaults(db::Database& db, db::Workspace& wsp, qint64 companyId, const QString& focalPoint,
                  const QString& currency, const QString& unit);

} // namespace quorvel
