#pragma once

#include <QVariant>
#include <optional>
#include <string>

struct sqlite3_stmt;

namespace quorvel::db {

// Binds a value by its own type: text, whole number, number, date, Yes/No (-1/0), Null.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// Binds a text as bindValue binds it (a null text as ""); the engine's result.
int bindText(sqlite3_stmt* stmt, int index, const QString& text);
// The same, the text kept in `kept` (UTF-8) for the engine to read until the placeholder is bound again
// or the statement is finalized: no copy made and freed for every run.
int bindKeptText(sqlite3_stmt* stmt, int index, const QString& text, std::string& kept);
// Binds a list of values to the placeholders 1..n.
void bindValues(sqlite3_stmt* stmt, const QVariantList& values);

// What a column's declared type says about how its values read back; Untyped for a column without one
// (an expression), whose ISO date texts read as dates.
enum class ColumnKind { Plain, Date, Real, Integer, Untyped };
ColumnKind columnKind(const char* declType);

// The value of column i of the current row, Null distinct from "".
QVariant columnValue(sqlite3_stmt* stmt, int i, ColumnKind kind);

// How a column converts the values stored in it, after the engine's rules for a declared type.
enum class Affinity { Text, Numeric, Real, Blob };
Affinity columnAffinity(const QString& declType);
// The value a column reads back (as columnValue gives it) after `value` was bound and stored in it;
// nothing where only the engine can tell, as for a text that may be stored as a number.
std::optional<QVariant> storedValue(const QVariant& value, Affinity affinity, ColumnKind kind);

// A name (table, column) as SQL text: in double quotes, a double quote doubled.
QString quotedName(const QString& name);
// A text as an SQL literal: in single quotes, a single quote doubled.
QString quotedText(const QString& text);

// The stored text of a date: "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" when it has a time of day.
QString dateText(const QVariant& value);

} // namespace quorvel::db
