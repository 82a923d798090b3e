#include "exchange/AdvisorImport.h"

#include "app/CApplication.h"
#include "app/DateHelpers.h"
#include "app/ImportIdentity.h"
#include "app/ImportLog.h"
#include "app/ImportRun.h"
#include "app/RecordIdentity.h"
#include "app/TextHelpers.h"
#include "exchange/AdvisorImportRecords.h"
#include "exchange/AdvisorExportStore.h"
#include "exchange/AdvisorImportStore.h"
#include "exchange/AdvisorRecords.h"
#include "exchange/ExchangeFile.h"
#include "exchange/ExchangeGroupLines.h"
#include "exchange/ExchangeStore.h"
#include "exchange/ImportCompanies.h"
#include "exchange/ImportRepair.h"
#include "exchange/ImportedSpir.h"
#include "exchange/SupplierImportRecords.h"
#include "exchange/SupplierImportStore.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "tables/Tables.h"
#include "upgrade/Upgrade.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSet>

#include <optional>

namespace quorvel {

using advisor::AdvisorPartLine;
using advisor::AdvisorSpirRecord;
using advisor::ImportVersion;
using advisor::ImportedCompany;

namespace {

constexpr qsizetype MaxPurchaseOrder = 18;

const QString Damaged = QStringLiteral("Import file damaged");

QString corruptLine(qint64 lineNo)
{
    return QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(" in import file is corrupt");
}

// The version a header's code accepts, or the message that refuses it.
struct VersionCheck {
    std::optional<ImportVersion> version;
    QString refusal;
};
VersionCheck checkVersion(int code)
{
    const QString notAdvisor = QStringLiteral("The selected import file is not an exported Quorvel Advisor SPIR.");
    const QString advice = QStringLiteral(" You will not be able to import this file.\r\nPlease advice the supplier "
                                          "concerned to upgrade to the newer version of the Quorvel Supplier program.");
    switch (code) {
    case 502: return {ImportVersion::V502, {}};
    case 602: return {ImportVersion::V602, {}};
    case 702: return {ImportVersion::V702, {}};
    case 0: return {std::nullopt, QStringLiteral("The selected import file is not valid Quorvel file.")};
    case 302:
        return {std::nullopt, QStringLiteral("The selected import file is version 3 or older Quorvel Advisor SPIR.") +
                                  advice};
    case 402:
        return {std::nullopt, QStringLiteral("The selected import file is version 4 or older Quorvel Advisor SPIR.") +
                                  advice};
    case 802:
        return {std::nullopt, QStringLiteral("The selected import file is of a higher version then your application "
                                             "is. You will have to upgrade to a new version before being able to "
                                             "import this file.")};
    default: return {std::nullopt, notAdvisor};
    }
}

class AdvisorImportRun {
public:
    AdvisorImportRun(db::Database& database, ImportRun& run, bool multiple, bool overwriteAll)
        : m_db(database), m_run(run), m_log(run.log()), m_multiple(multiple), m_overwriteAll(overwriteAll),
          m_currencies(CodeListCodes(database, CodeList::Currencies)),
          m_measures(CodeListCodes(database, CodeList::UnitsOfMeasure)),
          m_partIndicators(CodeListCodes(database, CodeList::PartIndicators)),
          m_typeIndicators(CodeListCodes(database, CodeList::SparePartIndicators)),
          m_materials(CodeListCodes(database, CodeList::MaterialGroups))
    {
    }

    qint32 spirId() const { return m_spirId; }
    bool spirExisted() const { return m_spirExisted; }
    bool stoppedByUser() const { return m_stoppedByUser; }

    // An empty line of a multiple file: the next line begins a group.
    void startGroup()
    {
        m_equipment = EquipmentIdMap();
        m_spirId = 0;
        m_spirExisted = false;
    }

    // Line 1: the header and its version; a refused file ends the run with its message.
    void readHeader(const QString& line)
    {
        const ExchangeRecord record(line, advisor::HeaderRecord::Count);
        if (!record.complete())
            stop(corruptLine(1));
        const VersionCheck check =
            checkVersion(GetImportFileVersion(record.code(), record.text(1), record.text(2), record.text(3)));
        if (!check.version)
            m_run.stop(check.refusal, ui::vbExclamation);
        m_version = *check.version;
    }

    // Line 2: the client data.
    void readProject(const QString& line)
    {
        const ExchangeRecord record(line, advisor::ProjectRecord::Count);
        if (!record.complete())
            stop(corruptLine(2));
        m_project = ReadSupplierProjectRecord(record);
        // The advisor's reason may hold several lines; the supplier file's reason is one line.
        m_project.reason = record.lines(advisor::ProjectRecord::Reason);
        m_log.print(QStringLiteral("Original Projectname: ") + m_project.projectName);
        if (m_project.code != advisor::ProjectCode)
            stop(Damaged);
        m_projectCode = runtime::Trim(cdata().strProjectCode);
    }

    // Line 3: the SPIR, its supplier and the SPIR row the group fills.
    void readSpir(const QString& line)
    {
        const ExchangeRecord record(line, advisor::SpirRecordFieldCount(m_version));
        if (!record.complete())
            stop(corruptLine(3));
        const AdvisorSpirRecord spir = advisor::ReadAdvisorSpirRecord(record, m_version);
        m_log.file()
            .text(QStringLiteral("Spir Description: ") + spir.description)
            .zone()
            .text(QStringLiteral("Eqpt.Purch.Order: ") + m_project.purchaseOrder)
            .endLine();
        if (spir.code != advisor::SpirCode)
            stop(Damaged);
        const qint32 supplier = matchCompany(spir.supplier, ImportCompanyKind::SpirSupplier);
        // Only a group without its client data has no project.
        if (m_projectCode.isEmpty() || m_projectCode != runtime::Trim(cdata().strProjectCode))
            stop(QStringLiteral("The data belongs to an other project. \rMake sure you are working in the right "
                                "project "));
        chooseSpir(spir, supplier);
    }

    void readPartLine(const QString& line, qint64 lineNo)
    {
        const ExchangeRecord record(line, advisor::LineRecordFieldCount(m_version));
        if (!record.complete())
            stop(corruptLine(lineNo));
        const AdvisorPartLine l = advisor::ReadAdvisorPartLine(record, m_version);
        AdvisorPartCodes codes;
        codes.measure = codeOrStop(l.measure, m_measures, QStringLiteral("Measure doesn't exist. Please add it to the table."));
        codes.currency =
            codeOrStop(l.currency, m_currencies, QStringLiteral("Currency doesn't exist. Please add it to the table."));
        // Part lines of a group whose SPIR record was empty have no SPIR to go to.
        if (l.code != advisor::LineCode || m_spirId == 0)
            stop(Damaged);

        const qint32 manufacturer = matchCompany(l.manufacturer, ImportCompanyKind::EquipmentManufacturer);
        const QString classifCode = importClassification(l);
        const qint32 equipId = importEquipment(l, manufacturer, classifCode);
        if (!l.hasSparePart())
            return;
        const qint32 supplier = matchCompany(l.supplier, ImportCompanyKind::SparePartSupplier);
        codes.material = registerCode(l.material, l.materialDescription, m_materials, CodeList::MaterialGroups);
        codes.typeIndicator = registerCode(l.typeIndicator, l.typeIndicatorDescription, m_typeIndicators,
                                           CodeList::SparePartIndicators);
        bool duplicate = false;
        qint32 partId = 0;
        qint32 supplierRecord = 0;
        if (const std::optional<KnownPart> known = FindKnownPart(m_db, m_spirId, supplier, l.supplierPartNo, l.itemNo)) {
            partId = known->sparePartId;
            supplierRecord = known->spareSupplId;
            updateKnownPart(l, codes, partId, supplierRecord);
        } else {
            addPart(l, codes, supplier, partId, supplierRecord, duplicate);
        }
        importSpirLine(l, partId, supplierRecord, duplicate);
        const QString partIndicator = codeOrStop(
            l.partIndic, m_partIndicators,
            QStringLiteral("Part indicator '") + l.partIndic + QStringLiteral("' doesn't exist. Please add it to the table."));
        importUsage(l, equipId, partId, partIndicator);
    }

    // The end of a group: the units are linked to their parents, what an overwrite did not renew goes
    // and the history row is written.
    void finishGroup()
    {
        if (m_spirId == 0)
            return;
        ResolveSerialParents(m_db, m_spirId);
        DeleteMarkedRows(m_db);
        WriteSubmissionHistory(m_db, m_spirId, ImportedSubmissionHistory(m_project, m_revision, m_project.currency));
    }

private:
    // A check that ends the run with its message (information icon); nothing of the group is kept.
    [[noreturn]] void stop(const QString& message) { m_run.stop(message, ui::vbInformation); }
    // The user's decision, or a failure already told, ends the run without a message.
    [[noreturn]] void stopQuietly() { m_run.stop(QString(), 0); }

    // The stored code the value names ("" for an empty value); a code the list lacks ends the run.
    QString codeOrStop(const QString& value, const QStringList& codes, const QString& message)
    {
        if (runtime::Trim(value).isEmpty())
            return QString();
        const std::optional<QString> code = MatchCode(value, codes);
        if (!code)
            stop(message);
        return *code;
    }

    qint32 matchCompany(const ImportedCompany& company, ImportCompanyKind kind)
    {
        const qint32 id = MatchImportedCompany(m_db, company.fields, kind, m_log);
        registerSupplierCode(company.fields.SupplierCode, company.fullName, company.abbrevName, company.fields.Name);
        return id;
    }

    void registerSupplierCode(const QString& code, const QString& fullName, const QString& abbrevName,
                              const QString& companyName)
    {
        if (m_version != ImportVersion::V502)
            m_supplierCodes.registerCode(m_db, m_log, code, fullName, abbrevName, companyName);
    }

    // --- The SPIR ------------------------------------------------------------------------------

    void chooseSpir(const AdvisorSpirRecord& spir, qint32 supplier)
    {
        ImportedSpirHeader header;
        header.equipmentSuppl = supplier;
        header.focalPoint = spir.focalPoint;
        header.supplierRef = spir.supplierRef;
        header.description = spir.description;
        header.remarks = spir.remarks;
        header.submitDate = spir.submitDate;
        header.lastRevision = spir.revision;
        header.spirIdSuppl = spir.spirIdSuppl;
        header.projectCode = m_projectCode;
        header.purchaseOrder = runtime::Trim(m_project.purchaseOrder);
        header.spareItems = spir.spareItems;
        header.advSpirNo = spir.advSpirNo;
        header.sparePartAdvisor = spir.sparePartAdvisor;
        header.orgCurrency = MatchCode(m_project.currency, m_currencies).value_or(m_project.currency);
        header.statuses = spir.statuses;
        m_revision = spir.revision;

        const std::optional<FoundSpir> found = FindSpirByPurchaseOrder(m_db, header.purchaseOrder, header.projectCode);
        if (!found) {
            insertSpir(header);
            return;
        }
        const bool overwriteAll = m_multiple && m_overwriteAll;
        if (overwriteAll || !SpirHasEquipment(m_db, found->spirId)) {
            overwrite(header, found->spirId, spir, overwriteAll);
            return;
        }
        header.purchaseOrder = askPurchaseOrder(header.projectCode);
        insertSpir(header);
    }

    // Another purchase order for the new SPIR, asked until the project has no SPIR with it; an empty
    // answer ends the run.
    QString askPurchaseOrder(const QString& projectCode)
    {
        QString order;
        bool accepted = false;
        do {
            order = ui::InputBox(QStringLiteral("You cannot overwrite an existing SPIR, please enter an non-existing "
                                                "Purchase Order Number, or change the old one."));
            if (order.isEmpty())
                stopQuietly();
            accepted = true;
            if (order.size() > MaxPurchaseOrder) {
                ui::MsgBox(QStringLiteral("Purchase Order Number cannot contain more then 18 characters."),
                           ui::vbExclamation);
                accepted = false;
            }
            if (!HasIllegalFileChars(order, 1)) {
                ui::MsgBox(QStringLiteral("Purchase Order Number contains illegal characters."), ui::vbExclamation);
                accepted = false;
            }
        } while (!accepted || FindSpirByPurchaseOrder(m_db, order, projectCode));
        return order;
    }

    void insertSpir(ImportedSpirHeader& header)
    {
        if (!InsertNewImportedSpir(m_db, header))
            stopQuietly();
        m_spirId = header.spirId;
    }

    void overwrite(ImportedSpirHeader& header, qint32 spirId, const AdvisorSpirRecord& spir, bool overwriteAll)
    {
        header.spirId = spirId;
        const SpirOldValues old = ReadSpirOldValues(m_db, spirId);
        if (!overwriteAll && !ConfirmRevisionOverwrite(old.lastRevision, spir.revision)) {
            m_stoppedByUser = true;
            stopQuietly();
        }
        m_spirId = spirId;
        m_spirExisted = true;
        const QString newDate = IsNull(spir.submitDate) ? QString() : FormatDateYMD(spir.submitDate);
        const QString shownDate = IsNull(spir.submitDate) ? QString() : runtime::CStr(spir.submitDate);
        if (IsNotContained(old.focalPoint, header.focalPoint))
            m_log.changeLine(QStringLiteral("Focal Point Supplier"), old.focalPoint, header.focalPoint);
        m_log.changeLines(IsNotContained, {
                                       {"Supplier Reference", old.supplierRef, header.supplierRef},
                                       {"SPIR Description", old.description, header.description},
                                       {"Remarks", old.remarks, header.remarks},
                                       {"Spare Part Advisor", old.sparePartAdvisor, header.sparePartAdvisor},
                                   });
        if (IsNotContained(old.submitDateYMD, newDate))
            m_log.changeLine(QStringLiteral("Date Submitted Supplier"), old.submitDate, shownDate);
        m_log.changeLines(IsNotContained, {
                                       {"Advisor SPIR No.", old.advSpirNo, header.advSpirNo},
                                       {"Last Revision", old.lastRevision, header.lastRevision},
                                       {"Spare Items", old.spareItems, QString::number(header.spareItems)},
                                   });
        VerwijderSerials(m_db, spirId);
        MarkSpirRows(m_db, spirId);
        if (!UpdateImportedSpir(m_db, header))
            stopQuietly();
    }

    // --- Classification, equipment and units --------------------------------------------------

    // The stored classification code of the line ("" for none); a code the table lacks is added from
    // a file that describes it.
    QString importClassification(const AdvisorPartLine& l)
    {
        if (runtime::Trim(l.classifCode).isEmpty())
            return QString();
        const std::optional<CodeEntry> stored = FindCode(m_db, CodeList::Classifications, l.classifCode);
        if (!stored) {
            if (m_version == ImportVersion::V502)
                stop(QStringLiteral("Classification '") + l.classifCode +
                     QStringLiteral("' doesn't exist. Please add it to the table."));
            ui::MsgBox(QStringLiteral("Classification '") + l.classifCode +
                           QStringLiteral("' doesn't exist. The classification has been added to the database."),
                       ui::vbInformation);
            InsertCode(m_db, CodeList::Classifications, l.classifCode, l.classifDescription);
            m_log.print(QStringLiteral("The classification ") + l.classifCode + QStringLiteral(", ") +
                        l.classifDescription + QStringLiteral(" has been added to the database."));
            return l.classifCode;
        }
        if (m_version == ImportVersion::V502)
            return stored->code;
        const QString fileDescription = runtime::Trim(l.classifDescription).toUpper();
        const QString storedDescription = runtime::Trim(stored->description).toUpper();
        if (fileDescription.isEmpty() || storedDescription.isEmpty() || fileDescription == storedDescription ||
            m_reportedDescriptions.contains(fileDescription))
            return stored->code;
        m_reportedDescriptions.insert(fileDescription);
        ui::MsgBox(QStringLiteral("Classification '") + l.classifCode +
                       QStringLiteral("' has another discription in the import file than in the database, therefore "
                                      "the description in the import file is removed."),
                   ui::vbInformation);
        m_log.print(QStringLiteral("The classification ") + l.classifCode + QStringLiteral(", ") +
                    l.classifDescription + QStringLiteral(" has been changed into ") +
                    runtime::Trim(stored->code).toUpper() + QStringLiteral(", ") + storedDescription +
                    QStringLiteral("."));
        return stored->code;
    }

    qint32 importEquipment(const AdvisorPartLine& l, qint32 manufacturer, const QString& classifCode)
    {
        const AdvisorEquipmentValues values{m_spirId, manufacturer, classifCode};
        const ImportedEquipment equipment = ResolveImportedEquipment(
            m_db, m_spirId, m_equipment, l.fileEquipId, l.fileParentEquipId, l.equipModel, l.equipType);
        const qint32 equipId = equipment.id;
        if (!equipment.stored) {
            InsertAdvisorEquipment(m_db, equipId, equipment.parentId, l, values);
        } else {
            const QStringList stored = ReadAdvisorEquipmentTexts(m_db, equipId);
            const QString units = l.numberUnits.isNull() ? QString() : QString::number(l.numberUnits.toInt());
            m_log.changeLines(IsNotContained, {
                                           {"Number of Units", stored[0], units},
                                           {"Order Reference", stored[1], l.orderRef},
                                           {"Equipment Type", stored[2], l.equipType},
                                           {"Equipment Model", stored[3], l.equipModel},
                                           {"Unit No.", stored[4], l.unitNo},
                                           {"Penalty Cost", stored[5], l.penaltyCost},
                                           {"Path to Document", stored[6], l.pathToDoc},
                                           {"Classification Code", stored[7], classifCode},
                                           {"Equipment Manufacturer", stored[8], QString::number(manufacturer)},
                                           {"BoM Title", stored[9], l.equipBoM},
                                           {"Object Type", stored[10], l.objType},
                                       });
            UpdateAdvisorEquipment(m_db, equipId, l, values);
        }
        importObjectType(l);
        const bool bulk = l.bulkIndicator == -1;
        if (m_bulkMarker.addsBulkUnit(bulk, l.fileEquipId, l.supplierPartNo, l.manufacturer.fields.Name) ||
            (!bulk && !ImportedUnitExists(m_db, equipId, l.serialNumber, l.tagNumber)))
            InsertImportedUnit(m_db, equipId,
                               {l.serialNumber, l.tagNumber, l.operatorEquipNumber, l.fileUnitId, l.fileParentUnitId});
        return equipId;
    }

    void importObjectType(const AdvisorPartLine& l)
    {
        if (l.objType.isEmpty())
            return;
        const std::optional<ObjectTypeEntry> stored = ObjectTypeOf(m_db, l.objType);
        if (!stored) {
            AddObjectType(m_db, l.objType, l.objText);
        } else if (!IsNull(stored->text) && stored->text.toString() != l.objText) {
            m_log.print(QStringLiteral("The Object Type '") + l.objType + QStringLiteral("' contains text '") +
                        stored->text.toString() + QStringLiteral("' in your database and text '") + l.objText +
                        QStringLiteral("' in the imported file. If you want to use the imported text, it has to be "
                                       "changed manually."));
        }
    }

    // --- Spare parts -----------------------------------------------------------------------------

    // The stored code the value names; a code the table lacks is added with its description and the
    // list read again. "" for an empty value.
    QString registerCode(const QString& value, const QString& description, QStringList& codes, CodeList list)
    {
        if (runtime::Trim(value).isEmpty())
            return QString();
        if (const std::optional<QString> code = MatchCode(value, codes))
            return *code;
        InsertCode(m_db, list, value, description);
        codes = CodeListCodes(m_db, list);
        return value;
    }

    void report(const AdvisorPartLine& l, const QString& text, bool& duplicate)
    {
        if (m_duplicates.report(m_log, text, l.itemNo, l.description))
            duplicate = true;
    }

    void addPart(const AdvisorPartLine& l, const AdvisorPartCodes& codes, qint32 supplier, qint32& partId,
                 qint32& supplierRecord, bool& duplicate)
    {
        partId = GetNextSparePartID();
        InsertAdvisorPart(m_db, partId, l, codes);
        if (!l.manufacturerPartNo.isEmpty() && OtherPartWithManufacturerPartNo(m_db, l.manufacturerPartNo, partId))
            report(l,
                   QStringLiteral("Possible item with similar original manufacturer part no. identified (") +
                       l.manufacturerPartNo + u')',
                   duplicate);
        RegisterOriginalManufacturer(m_db, l.origManufacturer, l.origManufacturerCode);
        registerSupplierCode(l.origManufacturerCode, l.origManufacturerFullName, l.origManufacturerAbbrev,
                             l.origManufacturer);
        InsertAdvisorSupplierRecord(m_db, GetNextSupplID(), partId, supplier, 0, l, codes);
        supplierRecord = GetNextSupplID();
        InsertAdvisorSupplierRecord(m_db, supplierRecord, partId, supplier, m_spirId, l, codes);

        if (SupplierPartNoInCatalogue(m_db, m_spirId, l.supplierPartNo))
            report(l,
                   QStringLiteral("Possible duplicate item imported, based on manufacturer partnumber (") +
                       l.supplierPartNo + u')',
                   duplicate);
        if (!l.manufacturerPartNo.isEmpty() &&
            ManufacturerPartNoStoredAsSupplierPartNo(m_db, m_spirId, l.manufacturerPartNo))
            report(l,
                   QStringLiteral("Possible duplicate item imported, Original Manuf.PartNo. in use as "
                                  "Equip.Manuf.PartNo. (") +
                       l.manufacturerPartNo + u')',
                   duplicate);
        if (!l.supplierPartNo.isEmpty() && SupplierPartNoStoredAsManufacturerPartNo(m_db, m_spirId, l.supplierPartNo))
            report(l,
                   QStringLiteral("Possible duplicate item imported, Equip.Manuf.PartNo. in use as Original "
                                  "Manuf.PartNo. (") +
                       l.supplierPartNo + u')',
                   duplicate);
    }

    void updateKnownPart(const AdvisorPartLine& l, const AdvisorPartCodes& codes, qint32 partId, qint32 supplierRecord)
    {
        const QStringList part = ReadAdvisorPartTexts(m_db, partId);
        const auto number = [](const QVariant& value) {
            return IsNull(value) ? QString() : runtime::CStr(value);
        };
        // An empty stock reads as a stored Null does.
        const auto stock = [](const QVariant& value) {
            return IsNull(value) ? QStringLiteral("0") : runtime::CStr(value);
        };
        m_log.changeLines(IsValueChanged, {
                                       {"Spare Part Description", part[0], l.description},
                                       {"Manufacturer", part[1], l.origManufacturer},
                                       {"Manufacturer Part No.", part[2], l.manufacturerPartNo},
                                       {"Advisor Article No.", part[3], l.advArtNo},
                                       {"Measure", part[4], codes.measure},
                                       {"Dimension", part[5], l.dimension},
                                       {"Hazardous", part[6], l.hazardous},
                                       {"Shelf Life", part[7], l.shelfLife},
                                       {"User Field 1", part[8], l.userDef1},
                                   });
        // A multiple file does not tell the second user field.
        if (!m_multiple && IsValueChanged(part[9], l.userDef2))
            m_log.changeLine(QStringLiteral("User Field 2"), part[9], l.userDef2);
        m_log.changeLines(IsValueChanged, {
                                       {"Material", part[10], codes.material},
                                       {"Type Indicator", part[11], codes.typeIndicator},
                                       {"Minimal Stock", part[12], stock(l.minimalStock)},
                                       {"Actual Stock", part[13], QString::number(l.actualStock)},
                                   });
        UpdateAdvisorPart(m_db, partId, l, codes);

        const StoredAdvisorSupplier stored = ReadAdvisorSupplierTexts(m_db, supplierRecord);
        const QString date = IsNull(l.supplierDate) ? QString() : FormatDateYMD(l.supplierDate);
        m_log.changeLines(IsNotContained, {
                                       {"Supplier Price", stored.price, runtime::CStr(QVariant(l.price))},
                                       {"Supplier Order No.", stored.supplierPartNo, l.supplierPartNo},
                                       {"Supplier Delivery Time", stored.deliveryTime, number(l.deliveryTime)},
                                       {"Lead Time", stored.leadTime, QString::number(l.leadTime)},
                                       {"Lead Time Type", stored.leadTimeType, l.leadTimeType},
                                       {"Currency", stored.currency, codes.currency},
                                       {"Supplier Date", stored.dateYMD, date},
                                   });
        UpdateAdvisorSupplierRecord(m_db, supplierRecord, l, codes);
    }

    // --- The SPIR line and the part's use --------------------------------------------------------

    static bool lineChanged(const QString& stored, const QString& value)
    {
        return !(stored.isEmpty() && value.isEmpty()) && IsNotContained(stored, value);
    }

    void importSpirLine(const AdvisorPartLine& l, qint32 partId, qint32 supplierRecord, bool duplicate)
    {
        const std::optional<QStringList> stored = FindAdvisorSpirLine(m_db, m_spirId, partId, supplierRecord);
        if (!stored) {
            InsertAdvisorSpirLine(m_db, m_spirId, partId, supplierRecord, l, duplicate);
            return;
        }
        const QStringList& s = *stored;
        const QString ordered = IsNull(l.ordered) ? QString() : FormatDateYMD(l.ordered);
        m_log.changeLines(lineChanged, {
                                    {"Supplier Com", s[0], l.supplCom},
                                    {"Supplier Init", s[1], l.supplInit},
                                    {"Supplier Norm", s[2], l.supplNorm},
                                    {"Advisor Com", s[3], l.advCom},
                                    {"Advisor Init", s[4], l.advInit},
                                    {"Advisor Norm", s[5], l.advNorm},
                                    {"SPIR Item No.", s[6], QString::number(l.itemNo)},
                                    {"Order Quantity", s[7], l.orderQnty},
                                    {"Total Units", s[8], QString::number(l.totalUnits)},
                                    {"Ordered", s[9], ordered},
                                    {"Spare Part Description", s[10], l.spirPartDescription},
                                });
        UpdateAdvisorSpirLine(m_db, m_spirId, partId, supplierRecord, l);
    }

    void importUsage(const AdvisorPartLine& l, qint32 equipId, qint32 partId, const QString& partIndicator)
    {
        const std::optional<QStringList> stored = FindAdvisorUsage(m_db, equipId, partId);
        if (!stored) {
            InsertAdvisorUsage(m_db, equipId, partId, l, partIndicator);
            return;
        }
        const QString perUnit = l.partsPerUnit.isNull() ? QString() : QString::number(l.partsPerUnit.toInt());
        m_log.changeLines(IsNotContained, {
                                       {"Drawing No.", (*stored)[0], l.drawNo},
                                       {"Pos No.", (*stored)[1], l.posNo},
                                       {"Parts per Unit", (*stored)[2], perUnit},
                                       {"Part Indicator", (*stored)[3], partIndicator},
                                   });
        UpdateAdvisorUsage(m_db, equipId, partId, l, partIndicator);
    }

    db::Database& m_db;
    ImportRun& m_run;
    ImportLog& m_log;
    const bool m_multiple;
    const bool m_overwriteAll;
    const QStringList m_currencies;
    const QStringList m_measures;
    const QStringList m_partIndicators;
    QStringList m_typeIndicators;
    QStringList m_materials;
    ImportVersion m_version = ImportVersion::V702;
    SupplierProjectRecord m_project;
    QString m_projectCode;
    QString m_revision;
    qint32 m_spirId = 0;
    bool m_spirExisted = false;
    bool m_stoppedByUser = false;
    EquipmentIdMap m_equipment;
    BulkUnitMarker m_bulkMarker;
    SupplierCodeRegister m_supplierCodes;
    QSet<QString> m_reportedDescriptions;
    PossibleDuplicates m_duplicates;
};

// What an error of the run shows; the log takes no line of it.
ImportRun::Failure importFailure(int number, const QString& description)
{
    if (number == -2147211472)
        return {};
    if (number == runtime::Error::PermissionDenied)
        return {QStringLiteral("Er kan niet naar diskette geschreven worden."), ui::vbExclamation, QString(), false};
    return {QStringLiteral("Error ") + QString::number(number) + QStringLiteral(": ") + description, ui::vbExclamation,
            QString(), false};
}

} // namespace

SpirImportResult StartImportAdvisorSpir(const QString& fileName, bool multiple, bool overwriteAll,
                                        qint32& importedSpirId)
{
    importedSpirId = 0;
    db::Database& database = *cdata().dbCurrent;
    SetDateFormat(QString());
    const auto forgetDateOrder = qScopeGuard([] { SetDateFormat(QString()); });
    ImportRun run(ImportKind::AdvisorSpir,
                  ImportProgress::counting(multiple ? QStringLiteral("Importing Multiple Advisor Spirs")
                                                    : QStringLiteral("Importing Advisor Spir")),
                  importFailure);
    qint32 stored = 0;
    qint32 current = 0;
    bool currentExisted = false;
    bool stoppedByUser = false;
    const bool completed = run.run(fileName, [&] {
        sys::TextFileReader file(fileName);
        db::Workspace workspace(database.shared_from_this());
        std::optional<db::TransactionGuard> transaction;
        AdvisorImportRun reader(database, run, multiple, overwriteAll);
        const auto remember = qScopeGuard([&] {
            current = reader.spirId();
            currentExisted = reader.spirExisted();
            stoppedByUser = reader.stoppedByUser();
        });
        // Each group is kept whole once its last line is read.
        const auto commitGroup = [&] {
            if (!transaction)
                return;
            reader.finishGroup();
            transaction->commit();
            transaction.reset();
            if (reader.spirId() != 0)
                stored = reader.spirId();
        };
        qint64 lineNo = 0;
        while (!file.atEnd()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            ++lineNo;
            const QString line = file.lineInput();
            const bool empty = runtime::Trim(line).isEmpty();
            if (empty && multiple) {
                commitGroup();
                reader.startGroup();
                lineNo = 0;
            }
            if (empty)
                continue;
            if (!transaction) {
                transaction.emplace(workspace);
                ClearImportedUnitIds(database);
            }
            HandGroupLine(reader, run, lineNo, line);
            // The window repaints; no command may write into the open transaction meanwhile.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        if (transaction)
            reader.finishGroup();
        run.complete();
        // A log that cannot be written to its end fails the run before the last group is kept.
        run.log().close();
        if (transaction) {
            transaction->commit();
            if (reader.spirId() != 0)
                stored = reader.spirId();
        }
    });
    // Unused duplicates of the companies the file named go once the file is read.
    if (completed)
        CompanyCleanUp(false, false);
    importedSpirId = currentExisted ? current : stored;
    strImportedSpirID() = importedSpirId == 0 ? QString() : QString::number(importedSpirId);
    if (completed)
        return SpirImportResult::Completed;
    return stoppedByUser ? SpirImportResult::StoppedByUser : SpirImportResult::Failed;
}

bool ImportProjectFile(const QString&)
{
    return false;
}

} // namespace quorvel
