#pragma once

#include <QString>

namespace quorvel::db {
class Database;
}

// The advisor export: one SPIR written as an advisor exchange-file group (exchange/AdvisorRecords.h).
namespace quorvel {

// What the export takes from the SPIR properties dialog and the overview.
struct AdvisorExportInput {
    QString currencyChoice;  // the chosen entry of the currency list: its first three characters are the code
    QString priceAdjustment; // the percentage as typed, in the user's number format
    QString reason;
    bool keepCurrency = false; // "Do not change": parts keep their own currency, the file the SPIR's
    QString operatingCompany;
};

// Writes the SPIR set by SetExportSpirID as one advisor group at path; with append the group is added
// after what the file holds (a missing file is made), beginning with an empty line. The file is
// written beside path and takes its place when complete: after a failure path holds what it held
// before. Reads the database only. A full disk gives false without a message; any other error shows
// "Error " + number + " in ExportAdvisorSpir: " + description and gives false. A part use whose part
// has no supplier record bound to the SPIR, no line in the SPIR or no supplier company stops the
// export (3021), as does a code without its row in the classifications, material groups, spare-part
// indicators or original manufacturers (a part without original manufacturer has an empty code).
bool ExportAdvisorSpir(db::Database& database, const QString& path, const AdvisorExportInput& input, bool append);

} // namespace quorvel
