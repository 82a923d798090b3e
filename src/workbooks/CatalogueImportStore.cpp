/*
 * Writes accepted catalogue rows into the SparePart and SpareSuppl tables and logs what each row
 * changes. WriteCatalogueRow resolves the company, then looks for its supplier record: if there is
 * one, that record and its part are updated, otherwise a part is found or added and gets a new
 * supplier record. Log lines compare the row with the stored values, so logging has to come before
 * the matching UPDATE. One row can touch several tables, which is why the caller's transaction
 * must enclose the whole call. Rows must have passed ValidateCatalogueRow, because the delivery
 * weeks are used here without a check.
 */
#include "workbooks/CatalogueImportStore.h"

#include "app/ImportIdentity.h"
#include "app/ImportLog.h"
#include "app/RecordIdentity.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "spareparts/SpareParts.h"
#include "tables/Tables.h"

namespace quorvel {

namespace {

// A stored value as the change lines show it: its text, or the stand-in for Null and "".
QString Stored(const QVariant& value, const QString& none = QString())
{
    const QString text = NullToString(value);
    return text.isEmpty() ? none : text;
}

// Lets AddPart store a missing unit of measure as NULL instead of an empty text;
// ValidateCatalogueRow allows a row without a unit.
QVariant NullIfEmpty(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void LogIfChanged(ImportLog& log, const QString& label, const QString& stored, const QString& imported)
{
    if (IsValueChanged(stored, imported))
        log.changeLine(label, stored, imported);
}

// The weeks as the Long column holds them.
qint32 StoredWeeks(const CatalogueRow& row)
{
    // The optional is read unchecked; ValidateCatalogueRow refuses a row without a delivery time,
    // so an accepted row has one.
    return runtime::CLng(*row.deliveryWeeks);
}

// Works from the row's own weeks and not from StoredWeeks, so a part of a week still counts
// towards the days although the weeks column holds a whole number.
double RowLeadTimeDays(const CatalogueRow& row)
{
    return runtime::Round(LeadTimeDays(*row.deliveryWeeks, QStringLiteral("Weeks")));
}

// The change lines of a part against the row, in their order; "Minimum Stock" only for a part reached
// through its supplier record.
void LogPartChanges(db::Database& database, qint32 partId, const CatalogueRow& row, ImportLog& log,
                    bool withMinimumStock)
{
    // The fields are read by position below, from 0 for Manufact to 9 for SparePartMaterial, so a
    // column added in the middle of the SELECT shifts the ones after it.
    const db::Recordset part = database.openRecordset(
        QStringLiteral("SELECT Manufact, ManufactOrderNo, Measure, Dimension, Hazardous, ShelfLife, UserDef1, "
                       "UserDef2, MinimalStock, SparePartMaterial FROM SparePart WHERE SparePartID = ?"),
        {partId});
    LogIfChanged(log, QStringLiteral("Manufacturer"), Stored(part.field(0)), row.manufacturer);
    LogIfChanged(log, QStringLiteral("Manufacturer part number"), Stored(part.field(1)), row.manufacturerPartNo);
    LogIfChanged(log, QStringLiteral("Measure"), Stored(part.field(2)), row.unit);
    LogIfChanged(log, QStringLiteral("Dimension"), Stored(part.field(3)), row.dimension);
    LogIfChanged(log, QStringLiteral("Hazardous"), Stored(part.field(4)), row.hazardous);
    LogIfChanged(log, QStringLiteral("ShelfLife"), Stored(part.field(5)), row.shelfLife);
    LogIfChanged(log, QStringLiteral("Field 1"), Stored(part.field(6)), row.userDef1);
    // Compared with an empty text because UpdatePart clears UserDef2; a stored value is thus
    // logged as removed.
    LogIfChanged(log, QStringLiteral("Fields 2"), Stored(part.field(7)), QString());
    if (withMinimumStock)
        LogIfChanged(log, QStringLiteral("Minimum Stock"), Stored(part.field(8)), QStringLiteral("Null"));
    LogIfChanged(log, QStringLiteral("Sparepart Material"), Stored(part.field(9)), row.material);
}

// The row's descriptive values over the stored part; its description and unit stay.
void UpdatePart(db::Database& database, qint32 partId, const CatalogueRow& row)
{
    // The two Clean columns are derived from the values beside them and have to be written in the
    // same statement, or the keys would no longer fit the texts. UserDef2 and the two stock
    // columns are reset because the row carries no values for them.
    database.execute(QStringLiteral("UPDATE SparePart SET Manufact = ?, ManufactClean = ?, ManufactOrderNo = ?, "
                                    "ManufactOrderNoClean = ?, Dimension = ?, SparePartMaterial = ?, Hazardous = ?, "
                                    "ShelfLife = ?, UserDef1 = ?, UserDef2 = '', MinimalStock = NULL, "
                                    "EmergencyStock = NULL WHERE SparePartID = ?"),
                     QVariantList{row.manufacturer, CleanCode(row.manufacturer), row.manufacturerPartNo,
                                  CleanCode(row.manufacturerPartNo), row.dimension, row.material, row.hazardous,
                                  row.shelfLife, row.userDef1, partId});
}

qint32 AddPart(db::Database& database, const CatalogueRow& row)
{
    // The number is taken first because the caller needs it too: AddSupplierRecord links the
    // supplier record to the part through it.
    const qint32 partId = GetNextSparePartID();
    // Sixteen columns take twelve bound values; AdvArtNo, UserDef2 and the two stock columns are
    // literals, so the list below skips them.
    database.execute(
        QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactClean, ManufactOrderNo, "
                       "ManufactOrderNoClean, AdvArtNo, Measure, Dimension, SparePartMaterial, Hazardous, ShelfLife, "
                       "UserDef1, UserDef2, MinimalStock, EmergencyStock) "
                       "VALUES (?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, '', NULL, NULL)"),
        QVariantList{partId, row.description, row.manufacturer, CleanCode(row.manufacturer), row.manufacturerPartNo,
                     CleanCode(row.manufacturerPartNo), NullIfEmpty(row.unit), row.dimension, row.material,
                     row.hazardous, row.shelfLife, row.userDef1});
    // Done for new parts only; a part that was found and updated does not come through here.
    RegisterOriginalManufacturer(database, row.manufacturer);
    return partId;
}

// The part of a row without a catalogue supplier record: the one its manufacturer keys find, brought
// up to the row, or a new one.
qint32 FindOrAddPart(db::Database& database, const CatalogueRow& row, ImportLog& log)
{
    // With both manufacturer fields empty there is nothing to search by, so the row gets a part of
    // its own rather than being matched on empty keys.
    if (row.manufacturer.isEmpty() && row.manufacturerPartNo.isEmpty())
        return AddPart(database, row);
    const std::optional<qint32> found = FindPartByManufacturerKeys(database, row.manufacturer, row.manufacturerPartNo);
    if (!found)
        return AddPart(database, row);
    const qint32 partId = *found;
    // Has to run before UpdatePart, which overwrites the values it compares. The false leaves out
    // the "Minimum Stock" line.
    LogPartChanges(database, partId, row, log, false);
    UpdatePart(database, partId, row);
    return partId;
}

// Links the part to the company. The closing literals fix the lead time type to weeks and
// SupplSpirID to 0, the mark of the catalogue's own record, by which a later import can find it
// again. SupplSpareID holds the part number as text.
void AddSupplierRecord(db::Database& database, qint32 partId, qint32 companyId, const CatalogueRow& row)
{
    database.execute(
        QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpareID, CompanyID, SupplOrderNumb, "
                       "SupplOrderNumbClean, Currency, SupplPrice, SupplDate, SupplDelivTime, LeadTime, LeadTimeType, "
                       "SupplSpirID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Weeks', 0)"),
        QVariantList{GetNextSupplID(), partId, QString::number(partId), companyId, row.supplierPartNo,
                     CleanCode(row.supplierPartNo), row.currency, row.price, runtime::Now().date(), StoredWeeks(row),
                     RowLeadTimeDays(row)});
}

// The old values come from the record as the lookup read it, so they remain available for the log
// whatever the UPDATE does. A stored value that is NULL or empty appears in the log as "-".
void UpdateSupplierRecord(db::Database& database, const CatalogueSupplierRecord& record, const CatalogueRow& row,
                          ImportLog& log)
{
    const QString none = QStringLiteral("-");
    const QString weeks = QString::number(StoredWeeks(row));
    LogIfChanged(log, QStringLiteral("Supplier part number"), Stored(record.supplOrderNumb, none), row.supplierPartNo);
    LogIfChanged(log, QStringLiteral("Currency"), Stored(record.currency, none), row.currency);
    LogIfChanged(log, QStringLiteral("Delivery time (weeks)"), Stored(record.supplDelivTime, none), weeks);
    // The price is compared as text but logged as a number, so LogIfChanged, which takes two
    // texts, is not used. ReadCatalogueRow has already divided it by 100: a cell of 1250 is
    // compared as 12.5.
    const QString storedPrice = Stored(record.supplPrice, none);
    if (IsValueChanged(storedPrice, runtime::CStr(row.price)))
        log.changeLine(QStringLiteral("Supplier price "), storedPrice, row.price);
    // Runs even when no value differs, so SupplDate then still moves to the day of the import.
    database.execute(QStringLiteral("UPDATE SpareSuppl SET SupplOrderNumb = ?, SupplOrderNumbClean = ?, Currency = ?, "
                                    "SupplPrice = ?, SupplDelivTime = ?, LeadTime = ?, SupplDate = ? "
                                    "WHERE SpareSupplID = ?"),
                     QVariantList{row.supplierPartNo, CleanCode(row.supplierPartNo), row.currency, row.price,
                                  StoredWeeks(row), RowLeadTimeDays(row), runtime::Now().date(), record.spareSupplId});
}

} // namespace

CatalogueCodes ReadCatalogueCodes(db::Database& database)
{
    // Units come first and currencies second. Both lists come from the same function, so swapping
    // them would still compile and would check each code against the wrong list.
    return {CodeListCodes(database, CodeList::UnitsOfMeasure), CodeListCodes(database, CodeList::Currencies)};
}

void WriteCatalogueRow(db::Database& database, const CatalogueRow& row, ImportLog& log)
{
    // The company comes first because a supplier part number counts only within its company:
    // "A-100" from two companies makes two supplier records, while importing the row of one of
    // them again updates its record.
    const qint32 companyId = FindOrAddCompany(database, row.companyName);
    const std::optional<CatalogueSupplierRecord> record =
        FindCatalogueSupplierRecord(database, companyId, row.supplierPartNo);
    if (!record) {
        // The part must exist before the supplier record, which stores its number.
        const qint32 partId = FindOrAddPart(database, row, log);
        AddSupplierRecord(database, partId, companyId, row);
        return;
    }
    // From here the supplier record decides which part is meant; the row's manufacturer fields are
    // not used to search, they overwrite those of the linked part.
    LogPartChanges(database, record->sparePartId, row, log, true);
    UpdatePart(database, record->sparePartId, row);
    UpdateSupplierRecord(database, *record, row, log);
}

} // namespace quorvel
