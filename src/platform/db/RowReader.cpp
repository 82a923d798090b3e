#include "platform/db/RowReader.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Values.h"

#include <sqlite3.h>

namespace quorvel::db {

RowReader::RowReader(Database& database, const QString& sql, const QVariantList& params) : m_db(database), m_sql(sql)
{
    sqlite3* db = m_db.handle();
    const QByteArray text = sql.toUtf8();
    const int prepared = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr);
    endLockWait();
    if (prepared != SQLITE_OK)
        m_db.raise(sqlite3_extended_errcode(db), sql);
    if (!m_stmt)
        throw Error(err::SyntaxError, errorText(err::SyntaxError, sql));
    if (sqlite3_bind_parameter_count(m_stmt) != params.size()) {
        const int expected = sqlite3_bind_parameter_count(m_stmt);
        sqlite3_finalize(m_stmt);
        throw Error(err::TooFewParameters, QStringLiteral("Too few parameters. Expected %1.").arg(expected));
    }
    bindValues(m_stmt, params);
    m_kinds.reserve(size_t(sqlite3_column_count(m_stmt)));
    for (int column = 0; column < sqlite3_column_count(m_stmt); ++column)
        m_kinds.push_back(columnKind(sqlite3_column_decltype(m_stmt, column)));
}

RowReader::~RowReader()
{
    sqlite3_finalize(m_stmt);
}

bool RowReader::next()
{
    m_db.requireNoWait();
    const int rc = sqlite3_step(m_stmt);
    endLockWait();
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_db.raise(sqlite3_extended_errcode(m_db.handle()), m_sql);
    return false;
}

bool RowReader::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 RowReader::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double RowReader::number(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString RowReader::text(int column) const
{
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QVariant RowReader::value(int column) const
{
    return columnValue(m_stmt, column,
                       size_t(column) < m_kinds.size() ? m_kinds[size_t(column)] : ColumnKind::Untyped);
}

int RowReader::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

} // namespace quorvel::db
