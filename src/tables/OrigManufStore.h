#pragma once

#include <QString>
#include <optional>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// The stored name of the original manufacturer of this name (trimmed; letter case ignored), if any.
std::optional<QString> FindOrigManufacturer(db::Database& db, const QString& name);

// Adds a manufacturer, in one transaction; a refused statement raises db::Error after the rollback.
void AddOrigManufacturer(db::Database& db, db::Workspace& wsp, const QString& name);

// Renames a manufacturer and every catalogue part that names it, in one transaction; nothing happens
// when the old name is not stored. A refused statement raises db::Error after the rollback.
void RenameOrigManufacturer(db::Database& db, db::Workspace& wsp, const QString& oldName, const QString& newName);

// True when a SPIR-bound supplier record belongs to a part made by this manufacturer.
bool OrigManufacturerLinked(db::Database& db, const QString& name);

// Deletes the manufacturer; false when it is not stored.
bool DeleteOrigManufacturer(db::Database& db, const QString& name);

} // namespace quorvel
