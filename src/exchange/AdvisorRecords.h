#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The advisor exchange file: the layout of its records and the rules by which a stored value becomes
// field text. The advisor export writes it and the advisor import reads it; both take the field
// numbers and counts from here.
//
// A file holds one or more SPIR groups. A group is the header "0001;Keldrax Version 7.0.2. Advisor;
// 0007;7002;" (version code 702), one project record "0010", one SPIR record "0020" and one part line
// "0030" per combination of an equipment's units and part uses (none for a SPIR without equipment).
// A group appended to a file begins with an empty line.
//
// Field 0 of a record is its code; the values are fields 1 to n. Each record's Count is the number of
// fields with the code, as ExchangeRecord(line, Count) expects.
//
// Value forms (exchange/ExchangeFile.h writes them):
//  - text: encoded (";" as "@#@#", cleaned to printable ASCII, trimmed); Null is an empty field. Every
//    text field is encoded, the names from the manufacturer list and the object types included, so no
//    stored value can break a record;
//  - number: "." as decimal point in every locale, up to 15 significant digits, no grouping;
//  - whole: a whole number; Null is "0"; yes/no values are "-1" and "0";
//  - date: "yyyy/mm/dd"; Null is an empty field;
//  - price (line field Price): a whole number of thousandths of the currency in field Currency;
//  - rate (project field ExchangeRate): units of the file's currency per US dollar, times 1000.
namespace quorvel::advisor {

inline const QString FileTitle = QStringLiteral("Keldrax Version 7.0.2. Advisor");
inline const QString FileVersion = QStringLiteral("0007");
inline const QString FileBuild = QStringLiteral("7002");
// GetImportFileVersion of the header.
inline constexpr int FileVersionCode = 702;

inline const QString HeaderCode = QStringLiteral("0001");
inline const QString ProjectCode = QStringLiteral("0010");
inline const QString SpirCode = QStringLiteral("0020");
inline const QString LineCode = QStringLiteral("0030");

// "0001": the header.
struct HeaderRecord {
    enum Field : int { Title = 1, Version, Build, Count };
};

// "0010": the client data of the SPIR.
struct ProjectRecord {
    enum Field : int {
        PlantNo = 1,      // text: HistSpir.Hist_Plant_No
        Plant,            // text: HistSpir.Hist_Plant
        ProjectName,      // text: Project.ProjectName of the SPIR's project
        OperatingCompany, // text: the operating company shown for the SPIR
        ExchangeRate,     // rate of field Currency's chosen currency ("0" when it has none)
        Currency,         // text: the chosen currency, or SPIR.OrgCurrency when the currency is kept
        Reason,           // text: the reason for the export
        PurchaseOrder,    // text: SPIR.PurchaseOrder
        Count
    };
};

// "0020": the SPIR and its supplier company.
struct SpirRecord {
    enum Field : int {
        SupplierCompanyId = 1, // number: SPIR.EquipmSuppl; "0" when Null or empty
        FocalPointSuppl,       // text: SPIR.FocalPointSuppl
        SupplRef,              // text: SPIR.SupplRef
        SpirDescrip,           // text
        Remarks,               // text
        SparePartAdvisor,      // text
        SubmitDateSuppl,       // date
        SpirIdSuppl,           // text: SPIR.SPIRIDSuppl
        AdvSpirNo,             // text
        LastRevision,          // text
        SpareItems,            // text
        CompanyName,           // text: COMPANY.Name of the supplier company; fields to CompanySupplierCode are
        CompanyAddress1,       //   all empty for a SPIR without one
        CompanyAddress2,
        CompanyAddress3,
        CompanyFax,
        CompanyFocalPoint,
        CompanyCountry,
        CompanyPhone,
        CompanyEMail,
        CompanySupplierCode, // text: COMPANY.SupplierCode
        Status0,             // text: ProgressControl.Status0 to Status4, only when SPIR.ExportProgressControl
        Status1,             //   is set and the SPIR has a progress-control row; empty otherwise
        Status2,
        Status3,
        Status4,
        AbbrevSupplName, // text: Abbrevsuppl.AbbrevSupplName of CompanySupplierCode; empty without a row
        FullName,        // text: Abbrevsuppl.FullName of the same row
        Count
    };
};

// "0030": one unit of an equipment with one of the equipment's part uses. A line without a part use
// carries the equipment, unit and manufacturer fields and EquipBulkIndicator to UnitParentId; every
// part field is empty except ActualStock, Price, LeadTime, AdviceGiven, TotalUnits and ItemNo, which
// are "0", and PartUseCheckField, which is "0"; on such a line EquipAbbrevSupplName, EquipFullName,
// EquipBoM, ObjType and ObjText are empty too.
struct LineRecord {
    enum Field : int {
        OperatorEquipNumber = 1, // text: SerialSpirEquip.OperatorEquipNumber
        EquipOrderRef,           // text: SPIREQUIP.EquipOrderRef
        NumberUnits,             // text
        EquipType,               // text
        EquipModel,              // text
        UnitNo,                  // text
        PenaltyCost,             // text
        PathToDoc,               // text
        EquipmentId,             // text: SPIREQUIP.SPIREQUIPID
        ParentEquip,             // text: SPIREQUIP.ParentEquip
        EquipCheckField,         // whole: SPIREQUIP.CheckField
        ClassifCode,             // text
        SerialNumber,            // text: SerialSpirEquip.SerialNumber
        TagNumber,               // text: SerialSpirEquip.TAGNumber
        EquipManufName,          // text: COMPANY.Name of SPIREQUIP.EquipManuf, and so on to EquipManufEMail
        EquipManufAddress1,
        EquipManufAddress2,
        EquipManufAddress3,
        EquipManufFax,
        EquipManufFocalPoint,
        EquipManufCountry,
        EquipManufPhone,
        EquipManufEMail,
        NoPartsEquip,      // text: SPARESPIREQUIP.NoPartsEquip
        DrawNo,            // text
        PosNo,             // text
        PartUseCheckField, // whole: SPARESPIREQUIP.CheckField
        SpareDescr,        // text: SparePart.SpareDescr
        Manufact,          // text
        ManufactOrderNo,   // text
        MinimalStock,      // number; empty when Null
        ActualStock,       // whole (rounded)
        AdvArtNo,          // text
        Dimension,         // text
        Hazardous,         // text
        ShelfLife,         // text
        UserDef1,          // text
        UserDef2,          // text
        TypeIndicator,     // text: SparePart.TypeIndicator
        Material,          // text: SparePart.Material (the material group)
        Measure,           // text
        Price,             // price: SpareSuppl.SupplPrice adjusted, converted to field Currency
        SupplOrderNumb,    // text: SpareSuppl.SupplOrderNumb
        SupplSpareId,      // text
        SupplDelivTime,    // text
        LeadTime,          // whole (rounded)
        LeadTimeType,      // text
        Currency,          // text: the currency of field Price
        SupplDate,         // date
        SupplierName,      // text: COMPANY.Name of SpareSuppl.CompanyID, and so on to SupplierEMail
        SupplierAddress1,
        SupplierAddress2,
        SupplierAddress3,
        SupplierFax,
        SupplierFocalPoint,
        SupplierCountry,
        SupplierPhone,
        SupplierEMail,
        SupplCom,                 // text: SpirSpare.SupplCom
        SupplInit,                // text
        SupplNorm,                // text
        AdvCom,                   // text
        AdvInit,                  // text
        AdvNorm,                  // text
        OrderQnty,                // text
        AdviceGiven,              // whole: SpirSpare.Status
        TotalUnits,               // number: SpirSpare.TotalUnits; "0" when Null
        ItemNo,                   // number: SpirSpare.SPIRItemNo; "0" when Null
        Ordered,                  // text: SpirSpare.Ordered in the writer's short date form
        PartIndic,                // text: SPARESPIREQUIP.PartIndic
        MaterialDescription,      // text: Material.DESCRIPTION of field Material
        TypeIndicatorDescription, // text: TypeIndicator.DESCRIPTION of field TypeIndicator
        SparePartMaterial,        // text
        UrlTechSpec,              // text
        UrlManufDraw,             // text
        UrlTechManual,            // text
        SupplierCode,             // text: COMPANY.SupplierCode of the supplier
        ManufactCode,             // text: OrigSpareManuf.SupplierCode of field Manufact
        EmergencyStock,           // number; empty when Null
        EquipBulkIndicator,       // whole: SPIREQUIP.BulkIndicator
        EquipManufCode,           // text: COMPANY.SupplierCode of the equipment manufacturer
        UnitId,                   // text: SerialSpirEquip.SerialID
        UnitParentId,             // text: SerialSpirEquip.ParentID
        ClassifDescription,       // text: Classif.CLASSIFDESCR of field ClassifCode
        SupplierAbbrevSupplName,  // text: Abbrevsuppl names of field SupplierCode
        SupplierFullName,
        ManufactAbbrevSupplName, // text: Abbrevsuppl names of field ManufactCode
        ManufactFullName,
        EquipAbbrevSupplName, // text: Abbrevsuppl names of field EquipManufCode
        EquipFullName,
        SpirPartDescription, // text: SpirSpare.sparepartdescr
        EquipBoM,            // text: SPIREQUIP.EquipBoM
        ObjType,             // text: ObjectType.ObjType of SPIREQUIP.ObjectType
        ObjText,             // text: ObjectType.ObjText
        Count
    };
};

// A record being built: its code and Count - 1 fields, empty until set.
class RecordFields {
public:
    RecordFields() = default;
    RecordFields(const QString& code, int count) : m_code(code), m_fields(count - 1) {}

    QString& operator[](int field) { return m_fields[field - 1]; }
    const QString& operator[](int field) const { return m_fields[field - 1]; }
    // Empties the fields first to last.
    void clear(int first, int last);
    // The record line: the code and each field, every one followed by ";".
    QString line() const;

private:
    QString m_code;
    QStringList m_fields;
};

// The header line of a group.
QString HeaderLine();

// Number fields: the value's number text; Null gives an empty field (or "0" with zeroForNull).
QString NumberOrEmpty(const QVariant& value);
QString NumberOrZero(const QVariant& value);

// The price of a part line and its currency. price is the part's price in its currency partCurrency
// (Null when it has none), partRate that currency's rate per US dollar (0 when it has none), chosen and
// chosenRate the export's currency and its rate (0 when none), adjustment the price adjustment in
// percent. A part priced in the chosen currency (compared exactly) keeps its price; with keepCurrency
// ("Do not change") any other part keeps its price and its own currency; otherwise the price is
// converted (0 when a rate is missing). The result is adjusted, in thousandths, rounded half to even.
struct LinePrice {
    double thousandths = 0;
    QString currency; // as stored; encode it for the file
};
LinePrice AdvisorLinePrice(double price, const QVariant& partCurrency, double partRate, const QString& chosen,
                           double chosenRate, double adjustment, bool keepCurrency);

// The revision after an advisor export: the decimals raised by 10, the whole part unchanged ("1.00"
// gives "1.10", "1.05" "1.15", "1.90" "1.100"). A revision without "." is read with the user's decimal
// separator first; one that still has no "." raises run-time error 5.
QString NextAdvisorRevision(const QString& stored);

} // namespace quorvel::advisor
