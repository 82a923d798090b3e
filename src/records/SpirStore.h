#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace quorvel::db {
class Database;
class Workspace;
} // namespace quorvel::db

namespace quorvel {

// The input of the new-SPIR window, as typed (after the boxes' own cleaning).
struct NewSpirInput {
    QString projectName;
    QString supplierName;     // the text of the supplier list
    qint32 supplierId = 0;    // COMPANYID, the item data of the chosen supplier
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

inline const QString SpirWriteFailedMessage =
    QStringLiteral("An error occurred while writing SPIR information to disk, please try again.");

} // namespace quorvel
