/*
 * Links and counts the units (SerialSpirEquip) of a SPIR's equipment, and matches equipment from a
 * file with stored equipment. Order matters for the units: ResolveSerialParents turns file ids
 * into stored ids, the relation functions then give a parent to units that have none, and
 * UpdateNumberOfUnits divides by the parents it finds, so it belongs after both. Equipment
 * matching keeps its state in the caller's id map and memory, which must last from line to line.
 */
#include "exchange/ImportRepair.h"

#include "app/ImportIdentity.h"
#include "app/SparePartUnits.h"
#include "exchange/SupplierImportStore.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"

#include <QSet>

namespace quorvel {

namespace {

// Starts with the bare column name so that an alias such as "p." can be put in front. Each use
// binds the SPIR id once more.
const QString SpirUnits = QStringLiteral("SpirEquipID IN (SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ?)");

QList<qint32> ids(db::Database& database, const QString& sql, const QVariantList& params)
{
    QList<qint32> result;
    for (db::Recordset rs = database.openRecordset(sql, params); !rs.eof(); rs.moveNext())
        result << runtime::CLng(rs.field(0));
    return result;
}

// Gives every parentless unit of a child equipment one row per unit of its parent. With parent
// units 10 and 11, child unit 20 gets parent 10 and a copy of it gets parent 11; two such child
// units end as four rows. Units that already have a parent are left alone, so a second run adds no
// copies to them.
void walk(db::Database& database, qint32 equipId, QSet<qint32>& visited)
{
    // Stops the recursion when ParentEquip values form a circle.
    if (visited.contains(equipId))
        return;
    visited.insert(equipId);
    const QList<qint32> parents =
        ids(database, QStringLiteral("SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = ? ORDER BY SerialID"),
            {equipId});
    const QList<qint32> children =
        ids(database,
            QStringLiteral(
                "SELECT SPIREQUIPID FROM SPIREQUIP WHERE ParentEquip = ? AND SPIREQUIPID <> ? ORDER BY SPIREQUIPID"),
            {equipId, equipId});
    for (const qint32 child : children) {
        // Without parent units there is nothing to link to, but the levels below are still walked.
        if (!parents.isEmpty()) {
            db::Recordset units = database.openRecordset(
                QStringLiteral("SELECT SerialID, SerialNumber, TAGNumber, OperatorEquipNumber FROM SerialSpirEquip "
                               "WHERE SpirEquipID = ? AND ParentID IS NULL ORDER BY SerialID"),
                {child});
            for (; !units.eof(); units.moveNext()) {
                database.execute(QStringLiteral("UPDATE SerialSpirEquip SET ParentID = ? WHERE SerialID = ?"),
                                 {parents.first(), units.field(0)});
                for (qsizetype i = 1; i < parents.size(); ++i)
                    database.execute(QStringLiteral("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, "
                                                    "TAGNumber, OperatorEquipNumber, ParentID) VALUES (?, ?, ?, ?, ?)"),
                                     {child, units.field(1), units.field(2), units.field(3), parents.at(i)});
            }
        }
        // Must follow the copying: the next level reads this child's units, copies included, as
        // its parents.
        walk(database, child, visited);
    }
}

} // namespace

void VerwijderSerials(db::Database& database, qint32 spirId)
{
    database.execute(QStringLiteral("DELETE FROM SerialSpirEquip WHERE ") + SpirUnits, {spirId});
}

void ClearImportedUnitIds(db::Database& database)
{
    // Covers the whole table, not one SPIR.
    database.execute(QStringLiteral("UPDATE SerialSpirEquip SET SerialID_Temp = NULL WHERE SerialID_Temp IS NOT NULL"));
}

QList<UncountedPart> UpdateNumberOfUnits(db::Database& database, qint32 spirId)
{
    db::Recordset equipment = database.openRecordset(
        QStringLiteral("SELECT e.SPIREQUIPID, (SELECT COUNT(*) FROM SerialSpirEquip s WHERE s.SpirEquipID = "
                       "e.SPIREQUIPID), (SELECT COUNT(DISTINCT s.ParentID) FROM SerialSpirEquip s WHERE "
                       "s.SpirEquipID = e.SPIREQUIPID AND s.ParentID IS NOT NULL) FROM SPIREQUIP e WHERE e.SPIRID = ?"),
        {spirId});
    for (; !equipment.eof(); equipment.moveNext()) {
        const qint64 units = equipment.field(1).toLongLong();
        const qint64 parents = equipment.field(2).toLongLong();
        // Undoes the copies per parent: 6 rows under 2 distinct parents are 3 units. Without
        // parents the row count stands, which also avoids dividing by zero.
        const qint32 count = parents == 0 ? qint32(units) : runtime::CLng(double(units) / double(parents));
        database.execute(QStringLiteral("UPDATE SPIREQUIP SET NumberUnits = ? WHERE SPIREQUIPID = ?"),
                         {count, equipment.field(0)});
    }
    return UpdateSpirTotalUnits(spirId);
}

// ParentID holds a file id on entry: if the unit with SerialID_Temp 7 was stored as 501, a
// ParentID of 7 becomes 501. The lowest SerialID wins among duplicates, and a parent not found
// gives Null. Run it once per import, because with the temporary ids cleared a second run would
// set these parents to Null.
void ResolveSerialParents(db::Database& database, qint32 spirId)
{
    database.execute(QStringLiteral("UPDATE SerialSpirEquip SET ParentID = (SELECT p.SerialID FROM SerialSpirEquip p "
                                    "WHERE p.SerialID_Temp = SerialSpirEquip.ParentID AND p.") +
                         SpirUnits + QStringLiteral(" ORDER BY p.SerialID LIMIT 1) WHERE ParentID IS NOT NULL AND ") +
                         SpirUnits,
                     {spirId, spirId});
    database.execute(QStringLiteral("UPDATE SerialSpirEquip SET SerialID_Temp = NULL WHERE ") + SpirUnits, {spirId});
}

void UpdateRelations(db::Database& database, qint32 spirId)
{
    QSet<qint32> visited;
    // Main equipment is its own ParentEquip, which is why walk excludes the equipment itself from
    // its children.
    const QList<qint32> mains =
        ids(database,
            QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ? AND SPIREQUIPID = ParentEquip ORDER BY "
                           "SPIREQUIPID"),
            {spirId});
    for (const qint32 main : mains)
        walk(database, main, visited);
}

void UpdateEquipRelations(db::Database& database, qint32 equipId)
{
    QSet<qint32> visited;
    walk(database, equipId, visited);
}

namespace {

// The key of an equipment lookup as the engine compares it: model and type without regard to the case
// of ASCII letters (NOCASE), and the parent of sub-equipment. None for a Null value, which matches no row.
std::optional<QString> lookupKey(qint32 spirId, const QString& model, const QString& type,
                                 std::optional<qint32> parentId)
{
    if (model.isNull() || type.isNull())
        return std::nullopt;
    // The null character keeps model "AB" with type "C" apart from model "A" with type "BC".
    QString key = QString::number(spirId) + u'/' + (parentId ? QString::number(*parentId) : QStringLiteral("main")) +
                  u'/' + model + QChar(u'\0') + type;
    // A full lower-casing would also merge letters such as Ä and ä, which the engine keeps apart.
    for (QChar& c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return key;
}

} // namespace

ImportedEquipment ResolveImportedEquipment(SupplierImportStore& store, qint32 spirId, EquipmentIdMap& map,
                                           FoundEquipmentMemory& memory, qint32 fileEquipId, qint32 fileParentEquipId,
                                           const QString& model, const QString& type)
{
    const auto mapped = [&](qint32 fileId) {
        qint32 id = 0;
        // A parent may be named before its own line is read; recording its id here lets that later
        // line pick up the same one.
        if (!FindImportedID(fileId, id, map))
            map.append(fileId, id);
        return id;
    };
    std::optional<qint32> parentId;
    if (fileParentEquipId != fileEquipId)
        parentId = mapped(fileParentEquipId);
    const std::optional<QString> key = lookupKey(spirId, model, type, parentId);
    std::optional<FoundEquipment> found;
    if (const auto known = key ? memory.m_found.constFind(*key) : memory.m_found.constEnd();
        known != memory.m_found.constEnd())
        found = FoundEquipment{known->id, known->parentEquip};
    else
        found = store.findImportedEquipment(spirId, model, type, parentId);
    if (!found) {
        // The caller adds the equipment.
        memory.clear();
        const qint32 id = mapped(fileEquipId);
        return {id, mapped(fileParentEquipId), false};
    }
    qint32 reserved = 0;
    // An earlier line named this equipment as parent and was given a reserved id, but the
    // equipment is already stored under another. Its children move to the stored id, and
    // remembered answers that may hold the reserved id are dropped.
    if (FindImportedID(fileEquipId, reserved, map) && reserved != found->id) {
        store.repointParentEquipment(spirId, reserved, found->id);
        memory.clear();
    }
    if (key)
        memory.m_found.insert(*key, {found->id, found->parentEquip});
    map.append(fileEquipId, found->id);
    map.append(fileParentEquipId, found->parentEquip);
    return {found->id, found->parentEquip, true};
}

// Compares each bulk line with the first line of its equipment. For equipment 1, parts A, B, A
// from one manufacturer give true, false, true; a bulk line of equipment 2 then gives true and
// becomes the new first line. Lines that are not bulk never replace a first line already set.
bool BulkUnitMarker::addsBulkUnit(bool bulk, qint32 fileEquipId, const QString& supplierPartNo,
                                  const QString& manufacturer)
{
    if (!m_first)
        m_first = Line{fileEquipId, supplierPartNo, manufacturer};
    if (!bulk)
        return false;
    if (fileEquipId == m_first->fileEquipId)
        return supplierPartNo == m_first->supplierPartNo && manufacturer == m_first->manufacturer;
    m_first = Line{fileEquipId, supplierPartNo, manufacturer};
    return true;
}

} // namespace quorvel
