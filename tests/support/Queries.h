#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace quorvel::db {
class Database;
}

// Query helpers for checking stored rows.
namespace quorvel::test {

// The first field of the first row of the query; Null when it finds no row.
QVariant Scalar(db::Database& database, const QString& sql, const QVariantList& params = {});

// The number of rows of a table, optionally with a condition: CountRows(db, "SPIR WHERE SPIRID = ?", {5}).
int CountRows(db::Database& database, const QString& tableAndWhere, const QVariantList& params = {});

// Every field of the first row of the query; empty when it finds no row.
QVariantList FirstRow(db::Database& database, const QString& sql, const QVariantList& params = {});

// Runs the statements as another program on the same database file does: on a connection of its own,
// each committed when it has run. RunAsAnotherProgram(db, {"DELETE FROM SPIR WHERE SPIRID = 3"}).
void RunAsAnotherProgram(const db::Database& database, const QStringList& statements);

// The statements of another program's delete of a SPIR that keeps its parts in the catalogue: its
// equipment with their units and part lines, its SPIR lines and supplier records, and the SPIR. Its
// history row stays, as the program's delete leaves it.
QStringList SpirDeletion(qint32 spirId);

// Every row of the query as its fields' texts joined by "|", Null written as nullText.
QStringList Rows(db::Database& database, const QString& sql, const QVariantList& params = {},
                 const QString& nullText = QStringLiteral("<null>"));

} // namespace quorvel::test
