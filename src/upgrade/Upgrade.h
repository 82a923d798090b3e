#pragma once

#include <QString>
#include <QVariant>

// What other subsystems use of the database conversion and upgrade.
namespace quorvel {

// Removes from COMPANY the unreferenced rows that duplicate another company, and writes one line per
// examined row to "CompanyCleanUp.log" in the folder "Patchlogs" (under the folder of the database
// that the version-8 patch backed up in this run, else under the open database's folder).
// showMessages allows the question about an existing log and the closing messages; showProgress the
// progress text of the patch's status window. A legacy Jet file is refused with a message.
// Returns false when an error was reported (the deletions made before it stay), and when the user
// kept an existing log: nothing is written or deleted then, and inside a step of the upgrade, which is
// undone, the user is told so.
bool CompanyCleanUp(bool showMessages, bool showProgress);

// Moves every reference to oldCode onto newCode (DEFAULTS, HistSpir, SpareSuppl, SPIR, Temp_Report_2),
// adding newCode to Currencie with the description, rate and date given when it is missing. No amount
// changes. One transaction: a failure raises and changes nothing.
// A Null rate or date is stored as Null.
void ReplaceCurrencyCode(const QString& oldCode, const QString& newCode, const QString& newDescription,
                         const QVariant& newRate, const QVariant& newDate);

// Moves the same references onto newCode and converts every stored amount (supplier prices, the SPIR
// form's report rows) from oldCode to newCode through the two rates (units per US dollar); the SPIRs'
// client data take newRate. One transaction: a failure (an old rate of 0 with amounts to convert)
// raises and changes nothing.
void ConvertCurrency(const QString& oldCode, double oldRate, const QString& newCode, double newRate);

} // namespace quorvel
