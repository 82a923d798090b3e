/*
 * Writes one SPIR to a text file for exchange with an advisor: a header line, a project record, a
 * SPIR record, then one line record for each row of AdvisorLineRows. ExportAdvisorSpir handles the
 * target file and the error reporting, while AdvisorFileWriter produces the lines. Its write
 * method works out the chosen currency, its rate and the price adjustment before the line records,
 * whose prices depend on them. The fields of a part are worked out once and copied to each of its
 * lines. A part, manufacturer or code without its record ends the whole export.
 */
#include "exchange/AdvisorExport.h"

#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "exchange/AdvisorExportStore.h"
#include "exchange/AdvisorRecords.h"
#include "exchange/ExchangeFile.h"
#include "exchange/SupplierExport.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeWrite.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "tables/Tables.h"

#include <QHash>

#include <optional>

namespace quorvel {

namespace {

using advisor::LineRecord;
using advisor::ProjectRecord;
using advisor::RecordFields;
using advisor::SpirRecord;

// Raises the database error for a recordset without a current row, used where a referenced record
// has to exist. Nothing in the writer catches it, so it travels up to ExportAdvisorSpir and the
// commit there is not reached.
[[noreturn]] void noCurrentRecord()
{
    throw db::Error(db::err::NoCurrentRecord, QStringLiteral("No current record."));
}

// Null and empty text both give an empty field, so toDate is only asked of a value that has
// content.
QString dateField(const QVariant& value)
{
    return IsNull(value) || value.toString().isEmpty() ? QString() : DateField(value.toDate());
}

// The fields a line takes from its part, the same on every line of the part.
constexpr int PartFields[] = {
    LineRecord::SpareDescr,
    LineRecord::Manufact,
    LineRecord::ManufactOrderNo,
    LineRecord::MinimalStock,
    LineRecord::ActualStock,
    LineRecord::AdvArtNo,
    LineRecord::Dimension,
    LineRecord::Hazardous,
    LineRecord::ShelfLife,
    LineRecord::UserDef1,
    LineRecord::UserDef2,
    LineRecord::TypeIndicator,
    LineRecord::Material,
    LineRecord::Measure,
    LineRecord::Price,
    LineRecord::SupplOrderNumb,
    LineRecord::SupplSpareId,
    LineRecord::SupplDelivTime,
    LineRecord::LeadTime,
    LineRecord::LeadTimeType,
    LineRecord::Currency,
    LineRecord::SupplDate,
    LineRecord::SupplierName,
    LineRecord::SupplierAddress1,
    LineRecord::SupplierAddress2,
    LineRecord::SupplierAddress3,
    LineRecord::SupplierFax,
    LineRecord::SupplierFocalPoint,
    LineRecord::SupplierCountry,
    LineRecord::SupplierPhone,
    LineRecord::SupplierEMail,
    LineRecord::SupplCom,
    LineRecord::SupplInit,
    LineRecord::SupplNorm,
    LineRecord::AdvCom,
    LineRecord::AdvInit,
    LineRecord::AdvNorm,
    LineRecord::OrderQnty,
    LineRecord::AdviceGiven,
    LineRecord::TotalUnits,
    LineRecord::ItemNo,
    LineRecord::Ordered,
    LineRecord::MaterialDescription,
    LineRecord::TypeIndicatorDescription,
    LineRecord::SparePartMaterial,
    LineRecord::SupplierCode,
    LineRecord::ManufactCode,
    LineRecord::EmergencyStock,
    LineRecord::SupplierAbbrevSupplName,
    LineRecord::SupplierFullName,
    LineRecord::ManufactAbbrevSupplName,
    LineRecord::ManufactFullName,
    LineRecord::SpirPartDescription,
};

// The order is tied to the record layouts: entry i goes to the name field plus i. With the prefix
// "Supplier_", entry 4 reads Supplier_Fax into SupplierName + 4. Moving a name here would shift
// the company, equipment manufacturer and supplier blocks alike.
const char* const CompanyColumns[] = {"Name",       "Address1", "Address2", "Address3", "Fax",
                                      "FocalPoint", "Country",  "Phone",    "EMail"};

// Keeps references to the database and the input, not copies, so both must outlive it. The caches
// are filled during write and not cleared, so one object serves one export.
class AdvisorFileWriter {
public:
    AdvisorFileWriter(db::Database& database, qint32 spirId, const AdvisorExportInput& input)
        : m_db(database), m_spirId(spirId), m_input(input)
    {
    }

    void write(sys::TextFileWriter& file)
    {
        file.print(advisor::HeaderLine());

        // Takes the code from the front of the choice, so "EUR Euro" gives "EUR". A blank choice
        // or a null rate leaves the rate at 0.
        m_chosen = runtime::Left(m_input.currencyChoice, 3);
        if (!runtime::Trim(m_chosen).isEmpty()) {
            const QVariant rate = CurrencyRate(m_db, m_chosen);
            m_chosenRate = IsNull(rate) ? 0 : runtime::StoredDbl(rate);
        }
        const db::Recordset spir = AdvisorSpirRow(m_db, m_spirId);
        // The five values stay unset unless ExportProgressControl gives something other than "0"
        // and ProgressStatusLines returns lines.
        std::array<QVariant, 5> status;
        if (!spir.eof() && FlagField(spir.field(QStringLiteral("ExportProgressControl"))) != QLatin1String("0")) {
            if (const auto lines = ProgressStatusLines(m_db, m_spirId))
                status = *lines;
        }
        const SpirProject project = AdvisorSpirProject(m_db, m_spirId);
        // Converted before the first line record, because partFields uses it for each price.
        m_adjustment = runtime::CDbl(QVariant(m_input.priceAdjustment));

        // Without a SPIR row the plant and purchase order fields stay unset, but the project
        // record is still printed.
        RecordFields p(advisor::ProjectCode, ProjectRecord::Count);
        if (!spir.eof()) {
            p[ProjectRecord::PlantNo] = TextField(spir.field(QStringLiteral("Hist_Plant_No")));
            p[ProjectRecord::Plant] = TextField(spir.field(QStringLiteral("Hist_Plant")));
            p[ProjectRecord::PurchaseOrder] = TextField(spir.field(QStringLiteral("PurchaseOrder")));
        }
        p[ProjectRecord::ProjectName] = TextField(project.projectName);
        p[ProjectRecord::OperatingCompany] = EncodeText(m_input.operatingCompany);
        // In thousandths: a rate of 1.25 goes in as 1250. It is the rate of the chosen currency
        // even when keepCurrency puts the project's own currency in the next field.
        p[ProjectRecord::ExchangeRate] = NumberField(m_chosenRate * 1000);
        p[ProjectRecord::Currency] = m_input.keepCurrency ? TextField(project.orgCurrency) : EncodeText(m_chosen);
        p[ProjectRecord::Reason] = EncodeText(m_input.reason);
        file.print(p.line());

        file.print(spirRecord(spir, status).line());

        for (db::Recordset lines = AdvisorLineRows(m_db, m_spirId); !lines.eof(); lines.moveNext())
            file.print(lineRecord(lines).line());
    }

private:
    // Starts with company id "0", which a null or empty EquipmSuppl leaves in place. Without a
    // SPIR row only that id and the status fields are set.
    RecordFields spirRecord(const db::Recordset& spir, const std::array<QVariant, 5>& status)
    {
        RecordFields s(advisor::SpirCode, SpirRecord::Count);
        s[SpirRecord::SupplierCompanyId] = QStringLiteral("0");
        if (!spir.eof()) {
            const QVariant company = spir.field(QStringLiteral("EquipmSuppl"));
            if (!IsNull(company) && !company.toString().isEmpty())
                s[SpirRecord::SupplierCompanyId] = DefaultText(company);
            const std::pair<int, const char*> texts[] = {
                {SpirRecord::FocalPointSuppl, "FocalPointSuppl"},   {SpirRecord::SupplRef, "SupplRef"},
                {SpirRecord::SpirDescrip, "SPIRDescrip"},           {SpirRecord::Remarks, "Remarks"},
                {SpirRecord::SparePartAdvisor, "SparePartAdvisor"}, {SpirRecord::SpirIdSuppl, "SPIRIDSuppl"},
                {SpirRecord::AdvSpirNo, "AdvSpirNo"},               {SpirRecord::LastRevision, "LastRevision"},
                {SpirRecord::SpareItems, "SpareItems"},
            };
            for (const auto& [field, column] : texts)
                s[field] = TextField(spir.field(QLatin1String(column)));
            s[SpirRecord::SubmitDateSuppl] = dateField(spir.field(QStringLiteral("SubmitDateSuppl")));
            // The nine fields from CompanyName on must be consecutive in SpirRecord, in the order
            // of CompanyColumns.
            for (int i = 0; i < 9; ++i)
                s[SpirRecord::CompanyName + i] =
                    TextField(spir.field(QStringLiteral("Company_") + QLatin1String(CompanyColumns[i])));
            s[SpirRecord::CompanySupplierCode] = TextField(spir.field(QStringLiteral("Company_SupplierCode")));
            setNames(s, SpirRecord::AbbrevSupplName, SpirRecord::FullName, s[SpirRecord::CompanySupplierCode]);
        }
        for (int i = 0; i < 5; ++i)
            s[SpirRecord::Status0 + i] = TextField(status[i]);
        return s;
    }

    // Takes the equipment and part-use fields from the row itself and the part's fields from
    // partFields. A row without a part returns early with its equipment data and zeros.
    RecordFields lineRecord(const db::Recordset& row)
    {
        RecordFields l(advisor::LineCode, LineRecord::Count);
        auto text = [&](int field, const char* column) { l[field] = TextField(row.field(QLatin1String(column))); };
        text(LineRecord::OperatorEquipNumber, "Unit_OperatorEquipNumber");
        text(LineRecord::EquipOrderRef, "EquipOrderRef");
        text(LineRecord::NumberUnits, "NumberUnits");
        text(LineRecord::EquipType, "EquipType");
        text(LineRecord::EquipModel, "EquipModel");
        text(LineRecord::UnitNo, "UnitNo");
        l[LineRecord::PenaltyCost] = StoredNumberField(row.field(QStringLiteral("PenaltyCost")));
        text(LineRecord::PathToDoc, "PathToDoc");
        text(LineRecord::EquipmentId, "SPIREQUIPID");
        text(LineRecord::ParentEquip, "ParentEquip");
        l[LineRecord::EquipCheckField] = WholeNumberField(row.field(QStringLiteral("CheckField")));
        text(LineRecord::ClassifCode, "ClassifCode");
        text(LineRecord::SerialNumber, "Unit_SerialNumber");
        text(LineRecord::TagNumber, "Unit_TAGNumber");
        for (int i = 0; i < 9; ++i)
            l[LineRecord::EquipManufName + i] =
                TextField(row.field(QStringLiteral("Manuf_") + QLatin1String(CompanyColumns[i])));
        text(LineRecord::NoPartsEquip, "Use_NoPartsEquip");
        text(LineRecord::DrawNo, "Use_DrawNo");
        text(LineRecord::PosNo, "Use_PosNo");
        l[LineRecord::PartUseCheckField] = WholeNumberField(row.field(QStringLiteral("Use_CheckField")));
        text(LineRecord::PartIndic, "Use_PartIndic");
        text(LineRecord::UrlTechSpec, "Use_URLTechSpec");
        text(LineRecord::UrlManufDraw, "Use_URLManufDraw");
        text(LineRecord::UrlTechManual, "Use_URLTechManual");
        l[LineRecord::EquipBulkIndicator] = WholeNumberField(row.field(QStringLiteral("BulkIndicator")));
        text(LineRecord::EquipManufCode, "Manuf_SupplierCode");
        text(LineRecord::UnitId, "Unit_SerialID");
        text(LineRecord::UnitParentId, "Unit_ParentID");
        // A line without a classification skips the lookup; a code that the list lacks stops the
        // export in codeDescription.
        if (!l[LineRecord::ClassifCode].isEmpty())
            l[LineRecord::ClassifDescription] = codeDescription(CodeList::Classifications, l[LineRecord::ClassifCode]);

        const QVariant partId = row.field(QStringLiteral("Use_SparePartID"));
        // Equipment without a part: six numeric fields are written as "0" instead of staying
        // unset. The names, EquipBoM and object type fields further down are not filled for such a
        // line.
        if (IsNull(partId)) {
            for (int field : {LineRecord::ActualStock, LineRecord::Price, LineRecord::LeadTime, LineRecord::AdviceGiven,
                              LineRecord::TotalUnits, LineRecord::ItemNo})
                l[field] = QStringLiteral("0");
            return l;
        }
        // Refers into the m_parts hash, where a later insert may move the entries, so the fields
        // are copied out straight away.
        const RecordFields& part = partFields(runtime::CLng(partId));
        for (int field : PartFields)
            l[field] = part[field];
        setNames(l, LineRecord::EquipAbbrevSupplName, LineRecord::EquipFullName, l[LineRecord::EquipManufCode]);
        text(LineRecord::EquipBoM, "EquipBoM");
        // The cache stores the optional itself, so a type that is not found is also looked up only
        // once; its two fields then stay unset.
        const QString objectType = NullToString(row.field(QStringLiteral("ObjectType")));
        auto type = m_objectTypes.constFind(objectType);
        if (type == m_objectTypes.cend())
            type = m_objectTypes.insert(objectType, ObjectTypeOf(m_db, objectType));
        if (*type) {
            l[LineRecord::ObjType] = TextField((*type)->type);
            l[LineRecord::ObjText] = TextField((*type)->text);
        }
        return l;
    }

    // The part's fields of its lines, worked out on its first line.
    const RecordFields& partFields(qint32 partId)
    {
        // A hit spares each further line of the part the part query, the price calculation and the
        // name and code lookups.
        if (const auto found = m_parts.constFind(partId); found != m_parts.cend())
            return *found;
        const db::Recordset part = AdvisorPartRow(m_db, m_spirId, partId);
        if (part.eof())
            noCurrentRecord();
        // Uses the line layout so that lineRecord can copy by the same index. It copies only the
        // indexes in PartFields: a part field added here needs an entry there too, or it does not
        // reach the file.
        RecordFields l(advisor::LineCode, LineRecord::Count);
        auto text = [&](int field, const char* column) { l[field] = TextField(part.field(QLatin1String(column))); };
        text(LineRecord::SpareDescr, "SpareDescr");
        text(LineRecord::Manufact, "Manufact");
        text(LineRecord::ManufactOrderNo, "ManufactOrderNo");
        l[LineRecord::MinimalStock] = advisor::NumberOrEmpty(part.field(QStringLiteral("MinimalStock")));
        l[LineRecord::ActualStock] = WholeNumberField(part.field(QStringLiteral("ActualStock")));
        text(LineRecord::AdvArtNo, "AdvArtNo");
        text(LineRecord::Dimension, "Dimension");
        text(LineRecord::Hazardous, "Hazardous");
        text(LineRecord::ShelfLife, "ShelfLife");
        text(LineRecord::UserDef1, "UserDef1");
        text(LineRecord::UserDef2, "UserDef2");
        text(LineRecord::TypeIndicator, "TypeIndicator");
        text(LineRecord::Material, "Material");
        text(LineRecord::Measure, "Measure");
        text(LineRecord::SupplOrderNumb, "SupplOrderNumb");
        text(LineRecord::SupplSpareId, "SupplSpareID");
        text(LineRecord::SupplDelivTime, "SupplDelivTime");
        l[LineRecord::LeadTime] = WholeNumberField(part.field(QStringLiteral("LeadTime")));
        text(LineRecord::LeadTimeType, "LeadTimeType");
        l[LineRecord::SupplDate] = dateField(part.field(QStringLiteral("SupplDate")));
        for (int i = 0; i < 9; ++i)
            l[LineRecord::SupplierName + i] =
                TextField(part.field(QStringLiteral("Supplier_") + QLatin1String(CompanyColumns[i])));
        const auto quantity = [&](int field, const char* column) {
            l[field] = StoredNumberField(part.field(QLatin1String(column)));
        };
        quantity(LineRecord::SupplCom, "SupplCom");
        quantity(LineRecord::SupplInit, "SupplInit");
        quantity(LineRecord::SupplNorm, "SupplNorm");
        quantity(LineRecord::AdvCom, "AdvCom");
        quantity(LineRecord::AdvInit, "AdvInit");
        quantity(LineRecord::AdvNorm, "AdvNorm");
        quantity(LineRecord::OrderQnty, "OrderQnty");
        l[LineRecord::AdviceGiven] = WholeNumberField(part.field(QStringLiteral("Status")));
        l[LineRecord::TotalUnits] = advisor::NumberOrZero(part.field(QStringLiteral("TotalUnits")));
        l[LineRecord::ItemNo] = advisor::NumberOrZero(part.field(QStringLiteral("SPIRItemNo")));
        text(LineRecord::Ordered, "Ordered");
        text(LineRecord::SparePartMaterial, "SparePartMaterial");
        text(LineRecord::SupplierCode, "Supplier_SupplierCode");
        l[LineRecord::EmergencyStock] = advisor::NumberOrEmpty(part.field(QStringLiteral("EmergencyStock")));
        text(LineRecord::SpirPartDescription, "sparepartdescr");

        const QVariant price = part.field(QStringLiteral("SupplPrice"));
        const QVariant currency = part.field(QStringLiteral("Currency"));
        // Amount and currency are both taken from linePrice, not from the part's columns, so that
        // they belong together. A null price goes in as 0.
        const advisor::LinePrice linePrice = advisor::AdvisorLinePrice(
            IsNull(price) ? 0 : runtime::StoredDbl(price), currency, partRate(currency), m_chosen, m_chosenRate,
            m_adjustment, m_input.keepCurrency);
        l[LineRecord::Price] = NumberField(linePrice.thousandths);
        l[LineRecord::Currency] = EncodeText(linePrice.currency);

        setNames(l, LineRecord::SupplierAbbrevSupplName, LineRecord::SupplierFullName, l[LineRecord::SupplierCode]);
        // A part without original manufacturer has no manufacturer code.
        if (!l[LineRecord::Manufact].isEmpty()) {
            // The optional tells two cases apart: no row for the manufacturer stops the export,
            // while a row with a null code lets it go on.
            const std::optional<QVariant> manufacturerCode = OriginalManufacturerCode(m_db, l[LineRecord::Manufact]);
            if (!manufacturerCode)
                noCurrentRecord();
            l[LineRecord::ManufactCode] = TextField(*manufacturerCode);
            setNames(l, LineRecord::ManufactAbbrevSupplName, LineRecord::ManufactFullName,
                     l[LineRecord::ManufactCode]);
        }
        if (!l[LineRecord::Material].isEmpty())
            l[LineRecord::MaterialDescription] = codeDescription(CodeList::MaterialGroups, l[LineRecord::Material]);
        if (!l[LineRecord::TypeIndicator].isEmpty())
            l[LineRecord::TypeIndicatorDescription] =
                codeDescription(CodeList::SparePartIndicators, l[LineRecord::TypeIndicator]);
        // Stored only when complete: an exception further up leaves no half-filled part in the
        // hash.
        return *m_parts.insert(partId, std::move(l));
    }

    // Gives the rate of the part's own currency from a table read at the first non-null currency.
    // The code is turned to upper case, so "eur" is looked up as "EUR". A null currency or null
    // rate gives 0.
    double partRate(const QVariant& currency)
    {
        if (IsNull(currency))
            return 0;
        if (m_rates.isEmpty())
            m_rates = CurrencyRates(m_db);
        const QVariant rate = m_rates.value(currency.toString().toUpper());
        return IsNull(rate) ? 0 : runtime::StoredDbl(rate);
    }

    // The description of a code of the list, as a text field; a code the list lacks stops the export.
    QString codeDescription(CodeList list, const QString& code)
    {
        // Not cached here: a part's descriptions are kept with its fields in m_parts, while a
        // classification is searched for on each line that has one.
        const std::optional<CodeEntry> entry = FindCode(m_db, list, code);
        if (!entry)
            noCurrentRecord();
        return EncodeText(entry->description);
    }

    // The manufacturer-list names of a manufacturer code into two fields; empty without a row.
    void setNames(RecordFields& record, int abbreviated, int full, const QString& code)
    {
        // One cache serves the company, equipment manufacturer, supplier and part manufacturer,
        // since all four are looked up by code. Codes without names are cached as well.
        auto names = m_names.constFind(code);
        if (names == m_names.cend())
            names = m_names.insert(code, ManufacturerListNames(m_db, code));
        if (*names) {
            record[abbreviated] = TextField((*names)->abbreviated);
            record[full] = TextField((*names)->full);
        }
    }

    db::Database& m_db;
    qint32 m_spirId;
    const AdvisorExportInput& m_input;
    QString m_chosen;
    double m_chosenRate = 0;
    double m_adjustment = 0;
    QHash<QString, QVariant> m_rates;
    QHash<qint32, RecordFields> m_parts;
    QHash<QString, std::optional<ManufacturerNames>> m_names;
    QHash<QString, std::optional<ObjectTypeEntry>> m_objectTypes;
};

} // namespace

// Exports the SPIR that ExportSpirID() gives, not one passed in, so that has to be set before the
// call.
bool ExportAdvisorSpir(db::Database& database, const QString& path, const AdvisorExportInput& input, bool append)
{
    ui::WaitCursor wait;
    return ReportErrorsWith(
        [&](int number, const QString& description) {
            // Restores the normal cursor before the message box waits for the user. A full disk
            // gets no box from this handler.
            wait.normal();
            if (number != runtime::Error::DiskFull)
                ui::MsgBox(ErrorMessageIn(QStringLiteral("ExportAdvisorSpir"), number, description),
                           ui::vbExclamation);
        },
        [&] {
            sys::SafeWrite safe(path);
            // The check comes before any output, so a refused target costs no export work.
            sys::RefuseReadOnlyTarget(path);
            // Appended to: the file written starts with what the target holds.
            if (append)
                safe.createFromTarget();
            {
                sys::TextFileWriter file(safe.create());
                // An empty text is printed first, so that a line end comes between what the target
                // held and the new header.
                if (append)
                    file.print(QString());
                AdvisorFileWriter(database, ExportSpirID(), input).write(file);
                // Closed explicitly inside the block, so that a failure while closing comes before
                // the commit, not after it.
                file.close();
            }
            // Reached only when the steps above went through; an exception goes to the error
            // handler without committing.
            safe.commit();
        });
}

} // namespace quorvel
