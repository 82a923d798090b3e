#pragma once

#include "tables/Tables.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <array>

// The records of an advisor exchange file as the advisor import reads them, for the three file
// versions it accepts (502, 602 and 702). Field numbers are those of advisor::LineRecord and
// advisor::SpirRecord (version 702); the readers map them to the version's own positions. A field a
// version lacks reads as empty, so no value of one line or group reaches the next. A value that cannot
// be converted raises runtime::Error (13 type mismatch, 6 overflow).
namespace quorvel {

class ExchangeRecord;

namespace advisor {

// The versions the import accepts.
enum class ImportVersion { V502 = 502, V602 = 602, V702 = 702 };

// The number of fields of the SPIR record and of a line record of the version, the code included.
int SpirRecordFieldCount(ImportVersion version);
int LineRecordFieldCount(ImportVersion version);

// A company as the file names it, with its supplier code and the manufacturer-list names of that code
// (empty in version 502).
struct ImportedCompany {
    CompanyFields fields;
    QString abbrevName;
    QString fullName;
};

// The SPIR record ("0020").
struct AdvisorSpirRecord {
    QString code;
    QString focalPoint;
    QString supplierRef;
    QString description;
    QString remarks;
    QString sparePartAdvisor;
    QVariant submitDate; // a QDate, or Null for an empty field
    qint32 spirIdSuppl = 0;
    QString advSpirNo;
    QString revision; // "0,00" for an empty field
    qint32 spareItems = 0;
    ImportedCompany supplier;
    std::array<QString, 5> statuses;
};
AdvisorSpirRecord ReadAdvisorSpirRecord(const ExchangeRecord& record, ImportVersion version);

// One line record ("0030"): a unit of an equipment and one spare part used on it (none when the
// spare-part supplier's name is empty).
struct AdvisorPartLine {
    QString code;
    // The equipment and its unit.
    QString operatorEquipNumber;
    QString orderRef;
    QVariant numberUnits; // whole number or Null
    QString equipType;
    QString equipModel;
    QString unitNo;
    QString penaltyCost;
    QString pathToDoc;
    qint32 fileEquipId = 0;
    qint32 fileParentEquipId = 0;
    QString classifCode;
    QString classifDescription; // empty in version 502
    QString serialNumber;
    QString tagNumber;
    ImportedCompany manufacturer;
    qint16 bulkIndicator = 0;
    qint32 fileUnitId = 0;       // 0 for none
    qint32 fileParentUnitId = 0; // 0 for none
    QString equipBoM;            // version 702 only
    QString objType;             // version 702 only
    QString objText;             // version 702 only
    // The spare part.
    QString description;
    QString origManufacturer;
    QString origManufacturerCode;
    QString origManufacturerAbbrev;   // versions 602 and 702
    QString origManufacturerFullName; // versions 602 and 702
    QString manufacturerPartNo;
    QVariant minimalStock;   // number or Null
    qint32 actualStock = 0;  // 0 stores Null
    QVariant emergencyStock; // number or Null
    QString advArtNo;
    QString dimension;
    QString hazardous;
    QString shelfLife;
    QString userDef1;
    QString userDef2;
    QString typeIndicator;
    QString typeIndicatorDescription;
    QString material;
    QString materialDescription;
    QString sparePartMaterial;
    QString measure;
    // Its supplier record.
    double price = 0; // in the currency's unit, rounded to two decimals
    QString supplierPartNo;
    QString supplierSpareId;
    QVariant deliveryTime; // whole number or Null
    qint32 leadTime = 0;
    QString leadTimeType;
    QString currency;
    QVariant supplierDate; // a QDate or Null
    ImportedCompany supplier;
    // The SPIR line.
    QString supplCom;
    QString supplInit;
    QString supplNorm;
    QString advCom;
    QString advInit;
    QString advNorm;
    QString orderQnty;
    qint32 status = 0; // the leading number of the advice-given field
    qint32 totalUnits = 0;
    qint32 itemNo = 0;
    QVariant ordered; // a QDate or Null
    QString spirPartDescription; // versions 602 and 702
    // The part's use on the equipment.
    QVariant partsPerUnit; // whole number or Null
    QString drawNo;
    QString posNo;
    QString partIndic;
    QString urlTechSpec;
    QString urlManufDraw;
    QString urlTechManual;

    bool hasSparePart() const { return !supplier.fields.Name.isEmpty(); }
};
AdvisorPartLine ReadAdvisorPartLine(const ExchangeRecord& record, ImportVersion version);

// A date field of the advisor file ("yyyy/mm/dd", or the sender's short date form): a QDate; Null for
// an empty field; a text that gives no date raises runtime::Error 13.
QVariant AdvisorDate(const QString& text);

} // namespace advisor
} // namespace quorvel
