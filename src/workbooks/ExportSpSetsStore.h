#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

namespace quorvel::db {
class Database;
class Workspace;
} // namespace quorvel::db

// The saved column sets of the spare-part information workbook (table ExportSpSets).
namespace quorvel {

struct ColumnSet {
    qint32 id = 0;
    QString name;
};

// Every set, by name.
QList<ColumnSet> ReadColumnSets(db::Database& database);

// The set's fields, name and value, in the table's order; empty when the set is not stored.
QList<QPair<QString, QVariant>> ReadColumnSetFields(db::Database& database, qint32 setId);

// Stores a set: its name and the flags given (column name, ticked), as an update of set `setId` or,
// for -1, a new row whose other flags keep the table's defaults. One transaction; raises db::Error with
// nothing stored when the database refuses it. Returns the set's id.
qint32 StoreColumnSet(db::Database& database, db::Workspace& workspace, qint32 setId, const QString& name,
                      const QList<QPair<QString, bool>>& flags);

// Deletes the set.
void DeleteColumnSet(db::Database& database, qint32 setId);

} // namespace quorvel
