/*
 * Runs the SQL that looks up, compares and writes the rows of a SPIR import. A find method tells
 * whether equipment, a part, a line or a use is stored, and the matching insert or update then
 * writes the line's values under ids the caller supplies. Searches by part number rest on a key
 * from CleanCode, which the inserts and updates store beside the raw number. For an overwritten
 * SPIR, MarkSpirRows must run first, then the updates, which set CheckField back to 0, and
 * DeleteMarkedRows last, because it removes whatever is still marked.
 */
#include "exchange/SupplierImportStore.h"

#include "app/DateHelpers.h"
#include "app/TextHelpers.h"
#include "exchange/ImportRepair.h"
#include "exchange/SupplierImportRecords.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RequireRow.h"
#include "platform/db/RowReader.h"
#include "platform/runtime/Runtime.h"

#include <utility>

namespace quorvel {

namespace {

// A stored value as the change lines show it: Null and "" as "", else its text as it stands.
QString shown(const db::Statement& row, int column)
{
    return NullToString(row.value(column));
}

// A stored catalogue text as the file's texts are read: trimmed, "|" a blank.
QString catalogueText(const db::Statement& row, int column)
{
    // Null has become "" before Trim sees it, so a Null column and an empty one compare alike.
    return SqlStoredText(runtime::Trim(shown(row, column)));
}

// True for a supplier record of the catalogue: a SPIR id of 0 or Null.
bool catalogueRecord(const QVariant& spirId)
{
    // Nz puts 0 in the place of Null before CLng converts the value.
    return runtime::CLng(Nz(spirId, 0)) == 0 || IsNull(spirId);
}

} // namespace

bool SpirHasEquipment(db::Database& database, qint32 spirId)
{
    // A recordset that is at its end right after opening holds no row.
    return !database.openRecordset(QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ?"), {spirId})
                .eof();
}

bool SpirHasSupplierRecords(db::Database& database, qint32 spirId)
{
    // The value read does not matter, so the query selects a constant and stops at the first
    // match.
    return db::RowReader(database, QStringLiteral("SELECT 1 FROM SpareSuppl WHERE SupplSpirID = ? LIMIT 1"), {spirId})
        .next();
}

qint32 HighestSpirLineSupplierId(db::Database& database)
{
    db::RowReader row(database, QStringLiteral("SELECT MAX(SupplierID) FROM SpirSpare"));
    // MAX without GROUP BY yields one row even for an empty table, holding Null, so an empty table
    // goes through integer(); the 0 on the right covers a reader that gives no row at all.
    return row.next() ? qint32(row.integer(0)) : 0;
}

qint32 HighestUsagePartId(db::Database& database)
{
    db::RowReader row(database, QStringLiteral("SELECT MAX(SparePartID) FROM SPARESPIREQUIP"));
    return row.next() ? qint32(row.integer(0)) : 0;
}

// The mark lives in the tables themselves, so it stays until an update method resets it or
// DeleteMarkedRows removes the row. SparePart is not marked: a catalogue part outlives the SPIR
// that uses it.
void MarkSpirRows(db::Database& database, qint32 spirId)
{
    database.execute(QStringLiteral("UPDATE SPIREQUIP SET CheckField = -1 WHERE SPIRID = ?"), {spirId});
    database.execute(QStringLiteral("UPDATE SpirSpare SET CheckField = -1 WHERE SPIRID = ?"), {spirId});
    database.execute(QStringLiteral("UPDATE SpareSuppl SET CheckField = -1 WHERE SupplSpirID = ?"), {spirId});
    // Uses are picked through their equipment's SPIR id. The subquery does not look at CheckField,
    // so it finds the equipment marked just above as well.
    database.execute(QStringLiteral("UPDATE SPARESPIREQUIP SET CheckField = -1 WHERE SPIREQUIPID IN "
                                    "(SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ?)"),
                     {spirId});
}

// The delete is not limited to one SPIR: a row with a nonzero CheckField goes, whichever SPIR it
// belongs to. It must therefore wait until the updates have unmarked the rows to keep. A row with
// 0 or Null in CheckField stays, since Null <> 0 is not true in SQL.
void DeleteMarkedRows(db::Database& database)
{
    // Referring rows go before the rows they refer to: uses before equipment, SPIR lines before
    // supplier records. A table name cannot be bound as a parameter, so it is joined into the text
    // from this fixed list.
    for (const char* table : {"SPARESPIREQUIP", "SpirSpare", "SPIREQUIP", "SpareSuppl"})
        database.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table) +
                         QStringLiteral(" WHERE CheckField <> 0"));
}

SupplierImportStore::SupplierImportStore(db::Database& database) : m_statements(database) {}

std::optional<FoundEquipment> SupplierImportStore::findImportedEquipment(qint32 spirId, const QString& model,
                                                                         const QString& type,
                                                                         std::optional<qint32> parentId)
{
    // Without a parentId the parent condition is left out altogether, so equipment under any
    // parent matches. A parentId of 0 is still a given value and matches only rows whose
    // ParentEquip is 0. The order makes the choice stable: if ids 12 and 15 both match, 12 is
    // returned.
    db::Statement& find =
        parentId ? m_statements("SELECT SPIREQUIPID, ParentEquip FROM SPIREQUIP WHERE SPIRID = ? AND EquipModel = ? "
                                "AND EquipType = ? AND ParentEquip = ? ORDER BY SPIREQUIPID")
                       .bindAll(spirId, model, type, *parentId)
                 : m_statements("SELECT SPIREQUIPID, ParentEquip FROM SPIREQUIP WHERE SPIRID = ? AND EquipModel = ? "
                                "AND EquipType = ? ORDER BY SPIREQUIPID")
                       .bindAll(spirId, model, type);
    return find.first([](const db::Statement& row) {
        return FoundEquipment{runtime::CLng(row.value(0)), runtime::CLng(row.value(1))};
    });
}

// An unknown id gives five empty texts instead of an error, unlike readPartTexts and
// readSupplierTexts, which require their row.
StoredEquipmentTexts SupplierImportStore::readEquipmentTexts(qint32 equipId)
{
    return m_statements("SELECT NumberUnits, EquipOrderRef, EquipType, EquipModel, PathToDoc FROM SPIREQUIP WHERE "
                        "SPIREQUIPID = ?")
        .bindAll(equipId)
        .first([](const db::Statement& row) {
            // The struct is filled by position, so the column order of the SELECT must follow the
            // field order of StoredEquipmentTexts.
            return StoredEquipmentTexts{shown(row, 0), shown(row, 1), shown(row, 2), shown(row, 3), shown(row, 4)};
        })
        .value_or(StoredEquipmentTexts());
}

// CheckField is not named here, so a new row gets the column's default. The bulk flag is stored as
// -1 or 0.
void SupplierImportStore::insertImportedEquipment(qint32 spirId, qint32 equipId, qint32 parentId, qint32 manufacturerId,
                                                  const SupplierPartLine& l)
{
    m_statements("INSERT INTO SPIREQUIP (NumberUnits, EquipOrderRef, EquipType, EquipModel, PathToDoc, EquipManuf, "
                 "SPIRID, SPIREQUIPID, ParentEquip, BulkIndicator) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bindAll(l.numberUnits, l.orderRef, l.equipType, l.equipModel, l.pathToDoc, manufacturerId, spirId, equipId,
                 parentId, l.bulk ? -1 : 0)
        .execute();
}

// SPIRID and ParentEquip are left as stored; moving equipment to another parent is the work of
// repointParentEquipment. Only the equipment row is unmarked: its uses keep their marks until
// updateUsage reaches them.
void SupplierImportStore::updateImportedEquipment(qint32 equipId, qint32 manufacturerId, const SupplierPartLine& l)
{
    m_statements("UPDATE SPIREQUIP SET NumberUnits = ?, EquipOrderRef = ?, EquipType = ?, EquipModel = ?, "
                 "PathToDoc = ?, EquipManuf = ?, CheckField = 0, BulkIndicator = ? WHERE SPIREQUIPID = ?")
        .bindAll(l.numberUnits, l.orderRef, l.equipType, l.equipModel, l.pathToDoc, manufacturerId, l.bulk ? -1 : 0,
                 equipId)
        .execute();
}

void SupplierImportStore::repointParentEquipment(qint32 spirId, qint32 reservedId, qint32 foundId)
{
    // With equal ids the update would write back the value already there.
    if (reservedId == foundId)
        return;
    // With reserved id 40 and found id 12, rows of the SPIR whose ParentEquip is 40 get 12. The
    // last condition spares a row whose own id is 40, so equipment that names itself as parent is
    // not moved.
    m_statements("UPDATE SPIREQUIP SET ParentEquip = ? WHERE SPIRID = ? AND ParentEquip = ? AND SPIREQUIPID <> ?")
        .bindAll(foundId, spirId, reservedId, reservedId)
        .execute();
}

// Serial and tag must both match on the same row; a unit that shares just one of them does not
// count as stored.
bool SupplierImportStore::importedUnitExists(qint32 equipId, const QString& serial, const QString& tag)
{
    return m_statements("SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = ? AND SerialNumber = ? AND "
                        "TAGNumber = ?")
        .bindAll(equipId, serial, tag)
        .exists();
}

void SupplierImportStore::insertImportedUnit(qint32 equipId, const ImportedUnit& unit)
{
    // SerialID_Temp and ParentID receive the file's own numbers, so until they are resolved
    // ParentID must not be read as a stored unit's id. An id of 0 is stored as Null, so units
    // without one do not appear to share unit 0. Serial and tag are bound as they come, just as
    // importedUnitExists binds them when it looks for the unit again.
    m_statements("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, OperatorEquipNumber, "
                 "SerialID_Temp, ParentID) VALUES (?, ?, ?, ?, ?, ?)")
        .bindAll(equipId, unit.serialNumber, unit.tagNumber, db::nullIfEmpty(unit.operatorEquipNumber),
                 db::nullIfZero(unit.fileUnitId), db::nullIfZero(unit.fileParentUnitId))
        .execute();
}

std::optional<KnownPart> SupplierImportStore::findKnownPart(qint32 spirId, qint32 companyId,
                                                            const QString& supplierPartNo, qint32 itemNo)
{
    std::optional<KnownPart> part;
    // DISTINCT folds the repeats the join makes when one supplier record's part has several lines
    // with the item number. Reading stops at two rows, which is enough to know that the match is
    // not unique.
    const int rows =
        m_statements("SELECT DISTINCT SpareSuppl.SpareSupplID, SpareSuppl.SparePartID, SpareSuppl.SupplOrderNumb, "
                     "SpirSpare.SPIRItemNo FROM SpareSuppl, SpirSpare WHERE SpareSuppl.SupplOrderNumbClean = ? AND "
                     "SpareSuppl.CompanyID = ? AND SpareSuppl.SupplSpirID = ? AND SpirSpare.SPIRItemNo = ? AND "
                     "SpirSpare.SparePartID = SpareSuppl.SparePartID")
            .bindAll(CleanCode(supplierPartNo), companyId, spirId, itemNo)
            .rows(
                [&](const db::Statement& row) {
                    // Only the first row is kept. The columns are taken in swapped order because
                    // KnownPart holds the part id before the supplier record id.
                    if (!part)
                        part = KnownPart{runtime::CLng(row.value(1)), runtime::CLng(row.value(0))};
                },
                2);
    // Two matches are reported like none, so an ambiguous part is never updated by guesswork.
    return rows == 1 ? part : std::nullopt;
}

// The warning is due when rows outside the SPIR show more than one pair of part and SPIR, or a
// single pair that is a catalogue record. For a SPIR id other than 0, a catalogue record already
// stored for the checked part itself counts too. Rows with a Null SupplSpirID take no part, since
// Null <> ? is not true in SQL.
bool SupplierImportStore::manufacturerPartNoStored(qint32 spirId, const QString& manufacturerPartNo)
{
    // Most part numbers are new: up to two rows, without the distinct rows' sort, settle those.
    const QString key = CleanCode(manufacturerPartNo);
    // Overwritten by each row, but read only when there was exactly one.
    QVariant last;
    const int some =
        m_statements("SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON SparePart.SparePartID = "
                     "SpareSuppl.SparePartID WHERE SparePart.ManufactOrderNoClean = ? AND SpareSuppl.SupplSpirID <> ? "
                     "LIMIT 2")
            .bindAll(key, spirId)
            .rows([&](const db::Statement& row) { last = row.value(0); });
    // No row gives false. One row is its own distinct result, so its SPIR id alone decides.
    if (some < 2)
        return some == 1 && catalogueRecord(last);
    // The distinct rows: more than one, or one of the catalogue.
    std::optional<bool> firstOfCatalogue;
    // Two plain rows may still be one distinct pair. Part 5 twice under SPIR 7 folds to one pair
    // that is not of the catalogue: false. Part 5 twice under SPIR 0 folds to one catalogue pair:
    // true. Part 5 under SPIRs 7 and 9 stays two: true.
    const int distinct = m_statements("SELECT DISTINCT SparePart.SparePartID, SpareSuppl.SupplSpirID FROM SparePart "
                                      "INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                      "SparePart.ManufactOrderNoClean = ? AND SpareSuppl.SupplSpirID <> ?")
                             .bindAll(key, spirId)
                             .rows(
                                 [&](const db::Statement& row) {
                                     // The first row is enough, since with a second one the count
                                     // alone settles the answer.
                                     if (!firstOfCatalogue)
                                         firstOfCatalogue = catalogueRecord(row.value(1));
                                 },
                                 2);
    return distinct > 1 || firstOfCatalogue.value_or(false);
}

// A single catalogue record does not raise this warning; at least two that differ are needed. With
// spirId 0 the two conditions on SupplSpirID exclude each other, so the answer is false.
bool SupplierImportStore::supplierPartNoInCatalogue(qint32 spirId, const QString& supplierPartNo)
{
    // Fewer than two rows have fewer than two distinct ones: most part numbers end here, without the sort.
    const QString key = CleanCode(supplierPartNo);
    if (m_statements("SELECT SparePartID FROM SpareSuppl WHERE SupplOrderNumbClean = ? AND SupplSpirID <> ? AND "
                     "SupplSpirID = 0 LIMIT 2")
            .bindAll(key, spirId)
            .count() < 2)
        return false;
    // Records count as different when any of the six columns differs. Two records of one part
    // priced 10 and 12 make two rows and give true; two that agree throughout fold to one and give
    // false. The raw number is compared here, so two spellings with the same clean key also count
    // as two.
    return m_statements("SELECT DISTINCT SupplOrderNumb, SupplSpirID, CompanyID, SparePartID, SupplPrice, Currency "
                        "FROM SpareSuppl WHERE SupplOrderNumbClean = ? AND SupplSpirID <> ? AND SupplSpirID = 0")
               .bindAll(key, spirId)
               .count(2) > 1;
}

// Checks 3 and 4: a clean key stored in the other column of parts not bound to the SPIR; due unless
// the only such row is a catalogue record and the SPIR holds exactly one row of the key too (the new
// part's own two records).
bool SupplierImportStore::storedInOtherColumn(qint32 spirId, bool manufacturerColumn, const QString& key)
{
    // A column name cannot be bound, so each pairing of column and SPIR condition has its own
    // text. All four take the key first and the SPIR id second, which lets both calls below bind
    // the same way.
    const auto statement = [&](bool otherSpirs) -> db::Statement& {
        if (manufacturerColumn)
            return otherSpirs ? m_statements("SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON "
                                             "SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                             "SparePart.ManufactOrderNoClean = ? AND SpareSuppl.SupplSpirID <> ?")
                              : m_statements("SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON "
                                             "SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                             "SparePart.ManufactOrderNoClean = ? AND SpareSuppl.SupplSpirID = ?");
        return otherSpirs ? m_statements("SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON "
                                         "SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                         "SpareSuppl.SupplOrderNumbClean = ? AND SpareSuppl.SupplSpirID <> ?")
                          : m_statements("SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON "
                                         "SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                         "SpareSuppl.SupplOrderNumbClean = ? AND SpareSuppl.SupplSpirID = ?");
    };
    // Two rows of other SPIRs are enough to tell.
    QVariant only;
    // The captured SPIR id is meaningful only when exactly one row came back; with two it is
    // merely the last one read.
    const int others =
        statement(true).bindAll(key, spirId).rows([&](const db::Statement& row) { only = row.value(0); }, 2);
    if (others == 0)
        return false;
    // Two rows, or one that belongs to another SPIR such as 7, settle it as due. Only a lone
    // catalogue row goes on to the count below.
    if (others != 1 || runtime::CLng(Nz(only, 0)) != 0)
        return true;
    // Exactly one row in the SPIR pairs with the lone catalogue row and gives false. With none,
    // the catalogue row has no counterpart in the SPIR; with two, the SPIR holds the key more than
    // once. Both give true.
    return statement(false).bindAll(key, spirId).count(2) != 1;
}

bool SupplierImportStore::supplierPartNoStoredAsManufacturerPartNo(qint32 spirId, const QString& supplierPartNo)
{
    // The flag names the column to search, not the kind of number passed: a supplier part number
    // is looked up among the manufacturer part numbers.
    return storedInOtherColumn(spirId, true, CleanCode(supplierPartNo));
}

bool SupplierImportStore::manufacturerPartNoStoredAsSupplierPartNo(qint32 spirId, const QString& manufacturerPartNo)
{
    // The reverse search: false selects the supplier order number column.
    return storedInOtherColumn(spirId, false, CleanCode(manufacturerPartNo));
}

// The two clean columns must be filled with CleanCode, because the duplicate checks compare keys,
// not raw numbers. AdvArtNo is the literal '' in the SQL, so there is one bound value fewer than
// there are columns.
void SupplierImportStore::insertImportedPart(qint32 sparePartId, const SupplierPartLine& l)
{
    m_statements("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, AdvArtNo, Measure, "
                 "ManufactOrderNoClean, Dimension, SparePartMaterial, Hazardous, ShelfLife, UserDef1, UserDef2, "
                 "ManufactClean) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bindAll(sparePartId, l.description, l.origManufacturer, l.manufacturerPartNo, db::nullIfEmpty(l.measure),
                 CleanCode(l.manufacturerPartNo), l.dimension, l.material, l.hazardous, l.shelfLife, l.userDef1,
                 l.userDef2, CleanCode(l.origManufacturer))
        .execute();
}

void SupplierImportStore::insertImportedSupplierRecord(qint32 spareSupplId, qint32 sparePartId, qint32 companyId,
                                                       qint32 spirId, const SupplierPartLine& l, const QDate& date)
{
    // An empty currency is stored as Null; readSupplierTexts turns it back into "", so it still
    // compares equal to an empty text.
    m_statements("INSERT INTO SpareSuppl (SpareSupplID, SupplPrice, SupplOrderNumb, SupplSpareID, SparePartID, "
                 "Currency, SupplDate, CompanyID, SupplOrderNumbClean, LeadTime, LeadTimeType, SupplDelivTime, "
                 "SupplSpirID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bindAll(spareSupplId, l.price, l.supplierPartNo, l.supplierSpareId, sparePartId, db::nullIfEmpty(l.currency),
                 QVariant(date), companyId, CleanCode(l.supplierPartNo), l.leadTime, l.leadTimeType, l.deliveryTime,
                 spirId)
        .execute();
}

// Texts pass through catalogueText here, while the other read and find methods use shown.
// Description and measure are read although updateKnownPart does not write them, so a difference
// in them can be seen but is not stored.
StoredPartTexts SupplierImportStore::readPartTexts(qint32 sparePartId)
{
    return db::requireRow(
        m_statements("SELECT SpareDescr, Manufact, ManufactOrderNo, Measure, Dimension, Hazardous, ShelfLife, "
                     "UserDef1, UserDef2 FROM SparePart WHERE SparePartID = ?")
            .bindAll(sparePartId)
            .first([](const db::Statement& row) {
                return StoredPartTexts{catalogueText(row, 0), catalogueText(row, 1), catalogueText(row, 2),
                                       catalogueText(row, 3), catalogueText(row, 4), catalogueText(row, 5),
                                       catalogueText(row, 6), catalogueText(row, 7), catalogueText(row, 8)};
            }));
}

// The clean keys are rewritten together with the raw values; otherwise later searches would still
// find the part under its old number. The part row is shared, so the change shows in other SPIRs
// that use it. There is no CheckField to reset, as parts are not marked.
void SupplierImportStore::updateKnownPart(qint32 sparePartId, const SupplierPartLine& l)
{
    m_statements("UPDATE SparePart SET Manufact = ?, ManufactOrderNo = ?, Dimension = ?, SparePartMaterial = ?, "
                 "Hazardous = ?, ShelfLife = ?, ManufactOrderNoClean = ?, UserDef1 = ?, UserDef2 = ?, "
                 "ManufactClean = ? WHERE SparePartID = ?")
        .bindAll(l.origManufacturer, l.manufacturerPartNo, l.dimension, l.material, l.hazardous, l.shelfLife,
                 CleanCode(l.manufacturerPartNo), l.userDef1, l.userDef2, CleanCode(l.origManufacturer), sparePartId)
        .execute();
}

StoredSupplierTexts SupplierImportStore::readSupplierTexts(qint32 spareSupplId)
{
    return db::requireRow(m_statements("SELECT SupplOrderNumb, Currency, LeadTime, LeadTimeType, SupplDelivTime, "
                                       "SupplPrice FROM SpareSuppl WHERE SpareSupplID = ?")
                              .bindAll(spareSupplId)
                              .first([](const db::Statement& row) {
                                  return StoredSupplierTexts{shown(row, 0), shown(row, 1), shown(row, 2),
                                                             shown(row, 3), shown(row, 4), shown(row, 5)};
                              }));
}

// The record keeps its part and its SPIR; only the company and the line's values change. Without
// the reset of CheckField, DeleteMarkedRows would remove the record just updated.
void SupplierImportStore::updateKnownSupplierRecord(qint32 spareSupplId, qint32 companyId, const SupplierPartLine& l,
                                                    const QDate& date)
{
    m_statements("UPDATE SpareSuppl SET SupplOrderNumb = ?, SupplOrderNumbClean = ?, SupplSpareID = ?, Currency = ?, "
                 "SupplPrice = ?, LeadTime = ?, LeadTimeType = ?, SupplDelivTime = ?, CompanyID = ?, CheckField = 0, "
                 "SupplDate = ? WHERE SpareSupplID = ?")
        .bindAll(l.supplierPartNo, CleanCode(l.supplierPartNo), l.supplierSpareId, db::nullIfEmpty(l.currency), l.price,
                 l.leadTime, l.leadTimeType, l.deliveryTime, companyId, QVariant(date), spareSupplId)
        .execute();
}

// Part, SPIR and supplier record together identify the line; updateSpirLine uses the same three,
// so it writes the line found here.
std::optional<StoredQuantities> SupplierImportStore::findSpirLine(qint32 spirId, qint32 sparePartId, qint32 supplierId)
{
    return m_statements("SELECT SupplCom, SupplInit, SupplNorm FROM SpirSpare WHERE SparePartID = ? AND SPIRID = ? "
                        "AND SupplierID = ?")
        .bindAll(sparePartId, spirId, supplierId)
        .first([](const db::Statement& row) {
            return StoredQuantities{shown(row, 0), shown(row, 1), shown(row, 2)};
        });
}

void SupplierImportStore::insertSpirLine(qint32 spirId, qint32 sparePartId, qint32 supplierId,
                                         const SupplierPartLine& l, bool duplicate)
{
    // A quantity of "0" is a given value: "2", "0", "5" is complete, while "2", "", "5" is not.
    const bool complete = !l.supplCom.isEmpty() && !l.supplInit.isEmpty() && !l.supplNorm.isEmpty();
    // Only a complete line gets Status -1; otherwise the column is left out and takes its default.
    // Both texts have the same eight parameters in the same order, so one bindAll serves either.
    db::Statement& insert =
        complete ? m_statements("INSERT INTO SpirSpare (SupplCom, SupplInit, SupplNorm, SPIRID, SparePartID, "
                                "SupplierID, SPIRItemNo, Dubbele, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, -1)")
                 : m_statements("INSERT INTO SpirSpare (SupplCom, SupplInit, SupplNorm, SPIRID, SparePartID, "
                                "SupplierID, SPIRItemNo, Dubbele) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bindAll(l.supplCom, l.supplInit, l.supplNorm, spirId, sparePartId, supplierId, l.itemNo, duplicate ? -1 : 0)
        .execute();
}

// Item number, duplicate flag and Status stay as they were inserted; filling in a missing quantity
// here does not set Status.
void SupplierImportStore::updateSpirLine(qint32 spirId, qint32 sparePartId, qint32 supplierId,
                                         const SupplierPartLine& l)
{
    m_statements("UPDATE SpirSpare SET SupplCom = ?, SupplInit = ?, SupplNorm = ?, CheckField = 0 WHERE "
                 "SparePartID = ? AND SPIRID = ? AND SupplierID = ?")
        .bindAll(l.supplCom, l.supplInit, l.supplNorm, sparePartId, spirId, supplierId)
        .execute();
}

// When the part is stored more than once for the equipment, the use with the lowest
// SpareSpirEquipID supplies the old values.
std::optional<StoredUsage> SupplierImportStore::findUsage(qint32 equipId, qint32 sparePartId)
{
    return m_statements("SELECT DrawNo, PosNo, NoPartsEquip FROM SPARESPIREQUIP WHERE SparePartID = ? AND "
                        "SPIREQUIPID = ? ORDER BY SpareSpirEquipID")
        .bindAll(sparePartId, equipId)
        .first([](const db::Statement& row) {
            return StoredUsage{shown(row, 0), shown(row, 1), shown(row, 2)};
        });
}

// Adds a row without looking for an existing one, so findUsage has to be asked first if the pair
// is to stay single.
void SupplierImportStore::insertUsage(qint32 equipId, qint32 sparePartId, const SupplierPartLine& l)
{
    m_statements("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, DrawNo, PosNo, NoPartsEquip, URLTechSpec, "
                 "URLManufDraw, URLTechManual) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .bindAll(equipId, sparePartId, l.drawNo, l.posNo, l.partsPerUnit, l.urlTechSpec, l.urlManufDraw,
                 l.urlTechManual)
        .execute();
}

// The condition is the pair of part and equipment, not a row id, so repeated uses of the pair all
// get the same values and are all unmarked, although findUsage returned only the first.
void SupplierImportStore::updateUsage(qint32 equipId, qint32 sparePartId, const SupplierPartLine& l)
{
    m_statements("UPDATE SPARESPIREQUIP SET DrawNo = ?, PosNo = ?, NoPartsEquip = ?, CheckField = 0, URLTechSpec = ?, "
                 "URLManufDraw = ?, URLTechManual = ? WHERE SparePartID = ? AND SPIREQUIPID = ?")
        .bindAll(l.drawNo, l.posNo, l.partsPerUnit, l.urlTechSpec, l.urlManufDraw, l.urlTechManual, sparePartId,
                 equipId)
        .execute();
}

} // namespace quorvel
