#include "DbFixture.h"

#include "platform/db/Workspace.h"
#include "support/HeldWriteLock.h"

#include <QFile>
#include <QScopeGuard>
#include <chrono>

#include <sqlite3.h>

using namespace quorvel::db;

namespace {

class WorkspaceTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db->execute(QStringLiteral("CREATE TABLE t (v INTEGER UNIQUE)"));
        ws = std::make_unique<Workspace>(db);
    }

    QString values()
    {
        QStringList list;
        for (Recordset rs = db->openRecordset(QStringLiteral("SELECT v FROM t ORDER BY v")); !rs.eof(); rs.moveNext())
            list.append(rs.field(0).toString());
        return list.join(QLatin1Char(','));
    }

    std::unique_ptr<Workspace> ws;
};

} // namespace

TEST_F(WorkspaceTest, NestedLevelsUndoOnlyTheirOwnWork)
{
    // A script: b = beginTrans, c = commitTrans, r = rollback, a digit = insert it.
    struct Case {
        const char* script;
        const char* kept;
    };
    const Case cases[] = {
        {"b1c", "1"},
        {"b1r", ""},
        {"b1b2r3c", "1,3"},      // the inner rollback undoes only its level
        {"b1b2cr", ""},          // the outer rollback undoes the committed inner level too
        {"b1b2b3rc4c", "1,2,4"}, // three levels
        {"1b2r", "1"},           // work before the transaction stays
    };
    for (const Case& c : cases) {
        db->execute(QStringLiteral("DELETE FROM t"));
        for (const char* p = c.script; *p; ++p) {
            switch (*p) {
            case 'b': ws->beginTrans(); break;
            case 'c': ws->commitTrans(); break;
            case 'r': ws->rollback(); break;
            default: db->execute(QStringLiteral("INSERT INTO t VALUES (?)"), QVariantList{*p - '0'});
            }
        }
        EXPECT_EQ(values(), QString::fromLatin1(c.kept)) << c.script;
        EXPECT_EQ(ws->level(), 0) << c.script;
    }
    EXPECT_EQ(errorOf([&] { ws->commitTrans(); }), err::NoTransaction);
    EXPECT_EQ(errorOf([&] { ws->rollback(); }), err::NoTransaction);
}

TEST_F(WorkspaceTest, FailedStatementLeavesTheTransactionUsable)
{
    ws->beginTrans();
    db->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO t VALUES (1)")); }), err::DuplicateKey);
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO nowhere VALUES (1)")); }), err::TableNotFound);
    db->execute(QStringLiteral("INSERT INTO t VALUES (2)"));
    EXPECT_EQ(values(), QStringLiteral("1,2"));
    ws->rollback();
    EXPECT_EQ(values(), QString());
}

TEST_F(WorkspaceTest, GuardRollsBackUnlessCommitted)
{
    {
        TransactionGuard guard(*ws);
        db->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    }
    EXPECT_EQ(values(), QString());
    try {
        TransactionGuard guard(*ws);
        db->execute(QStringLiteral("INSERT INTO t VALUES (2)"));
        db->execute(QStringLiteral("INSERT INTO t VALUES (2)"));
        guard.commit();
    } catch (const Error&) {
    }
    EXPECT_EQ(values(), QString());
    {
        TransactionGuard guard(*ws);
        db->execute(QStringLiteral("INSERT INTO t VALUES (3)"));
        guard.commit();
    }
    EXPECT_EQ(values(), QStringLiteral("3"));
    EXPECT_EQ(ws->level(), 0);
}

// A commit the engine refuses (a full disk at commit, here a commit hook that fails) is reported, and
// the next transaction starts afresh and stores its work.
TEST_F(WorkspaceTest, AFailedCommitLeavesTheLevelTheEngineIsAt)
{
    int failures = 2;
    sqlite3_commit_hook(
        db->handle(),
        [](void* left) {
            int& n = *static_cast<int*>(left);
            return n > 0 ? (--n, 1) : 0;
        },
        &failures);
    auto save = [&](int value, bool nested) {
        TransactionGuard outer(*ws);
        db->execute(QStringLiteral("INSERT INTO t VALUES (?)"), QVariantList{value});
        if (nested) {
            TransactionGuard inner(*ws);
            db->execute(QStringLiteral("INSERT INTO t VALUES (?)"), QVariantList{value * 10});
            inner.commit();
        }
        outer.commit();
    };
    EXPECT_NE(errorOf([&] { save(1, false); }), 0);
    EXPECT_EQ(ws->level(), 0);
    EXPECT_NE(errorOf([&] { save(2, true); }), 0);
    EXPECT_EQ(ws->level(), 0);
    EXPECT_EQ(values(), QString());

    save(3, true);
    save(4, false);
    EXPECT_EQ(values(), QStringLiteral("3,4,30"));
    EXPECT_EQ(ws->level(), 0);
    EXPECT_TRUE(sqlite3_get_autocommit(db->handle()));
    sqlite3_commit_hook(db->handle(), nullptr, nullptr);
}

// Statements that rewrite tens of megabytes of rows that were there before them, at the first level (a
// transaction) and at the second (a savepoint): the pages they change are kept for their undo (a unique
// column makes every statement undoable on its own), in memory and then in a temporary file, however
// many there are. The second is the shape of a table rebuild: the rows copied back from a temporary table.
TEST_F(WorkspaceTest, StatementsOfTensOfMegabytesRunInsideATransactionAndASavepoint)
{
    constexpr int rows = 80000; // about 20 MB of rows
    db->execute(QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, a TEXT NOT NULL UNIQUE, b TEXT)"));
    db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO big SELECT i, printf('%08d', i), hex(randomblob(100)) FROM n")
                    .arg(rows));
    db->execute(QStringLiteral("CREATE TEMP TABLE copy AS SELECT * FROM big"));
    const QString statements[] = {
        QStringLiteral("UPDATE big SET b = lower(b), a = a || '.'"),
        QStringLiteral("DELETE FROM big"),
        QStringLiteral("INSERT INTO big SELECT * FROM temp.copy ORDER BY id"),
    };
    for (int levels : {1, 2}) {
        for (int i = 0; i < levels; ++i)
            ws->beginTrans();
        for (const QString& sql : statements)
            EXPECT_EQ(errorOf([&] { db->execute(sql); }), 0) << levels << ' ' << sql.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM big")).toInt(), rows);
        while (ws->level() > 0)
            ws->rollback();
        // The undo gives back every row as it was.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM big b JOIN temp.copy c USING (id) "
                                        "WHERE b.a = c.a AND b.b = c.b"))
                      .toInt(),
                  rows)
            << levels;
    }
}

// Another program writing holds its lock for a moment: a read waits for it, and so does a transaction
// that reads before it writes (begun deferred, its first write would find the lock and fail at once,
// as the engine does not wait while holding a read lock). Held longer than the busy timeout, both fail
// ("currently locked", the read with its own number), and the transaction leaves nothing behind.
TEST_F(WorkspaceTest, ReadsAndTransactionsWaitForAnotherProgramsWriteLock)
{
    using quorvel::test::HeldWriteLock;
    db->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    const QString path = file(QStringLiteral("test.mdb"));
    const int saved = Database::busyTimeout();
    const auto restore = qScopeGuard([&] { Database::setBusyTimeout(saved); });
    // A second connection of this program, waiting for a lock as long as the busy timeout says.
    auto connect = [&](int timeout) {
        Database::setBusyTimeout(timeout);
        return Database::open(path);
    };
    using Step = std::function<void(const std::shared_ptr<Database>&)>;
    const Step readThenWrite = [](const std::shared_ptr<Database>& other) {
        Workspace workspace(other);
        TransactionGuard transaction(workspace);
        const int count = other->openRecordset(QStringLiteral("SELECT count(*) FROM t")).field(0).toInt();
        other->execute(QStringLiteral("INSERT INTO t VALUES (?)"), QVariantList{count + 10});
        transaction.commit();
    };
    const Step read = [](const std::shared_ptr<Database>& other) {
        other->openRecordset(QStringLiteral("SELECT count(*) FROM t"));
    };
    const struct {
        HeldWriteLock::Kind kind;
        Step step;
        int writes;
        int error;
        const char* name;
    } cases[] = {
        {HeldWriteLock::Reserved, readThenWrite, 1, err::Locked, "transaction, the other program writing"},
        {HeldWriteLock::Exclusive, readThenWrite, 1, err::Locked, "transaction, the other program committing"},
        {HeldWriteLock::Exclusive, read, 0, err::ReadLocked, "read, the other program committing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int rows = scalar(QStringLiteral("SELECT count(*) FROM t")).toInt();
        {
            const auto other = connect(5000);
            HeldWriteLock lock(path, c.kind);
            lock.releaseAfter(std::chrono::milliseconds(150));
            EXPECT_EQ(errorOf([&] { c.step(other); }), 0);
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), rows + c.writes);
        {
            const auto other = connect(50);
            HeldWriteLock lock(path, c.kind);
            EXPECT_EQ(errorOf([&] { c.step(other); }), c.error);
            EXPECT_EQ(other->transactionLevel(), 0);
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), rows + c.writes);
    }
}

// A transaction holds the write lock from its start, so its commit waits for another program's read.
// One that wrote nothing ends all the same when the read outlasts the busy timeout; one that wrote
// reports the lock and can be rolled back.
TEST_F(WorkspaceTest, ATransactionThatWroteNothingEndsWhileAnotherProgramReads)
{
    const int saved = Database::busyTimeout();
    const auto restore = qScopeGuard([&] { Database::setBusyTimeout(saved); });
    Database::setBusyTimeout(50);
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file(QStringLiteral("test.mdb"))).constData(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);

    ws->beginTrans();
    db->openRecordset(QStringLiteral("SELECT count(*) FROM t"));
    EXPECT_EQ(errorOf([&] { ws->commitTrans(); }), 0);
    EXPECT_EQ(ws->level(), 0);

    ws->beginTrans();
    db->execute(QStringLiteral("INSERT INTO t VALUES (7)"));
    EXPECT_EQ(errorOf([&] { ws->commitTrans(); }), err::Locked);
    EXPECT_EQ(ws->level(), 1);
    ws->rollback();
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(values(), QString());
}
