#pragma once

#include <QString>

namespace quorvel {

namespace db {
class Database;
}

// Loads the exchange rates of the currency table from the workbook at path (first sheet: "SWIFT CODE",
// "CURRENCY", "EXCHANGE RATE" in A1:C1, the date of all rates in D1, one currency a row from row 2),
// retiring the codes the euro and CDF replaced and naming the currencies left without a rate and the
// workbook's unknown currencies. Every rate is read first: a rate that is no number or 0 changes
// nothing. The retired codes are converted first, statement by statement as the user answers their
// questions (no question holds the database), and stay converted when the update stops later; the
// rates then load in one transaction, which an error undoes. False only for a workbook without the
// header. The progress window ("frmProgress") stays open for the caller to unload.
bool StartUpdateCurrencies(const QString& path);

// Whether the retired code is out of use where it matters, asking before it converts SPIR data into
// newCode; false when it stopped the update (the user has been told why).
bool CheckObsoleteCurrency(const QString& oldCode, const QString& oldDescription, double oldRate,
                           const QString& newCode, double newRate);

// Converts the SPIR form's report rows of oldCode into newCode (unit and total prices to 2 decimals, the
// total spare price to whole units), in one transaction (a level of the caller's when one is open).
void ConvertReportRows(db::Database& database, const QString& oldCode, double oldRate, const QString& newCode,
                       double newRate);

} // namespace quorvel
