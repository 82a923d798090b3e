/*
 * Reads and writes supplier prices of spare parts and converts all prices of a SPIR into another
 * currency. A supplier record belongs to a part and a SPIR, with SPIR id 0 standing for the
 * catalogue. SavePriceChange and ConvertSpirCurrency each put their writes under one transaction
 * guard and commit as the last step, so an exception on the way takes back the earlier writes too.
 * The conversion finds its SPIR through SpirOfNodeKey and its rates through ExchangeRate.
 */
#include "spareparts/PricingStore.h"

#include "app/DateHelpers.h"
#include "app/OverviewWindow.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/RequireRow.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "tables/Tables.h"

#include <cmath>

namespace quorvel {

std::optional<SupplierPriceRecord> ReadCatalogueSupplier(db::Database& database, qint32 sparePartId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT * FROM [SPARESUPPL] WHERE SparePartId = ? AND SupplSpirID = 0"), {sparePartId});
    if (rs.eof())
        return std::nullopt;
    return SupplierPriceRecord{rs[QStringLiteral("SupplPrice")], rs[QStringLiteral("SupplDelivTime")],
                               rs[QStringLiteral("LeadTimeType")], rs[QStringLiteral("Currency")]};
}

void WriteSupplierPrice(db::Database& database, qint32 sparePartId, qint32 supplSpirId, const TypedPrice& typed,
                        const QDate& today)
{
    // The price is stored as FormatNumberText writes it with two decimals.
    const double price = FormatNumberText(runtime::CDbl(QVariant(typed.price)), 2).toDouble();
    // Both typed texts are converted before the statement runs, so one that is no number throws
    // with nothing written.
    const qint32 deliveryTime = runtime::CLng(QVariant(typed.deliveryTime));
    // Changes an existing record and never adds one; its currency stays as it is.
    database.execute(QStringLiteral("UPDATE [SPARESUPPL] SET [SupplPrice] = ?, [SupplDelivTime] = ?, "
                                    "[SupplDate] = ?, [LeadTimeType] = ? "
                                    "WHERE [SparePartID] = ? AND [SupplSpirID] = ?"),
                     QVariantList{price, deliveryTime, today, runtime::Trim(typed.unit), sparePartId, supplSpirId});
}

void SavePriceChange(db::Workspace& workspace, qint32 sparePartId, qint32 spirId,
                     const std::optional<TypedPrice>& catalogue, const std::optional<TypedPrice>& spir,
                     const QDate& today)
{
    db::Database& database = *workspace.database();
    db::TransactionGuard transaction(workspace);
    if (catalogue)
        WriteSupplierPrice(database, sparePartId, 0, *catalogue, today);
    if (spir) {
        // The SPIR's record goes with its SPIR, which another program may have deleted meanwhile.
        db::requireRows(database, QStringLiteral("SPIR"), QStringLiteral("SPIRID"), {spirId});
        WriteSupplierPrice(database, sparePartId, spirId, *spir, today);
    }
    transaction.commit();
}

// Two kinds of empty come back: no value when the record is missing, and a Null variant when the
// record is there without a date.
std::optional<QVariant> SupplierDate(db::Database& database, qint32 sparePartId, qint32 supplSpirId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SUPPLDATE FROM SPARESUPPL WHERE SPAREPARTID = ? AND SUPPLSPIRID = ?"),
        {sparePartId, supplSpirId});
    if (rs.eof())
        return std::nullopt;
    return rs.field(0);
}

// With 100 at an old rate of 0.8 and a new rate of 1.6, this gives 125 dollars and then 200. It
// does not check for an old rate of 0; ConvertSpirCurrency gets its rates from ExchangeRate, which
// refuses 0.
double ConvertAmount(double amount, double oldRate, double newRate)
{
    return amount / oldRate * newRate;
}

// Only a SPIR's key holds the SPIR id itself. An equipment's key leads to it through its own
// record, a line's key through the equipment the line belongs to.
qint32 SpirOfNodeKey(db::Database& database, const QString& key)
{
    const OverviewKey node = OverviewKey::parse(key);
    const QVariant id = node.id();
    if (node.isSpir())
        return node.id();
    if (node.isEquipment())
        return database
            .openRecordset(QStringLiteral("SELECT * FROM [SPIREQUIP] WHERE [SPIREQUIPID] = ?"),
                           {id})[QStringLiteral("SpirID")]
            .toInt();
    if (node.isSparePartLine())
        return database
            .openRecordset(QStringLiteral("SELECT SE.SPIRID FROM ([SPARESPIREQUIP] AS SSE INNER JOIN [SPIREQUIP] AS SE "
                                          "ON SE.SPIREQUIPID = SSE.SPIREQUIPID) WHERE SSE.SpareSpirEquipID = ?"),
                           {id})
            .field(0)
            .toInt();
    return 0;
}

namespace {

// The exchange rate of a stored currency: units per US dollar. A currency that is not stored has no
// rate (3021); a rate of 0 or Null cannot take part in a conversion.
double ExchangeRate(db::Database& database, const QVariant& isoCode)
{
    const double value = runtime::StoredDbl(StoredCurrency(database, isoCode).rate);
    // Floating-point division by 0 would give infinity or NaN instead of an error, so the zero is
    // turned into one here.
    if (value == 0)
        throw runtime::Error(runtime::Error::DivisionByZero);
    return value;
}

} // namespace

int ConvertSpirCurrency(db::Workspace& workspace, const QString& nodeKey, const QString& isoCode)
{
    db::Database& database = *workspace.database();
    db::TransactionGuard transaction(workspace);
    // The code is taken from the stored currency, so the records receive its stored form and not
    // the caller's text.
    const QString targetCode = StoredCurrency(database, isoCode).isoCode;
    const double newRate = ExchangeRate(database, targetCode);

    const qint32 spirId = SpirOfNodeKey(database, nodeKey);
    const db::Recordset spir =
        database.openRecordset(QStringLiteral("SELECT * FROM [Spir] WHERE [SpirID] = ?"), {spirId});
    // The id comes from the SPIR's row, not from spirId. A key that leads to no SPIR gives 0, and
    // 0 used directly would select the catalogue's records; reading the field of a missing row
    // raises first.
    db::Recordset records = database.openRecordset(QStringLiteral("SELECT * FROM [SpareSuppl] WHERE [SupplSPIRID] = ?"),
                                                   {spir[QStringLiteral("SpirID")]});
    int converted = 0;
    for (; !records.eof(); records.moveNext()) {
        // Looked up for each record, since the records of one SPIR may be in different currencies.
        const double oldRate = ExchangeRate(database, records[QStringLiteral("Currency")]);
        const double amount = ConvertAmount(runtime::StoredDbl(records[QStringLiteral("SupplPrice")]), oldRate, newRate);
        // Catches a result beyond the range of a double before it reaches the database.
        if (!std::isfinite(amount))
            throw runtime::Error(runtime::Error::Overflow);
        database.execute(
            QStringLiteral("UPDATE [SpareSuppl] SET [SupplPrice] = ?, [Currency] = ? WHERE [SpareSupplID] = ?"),
            QVariantList{ToLocaleNumber(amount), targetCode, records[QStringLiteral("SpareSupplId")]});
        ++converted;
    }
    transaction.commit();
    return converted;
}

} // namespace quorvel
