#include "platform/db/Statement.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseCache.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"

#include <algorithm>
#include <sqlite3.h>

namespace quorvel::db {

Statement::Statement(Database& database, const QString& sql) : m_db(database.shared_from_this()), m_sql(sql)
{
    sqlite3* db = m_db->handle();
    m_generation = m_db->generation();
    const QByteArray text = sql.toUtf8();
    const int prepared =
        sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    endLockWait();
    if (prepared != SQLITE_OK)
        m_db->raise(sqlite3_extended_errcode(db), sql);
    if (!m_stmt) // only blanks or comments
        throw Error(err::SyntaxError, errorText(err::SyntaxError, sql));
    m_changesRows = IsDml(sql);
    m_unbound = sqlite3_bind_parameter_count(m_stmt);
    m_isBound.assign(size_t(m_unbound), 0);
    m_texts.resize(size_t(m_unbound));
    readFrom(m_stmt);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement& Statement::bound(int index, int rc)
{
    if (rc != SQLITE_OK)
        m_db->raise(rc, m_sql);
    char& mark = m_isBound[size_t(index - 1)];
    if (!mark) {
        mark = 1;
        --m_unbound;
    }
    return *this;
}

namespace {

// The placeholder's index, checked before the engine is touched: the connection takes nothing while
// one of its statements waits, and a placeholder the text lacks is a list of values of the wrong length.
int checkedIndex(const Database& db, int generation, int index, size_t placeholders)
{
    db.requireGeneration(generation);
    db.requireNoWait();
    if (index < 1 || size_t(index) > placeholders)
        throw Error(err::TooFewParameters, QStringLiteral("Too few parameters. Expected %1.").arg(placeholders));
    return index;
}

} // namespace

void Statement::refuseWhileRunning(int index)
{
    // The engine takes no value while the statement runs (a bind from a rows() handler). Refused here
    // by the engine, as any bind then is, before a text is written into the buffer the run reads, and
    // where a variant's bind would not tell the refusal.
    if (sqlite3_stmt_busy(m_stmt))
        bound(index, sqlite3_bind_null(m_stmt, index));
}

Statement& Statement::bind(int index, const QString& text)
{
    checkedIndex(*m_db, m_generation, index, m_isBound.size());
    refuseWhileRunning(index);
    return bound(index, bindKeptText(m_stmt, index, text, m_texts[size_t(index - 1)]));
}

Statement& Statement::bind(int index, int value)
{
    return bound(index, sqlite3_bind_int(m_stmt, checkedIndex(*m_db, m_generation, index, m_isBound.size()), value));
}

Statement& Statement::bind(int index, qint64 value)
{
    return bound(index, sqlite3_bind_int64(m_stmt, checkedIndex(*m_db, m_generation, index, m_isBound.size()), value));
}

Statement& Statement::bind(int index, double value)
{
    return bound(index, sqlite3_bind_double(m_stmt, checkedIndex(*m_db, m_generation, index, m_isBound.size()), value));
}

Statement& Statement::bind(int index, const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QString)
        return bind(index, *static_cast<const QString*>(value.constData()));
    refuseWhileRunning(checkedIndex(*m_db, m_generation, index, m_isBound.size()));
    bindValue(m_stmt, index, value);
    return bound(index, SQLITE_OK);
}

Statement& Statement::bindNull(int index)
{
    return bound(index, sqlite3_bind_null(m_stmt, checkedIndex(*m_db, m_generation, index, m_isBound.size())));
}

bool Statement::start()
{
    // Whatever happens, the next run binds every placeholder again.
    const int unbound = std::exchange(m_unbound, int(m_isBound.size()));
    std::fill(m_isBound.begin(), m_isBound.end(), 0);
    m_db->requireGeneration(m_generation);
    m_db->handle();
    if (unbound > 0)
        throw Error(err::TooFewParameters, QStringLiteral("Too few parameters. Expected %1.").arg(m_isBound.size()));
    return step();
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    endLockWait();
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        failed();
    return false;
}

void Statement::failed()
{
    m_db->stepFailed(m_stmt, m_sql);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

int Statement::execute()
{
    const Run run{*this};
    if (start())
        while (step()) {
        }
    const int changed = m_changesRows ? sqlite3_changes(m_db->m_db) : 0;
    m_db->m_recordsAffected = changed;
    return changed;
}

bool Statement::exists()
{
    const Run run{*this};
    return start();
}

int Statement::count(int limit)
{
    return rows([](const Statement&) {}, limit);
}

Statement& PreparedStatements::operator()(const char* sql)
{
    std::unique_ptr<Statement>& statement = m_statements[sql];
    if (!statement)
        statement = std::make_unique<Statement>(m_db, QString::fromUtf8(sql));
    return *statement;
}

} // namespace quorvel::db
