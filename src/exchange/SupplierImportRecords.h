#pragma once

#include "tables/Tables.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

// The records of a supplier exchange file as the import reads them: each line into a plain struct of
// typed values, ready to bind. A value that cannot be converted raises runtime::Error (13 type
// mismatch, 6 overflow); the checks of the record codes, units and currencies are the import's.
namespace quorvel {

class ExchangeRecord;

// The number of fields of each record, its code included.
inline constexpr int HeaderRecordFields = 4;
inline constexpr int ProjectRecordFields = 9;
inline constexpr int SpirRecordFields = 18;
inline constexpr int PartLineFields = 61;

// The client data of the second line ("0010").
struct SupplierProjectRecord {
    QString code; // field 0 as decoded text
    QString plantNo;
    QString plant;
    QString projectName; // the client's project name: the log shows it, nothing stores it
    QString operatingCompany;
    double exchangeRate = 0; // the rate per dollar: field 5 divided by 1000
    QString currency;
    QString reason;
    QString purchaseOrder;
};
SupplierProjectRecord ReadSupplierProjectRecord(const ExchangeRecord& record);
// The history row of a SPIR that a file with this client data filled today: the file's revision and
// currency, the current project.
struct SubmissionHistory;
SubmissionHistory ImportedSubmissionHistory(const SupplierProjectRecord& project, const QString& revision,
                                            const QString& currency);

// A company as the file names it (name, the three address lines, fax, contact person, country, phone and
// e-mail in the file's order).
using ImportCompany = CompanyFields;
// The nine fields from field `first` on.
ImportCompany ReadImportCompany(const ExchangeRecord& record, int first);

// The SPIR of the third line ("0020").
struct SupplierSpirRecord {
    QString code; // field 0 trimmed
    QString focalPoint;
    QString supplierRef;
    QString description;
    QString remarks;     // "<CRLF>" read as a line break
    QVariant submitDate; // a QDate, or Null for an empty field
    QString revision;
    qint32 spirIdSuppl = 0;
    qint32 spareItems = 0;
    ImportCompany supplier;
};
SupplierSpirRecord ReadSupplierSpirRecord(const ExchangeRecord& record);

// One spare-part line ("0030"): an equipment, one of its units and one spare part used on it (none when
// the description is empty).
struct SupplierPartLine {
    QString code; // field 0 trimmed
    // The equipment and the unit.
    QString orderRef;
    QVariant numberUnits; // whole number or Null
    QString equipType;
    QString equipModel;
    QString pathToDoc;
    QString serialNumber;
    QString tagNumber;
    qint32 fileEquipId = 0;
    qint32 fileParentEquipId = 0;
    ImportCompany manufacturer;
    bool bulk = false;
    qint32 fileUnitId = 0;       // 0 for none
    qint32 fileParentUnitId = 0; // 0 for none
    // The spare part and its supplier record.
    QString description;
    QString origManufacturer;
    QString manufacturerPartNo;
    QString dimension;
    QString hazardous;
    QString shelfLife;
    QString userDef1;
    QString userDef2;
    QString measure;
    double price = 0; // in the currency's unit, rounded to two decimals
    QString supplierPartNo;
    QString supplierSpareId;
    QVariant deliveryTime; // whole number or Null
    QVariant leadTime;     // number or Null
    QString leadTimeType;
    QString currency;
    QString material;
    ImportCompany supplier;
    // The SPIR line and the part's use on the equipment.
    QVariant partsPerUnit; // whole number or Null
    QString drawNo;
    QString posNo;
    QString supplCom;
    QString supplInit;
    QString supplNorm;
    qint32 itemNo = 0;
    QString urlTechSpec;
    QString urlManufDraw;
    QString urlTechManual;

    bool hasSparePart() const { return !description.isEmpty(); }
};
SupplierPartLine ReadSupplierPartLine(const ExchangeRecord& record);

} // namespace quorvel
