#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace quorvel::db {
class Database;
class Workspace;
} // namespace quorvel::db

// What the advice screen reads and writes: the SPIRs to choose from and
// their readiness, the spare-part tree, a line's part and supplier data and quantities, the totals and
// advice rows per equipment, the class tables, and the saves of the supplier's quantities and of the
// stocking inputs.
namespace quorvel {

struct AdviceSpirChoice {
    qint32 spirId = 0;
    QString text; // description + " - " + supplier reference
};
// Every SPIR of the database, by supplier reference.
QList<AdviceSpirChoice> AdviceSpirChoices(db::Database& db);

enum class SpirReadiness { Ready, EquipmentIncomplete, NoSpareParts, PartIncomplete };
// Whether a SPIR can be advised: every equipment has units or an order reference, it has spare parts,
// and the SPIR's supplier record of each part has a price and a delivery time.
SpirReadiness CheckSpirReadiness(db::Database& db, qint32 spirId);
// The message of a refusal; empty for Ready.
QString SpirReadinessMessage(SpirReadiness readiness);
// The SPIR's supplier reference ("" when it has none or the SPIR is not stored).
QString SpirSupplRef(db::Database& db, qint32 spirId);

// The least number of digits of the SPIR's item numbers: "0", "00" or "000" by its SpareItems; empty
// when the SPIR is not stored.
QString SpareItemFormat(db::Database& db, qint32 spirId);
// One use of a SPIR part on an equipment of the SPIR, by part.
struct AdviceTreeLine {
    qint32 sparePartId = 0;
    QString partText; // item number in the item format + " - " + description
    QString imageKey; // the part's icon
    qint32 spareSpirEquipId = 0;
    QString equipText; // model + " - " + type
};
QList<AdviceTreeLine> AdviceTreeLines(db::Database& db, qint32 spirId);

// The data of a line's part and of the SPIR's supplier record of it. A missing part or supplier record
// leaves its member empty; a line without its SPIR line raises the no-current-record error.
struct AdvicePartData {
    QString manufacturer, manufacturerPartNo, description;
};
struct AdviceSupplierData {
    QString price; // as shown: plain text in the user's number format, "" for none
    QString currency;
    std::optional<QString> companyName;
    QString orderNumber, leadTimeType;
    QString deliveryTime; // "" for none
    QString priceDate;    // the user's short date, "" for none
};
struct AdviceLineData {
    qint32 sparePartId = 0;
    std::optional<AdvicePartData> part;
    std::optional<AdviceSupplierData> supplier;
};
AdviceLineData LoadAdviceLineData(db::Database& db, qint32 spareSpirEquipId);

// The part of a line and the SPIR of its equipment; nothing when the line or its equipment is not stored.
struct AdviceLineKey {
    qint32 spirId = 0;
    qint32 sparePartId = 0;
};
std::optional<AdviceLineKey> AdviceLineKeyOf(db::Database& db, qint32 spareSpirEquipId);

// The supplier's three quantities of a part in a SPIR, as the boxes show them (a stored number in the
// user's form, "" for none); nothing without a line.
struct SupplierQuantities {
    QString commissioning, initial, normal;
};
std::optional<SupplierQuantities> LoadSupplierQuantities(db::Database& db, qint32 spirId, qint32 sparePartId);

// One row per equipment of the SPIR that uses the part of the line, with the pieces installed on it.
struct SpareTotalsRow {
    qint32 spareSpirEquipId = 0;
    QString model, type;
    qint32 units = 0;   // the equipment's own units
    qint32 perUnit = 0; // parts per unit
    qint32 pieces = 0;  // over the equipment and its parents
};
QList<SpareTotalsRow> SpareTotalsRows(db::Database& db, qint32 spareSpirEquipId, qint32 spirId);

// One row per equipment of the SPIR that uses the part of the line, for the stocking advice; none when
// the line is not stored.
struct AdviceGridRow {
    qint32 spareSpirEquipId = 0;
    QString model, units, penaltyCost;
    bool hasConsumption = false;
    QString consumption; // the class description, the stored code when it has none, "-" without a class
};
QList<AdviceGridRow> AdviceGridRows(db::Database& db, qint32 spirId, qint32 spareSpirEquipId);

enum class AdviceClass { Consumption, PurchaseCost, LeadTime, PenaltyCost };
struct AdviceClassItem {
    QString text;
    qint32 value = 0;
};
// The rows of a class table in the order the boxes show them.
QList<AdviceClassItem> AdviceClassItems(db::Database& db, AdviceClass table);

// The stored inputs of a line: its equipment's penalty cost and the lead time in days of the SPIR's
// supplier record of its part. missing names the first record not found; later members are then Null.
enum class AdviceInputsMissing { None, Line, Part, Supplier };
struct AdviceInputRecord {
    AdviceInputsMissing missing = AdviceInputsMissing::None;
    QVariant penaltyCost;
    QVariant leadTime;
};
AdviceInputRecord LoadAdviceInputRecord(db::Database& db, qint32 spareSpirEquipId);

// Units of the currency per US dollar; nothing when the currency is not stored.
std::optional<double> ExchangeRateOf(db::Database& db, const QString& isoCode);

// Stores the supplier's quantities of the line's part in its SPIR and marks the line advised, together.
// The quantities are typed in the user's form and stored in the point form. False, with nothing
// stored, when a quantity is not a number at or above 0, the SPIR is gone or the update fails.
bool StoreSupplierQuantities(db::Database& db, db::Workspace& workspace, const AdviceLineKey& line,
                             const SupplierQuantities& quantities);

// The lines of a part in a SPIR (their SpareSpirEquipIDs).
QList<qint32> LinesOfPartInSpir(db::Database& db, qint32 spirId, qint32 sparePartId);

// A row of the stocking-advice grid as it stands: its line, penalty cost and consumption description.
struct AdviceInputRow {
    QString line, penaltyCost, consumption;
};
// Stores each row's consumption class and its equipment's penalty cost (a row whose description names
// no class is skipped), and the lead time of the SPIR's supplier record of the part of line
// spareSpirEquipId, in one transaction. False, with nothing stored, when anything fails.
bool StoreAdviceInputs(db::Database& db, db::Workspace& workspace, const QList<AdviceInputRow>& rows,
                       qint32 spareSpirEquipId, double leadTime);

} // namespace quorvel
