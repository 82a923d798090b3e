#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

// The statements of the supplier SPIR import. Every value is bound as read; every statement raises
// db::Error on failure and runs in the import's transaction.
namespace quorvel {

namespace db {
class Database;
}

struct SupplierPartLine;

// --- The target SPIR -------------------------------------------------------------------------

// True when the SPIR has equipment.
bool SpirHasEquipment(db::Database& database, qint32 spirId);
// True when a supplier record is bound to the SPIR.
bool SpirHasSupplierRecords(db::Database& database, qint32 spirId);
// The highest supplier record id of any SPIR line and the highest part id of any use (0 for none).
qint32 HighestSpirLineSupplierId(db::Database& database);
qint32 HighestUsagePartId(db::Database& database);

// Marks the rows of an overwritten SPIR (its equipment, their uses, its lines and its supplier
// records); the rows the file renews are unmarked, the rest deleted at the end.
void MarkSpirRows(db::Database& database, qint32 spirId);
// Deletes every marked row.
void DeleteMarkedRows(db::Database& database);

// --- Equipment and units ---------------------------------------------------------------------

struct FoundEquipment {
    qint32 id = 0;
    qint32 parentEquip = 0;
};
// The first equipment of the SPIR with this model and type (letter case aside), under parentId when
// one is given.
std::optional<FoundEquipment> FindImportedEquipment(db::Database& database, qint32 spirId, const QString& model,
                                                    const QString& type, std::optional<qint32> parentId);

// The stored texts the change lines compare (Null as "").
struct StoredEquipmentTexts {
    QString numberUnits;
    QString orderRef;
    QString type;
    QString model;
    QString pathToDoc;
};
StoredEquipmentTexts ReadEquipmentTexts(db::Database& database, qint32 equipId);

void InsertImportedEquipment(db::Database& database, qint32 spirId, qint32 equipId, qint32 parentId,
                             qint32 manufacturerId, const SupplierPartLine& line);
// Rewrites a found equipment with the line's values and unmarks it.
void UpdateImportedEquipment(db::Database& database, qint32 equipId, qint32 manufacturerId,
                             const SupplierPartLine& line);
// Equipment of the SPIR that hangs under an id reserved for a parent that was then found stored:
// hung under the found one.
void RepointParentEquipment(db::Database& database, qint32 spirId, qint32 reservedId, qint32 foundId);


// --- Spare parts and supplier records ----------------------------------------------------------

// The SPIR's supplier record of the line's part: the one record of the company bound to the SPIR with
// the supplier part number's clean key whose part has a SPIR line with the item number; none when
// there is no such record or more than one.
struct KnownPart {
    qint32 sparePartId = 0;
    qint32 spareSupplId = 0;
};
std::optional<KnownPart> FindKnownPart(db::Database& database, qint32 spirId, qint32 companyId,
                                       const QString& supplierPartNo, qint32 itemNo);

// The four duplicate checks of a new part, each true when its warning is due.
bool ManufacturerPartNoStored(db::Database& database, qint32 spirId, const QString& manufacturerPartNo);
bool SupplierPartNoInCatalogue(db::Database& database, qint32 spirId, const QString& supplierPartNo);
bool SupplierPartNoStoredAsManufacturerPartNo(db::Database& database, qint32 spirId, const QString& supplierPartNo);
bool ManufacturerPartNoStoredAsSupplierPartNo(db::Database& database, qint32 spirId, const QString& manufacturerPartNo);

// A new catalogue part with the line's values (no article number).
void InsertImportedPart(db::Database& database, qint32 sparePartId, const SupplierPartLine& line);
// A supplier record of the part with the line's values: the catalogue's own (spirId 0) or the SPIR's.
void InsertImportedSupplierRecord(db::Database& database, qint32 spareSupplId, qint32 sparePartId, qint32 companyId,
                                  qint32 spirId, const SupplierPartLine& line, const QDate& date);

// A known part's stored values as the change lines compare them.
struct StoredPartTexts {
    QString description;
    QString manufacturer;
    QString manufacturerPartNo;
    QString measure;
    QString dimension;
    QString hazardous;
    QString shelfLife;
    QString userDef1;
    QString userDef2;
};
StoredPartTexts ReadPartTexts(db::Database& database, qint32 sparePartId);
// Brings the known part up to the line; its description, unit and article number stay.
void UpdateKnownPart(db::Database& database, qint32 sparePartId, const SupplierPartLine& line);

struct StoredSupplierTexts {
    QString supplierPartNo;
    QString currency;
    QString leadTime;
    QString leadTimeType;
    QString deliveryTime;
    QString price;
};
StoredSupplierTexts ReadSupplierTexts(db::Database& database, qint32 spareSupplId);
// Brings the SPIR's supplier record up to the line, unmarks it and dates it.
void UpdateKnownSupplierRecord(db::Database& database, qint32 spareSupplId, qint32 companyId,
                               const SupplierPartLine& line, const QDate& date);

// --- SPIR lines and uses -----------------------------------------------------------------------

struct StoredQuantities {
    QString supplCom;
    QString supplInit;
    QString supplNorm;
};
std::optional<StoredQuantities> FindSpirLine(db::Database& database, qint32 spirId, qint32 sparePartId,
                                             qint32 supplierId);
void InsertSpirLine(db::Database& database, qint32 spirId, qint32 sparePartId, qint32 supplierId,
                    const SupplierPartLine& line, bool duplicate);
void UpdateSpirLine(db::Database& database, qint32 spirId, qint32 sparePartId, qint32 supplierId,
                    const SupplierPartLine& line);

struct StoredUsage {
    QString drawNo;
    QString posNo;
    QString partsPerUnit;
};
std::optional<StoredUsage> FindUsage(db::Database& database, qint32 equipId, qint32 sparePartId);
void InsertUsage(db::Database& database, qint32 equipId, qint32 sparePartId, const SupplierPartLine& line);
void UpdateUsage(db::Database& database, qint32 equipId, qint32 sparePartId, const SupplierPartLine& line);

} // namespace quorvel
