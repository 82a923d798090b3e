#pragma once

#include "platform/db/TableDef.h"

#include <QList>
#include <QString>

namespace quorvel {

// The schema version this program writes and expects after the upgrade.
inline constexpr int SchemaVersion = 15;

// Every table of the current schema, parents before the tables that refer to them.
const QList<db::TableDef>& SchemaTables();

// The declared table of that name (compared without regard to case), or nullptr.
const db::TableDef* SchemaTable(const QString& name);

// Tables whose key the engine numbers (AutoNumber); the template database keeps them empty.
bool HasAutoNumberKey(const db::TableDef& table);

} // namespace quorvel
