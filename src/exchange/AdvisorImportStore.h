#pragma once

#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <optional>

// The statements of the advisor SPIR import that the supplier import does not share. Every value is
// bound as read; every statement raises db::Error on failure and runs in the import's transaction.
namespace quorvel {

namespace advisor {
struct AdvisorPartLine;
}

// The stored names of a code are read with ManufacturerListNames and added with AddAbbrevNames
// (tables/Tables.h); those of an object type are read with ObjectTypeOf (AdvisorExportStore.h).
void AddObjectType(db::Database& database, const QString& code, const QString& text);

// The values a line gives its equipment, the codes as stored.
struct AdvisorEquipmentValues {
    qint32 spirId = 0;
    qint32 manufacturerId = 0;
    QString classifCode; // "" for none
};
// The codes a line gives its part, as stored ("" for none).
struct AdvisorPartCodes {
    QString measure;
    QString material;
    QString typeIndicator;
    QString currency;
};
// A supplier record's compared columns, Null or empty as "0" for numbers and "" for the texts.
struct StoredAdvisorSupplier {
    QString price;
    QString supplierPartNo;
    QString deliveryTime;
    QString leadTime;
    QString leadTimeType;
    QString currency;
    QString dateYMD; // "yyyy/mm/dd" or ""
};

// The statements the advisor import runs for each line of a SPIR, prepared once for the run (those it
// shares with the supplier import are SupplierImportStore's).
class AdvisorImportStore {
public:
    explicit AdvisorImportStore(db::Database& database);

    // --- Equipment

    void insertAdvisorEquipment(qint32 equipId, qint32 parentId, const advisor::AdvisorPartLine& line,
                                const AdvisorEquipmentValues& values);
    // The compared columns of an equipment in the order of its change lines, each Null or empty as "-".
    QStringList readAdvisorEquipmentTexts(qint32 equipId);
    // Rewrites the equipment with the line's values (its parent stays), empties its equipment number
    // and unmarks it.
    void updateAdvisorEquipment(qint32 equipId, const advisor::AdvisorPartLine& line,
                                const AdvisorEquipmentValues& values);

    // --- Spare parts and supplier records

    // True when a part other than this one has the clean key of the manufacturer part number.
    bool otherPartWithManufacturerPartNo(const QString& manufacturerPartNo, qint32 sparePartId);
    void insertAdvisorPart(qint32 sparePartId, const advisor::AdvisorPartLine& line, const AdvisorPartCodes& codes);
    // A supplier record of the part: the catalogue's own (spirId 0) or the SPIR's.
    void insertAdvisorSupplierRecord(qint32 spareSupplId, qint32 sparePartId, qint32 companyId, qint32 spirId,
                                     const advisor::AdvisorPartLine& line, const AdvisorPartCodes& codes);
    // A part's compared columns in the order of its change lines: trimmed, Null or empty as "0" for
    // the stocks and "" for the texts.
    QStringList readAdvisorPartTexts(qint32 sparePartId);
    void updateAdvisorPart(qint32 sparePartId, const advisor::AdvisorPartLine& line, const AdvisorPartCodes& codes);
    StoredAdvisorSupplier readAdvisorSupplierTexts(qint32 spareSupplId);
    // Brings the SPIR's supplier record up to the line and unmarks it; its part, company and SPIR stay.
    void updateAdvisorSupplierRecord(qint32 spareSupplId, const advisor::AdvisorPartLine& line,
                                     const AdvisorPartCodes& codes);

    // --- SPIR lines and uses

    // A SPIR line's compared columns in the order of its change lines ("0" for a Null number, "" for
    // other Null values, the order date as "yyyy/mm/dd").
    std::optional<QStringList> findAdvisorSpirLine(qint32 spirId, qint32 sparePartId, qint32 supplierId);
    void insertAdvisorSpirLine(qint32 spirId, qint32 sparePartId, qint32 supplierId,
                               const advisor::AdvisorPartLine& line, bool duplicate);
    // Overwrites every column but the duplicate mark, and unmarks the line.
    void updateAdvisorSpirLine(qint32 spirId, qint32 sparePartId, qint32 supplierId,
                               const advisor::AdvisorPartLine& line);
    // A use's compared columns (drawing, position, parts per unit, part indicator), Null or empty as "-".
    std::optional<QStringList> findAdvisorUsage(qint32 equipId, qint32 sparePartId);
    void insertAdvisorUsage(qint32 equipId, qint32 sparePartId, const advisor::AdvisorPartLine& line,
                            const QString& partIndicator);
    void updateAdvisorUsage(qint32 equipId, qint32 sparePartId, const advisor::AdvisorPartLine& line,
                            const QString& partIndicator);

private:
    db::PreparedStatements m_statements;
};

} // namespace quorvel
