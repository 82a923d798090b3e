/*
 * Converts the fields of one supplier exchange line, by fixed position, into plain structs for the
 * import run. The readers judge neither the record code nor whether the line is complete, so the
 * caller tests complete() before calling them and the code afterwards. The SPIR record and the
 * part line share the company reader, handing it the position of the first of nine consecutive
 * fields. A wrong index here goes unnoticed when the neighbouring field is text too.
 */
#include "exchange/SupplierImportRecords.h"

#include "app/CApplication.h"
#include "app/DateHelpers.h"
#include "exchange/ExchangeFile.h"
#include "exchange/ExchangeStore.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"

namespace quorvel {

namespace {

// The price field: thousandths of the currency unit, rounded to two decimals of the unit.
double priceOf(const ExchangeRecord& record, int i)
{
    // A field of 12347 is 12.347 units and comes back as 12.35.
    return RoundedNumber(record.decimal(i) / 1000, 2);
}

// The bulk indicator: a 16-bit number, -1 for bulk.
bool bulkOf(const ExchangeRecord& record, int i)
{
    const qint32 value = record.whole(i);
    // The range is checked before the comparison, so 40000 raises the overflow error instead of
    // passing as not bulk. Within the range, 0 and 1 both read as not bulk.
    if (value < -32768 || value > 32767)
        throw runtime::Error(runtime::Error::Overflow);
    return value == -1;
}

// A unit id of the sending database: its leading number, 0 for none.
qint32 unitIdOf(const ExchangeRecord& record, int i)
{
    return runtime::CLng(record.number(i));
}

} // namespace

SupplierProjectRecord ReadSupplierProjectRecord(const ExchangeRecord& r)
{
    SupplierProjectRecord p;
    p.code = r.text(0);
    p.plantNo = r.text(1);
    p.plant = r.text(2);
    p.projectName = r.text(3);
    p.operatingCompany = r.text(4);
    p.exchangeRate = r.number(5) / 1000;
    p.currency = r.text(6);
    p.reason = r.text(7);
    p.purchaseOrder = r.text(8);
    return p;
}

// The project is the application's current one, not the project name in the file. The date set
// here is today's; SupplierImportRun::finish replaces it with the day the run began.
SubmissionHistory ImportedSubmissionHistory(const SupplierProjectRecord& project, const QString& revision,
                                            const QString& currency)
{
    SubmissionHistory history;
    history.date = QDate::currentDate();
    history.remark = project.reason;
    history.oldRevision = revision;
    history.currency = currency;
    history.exchangeRate = project.exchangeRate;
    history.project = runtime::Trim(cdata().strProject);
    history.operatingCompany = project.operatingCompany;
    history.plant = project.plant;
    history.plantNo = project.plantNo;
    return history;
}

ImportCompany ReadImportCompany(const ExchangeRecord& r, int first)
{
    ImportCompany c;
    // The list must keep the file's order, as first moves on by one per entry: from 9, the name is
    // field 9 and the e-mail field 17, the last of a SPIR record's 18.
    for (QString* value :
         {&c.Name, &c.Address1, &c.Address2, &c.Address3, &c.Fax, &c.FocalPoint, &c.Country, &c.Phone, &c.EMail})
        *value = r.text(first++);
    return c;
}

SupplierSpirRecord ReadSupplierSpirRecord(const ExchangeRecord& r)
{
    SupplierSpirRecord s;
    s.code = r.code();
    s.focalPoint = r.text(1);
    s.supplierRef = r.text(2);
    s.description = r.text(3);
    s.remarks = r.lines(4);
    s.submitDate = r.date(5);
    s.revision = r.text(6);
    s.spirIdSuppl = r.whole(7);
    s.spareItems = r.whole(8);
    s.supplier = ReadImportCompany(r, 9);
    return s;
}

SupplierPartLine ReadSupplierPartLine(const ExchangeRecord& r)
{
    // Fields 6, 25 and 53 are not read. The manufacturer takes fields 35 to 43 and the supplier 44
    // to 52.
    SupplierPartLine l;
    l.code = r.code();
    l.orderRef = r.text(1);
    l.numberUnits = r.wholeOrNull(2);
    l.equipType = r.text(3);
    l.equipModel = r.text(4);
    l.pathToDoc = r.text(5);
    l.serialNumber = r.text(7);
    l.tagNumber = r.text(8);
    l.description = r.text(9);
    l.origManufacturer = r.text(10);
    l.manufacturerPartNo = r.text(11);
    l.dimension = r.text(12);
    l.hazardous = r.text(13);
    l.shelfLife = r.text(14);
    l.userDef1 = r.text(15);
    l.userDef2 = r.text(16);
    l.measure = r.text(17);
    l.price = priceOf(r, 18);
    l.supplierPartNo = r.text(19);
    l.supplierSpareId = r.text(20);
    l.deliveryTime = r.wholeOrNull(21);
    l.leadTime = r.decimalOrNull(22);
    l.leadTimeType = r.text(23);
    l.currency = r.text(24);
    l.partsPerUnit = r.wholeOrNull(26);
    l.drawNo = r.text(27);
    l.posNo = r.text(28);
    l.supplCom = r.text(29);
    l.supplInit = r.text(30);
    l.supplNorm = r.text(31);
    l.itemNo = r.whole(32);
    l.fileEquipId = r.whole(33);
    l.fileParentEquipId = r.whole(34);
    l.manufacturer = ReadImportCompany(r, 35);
    l.supplier = ReadImportCompany(r, 44);
    l.material = r.text(54);
    l.urlTechSpec = r.text(55);
    l.urlManufDraw = r.text(56);
    l.urlTechManual = r.text(57);
    l.bulk = bulkOf(r, 58);
    l.fileUnitId = unitIdOf(r, 59);
    l.fileParentUnitId = unitIdOf(r, 60);
    return l;
}

} // namespace quorvel
