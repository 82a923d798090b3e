/*
 * Moves the Currencie table and everything that refers to it from retired currency codes to their
 * successors. A code is either replaced, with its amounts unchanged, or converted into another
 * currency through the two rates; both ways move the references first and delete the retired row
 * last. The order of the parts matters: descriptions are corrected before a replaced code hands
 * its own on, and CDF is added before ZRN is converted into it.
 */
#include "upgrade/Upgrade.h"
#include "upgrade/UpgradeLog.h"
#include "upgrade/UpgradeSteps.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"

#include <optional>

namespace quorvel {

namespace {

db::Database& Db()
{
    return *cdata().dbCurrent;
}

db::Recordset CurrencyRow(const QString& code)
{
    return Db().openRecordset(QStringLiteral("SELECT * FROM Currencie WHERE ISOCODE = ?"), {code});
}

// The rate of a currency; a missing row raises 3021, a Null rate 94.
double RateOf(const QString& code)
{
    const db::Recordset row = CurrencyRow(code);
    return runtime::StoredDbl(row.field(QStringLiteral("EXCHANGERATE")));
}

void DeleteCurrency(const QString& code)
{
    Db().execute(QStringLiteral("DELETE FROM Currencie WHERE ISOCODE = ?"), {code});
}

// Codes that the table lacks are skipped, so a second run finds nothing to convert. A missing
// target raises an error only when a retired code is there.
void ConvertInto(const QStringList& retired, const QString& target)
{
    std::optional<double> targetRate; // read only when a retired code is there to convert
    for (const QString& code : retired) {
        const db::Recordset row = CurrencyRow(code);
        if (row.eof())
            continue;
        if (!targetRate)
            targetRate = RateOf(target);
        // Rates are units per US dollar: with an old rate of 40 and a target rate of 0.8, an
        // amount of 100 becomes 2.
        ConvertCurrency(code, runtime::StoredDbl(row.field(QStringLiteral("EXCHANGERATE"))), target,
                        *targetRate);
        DeleteCurrency(code);
    }
}

} // namespace

void RetireCurrencyCodes()
{
    const std::pair<const char*, const char*> names[] = {
        {"AED", "UTD. ARAB EM. DIRHAM"}, {"ANG", "NETH. ANTILLE FLORIN"}, {"YUN", "SERBIAN DINAR"},
        {"ROL", "NEW ROMANIAN LEU"},     {"USD", "US.DOLLAR"},
    };
    // Each update has its own error guard, so one that fails does not keep the others from
    // running.
    for (const auto& entry : names)
        IgnoreErrors<db::Error>(lcUpgrade(), [&] {
            Db().execute(QStringLiteral("UPDATE Currencie SET [Description] = ? WHERE ISOCODE = ?"),
                         {QLatin1String(entry.second), QLatin1String(entry.first)});
        });

    // A CDF row that is there already keeps its own rate and date.
    if (CurrencyRow(QStringLiteral("CDF")).eof())
        IgnoreErrors<db::Error>(lcUpgrade(), [] {
            Db().execute(QStringLiteral("INSERT INTO Currencie ([ISOCODE], [DESCRIPTION], [EXCHANGERATE], "
                                        "[CURRENCYDATE]) VALUES ('CDF', 'CONGO DEMOCRATIC FR', ?, ?)"),
                         {560.0, QDate(2007, 11, 1)});
        });

    const std::pair<const char*, const char*> replaced[] = {
        {"ARP", "ARS"}, {"BGL", "BGN"}, {"BRR", "BRL"}, {"YUN", "CSD"}, {"CSK", "CZK"},
        {"MXP", "MXN"}, {"PLZ", "PLN"}, {"ROL", "RON"}, {"RUR", "RUB"},
    };
    for (const auto& [retired, successor] : replaced) {
        // When the successor exists, nothing is moved and the retired row stays.
        if (!CurrencyRow(QLatin1String(successor)).eof())
            continue;
        const db::Recordset row = CurrencyRow(QLatin1String(retired));
        if (row.eof())
            continue;
        // Description, rate and date pass on as stored, so YUN, renamed above, gives CSD the text
        // "SERBIAN DINAR".
        ReplaceCurrencyCode(QLatin1String(retired), QLatin1String(successor),
                            row.field(QStringLiteral("DESCRIPTION")).toString(), row.field(QStringLiteral("EXCHANGERATE")),
                            row.field(QStringLiteral("CURRENCYDATE")));
        DeleteCurrency(QLatin1String(retired));
    }

    // Errors are not passed over from here on: one that is raised ends the upgrade step.
    ConvertInto({"ATS", "BEF", "DEM", "ESP", "FIM", "FRF", "GRD", "IEP", "ITL", "LUF", "NLG", "PTE"}, "EUR");
    ConvertInto({"ZRN"}, "CDF");
}

} // namespace quorvel
