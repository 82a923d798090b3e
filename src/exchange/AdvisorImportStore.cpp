#include "exchange/AdvisorImportStore.h"

#include "app/DateHelpers.h"
#include "app/TextHelpers.h"
#include "exchange/AdvisorImportRecords.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"

namespace quorvel {

using advisor::AdvisorPartLine;

namespace {

QVariant textOrNull(const QString& text)
{
    return runtime::Trim(text).isEmpty() ? QVariant() : QVariant(text);
}

QVariant idOrNull(qint32 id)
{
    return id == 0 ? QVariant() : QVariant(id);
}

bool emptyValue(const QVariant& value)
{
    return IsNull(value) || value.toString().isEmpty();
}

// Each column of the row as text: Null or empty as `empty`, any other value as it stands.
QStringList rowTexts(const db::Recordset& rs, const QString& empty)
{
    QStringList texts;
    for (int i = 0; i < rs.fieldCount(); ++i)
        texts << (emptyValue(rs.field(i)) ? empty : NullToString(rs.field(i)));
    return texts;
}

// A stored value as the file's texts are read: trimmed, "|" a blank; Null or empty as "0" for the
// number columns and "" for the others.
QString catalogueText(const db::Recordset& rs, int i, bool number)
{
    const QVariant value = rs.field(i);
    if (emptyValue(value))
        return number ? QStringLiteral("0") : QString();
    return SqlStoredText(runtime::Trim(NullToString(value)));
}

QVariantList equipmentValues(const AdvisorPartLine& l, const AdvisorEquipmentValues& v)
{
    return {l.numberUnits, l.orderRef,          l.equipType, l.equipModel,        l.unitNo,   l.penaltyCost,
            l.pathToDoc,   textOrNull(v.classifCode), l.tagNumber, idOrNull(v.manufacturerId), int(l.bulkIndicator),
            l.equipBoM,    l.objType};
}

QVariantList supplierValues(const AdvisorPartLine& l, const AdvisorPartCodes& c)
{
    return {l.price,       l.supplierPartNo, textOrNull(l.supplierSpareId), l.deliveryTime, l.leadTime,
            l.leadTimeType, textOrNull(c.currency), l.supplierDate, CleanCode(l.supplierPartNo)};
}

QVariantList spirLineValues(const AdvisorPartLine& l)
{
    return {l.supplCom,    l.supplInit, l.supplNorm, l.advCom,  l.advInit, l.advNorm, textOrNull(l.orderQnty),
            l.status,      l.itemNo,    l.totalUnits, l.ordered, l.spirPartDescription};
}

QVariantList usageValues(const AdvisorPartLine& l, const QString& partIndicator)
{
    return {l.drawNo,        l.posNo,          l.partsPerUnit,  textOrNull(partIndicator),
            l.urlTechSpec,   l.urlManufDraw,   l.urlTechManual};
}

} // namespace

void AddObjectType(db::Database& database, const QString& code, const QString& text)
{
    database.execute(QStringLiteral("INSERT INTO ObjectType (ObjType, ObjText) VALUES (?, ?)"), {code, text});
}

void InsertAdvisorEquipment(db::Database& database, qint32 equipId, qint32 parentId, const AdvisorPartLine& line,
                            const AdvisorEquipmentValues& values)
{
    database.execute(QStringLiteral("INSERT INTO SPIREQUIP (NumberUnits, EquipOrderRef, EquipType, EquipModel, UnitNo, "
                                    "PenaltyCost, PathToDoc, ClassifCode, TagNumber, EquipManuf, BulkIndicator, "
                                    "EquipBoM, ObjectType, EquipmentNo, SPIRID, SPIREQUIPID, ParentEquip) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?)"),
                     equipmentValues(line, values) + QVariantList{values.spirId, equipId, parentId});
}

QStringList ReadAdvisorEquipmentTexts(db::Database& database, qint32 equipId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT NumberUnits, EquipOrderRef, EquipType, EquipModel, UnitNo, PenaltyCost, PathToDoc, "
                       "ClassifCode, EquipManuf, EquipBoM, ObjectType FROM SPIREQUIP WHERE SPIREQUIPID = ?"),
        {equipId});
    return rowTexts(rs, QStringLiteral("-"));
}

void UpdateAdvisorEquipment(db::Database& database, qint32 equipId, const AdvisorPartLine& line,
                            const AdvisorEquipmentValues& values)
{
    database.execute(QStringLiteral("UPDATE SPIREQUIP SET NumberUnits = ?, EquipOrderRef = ?, EquipType = ?, "
                                    "EquipModel = ?, UnitNo = ?, PenaltyCost = ?, PathToDoc = ?, ClassifCode = ?, "
                                    "TagNumber = ?, EquipManuf = ?, BulkIndicator = ?, EquipBoM = ?, ObjectType = ?, "
                                    "EquipmentNo = '', SPIRID = ?, CheckField = 0 WHERE SPIREQUIPID = ?"),
                     equipmentValues(line, values) + QVariantList{idOrNull(values.spirId), equipId});
}

bool OtherPartWithManufacturerPartNo(db::Database& database, const QString& manufacturerPartNo, qint32 sparePartId)
{
    return !database
                .openRecordset(QStringLiteral("SELECT SparePartID FROM SparePart WHERE ManufactOrderNoClean = ? AND "
                                              "SparePartID <> ?"),
                               {CleanCode(manufacturerPartNo), sparePartId})
                .eof();
}

void InsertAdvisorPart(db::Database& database, qint32 sparePartId, const AdvisorPartLine& l, const AdvisorPartCodes& c)
{
    database.execute(QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, "
                                    "MinimalStock, ActualStock, TypeIndicator, AdvArtNo, Measure, "
                                    "ManufactOrderNoClean, Dimension, SparePartMaterial, Hazardous, ShelfLife, "
                                    "UserDef1, UserDef2, ManufactClean, Material, EmergencyStock) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {sparePartId, l.description, l.origManufacturer, l.manufacturerPartNo, l.minimalStock,
                      idOrNull(l.actualStock), textOrNull(c.typeIndicator), l.advArtNo, textOrNull(c.measure),
                      CleanCode(l.manufacturerPartNo), l.dimension, l.sparePartMaterial, l.hazardous, l.shelfLife,
                      l.userDef1, l.userDef2, CleanCode(l.origManufacturer), textOrNull(c.material),
                      l.emergencyStock});
}

void InsertAdvisorSupplierRecord(db::Database& database, qint32 spareSupplId, qint32 sparePartId, qint32 companyId,
                                 qint32 spirId, const AdvisorPartLine& line, const AdvisorPartCodes& codes)
{
    database.execute(QStringLiteral("INSERT INTO SpareSuppl (SupplPrice, SupplOrderNumb, SupplSpareID, "
                                    "SupplDelivTime, LeadTime, LeadTimeType, Currency, SupplDate, "
                                    "SupplOrderNumbClean, SpareSupplID, SparePartID, CompanyID, SupplSpirID) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     supplierValues(line, codes) + QVariantList{spareSupplId, sparePartId, companyId, spirId});
}

QStringList ReadAdvisorPartTexts(db::Database& database, qint32 sparePartId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SpareDescr, Manufact, ManufactOrderNo, AdvArtNo, Measure, Dimension, "
                       "Hazardous, ShelfLife, UserDef1, UserDef2, Material, TypeIndicator, MinimalStock, "
                       "ActualStock FROM SparePart WHERE SparePartID = ?"),
        {sparePartId});
    QStringList texts;
    for (int i = 0; i < rs.fieldCount(); ++i)
        texts << catalogueText(rs, i, i >= 12);
    return texts;
}

void UpdateAdvisorPart(db::Database& database, qint32 sparePartId, const AdvisorPartLine& l, const AdvisorPartCodes& c)
{
    database.execute(QStringLiteral("UPDATE SparePart SET SpareDescr = ?, Manufact = ?, ManufactOrderNo = ?, "
                                    "AdvArtNo = ?, Dimension = ?, SparePartMaterial = ?, Hazardous = ?, ShelfLife = ?, "
                                    "ManufactOrderNoClean = ?, UserDef1 = ?, UserDef2 = ?, ManufactClean = ?, "
                                    "Material = ?, MinimalStock = ?, ActualStock = ?, Measure = ?, TypeIndicator = ?, "
                                    "EmergencyStock = ? WHERE SparePartID = ?"),
                     {l.description, l.origManufacturer, l.manufacturerPartNo, l.advArtNo, l.dimension,
                      l.sparePartMaterial, l.hazardous, l.shelfLife, CleanCode(l.manufacturerPartNo), l.userDef1,
                      l.userDef2, CleanCode(l.origManufacturer), textOrNull(c.material), l.minimalStock,
                      idOrNull(l.actualStock), textOrNull(c.measure), textOrNull(c.typeIndicator), l.emergencyStock,
                      sparePartId});
}

StoredAdvisorSupplier ReadAdvisorSupplierTexts(db::Database& database, qint32 spareSupplId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SupplPrice, SupplOrderNumb, SupplDelivTime, LeadTime, LeadTimeType, Currency, "
                       "SupplDate FROM SpareSuppl WHERE SpareSupplID = ?"),
        {spareSupplId});
    const QVariant date = rs.field(6);
    return {catalogueText(rs, 0, true),  catalogueText(rs, 1, false), catalogueText(rs, 2, true),
            catalogueText(rs, 3, true),  catalogueText(rs, 4, false), catalogueText(rs, 5, false),
            emptyValue(date) ? QString() : FormatDateYMD(date)};
}

void UpdateAdvisorSupplierRecord(db::Database& database, qint32 spareSupplId, const AdvisorPartLine& line,
                                 const AdvisorPartCodes& codes)
{
    database.execute(QStringLiteral("UPDATE SpareSuppl SET SupplPrice = ?, SupplOrderNumb = ?, SupplSpareID = ?, "
                                    "SupplDelivTime = ?, LeadTime = ?, LeadTimeType = ?, Currency = ?, SupplDate = ?, "
                                    "SupplOrderNumbClean = ?, CheckField = 0 WHERE SpareSupplID = ?"),
                     supplierValues(line, codes) + QVariantList{spareSupplId});
}

std::optional<QStringList> FindAdvisorSpirLine(db::Database& database, qint32 spirId, qint32 sparePartId,
                                               qint32 supplierId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SupplCom, SupplInit, SupplNorm, AdvCom, AdvInit, AdvNorm, SPIRItemNo, OrderQnty, "
                       "TotalUnits, Ordered, sparepartdescr FROM SpirSpare WHERE SparePartID = ? AND SPIRID = ? AND "
                       "SupplierID = ?"),
        {sparePartId, spirId, supplierId});
    if (rs.eof())
        return std::nullopt;
    QStringList texts;
    for (int i = 0; i < rs.fieldCount(); ++i)
        texts << catalogueText(rs, i, i == 6 || i == 8);
    const QVariant ordered = rs.field(9);
    texts[9] = emptyValue(ordered) ? QString() : FormatDateYMD(ordered);
    return texts;
}

void InsertAdvisorSpirLine(db::Database& database, qint32 spirId, qint32 sparePartId, qint32 supplierId,
                           const AdvisorPartLine& line, bool duplicate)
{
    database.execute(QStringLiteral("INSERT INTO SpirSpare (SupplCom, SupplInit, SupplNorm, AdvCom, AdvInit, AdvNorm, "
                                    "OrderQnty, Status, SPIRItemNo, TotalUnits, Ordered, sparepartdescr, SPIRID, "
                                    "SparePartID, SupplierID, CheckField, Dubbele) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                     spirLineValues(line) + QVariantList{spirId, sparePartId, supplierId, duplicate ? -1 : 0});
}

void UpdateAdvisorSpirLine(db::Database& database, qint32 spirId, qint32 sparePartId, qint32 supplierId,
                           const AdvisorPartLine& line)
{
    database.execute(QStringLiteral("UPDATE SpirSpare SET SupplCom = ?, SupplInit = ?, SupplNorm = ?, AdvCom = ?, "
                                    "AdvInit = ?, AdvNorm = ?, OrderQnty = ?, Status = ?, SPIRItemNo = ?, "
                                    "TotalUnits = ?, Ordered = ?, sparepartdescr = ?, CheckField = 0 "
                                    "WHERE SparePartID = ? AND SPIRID = ? AND SupplierID = ?"),
                     spirLineValues(line) + QVariantList{sparePartId, spirId, supplierId});
}

std::optional<QStringList> FindAdvisorUsage(db::Database& database, qint32 equipId, qint32 sparePartId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT DrawNo, PosNo, NoPartsEquip, PartIndic FROM SPARESPIREQUIP WHERE SparePartID = ? AND "
                       "SPIREQUIPID = ? ORDER BY SpareSpirEquipID"),
        {sparePartId, equipId});
    if (rs.eof())
        return std::nullopt;
    QStringList texts;
    for (int i = 0; i < rs.fieldCount(); ++i)
        texts << (emptyValue(rs.field(i)) ? QStringLiteral("-") : SqlStoredText(runtime::Trim(NullToString(rs.field(i)))));
    return texts;
}

void InsertAdvisorUsage(db::Database& database, qint32 equipId, qint32 sparePartId, const AdvisorPartLine& line,
                        const QString& partIndicator)
{
    database.execute(QStringLiteral("INSERT INTO SPARESPIREQUIP (DrawNo, PosNo, NoPartsEquip, PartIndic, URLTechSpec, "
                                    "URLManufDraw, URLTechManual, SPIREQUIPID, SparePartID, CheckField) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                     usageValues(line, partIndicator) + QVariantList{equipId, sparePartId});
}

void UpdateAdvisorUsage(db::Database& database, qint32 equipId, qint32 sparePartId, const AdvisorPartLine& line,
                        const QString& partIndicator)
{
    database.execute(QStringLiteral("UPDATE SPARESPIREQUIP SET DrawNo = ?, PosNo = ?, NoPartsEquip = ?, PartIndic = ?, "
                                    "URLTechSpec = ?, URLManufDraw = ?, URLTechManual = ?, CheckField = 0 "
                                    "WHERE SPIREQUIPID = ? AND SparePartID = ?"),
                     usageValues(line, partIndicator) + QVariantList{equipId, sparePartId});
}

} // namespace quorvel
