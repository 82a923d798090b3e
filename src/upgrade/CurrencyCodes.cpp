/*
 * Changes the currency code kept across the database, either as a mere relabelling or together
 * with the amounts. ReplaceCurrencyCode swaps the code in the tables of kCodeColumns;
 * ConvertCurrency also recalculates supplier prices and then leaves the report rows to
 * ConvertReportRows. Both recalculations go through converted(), so they share its rounding and
 * errors. The caller supplies the rates, as units of a currency per US dollar. Commit is the last
 * step of each transaction, so an exception on the way skips it.
 */
#include "upgrade/CurrencyUpdate.h"
#include "upgrade/Upgrade.h"

#include "app/CApplication.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowReader.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <vector>

namespace quorvel {

namespace {

// The tables that keep a currency code, with the column that holds it.
struct CodeColumn {
    const char* table;
    const char* column;
};
// ReplaceCurrencyCode runs one update per entry. ConvertCurrency names its tables itself, so a
// further currency column has to be added in both places.
constexpr CodeColumn kCodeColumns[] = {
    {"Defaults", "Currency"}, {"HistSPIR", "Hist_Currency"}, {"SpareSuppl", "Currency"},
    {"Spir", "OrgCurrency"},  {"Temp_Report_2", "Currency"},
};

// Names are spliced into the text because a placeholder can stand only for a value. The new code
// is bound first, then the old one: UPDATE Spir SET [OrgCurrency] = ? WHERE [OrgCurrency] = ?.
QString relabelSql(const CodeColumn& c)
{
    return QStringLiteral("UPDATE %1 SET [%2] = ? WHERE [%2] = ?").arg(QLatin1String(c.table), QLatin1String(c.column));
}

// An amount of the old currency in the new one, through the US dollar, rounded half to even. A Null
// amount counts as 0; a text amount is read as a stored number.
double converted(const QVariant& amount, double oldRate, double newRate, int decimals)
{
    const double value = IsNull(amount) ? 0.0 : runtime::StoredDbl(amount);
    // Tested before dividing, even for a zero amount: floating-point division would give infinity
    // or NaN, which the check below would report as an overflow.
    if (oldRate == 0.0)
        throw runtime::Error(runtime::Error::DivisionByZero);
    // An amount of 100 with oldRate 1.6 and newRate 0.8 is 62.5 dollars, then 50.
    const double result = value / oldRate * newRate;
    if (!std::isfinite(result))
        throw runtime::Error(runtime::Error::Overflow);
    return runtime::Round(result, decimals);
}

} // namespace

// Rows are updated singly by PrintID2, as each has its own amounts. TotalSparePrice is rounded to
// whole units, the other two to two decimals; a Null amount is written back as zero.
void ConvertReportRows(db::Database& database, const QString& oldCode, double oldRate, const QString& newCode,
                       double newRate)
{
    // The database must already be owned by a shared_ptr for shared_from_this to work. Called from
    // ConvertCurrency, this transaction begins while the caller's is still open.
    db::Workspace workspace(database.shared_from_this());
    db::TransactionGuard transaction(workspace);
    // The report rows keep their amounts as text, in the point form.
    for (db::Recordset rows = database.openRecordset(QStringLiteral("SELECT PrintID2, UnitPrice, TotalPrice, "
                                                                    "TotalSparePrice FROM Temp_Report_2 WHERE Currency = ?"),
                                                     {oldCode});
         !rows.eof(); rows.moveNext())
        database.execute(QStringLiteral("UPDATE Temp_Report_2 SET [Currency] = ?, [UnitPrice] = ?, [TotalPrice] = ?, "
                                        "[TotalSparePrice] = ? WHERE PrintID2 = ?"),
                         {newCode, runtime::StoredNumberText(converted(rows.field("UnitPrice"), oldRate, newRate, 2)),
                          runtime::StoredNumberText(converted(rows.field("TotalPrice"), oldRate, newRate, 2)),
                          runtime::StoredNumberText(converted(rows.field("TotalSparePrice"), oldRate, newRate, 0)),
                          rows.field("PrintID2")});
    transaction.commit();
}

// Amounts stay as they are, and the old code keeps its row in Currencie.
void ReplaceCurrencyCode(const QString& oldCode, const QString& newCode, const QString& newDescription,
                         const QVariant& newRate, const QVariant& newDate)
{
    db::Database& database = *cdata().dbCurrent;
    db::Workspace workspace(cdata().dbCurrent);
    db::TransactionGuard transaction(workspace);
    // A new code that already has a row keeps its stored description, rate and date; the arguments
    // are then ignored.
    if (database.openRecordset(QStringLiteral("SELECT ISOCODE FROM Currencie WHERE ISOCODE = ?"), {newCode}).eof())
        database.execute(QStringLiteral("INSERT INTO Currencie ([ISOCODE], [DESCRIPTION], [EXCHANGERATE], "
                                        "[CURRENCYDATE]) VALUES (?, ?, ?, ?)"),
                         {newCode, newDescription, newRate, newDate});
    for (const CodeColumn& c : kCodeColumns)
        database.execute(relabelSql(c), {newCode, oldCode});
    transaction.commit();
}

void ConvertCurrency(const QString& oldCode, double oldRate, const QString& newCode, double newRate)
{
    db::Database& database = *cdata().dbCurrent;
    db::Workspace workspace(cdata().dbCurrent);
    db::TransactionGuard transaction(workspace);

    const QVariantList old{oldCode};
    const bool defaults =
        !database.openRecordset(QStringLiteral("SELECT Currency FROM Defaults WHERE Currency = ?"), old).eof();
    const bool history =
        !database.openRecordset(QStringLiteral("SELECT Hist_Currency, SPIRID FROM HistSpir WHERE Hist_Currency = ?"), old)
             .eof();
    // The supplier prices are converted as they are read and written after the read: a database holds
    // millions of them, too many to keep as rows.
    struct Price {
        qint64 id;
        double amount;
    };
    // Only the key and the converted amount are held. A price that cannot be converted throws
    // here, before the first update.
    std::vector<Price> prices;
    for (db::RowReader rows(database,
                            QStringLiteral("SELECT SpareSupplId, SupplPrice FROM SPARESUPPL WHERE SpareSuppl.Currency = ?"),
                            old);
         rows.next();)
        prices.push_back({rows.integer(0), converted(rows.value(1), oldRate, newRate, 2)});
    const bool spirs =
        !database.openRecordset(QStringLiteral("SELECT OrgCurrency FROM Spir WHERE OrgCurrency = ?"), old).eof();

    if (defaults)
        database.execute(QStringLiteral("UPDATE Defaults SET [Currency] = ? WHERE Currency = ?"), {newCode, oldCode});
    for (const Price& price : prices)
        database.execute(QStringLiteral("UPDATE [SpareSuppl] SET [SupplPrice] = ?, [Currency] = ? WHERE [SpareSupplID] = ?"),
                         {price.amount, newCode, price.id});
    if (spirs)
        database.execute(QStringLiteral("UPDATE Spir SET [OrgCurrency] = ? WHERE OrgCurrency = ?"), {newCode, oldCode});
    // History rows take the new rate along with the code, which ReplaceCurrencyCode does not do.
    if (history)
        database.execute(
            QStringLiteral("UPDATE HistSpir SET [Hist_Currency] = ?, [Hist_ExchangeRate] = ? WHERE Hist_Currency = ?"),
            {newCode, newRate, oldCode});
    ConvertReportRows(database, oldCode, oldRate, newCode, newRate);
    transaction.commit();
}

} // namespace quorvel
