#pragma once

#include "tables/Tables.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::db {
class Database;
class Workspace;
} // namespace quorvel::db

namespace quorvel {

// The input of the new-SPIR window, as typed (after the boxes' own cleaning).
struct NewSpirInput {
    QString projectName;
    QString supplierName;  // the text of the supplier list
    qint32 supplierId = 0; // COMPANYID, the item data of the chosen supplier
    QString focalPoint;
    QString supplierRef;
    QString plant;
    QString plantNo;
    QString purchaseOrder;
    QString remarks;
    QString operatingCompany;
    QString description;
};

// The input fields of the window, in the order the checks visit them.
enum class SpirField {
    PurchaseOrder,
    Remarks,
    Description,
    OperatingCompany,
    SupplierRef,
    FocalPoint,
    Supplier,
    ProjectName,
};

// The result of the field checks: the text shown after the heading (empty when every check passed) and
// the failing fields in check order, so the last one is where the focus ends.
struct SpirFieldFaults {
    QString text;
    QList<SpirField> failing;
    bool ok() const { return failing.isEmpty(); }
};

inline constexpr int FocalPointMaxLength = 20;

SpirFieldFaults CheckSpirFields(const NewSpirInput& input);

// The message shown for failing fields.
QString SpirFaultMessage(const SpirFieldFaults& faults);

// Stores the SPIR row and its history row in one transaction of the workspace. Throws db::Error when the
// database refuses a statement; nothing is then stored. An id of 0 or below (a counter that failed) writes
// nothing and returns false.
bool InsertSpir(db::Database& database, db::Workspace& workspace, qint32 spirId, const QString& projectCode,
                const NewSpirInput& input, const QDate& submitted);

// The companies the supplier lists offer, by name (then id).
using SupplierChoice = CompanyEntry;
inline QList<SupplierChoice> SupplierChoices(db::Database& database)
{
    return CompanyEntries(database);
}

// A SPIR as a list offers it.
struct SpirChoice {
    qint32 id = 0;
    QString supplierRef;
    QString description;
};
// Every stored SPIR, by purchase order.
QList<SpirChoice> SpirChoices(db::Database& database);

bool SpirStored(db::Database& database, qint32 spirId);

// What the installation's default values give a new SPIR: the default supplier (only when that company is
// stored; chosen by its id) and the contact person. None when there is no DEFAULTS row.
struct NewSpirDefaults {
    std::optional<qint32> supplierId;
    QString focalPoint;
};
std::optional<NewSpirDefaults> ReadNewSpirDefaults(db::Database& database);

// The session project's caption ("code - name") and operating company; none when no project has the name.
struct ProjectCaption {
    QString project;
    QString operating;
};
std::optional<ProjectCaption> ProjectCaptionOf(db::Database& database, const QString& projectName);

// The names of the spare-part advisors, in alphabetical order.
QStringList AdvisorNames(db::Database& database);

inline const QString SpirWriteFailedMessage =
    QStringLiteral("An error occurred while writing SPIR information to disk, please try again.");

} // namespace quorvel
