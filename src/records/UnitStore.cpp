/*
 * Reads and changes the units of equipment, the rows of SerialSpirEquip, and the count kept in
 * SPIREQUIP. Equipment forms a tree through ParentEquip, where main equipment names itself as
 * parent; units form a second tree through ParentID. NumberUnits is the total for main equipment
 * but the number per parent unit for sub-equipment, so there it moves by one even when several
 * rows are added. ToevoegenSerial creates the units below new ones and VerwijderenSerials removes
 * whole branches. Functions that take a workspace open their own transaction; the others leave
 * that to the caller.
 */
#include "records/UnitStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/RequireRow.h"
#include "platform/db/Workspace.h"

namespace quorvel {

namespace {

// The equipment that units are added to, checked inside the transaction that adds them: another
// program may have deleted them since the window showed them. 3021 when one is gone.
void requireEquipment(db::Database& database, const QList<qint32>& equipIds)
{
    db::requireRows(database, QStringLiteral("SPIREQUIP"), QStringLiteral("SPIREQUIPID"), equipIds);
}

// Finds the row just inserted by its highest id, so it must follow the insert directly and relies
// on ids that rise. Max gives a row even without units, and its null reads as 0.
qint32 LastUnitOf(db::Database& database, qint32 equipId)
{
    const db::Recordset max = database.openRecordset(
        QStringLiteral("Select Max(SerialID) As MaxSerial FROM SerialSpirEquip WHERE [SpirEquipID] = ?"), {equipId});
    return max.eof() ? 0 : max.field(0).toInt();
}

// The database adds to the stored value, so a count read earlier cannot overwrite a newer one.
void SetNumberUnitsBy(db::Database& database, qint32 equipId, int step)
{
    database.execute(QStringLiteral("UPDATE SPIREQUIP SET [NumberUnits] = [NumberUnits] + ? WHERE SPIREQUIPID = ?"),
                     QVariantList{step, equipId});
}

// The serial number, tag number and functional location of a stored unit; "|" is stored as a blank.
void UpdateUnitTexts(db::Database& database, const QVariant& serialId, const QString& serial, const QString& tag,
                     const QString& location)
{
    database.execute(QStringLiteral("UPDATE SerialSpirEquip SET SerialNumber = ?, TAGNumber = ?, "
                                    "OperatorEquipNumber = ? WHERE SerialID = ?"),
                     QVariantList{SqlStoredText(serial), SqlStoredText(tag), SqlStoredText(location), serialId});
}

} // namespace

// Gives each new unit its share of units in every sub-equipment, then repeats this for the units
// just made. With 2 new units, a sub-equipment with NumberUnits 3 gets 6 rows, and one below that
// with 2 gets 12. The counts stay, being per parent unit. It needs the caller's transaction, or a
// failure halfway would leave part of the branch.
void ToevoegenSerial(db::Database& database, qint32 equipId, const QList<qint32>& newUnitIds, const QString& parentTag)
{
    // Main equipment is its own parent; without the second condition it would be found as its own
    // sub-equipment and the recursion could go on without end.
    db::Recordset subs = database.openRecordset(
        QStringLiteral("SELECT SpirEquipID, NumberUnits, BulkIndicator FROM SpirEquip WHERE ParentEquip = ? "
                       "AND SpirEquipID <> ? ORDER BY SpirEquipID"),
        {equipId, equipId});
    for (; !subs.eof(); subs.moveNext()) {
        const qint32 subId = subs.field(0).toInt();
        const int perUnit = subs.field(1).toInt();
        const bool bulk = subs.field(2).toInt() != 0;
        // A bulk item's units are "-"; the units of a sub-equipment take the tag of their parent unit.
        const QString serial = bulk ? QStringLiteral("-") : QStringLiteral("");
        const QString tag = bulk ? QStringLiteral("-") : SqlStoredText(parentTag);
        QList<qint32> created;
        for (qint32 parentUnit : newUnitIds) {
            for (int k = 0; k < perUnit; ++k) {
                database.execute(QStringLiteral("INSERT INTO [SerialSpirEquip] ([SpirEquipId],[SerialNumber],"
                                                "[TagNumber], [OperatorEquipNumber], [ParentID]) VALUES (?, ?, ?, '', ?)"),
                                 QVariantList{subId, serial, tag, parentUnit});
                created.append(LastUnitOf(database, subId));
            }
        }
        // A count of 0 creates nothing, so there is nothing to hang deeper units on and the branch
        // ends here.
        if (!created.isEmpty())
            ToevoegenSerial(database, subId, created, parentTag);
    }
}

// Deletes each unit before it looks up the children by ParentID, so a unit that names itself as
// parent is not found again. An id that is not stored deletes no row.
void VerwijderenSerials(db::Database& database, const QList<qint32>& unitIds)
{
    for (qint32 unitId : unitIds) {
        database.execute(QStringLiteral("DELETE FROM [SerialSpirEquip] WHERE [SerialID] = ?"), {unitId});
        db::Recordset children =
            database.openRecordset(QStringLiteral("SELECT [SerialID] FROM [SerialSpirEquip] WHERE ParentID = ?"), {unitId});
        QList<qint32> below;
        for (; !children.eof(); children.moveNext())
            below.append(children.field(0).toInt());
        if (!below.isEmpty())
            VerwijderenSerials(database, below);
    }
}

// A serialId that is 0 or no longer stored leads to an insert under a new id. Only the insert
// raises the count and creates units in the sub-equipment; the update changes the two numbers
// alone.
void StoreSerial(db::Database& database, db::Workspace& workspace, qint32 equipId, qint32 serialId,
                 const QString& serial, const QString& tag)
{
    bool stored = false;
    if (serialId != 0)
        stored = !database.openRecordset(QStringLiteral("SElect * From serialspirequip where serialid = ?"), {serialId})
                      .eof();
    if (!stored && equipId == 0)
        throw db::Error(3021, QStringLiteral("No current record.")); // no equipment to add the unit to
    db::TransactionGuard transaction(workspace);
    if (!stored)
        requireEquipment(database, {equipId});
    if (stored) {
        database.execute(QStringLiteral("update serialspirequip set [Serialnumber] = ?, [tagnumber] = ? "
                                        "WHERE [serialid] = ?"),
                         QVariantList{SqlStoredText(serial), SqlStoredText(tag), serialId});
    } else {
        database.execute(QStringLiteral("INSERT INTO SERIALSPIREQUIP ([SPiREQUIPID],[SERIALNUMBER],[TAGNUMBER]) "
                                        "VALUES (?, ?, ?)"),
                         QVariantList{equipId, SqlStoredText(serial.trimmed()), SqlStoredText(tag.trimmed())});
        // Read at once, because ToevoegenSerial inserts rows of its own and the last id would then
        // be one of theirs.
        const qint32 newUnit = qint32(database.lastInsertId());
        SetNumberUnitsBy(database, equipId, 1);
        ToevoegenSerial(database, equipId, {newUnit}, tag.trimmed());
    }
    transaction.commit();
}

// An error at the third unit also takes back the first two. A unit deleted in the meantime matches
// no row and raises no error.
void UpdateUnitNumbers(db::Database& database, db::Workspace& workspace, const QList<UnitNumbers>& units)
{
    db::TransactionGuard transaction(workspace);
    for (const UnitNumbers& unit : units)
        UpdateUnitTexts(database, unit.serialId, unit.serial, unit.tag, unit.location);
    transaction.commit();
}

// The left join keeps units without a parent unit, such as those of main equipment, and gives them
// an empty parent tag.
QList<ListedUnit> ReadUnitsWithParentTag(db::Database& database, qint32 equipId)
{
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SerialSpirEquip.SerialID, SerialSpirEquip.SerialNumber, SerialSpirEquip.TAGNumber, "
                       "SerialSpirEquip.OperatorEquipNumber, SerialSpirEquip_1.TAGNumber AS ParentTAG "
                       "FROM SerialSpirEquip LEFT JOIN SerialSpirEquip AS SerialSpirEquip_1 ON "
                       "SerialSpirEquip.ParentID = SerialSpirEquip_1.SerialID "
                       "WHERE SerialSpirEquip.SpirEquipID = ? "
                       "ORDER BY SerialSpirEquip_1.TAGNumber, SerialSpirEquip.SerialNumber"),
        {equipId});
    QList<ListedUnit> units;
    for (; !rs.eof(); rs.moveNext()) {
        units.append({rs.field(0).toInt(), rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toString(),
                      rs.field(4).toString()});
    }
    return units;
}

// The inner join drops units without a stored parent, and the grouping gives one entry per parent:
// units 21 and 22 under 10 and 23 under 11 give 10 and 11.
QList<ParentUnit> ReadParentUnits(db::Database& database, qint32 equipId)
{
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SerialSpirEquip.ParentID, SerialSpirEquip_1.TAGNumber AS ParentTAG "
                       "FROM SerialSpirEquip INNER JOIN SerialSpirEquip AS SerialSpirEquip_1 "
                       "ON SerialSpirEquip.ParentID = SerialSpirEquip_1.SerialID "
                       "WHERE SerialSpirEquip.SpirEquipID = ? "
                       "GROUP BY SerialSpirEquip.SpirEquipID, SerialSpirEquip.ParentID, SerialSpirEquip_1.TAGNumber "
                       "ORDER BY SerialSpirEquip.ParentID"),
        {equipId});
    QList<ParentUnit> parents;
    for (; !rs.eof(); rs.moveNext())
        parents.append({rs.field(0).toInt(), rs.field(1).toString()});
    return parents;
}

// Rows with a serialId are updated, rows with 0 are inserted with the units below them. The caller
// must pass one new row per parent unit, because the count rises once per call: with 2 parent
// units and a count of 3, two new rows make it 4.
void StoreSubUnits(db::Database& database, db::Workspace& workspace, qint32 equipId, const QList<SubUnitRow>& rows)
{
    db::TransactionGuard transaction(workspace);
    requireEquipment(database, {equipId});
    QList<qint32> parentUnits;
    for (const SubUnitRow& row : rows)
        if (row.serialId == 0 && row.parentId != 0)
            parentUnits.append(row.parentId);
    // Checked before the first write and inside the transaction, so a parent unit that is gone
    // stops the whole call. A parentId of 0 is left out of the check.
    db::requireRows(database, QStringLiteral("SerialSpirEquip"), QStringLiteral("SerialID"), parentUnits);
    bool added = false;
    for (const SubUnitRow& row : rows) {
        if (row.serialId != 0) {
            UpdateUnitTexts(database, row.serialId, row.serial, row.tag, row.location);
            continue;
        }
        database.execute(QStringLiteral("INSERT INTO SerialSpirEquip (SerialNumber, TAGNumber, OperatorEquipNumber, "
                                        "SpirEquipID, ParentID) VALUES (?, ?, ?, ?, ?)"),
                         QVariantList{SqlStoredText(row.serial), SqlStoredText(row.tag), SqlStoredText(row.location),
                                      equipId, row.parentId});
        ToevoegenSerial(database, equipId, {LastUnitOf(database, equipId)}, row.tag);
        added = true;
    }
    // The count says how many units hang under each parent unit: it only grows when units were added.
    if (added)
        SetNumberUnitsBy(database, equipId, 1);
    transaction.commit();
}

// Touches no unit rows, so the caller has to keep rows and count in step.
void SetNumberOfUnits(db::Database& database, qint32 equipId, qint32 units)
{
    database.execute(QStringLiteral("UPDATE SPIREQUIP SET [NumberUnits] = ? WHERE SPIREQUIPID = ?"),
                     QVariantList{units, equipId});
}

// Expects one unit for each parent unit, since the count falls by one per call and not by the
// length of the list.
void DeleteSubUnits(db::Database& database, db::Workspace& workspace, qint32 equipId, const QList<qint32>& unitIds)
{
    db::TransactionGuard transaction(workspace);
    VerwijderenSerials(database, unitIds);
    SetNumberUnitsBy(database, equipId, -1);
    transaction.commit();
}

// Multiplies NumberUnits from the parent up to the main equipment and leaves out the count of
// equipId itself. For C under B under main A, with 3 units of B per A and 2 of A, the first round
// gives 3 and the second 6. Main equipment is its own parent and gets its own count.
qint32 CountParentUnits(db::Database& database, qint32 equipId)
{
    auto read = [&](qint32 id) {
        db::Recordset rs = database.openRecordset(
            QStringLiteral("SELECT ParentEquip, SPIREQUIPID, NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = ?"), {id});
        if (rs.eof())
            throw db::Error(3021, QStringLiteral("No current record."));
        return std::pair<qint32, qint32>(rs.field(0).toInt(), rs.field(2).toInt());
    };
    qint32 count = 1;
    qint32 current = equipId;
    // The bound ends a parent chain that never reaches an equipment naming itself as parent.
    for (int depth = 0; depth < 1000; ++depth) {
        const qint32 parent = read(current).first;
        const auto [grandParent, units] = read(parent);
        count *= units;
        if (grandParent == parent)
            return count;
        current = parent;
    }
    throw db::Error(3021, QStringLiteral("No current record.")); // a loop in ParentEquip
}

// Adds one "-" unit under each unit of the parent equipment and raises the count once: 4 parent
// units and a count of 2 give 4 new rows and a count of 3.
void AddBulkUnits(db::Database& database, db::Workspace& workspace, qint32 equipId, qint32 parentEquipId)
{
    db::TransactionGuard transaction(workspace);
    requireEquipment(database, {equipId, parentEquipId});
    db::Recordset parents = database.openRecordset(
        QStringLiteral("SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = ?"), {parentEquipId});
    for (; !parents.eof(); parents.moveNext()) {
        database.execute(QStringLiteral("INSERT INTO [SerialSpirEquip] ([SpirEquipId],[SerialNumber],[TagNumber], "
                                        "[OperatorEquipNumber], [ParentID]) VALUES (?,'-','-','',?)"),
                         QVariantList{equipId, parents.field(0).toInt()});
        ToevoegenSerial(database, equipId, {LastUnitOf(database, equipId)}, QStringLiteral("-"));
    }
    SetNumberUnitsBy(database, equipId, 1);
    transaction.commit();
}

// Removes the unit with the highest id from each parent unit: with 21 and 22 under 10, and 23 and
// 24 under 11, units 22 and 24 go, with everything below them.
void DeleteBulkUnits(db::Database& database, db::Workspace& workspace, qint32 equipId)
{
    db::Recordset last = database.openRecordset(
        QStringLiteral("SELECT Max(SerialID) AS SerialIDPerParent FROM SerialSpirEquip WHERE SpirEquipID = ? "
                       "GROUP BY SpirEquipID, ParentID"),
        {equipId});
    QList<qint32> units;
    for (; !last.eof(); last.moveNext())
        units.append(last.field(0).toInt());
    db::TransactionGuard transaction(workspace);
    VerwijderenSerials(database, units);
    // The condition keeps the count from falling below 0; at 0 no row changes and the deletions
    // are still committed.
    database.execute(QStringLiteral("UPDATE SPIREQUIP SET [NumberUnits] = [NumberUnits] - 1 "
                                    "WHERE SPIREQUIPID = ? AND [NumberUnits] >= 1"),
                     QVariantList{equipId});
    transaction.commit();
}

std::optional<UnitEquipment> ReadUnitEquipment(db::Database& database, qint32 equipId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral(
            "SELECT ParentEquip, SPIREQUIPID, NumberUnits, BulkIndicator FROM SPIREQUIP WHERE SPIREQUIPID = ?"),
        {equipId});
    if (rs.eof())
        return std::nullopt;
    // The values are not in the order of the select list: the own id comes first, then the parent.
    // Any non-zero indicator means bulk, as RecomputeBulkIndicator stores -1.
    return UnitEquipment{rs.field(1).toInt(), rs.field(0).toInt(), rs.field(2).toInt(), rs.field(3).toInt() != 0};
}

// Returns the lowest id, or 0 for none. The second condition keeps main equipment from being
// reported as its own sub-equipment.
qint32 FirstSubEquipment(db::Database& database, qint32 equipId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SpirEquipID FROM SpirEquip WHERE ParentEquip = ? AND SpirEquipID <> ? "
                       "ORDER BY SpirEquipID"),
        {equipId, equipId});
    return rs.eof() ? 0 : rs.field(0).toInt();
}

std::optional<StoredUnit> ReadUnit(db::Database& database, qint32 serialId)
{
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT [SpirEquipID], [SerialNumber], [TAGNumber] FROM [SerialSpirEquip] WHERE [SerialID] = ?"),
        {serialId});
    if (rs.eof())
        return std::nullopt;
    return StoredUnit{rs.field(0).toInt(), NullToString(rs.field(1)), NullToString(rs.field(2))};
}

// Leaves the functional location as stored, whereas WriteUnitNumbers replaces it too.
void WriteUnitSerialTag(db::Database& database, qint32 serialId, const QString& serial, const QString& tag)
{
    database.execute(
        QStringLiteral("UPDATE SerialSpirEquip SET [SerialNumber] = ?, [TAGNumber] = ? WHERE [SerialID] = ?"),
        {SqlStoredText(serial), SqlStoredText(tag), serialId});
}

void WriteUnitNumbers(db::Database& database, qint32 serialId, const QString& serial, const QString& tag,
                      const QString& location)
{
    database.execute(QStringLiteral("UPDATE SerialSpirEquip SET SerialNumber = ?, TAGNumber = ?, "
                                    "OperatorEquipNumber = ? WHERE SerialID = ?"),
                     QVariantList{SqlStoredText(serial), SqlStoredText(tag), SqlStoredText(location), serialId});
}

// Stores the unit alone, without a parent unit, units in sub-equipment or a change to NumberUnits.
// CountMainEquipmentUnits can set the count afterwards.
qint32 AddUnit(db::Database& database, qint32 equipId, const QString& serial, const QString& tag,
               const QString& location)
{
    database.execute(QStringLiteral("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, "
                                    "OperatorEquipNumber) VALUES (?, ?, ?, ?)"),
                     QVariantList{equipId, SqlStoredText(serial), SqlStoredText(tag), SqlStoredText(location)});
    return static_cast<qint32>(database.lastInsertId());
}

// Counts the rows afresh, so repeating it gives the same result. The last condition skips
// sub-equipment, whose count is per parent unit and not the number of rows.
void CountMainEquipmentUnits(db::Database& database, qint32 equipId)
{
    database.execute(QStringLiteral("UPDATE SPIREQUIP SET NumberUnits = (SELECT COUNT(*) FROM SerialSpirEquip "
                                    "WHERE SpirEquipID = ?) WHERE SPIREQUIPID = ? AND ParentEquip = SPIREQUIPID"),
                     QVariantList{equipId, equipId});
}

// Equipment is bulk when a serial or tag number has fewer than 3 characters or a serial number
// occurs twice; equal tags do not matter. A null passes the first query, because a comparison with
// null is not true.
bool RecomputeBulkIndicator(db::Database& database, qint32 equipId)
{
    bool bulk = !database
                     .openRecordset(QStringLiteral("SELECT SerialID FROM SerialSpirEquip WHERE [SpirEquipID] = ? AND "
                                                   "(length(SerialNumber) < 3 OR length(TAGNumber) < 3)"),
                                    {equipId})
                     .eof();
    if (!bulk) {
        // COUNT(DISTINCT) skips nulls, so the MAX term adds 1 for all of them together. Serials
        // A01, A02, A02 give 3 against 2, which is bulk; A01 and one null give 2 against 2, which
        // is not. Without units the second value is null and reads as 0, so the result is not
        // bulk. The aggregate always returns one row, so eof() is not asked.
        db::Recordset counts = database.openRecordset(
            QStringLiteral("SELECT COUNT(SerialID), COUNT(DISTINCT SerialNumber) + MAX(SerialNumber IS NULL) "
                           "FROM SerialSpirEquip WHERE [SpirEquipID] = ?"),
            {equipId});
        bulk = counts.field(0).toLongLong() != counts.field(1).toLongLong();
    }
    database.execute(QStringLiteral("UPDATE [SpirEquip] SET [BulkIndicator] = ? WHERE [SpirEquipID] = ?"),
                     {bulk ? -1 : 0, equipId});
    return bulk;
}

} // namespace quorvel
