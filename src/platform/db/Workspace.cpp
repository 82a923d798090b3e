#include "platform/db/Workspace.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseCache.h"
#include "platform/db/Error.h"

#include <sqlite3.h>

namespace quorvel::db {

namespace {

QString savepoint(int level)
{
    return QStringLiteral("q_level%1").arg(level);
}

qint64 schemaVersion(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    qint64 version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}

} // namespace

// A transaction statement is prepared once: an import opens and ends a level for every row.
void Workspace::run(Database& db, const QString& sql)
{
    db.runStatement(db.cachedStatement(sql), sql);
}

Workspace::Workspace(std::shared_ptr<Database> database) : m_db(std::move(database)) {}

int Workspace::level() const
{
    return m_db->m_transLevel;
}

void Workspace::beginTrans()
{
    begin(QString());
}

void Workspace::beginReadTrans()
{
    begin(QStringLiteral("BEGIN"));
}

void Workspace::begin(const QString& outermost)
{
    Database& db = *m_db;
    if (sqlite3_get_autocommit(db.handle()))
        db.m_transLevel = 0; // the engine ended the transaction itself: no level is open any more
    if (db.m_transLevel == 0) {
        run(db, outermost.isEmpty() ? BeginTransaction(db) : outermost);
        db.m_cache->changesAtBegin = sqlite3_total_changes64(db.m_db);
        db.m_cache->schemaAtBegin = schemaVersion(db.m_db);
    } else
        run(db, QStringLiteral("SAVEPOINT ") + savepoint(db.m_transLevel + 1));
    ++db.m_transLevel;
}

void Workspace::commitTrans()
{
    Database& db = *m_db;
    if (db.m_transLevel == 0)
        throw Error(err::NoTransaction, errorText(err::NoTransaction));
    if (sqlite3_get_autocommit(db.handle())) {
        // The engine has already given up the transaction (a failed write it could not keep).
        db.m_transLevel = 0;
        throw Error(err::NoTransaction, errorText(err::NoTransaction));
    }
    try {
        if (db.m_transLevel == 1)
            run(db, QStringLiteral("COMMIT"));
        else
            run(db, QStringLiteral("RELEASE ") + savepoint(db.m_transLevel));
    } catch (const Error& e) {
        // A transaction holds the write lock from its start, and its commit waits for other programs'
        // reads to end. One that wrote nothing has nothing to commit: when a read outlasts the wait it
        // ends by rolling back, which gives the same.
        if (e.number() == err::Locked && db.m_transLevel == 1 && !sqlite3_get_autocommit(db.m_db) &&
            sqlite3_total_changes64(db.m_db) == db.m_cache->changesAtBegin &&
            schemaVersion(db.m_db) == db.m_cache->schemaAtBegin) {
            db.exec(QStringLiteral("ROLLBACK"));
            db.m_transLevel = 0;
            return;
        }
        // A failed commit (a full disk, a refused write) may have ended the transaction in the
        // engine; the levels follow what the engine holds. A transaction still open stays at its
        // level for the caller's rollback.
        if (sqlite3_get_autocommit(db.handle()))
            db.m_transLevel = 0;
        throw;
    }
    --db.m_transLevel;
}

void Workspace::rollback()
{
    Database& db = *m_db;
    if (db.m_transLevel == 0)
        throw Error(err::NoTransaction, errorText(err::NoTransaction));
    if (sqlite3_get_autocommit(db.handle())) {
        db.m_transLevel = 0; // the engine has already undone the whole transaction
        return;
    }
    if (db.m_transLevel == 1) {
        db.exec(QStringLiteral("ROLLBACK"));
    } else {
        const QString name = savepoint(db.m_transLevel);
        db.exec(QStringLiteral("ROLLBACK TO ") + name + QStringLiteral("; RELEASE ") + name);
    }
    --db.m_transLevel;
}

TransactionGuard::TransactionGuard(Workspace& workspace, Begin begin) : m_workspace(workspace)
{
    if (begin == Begin::ForReading)
        m_workspace.beginReadTrans();
    else
        m_workspace.beginTrans();
}

TransactionGuard::~TransactionGuard()
{
    if (!m_open)
        return;
    try {
        m_workspace.rollback();
    } catch (const Error&) {
        // The database was closed or the engine ended the transaction itself: nothing left to undo.
    }
}

void TransactionGuard::commit()
{
    m_workspace.commitTrans();
    m_open = false; // a failed commit is rolled back when the guard goes
}

} // namespace quorvel::db
