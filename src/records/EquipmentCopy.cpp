#include "records/EquipmentCopy.h"

#include "app/CApplication.h"
#include "app/OverviewWindow.h"
#include "app/RecordIdentity.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "records/RecordsLog.h"

#include <QSet>
#include <optional>
#include <vector>

namespace quorvel {

namespace {

// The longest serial number a unit holds.
constexpr int SerialNumberSize = 30;

// A part of the copy without its SPIR line or supplier record.
struct CopyRefused {};
// A copy stopped by a counter that has reported its failure.
struct CopyStopped {};

struct Target {
    bool underEquipment = false; // "E": sub-equipment of equipId
    qint32 spirId = 0;
    qint32 equipId = 0;
};

// Where the copy goes. The SPIR or equipment the key names must be stored.
Target ResolveTarget(db::Database& database, const QString& key)
{
    Target target;
    const OverviewKey node = OverviewKey::parse(key);
    if (node.isEquipment()) {
        target.underEquipment = true;
        target.equipId = node.id();
        const db::Recordset rs = database.openRecordset(
            QStringLiteral("SELECT SPIRID FROM SPIREQUIP WHERE SPIREQUIPID = ?"), {target.equipId});
        target.spirId = rs.field(QStringLiteral("SPIRID")).toInt();
    } else if (node.isSpir()) {
        target.spirId = node.id();
        if (database.openRecordset(QStringLiteral("SELECT SPIRID FROM SPIR WHERE SPIRID = ?"), {target.spirId}).eof())
            throw db::Error(db::err::NoCurrentRecord, db::errorText(db::err::NoCurrentRecord));
    } else {
        throw runtime::Error(runtime::Error::TypeMismatch);
    }
    return target;
}

// A copied text as the program stores a typed one; a Null stays Null.
QVariant StoredText(const QVariant& value)
{
    return IsNull(value) ? value : QVariant(SqlStoredText(value.toString()));
}

// The columns a copied supplier record takes from its source, in the order the insert binds them.
#define SUPPL_COLUMNS                                                                                              \
    "SupplPrice, SupplOrderNumb, SupplSpareID, SupplDelivTime, SparePartID, LeadTime, LeadTimeType, Currency, "       \
    "SupplDate, CompanyID, SupplOrderNumbClean"
constexpr int SupplColumnCount = 11;

// The SPIR-level records of part P in the target SPIR: a line with the next item number and the SPIR's own
// supplier record when the part is new there, otherwise the line's quantities from the source SPIR.
void CopySpirLine(db::PreparedStatements& statements, qint32 sourceSpirId, qint32 targetSpirId, const QVariant& partId)
{
    struct SourceLine {
        QVariant supplierId;
        QVariantList quantities; // SupplCom, SupplInit, SupplNorm, Status
    };
    const std::optional<SourceLine> source =
        statements("SELECT SupplierID, SupplCom, SupplInit, SupplNorm, Status FROM SpirSpare "
                   "WHERE SPIRID = ? AND SparePartID = ?")
            .bindAll(sourceSpirId, partId)
            .first([](const db::Statement& row) {
                return SourceLine{row.value(0), {Nz(row.value(1)), Nz(row.value(2)), Nz(row.value(3)), row.value(4)}};
            });
    if (!source)
        throw CopyRefused{};
    const QVariantList& quantities = source->quantities;

    if (statements("SELECT SPIRItemNo FROM SpirSpare WHERE SPIRID = ? AND SparePartID = ?")
            .bindAll(targetSpirId, partId)
            .exists()) {
        statements("UPDATE SpirSpare SET SupplCom = ?, SupplInit = ?, SupplNorm = ?, Status = ? "
                   "WHERE SPIRID = ? AND SparePartID = ?")
            .bindAll(quantities[0], quantities[1], quantities[2], quantities[3], targetSpirId, partId)
            .execute();
        return;
    }

    // The part's catalogue record when it has one, else the source SPIR's own record.
    const auto readSuppl = [](const db::Statement& row) {
        QVariantList values;
        values.reserve(SupplColumnCount);
        for (int column = 0; column < SupplColumnCount; ++column)
            values.append(row.value(column));
        return values;
    };
    std::optional<QVariantList> suppl =
        statements("SELECT " SUPPL_COLUMNS " FROM SpareSuppl WHERE SparePartID = ? AND SupplSpirID = 0 "
                   "ORDER BY SpareSupplID")
            .bindAll(partId)
            .first(readSuppl);
    if (!suppl)
        suppl = statements("SELECT " SUPPL_COLUMNS " FROM SpareSuppl WHERE SpareSupplID = ?")
                    .bindAll(source->supplierId)
                    .first(readSuppl);
    if (!suppl)
        throw CopyRefused{};

    const qint32 supplId = GetNextSupplID();
    if (supplId <= 0)
        throw CopyStopped{};
    QVariantList& values = *suppl;
    values[1] = StoredText(values[1]); // the supplier part number, which the part checks compare
    db::Statement& addSuppl = statements("INSERT INTO SpareSuppl (" SUPPL_COLUMNS ", SupplSpirID, SpareSupplID) "
                                         "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (int column = 0; column < SupplColumnCount; ++column)
        addSuppl.bind(column + 1, values[column]);
    addSuppl.bind(SupplColumnCount + 1, targetSpirId).bind(SupplColumnCount + 2, supplId).execute();

    const qint32 itemNo = GetNextSpirItemNo(targetSpirId);
    if (itemNo <= 0)
        throw CopyStopped{};
    statements("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, SupplCom, SupplInit, SupplNorm, "
               "Status) VALUES (?,?,?,?,?,?,?,?)")
        .bindAll(targetSpirId, partId, supplId, itemNo, quantities[0], quantities[1], quantities[2], quantities[3])
        .execute();
}
#undef SUPPL_COLUMNS

void CopyUnits(db::Database& database, qint32 sourceEquipId, qint32 newId, const Target& target,
               const QVariant& numberUnits)
{
    const QString insert = QStringLiteral("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber");
    if (!target.underEquipment) {
        db::Recordset units = database.openRecordset(
            QStringLiteral("SELECT SerialNumber, TAGNumber FROM SerialSpirEquip WHERE SpirEquipID = ? "
                           "ORDER BY SerialID"),
            {sourceEquipId});
        for (; !units.eof(); units.moveNext()) {
            QString serial = SqlStoredText(Nz(units.field(0)).toString());
            // The blank marks the serial as copied; a serial that fills its column stays as it is.
            if (serial.size() < SerialNumberSize)
                serial += QLatin1Char(' ');
            database.execute(insert + QStringLiteral(") VALUES (?,?,?)"),
                             {newId, serial, SqlStoredText(Nz(units.field(1)).toString())});
        }
        return;
    }
    const qint64 perParentUnit = numberUnits.toLongLong();
    db::Recordset parents = database.openRecordset(
        QStringLiteral("SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = ? ORDER BY SerialID"),
        {target.equipId});
    for (; !parents.eof(); parents.moveNext())
        for (qint64 i = 0; i < perParentUnit; ++i)
            database.execute(insert + QStringLiteral(", OperatorEquipNumber, ParentID) VALUES (?,'','','',?)"),
                             {newId, parents.field(0)});
}

// The source equipment and its sub-equipment at every depth, each parent before its children, children
// in order of id. Read before anything is written, so the copies are never found among them.
struct TreeEntry {
    qint32 equipId;
    int parent; // index of the parent entry; -1 for the source itself
};

void CollectTree(db::Database& database, qint32 equipId, int parent, std::vector<TreeEntry>& entries,
                 QSet<qint32>& seen)
{
    if (seen.contains(equipId))
        return;
    seen.insert(equipId);
    entries.push_back({equipId, parent});
    const int self = int(entries.size()) - 1;
    db::Recordset children = database.openRecordset(
        QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE ParentEquip = ? AND SPIREQUIPID <> ParentEquip "
                       "ORDER BY SPIREQUIPID"),
        {equipId});
    for (; !children.eof(); children.moveNext())
        CollectTree(database, children.field(0).toInt(), self, entries, seen);
}

} // namespace

bool EquipmentLiesWithin(db::Database& database, qint32 equipId, qint32 ancestorId)
{
    QSet<qint32> seen;
    qint32 current = equipId;
    while (!seen.contains(current)) {
        if (current == ancestorId)
            return true;
        seen.insert(current);
        const db::Recordset rs = database.openRecordset(
            QStringLiteral("SELECT ParentEquip FROM SPIREQUIP WHERE SPIREQUIPID = ? AND ParentEquip <> SPIREQUIPID"),
            {current});
        if (rs.eof())
            return false;
        current = rs.field(0).toInt();
    }
    return false;
}

namespace {

// How a copy is written: in a transaction of its own (nested in the caller's when one is open), or in
// the caller's, which the caller rolls back whole when the copy fails. A tree's equipment, and the trees
// of a SPIR, take the second: a savepoint for each would journal every page it writes once more, and
// over the 128 KiB kept in memory to a temporary file.
enum class Written { OwnTransaction, CallersTransaction };

// CopyEquipment with the statements of the copy it is part of.
qint32 CopyEquipmentWith(db::PreparedStatements& statements, qint32 sourceEquipId, const QString& targetKey,
                         Written written)
{
    CApplication& app = cdata();
    db::Database& database = statements.database();
    Target target;
    QVariant numberUnits, type, model, manufacturer;
    bool bulk = false;
    qint32 sourceSpirId = 0;
    qint32 newId = 0;
    // The messages of a copy inside a caller's transaction wait until the caller has rolled it back.
    const bool read = ReportErrorsAfterRollback([&] {
        newId = GetNextSpirEquipID(); // a failed counter has reported itself
        if (newId <= 0)
            return;
        const db::Recordset source =
            database.openRecordset(QStringLiteral("SELECT * FROM SPIREQUIP WHERE SPIREQUIPID = ?"), {sourceEquipId});
        sourceSpirId = source.field(QStringLiteral("SpirID")).toInt();
        target = ResolveTarget(database, targetKey);
        numberUnits = runtime::NotNull(source.field(QStringLiteral("NumberUnits")));
        model = runtime::NotNull(source.field(QStringLiteral("EquipModel")));
        manufacturer = runtime::NotNull(source.field(QStringLiteral("EquipManuf")));
        type = Nz(source.field(QStringLiteral("EquipType")), QStringLiteral(" "));
        bulk = source.field(QStringLiteral("BulkIndicator")).toInt() != 0;
    });
    if (!read || newId <= 0)
        return -1;

    try {
        const bool stored = IgnoreErrors<db::Error, runtime::Error>(lcRecords(), [&] {
            std::optional<db::TransactionGuard> transaction;
            if (written == Written::OwnTransaction)
                transaction.emplace(*app.wspCurrent);
            database.execute(
                QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, EquipOrderRef, NumberUnits, EquipType, "
                               "EquipModel, PathToDoc, EquipManuf, SpirID, ParentEquip, BulkIndicator) "
                               "VALUES (?,'',?,?,?,'',?,?,?,?)"),
                {newId, numberUnits, StoredText(type), StoredText(model), manufacturer, target.spirId,
                 target.underEquipment ? target.equipId : newId, bulk ? -1 : 0});

            // The uses are read before any is written.
            struct Use {
                QVariant count, drawing, position;
                QVariant partId;
            };
            std::vector<Use> uses;
            statements("SELECT NoPartsEquip, DrawNo, PosNo, SparePartID FROM SPARESPIREQUIP WHERE SPIREQUIPID = ? "
                       "ORDER BY SpareSpirEquipID")
                .bindAll(sourceEquipId)
                .rows([&](const db::Statement& row) {
                    uses.push_back({row.value(0), StoredText(row.value(1)), StoredText(row.value(2)), row.value(3)});
                });
            for (const Use& use : uses) {
                if (sourceSpirId != target.spirId)
                    CopySpirLine(statements, sourceSpirId, target.spirId, use.partId);
                statements("INSERT INTO SPARESPIREQUIP (NoPartsEquip, DrawNo, PosNo, SPIREQUIPID, SparePartID) "
                           "VALUES (?,?,?,?,?)")
                    .bindAll(use.count, use.drawing, use.position, newId, use.partId)
                    .execute();
            }
            CopyUnits(database, sourceEquipId, newId, target, numberUnits);
            if (transaction)
                transaction->commit();
        });
        if (stored)
            return newId;
        MsgBoxAfterRollback(CopyWriteFailedMessage, ui::vbInformation);
    } catch (const CopyStopped&) {
        // The counter has reported its failure.
    } catch (const CopyRefused&) {
        MsgBoxAfterRollback(CopyPartWithoutSpirLineMessage, ui::vbInformation);
    }
    return -1;
}

} // namespace

qint32 CopyEquipment(qint32 sourceEquipId, const QString& targetKey)
{
    db::PreparedStatements statements(*cdata().dbCurrent);
    return CopyEquipmentWith(statements, sourceEquipId, targetKey, Written::OwnTransaction);
}

namespace {

bool CopyTree(db::PreparedStatements& statements, const QString& targetKey, qint32 sourceEquipId, Written written)
{
    CApplication& app = cdata();
    bool copied = false;
    ReportErrorsAfterRollback([&] {
        db::Database& database = *app.dbCurrent;
        if (const OverviewKey target = OverviewKey::parse(targetKey);
            target.isEquipment() && EquipmentLiesWithin(database, target.id(), sourceEquipId)) {
            MsgBoxAfterRollback(ContainsParentMessage, ui::vbInformation);
            return;
        }
        std::vector<TreeEntry> tree;
        QSet<qint32> seen;
        CollectTree(database, sourceEquipId, -1, tree, seen);

        std::optional<db::TransactionGuard> transaction;
        if (written == Written::OwnTransaction)
            transaction.emplace(*app.wspCurrent);
        // The keys and item numbers are counted in memory and stored once, before the commit.
        CounterBlock counters;
        SpirItemNumbers itemNumbers;
        std::vector<qint32> newIds;
        for (const TreeEntry& entry : tree) {
            const QString key =
                entry.parent < 0 ? targetKey : QStringLiteral("E") + QString::number(newIds[size_t(entry.parent)]);
            const qint32 newId = CopyEquipmentWith(statements, entry.equipId, key, Written::CallersTransaction);
            if (newId < 0)
                return;
            newIds.push_back(newId);
        }
        counters.write();
        itemNumbers.write();
        if (transaction)
            transaction->commit();
        copied = true;
    });
    return copied;
}

} // namespace

bool CopyEquipmentTree(const QString& /*sourceParentKey*/, const QString& targetKey, qint32 sourceEquipId)
{
    db::PreparedStatements statements(*cdata().dbCurrent);
    return CopyTree(statements, targetKey, sourceEquipId, Written::OwnTransaction);
}

bool CopyEquipmentTree(db::PreparedStatements& statements, const QString& targetKey, qint32 sourceEquipId)
{
    return CopyTree(statements, targetKey, sourceEquipId, Written::CallersTransaction);
}

} // namespace quorvel
