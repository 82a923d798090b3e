/*
 * Writes the values of one part line into SPIREQUIP, SparePart, SpareSuppl, SpirSpare and
 * SPARESPIREQUIP, and reads stored columns back as texts that can be compared with the line. For
 * four of the tables the insert and the update share a bind helper: it binds the common columns
 * first and the ids after them, so both SQL texts must name their columns in that order. The
 * readers replace Null with a fixed text, so a comparison needs no Null case. The two find methods
 * return no value when the row is absent. New ids come from the caller, and no transaction is
 * started here.
 */
#include "exchange/AdvisorImportStore.h"

#include "app/DateHelpers.h"
#include "app/TextHelpers.h"
#include "exchange/AdvisorImportRecords.h"
#include "platform/db/Database.h"
#include "platform/db/RequireRow.h"
#include "platform/runtime/Runtime.h"

#include <utility>

namespace quorvel {

using advisor::AdvisorPartLine;

namespace {

// A text of blanks, or none, as Null.
std::optional<QString> textOrNull(const QString& text)
{
    // Trimming only decides whether there is a text: " kg " is bound with its blanks, while a text
    // of three blanks becomes Null.
    return runtime::Trim(text).isEmpty() ? std::nullopt : std::optional<QString>(text);
}

bool emptyValue(const QVariant& value)
{
    // A text of blanks does not count as empty here; it goes on to the caller, which trims it or
    // keeps it.
    return IsNull(value) || value.toString().isEmpty();
}

// Each column of the row as text: Null or empty as `empty`, any other value as it stands.
QStringList rowTexts(const db::Statement& row, const QString& empty)
{
    QStringList texts;
    for (int i = 0; i < row.columnCount(); ++i) {
        const QVariant value = row.value(i);
        // The value is not trimmed here, unlike in catalogueText, so outer blanks in a stored
        // equipment text stay visible to the comparison.
        texts << (emptyValue(value) ? empty : NullToString(value));
    }
    return texts;
}

// A stored value as the file's texts are read: trimmed, "|" a blank; Null or empty as "0" for the
// number columns and "" for the others.
QString catalogueText(const QVariant& value, bool number)
{
    // The number flag only picks the text for a missing value. ActualStock 0, for instance, is
    // written as Null through nullIfZero and comes back from here as "0", so storing it and
    // reading it again shows no change.
    if (emptyValue(value))
        return number ? QStringLiteral("0") : QString();
    return SqlStoredText(runtime::Trim(NullToString(value)));
}

// The values of the equipment columns, then the rest.
template <class... Rest>
db::Statement& bindEquipment(db::Statement& s, const AdvisorPartLine& l, const AdvisorEquipmentValues& v,
                             const Rest&... rest)
{
    // Thirteen values, matched to the placeholders by position alone. A new column must go into
    // this list and into both SQL texts at the same place, or every later value lands in the wrong
    // column. A manufacturer id of 0 stands for none and is stored as Null, as is a blank
    // classification code.
    return s.bindAll(l.numberUnits, l.orderRef, l.equipType, l.equipModel, l.unitNo, l.penaltyCost, l.pathToDoc,
                     textOrNull(v.classifCode), l.tagNumber, db::nullIfZero(v.manufacturerId), int(l.bulkIndicator),
                     l.equipBoM, l.objType, rest...);
}

// The values of the supplier record's columns, then the rest.
template <class... Rest>
db::Statement& bindSupplier(db::Statement& s, const AdvisorPartLine& l, const AdvisorPartCodes& c, const Rest&... rest)
{
    // Nine values. The ninth is the clean key of the supplier part number, derived from the same
    // line as the number itself, so an insert or update cannot leave the two out of step.
    return s.bindAll(l.price, l.supplierPartNo, textOrNull(l.supplierSpareId), l.deliveryTime, l.leadTime,
                     l.leadTimeType, textOrNull(c.currency), l.supplierDate, CleanCode(l.supplierPartNo), rest...);
}

// The values of the SPIR line's columns, then the rest.
template <class... Rest>
db::Statement& bindSpirLine(db::Statement& s, const AdvisorPartLine& l, const Rest&... rest)
{
    // Twelve values. A blank order quantity is stored as Null, which findAdvisorSpirLine gives
    // back as "".
    return s.bindAll(l.supplCom, l.supplInit, l.supplNorm, l.advCom, l.advInit, l.advNorm, textOrNull(l.orderQnty),
                     l.status, l.itemNo, l.totalUnits, l.ordered, l.spirPartDescription, rest...);
}

// The values of the use's columns, then the rest.
template <class... Rest>
db::Statement& bindUsage(db::Statement& s, const AdvisorPartLine& l, const QString& partIndicator, const Rest&... rest)
{
    // Seven values; the ids that follow are the same two in the same order for the insert and the
    // update.
    return s.bindAll(l.drawNo, l.posNo, l.partsPerUnit, textOrNull(partIndicator), l.urlTechSpec, l.urlManufDraw,
                     l.urlTechManual, rest...);
}

} // namespace

void AddObjectType(db::Database& database, const QString& code, const QString& text)
{
    // Runs directly on the database, as a free function has no prepared statements to draw on. It
    // does not look for an existing row, so the caller has to know that the code is new.
    database.execute(QStringLiteral("INSERT INTO ObjectType (ObjType, ObjText) VALUES (?, ?)"), {code, text});
}

AdvisorImportStore::AdvisorImportStore(db::Database& database) : m_statements(database) {}

void AdvisorImportStore::insertAdvisorEquipment(qint32 equipId, qint32 parentId, const AdvisorPartLine& line,
                                                const AdvisorEquipmentValues& values)
{
    db::Statement& insert =
        m_statements("INSERT INTO SPIREQUIP (NumberUnits, EquipOrderRef, EquipType, EquipModel, UnitNo, PenaltyCost, "
                     "PathToDoc, ClassifCode, TagNumber, EquipManuf, BulkIndicator, EquipBoM, ObjectType, EquipmentNo, "
                     "SPIRID, SPIREQUIPID, ParentEquip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?)");
    // EquipmentNo is a literal '' in the SQL and takes no placeholder, so the three values after
    // the shared ones fall on SPIRID, SPIREQUIPID and ParentEquip.
    bindEquipment(insert, line, values, values.spirId, equipId, parentId).execute();
}

QStringList AdvisorImportStore::readAdvisorEquipmentTexts(qint32 equipId)
{
    // Reads eleven columns, fewer than the update writes: TagNumber and BulkIndicator are missing,
    // so a change in those two alone does not show in these texts. EquipManuf comes back as the
    // text of the company id, or "-" where id 0 was stored as Null.
    return db::requireRow(
        m_statements("SELECT NumberUnits, EquipOrderRef, EquipType, EquipModel, UnitNo, PenaltyCost, PathToDoc, "
                     "ClassifCode, EquipManuf, EquipBoM, ObjectType FROM SPIREQUIP WHERE SPIREQUIPID = ?")
            .bindAll(equipId)
            .first([](const db::Statement& row) { return rowTexts(row, QStringLiteral("-")); }));
}

void AdvisorImportStore::updateAdvisorEquipment(qint32 equipId, const AdvisorPartLine& line,
                                                const AdvisorEquipmentValues& values)
{
    db::Statement& update =
        m_statements("UPDATE SPIREQUIP SET NumberUnits = ?, EquipOrderRef = ?, EquipType = ?, EquipModel = ?, "
                     "UnitNo = ?, PenaltyCost = ?, PathToDoc = ?, ClassifCode = ?, TagNumber = ?, EquipManuf = ?, "
                     "BulkIndicator = ?, EquipBoM = ?, ObjectType = ?, EquipmentNo = '', SPIRID = ?, CheckField = 0 "
                     "WHERE SPIREQUIPID = ?");
    // Only two values follow the shared ones, SPIRID and the id of the WHERE clause. A SPIR id of
    // 0 becomes Null here.
    bindEquipment(update, line, values, db::nullIfZero(values.spirId), equipId).execute();
}

bool AdvisorImportStore::otherPartWithManufacturerPartNo(const QString& manufacturerPartNo, qint32 sparePartId)
{
    // Compares clean keys, which the part insert and update fill with the same CleanCode, so
    // spellings that reduce to one key count as the same number. With an id that no row has, the
    // search covers the whole table.
    return m_statements("SELECT SparePartID FROM SparePart WHERE ManufactOrderNoClean = ? AND SparePartID <> ?")
        .bindAll(CleanCode(manufacturerPartNo), sparePartId)
        .exists();
}

void AdvisorImportStore::insertAdvisorPart(qint32 sparePartId, const AdvisorPartLine& l, const AdvisorPartCodes& c)
{
    db::Statement& insert =
        m_statements("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, MinimalStock, "
                     "ActualStock, TypeIndicator, AdvArtNo, Measure, ManufactOrderNoClean, Dimension, "
                     "SparePartMaterial, Hazardous, ShelfLife, UserDef1, UserDef2, ManufactClean, Material, "
                     "EmergencyStock) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The order differs from that of updateAdvisorPart: the id is first here and last there,
    // Measure is ninth here and sixteenth there. A new column must be placed in each list
    // separately.
    insert
        .bindAll(sparePartId, l.description, l.origManufacturer, l.manufacturerPartNo, l.minimalStock,
                 db::nullIfZero(l.actualStock), textOrNull(c.typeIndicator), l.advArtNo, textOrNull(c.measure),
                 CleanCode(l.manufacturerPartNo), l.dimension, l.sparePartMaterial, l.hazardous, l.shelfLife,
                 l.userDef1, l.userDef2, CleanCode(l.origManufacturer), textOrNull(c.material), l.emergencyStock)
        .execute();
}

void AdvisorImportStore::insertAdvisorSupplierRecord(qint32 spareSupplId, qint32 sparePartId, qint32 companyId,
                                                     qint32 spirId, const AdvisorPartLine& line,
                                                     const AdvisorPartCodes& codes)
{
    db::Statement& insert =
        m_statements("INSERT INTO SpareSuppl (SupplPrice, SupplOrderNumb, SupplSpareID, SupplDelivTime, LeadTime, "
                     "LeadTimeType, Currency, SupplDate, SupplOrderNumbClean, SpareSupplID, SparePartID, CompanyID, "
                     "SupplSpirID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The SPIR id is bound as it is, so the catalogue's own record holds 0 in SupplSpirID and not
    // Null.
    bindSupplier(insert, line, codes, spareSupplId, sparePartId, companyId, spirId).execute();
}

QStringList AdvisorImportStore::readAdvisorPartTexts(qint32 sparePartId)
{
    return db::requireRow(
        m_statements("SELECT SpareDescr, Manufact, ManufactOrderNo, AdvArtNo, Measure, Dimension, Hazardous, "
                     "ShelfLife, UserDef1, UserDef2, Material, TypeIndicator, MinimalStock, ActualStock FROM SparePart "
                     "WHERE SparePartID = ?")
            .bindAll(sparePartId)
            .first([](const db::Statement& row) {
                QStringList texts;
                // Positions 12 and 13 are MinimalStock and ActualStock, the two number columns; a
                // column added before them moves this limit. SparePartMaterial and EmergencyStock
                // are written by the update but not read here.
                for (int i = 0; i < row.columnCount(); ++i)
                    texts << catalogueText(row.value(i), i >= 12);
                return texts;
            }));
}

void AdvisorImportStore::updateAdvisorPart(qint32 sparePartId, const AdvisorPartLine& l, const AdvisorPartCodes& c)
{
    db::Statement& update =
        m_statements("UPDATE SparePart SET SpareDescr = ?, Manufact = ?, ManufactOrderNo = ?, AdvArtNo = ?, "
                     "Dimension = ?, SparePartMaterial = ?, Hazardous = ?, ShelfLife = ?, ManufactOrderNoClean = ?, "
                     "UserDef1 = ?, UserDef2 = ?, ManufactClean = ?, Material = ?, MinimalStock = ?, ActualStock = ?, "
                     "Measure = ?, TypeIndicator = ?, EmergencyStock = ? WHERE SparePartID = ?");
    // Both clean keys are derived again from the line, so otherPartWithManufacturerPartNo finds
    // the part under its new number and no longer under the old one.
    update
        .bindAll(l.description, l.origManufacturer, l.manufacturerPartNo, l.advArtNo, l.dimension, l.sparePartMaterial,
                 l.hazardous, l.shelfLife, CleanCode(l.manufacturerPartNo), l.userDef1, l.userDef2,
                 CleanCode(l.origManufacturer), textOrNull(c.material), l.minimalStock, db::nullIfZero(l.actualStock),
                 textOrNull(c.measure), textOrNull(c.typeIndicator), l.emergencyStock, sparePartId)
        .execute();
}

StoredAdvisorSupplier AdvisorImportStore::readAdvisorSupplierTexts(qint32 spareSupplId)
{
    return db::requireRow(
        m_statements("SELECT SupplPrice, SupplOrderNumb, SupplDelivTime, LeadTime, LeadTimeType, Currency, SupplDate "
                     "FROM SpareSuppl WHERE SpareSupplID = ?")
            .bindAll(spareSupplId)
            .first([](const db::Statement& row) {
                const QVariant date = row.value(6);
                // The members are filled by position, so the SELECT, this list and
                // StoredAdvisorSupplier must keep one order. The date goes through FormatDateYMD
                // to get the form of the file's dates, after a test for Null. SupplSpareID is
                // rewritten by the update but not read here.
                return StoredAdvisorSupplier{catalogueText(row.value(0), true),
                                             catalogueText(row.value(1), false),
                                             catalogueText(row.value(2), true),
                                             catalogueText(row.value(3), true),
                                             catalogueText(row.value(4), false),
                                             catalogueText(row.value(5), false),
                                             emptyValue(date) ? QString() : FormatDateYMD(date)};
            }));
}

void AdvisorImportStore::updateAdvisorSupplierRecord(qint32 spareSupplId, const AdvisorPartLine& line,
                                                     const AdvisorPartCodes& codes)
{
    db::Statement& update =
        m_statements("UPDATE SpareSuppl SET SupplPrice = ?, SupplOrderNumb = ?, SupplSpareID = ?, SupplDelivTime = ?, "
                     "LeadTime = ?, LeadTimeType = ?, Currency = ?, SupplDate = ?, SupplOrderNumbClean = ?, "
                     "CheckField = 0 WHERE SpareSupplID = ?");
    // CheckField = 0 is a literal, so the one value after the shared nine falls on the WHERE
    // placeholder.
    bindSupplier(update, line, codes, spareSupplId).execute();
}

std::optional<QStringList> AdvisorImportStore::findAdvisorSpirLine(qint32 spirId, qint32 sparePartId, qint32 supplierId)
{
    // Part, SPIR and supplier together identify a line: the same part from two suppliers on one
    // SPIR has two lines, each found and updated separately.
    return m_statements("SELECT SupplCom, SupplInit, SupplNorm, AdvCom, AdvInit, AdvNorm, SPIRItemNo, OrderQnty, "
                        "TotalUnits, Ordered, sparepartdescr FROM SpirSpare WHERE SparePartID = ? AND SPIRID = ? AND "
                        "SupplierID = ?")
        .bindAll(sparePartId, spirId, supplierId)
        .first([](const db::Statement& row) {
            QStringList texts;
            // Positions 6 and 8 are SPIRItemNo and TotalUnits. OrderQnty, at 7, is treated as a
            // text, so Null gives "" and not "0".
            for (int i = 0; i < row.columnCount(); ++i)
                texts << catalogueText(row.value(i), i == 6 || i == 8);
            const QVariant ordered = row.value(9);
            // Replaces the text the loop has put at position 9, because a date has to be compared
            // as "yyyy/mm/dd" and not in the form its plain text conversion gives.
            texts[9] = emptyValue(ordered) ? QString() : FormatDateYMD(ordered);
            return texts;
        });
}

void AdvisorImportStore::insertAdvisorSpirLine(qint32 spirId, qint32 sparePartId, qint32 supplierId,
                                               const AdvisorPartLine& line, bool duplicate)
{
    db::Statement& insert =
        m_statements("INSERT INTO SpirSpare (SupplCom, SupplInit, SupplNorm, AdvCom, AdvInit, AdvNorm, OrderQnty, "
                     "Status, SPIRItemNo, TotalUnits, Ordered, sparepartdescr, SPIRID, SparePartID, SupplierID, "
                     "CheckField, Dubbele) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
    // The duplicate mark uses -1 for yes and 0 for no. It is set only here, as the update leaves
    // Dubbele alone.
    bindSpirLine(insert, line, spirId, sparePartId, supplierId, duplicate ? -1 : 0).execute();
}

void AdvisorImportStore::updateAdvisorSpirLine(qint32 spirId, qint32 sparePartId, qint32 supplierId,
                                               const AdvisorPartLine& line)
{
    db::Statement& update =
        m_statements("UPDATE SpirSpare SET SupplCom = ?, SupplInit = ?, SupplNorm = ?, AdvCom = ?, AdvInit = ?, "
                     "AdvNorm = ?, OrderQnty = ?, Status = ?, SPIRItemNo = ?, TotalUnits = ?, Ordered = ?, "
                     "sparepartdescr = ?, CheckField = 0 WHERE SparePartID = ? AND SPIRID = ? AND SupplierID = ?");
    // The part id comes before the SPIR id, the reverse of the insert, because the WHERE clause
    // names them so. All three ids are qint32, so a swap would compile and address a different
    // line.
    bindSpirLine(update, line, sparePartId, spirId, supplierId).execute();
}

std::optional<QStringList> AdvisorImportStore::findAdvisorUsage(qint32 equipId, qint32 sparePartId)
{
    // When the equipment has several uses of the part, the order makes the one with the lowest
    // SpareSpirEquipID the row that is compared. The three URL columns are written but not read.
    return m_statements("SELECT DrawNo, PosNo, NoPartsEquip, PartIndic FROM SPARESPIREQUIP WHERE SparePartID = ? AND "
                        "SPIREQUIPID = ? ORDER BY SpareSpirEquipID")
        .bindAll(sparePartId, equipId)
        .first([](const db::Statement& row) {
            QStringList texts;
            for (int i = 0; i < row.columnCount(); ++i) {
                const QVariant value = row.value(i);
                // Trimmed as in catalogueText but with "-" for a missing value, so a blank part
                // indicator, stored as Null, comes back as "-".
                texts << (emptyValue(value) ? QStringLiteral("-") : SqlStoredText(runtime::Trim(NullToString(value))));
            }
            return texts;
        });
}

void AdvisorImportStore::insertAdvisorUsage(qint32 equipId, qint32 sparePartId, const AdvisorPartLine& line,
                                            const QString& partIndicator)
{
    db::Statement& insert =
        m_statements("INSERT INTO SPARESPIREQUIP (DrawNo, PosNo, NoPartsEquip, PartIndic, URLTechSpec, URLManufDraw, "
                     "URLTechManual, SPIREQUIPID, SparePartID, CheckField) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    bindUsage(insert, line, partIndicator, equipId, sparePartId).execute();
}

void AdvisorImportStore::updateAdvisorUsage(qint32 equipId, qint32 sparePartId, const AdvisorPartLine& line,
                                            const QString& partIndicator)
{
    db::Statement& update =
        m_statements("UPDATE SPARESPIREQUIP SET DrawNo = ?, PosNo = ?, NoPartsEquip = ?, PartIndic = ?, "
                     "URLTechSpec = ?, URLManufDraw = ?, URLTechManual = ?, CheckField = 0 WHERE SPIREQUIPID = ? AND "
                     "SparePartID = ?");
    // The key is the pair of ids and not SpareSpirEquipID, so each use row of this part on this
    // equipment receives the line's values.
    bindUsage(update, line, partIndicator, equipId, sparePartId).execute();
}

} // namespace quorvel
