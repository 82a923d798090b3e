/*
 * Runs a query as a forward-only walk over one SQLite statement: the constructor prepares it,
 * binds the values and hands it to the CurrentRow base, and next() steps it.
 */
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
    m_generation = m_db.generation();
    const QByteArray text = sql.toUtf8();
    const int prepared = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr);
    endLockWait();
    if (prepared != SQLITE_OK)
        m_db.raise(sqlite3_extended_errcode(db), sql);
    if (!m_stmt)
        throw Error(err::SyntaxError, errorText(err::SyntaxError, sql));
    if (sqlite3_bind_parameter_count(m_stmt) != params.size()) {
        const int expected = sqlite3_bind_parameter_count(m_stmt);
        // The destructor does not run when the constructor throws, so the statement is released
        // here, after the expected count has been read from it.
        sqlite3_finalize(m_stmt);
        throw Error(err::TooFewParameters, QStringLiteral("Too few parameters. Expected %1.").arg(expected));
    }
    bindValues(m_stmt, params);
    readFrom(m_stmt);
}

RowReader::~RowReader()
{
    sqlite3_finalize(m_stmt);
}

bool RowReader::next()
{
    m_db.requireGeneration(m_generation);
    m_db.requireNoWait();
    const int rc = sqlite3_step(m_stmt);
    endLockWait();
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_db.raise(sqlite3_extended_errcode(m_db.handle()), m_sql);
    // Not to be called again after false: SQLite would reset the finished statement and run the
    // query from its start.
    return false;
}

} // namespace quorvel::db
