#pragma once

#include "platform/db/TableDef.h"

#include <QStringList>

namespace quorvel::db {

class Database;

// Table, field and index names are compared without regard to case, as the engine does.
bool tableExists(Database& db, const QString& table);
// 3078 when the table does not exist.
bool fieldExists(Database& db, const QString& table, const QString& field,
                 Qt::CaseSensitivity cs = Qt::CaseInsensitive);
bool indexExists(Database& db, const QString& table, const QString& index);
// The tables of the database, without the engine's own.
QStringList tableNames(Database& db);

// Creates a table with its indexes and foreign keys; 3010 when it exists.
void createTable(Database& db, const TableDef& def);
void dropTable(Database& db, const QString& table);
// 3380 when the field exists.
void addField(Database& db, const QString& table, const FieldDef& field);
// 3375 when the index exists.
void createIndex(Database& db, const QString& table, const IndexDef& index);
// 3372 when there is no such index.
void dropIndex(Database& db, const QString& table, const QString& index);
// Changes a field's width, type, default or rules by rebuilding the table inside a transaction;
// rows (in their stored order), indexes, keys and the AutoNumber counter are kept.
// 3265 when the table has no such field.
void alterField(Database& db, const QString& table, const FieldDef& field);
// The table as declared: each field's type and width, required, default, zero-length rule;
// indexes and foreign keys. 3078 when the table does not exist.
TableDef readTableDef(Database& db, const QString& table);

// Gives the query planner the declared rows per key of the tables' indexes (see IndexDef), so a lookup
// picks its selective index before any statistics are gathered; gathered ones are replaced.
void declareStatistics(Database& db, const QList<TableDef>& tables);

// The SQL column definition of a field, as createTable writes it.
QString columnSql(const FieldDef& field);

} // namespace quorvel::db
