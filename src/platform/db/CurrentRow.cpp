/*
 * Reads columns straight from an SQLite statement that it neither steps nor finalizes. readFrom
 * must come first, and the statement must stand on a row when a value is read.
 */
#include "platform/db/CurrentRow.h"

#include <sqlite3.h>

namespace quorvel::db {

void CurrentRow::readFrom(sqlite3_stmt* stmt)
{
    m_stmt = stmt;
    const int columns = sqlite3_column_count(stmt);
    m_kinds.clear();
    m_kinds.reserve(size_t(columns));
    // SQLite gives a null declared type for an expression such as count(*).
    for (int column = 0; column < columns; ++column)
        m_kinds.push_back(columnKind(sqlite3_column_decltype(stmt, column)));
}

bool CurrentRow::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 CurrentRow::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double CurrentRow::number(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString CurrentRow::text(int column) const
{
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // The bytes are counted after the text call, so the length is that of the UTF-8 form.
    return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QVariant CurrentRow::value(int column) const
{
    return columnValue(m_stmt, column, size_t(column) < m_kinds.size() ? m_kinds[size_t(column)] : ColumnKind::Untyped);
}

int CurrentRow::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

} // namespace quorvel::db
