#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace quorvel::db {
class Database;
class Workspace;
} // namespace quorvel::db

// The statements behind the spare-part price change and the conversion of a SPIR's prices into
// another currency.
namespace quorvel {

// What the price change and the currency conversion say when their transaction was rolled back.
inline const QString PricingWriteFailedMessage =
    QStringLiteral("An error ocurred while writing data to the database, please try again");

// Price, delivery time, its unit and currency of one supplier record, as stored.
struct SupplierPriceRecord {
    QVariant price;
    QVariant deliveryTime;
    QVariant leadTimeType;
    QVariant currency;
};

// The catalogue's supplier record of a part (SupplSpirID 0); none when the part has none.
std::optional<SupplierPriceRecord> ReadCatalogueSupplier(db::Database& database, qint32 sparePartId);

// A price, delivery time and delivery-time unit as the user typed them.
struct TypedPrice {
    QString price;
    QString deliveryTime;
    QString unit;
};

// Writes one changed side of the price change into the supplier record (sparePartId, supplSpirId):
// the price read in the user's locale and rounded to two decimals, the delivery time as a whole number,
// the unit trimmed and `today` as the supplier date. Throws runtime::Error for a price or delivery time
// that is no number (an empty one too) and db::Error for a refused statement.
void WriteSupplierPrice(db::Database& database, qint32 sparePartId, qint32 supplSpirId, const TypedPrice& typed,
                        const QDate& today);

// Both sides of a price change in one transaction of the workspace: the catalogue record when
// `catalogue` is given, then the SPIR's record when `spir` is given. On an error nothing is written and
// the error is passed on: 3021 when the SPIR of the SPIR's record is gone.
void SavePriceChange(db::Workspace& workspace, qint32 sparePartId, qint32 spirId,
                     const std::optional<TypedPrice>& catalogue, const std::optional<TypedPrice>& spir,
                     const QDate& today);

// SUPPLDATE of the supplier record (sparePartId, supplSpirId); none when there is no such record.
std::optional<QVariant> SupplierDate(db::Database& database, qint32 sparePartId, qint32 supplSpirId);

// amount / oldRate * newRate: an amount in the old currency turned into US dollars and then into the
// new currency (rates are units of a currency per US dollar).
double ConvertAmount(double amount, double oldRate, double newRate);

// The SPIR of an overview node: "S" + SPIRID, "E" + SPIREQUIPID, "A" + SpareSpirEquipID; 0 for any
// other key. Raises 3021 for an equipment or line that is not stored.
qint32 SpirOfNodeKey(db::Database& database, const QString& key);

// Converts every supplier record of the SPIR of the overview node `nodeKey` into the currency isoCode,
// in one transaction: price / old rate * new rate rounded to two decimals, and the new code. Any record
// that cannot be converted (no price, a currency that is not stored, a rate of 0 or Null, a result out
// of range), an unknown SPIR or target currency, or a refused statement raises and leaves every price
// as it was. Returns the number of records converted.
int ConvertSpirCurrency(db::Workspace& workspace, const QString& nodeKey, const QString& isoCode);

} // namespace quorvel
