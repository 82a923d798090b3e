/*
 * Imports a Quorvel Advisor SPIR group line by line into the open project. The header line fixes
 * the file version, which sets how many fields the SPIR and part records need; the project line
 * supplies the purchase order and currency; the SPIR line picks a new or stored SPIR; part lines
 * then write under m_spirId, so the lines must come in that order. Each part line leads from
 * equipment and units to the spare part, its SPIR line and its usage. Stored rows have their
 * differences logged before they are updated. finishGroup completes the group once its part lines
 * are in.
 */
#include "exchange/AdvisorImportRun.h"

#include "app/CApplication.h"
#include "app/DateHelpers.h"
#include "app/ImportLog.h"
#include "app/ImportRun.h"
#include "app/RecordIdentity.h"
#include "app/TextHelpers.h"
#include "exchange/AdvisorExportStore.h"
#include "exchange/AdvisorRecords.h"
#include "exchange/ExchangeFile.h"
#include "exchange/ExchangeStore.h"
#include "exchange/SupplierImportStore.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "tables/Tables.h"

#include <optional>

namespace quorvel {

using advisor::AdvisorPartLine;
using advisor::AdvisorSpirRecord;
using advisor::ImportedCompany;
using advisor::ImportVersion;

namespace {

// The version a header's code accepts, or the message that refuses it.
struct VersionCheck {
    // Set for an accepted code and empty for a refused one; refusal is filled in just the opposite
    // case, so testing version is enough to tell them apart.
    std::optional<ImportVersion> version;
    QString refusal;
};
// Codes are matched exactly, not by range: 602 is accepted, while a code such as 603 falls to the
// default and is refused as not being an advisor SPIR. Supporting another version needs its own
// case here as well as its record layouts.
VersionCheck checkVersion(int code)
{
    // The refusal for a code with no case of its own.
    const QString notAdvisor = QStringLiteral("The selected import file is not an exported Quorvel Advisor SPIR.");
    // Appended to the refusals of the two older versions, 302 and 402, where a newer supplier
    // program would solve the problem; the leading space separates it from the sentence before.
    const QString advice = QStringLiteral(" You will not be able to import this file.\r\nPlease advice the supplier "
                                          "concerned to upgrade to the newer version of the Quorvel Supplier program.");
    switch (code) {
    case 502: return {ImportVersion::V502, {}};
    case 602: return {ImportVersion::V602, {}};
    case 702: return {ImportVersion::V702, {}};
    case 0: return {std::nullopt, QStringLiteral("The selected import file is not valid Quorvel file.")};
    case 302:
        return {std::nullopt,
                QStringLiteral("The selected import file is version 3 or older Quorvel Advisor SPIR.") + advice};
    case 402:
        return {std::nullopt,
                QStringLiteral("The selected import file is version 4 or older Quorvel Advisor SPIR.") + advice};
    case 802:
        return {std::nullopt, QStringLiteral("The selected import file is of a higher version then your application "
                                             "is. You will have to upgrade to a new version before being able to "
                                             "import this file.")};
    default: return {std::nullopt, notAdvisor};
    }
}

// A SPIR line's value changed: the two are not both empty, and the stored text does not contain the file's.
bool lineChanged(const QString& stored, const QString& value)
{
    // isEmpty is true for a Null text too, so Null against "" counts as unchanged here, unlike in
    // sameTexts. With "10 pieces" stored and "10" in the file, the stored text contains the file's
    // and no change is reported.
    return !(stored.isEmpty() && value.isEmpty()) && IsNotContained(stored, value);
}

// Equal lists that bind alike: a Null text is not the empty one.
bool sameTexts(const QStringList& a, const QStringList& b)
{
    // Guards the indexing below, and makes a list that was not filled yet differ from a filled
    // one; importEquipment relies on this to run its first update.
    if (a.size() != b.size())
        return false;
    // QString's == treats Null and "" as equal, so isNull is compared separately. Without it, an
    // update that turns a stored "" into Null, or the reverse, would be taken for a repeat and
    // skipped.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] || a[i].isNull() != b[i].isNull())
            return false;
    return true;
}

} // namespace

// The code lists are loaded up front, so lines are matched against lists in memory. registerCode
// reads the material and type indicator lists again after it adds a code to them.
AdvisorImportRun::AdvisorImportRun(db::Database& database, ImportRun& run, bool multiple, bool overwriteAll)
    : SpirImportSteps(database, run), m_advisorStore(database), m_multiple(multiple), m_overwriteAll(overwriteAll),
      m_currencies(CodeListCodes(database, CodeList::Currencies)),
      m_measures(CodeListCodes(database, CodeList::UnitsOfMeasure)),
      m_partIndicators(CodeListCodes(database, CodeList::PartIndicators)),
      m_typeIndicators(CodeListCodes(database, CodeList::SparePartIndicators)),
      m_materials(CodeListCodes(database, CodeList::MaterialGroups))
{
}

// Resets what belongs to one group: the file's equipment ids, the record of equipment writes and
// the chosen SPIR. With m_spirId back at 0, a part line that arrives before a SPIR is chosen is
// refused and finishGroup does nothing. Company matches and reported classification descriptions
// are not cleared here, so they carry over to the next group.
void AdvisorImportRun::startGroup()
{
    m_equipment = EquipmentIdMap();
    m_equipmentWrites.clear();
    m_spirId = 0;
    m_spirExisted = false;
}

void AdvisorImportRun::readHeader(const QString& line)
{
    const ExchangeRecord record(line, advisor::HeaderRecord::Count);
    if (!record.complete())
        stop(CorruptLineMessage(1));
    // The version is worked out from the record's code together with its first three texts, not
    // from the code alone.
    const VersionCheck check =
        checkVersion(GetImportFileVersion(record.code(), record.text(1), record.text(2), record.text(3)));
    // This stop must not return, because the next statement dereferences the version that is
    // missing here.
    if (!check.version)
        m_run.stop(check.refusal, ui::vbExclamation);
    // readSpir and checkedPartLine size their records by this value, so it has to be set before
    // either runs.
    m_version = *check.version;
}

void AdvisorImportRun::readProject(const QString& line)
{
    const ExchangeRecord record(line, advisor::ProjectRecord::Count);
    if (!record.complete())
        stop(CorruptLineMessage(2));
    m_project = ReadSupplierProjectRecord(record);
    // The advisor's reason may hold several lines; the supplier file's reason is one line.
    m_project.reason = record.lines(advisor::ProjectRecord::Reason);
    // Printed before the code check, so the log names the project even when the next line stops
    // the run.
    m_log.print(QStringLiteral("Original Projectname: ") + m_project.projectName);
    if (m_project.code != advisor::ProjectCode)
        stop(ImportFileDamaged);
    // Taken from the application's current data, not from the file. readSpir compares it with the
    // current project again before anything is stored for the SPIR.
    m_projectCode = runtime::Trim(cdata().strProjectCode);
}

void AdvisorImportRun::readSpir(const QString& line)
{
    // The expected number of fields depends on the version, so the header line must have been read
    // first.
    const ExchangeRecord record(line, advisor::SpirRecordFieldCount(m_version));
    if (!record.complete())
        stop(CorruptLineMessage(3));
    const AdvisorSpirRecord spir = advisor::ReadAdvisorSpirRecord(record, m_version);
    m_log.file()
        .text(QStringLiteral("Spir Description: ") + spir.description)
        .zone()
        .text(QStringLiteral("Eqpt.Purch.Order: ") + m_project.purchaseOrder)
        .endLine();
    if (spir.code != advisor::SpirCode)
        stop(ImportFileDamaged);
    // Only a group without its client data has no project.
    if (m_projectCode.isEmpty() || m_projectCode != runtime::Trim(cdata().strProjectCode))
        stop(QStringLiteral("The data belongs to an other project. \rMake sure you are working in the right "
                            "project "));
    // The currency is replaced by the matching code from the table; when none matches, the file's
    // own text is kept. This is milder than for part lines, where a missing currency ends the run.
    ImportedSpirHeader header =
        ImportedSpirHeaderOf(spir, 0, m_projectCode, m_project.purchaseOrder,
                             MatchCode(m_project.currency, m_currencies).value_or(m_project.currency));
    header.advSpirNo = spir.advSpirNo;
    header.sparePartAdvisor = spir.sparePartAdvisor;
    header.statuses = spir.statuses;
    // Kept for finishGroup, which writes it into the submission history after the part lines.
    m_revision = spir.revision;
    // The group's writes begin once its SPIR is chosen.
    const SpirChoice choice = chooseBeforeWrites(header.projectCode, [&] { return chooseSpir(header); });
    // Company matching counts among the group's writes, so it waits for the choice; the id it
    // returns must be in the header before the SPIR is stored.
    header.equipmentSuppl = matchCompany(spir.supplier, ImportCompanyKind::SpirSupplier);
    storeChosenSpir(header, choice);
}

// The record's checks come first, so a line they refuse has written nothing. The manufacturer and
// classification are then settled because the equipment row holds both, and the equipment id is
// needed for the part's usage. A line without a spare part still brings in its equipment and unit.
void AdvisorImportRun::readPartLine(const QString& line, qint64 lineNo)
{
    AdvisorPartCodes codes;
    const AdvisorPartLine l = checkedPartLine(line, lineNo, codes);
    const qint32 manufacturer = matchCompany(l.manufacturer, ImportCompanyKind::EquipmentManufacturer);
    const QString classifCode = importClassification(l);
    const qint32 equipId = importEquipment(l, manufacturer, classifCode);
    if (l.hasSparePart())
        importSparePart(l, codes, equipId);
}

void AdvisorImportRun::finishGroup()
{
    // A group that chose no SPIR has nothing to complete.
    if (m_spirId == 0)
        return;
    // Parent links between serials are resolved here, not per line, because a unit's parent may
    // stand on a later line than the unit itself.
    ResolveSerialParents(m_db, m_spirId);
    // Ends what MarkSpirRows began in overwrite. It has to wait for the last part line, since the
    // part lines look up stored rows in order to update them.
    DeleteMarkedRows(m_db);
    WriteSubmissionHistory(m_db, m_spirId, ImportedSubmissionHistory(m_project, m_revision, m_project.currency));
}

// Returns the id of the matched company and, as a second effect, registers its supplier code with
// its names.
qint32 AdvisorImportRun::matchCompany(const ImportedCompany& company, ImportCompanyKind kind)
{
    const qint32 id = m_companies.match(m_db, company.fields, kind, m_log);
    registerSupplierCode(company.fields.SupplierCode, company.fullName, company.abbrevName, company.fields.Name);
    return id;
}

void AdvisorImportRun::registerSupplierCode(const QString& code, const QString& fullName, const QString& abbrevName,
                                            const QString& companyName)
{
    // Supplier codes are registered from 602 and 702 files; for a 502 file this method does
    // nothing, so callers need not test the version.
    if (m_version != ImportVersion::V502)
        m_supplierCodes.registerCode(m_db, m_log, code, fullName, abbrevName, companyName);
}

// --- The SPIR ------------------------------------------------------------------------------

AdvisorImportRun::SpirChoice AdvisorImportRun::chooseSpir(const ImportedSpirHeader& header)
{
    // Three outcomes are possible. An order unknown in the project makes a new SPIR under that
    // order; a stored SPIR without equipment, or one in an overwrite-all run, is overwritten; a
    // stored SPIR with equipment makes the user enter another order number.
    const std::optional<FoundSpir> found = FindSpirByPurchaseOrder(m_db, header.purchaseOrder, header.projectCode);
    if (!found)
        return {header.purchaseOrder};
    // Overwriting everything counts just for a multiple import; in a single import the setting has
    // no effect.
    const bool overwriteAll = m_multiple && m_overwriteAll;
    if (overwriteAll || !SpirHasEquipment(m_db, found->spirId)) {
        const QString storedRevision = ReadSpirOldValues(m_db, found->spirId).lastRevision;
        // Overwriting everything skips the question about revisions, so such a run is not held up
        // here. In other runs the user can still refuse, before anything of the group is stored.
        if (!overwriteAll)
            confirmRevisionOrStop(storedRevision, header.lastRevision);
        return {header.purchaseOrder, found->spirId, storedRevision, overwriteAll};
    }
    // The choice carries no SPIR id, so the import goes into a new SPIR under the number entered
    // and leaves the stored one as it is.
    return {askPurchaseOrder(header.projectCode)};
}

// Another purchase order for the new SPIR, asked until the project has no SPIR with it; an empty
// answer ends the run.
QString AdvisorImportRun::askPurchaseOrder(const QString& projectCode)
{
    QString order;
    bool accepted = false;
    // The database is searched after both checks and just for an answer that passed them. A number
    // already in use brings the same prompt back, without a message box of its own.
    do {
        order = ui::InputBox(QStringLiteral("You cannot overwrite an existing SPIR, please enter an non-existing "
                                            "Purchase Order Number, or change the old one."));
        if (order.isEmpty())
            stopQuietly();
        // Set again in each round, or one refused answer would keep the loop going for good.
        accepted = true;
        // A number of exactly the maximum length passes. The second check runs even when this one
        // fails, so one answer can bring up both messages.
        if (order.size() > MaxImportedPurchaseOrder) {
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

void AdvisorImportRun::overwrite(ImportedSpirHeader& header, qint32 spirId)
{
    header.spirId = spirId;
    // Read before the update replaces them, because the change log needs the old values next to
    // those of the header.
    const SpirOldValues old = ReadSpirOldValues(m_db, spirId);
    fillStoredSpir(spirId);
    LogSpirHeaderChanges(m_log, old, header,
                         {
                             {"Focal Point Supplier", SpirHeaderValue::FocalPoint},
                             {"Supplier Reference", SpirHeaderValue::SupplierRef},
                             {"SPIR Description", SpirHeaderValue::Description},
                             {"Remarks", SpirHeaderValue::Remarks},
                             {"Spare Part Advisor", SpirHeaderValue::SparePartAdvisor},
                             {"Date Submitted Supplier", SpirHeaderValue::SubmitDate},
                             {"Advisor SPIR No.", SpirHeaderValue::AdvSpirNo},
                             {"Last Revision", SpirHeaderValue::LastRevision},
                             {"Spare Items", SpirHeaderValue::SpareItems},
                         });
    // The stored rows are prepared before the header is updated and before any part line of the
    // group is read. finishGroup later deletes the rows that are still marked.
    VerwijderSerials(m_db, spirId);
    MarkSpirRows(m_db, spirId);
    if (!UpdateImportedSpir(m_db, header))
        stopQuietly();
}

// --- A part line --------------------------------------------------------------------------------

AdvisorPartLine AdvisorImportRun::checkedPartLine(const QString& line, qint64 lineNo, AdvisorPartCodes& codes)
{
    const ExchangeRecord record(line, advisor::LineRecordFieldCount(m_version));
    if (!record.complete())
        stop(CorruptLineMessage(lineNo));
    AdvisorPartLine l = advisor::ReadAdvisorPartLine(record, m_version);
    // Every field is read before the checks; the measure is told before the currency and the code.
    codes.measure =
        codeOrStop(l.measure, m_measures, QStringLiteral("Measure doesn't exist. Please add it to the table."));
    codes.currency =
        codeOrStop(l.currency, m_currencies, QStringLiteral("Currency doesn't exist. Please add it to the table."));
    // Part lines of a group whose SPIR record was empty have no SPIR to go to.
    if (l.code != advisor::LineCode || m_spirId == 0)
        stop(ImportFileDamaged);
    return l;
}

// --- Classification, equipment and units --------------------------------------------------

// The stored classification code of the line ("" for none); a code the table lacks is added from
// a file that describes it.
QString AdvisorImportRun::importClassification(const AdvisorPartLine& l)
{
    // A code of blanks alone counts as none. The lookup below uses the text as the file has it,
    // without trimming.
    if (runtime::Trim(l.classifCode).isEmpty())
        return QString();
    const std::optional<CodeEntry> stored = FindCode(m_db, CodeList::Classifications, l.classifCode);
    if (!stored) {
        // A 502 file stops at an unknown classification, whereas a 602 or 702 file has the code
        // added with its description.
        if (m_version == ImportVersion::V502)
            stop(QStringLiteral("Classification '") + l.classifCode +
                 QStringLiteral("' doesn't exist. Please add it to the table."));
        m_run.tell(QStringLiteral("Classification '") + l.classifCode +
                       QStringLiteral("' doesn't exist. The classification has been added to the database."),
                   ui::vbInformation, {});
        InsertCode(m_db, CodeList::Classifications, l.classifCode, l.classifDescription);
        m_log.print(QStringLiteral("The classification ") + l.classifCode + QStringLiteral(", ") +
                    l.classifDescription + QStringLiteral(" has been added to the database."));
        return l.classifCode;
    }
    // For a 502 file the stored code is enough; there is no description to compare.
    if (m_version == ImportVersion::V502)
        return stored->code;
    const QString fileDescription = runtime::Trim(l.classifDescription).toUpper();
    const QString storedDescription = runtime::Trim(stored->description).toUpper();
    // Descriptions are compared trimmed and in upper case, so " Pump" equals "PUMP", and a
    // description missing on either side raises no message. A difference is told once per file
    // description, not per code, so many lines with the same text bring a single message. The
    // stored description stays in force.
    if (fileDescription.isEmpty() || storedDescription.isEmpty() || fileDescription == storedDescription ||
        m_reportedDescriptions.contains(fileDescription))
        return stored->code;
    m_reportedDescriptions.insert(fileDescription);
    m_run.tell(QStringLiteral("Classification '") + l.classifCode +
                   QStringLiteral("' has another discription in the import file than in the database, therefore "
                                  "the description in the import file is removed."),
               ui::vbInformation, {});
    m_log.print(QStringLiteral("The classification ") + l.classifCode + QStringLiteral(", ") + l.classifDescription +
                QStringLiteral(" has been changed into ") + runtime::Trim(stored->code).toUpper() +
                QStringLiteral(", ") + storedDescription + QStringLiteral("."));
    return stored->code;
}

qint32 AdvisorImportRun::importEquipment(const AdvisorPartLine& l, qint32 manufacturer, const QString& classifCode)
{
    const AdvisorEquipmentValues values{m_spirId, manufacturer, classifCode};
    const ImportedEquipment equipment =
        ResolveImportedEquipment(m_store, m_spirId, m_equipment, m_foundEquipment, l.fileEquipId, l.fileParentEquipId,
                                 l.equipModel, l.equipType);
    const qint32 equipId = equipment.id;
    // The compared values as the change lines show them, and all the values an update writes.
    const QString units = l.numberUnits.isNull() ? QString() : QString::number(l.numberUnits.toInt());
    const QStringList compared{units,        l.orderRef,  l.equipType,
                               l.equipModel, l.unitNo,    l.penaltyCost,
                               l.pathToDoc,  classifCode, QString::number(manufacturer),
                               l.equipBoM,   l.objType};
    // Adds the columns that an update writes but the change lines do not show. If a line differs
    // from the last update in its tag number alone, written differs and compared does not: the row
    // is updated, but the stored texts need not be read again.
    const QStringList written =
        compared + QStringList{l.tagNumber, QString::number(l.bulkIndicator), QString::number(m_spirId)};
    // For stored equipment met for the first time in the group this makes an empty entry. Its
    // empty lists match nothing, so the first update goes through.
    EquipmentWrites& writes = m_equipmentWrites[equipId];
    if (!equipment.stored) {
        m_advisorStore.insertAdvisorEquipment(equipId, equipment.parentId, l, values);
        // lastUpdate stays empty after an insert. The next line that finds this equipment stored
        // reads its texts and updates it once; a third line with the same values then neither
        // reads nor updates.
        writes = {compared, std::nullopt, {}};
    } else {
        // The compared columns hold what this run's last write of them stored; read once after it.
        if (!writes.texts)
            writes.texts = m_advisorStore.readAdvisorEquipmentTexts(equipId);
        // The indexes 0 to 10 follow the order in which readAdvisorEquipmentTexts returns its
        // columns; a column added there must be added here at the same place.
        const QStringList& stored = *writes.texts;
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
        // An update that writes what this run's last update of the equipment wrote changes nothing.
        if (!sameTexts(written, writes.lastUpdate)) {
            m_advisorStore.updateAdvisorEquipment(equipId, l, values);
            // The cached texts are dropped just when a compared column changed, so the next line
            // for this equipment reads them afresh and logs its changes against the new values.
            if (!sameTexts(compared, writes.compared))
                writes.texts.reset();
            writes.compared = compared;
            writes.lastUpdate = written;
        }
    }
    importObjectType(l);
    // -1 is the one value that marks a bulk line; 0 or 1 does not.
    const bool bulk = l.bulkIndicator == -1;
    const ImportedUnit unit{l.serialNumber, l.tagNumber, l.operatorEquipNumber, l.fileUnitId, l.fileParentUnitId};
    // A bulk line gets a unit when m_bulkMarker says so for its equipment, supplier part number
    // and manufacturer name, and no unit otherwise. A line that is not bulk goes on to
    // addUnitUnlessStored when the marker declines it.
    if (m_bulkMarker.addsBulkUnit(bulk, l.fileEquipId, l.supplierPartNo, l.manufacturer.fields.Name))
        m_store.insertImportedUnit(equipId, unit);
    else if (!bulk)
        addUnitUnlessStored(equipId, unit);
    return equipId;
}

// Adds an object type the table lacks. For a known type the stored text is kept and a differing
// file text is merely logged; the comparison is exact, so "Pump" and "pump" differ. A stored Null
// text raises no remark.
void AdvisorImportRun::importObjectType(const AdvisorPartLine& l)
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

void AdvisorImportRun::importSparePart(const AdvisorPartLine& l, AdvisorPartCodes codes, qint32 equipId)
{
    // The supplier comes first because a known part is looked up by supplier and part number.
    // codes is passed by value, so the material and type indicator set here stay within this line.
    const qint32 supplier = matchCompany(l.supplier, ImportCompanyKind::SparePartSupplier);
    codes.material = registerCode(l.material, l.materialDescription, m_materials, CodeList::MaterialGroups);
    codes.typeIndicator =
        registerCode(l.typeIndicator, l.typeIndicatorDescription, m_typeIndicators, CodeList::SparePartIndicators);
    // Can turn true just for a new part, through the checks in addPart; it is stored with the SPIR
    // line when that is inserted.
    bool duplicate = false;
    qint32 partId = 0;
    qint32 supplierRecord = 0;
    // mayBeKnown is asked first, so the search in the database is spared when it rules the pair
    // out.
    const std::optional<KnownPart> known = mayBeKnown(supplier, l.supplierPartNo)
                                               ? m_store.findKnownPart(m_spirId, supplier, l.supplierPartNo, l.itemNo)
                                               : std::nullopt;
    if (known) {
        partId = known->sparePartId;
        supplierRecord = known->spareSupplId;
        updateKnownPart(l, codes, partId, supplierRecord);
    } else {
        addPart(l, codes, supplier, partId, supplierRecord, duplicate);
    }
    // A new part's line and use are added, unless a row already names one of its new ids.
    if (!known && newSpirLine(supplierRecord))
        m_advisorStore.insertAdvisorSpirLine(m_spirId, partId, supplierRecord, l, duplicate);
    else
        importSpirLine(l, partId, supplierRecord, duplicate);
    // The part indicator is checked once the SPIR line is written.
    const QString partIndicator = codeOrStop(l.partIndic, m_partIndicators,
                                             QStringLiteral("Part indicator '") + l.partIndic +
                                                 QStringLiteral("' doesn't exist. Please add it to the table."));
    // The same shortcut as for the SPIR line, here for the part's use on this equipment.
    if (!known && newUsage(partId))
        m_advisorStore.insertAdvisorUsage(equipId, partId, l, partIndicator);
    else
        importUsage(l, equipId, partId, partIndicator);
}

// The stored code the value names; a code the table lacks is added with its description and the
// list read again. "" for an empty value.
QString AdvisorImportRun::registerCode(const QString& value, const QString& description, QStringList& codes,
                                       CodeList list)
{
    if (runtime::Trim(value).isEmpty())
        return QString();
    if (const std::optional<QString> code = MatchCode(value, codes))
        return *code;
    InsertCode(m_db, list, value, description);
    // Reading the list again lets the next line with this value match it instead of inserting the
    // code a second time.
    codes = CodeListCodes(m_db, list);
    return value;
}

void AdvisorImportRun::report(const AdvisorPartLine& l, const QString& text, bool& duplicate)
{
    // The flag is set but not cleared here, so one reported hit among the checks in addPart marks
    // the line, whatever the later checks find.
    if (m_duplicates.report(m_log, text, l.itemNo, l.description))
        duplicate = true;
}

void AdvisorImportRun::addPart(const AdvisorPartLine& l, const AdvisorPartCodes& codes, qint32 supplier, qint32& partId,
                               qint32& supplierRecord, bool& duplicate)
{
    // The new ids go back to importSparePart through the reference parameters; it needs them for
    // the SPIR line and the usage.
    partId = GetNextSparePartID();
    m_advisorStore.insertAdvisorPart(partId, l, codes);
    // The part is already stored at this point, so its own id is passed to keep it from being
    // found as its own double. Without a number there is nothing to compare, so an empty one is
    // skipped.
    if (!l.manufacturerPartNo.isEmpty() && m_advisorStore.otherPartWithManufacturerPartNo(l.manufacturerPartNo, partId))
        report(l,
               QStringLiteral("Possible item with similar original manufacturer part no. identified (") +
                   l.manufacturerPartNo + u')',
               duplicate);
    registerOriginalManufacturer(l.origManufacturer, l.origManufacturerCode);
    registerSupplierCode(l.origManufacturerCode, l.origManufacturerFullName, l.origManufacturerAbbrev,
                         l.origManufacturer);
    // A new part gets two supplier records with the same values, one under SPIR 0 and one under
    // the current SPIR. The id of the second is handed back, so the SPIR line points to the record
    // of its own SPIR.
    m_advisorStore.insertAdvisorSupplierRecord(GetNextSupplID(), partId, supplier, 0, l, codes);
    supplierRecord = GetNextSupplID();
    m_advisorStore.insertAdvisorSupplierRecord(supplierRecord, partId, supplier, m_spirId, l, codes);
    // Passes on the same supplier and part number that mayBeKnown is asked about, once the record
    // exists.
    boundSpirRecord(supplier, l.supplierPartNo);

    if (m_store.supplierPartNoInCatalogue(m_spirId, l.supplierPartNo))
        report(l,
               QStringLiteral("Possible duplicate item imported, based on manufacturer partnumber (") +
                   l.supplierPartNo + u')',
               duplicate);
    // This check and the next compare crosswise: the original manufacturer's number against stored
    // supplier numbers, then the supplier's number against stored manufacturer numbers. A hit is
    // reported as a possible duplicate, and the part stays stored.
    if (!l.manufacturerPartNo.isEmpty() &&
        m_store.manufacturerPartNoStoredAsSupplierPartNo(m_spirId, l.manufacturerPartNo))
        report(l,
               QStringLiteral("Possible duplicate item imported, Original Manuf.PartNo. in use as "
                              "Equip.Manuf.PartNo. (") +
                   l.manufacturerPartNo + u')',
               duplicate);
    if (!l.supplierPartNo.isEmpty() && m_store.supplierPartNoStoredAsManufacturerPartNo(m_spirId, l.supplierPartNo))
        report(l,
               QStringLiteral("Possible duplicate item imported, Equip.Manuf.PartNo. in use as Original "
                              "Manuf.PartNo. (") +
                   l.supplierPartNo + u')',
               duplicate);
}

void AdvisorImportRun::updateKnownPart(const AdvisorPartLine& l, const AdvisorPartCodes& codes, qint32 partId,
                                       qint32 supplierRecord)
{
    // Read before updateAdvisorPart overwrites the row. The indexes 0 to 13 used below follow the
    // order of the columns this call returns.
    const QStringList part = m_advisorStore.readAdvisorPartTexts(partId);
    const auto number = [](const QVariant& value) { return IsNull(value) ? QString() : runtime::CStr(value); };
    // An empty stock reads as a stored Null does.
    const auto stock = [](const QVariant& value) { return IsNull(value) ? QStringLiteral("0") : runtime::CStr(value); };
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
    m_advisorStore.updateAdvisorPart(partId, l, codes);

    const StoredAdvisorSupplier stored = m_advisorStore.readAdvisorSupplierTexts(supplierRecord);
    // Turned into the same year-month-day text as the stored date, so the two compare as texts; a
    // Null date becomes an empty one.
    const QString date = IsNull(l.supplierDate) ? QString() : FormatDateYMD(l.supplierDate);
    // These values go through IsNotContained, where the part's own values above go through
    // IsValueChanged, so a stored text that already contains the file's gives no change line. The
    // update below runs either way.
    m_log.changeLines(IsNotContained, {
                                          {"Supplier Price", stored.price, runtime::CStr(QVariant(l.price))},
                                          {"Supplier Order No.", stored.supplierPartNo, l.supplierPartNo},
                                          {"Supplier Delivery Time", stored.deliveryTime, number(l.deliveryTime)},
                                          {"Lead Time", stored.leadTime, QString::number(l.leadTime)},
                                          {"Lead Time Type", stored.leadTimeType, l.leadTimeType},
                                          {"Currency", stored.currency, codes.currency},
                                          {"Supplier Date", stored.dateYMD, date},
                                      });
    m_advisorStore.updateAdvisorSupplierRecord(supplierRecord, l, codes);
}

// --- The SPIR line and the part's use --------------------------------------------------------

void AdvisorImportRun::importSpirLine(const AdvisorPartLine& l, qint32 partId, qint32 supplierRecord, bool duplicate)
{
    // A SPIR line is identified by the SPIR, the part and the supplier record together. A missing
    // one is inserted without change lines, as there are no old values to show.
    const std::optional<QStringList> stored = m_advisorStore.findAdvisorSpirLine(m_spirId, partId, supplierRecord);
    if (!stored) {
        m_advisorStore.insertAdvisorSpirLine(m_spirId, partId, supplierRecord, l, duplicate);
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
    // The duplicate flag is not passed on here; it takes effect when a line is inserted.
    m_advisorStore.updateAdvisorSpirLine(m_spirId, partId, supplierRecord, l);
}

void AdvisorImportRun::importUsage(const AdvisorPartLine& l, qint32 equipId, qint32 partId,
                                   const QString& partIndicator)
{
    // A usage is identified by equipment and part, without the SPIR. When part 7 is found known on
    // lines for equipment 3 and 4, both lines share one SPIR line but each equipment has its own
    // usage.
    const std::optional<QStringList> stored = m_advisorStore.findAdvisorUsage(equipId, partId);
    if (!stored) {
        m_advisorStore.insertAdvisorUsage(equipId, partId, l, partIndicator);
        return;
    }
    // A missing number stays Null instead of turning into "0", which would read as a real quantity
    // in the change line.
    const QString perUnit = l.partsPerUnit.isNull() ? QString() : QString::number(l.partsPerUnit.toInt());
    m_log.changeLines(IsNotContained, {
                                          {"Drawing No.", (*stored)[0], l.drawNo},
                                          {"Pos No.", (*stored)[1], l.posNo},
                                          {"Parts per Unit", (*stored)[2], perUnit},
                                          {"Part Indicator", (*stored)[3], partIndicator},
                                      });
    m_advisorStore.updateAdvisorUsage(equipId, partId, l, partIndicator);
}

} // namespace quorvel
