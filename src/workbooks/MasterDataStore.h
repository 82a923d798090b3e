#pragma once

#include <QString>
#include <optional>

namespace quorvel::db {
class Database;
}

namespace quorvel {

// The stored description of a material group found by its code (without regard to case); "" for a
// Null one; none when the code is not stored.
std::optional<QString> StoredMaterialGroupDescription(db::Database& database, const QString& code);
void AddMaterialGroup(db::Database& database, const QString& code, const QString& description);
// Sets the description; the stored code keeps its letter case.
void WriteMaterialGroupDescription(db::Database& database, const QString& code, const QString& description);

} // namespace quorvel
