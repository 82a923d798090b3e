#pragma once

#include <QString>

namespace quorvel::db {
class Database;
}

// The supplier export: one SPIR written as a supplier exchange file for the client.
namespace quorvel {

// The SPIR that the exchange-file writers write; kept for the whole run.
void SetExportSpirID(qint32 id);
qint32 ExportSpirID();

// What the export takes from the SPIR properties dialog and the overview.
struct SupplierExportInput {
    QString currencyChoice;  // the chosen entry of the currency list: its first three characters are the code
    QString priceAdjustment; // the percentage as typed, in the user's number format
    QString reason;
    QString projectName;
    QString operatingCompany;
};

// Writes the SPIR set by SetExportSpirID as a supplier exchange file at path, records the submission
// in the SPIR's history row and makes the file read-only. newRevision receives the SPIR's revision
// after this export as soon as it is known. The file is written under a temporary name beside path
// and takes its place together with the history row (sys::SafeWrite): after a failure (reported
// here, except a full disk) the result is false, path holds what it held before and the history row
// is unchanged. The SPIR is read under the write lock that the history row is written with, so that a
// SPIR another program has deleted fails with 3021. What a killed export left beside path goes with
// the next export to path.
bool ExportSupplierSpir(db::Database& database, const QString& path, const SupplierExportInput& input,
                        QString& newRevision);

} // namespace quorvel
