#pragma once

#include <QString>

namespace quorvel::db {
class Database;
class PreparedStatements;
}

namespace quorvel {

// Copies an equipment with all its sub-equipment, depth first, to the place the target key names:
// "S" + SPIRID makes the copy a main equipment of that SPIR, "E" + SPIREQUIPID a sub-equipment under that
// equipment. Every equipment is written by CopyEquipment; the whole tree is one transaction of the
// session's workspace (nested in the caller's when one is open), so when any equipment of the tree fails
// nothing of the tree remains. The lines it adds to the target SPIR are numbered in memory from the
// highest number in use (SpirItemNumbers). Each failure has been reported to the user when this returns false.
// Inside a transaction of the caller's, a failure raises its message instead (MessageAfterRollback,
// app/ReportErrors.h), to be shown once the caller has rolled back and let the database go.
// A target that is the source or lies below it is refused. `sourceParentKey` names the source's place
// and is not needed for the copy.
bool CopyEquipmentTree(const QString& sourceParentKey, const QString& targetKey, qint32 sourceEquipId);
// The same inside the transaction of a copy of many trees (a SPIR's), which the caller must have opened
// and must roll back whole when this returns false; the statements are prepared once for all the trees
// on the session's database.
bool CopyEquipmentTree(db::PreparedStatements& statements, const QString& targetKey, qint32 sourceEquipId);

// Copies one equipment: its SPIREQUIP row under a new id, its spare-part uses, the SPIR lines and SPIR
// supplier records of those parts when the copy lands in another SPIR, and its units. Main-equipment
// copies keep the units' tags and get their serials followed by a blank; sub-equipment copies get
// NumberUnits empty units under each unit of the target equipment. Returns the new SPIREQUIPID, or -1
// after a failure that has been reported and left nothing of the copy behind; inside a transaction of
// the caller's, a failure raises its message as CopyEquipmentTree's does.
qint32 CopyEquipment(qint32 sourceEquipId, const QString& targetKey);

// True when equipment `equipId` is equipment `ancestorId` itself or lies anywhere below it.
bool EquipmentLiesWithin(db::Database& database, qint32 equipId, qint32 ancestorId);

inline const QString CopyWriteFailedMessage =
    QStringLiteral("An error ocurred while writing data to the database, please try again");
inline const QString CopyPartWithoutSpirLineMessage =
    QStringLiteral("A spare part of the equipment has no line or supplier record in its SPIR, "
                   "so the equipment cannot be copied.");
inline const QString ContainsParentMessage = QStringLiteral("An equipment cannot contain its parent equipment");

} // namespace quorvel
