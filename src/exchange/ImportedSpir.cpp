/*
 * Stores the header of an imported SPIR record as a new row or over a stored one, and carries the
 * transaction and the memory an exchange import uses while it writes the lines. A group runs in a
 * fixed order: chooseBeforeWrites asks, opens the transaction and rechecks the choice,
 * storeChosenSpir writes the header and resets the memory of the SPIR's rows, and commitWrites
 * ends the group. The row checks then use that memory to skip database lookups whose answer is
 * already certain. Checks that fail leave through m_run.stop, which does not come back.
 */
#include "exchange/ImportedSpir.h"

#include "app/DateHelpers.h"
#include "app/ImportIdentity.h"
#include "app/ImportLog.h"
#include "app/ImportRun.h"
#include "app/RecordIdentity.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "exchange/SupplierImportStore.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "tables/Tables.h"

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {

// One filled status out of five is enough, and then all five are written, the empty ones too. With
// none filled, ProgressControl is not touched, so an overwrite keeps the statuses already stored.
bool hasStatus(const ImportedSpirHeader& header)
{
    return std::any_of(header.statuses.begin(), header.statuses.end(),
                       [](const QString& status) { return !status.isEmpty(); });
}

// The order of the array is the order of Status0 to Status4 in both statements. The caller adds
// the SPIR id in front for the insert and behind for the update.
QVariantList statusValues(const ImportedSpirHeader& header)
{
    QVariantList values;
    for (const QString& status : header.statuses)
        values << status;
    return values;
}

// A code that references a code table: Null for none.
QVariant codeOrNull(const QString& code)
{
    return code.isEmpty() ? QVariant() : QVariant(code);
}

// A stored value as the change lines show it: Null and "" as "", else its text as it stands.
QString shown(const db::Recordset& rs, const char* field)
{
    return NullToString(rs.field(QString::fromLatin1(field)));
}

// The stored and the incoming text of a header value other than the submit date.
std::pair<QString, QString> comparedTexts(SpirHeaderValue value, const SpirOldValues& old,
                                          const ImportedSpirHeader& header)
{
    // Numbers are turned into text because the stored side is text as well. The submit date has
    // two stored forms and is handled by LogSpirHeaderChanges before it gets here, so its case
    // only falls through to the empty pair.
    switch (value) {
    case SpirHeaderValue::FocalPoint: return {old.focalPoint, header.focalPoint};
    case SpirHeaderValue::SupplierRef: return {old.supplierRef, header.supplierRef};
    case SpirHeaderValue::Description: return {old.description, header.description};
    case SpirHeaderValue::Remarks: return {old.remarks, header.remarks};
    case SpirHeaderValue::SparePartAdvisor: return {old.sparePartAdvisor, header.sparePartAdvisor};
    case SpirHeaderValue::AdvSpirNo: return {old.advSpirNo, header.advSpirNo};
    case SpirHeaderValue::LastRevision: return {old.lastRevision, header.lastRevision};
    case SpirHeaderValue::SpirIdSuppl: return {old.spirIdSuppl, QString::number(header.spirIdSuppl)};
    case SpirHeaderValue::SpareItems: return {old.spareItems, QString::number(header.spareItems)};
    case SpirHeaderValue::SubmitDate: break;
    }
    return {};
}

} // namespace

QString CorruptLineMessage(qint64 lineNo)
{
    return QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(" in import file is corrupt");
}

std::optional<QString> StoredImportCode(const QString& value, const QStringList& codes)
{
    // A blank value is a valid "no code", so it returns a filled optional holding an empty string
    // and the list is not searched. Callers must test the optional, not the text, to tell this
    // from an unknown code.
    if (runtime::Trim(value).isEmpty())
        return QString();
    return MatchCode(value, codes);
}

bool InsertImportedSpir(db::Database& database, const ImportedSpirHeader& h)
{
    return ReportErrorsAfterRollback([&] {
        // Values bind by position, so the fifteen values must follow the order of the column list.
        // A column added to one needs its value at the same place in the other.
        database.execute(
            QStringLiteral("INSERT INTO SPIR ([EquipmSuppl], [FocalPointSuppl], [SupplRef], [SpirDescrip], "
                           "[Remarks], [SubmitDateSuppl], [LastRevision], [SPIRIDSuppl], [SPIRID], "
                           "[ProjectCode], [PurchaseOrder], [SpareItems], [AdvSpirNo], "
                           "[SparePartAdvisor], [OrgCurrency]) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {h.equipmentSuppl, h.focalPoint, h.supplierRef, h.description, h.remarks, h.submitDate, h.lastRevision,
             h.spirIdSuppl, h.spirId, h.projectCode, h.purchaseOrder, h.spareItems, h.advSpirNo, h.sparePartAdvisor,
             codeOrNull(h.orgCurrency)});
        // The progress-control row carries the new SPIR's id, so it comes after the SPIR row. If
        // the first statement raises, this one is not reached.
        if (hasStatus(h))
            database.execute(QStringLiteral("INSERT INTO ProgressControl ([SpirID], [Status0], [Status1], [Status2], "
                                            "[Status3], [Status4]) VALUES (?, ?, ?, ?, ?, ?)"),
                             QVariantList{h.spirId} + statusValues(h));
    });
}

bool UpdateImportedSpir(db::Database& database, const ImportedSpirHeader& h)
{
    return ReportErrorsAfterRollback([&] {
        // The column order differs from the insert's (the advisor number stands before the
        // revision here), so the two value lists can't be swapped. The id binds last, to the WHERE
        // clause.
        database.execute(QStringLiteral("UPDATE SPIR SET [EquipmSuppl] = ?, [FocalPointSuppl] = ?, [SupplRef] = ?, "
                                        "[SPIRDescrip] = ?, [Remarks] = ?, [SparePartAdvisor] = ?, "
                                        "[SubmitDateSuppl] = ?, [SpirIDSuppl] = ?, [AdvSPIRNo] = ?, "
                                        "[LastRevision] = ?, [SpareItems] = ?, [OrgCurrency] = ? WHERE SPIRID = ?"),
                         {h.equipmentSuppl, h.focalPoint, h.supplierRef, h.description, h.remarks, h.sparePartAdvisor,
                          h.submitDate, h.spirIdSuppl, h.advSpirNo, h.lastRevision, h.spareItems,
                          codeOrNull(h.orgCurrency), h.spirId});
        if (hasStatus(h))
            database.execute(QStringLiteral("UPDATE ProgressControl SET [Status0] = ?, [Status1] = ?, [Status2] = ?, "
                                            "[Status3] = ?, [Status4] = ? WHERE SPIRID = ?"),
                             statusValues(h) + QVariantList{h.spirId});
    });
}

std::optional<FoundSpir> FindSpirByPurchaseOrder(db::Database& database, const QString& purchaseOrder,
                                                 const QString& projectCode)
{
    // Filled from inside the lambda, so an error that is only shown leaves it empty and the caller
    // sees "not found".
    std::optional<FoundSpir> found;
    ReportErrorsAfterRollback([&] {
        // The inner join leaves out a SPIR whose project code has no Project row. Only the first
        // matching row is read.
        const db::Recordset rs = database.openRecordset(
            QStringLiteral("SELECT Project.ProjectCode, SPIR.PurchaseOrder, SPIR.SPIRID FROM Project "
                           "INNER JOIN SPIR ON Project.ProjectCode = SPIR.ProjectCode "
                           "WHERE SPIR.PurchaseOrder = ? AND SPIR.ProjectCode = ?"),
            {runtime::Trim(purchaseOrder), SqlStoredText(runtime::Trim(projectCode))});
        if (!rs.eof())
            found = FoundSpir{runtime::CLng(rs.field("SPIRID")), NullToString(rs.field("PurchaseOrder"))};
    });
    return found;
}

SpirOldValues ReadSpirOldValues(db::Database& database, qint32 spirId)
{
    // No error wrapper here: a refused query reaches the caller as raised.
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT FocalPointSuppl, SupplRef, SPIRDescrip, Remarks, SparePartAdvisor, SubmitDateSuppl, "
                       "AdvSpirNo, LastRevision, SPIRIDSuppl, SpareItems FROM SPIR WHERE SPIRID = ?"),
        {spirId});
    SpirOldValues old;
    // A SPIR that is gone gives all-empty values, with spare items "" and not "0".
    if (rs.eof())
        return old;
    old.focalPoint = shown(rs, "FocalPointSuppl");
    old.supplierRef = shown(rs, "SupplRef");
    old.description = shown(rs, "SPIRDescrip");
    old.remarks = shown(rs, "Remarks");
    old.sparePartAdvisor = shown(rs, "SparePartAdvisor");
    old.advSpirNo = shown(rs, "AdvSpirNo");
    // The incoming count is compared as text, so Null must read "0": a stored Null and an incoming
    // 0 then give no change line.
    old.spareItems = IsNull(rs.field(QStringLiteral("SpareItems"))) ? QStringLiteral("0") : shown(rs, "SpareItems");
    const QVariant date = rs.field(QStringLiteral("SubmitDateSuppl"));
    // The shown form depends on the user's settings, so the comparison uses the fixed year-first
    // form.
    old.submitDate = IsNull(date) ? QString() : runtime::CStr(date);
    old.submitDateYMD = IsNull(date) ? QString() : FormatDateYMD(date);
    old.lastRevision = shown(rs, "LastRevision");
    old.spirIdSuppl = shown(rs, "SPIRIDSuppl");
    return old;
}

void LogSpirHeaderChanges(ImportLog& log, const SpirOldValues& old, const ImportedSpirHeader& header,
                          std::initializer_list<SpirHeaderChange> changes)
{
    for (const SpirHeaderChange& change : changes) {
        const QString label = QString::fromLatin1(change.label);
        if (change.value == SpirHeaderValue::SubmitDate) {
            // A Null date counts as empty text in both the comparison and the change line, and is
            // not passed to the formatting calls.
            const bool none = IsNull(header.submitDate);
            if (IsNotContained(old.submitDateYMD, none ? QString() : FormatDateYMD(header.submitDate)))
                log.changeLine(label, old.submitDate, none ? QString() : runtime::CStr(header.submitDate));
            continue;
        }
        const auto [stored, incoming] = comparedTexts(change.value, old, header);
        // Containment decides, not equality: a stored "Pump, spare" with an incoming "Pump" gives
        // no line.
        if (IsNotContained(stored, incoming))
            log.changeLine(label, stored, incoming);
    }
}

bool InsertNewImportedSpir(db::Database& database, ImportedSpirHeader& header)
{
    // The id is put into the caller's header, where insertSpir reads it afterwards. An id of 0
    // means none was given, and the insert is then skipped.
    header.spirId = GetNextSpirID();
    return header.spirId != 0 && InsertImportedSpir(database, header);
}

bool PossibleDuplicates::report(ImportLog& log, const QString& warning, qint32 itemNo, const QString& description)
{
    // Keys compare as the run-time's collection keys do: letter case aside.
    const QString key = QString(QString::number(itemNo) + u' ' + description).toCaseFolded();
    // The item number ends at the first space of the key, so different numbers can't run together
    // with their descriptions. Item 12 with "Seal" and with "SEAL" both give "12 seal" and are
    // reported once.
    if (m_reported.contains(key))
        return false;
    m_reported.insert(key);
    log.print(warning);
    log.file().number(itemNo).text(QStringLiteral(": ") + description).endLine();
    return true;
}

bool ConfirmRevisionOverwrite(const QString& storedRevision, const QString& incomingRevision)
{
    if (storedRevision == QLatin1String("0.00"))
        return true;
    // The second button is the default, so pressing Enter refuses the overwrite.
    if (ui::MsgBox(QStringLiteral("Overwrite old revision: ") + storedRevision +
                       QStringLiteral("\rwith incoming revision:  ") + incomingRevision,
                   ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2) == ui::vbNo)
        return false;
    // This box only informs; the answer is already Yes.
    ui::MsgBox(QStringLiteral("Quantities of items might be changed.\r\nPlease reconsider spare parts advice."),
               ui::vbInformation);
    return true;
}

// The workspace shares ownership of the database, so the database must already be held by a shared
// pointer when the steps are built.
SpirImportSteps::SpirImportSteps(db::Database& database, ImportRun& run)
    : m_db(database), m_store(database), m_run(run), m_log(run.log()), m_workspace(database.shared_from_this())
{
}

void SpirImportSteps::commitWrites()
{
    // The counters are written inside the transaction, so the used keys and the rows that carry
    // them are stored together. Both optionals must be filled, which chooseBeforeWrites does;
    // check writing() before calling.
    m_counters->write();
    m_transaction->commit();
    m_counters.reset();
    m_transaction.reset();
}

SpirImportSteps::SpirChoice SpirImportSteps::chooseBeforeWrites(const QString& projectCode,
                                                                const std::function<SpirChoice()>& decide)
{
    for (;;) {
        // Each pass starts without a SPIR, so nothing of a rejected choice reaches the next one.
        m_spirId = 0;
        m_spirExisted = false;
        const SpirChoice choice = decide();
        // The transaction starts only after decide has returned, because decide may wait for the
        // user. The recheck below has to run inside it, or the SPIR could change again between
        // check and write.
        m_transaction.emplace(m_workspace);
        m_counters.emplace();
        // On success the method returns with the transaction and counters open; they stay so until
        // commitWrites.
        if (choiceStands(choice, projectCode)) {
            // The file's unit ids of an earlier run go first.
            ClearImportedUnitIds(m_db);
            return choice;
        }
        // The counters are dropped unwritten, before the transaction is undone.
        m_counters.reset();
        m_transaction.reset();
    }
}

void SpirImportSteps::storeChosenSpir(ImportedSpirHeader& header, const SpirChoice& choice)
{
    // The choice's purchase order is the one just checked against the database, so it replaces the
    // header's.
    header.purchaseOrder = choice.purchaseOrder;
    if (choice.overwrite)
        overwrite(header, *choice.overwrite);
    else
        insertSpir(header);
    // Must come last, since it reads m_spirId and m_spirExisted. insertSpir sets the id itself; an
    // implementation of overwrite has to call fillStoredSpir for it.
    startSpirRows();
}

bool SpirImportSteps::choiceStands(const SpirChoice& choice, const QString& projectCode) const
{
    // A choice for a new SPIR stands only while none is found. An overwrite of SPIR 7 at revision
    // "1.00" fails if the order now finds another id, or if SPIR 7 now holds "2.00". The revision
    // compares exactly, with Null as "", so decide must supply it in that form.
    const std::optional<FoundSpir> found = FindSpirByPurchaseOrder(m_db, choice.purchaseOrder, projectCode);
    if (!choice.overwrite)
        return !found;
    return found && found->spirId == *choice.overwrite &&
           (choice.evenWithEquipment || !SpirHasEquipment(m_db, found->spirId)) &&
           ReadSpirOldValues(m_db, found->spirId).lastRevision == choice.storedRevision;
}

void SpirImportSteps::stop(const QString& message)
{
    m_run.stop(message, ui::vbInformation);
}

void SpirImportSteps::stopQuietly()
{
    m_run.stop(QString(), 0);
}

QString SpirImportSteps::codeOrStop(const QString& value, const QStringList& codes, const QString& message)
{
    const std::optional<QString> code = StoredImportCode(value, codes);
    if (!code)
        stop(message);
    // Reached only with a code, because stop does not return.
    return *code;
}

void SpirImportSteps::insertSpir(ImportedSpirHeader& header)
{
    if (!InsertNewImportedSpir(m_db, header))
        stopQuietly();
    // m_spirExisted stays false from chooseBeforeWrites, which is what lets startSpirRows track
    // the supplier records.
    m_spirId = header.spirId;
}

void SpirImportSteps::confirmRevisionOrStop(const QString& storedRevision, const QString& incomingRevision)
{
    if (ConfirmRevisionOverwrite(storedRevision, incomingRevision))
        return;
    // Set before the stop, as nothing after it runs.
    m_stoppedByUser = true;
    stopQuietly();
}

void SpirImportSteps::fillStoredSpir(qint32 spirId)
{
    m_spirId = spirId;
    // Marks the SPIR as one that may hold earlier rows, which switches off the supplier record
    // tracking.
    m_spirExisted = true;
}

void SpirImportSteps::startSpirRows()
{
    // A new SPIR starts without supplier records: its known parts are then the ones this run adds.
    m_tracksSpirRecords = !m_spirExisted && !SpirHasSupplierRecords(m_db, m_spirId);
    m_spirRecords.clear();
    // Ids given out above these have no SPIR line or use but the ones this run adds.
    m_highestLineSupplier = HighestSpirLineSupplierId(m_db);
    // Both limits are read before the run adds lines. With a highest part of 500, newUsage gives
    // false for 500 and true for 501.
    m_highestUsagePart = HighestUsagePartId(m_db);
    // These memories hold for one SPIR only. The registered manufacturers are not cleared, as
    // their list does not belong to a SPIR.
    m_units.clear();
    m_foundEquipment.clear();
}

// The hash is built from the cleaned part number, so partNo must stay declared before hash. Its
// seed is fixed at 0; qHash mixes in the set's own seed later.
SpirImportSteps::SpirRecordKey::SpirRecordKey(qint32 supplier, const QString& supplierPartNo)
    : supplier(supplier), partNo(CleanCode(supplierPartNo)), hash(qHashMulti(0, supplier, partNo))
{
}

bool SpirImportSteps::mayBeKnown(qint32 supplier, const QString& supplierPartNo) const
{
    // False is certain and lets a caller skip the lookup; true only means that the database must
    // be asked. This holds only if each record the run binds is passed to boundSpirRecord.
    return !m_tracksSpirRecords || m_spirRecords.contains(SpirRecordKey(supplier, supplierPartNo));
}

void SpirImportSteps::boundSpirRecord(qint32 supplier, const QString& supplierPartNo)
{
    // Without tracking nothing is kept, since mayBeKnown then answers true without looking at the
    // set.
    if (m_tracksSpirRecords)
        m_spirRecords.insert(SpirRecordKey(supplier, supplierPartNo));
}

void SpirImportSteps::addUnitUnlessStored(qint32 equipId, const ImportedUnit& unit)
{
    // A Null serial or tag number binds as Null and matches no row: such a unit is always looked up.
    const bool keep = !unit.serialNumber.isNull() && !unit.tagNumber.isNull();
    // QString treats a null and an empty text as equal, so without the keep test a Null serial
    // number would match a remembered "".
    const UnitKey key{equipId, unit.serialNumber, unit.tagNumber};
    if (keep && m_units.contains(key))
        return;
    if (!m_store.importedUnitExists(equipId, unit.serialNumber, unit.tagNumber))
        m_store.insertImportedUnit(equipId, unit);
    // Remembered only after the lookup or insert went through, so a unit whose insert raised is
    // not taken as stored.
    if (keep)
        m_units.insert(key);
}

void SpirImportSteps::registerOriginalManufacturer(const QString& name, const QString& supplierCode)
{
    // The name alone is the key: when a name comes again with another supplier code, the first
    // call's code is the one that was passed on.
    if (m_origManufacturers.contains(name))
        return;
    RegisterOriginalManufacturer(m_db, name, supplierCode);
    m_origManufacturers.insert(name);
}

} // namespace quorvel
