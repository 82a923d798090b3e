#include "exchange/SupplierImportStore.h"

#include "app/DateHelpers.h"
#include "app/TextHelpers.h"
#include "exchange/SupplierImportRecords.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowReader.h"
#include "platform/runtime/Runtime.h"

namespace quorvel {

namespace {

// The rows a query answers, as many as there are.
int rowCount(db::Database& database, const QString& sql, const QVariantList& params)
{
    db::Recordset rs = database.openRecordset(sql, params);
    if (rs.eof())
        return 0;
    rs.moveLast();
    return rs.recordCount();
}

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A stored value as the change lines show it: Null and "" as "", else its text as it stands.
QString shown(const db::Recordset& rs, const char* field)
{
    return NullToString(rs.field(QString::fromLatin1(field)));
}

// A stored catalogue text as the file's texts are read: trimmed, "|" a blank.
QString catalogueText(const db::Recordset& rs, const char* field)
{
    return SqlStoredText(runtime::Trim(shown(rs, field)));
}

// Checks 3 and 4: a clean key stored in the other column of parts not bound to the SPIR; due unless
// the only such row is a catalogue record and the SPIR holds exactly one row of the key too (the new
// part's own two records).
bool storedInOtherColumn(db::Database& database, qint32 spirId, const QString& column, const QString& key)
{
    const QString sql = QStringLiteral("SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON "
                                       "SparePart.SparePartID = SpareSuppl.SparePartID WHERE ") +
                        column + QStringLiteral(" = ? AND SpareSuppl.SupplSpirID ");
    db::Recordset others = database.openRecordset(sql + QStringLiteral("<> ?"), {key, spirId});
    if (others.eof())
        return false;
    others.moveLast();
    if (others.recordCount() != 1 || runtime::CLng(Nz(others.field(0), 0)) != 0)
        return true;
    return rowCount(database, sql + QStringLiteral("= ?"), {key, spirId}) != 1;
}

} // namespace

bool SpirHasEquipment(db::Database& database, qint32 spirId)
{
    return !database.openRecordset(QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ?"), {spirId})
                .eof();
}

bool SpirHasSupplierRecords(db::Database& database, qint32 spirId)
{
    return db::RowReader(database, QStringLiteral("SELECT 1 FROM SpareSuppl WHERE SupplSpirID = ? LIMIT 1"), {spirId})
        .next();
}

qint32 HighestSpirLineSupplierId(db::Database& database)
{
    db::RowReader row(database, QStringLiteral("SELECT MAX(SupplierID) FROM SpirSpare"));
    return row.next() ? qint32(row.integer(0)) : 0;
}

qint32 HighestUsagePartId(db::Database& database)
{
    db::RowReader row(database, QStringLiteral("SELECT MAX(SparePartID) FROM SPARESPIREQUIP"));
    return row.next() ? qint32(row.integer(0)) : 0;
}

void MarkSpirRows(db::Database& database, qint32 spirId)
{
    database.execute(QStringLiteral("UPDATE SPIREQUIP SET CheckField = -1 WHERE SPIRID = ?"), {spirId});
    database.execute(QStringLiteral("UPDATE SpirSpare SET CheckField = -1 WHERE SPIRID = ?"), {spirId});
    database.execute(QStringLiteral("UPDATE SpareSuppl SET CheckField = -1 WHERE SupplSpirID = ?"), {spirId});
    database.execute(QStringLiteral("UPDATE SPARESPIREQUIP SET CheckField = -1 WHERE SPIREQUIPID IN "
                                    "(SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ?)"),
                     {spirId});
}

void DeleteMarkedRows(db::Database& database)
{
    for (const char* table : {"SPARESPIREQUIP", "SpirSpare", "SPIREQUIP", "SpareSuppl"})
        database.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table) +
                         QStringLiteral(" WHERE CheckField <> 0"));
}

std::optional<FoundEquipment> FindImportedEquipment(db::Database& database, qint32 spirId, const QString& model,
                                                    const QString& type, std::optional<qint32> parentId)
{
    QString sql = QStringLiteral("SELECT SPIREQUIPID, ParentEquip FROM SPIREQUIP WHERE SPIRID = ? AND EquipModel = ? "
                                 "AND EquipType = ?");
    QVariantList params{spirId, model, type};
    if (parentId) {
        sql += QStringLiteral(" AND ParentEquip = ?");
        params << *parentId;
    }
    const db::Recordset rs = database.openRecordset(sql + QStringLiteral(" ORDER BY SPIREQUIPID"), params);
    if (rs.eof())
        return std::nullopt;
    return FoundEquipment{runtime::CLng(rs.field(0)), runtime::CLng(rs.field(1))};
}

StoredEquipmentTexts ReadEquipmentTexts(db::Database& database, qint32 equipId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT NumberUnits, EquipOrderRef, EquipType, EquipModel, PathToDoc FROM SPIREQUIP WHERE "
                       "SPIREQUIPID = ?"),
        {equipId});
    if (rs.eof())
        return {};
    return {shown(rs, "NumberUnits"), shown(rs, "EquipOrderRef"), shown(rs, "EquipType"), shown(rs, "EquipModel"),
            shown(rs, "PathToDoc")};
}

void InsertImportedEquipment(db::Database& database, qint32 spirId, qint32 equipId, qint32 parentId,
                             qint32 manufacturerId, const SupplierPartLine& l)
{
    database.execute(QStringLiteral("INSERT INTO SPIREQUIP (NumberUnits, EquipOrderRef, EquipType, EquipModel, "
                                    "PathToDoc, EquipManuf, SPIRID, SPIREQUIPID, ParentEquip, BulkIndicator) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {l.numberUnits, l.orderRef, l.equipType, l.equipModel, l.pathToDoc, manufacturerId, spirId,
                      equipId, parentId, l.bulk ? -1 : 0});
}

void UpdateImportedEquipment(db::Database& database, qint32 equipId, qint32 manufacturerId, const SupplierPartLine& l)
{
    database.execute(
        QStringLiteral("UPDATE SPIREQUIP SET NumberUnits = ?, EquipOrderRef = ?, EquipType = ?, "
                       "EquipModel = ?, PathToDoc = ?, EquipManuf = ?, CheckField = 0, "
                       "BulkIndicator = ? WHERE SPIREQUIPID = ?"),
        {l.numberUnits, l.orderRef, l.equipType, l.equipModel, l.pathToDoc, manufacturerId, l.bulk ? -1 : 0, equipId});
}

void RepointParentEquipment(db::Database& database, qint32 spirId, qint32 reservedId, qint32 foundId)
{
    if (reservedId == foundId)
        return;
    database.execute(QStringLiteral("UPDATE SPIREQUIP SET ParentEquip = ? WHERE SPIRID = ? AND ParentEquip = ? AND "
                                    "SPIREQUIPID <> ?"),
                     {foundId, spirId, reservedId, reservedId});
}

std::optional<KnownPart> FindKnownPart(db::Database& database, qint32 spirId, qint32 companyId,
                                       const QString& supplierPartNo, qint32 itemNo)
{
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT DISTINCT SpareSuppl.SpareSupplID, SpareSuppl.SparePartID, SpareSuppl.SupplOrderNumb, "
                       "SpirSpare.SPIRItemNo FROM SpareSuppl, SpirSpare WHERE SpareSuppl.SupplOrderNumbClean = ? "
                       "AND SpareSuppl.CompanyID = ? AND SpareSuppl.SupplSpirID = ? AND SpirSpare.SPIRItemNo = ? "
                       "AND SpirSpare.SparePartID = SpareSuppl.SparePartID"),
        {CleanCode(supplierPartNo), companyId, spirId, itemNo});
    if (rs.eof())
        return std::nullopt;
    const KnownPart part{runtime::CLng(rs.field(1)), runtime::CLng(rs.field(0))};
    rs.moveLast();
    if (rs.recordCount() != 1)
        return std::nullopt;
    return part;
}

bool ManufacturerPartNoStored(db::Database& database, qint32 spirId, const QString& manufacturerPartNo)
{
    // Most part numbers are new: up to two rows, without the distinct rows' sort, settle those.
    const QVariantList key{CleanCode(manufacturerPartNo), spirId};
    db::Recordset some = database.openRecordset(
        QStringLiteral("SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON SparePart.SparePartID = "
                       "SpareSuppl.SparePartID WHERE SparePart.ManufactOrderNoClean = ? AND SpareSuppl.SupplSpirID <> "
                       "? LIMIT 2"),
        key);
    if (some.eof())
        return false;
    some.moveLast();
    if (some.recordCount() == 1)
        return runtime::CLng(Nz(some.field(0), 0)) == 0 || IsNull(some.field(0));
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT DISTINCT SparePart.SparePartID, SpareSuppl.SupplSpirID FROM SparePart INNER JOIN "
                       "SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                       "SparePart.ManufactOrderNoClean = ? AND SpareSuppl.SupplSpirID <> ?"),
        key);
    if (rs.eof())
        return false;
    const bool catalogue = runtime::CLng(Nz(rs.field(1), 0)) == 0 || IsNull(rs.field(1));
    rs.moveLast();
    return rs.recordCount() > 1 || catalogue;
}

bool SupplierPartNoInCatalogue(db::Database& database, qint32 spirId, const QString& supplierPartNo)
{
    // Fewer than two rows have fewer than two distinct ones: most part numbers end here, without the sort.
    if (rowCount(database,
                 QStringLiteral("SELECT SparePartID FROM SpareSuppl WHERE SupplOrderNumbClean = ? AND SupplSpirID <> ? "
                                "AND SupplSpirID = 0 LIMIT 2"),
                 {CleanCode(supplierPartNo), spirId}) < 2)
        return false;
    return rowCount(database,
                    QStringLiteral("SELECT DISTINCT SupplOrderNumb, SupplSpirID, CompanyID, SparePartID, SupplPrice, "
                                   "Currency FROM SpareSuppl WHERE SupplOrderNumbClean = ? AND SupplSpirID <> ? AND "
                                   "SupplSpirID = 0"),
                    {CleanCode(supplierPartNo), spirId}) > 1;
}

bool SupplierPartNoStoredAsManufacturerPartNo(db::Database& database, qint32 spirId, const QString& supplierPartNo)
{
    return storedInOtherColumn(database, spirId, QStringLiteral("SparePart.ManufactOrderNoClean"),
                               CleanCode(supplierPartNo));
}

bool ManufacturerPartNoStoredAsSupplierPartNo(db::Database& database, qint32 spirId, const QString& manufacturerPartNo)
{
    return storedInOtherColumn(database, spirId, QStringLiteral("SpareSuppl.SupplOrderNumbClean"),
                               CleanCode(manufacturerPartNo));
}

void InsertImportedPart(db::Database& database, qint32 sparePartId, const SupplierPartLine& l)
{
    database.execute(QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, "
                                    "AdvArtNo, Measure, ManufactOrderNoClean, Dimension, SparePartMaterial, "
                                    "Hazardous, ShelfLife, UserDef1, UserDef2, ManufactClean) "
                                    "VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {sparePartId, l.description, l.origManufacturer, l.manufacturerPartNo, textOrNull(l.measure),
                      CleanCode(l.manufacturerPartNo), l.dimension, l.material, l.hazardous, l.shelfLife, l.userDef1,
                      l.userDef2, CleanCode(l.origManufacturer)});
}

void InsertImportedSupplierRecord(db::Database& database, qint32 spareSupplId, qint32 sparePartId, qint32 companyId,
                                  qint32 spirId, const SupplierPartLine& l, const QDate& date)
{
    database.execute(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SupplPrice, SupplOrderNumb, SupplSpareID, "
                                    "SparePartID, Currency, SupplDate, CompanyID, SupplOrderNumbClean, LeadTime, "
                                    "LeadTimeType, SupplDelivTime, SupplSpirID) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {spareSupplId, l.price, l.supplierPartNo, l.supplierSpareId, sparePartId, textOrNull(l.currency),
                      date, companyId, CleanCode(l.supplierPartNo), l.leadTime, l.leadTimeType, l.deliveryTime,
                      spirId});
}

StoredPartTexts ReadPartTexts(db::Database& database, qint32 sparePartId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SpareDescr, Manufact, ManufactOrderNo, Measure, Dimension, Hazardous, ShelfLife, "
                       "UserDef1, UserDef2 FROM SparePart WHERE SparePartID = ?"),
        {sparePartId});
    return {catalogueText(rs, "SpareDescr"), catalogueText(rs, "Manufact"),  catalogueText(rs, "ManufactOrderNo"),
            catalogueText(rs, "Measure"),    catalogueText(rs, "Dimension"), catalogueText(rs, "Hazardous"),
            catalogueText(rs, "ShelfLife"),  catalogueText(rs, "UserDef1"),  catalogueText(rs, "UserDef2")};
}

void UpdateKnownPart(db::Database& database, qint32 sparePartId, const SupplierPartLine& l)
{
    database.execute(QStringLiteral("UPDATE SparePart SET Manufact = ?, ManufactOrderNo = ?, Dimension = ?, "
                                    "SparePartMaterial = ?, Hazardous = ?, ShelfLife = ?, ManufactOrderNoClean = ?, "
                                    "UserDef1 = ?, UserDef2 = ?, ManufactClean = ? WHERE SparePartID = ?"),
                     {l.origManufacturer, l.manufacturerPartNo, l.dimension, l.material, l.hazardous, l.shelfLife,
                      CleanCode(l.manufacturerPartNo), l.userDef1, l.userDef2, CleanCode(l.origManufacturer),
                      sparePartId});
}

StoredSupplierTexts ReadSupplierTexts(db::Database& database, qint32 spareSupplId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SupplOrderNumb, Currency, LeadTime, LeadTimeType, SupplDelivTime, SupplPrice FROM "
                       "SpareSuppl WHERE SpareSupplID = ?"),
        {spareSupplId});
    return {shown(rs, "SupplOrderNumb"), shown(rs, "Currency"),       shown(rs, "LeadTime"),
            shown(rs, "LeadTimeType"),   shown(rs, "SupplDelivTime"), shown(rs, "SupplPrice")};
}

void UpdateKnownSupplierRecord(db::Database& database, qint32 spareSupplId, qint32 companyId, const SupplierPartLine& l,
                               const QDate& date)
{
    database.execute(QStringLiteral("UPDATE SpareSuppl SET SupplOrderNumb = ?, SupplOrderNumbClean = ?, "
                                    "SupplSpareID = ?, Currency = ?, SupplPrice = ?, LeadTime = ?, LeadTimeType = ?, "
                                    "SupplDelivTime = ?, CompanyID = ?, CheckField = 0, SupplDate = ? "
                                    "WHERE SpareSupplID = ?"),
                     {l.supplierPartNo, CleanCode(l.supplierPartNo), l.supplierSpareId, textOrNull(l.currency), l.price,
                      l.leadTime, l.leadTimeType, l.deliveryTime, companyId, date, spareSupplId});
}

std::optional<StoredQuantities> FindSpirLine(db::Database& database, qint32 spirId, qint32 sparePartId,
                                             qint32 supplierId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SupplCom, SupplInit, SupplNorm FROM SpirSpare WHERE SparePartID = ? AND SPIRID = ? "
                       "AND SupplierID = ?"),
        {sparePartId, spirId, supplierId});
    if (rs.eof())
        return std::nullopt;
    return StoredQuantities{shown(rs, "SupplCom"), shown(rs, "SupplInit"), shown(rs, "SupplNorm")};
}

void InsertSpirLine(db::Database& database, qint32 spirId, qint32 sparePartId, qint32 supplierId,
                    const SupplierPartLine& l, bool duplicate)
{
    const bool complete = !l.supplCom.isEmpty() && !l.supplInit.isEmpty() && !l.supplNorm.isEmpty();
    QVariantList values{l.supplCom,  l.supplInit, l.supplNorm, spirId,
                        sparePartId, supplierId,  l.itemNo,    duplicate ? -1 : 0};
    if (complete) {
        database.execute(QStringLiteral("INSERT INTO SpirSpare (SupplCom, SupplInit, SupplNorm, SPIRID, SparePartID, "
                                        "SupplierID, SPIRItemNo, Dubbele, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, -1)"),
                         values);
    } else {
        database.execute(QStringLiteral("INSERT INTO SpirSpare (SupplCom, SupplInit, SupplNorm, SPIRID, SparePartID, "
                                        "SupplierID, SPIRItemNo, Dubbele) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         values);
    }
}

void UpdateSpirLine(db::Database& database, qint32 spirId, qint32 sparePartId, qint32 supplierId,
                    const SupplierPartLine& l)
{
    database.execute(QStringLiteral("UPDATE SpirSpare SET SupplCom = ?, SupplInit = ?, SupplNorm = ?, CheckField = 0 "
                                    "WHERE SparePartID = ? AND SPIRID = ? AND SupplierID = ?"),
                     {l.supplCom, l.supplInit, l.supplNorm, sparePartId, spirId, supplierId});
}

std::optional<StoredUsage> FindUsage(db::Database& database, qint32 equipId, qint32 sparePartId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT DrawNo, PosNo, NoPartsEquip FROM SPARESPIREQUIP WHERE SparePartID = ? AND "
                       "SPIREQUIPID = ? ORDER BY SpareSpirEquipID"),
        {sparePartId, equipId});
    if (rs.eof())
        return std::nullopt;
    return StoredUsage{shown(rs, "DrawNo"), shown(rs, "PosNo"), shown(rs, "NoPartsEquip")};
}

void InsertUsage(db::Database& database, qint32 equipId, qint32 sparePartId, const SupplierPartLine& l)
{
    database.execute(
        QStringLiteral("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, DrawNo, PosNo, "
                       "NoPartsEquip, URLTechSpec, URLManufDraw, URLTechManual) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {equipId, sparePartId, l.drawNo, l.posNo, l.partsPerUnit, l.urlTechSpec, l.urlManufDraw, l.urlTechManual});
}

void UpdateUsage(db::Database& database, qint32 equipId, qint32 sparePartId, const SupplierPartLine& l)
{
    database.execute(
        QStringLiteral("UPDATE SPARESPIREQUIP SET DrawNo = ?, PosNo = ?, NoPartsEquip = ?, "
                       "CheckField = 0, URLTechSpec = ?, URLManufDraw = ?, URLTechManual = ? "
                       "WHERE SparePartID = ? AND SPIREQUIPID = ?"),
        {l.drawNo, l.posNo, l.partsPerUnit, l.urlTechSpec, l.urlManufDraw, l.urlTechManual, sparePartId, equipId});
}

} // namespace quorvel
