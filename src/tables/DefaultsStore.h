#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// An entry of a list of the default-values window: its text and what belongs to it (a company's id,
// a code's description).
struct DefaultsListEntry {
    QString text;
    QVariant data;
};

// Companies by name, with their ids.
QList<DefaultsListEntry> DefaultsCompanies(db::Database& db);
// Units of measure and currencies in code order, with their descriptions.
QList<DefaultsListEntry> DefaultsUnits(db::Database& db);
QList<DefaultsListEntry> DefaultsCurrencies(db::Database& db);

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
// The stored unit code, if the unit exists.
std::optional<QString> FindMeasure(db::Database& db, const QString& code);

// Stores the defaults in one transaction: the first save adds the row with the installation's
// labels, article mask, version 11 and group names; later saves change the four values of every
// row. An empty unit is stored as Null. A refused statement raises db::Error after the rollback.
void SaveDefaults(db::Database& db, db::Workspace& wsp, qint64 companyId, const QString& focalPoint,
                  const QString& currency, const QString& unit);

} // namespace quorvel
