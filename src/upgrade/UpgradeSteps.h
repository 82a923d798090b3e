#pragma once

#include "platform/db/TableDef.h"

#include <QString>

namespace quorvel {

namespace db {
class Database;
}

// Runs the upgrade of the session's database to the current schema version. False when a step
// failed: the database stays at the version before that step and must not be used.
bool RunUpgrade();

// True when the table has a field of exactly that name (letter case counts); a missing table raises.
bool FieldExists(const QString& table, const QString& field);
// True when the database has a table of that name, whatever its letter case.
bool TableExists(const QString& name);

// Brings the database's tables to the schema declaration: missing tables, fields and indexes are
// added, text fields narrower than declared widened, defaults set as declared. Nothing is removed or
// narrowed.
void BringToDeclaration(db::Database& database);

// The currency codes retired by the version-13 step, relabelled or converted into their successors.
void RetireCurrencyCodes();

} // namespace quorvel
