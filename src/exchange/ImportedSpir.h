#pragma once

#include "app/ImportIdentity.h"
#include "app/RecordIdentity.h"
#include "exchange/ImportRepair.h"
#include "exchange/SupplierImportStore.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"

#include <QHashFunctions>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

// What the supplier and the advisor import share: the SPIR header that a file's SPIR record gives,
// stored as a new SPIR or over an existing one, the stored values an overwrite compares with it, the
// lookup of a SPIR of the current project by its purchase order, and the messages and checks both
// imports stop with. Values are bound as read.
namespace quorvel {

class ImportLog;
class ImportRun;
namespace db {
class Database;
}

struct ImportedSpirHeader {
    qint32 spirId = 0;
    qint32 equipmentSuppl = 0; // the SPIR supplier company
    QString focalPoint;
    QString supplierRef;
    QString description;
    QString remarks;
    QVariant submitDate; // a QDate or Null
    QString lastRevision;
    qint32 spirIdSuppl = 0;
    QString projectCode;   // the insert only
    QString purchaseOrder; // the insert only
    qint32 spareItems = 0;
    QString advSpirNo;
    QString sparePartAdvisor;
    QString orgCurrency;
    std::array<QString, 5> statuses; // the progress-control lines; all empty: none
};

// The header of a file's SPIR record: the record's own values, the SPIR supplier company the import
// matched, the current project and the purchase order of the client data (trimmed). The advisor's
// values (advisor SPIR number, spare-part advisor, statuses) are left to the caller.
template <class SpirRecord>
ImportedSpirHeader ImportedSpirHeaderOf(const SpirRecord& spir, qint32 supplier, const QString& projectCode,
                                        const QString& purchaseOrder, const QString& orgCurrency)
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
    header.projectCode = projectCode;
    header.purchaseOrder = runtime::Trim(purchaseOrder);
    header.spareItems = spir.spareItems;
    header.orgCurrency = orgCurrency;
    return header;
}

// The longest purchase order a SPIR takes.
inline constexpr qsizetype MaxImportedPurchaseOrder = 18;

// The messages of a line whose fields are too few and of a record with another code than its place in
// the file wants.
QString CorruptLineMessage(qint64 lineNo);
inline const QString ImportFileDamaged = QStringLiteral("Import file damaged");

// The stored code of a code list that the file's value names: "" for an empty value (trimmed), none
// when the list has no code that matches it (MatchCode).
std::optional<QString> StoredImportCode(const QString& value, const QStringList& codes);

// Writes a new SPIR row and, when a status is not empty, its progress-control row. A refused statement
// shows "Error " + number + " : " + description (critical icon) and gives false (inside a transaction it
// raises the message, to be shown once the transaction is rolled back: ReportErrorsAfterRollback); a
// refused progress-control row leaves the SPIR row written.
bool InsertImportedSpir(db::Database& database, const ImportedSpirHeader& header);
// A new SPIR: header.spirId takes the next SPIR id, then InsertImportedSpir. False when no id could be
// taken or the row was refused (both already told).
bool InsertNewImportedSpir(db::Database& database, ImportedSpirHeader& header);
// The possible duplicates an exchange import reports, each item number and spare-part description once in
// a run (letter case aside), whichever check finds it.
class PossibleDuplicates {
public:
    // Logs the warning and, under it, the item number (as the log prints a number), ": " and the
    // description; true when logged, false for an item reported before.
    bool report(ImportLog& log, const QString& warning, qint32 itemNo, const QString& description);

private:
    QSet<QString> m_reported;
};

// Whether the stored revision may be overwritten by the incoming one: a stored "0.00" (exactly) may,
// without a question; otherwise the user is asked (No is the default) and a Yes is followed by the
// warning that quantities may change. True for "0.00" and for Yes.
bool ConfirmRevisionOverwrite(const QString& storedRevision, const QString& incomingRevision);
// The values of a stored SPIR that the change lines of an overwrite show: Null and "" as "" (spare
// items as "0"), a date in the user's short date form (and, for the comparison, as "yyyy/mm/dd").
struct SpirOldValues {
    QString focalPoint;
    QString supplierRef;
    QString description;
    QString remarks;
    QString sparePartAdvisor;
    QString submitDate;    // as shown
    QString submitDateYMD; // as compared
    QString advSpirNo;
    QString lastRevision;
    QString spirIdSuppl;
    QString spareItems;
};
SpirOldValues ReadSpirOldValues(db::Database& database, qint32 spirId);

// A header value that an overwrite compares with the stored one, under the label of its change line.
enum class SpirHeaderValue {
    FocalPoint,
    SupplierRef,
    Description,
    Remarks,
    SparePartAdvisor,
    SubmitDate,
    AdvSpirNo,
    LastRevision,
    SpirIdSuppl,
    SpareItems,
};
struct SpirHeaderChange {
    const char* label;
    SpirHeaderValue value;
};
// A change line, in the order given, for each value whose stored text does not contain the header's
// (IsNotContained); the submit date is compared as "yyyy/mm/dd" and shown in the user's short date form.
void LogSpirHeaderChanges(ImportLog& log, const SpirOldValues& old, const ImportedSpirHeader& header,
                          std::initializer_list<SpirHeaderChange> changes);

// Writes the header over SPIR header.spirId (its project code and purchase order stay) and, when a
// status is not empty, over its progress-control statuses. Failure as InsertImportedSpir.
bool UpdateImportedSpir(db::Database& database, const ImportedSpirHeader& header);

// The SPIR of the project with this purchase order (both compared trimmed and without regard to case)
// and the purchase order as it is stored; none when the project has none. A database error shows
// "Error " + number + " : " + description (critical icon) and gives none (inside a transaction, as
// InsertImportedSpir).
struct FoundSpir {
    qint32 spirId = 0;
    QString purchaseOrder;
};
std::optional<FoundSpir> FindSpirByPurchaseOrder(db::Database& database, const QString& purchaseOrder,
                                                 const QString& projectCode);

// What the steps of both imports share: the run they stop, the SPIR they fill and what they keep of
// its equipment, units and reported duplicates while they read it.
class SpirImportSteps {
public:
    // The SPIR being filled (0 before a SPIR record), whether it was stored before, and whether the
    // user refused to overwrite its revision.
    qint32 spirId() const { return m_spirId; }
    bool spirExisted() const { return m_spirExisted; }
    bool stoppedByUser() const { return m_stoppedByUser; }

    // The writes of a SPIR group are one transaction, with the keys of its new rows from memory (a
    // CounterBlock, written with the commit). The steps begin it once the group's SPIR is chosen, after
    // the questions that choose it: no question holds the database. The importer commits it when the
    // group is read; it is rolled back when the steps go first.
    bool writing() const { return m_transaction.has_value(); }
    void commitWrites();

protected:
    SpirImportSteps(db::Database& database, ImportRun& run);

    // The SPIR a group fills: a new one under purchaseOrder, or the stored one written over (found by
    // purchaseOrder, with the revision the user agreed to write over; one with equipment only when
    // every SPIR is written over).
    struct SpirChoice {
        QString purchaseOrder;
        std::optional<qint32> overwrite = {};
        QString storedRevision = {};
        bool evenWithEquipment = false;
    };
    // Chooses with `decide`, which may ask, while nothing of the database is held; then begins the
    // group's writes and checks under the write lock that the choice still stands. When another
    // program has meanwhile added the SPIR, deleted it, given it equipment or another revision, the
    // writes are undone and `decide` chooses again.
    SpirChoice chooseBeforeWrites(const QString& projectCode, const std::function<SpirChoice()>& decide);
    // The chosen SPIR stored from the header, new or written over, which the run fills from now on.
    void storeChosenSpir(ImportedSpirHeader& header, const SpirChoice& choice);
    // Writes the header over the stored SPIR, as each import does.
    virtual void overwrite(ImportedSpirHeader& header, qint32 spirId) = 0;
    virtual ~SpirImportSteps() = default;

    // A check that ends the run with its message (information icon).
    [[noreturn]] void stop(const QString& message);
    // The user's decision, or a failure already told, ends the run without a message.
    [[noreturn]] void stopQuietly();
    // The stored code of the list that the value names (StoredImportCode); none ends the run with the
    // message.
    QString codeOrStop(const QString& value, const QStringList& codes, const QString& message);
    // The header stored as a new SPIR, which the run fills from now on; a refused row ends the run.
    void insertSpir(ImportedSpirHeader& header);
    // The question of ConfirmRevisionOverwrite; the user's No ends the run.
    void confirmRevisionOrStop(const QString& storedRevision, const QString& incomingRevision);
    // The run fills the stored SPIR from now on.
    void fillStoredSpir(qint32 spirId);

    // What the run knows of the chosen SPIR's rows while it reads the SPIR's lines: from here on only
    // the run adds rows to it, and no unit goes.
    void startSpirRows();
    // Whether a supplier record of the SPIR may carry the supplier and part number (FindKnownPart's
    // key): for a SPIR this run created, only one this run bound.
    bool mayBeKnown(qint32 supplier, const QString& supplierPartNo) const;
    // A supplier record of the SPIR bound by this run.
    void boundSpirRecord(qint32 supplier, const QString& supplierPartNo);
    // Whether no SPIR line names the supplier record, or no use the part, but the ones this run adds:
    // their ids were given out after the SPIR was chosen.
    bool newSpirLine(qint32 supplierRecord) const { return supplierRecord > m_highestLineSupplier; }
    bool newUsage(qint32 sparePartId) const { return sparePartId > m_highestUsagePart; }
    // The unit of the equipment with this serial and tag number, added unless it is stored.
    void addUnitUnlessStored(qint32 equipId, const ImportedUnit& unit);
    // The original manufacturer in its list (RegisterOriginalManufacturer), looked up once a run.
    void registerOriginalManufacturer(const QString& name, const QString& supplierCode = QString());

    db::Database& m_db;
    // The statements of the lines, prepared once for the run.
    SupplierImportStore m_store;
    ImportRun& m_run;
    ImportLog& m_log;
    qint32 m_spirId = 0;
    bool m_spirExisted = false;
    bool m_stoppedByUser = false;
    EquipmentIdMap m_equipment;
    FoundEquipmentMemory m_foundEquipment;
    BulkUnitMarker m_bulkMarker;
    PossibleDuplicates m_duplicates;

private:
    // A supplier record this run bound: its company and the clean key of its part number. A run binds
    // one a line: the key keeps its hash, so that a lookup among them compares texts only on a hash alike.
    struct SpirRecordKey {
        SpirRecordKey(qint32 supplier, const QString& supplierPartNo);
        qint32 supplier;
        QString partNo;
        size_t hash;
        bool operator==(const SpirRecordKey& other) const
        {
            return hash == other.hash && supplier == other.supplier && partNo == other.partNo;
        }
        friend size_t qHash(const SpirRecordKey& key, size_t seed = 0) { return key.hash ^ seed; }
    };
    // A unit of the SPIR's equipment known to be stored.
    struct UnitKey {
        qint32 equipId = 0;
        QString serialNumber;
        QString tagNumber;
        bool operator==(const UnitKey&) const = default;
        friend size_t qHash(const UnitKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.equipId, key.serialNumber, key.tagNumber);
        }
    };

    bool choiceStands(const SpirChoice& choice, const QString& projectCode) const;

    db::Workspace m_workspace;
    std::optional<db::TransactionGuard> m_transaction;
    std::optional<CounterBlock> m_counters;
    // For a SPIR this run created: each supplier record it bound.
    bool m_tracksSpirRecords = false;
    QSet<SpirRecordKey> m_spirRecords;
    qint32 m_highestLineSupplier = 0;
    qint32 m_highestUsagePart = 0;
    QSet<UnitKey> m_units;
    // Original manufacturers registered by this run (the list only grows).
    QSet<QString> m_origManufacturers;
};

} // namespace quorvel
