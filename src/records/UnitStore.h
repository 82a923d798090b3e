#pragma once

#include <QList>
#include <QString>

namespace quorvel::db {
class Database;
class Workspace;
} // namespace quorvel::db

namespace quorvel {

// Creates under each of the new units `newUnitIds` of equipment `equipId` the units of every
// sub-equipment below it, at every depth: NumberUnits units per parent unit, serial and tag "-" for a
// bulk item, else an empty serial and `parentTag` as tag. Runs in the caller's transaction; a refused
// statement throws db::Error for the caller to roll back.
void ToevoegenSerial(db::Database& database, qint32 equipId, const QList<qint32>& newUnitIds,
                     const QString& parentTag);

// Deletes the units `unitIds` and every unit that hangs below them. Runs in the caller's transaction.
void VerwijderenSerials(db::Database& database, const QList<qint32>& unitIds);

// The store of the unit number dialog: updates the serial and tag of unit `serialId` when it is stored,
// otherwise adds a unit (trimmed texts) to equipment `equipId` and raises its NumberUnits by one. One
// transaction of its own; throws db::Error with nothing written when the database refuses a statement.
void StoreSerial(db::Database& database, db::Workspace& workspace, qint32 equipId, qint32 serialId,
                 const QString& serial, const QString& tag);

} // namespace quorvel
