#pragma once

#include <QtGlobal>

// The units of an imported SPIR brought into a consistent state around the import's writes.
namespace quorvel {

namespace db {
class Database;
}

// Deletes every unit of every equipment of the SPIR (before an overwrite). Runs in the caller's
// transaction; a refused statement raises db::Error.
void VerwijderSerials(db::Database& database, qint32 spirId);

// Clears the file unit ids that an earlier import may have left on units. Run before an import
// writes units.
void ClearImportedUnitIds(db::Database& database);

// Recounts NumberUnits of every equipment of the SPIR from its units: the units, divided by the
// distinct parent units when they have any (half to even); then the total units of the SPIR's lines.
// Raises on a refused statement; runs in the caller's transaction.
void UpdateNumberOfUnits(db::Database& database, qint32 spirId);

// Turns the file parent unit ids of the SPIR's units into the ids of the units that carry them as file
// unit id; a parent no unit of the SPIR carries becomes Null. Then clears the SPIR's file unit ids.
void ResolveSerialParents(db::Database& database, qint32 spirId);

// For a file whose units carry no parents: hangs each parentless unit of every sub-equipment of the
// SPIR under the first unit of its parent equipment and a copy of it under each further unit, depth
// first from every main equipment. An equipment is visited once, so a cycle of parents ends.
void UpdateRelations(db::Database& database, qint32 spirId);
void UpdateEquipRelations(db::Database& database, qint32 equipId);

} // namespace quorvel
