#pragma once

#include "platform/db/Statement.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

// The statements of the supplier SPIR import. Every value is bound as read; every statement raises
// db::Error on failure and runs in the import's transaction.
namespace quorvel {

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

// --- The statements of the lines -------------------------------------------------------------

// The equipment found for a line.
struct FoundEquipment {
    qint32 id = 0;
    qint32 parentEquip = 0;
};
// The stored texts the change lines compare (Null as "").
struct StoredEquipmentTexts {
    QString numberUnits;
    QString orderRef;
    QString type;
    QString model;
    QString pathToDoc;
};
// The SPIR's supplier record of a line's part.
struct KnownPart {
    qint32 sparePartId = 0;
    qint32 spareSupplId = 0;
};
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
struct StoredSupplierTexts {
    QString supplierPartNo;
    QString currency;
    QString leadTime;
    QString leadTimeType;
    QString deliveryTime;
    QString price;
};
struct StoredQuantities {
    QString supplCom;
    QString supplInit;
    QString supplNorm;
};
struct StoredUsage {
    QString drawNo;
    QString posNo;
    QString partsPerUnit;
};
struct ImportedUnit;

// The statements an import runs for each line of a SPIR, prepared once for the run: the supplier
// import's, and those the advisor import shares with it (the equipment and units, the known part and
// the duplicate checks of a new part).
class SupplierImportStore {
public:
    explicit SupplierImportStore(db::Database& database);

    // --- Equipment and units

    // The first equipment of the SPIR with this model and type (letter case aside), under parentId when
    // one is given.
    std::optional<FoundEquipment> findImportedEquipment(qint32 spirId, const QString& model, const QString& type,
                                                        std::optional<qint32> parentId);
    StoredEquipmentTexts readEquipmentTexts(qint32 equipId);
    void insertImportedEquipment(qint32 spirId, qint32 equipId, qint32 parentId, qint32 manufacturerId,
                                 const SupplierPartLine& line);
    // Rewrites a found equipment with the line's values and unmarks it.
    void updateImportedEquipment(qint32 equipId, qint32 manufacturerId, const SupplierPartLine& line);
    // Equipment of the SPIR that hangs under an id reserved for a parent that was then found stored:
    // hung under the found one.
    void repointParentEquipment(qint32 spirId, qint32 reservedId, qint32 foundId);
    // True when the equipment has a unit with this serial and tag number (letter case aside).
    bool importedUnitExists(qint32 equipId, const QString& serial, const QString& tag);
    // A unit with the file's unit id and parent unit id, to be resolved at the end of the SPIR.
    void insertImportedUnit(qint32 equipId, const ImportedUnit& unit);

    // --- Spare parts and supplier records

    // The SPIR's supplier record of the line's part: the one record of the company bound to the SPIR
    // with the supplier part number's clean key whose part has a SPIR line with the item number; none
    // when there is no such record or more than one.
    std::optional<KnownPart> findKnownPart(qint32 spirId, qint32 companyId, const QString& supplierPartNo,
                                           qint32 itemNo);
    // The four duplicate checks of a new part, each true when its warning is due.
    bool manufacturerPartNoStored(qint32 spirId, const QString& manufacturerPartNo);
    bool supplierPartNoInCatalogue(qint32 spirId, const QString& supplierPartNo);
    bool supplierPartNoStoredAsManufacturerPartNo(qint32 spirId, const QString& supplierPartNo);
    bool manufacturerPartNoStoredAsSupplierPartNo(qint32 spirId, const QString& manufacturerPartNo);

    // A new catalogue part with the line's values (no article number).
    void insertImportedPart(qint32 sparePartId, const SupplierPartLine& line);
    // A supplier record of the part with the line's values: the catalogue's own (spirId 0) or the SPIR's.
    void insertImportedSupplierRecord(qint32 spareSupplId, qint32 sparePartId, qint32 companyId, qint32 spirId,
                                      const SupplierPartLine& line, const QDate& date);
    StoredPartTexts readPartTexts(qint32 sparePartId);
    // Brings the known part up to the line; its description, unit and article number stay.
    void updateKnownPart(qint32 sparePartId, const SupplierPartLine& line);
    StoredSupplierTexts readSupplierTexts(qint32 spareSupplId);
    // Brings the SPIR's supplier record up to the line, unmarks it and dates it.
    void updateKnownSupplierRecord(qint32 spareSupplId, qint32 companyId, const SupplierPartLine& line,
                                   const QDate& date);

    // --- SPIR lines and uses

    std::optional<StoredQuantities> findSpirLine(qint32 spirId, qint32 sparePartId, qint32 supplierId);
    void insertSpirLine(qint32 spirId, qint32 sparePartId, qint32 supplierId, const SupplierPartLine& line,
                        bool duplicate);
    void updateSpirLine(qint32 spirId, qint32 sparePartId, qint32 supplierId, const SupplierPartLine& line);
    std::optional<StoredUsage> findUsage(qint32 equipId, qint32 sparePartId);
    void insertUsage(qint32 equipId, qint32 sparePartId, const SupplierPartLine& line);
    void updateUsage(qint32 equipId, qint32 sparePartId, const SupplierPartLine& line);

private:
    bool storedInOtherColumn(qint32 spirId, bool manufacturerColumn, const QString& key);

    db::PreparedStatements m_statements;
};

} // namespace quorvel
