#pragma once

#include <memory>

class QString;

namespace quorvel::db {

class Database;

// The transactions of a database. A nested beginTrans is a savepoint: rolling back an inner level
// undoes only that level, rolling back the outermost level undoes all.
class Workspace {
public:
    explicit Workspace(std::shared_ptr<Database> database);

    const std::shared_ptr<Database>& database() const { return m_db; }

    // The outermost level of a writable database holds it for writing from its start: it waits
    // (within the busy timeout) while another connection writes, and other writers wait for it until
    // it ends; 3218 when the wait runs out.
    void beginTrans();
    // As beginTrans, but the outermost level takes the database for writing only at its first write,
    // for work that mostly reads: it does not wait for another connection's writing at its start, and
    // a write it makes while another connection writes fails at once with 3218.
    void beginReadTrans();
    // 3034 without a transaction.
    void commitTrans();
    // 3034 without a transaction.
    void rollback();
    int level() const;

private:
    static void run(Database& db, const QString& sql);
    void begin(const QString& outermost);

    std::shared_ptr<Database> m_db;
};

// A transaction for the length of a scope: rolled back unless commit() was called.
class TransactionGuard {
public:
    enum class Begin { ForWriting, ForReading };
    explicit TransactionGuard(Workspace& workspace, Begin begin = Begin::ForWriting);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void commit();

private:
    Workspace& m_workspace;
    bool m_open = true;
};

} // namespace quorvel::db
