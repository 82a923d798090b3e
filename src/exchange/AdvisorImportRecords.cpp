/*
 * Turns the split fields of one exchange-file record into a typed structure, whichever of three
 * file versions wrote it. Each reader picks a mapping function for the version and wraps the
 * record in a VersionedRecord, which translates every version 702 field number into a position
 * before it reads. A field the version lacks maps to -1 and comes back empty, zero or Null, so the
 * readers need no version tests of their own. Nothing is shared between calls; a value that cannot
 * be converted leaves the reader as an exception, without a partly filled result.
 */
#include "exchange/AdvisorImportRecords.h"

#include "app/DateHelpers.h"
#include "app/TextHelpers.h"
#include "exchange/AdvisorRecords.h"
#include "exchange/ExchangeFile.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"

#include <QDate>

namespace quorvel::advisor {

namespace {

using L = LineRecord;
using S = SpirRecord;

// The position of a version 702 line field in a version 602 line; -1 for the fields 602 lacks.
int lineField602(int field)
{
    if (field <= L::ClassifCode)
        return field;
    if (field < L::ManufactCode)
        return field + 1; // the classification description stands before the serial number
    switch (field) {
    case L::ManufactCode: return 81;
    case L::EmergencyStock: return 84;
    case L::EquipBulkIndicator: return 85;
    case L::EquipManufCode: return 86;
    case L::UnitId: return 89;
    case L::UnitParentId: return 90;
    case L::ClassifDescription: return 13;
    case L::SupplierAbbrevSupplName: return 79;
    case L::SupplierFullName: return 80;
    case L::ManufactAbbrevSupplName: return 82;
    case L::ManufactFullName: return 83;
    case L::EquipAbbrevSupplName: return 87;
    case L::EquipFullName: return 88;
    case L::SpirPartDescription: return 91;
    default: return -1;
    }
}

// A record read by version 702 field numbers.
class VersionedRecord {
public:
    VersionedRecord(const ExchangeRecord& record, ImportVersion version, int (*map)(int))
        : m_record(record), m_version(version), m_map(map)
    {
    }

    // The field's position in the line; -1 when the version lacks it.
    int at(int field) const { return m_map(field); }
    QString text(int field) const { return at(field) < 0 ? QString() : m_record.text(at(field)); }
    QString lines(int field) const { return at(field) < 0 ? QString() : m_record.lines(at(field)); }
    QString raw(int field) const { return at(field) < 0 ? QString() : m_record.raw(at(field)); }
    // The leading number, 0 without one.
    double number(int field) const { return at(field) < 0 ? 0 : m_record.number(at(field)); }
    qint32 whole(int field) const { return runtime::CLng(number(field)); }
    // A whole number that must stand alone in its field.
    qint32 strictWhole(int field) const { return m_record.whole(at(field)); }
    QVariant decimalOrNull(int field) const { return at(field) < 0 ? QVariant() : m_record.decimalOrNull(at(field)); }
    QVariant wholeOrNull(int field) const { return at(field) < 0 ? QVariant() : m_record.wholeOrNull(at(field)); }
    QVariant date(int field) const { return AdvisorDate(text(field)); }
    ImportVersion version() const { return m_version; }

    // The argument name is the number of the first of nine consecutive fields, read in the order
    // of the list below: Name at name, Address1 at name + 1, up to EMail at name + 8. The list
    // must keep the order of the file. Code and the two other names have numbers of their own, as
    // they stand apart from the block.
    ImportedCompany company(int name, int code, int abbrev, int fullName) const
    {
        ImportedCompany c;
        CompanyFields& f = c.fields;
        int field = name;
        for (QString* value : {&f.Name, &f.Address1, &f.Address2, &f.Address3, &f.Fax, &f.FocalPoint, &f.Country,
                               &f.Phone, &f.EMail})
            *value = text(field++);
        f.SupplierCode = text(code);
        c.abbrevName = text(abbrev);
        c.fullName = text(fullName);
        return c;
    }

private:
    const ExchangeRecord& m_record;
    ImportVersion m_version;
    int (*m_map)(int);
};

// The mapping for version 702, whose field numbers are the positions themselves.
int sameField(int field)
{
    return field;
}
// Version 502 has the same positions up to UnitParentId and nothing after it, so one comparison is
// enough.
int lineField502(int field)
{
    return field <= L::UnitParentId ? field : -1;
}
// The status lines are tested first because they exist in version 502 too; the limit after them
// would turn any status numbered above CompanySupplierCode into a lacking field.
int spirField502(int field)
{
    if (field >= S::Status0 && field <= S::Status4)
        return field;
    return field <= S::CompanySupplierCode ? field : -1;
}
// Version 602 has every field of version 702 but puts the two supplier names at 22 and 23, with
// the status lines two positions further on. No field gives -1 here.
int spirField602(int field)
{
    if (field >= S::Status0 && field <= S::Status4)
        return field + 2;
    if (field == S::AbbrevSupplName)
        return 22;
    if (field == S::FullName)
        return 23;
    return field;
}

} // namespace

// Versions 602 and 702 hold the same fields in a different order and so share one count.
int SpirRecordFieldCount(ImportVersion version)
{
    return version == ImportVersion::V502 ? 27 : S::Count;
}

// The count is one more than the highest position: the last field of version 602 is at 91, which
// makes 92.
int LineRecordFieldCount(ImportVersion version)
{
    switch (version) {
    case ImportVersion::V502: return 84;
    case ImportVersion::V602: return 92;
    case ImportVersion::V702: break;
    }
    return L::Count;
}

// Tries three readings in turn: the digits by hand, Qt's parser, then the text as FormatDateYMD
// rewrites it. Blank text is no error and gives Null, while text that fails all three raises, so a
// damaged date is not stored as a missing one.
QVariant AdvisorDate(const QString& text)
{
    const QString trimmed = runtime::Trim(text);
    if (trimmed.isEmpty())
        return QVariant();
    // Nearly every date of a file is written "yyyy/mm/dd": read by hand, as the format would read it.
    const auto digits = [&](qsizetype from, qsizetype count) {
        int n = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            if (trimmed[i] < u'0' || trimmed[i] > u'9')
                return -1;
            n = n * 10 + (trimmed[i].unicode() - u'0');
        }
        return n;
    };
    if (trimmed.size() == 10 && trimmed[4] == u'/' && trimmed[7] == u'/') {
        const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
        // A well-formed but impossible date such as "2004/02/30" fails here and goes on to the
        // slower readings instead of becoming an invalid QDate.
        if (year >= 0 && month >= 0 && day >= 0 && QDate::isValid(year, month, day))
            return QDate(year, month, day);
    }
    QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy/MM/dd"));
    // In Qt's format MM is the month; a lower-case mm would mean minutes.
    if (!date.isValid())
        date = QDate::fromString(FormatDateYMD(runtime::Trim(text)), QStringLiteral("yyyy/MM/dd"));
    if (!date.isValid())
        throw runtime::Error(runtime::Error::TypeMismatch);
    return date;
}

// The mapping is chosen once, and all fields read through r follow it.
AdvisorSpirRecord ReadAdvisorSpirRecord(const ExchangeRecord& record, ImportVersion version)
{
    const VersionedRecord r(record, version,
                            version == ImportVersion::V502   ? spirField502
                            : version == ImportVersion::V602 ? spirField602
                                                           : sameField);
    AdvisorSpirRecord s;
    s.code = record.code();
    // The result is dropped; the call matters only for the error it raises when the field holds no
    // whole number.
    record.whole(S::SupplierCompanyId); // the sender's company id: a number, replaced by the matched one
    s.focalPoint = r.text(S::FocalPointSuppl);
    s.supplierRef = r.text(S::SupplRef);
    s.description = r.text(S::SpirDescrip);
    s.remarks = r.lines(S::Remarks);
    s.sparePartAdvisor = r.text(S::SparePartAdvisor);
    s.submitDate = r.date(S::SubmitDateSuppl);
    s.spirIdSuppl = r.whole(S::SpirIdSuppl);
    s.advSpirNo = r.text(S::AdvSpirNo);
    s.revision = r.text(S::LastRevision);
    if (s.revision.isEmpty())
        s.revision = QStringLiteral("0,00");
    s.spareItems = r.whole(S::SpareItems);
    s.supplier = r.company(S::CompanyName, S::CompanySupplierCode, S::AbbrevSupplName, S::FullName);
    // Relies on Status0 to Status4 being consecutive. Each is mapped separately: in version 602
    // the third, Status0 + 2, is read at position Status0 + 4.
    for (int i = 0; i < 5; ++i)
        s.statuses[i] = r.text(S::Status0 + i);
    return s;
}

// Fills the whole line in one pass and leaves it to the caller to ask hasSparePart() whether the
// part fields mean anything.
AdvisorPartLine ReadAdvisorPartLine(const ExchangeRecord& record, ImportVersion version)
{
    const VersionedRecord r(record, version,
                            version == ImportVersion::V502   ? lineField502
                            : version == ImportVersion::V602 ? lineField602
                                                           : sameField);
    AdvisorPartLine l;
    l.code = record.code();
    l.operatorEquipNumber = r.text(L::OperatorEquipNumber);
    l.orderRef = r.text(L::EquipOrderRef);
    l.numberUnits = r.wholeOrNull(L::NumberUnits);
    l.equipType = r.text(L::EquipType);
    l.equipModel = r.text(L::EquipModel);
    l.unitNo = r.text(L::UnitNo);
    l.penaltyCost = r.text(L::PenaltyCost);
    l.pathToDoc = r.text(L::PathToDoc);
    // Both equipment ids must fill their field alone, whereas the unit ids below are taken from
    // the leading number and become 0 without one.
    l.fileEquipId = r.strictWhole(L::EquipmentId);
    l.fileParentEquipId = r.strictWhole(L::ParentEquip);
    l.classifCode = r.text(L::ClassifCode);
    l.classifDescription = r.text(L::ClassifDescription);
    l.serialNumber = r.text(L::SerialNumber);
    l.tagNumber = r.text(L::TagNumber);
    l.manufacturer = r.company(L::EquipManufName, L::EquipManufCode, L::EquipAbbrevSupplName, L::EquipFullName);
    const qint32 bulk = r.whole(L::EquipBulkIndicator);
    // Checked before the cast, which would otherwise wrap: 40000 would turn into -25536.
    if (bulk < -32768 || bulk > 32767)
        throw runtime::Error(runtime::Error::Overflow);
    l.bulkIndicator = qint16(bulk);
    l.fileUnitId = r.whole(L::UnitId);
    l.fileParentUnitId = r.whole(L::UnitParentId);
    l.equipBoM = r.text(L::EquipBoM);
    l.objType = r.text(L::ObjType);
    l.objText = r.text(L::ObjText);

    // These fields are converted even when the line names no supplier and so has no part; a
    // malformed value in them raises all the same.
    l.description = r.text(L::SpareDescr);
    l.origManufacturer = r.text(L::Manufact);
    l.origManufacturerCode = r.text(L::ManufactCode);
    l.origManufacturerAbbrev = r.text(L::ManufactAbbrevSupplName);
    l.origManufacturerFullName = r.text(L::ManufactFullName);
    l.manufacturerPartNo = r.text(L::ManufactOrderNo);
    l.minimalStock = r.decimalOrNull(L::MinimalStock);
    l.actualStock = r.whole(L::ActualStock);
    l.emergencyStock = r.decimalOrNull(L::EmergencyStock);
    l.advArtNo = r.text(L::AdvArtNo);
    l.dimension = r.text(L::Dimension);
    l.hazardous = r.text(L::Hazardous);
    l.shelfLife = r.text(L::ShelfLife);
    l.userDef1 = r.text(L::UserDef1);
    l.userDef2 = r.text(L::UserDef2);
    l.typeIndicator = r.text(L::TypeIndicator);
    l.typeIndicatorDescription = r.text(L::TypeIndicatorDescription);
    l.material = r.text(L::Material);
    l.materialDescription = r.text(L::MaterialDescription);
    l.sparePartMaterial = r.text(L::SparePartMaterial);
    l.measure = r.text(L::Measure);

    // The file gives the price in thousandths: 12346 becomes 12.346 and is rounded to 12.35. The
    // number is a double, so the division keeps the fraction.
    l.price = RoundedNumber(r.number(L::Price) / 1000, 2);
    l.supplierPartNo = r.text(L::SupplOrderNumb);
    l.supplierSpareId = r.text(L::SupplSpareId);
    // Null keeps an empty delivery time apart from a delivery time of 0; the lead time below makes
    // no such difference.
    l.deliveryTime = r.wholeOrNull(L::SupplDelivTime);
    l.leadTime = r.whole(L::LeadTime);
    l.leadTimeType = r.text(L::LeadTimeType);
    l.currency = r.text(L::Currency);
    l.supplierDate = r.date(L::SupplDate);
    l.supplier = r.company(L::SupplierName, L::SupplierCode, L::SupplierAbbrevSupplName, L::SupplierFullName);

    l.supplCom = r.text(L::SupplCom);
    l.supplInit = r.text(L::SupplInit);
    l.supplNorm = r.text(L::SupplNorm);
    l.advCom = r.text(L::AdvCom);
    l.advInit = r.text(L::AdvInit);
    l.advNorm = r.text(L::AdvNorm);
    l.orderQnty = r.text(L::OrderQnty);
    l.status = r.whole(L::AdviceGiven);
    l.totalUnits = r.whole(L::TotalUnits);
    l.itemNo = r.whole(L::ItemNo);
    l.ordered = r.date(L::Ordered);
    l.spirPartDescription = r.text(L::SpirPartDescription);

    // Like the delivery time, an empty quantity stays Null instead of becoming 0 parts per unit.
    l.partsPerUnit = r.wholeOrNull(L::NoPartsEquip);
    l.drawNo = r.text(L::DrawNo);
    l.posNo = r.text(L::PosNo);
    l.partIndic = r.text(L::PartIndic);
    l.urlTechSpec = r.text(L::UrlTechSpec);
    l.urlManufDraw = r.text(L::UrlManufDraw);
    l.urlTechManual = r.text(L::UrlTechManual);
    return l;
}

} // namespace quorvel::advisor
