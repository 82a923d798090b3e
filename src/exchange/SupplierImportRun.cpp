/*
 * Imports one supplier SPIR file line by line, into a new SPIR or over a stored one that has no
 * equipment. The first three lines are checked and settle which SPIR is filled; each part line
 * then stores an equipment, its unit and, if it has a description, a spare part with its SPIR line
 * and use. The steps share the SPIR id, the code lists, the company lookup and caches per
 * equipment, so they must run in file order. An overwrite marks the old rows before the part lines
 * come, and finish deletes those still marked.
 */
#include "exchange/SupplierImportRun.h"

#include "app/CApplication.h"
#include "app/ImportLog.h"
#include "app/ImportRun.h"
#include "app/RecordIdentity.h"
#include "app/SparePartUnits.h"
#include "app/TextHelpers.h"
#include "exchange/ExchangeFile.h"
#include "exchange/ExchangeStore.h"
#include "exchange/ImportCompanies.h"
#include "exchange/SupplierImportStore.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "tables/Tables.h"

#include <optional>

namespace quorvel {

namespace {

// The message that refuses a header's version code; none for the codes the import reads.
std::optional<QString> versionRefusal(int version)
{
    // Starts with a space because it is appended directly to the sentences for versions 3 and 4.
    const QString advice = QStringLiteral(" You will not be able to import this file.\r\nPlease advice the supplier "
                                          "concerned to upgrade to the newer version of the Quorvel Supplier program.");
    // The advice to the supplier is left off for 801, where it is the user's own application that
    // must be upgraded. A number without a case, such as 901, gets the default text.
    switch (version) {
    case 501:
    case 601:
    case 701: return std::nullopt;
    case 0: return QStringLiteral("The selected import file is not valid Quorvel file.");
    case 301: return QStringLiteral("The selected import file is version 3 or older Quorvel Supplier SPIR.") + advice;
    case 401: return QStringLiteral("The selected import file is version 4 or older Quorvel Supplier SPIR.") + advice;
    case 801:
        return QStringLiteral("The selected import file is of a higher version then your application is. You will "
                              "have to upgrade to a new version before being able to import this file.");
    default: return QStringLiteral("The selected import file is not an exported Quorvel Supplier SPIR.");
    }
}

// Equal when both bind alike: a Null text is not the empty one.
bool same(const QString& a, const QString& b)
{
    // QString's == takes a null and an empty text as equal, so the nullness has to be compared
    // separately.
    return a == b && a.isNull() == b.isNull();
}

// Shared by the client data's currency and the part lines' currency, so both refusals read the
// same.
QString currencyMessage()
{
    return QStringLiteral("Currency doesn't exist. Add  to table.");
}

} // namespace

// Decides whether importEquipment may skip an update, so it has to be strict: a false "different"
// costs one needless update, a false "equal" would lose a change. The type and nullness of the
// number of units are compared besides its value because QVariant's == can match values of
// different numeric types.
bool SupplierImportRun::EquipmentValues::operator==(const EquipmentValues& o) const
{
    return manufacturer == o.manufacturer && numberUnits.metaType() == o.numberUnits.metaType() &&
           numberUnits.isNull() == o.numberUnits.isNull() && numberUnits == o.numberUnits &&
           same(orderRef, o.orderRef) && same(type, o.type) && same(model, o.model) && same(pathToDoc, o.pathToDoc) &&
           bulk == o.bulk;
}

// The day and both code lists are taken once, here. A run that passes midnight keeps one date for
// its supplier records and history row, and a code added to a list during the run is not seen by
// the later lines.
SupplierImportRun::SupplierImportRun(db::Database& database, ImportRun& run)
    : SpirImportSteps(database, run), m_today(QDate::currentDate()),
      m_measures(CodeListCodes(database, CodeList::UnitsOfMeasure)),
      m_currencies(CodeListCodes(database, CodeList::Currencies))
{
}

void SupplierImportRun::readHeader(const QString& line)
{
    const ExchangeRecord record(line, HeaderRecordFields);
    if (!record.complete())
        stop(CorruptLineMessage(1));
    const int version = GetImportFileVersion(record.code(), runtime::Trim(record.raw(1)), runtime::Trim(record.raw(2)),
                                             runtime::Trim(record.raw(3)));
    if (const std::optional<QString> refusal = versionRefusal(version))
        m_run.stop(*refusal, ui::vbExclamation);
}

// Keeps the client data in m_project for later steps: readSpir takes the currency and purchase
// order from it, finish the values of the history row. The project name is logged before the
// record code is checked, so it is printed for a file refused here as damaged too.
void SupplierImportRun::readProject(const QString& line)
{
    const ExchangeRecord record(line, ProjectRecordFields);
    if (!record.complete())
        stop(CorruptLineMessage(2));
    m_project = ReadSupplierProjectRecord(record);
    m_log.print(QStringLiteral("Projectname: ") + m_project.projectName);
    if (m_project.code != QLatin1String("0010"))
        stop(ImportFileDamaged);
}

// Settles which SPIR the part lines fill, so it must run after readProject and before the first
// readPartLine. The description and purchase order are logged before the record code is checked,
// as in readProject.
void SupplierImportRun::readSpir(const QString& line)
{
    const ExchangeRecord record(line, SpirRecordFields);
    if (!record.complete())
        stop(CorruptLineMessage(3));
    const SupplierSpirRecord spir = ReadSupplierSpirRecord(record);
    m_log.file()
        .text(QStringLiteral("Spir Description: ") + spir.description)
        .zone()
        .text(QStringLiteral("Eqpt.Purch.Order: ") + m_project.purchaseOrder)
        .endLine();
    if (spir.code != QLatin1String("0020"))
        stop(ImportFileDamaged);
    // The code returned here, not the file's own text, goes into both the SPIR header and the
    // history row.
    m_orgCurrency = codeOrStop(m_project.currency, m_currencies, currencyMessage());
    ImportedSpirHeader header =
        ImportedSpirHeaderOf(spir, 0, runtime::Trim(cdata().strProjectCode), m_project.purchaseOrder, m_orgCurrency);
    // The file's SPIR record has no field for these two, so both get a dash.
    header.advSpirNo = QStringLiteral("-");
    header.sparePartAdvisor = QStringLiteral("-");
    // Kept for the history row, which finish writes after the last line.
    m_revision = spir.revision;
    // The writes begin once the SPIR is chosen.
    const SpirChoice choice = chooseBeforeWrites(header.projectCode, [&] { return chooseSpir(header); });
    // findOrAdd can add a company, so it waits until the SPIR is chosen; a run that ends during
    // the choice has then added none. The choice does not miss the value, as chooseSpir looks at
    // the header's purchase order, project code and revision alone.
    header.equipmentSuppl = m_companies.findOrAdd(m_db, spir.supplier, ImportCompanyKind::SpirSupplier, m_log);
    storeChosenSpir(header, choice);
}

// The whole line is checked before anything of it is stored. The equipment comes first because the
// unit and the part's use are both stored under its id.
void SupplierImportRun::readPartLine(const QString& line, qint64 lineNo)
{
    const SupplierPartLine l = checkedPartLine(line, lineNo);
    const qint32 manufacturer =
        m_companies.findOrAdd(m_db, l.manufacturer, ImportCompanyKind::EquipmentManufacturer, m_log);
    const qint32 equipId = importEquipment(l, manufacturer);
    importUnit(l, equipId);
    if (l.hasSparePart())
        importSparePart(l, equipId);
}

// Must follow the last part line. Rows marked by an overwrite can be renewed by any line up to the
// end, so deleting them earlier would remove rows that a later line still brings up to date.
void SupplierImportRun::finish()
{
    DeleteMarkedRows(m_db);
    if (m_spirId != 0) {
        // Counted after the deletion, so rows that the file no longer has are gone by then. The
        // user gets the short message, which points to the log for the full list.
        const QList<UncountedPart> uncounted = UpdateNumberOfUnits(m_db, m_spirId);
        if (!uncounted.isEmpty())
            m_run.tell(UncountedPartsMessage(uncounted, QStringLiteral(" The import log lists them all.")),
                       ui::vbExclamation, UncountedPartsLog(uncounted));
        // Waits for the end of the file, when the units of all its lines have been handled.
        ResolveSerialParents(m_db, m_spirId);
    }
    m_run.complete();
    // Without a SPIR there is nothing a history row could belong to.
    if (m_spirId == 0)
        return;
    SubmissionHistory history = ImportedSubmissionHistory(m_project, m_revision, m_orgCurrency);
    // Replaces the date set by ImportedSubmissionHistory with the run's own day, the one its
    // supplier records were given.
    history.date = m_today;
    WriteSubmissionHistory(m_db, m_spirId, history);
}

// --- The SPIR ----------------------------------------------------------------------------------

SupplierImportRun::SpirChoice SupplierImportRun::chooseSpir(const ImportedSpirHeader& header)
{
    // There are three outcomes. No SPIR of the project has the purchase order: a new one gets it.
    // One has it and already holds equipment: it is left alone and the user names another order
    // for a new SPIR. One has it without equipment: it is filled again, once its revision has been
    // confirmed.
    const std::optional<FoundSpir> found = FindSpirByPurchaseOrder(m_db, header.purchaseOrder, header.projectCode);
    if (!found)
        return {header.purchaseOrder};
    if (SpirHasEquipment(m_db, found->spirId))
        return {askPurchaseOrder(header.purchaseOrder, header.projectCode)};
    // The SPIR written over is the run's also when the user keeps its revision.
    fillStoredSpir(found->spirId);
    // The revision is read before anything is written over, and is handed on with the choice.
    const QString storedRevision = ReadSpirOldValues(m_db, found->spirId).lastRevision;
    confirmRevisionOrStop(storedRevision, header.lastRevision);
    return {header.purchaseOrder, found->spirId, storedRevision};
}

// Another purchase order for the new SPIR: asked until the project has no SPIR with it; an empty answer
// ends the run.
QString SupplierImportRun::askPurchaseOrder(QString order, const QString& projectCode)
{
    // An order that is too long is asked for again just like one already in use, with the same
    // prompt. The length test also covers the order passed in.
    while (FindSpirByPurchaseOrder(m_db, order, projectCode) || order.size() > MaxImportedPurchaseOrder) {
        const QString answer = ui::InputBox(
            QStringLiteral("You cannot overwrite an existing SPIR, please enter an non-existing Purchase Order "
                           "Number, or change the old one."));
        if (answer.isEmpty())
            stopQuietly();
        // Converted before the loop tests it, so the lookup and the length check see exactly the
        // text that is returned.
        order = SqlStoredText(answer);
    }
    return order;
}

// The order of the steps matters. The old rows are marked before any part line is read, so that
// finish can tell the renewed rows from the leftovers, and the old header values are read before
// the update replaces them, since the log compares them with the new ones.
void SupplierImportRun::overwrite(ImportedSpirHeader& header, qint32 spirId)
{
    header.spirId = spirId;
    fillStoredSpir(spirId);
    VerwijderSerials(m_db, spirId);
    MarkSpirRows(m_db, spirId);
    const SpirOldValues old = ReadSpirOldValues(m_db, spirId);
    LogSpirHeaderChanges(m_log, old, header,
                         {
                             {"FocalPoint supplier", SpirHeaderValue::FocalPoint},
                             {"Supplier reference", SpirHeaderValue::SupplierRef},
                             {"Remarks", SpirHeaderValue::Remarks},
                             {"Date submitted supplier", SpirHeaderValue::SubmitDate},
                             {"Last revision", SpirHeaderValue::LastRevision},
                             {"Spir ID Supplier", SpirHeaderValue::SpirIdSuppl},
                         });
    // An update that reports failure ends the run without a message; the part lines would
    // otherwise go into a SPIR whose header was not renewed.
    if (!UpdateImportedSpir(m_db, header))
        stopQuietly();
}

// --- A part line -------------------------------------------------------------------------------

SupplierPartLine SupplierImportRun::checkedPartLine(const QString& line, qint64 lineNo)
{
    const ExchangeRecord record(line, PartLineFields);
    if (!record.complete())
        stop(CorruptLineMessage(lineNo));
    SupplierPartLine l = ReadSupplierPartLine(record);
    // Every field is read before the checks; the measure is told before the currency and the code.
    const std::optional<QString> measure = StoredImportCode(l.measure, m_measures);
    // The stop calls end the run and do not come back, which is why both optionals can be
    // dereferenced below without another test.
    if (!measure)
        stop(QStringLiteral("Measure doesn't exist. Add  to table."));
    const std::optional<QString> currency = StoredImportCode(l.currency, m_currencies);
    if (!currency)
        stop(currencyMessage());
    if (l.code != QLatin1String("0030"))
        stop(ImportFileDamaged);
    // From here on the line carries the codes as stored, so later comparisons and inserts do not
    // depend on how the file wrote them.
    l.measure = *measure;
    l.currency = *currency;
    return l;
}

// Returns the id under which the line's unit and part use are stored. A new equipment is inserted
// with the id and parent the resolver gives; a stored one is logged and updated when its values
// differ from this run's last update. For three equal lines of a stored equipment, the first reads
// the texts and updates, the second reads them again but skips the update, and the third needs
// neither.
qint32 SupplierImportRun::importEquipment(const SupplierPartLine& l, qint32 manufacturer)
{
    const ImportedEquipment equipment =
        ResolveImportedEquipment(m_store, m_spirId, m_equipment, m_foundEquipment, l.fileEquipId, l.fileParentEquipId,
                                 l.equipModel, l.equipType);
    if (!equipment.stored) {
        m_store.insertImportedEquipment(m_spirId, equipment.id, equipment.parentId, manufacturer, l);
        return equipment.id;
    }
    // Nothing but the lines' own updates changes these values while the lines are read.
    auto known = m_equipmentTexts.constFind(equipment.id);
    if (known == m_equipmentTexts.constEnd())
        known = m_equipmentTexts.insert(equipment.id, m_store.readEquipmentTexts(equipment.id));
    const StoredEquipmentTexts stored = *known;
    // The stored number is compared as text, so a Null becomes the empty text and 3 becomes "3".
    const QString units = l.numberUnits.isNull() ? QString() : QString::number(l.numberUnits.toInt());
    m_log.changeLines(IsValueChanged, {
                                          {"Number of Units", stored.numberUnits, units},
                                          {"Order reference", stored.orderRef, l.orderRef},
                                          {"Equipment type", stored.type, l.equipType},
                                          {"Equipment model", stored.model, l.equipModel},
                                          {"Path to document", stored.pathToDoc, l.pathToDoc},
                                      });
    // An update that stores what this run's last update of the equipment stored changes nothing.
    const EquipmentValues values{manufacturer, l.numberUnits, l.orderRef, l.equipType,
                                 l.equipModel, l.pathToDoc,   l.bulk};
    if (const auto last = m_equipmentUpdates.constFind(equipment.id);
        last != m_equipmentUpdates.constEnd() && *last == values)
        return equipment.id;
    m_store.updateImportedEquipment(equipment.id, manufacturer, l);
    m_equipmentUpdates.insert(equipment.id, values);
    // The cached texts are out of date after the update. If they stayed, the next line of this
    // equipment would be compared with the old values and the same changes would be logged again.
    m_equipmentTexts.remove(equipment.id);
    return equipment.id;
}

void SupplierImportRun::importUnit(const SupplierPartLine& l, qint32 equipId)
{
    // The marker is asked for every line, bulk or not, so this call has to stay ahead of the bulk
    // test below. When it says yes, the unit is inserted without looking for a stored one.
    if (m_bulkMarker.addsBulkUnit(l.bulk, l.fileEquipId, l.supplierPartNo, l.manufacturer.Name)) {
        m_store.insertImportedUnit(equipId, {l.serialNumber, l.tagNumber, QString(), l.fileUnitId, l.fileParentUnitId});
        return;
    }
    // A bulk line that the marker turned down adds no unit at all; an ordinary line adds its unit
    // unless it is stored already.
    if (!l.bulk)
        addUnitUnlessStored(equipId, {l.serialNumber, l.tagNumber, QString(), l.fileUnitId, l.fileParentUnitId});
}

// A part counts as known by its supplier, supplier part number and item number within this SPIR. A
// known part is updated and its duplicate flag stays false; a new one goes through addPart, which
// fills in both ids and the flag through its references.
void SupplierImportRun::importSparePart(const SupplierPartLine& l, qint32 equipId)
{
    const qint32 supplier = m_companies.findOrAdd(m_db, l.supplier, ImportCompanyKind::SparePartSupplier, m_log);
    bool duplicate = false;
    qint32 partId = 0;
    qint32 supplierRecord = 0;
    // mayBeKnown comes first to spare the database search for a pair it rules out; such a part is
    // treated as new.
    const std::optional<KnownPart> known = mayBeKnown(supplier, l.supplierPartNo)
                                               ? m_store.findKnownPart(m_spirId, supplier, l.supplierPartNo, l.itemNo)
                                               : std::nullopt;
    if (known) {
        partId = known->sparePartId;
        supplierRecord = known->spareSupplId;
        updateKnownPart(l, partId, supplierRecord, supplier);
        importSpirLine(l, partId, supplierRecord, duplicate);
        importUsage(l, equipId, partId);
        return;
    }
    addPart(l, supplier, partId, supplierRecord, duplicate);
    // The new part's line and use, unless a row already names one of its new ids.
    if (newSpirLine(supplierRecord))
        m_store.insertSpirLine(m_spirId, partId, supplierRecord, l, duplicate);
    else
        importSpirLine(l, partId, supplierRecord, duplicate);
    if (newUsage(partId))
        m_store.insertUsage(equipId, partId, l);
    else
        importUsage(l, equipId, partId);
}

// Sets the flag but never clears it, so one reported warning is enough to mark the part, whatever
// the later checks find.
void SupplierImportRun::warn(const SupplierPartLine& l, const QString& text, bool& duplicate)
{
    if (m_duplicates.report(m_log, text, l.itemNo, l.description))
        duplicate = true;
}

void SupplierImportRun::addPart(const SupplierPartLine& l, qint32 supplier, qint32& partId, qint32& supplierRecord,
                                bool& duplicate)
{
    const QString similar = QStringLiteral("Possible item with similar original manufacturer part no. identified (");
    // Looked up before the part is inserted, as its own row would otherwise be there to match. An
    // empty number is not looked up, since parts without a number are not similar for that reason.
    if (!l.manufacturerPartNo.isEmpty() && m_store.manufacturerPartNoStored(m_spirId, l.manufacturerPartNo))
        warn(l, similar + l.manufacturerPartNo + u')', duplicate);
    partId = GetNextSparePartID();
    m_store.insertImportedPart(partId, l);
    registerOriginalManufacturer(l.origManufacturer);
    // Each part gets two supplier records with the same values: one with 0 in place of a SPIR id
    // and one for this SPIR. The id of the second goes back to the caller, because the SPIR line
    // refers to that record.
    m_store.insertImportedSupplierRecord(GetNextSupplID(), partId, supplier, 0, l, m_today);
    supplierRecord = GetNextSupplID();
    m_store.insertImportedSupplierRecord(supplierRecord, partId, supplier, m_spirId, l, m_today);
    boundSpirRecord(supplier, l.supplierPartNo);
    if (m_store.supplierPartNoInCatalogue(m_spirId, l.supplierPartNo))
        warn(l, similar + l.supplierPartNo + u')', duplicate);
    // This check and the next one cross the two kinds of number. In their messages Manuf.PartNo.
    // is the line's supplier part number and Equip.Manuf.PartNo. the original manufacturer's: a
    // supplier part number A-100 that is stored as a manufacturer's number is reported here, the
    // reverse case below.
    if (m_store.supplierPartNoStoredAsManufacturerPartNo(m_spirId, l.supplierPartNo))
        warn(l,
             QStringLiteral("Possible duplicate item imported, Manuf.PartNo. in use as Equip.Manuf.PartNo. (") +
                 l.supplierPartNo + u')',
             duplicate);
    if (!l.manufacturerPartNo.isEmpty() &&
        m_store.manufacturerPartNoStoredAsSupplierPartNo(m_spirId, l.manufacturerPartNo))
        warn(l,
             QStringLiteral("Possible duplicate item imported, Equip.Manuf.PartNo. in use as Manuf.PartNo. (") +
                 l.manufacturerPartNo + u')',
             duplicate);
}

// The part and its supplier record are each read, logged and then updated; reading after the
// update would leave no difference to log. Unlike an equipment, both are updated even when nothing
// changed.
void SupplierImportRun::updateKnownPart(const SupplierPartLine& l, qint32 partId, qint32 supplierRecord,
                                        qint32 supplier)
{
    const StoredPartTexts part = m_store.readPartTexts(partId);
    m_log.changeLines(IsValueChanged, {
                                          {"SpareDescription", part.description, l.description},
                                          {"Manufacturer", part.manufacturer, l.origManufacturer},
                                          {"Manufacturer part number", part.manufacturerPartNo, l.manufacturerPartNo},
                                          {"Measure", part.measure, l.measure},
                                          {"Dimension", part.dimension, l.dimension},
                                          {"Hazardous", part.hazardous, l.hazardous},
                                          {"ShelfLife", part.shelfLife, l.shelfLife},
                                          {"UserDef1", part.userDef1, l.userDef1},
                                          {"Userdef2", part.userDef2, l.userDef2},
                                      });
    m_store.updateKnownPart(partId, l);

    const StoredSupplierTexts stored = m_store.readSupplierTexts(supplierRecord);
    // The supplier values are compared with IsNotContained, not with IsValueChanged as the part's
    // own texts are. The stored values are texts, so the price and the times are converted first.
    m_log.changeLines(IsNotContained, {
                                          {"Supplier Order Number", stored.supplierPartNo, l.supplierPartNo},
                                          {"Currency", stored.currency, l.currency},
                                          {"LeadTime", stored.leadTime, NullToString(l.leadTime)},
                                          {"LeadTimeType", stored.leadTimeType, l.leadTimeType},
                                          {"Supplier Delivery time", stored.deliveryTime, NullToString(l.deliveryTime)},
                                          {"Supplier price", stored.price, runtime::CStr(QVariant(l.price))},
                                      });
    m_store.updateKnownSupplierRecord(supplierRecord, supplier, l, m_today);
}

// Inserts the SPIR line or brings the stored one up to the file. The duplicate flag is written
// with an insert alone; an update does not pass it on.
void SupplierImportRun::importSpirLine(const SupplierPartLine& l, qint32 partId, qint32 supplierRecord, bool duplicate)
{
    const std::optional<StoredQuantities> stored = m_store.findSpirLine(m_spirId, partId, supplierRecord);
    if (!stored) {
        m_store.insertSpirLine(m_spirId, partId, supplierRecord, l, duplicate);
        return;
    }
    m_log.changeLines(IsNotContained, {
                                          {"Supplier com", stored->supplCom, l.supplCom},
                                          {"Supplier Init", stored->supplInit, l.supplInit},
                                          {"Supplier Norm", stored->supplNorm, l.supplNorm},
                                      });
    m_store.updateSpirLine(m_spirId, partId, supplierRecord, l);
}

// The use belongs to an equipment and a part, not to the SPIR line. A part listed for two
// equipments, and recognised as known on its second line, ends with one SPIR line, updated once,
// and two uses.
void SupplierImportRun::importUsage(const SupplierPartLine& l, qint32 equipId, qint32 partId)
{
    const std::optional<StoredUsage> stored = m_store.findUsage(equipId, partId);
    if (!stored) {
        m_store.insertUsage(equipId, partId, l);
        return;
    }
    m_log.changeLines(IsNotContained, {
                                          {"Drawing number", stored->drawNo, l.drawNo},
                                          {"Pos number", stored->posNo, l.posNo},
                                          {"Parts per unit", stored->partsPerUnit, NullToString(l.partsPerUnit)},
                                      });
    m_store.updateUsage(equipId, partId, l);
}

} // namespace quorvel
