#include "DbFixture.h"
#include "KilledSave.h"
#include "platform/db/LockWait.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowReader.h"
#include "platform/db/Statement.h"
#include "platform/db/Workspace.h"
#include "platform/sys/FileLock.h"
#include "support/EngineFilesSeam.h"
#include "support/FileLockSeam.h"
#include "support/HeldWriteLock.h"
#include "support/OtherUser.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <chrono>
#include <functional>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace quorvel::db;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(DbTest, CreatedFileReopensWithItsRows)
{
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db->execute(QStringLiteral("INSERT INTO t VALUES ('x')"));
    db->close();
    auto again = Database::open(file(QStringLiteral("test.mdb")));
    EXPECT_EQ(again->openRecordset(QStringLiteral("t")).field(QStringLiteral("a")).toString(), QStringLiteral("x"));
    EXPECT_EQ(again->version(), QStringLiteral("4.0"));
    EXPECT_FALSE(again->isLegacy());
    // The connection settings.
    auto pragma = [&](const char* name) { return again->openRecordset(QString::fromLatin1(name)).field(0); };
    EXPECT_EQ(pragma("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
    EXPECT_EQ(pragma("PRAGMA synchronous").toInt(), 2);
    EXPECT_EQ(pragma("PRAGMA foreign_keys").toInt(), 1);
    EXPECT_EQ(pragma("PRAGMA cache_size").toInt(), -32768);
}

TEST_F(DbTest, BadFilesGiveTheirEngineErrorAndAreLeftAlone)
{
    const QString good = file(QStringLiteral("test.mdb"));
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                               "INSERT INTO t SELECT printf('%0100d', i) FROM n"));
    db->close();
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    source.close();
    writeFile(file(QStringLiteral("text.mdb")), "This is a text file, not a database.\n");
    writeFile(file(QStringLiteral("empty.mdb")), QByteArray());
    writeFile(file(QStringLiteral("cut.mdb")), bytes.left(bytes.size() / 2));
    writeFile(file(QStringLiteral("readonly.mdb")), bytes);
    QFile::setPermissions(file(QStringLiteral("readonly.mdb")), QFile::ReadOwner | QFile::ReadUser);

    struct Case {
        const char* name;
        bool readOnly;
        int error;
    };
    const Case cases[] = {
        {"missing.mdb", false, err::FileNotFound},          {"text.mdb", false, err::UnrecognizedFormat},
        {"empty.mdb", false, err::UnrecognizedFormat},      {"cut.mdb", false, err::CorruptFile},
        {"readonly.mdb", false, err::CannotOpenForWriting}, {"", false, err::FileNotFound},
    };
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    for (const Case& c : cases) {
        const QString path = c.name[0] ? file(QString::fromLatin1(c.name)) : QString();
        EXPECT_EQ(errorOf([&] { Database::open(path, c.readOnly); }), c.error) << c.name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before) << "no file is created";
    QFile cut(file(QStringLiteral("cut.mdb")));
    EXPECT_EQ(cut.size(), bytes.size() / 2);

    // Asked for read-only, the read-only file opens and refuses writes.
    auto ro = Database::open(file(QStringLiteral("readonly.mdb")), true);
    EXPECT_EQ(ro->openRecordset(QStringLiteral("SELECT count(*) FROM t")).field(0).toInt(), 2000);
    EXPECT_EQ(errorOf([&] { ro->execute(QStringLiteral("DELETE FROM t")); }), err::ReadOnlyDatabase);
}

namespace {

// An observer that waits until it has waited givesUpAfter milliseconds, counting what it is told.
struct FakeObserver : LockWaitObserver {
    explicit FakeObserver(int givesUpAfter) : givesUpAfter(givesUpAfter) { setLockWaitObserver(this); }
    ~FakeObserver() override { setLockWaitObserver(nullptr); }
    bool waiting(int waitedMs) override
    {
        ++calls;
        longest = std::max(longest, waitedMs);
        if (eachWait)
            eachWait();
        return waitedMs < givesUpAfter;
    }
    void waitOver() override { ++over; }
    int givesUpAfter;
    std::function<void()> eachWait; // what happens meanwhile, at each round of the wait
    int calls = 0;
    int longest = 0;
    int over = 0;
};

} // namespace

// Another program writing is no read-only file: a read that waits too long for it fails with the read's
// own busy error (an open reads the schema), a write with 3218; both say that the lock may go. An
// observer, not the busy timeout, then says how long they wait, and hears once that the wait is over.
TEST_F(DbTest, WaitsForAnotherProgramsWriteAsTheObserverSays)
{
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    const QString path = file(QStringLiteral("test.mdb"));
    const int saved = Database::busyTimeout();
    const auto restore = qScopeGuard([&] { Database::setBusyTimeout(saved); });
    Database::setBusyTimeout(50);
    auto busyError = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const Error& e) {
            return QStringLiteral("%1%2").arg(e.number()).arg(e.busy() ? " busy" : "");
        }
        return QStringLiteral("none");
    };
    const QString readBusy = QStringLiteral("3187 busy");
    const QString writeBusy = QStringLiteral("3218 busy");
    Statement prepared(*db, QStringLiteral("SELECT * FROM t"));
    Statement preparedWrite(*db, QStringLiteral("INSERT INTO t VALUES (?)"));
    {
        quorvel::test::HeldWriteLock lock(path, quorvel::test::HeldWriteLock::Exclusive);
        // Without an observer: the busy timeout.
        EXPECT_EQ(busyError([&] { Database::open(path); }), readBusy);
        EXPECT_EQ(busyError([&] { db->openRecordset(QStringLiteral("SELECT * FROM t")); }), readBusy);
        EXPECT_EQ(busyError([&] { db->execute(QStringLiteral("INSERT INTO t VALUES ('x')")); }), writeBusy);
        EXPECT_EQ(busyError([&] { Statement(*db, QStringLiteral("INSERT INTO t VALUES ('x')")).execute(); }),
                  writeBusy);
        // An observer that gives up.
        FakeObserver givesUp(120);
        EXPECT_EQ(busyError([&] { Database::open(path); }), readBusy);
        EXPECT_GE(givesUp.longest, 120) << "the observer, not the busy timeout, ends the wait";
        EXPECT_EQ(givesUp.over, 1);
        EXPECT_EQ(busyError([&] { db->openRecordset(QStringLiteral("SELECT * FROM t")); }), readBusy);
        EXPECT_EQ(givesUp.over, 2);
        EXPECT_EQ(busyError([&] { prepared.exists(); }), readBusy);
        EXPECT_EQ(givesUp.over, 3);
    }
    for (const char* statement : {"read", "write", "prepared write"}) {
        SCOPED_TRACE(statement);
        const QString kind = QString::fromLatin1(statement);
        quorvel::test::HeldWriteLock lock(path, quorvel::test::HeldWriteLock::Exclusive);
        lock.releaseAfter(std::chrono::milliseconds(300));
        FakeObserver waitsOn(60000);
        if (kind == QLatin1String("prepared write")) {
            EXPECT_EQ(busyError([&] { EXPECT_EQ(preparedWrite.bind(1, QStringLiteral("y")).execute(), 1); }), "none");
        } else if (kind == QLatin1String("write")) {
            EXPECT_EQ(busyError([&] { db->execute(QStringLiteral("INSERT INTO t VALUES ('x')")); }), "none");
        } else {
            std::shared_ptr<Database> opened;
            EXPECT_EQ(busyError([&] { opened = Database::open(path); }), "none");
            EXPECT_EQ(opened->openRecordset(QStringLiteral("SELECT count(*) FROM t")).field(0).toInt(), 0);
        }
        EXPECT_GE(waitsOn.longest, 200);
        EXPECT_EQ(waitsOn.over, 1);
    }
    // Without a lock nobody waits and the observer hears nothing.
    FakeObserver untold(0);
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT count(*) FROM t")).field(0).toInt(), 2);
    EXPECT_EQ(untold.calls + untold.over, 0);
}

// The engine's wait is not reentrant: while a statement waits, every statement begun on its connection
// (from what the observer lets run) is refused with 3188 before it reaches the engine, so that a text
// the engine would refuse otherwise, or a write, comes back the same. Another connection is not held
// up, and the waiting statement ends as without them once the lock goes.
TEST_F(DbTest, NoStatementStartsOnAConnectionWhileOneOfItsStatementsWaits)
{
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db->execute(QStringLiteral("INSERT INTO t VALUES ('before')"));
    const QString path = file(QStringLiteral("test.mdb"));
    Recordset opened = db->openRecordset(QStringLiteral("t"));
    RowReader reading(*db, QStringLiteral("SELECT a FROM t"));
    Statement prepared(*db, QStringLiteral("INSERT INTO t VALUES (?)"));
    Workspace workspace(db);
    const std::vector<std::pair<const char*, std::function<void()>>> statements = {
        {"text", [&] { db->execute(QStringLiteral("NOT SQL")); }},
        {"write",
         [&] { db->execute(QStringLiteral("INSERT INTO t VALUES (?)"), QVariantList{QStringLiteral("inner")}); }},
        {"recordset", [&] { db->openRecordset(QStringLiteral("NOT SQL")); }},
        {"row reader", [&] { RowReader(*db, QStringLiteral("NOT SQL")); }},
        {"next row", [&] { reading.next(); }},
        {"prepare", [&] { Statement(*db, QStringLiteral("NOT SQL")); }},
        {"prepared bind", [&] { prepared.bind(1, QStringLiteral("inner")); }},
        {"prepared run", [&] { prepared.execute(); }},
        {"add",
         [&] {
             opened.addNew();
             opened.setField(0, QStringLiteral("added"));
             opened.update();
         }},
        {"transaction", [&] { workspace.beginTrans(); }},
    };
    struct Inner : LockWaitObserver {
        bool waiting(int waitedMs) override
        {
            if (!tried) {
                tried = true;
                run();
            }
            return waitedMs < 60000;
        }
        void waitOver() override {}
        std::function<void()> run;
        bool tried = false;
    } inner;
    QStringList refused;
    bool waitingSeen = false;
    std::shared_ptr<Database> another;
    inner.run = [&] {
        waitingSeen = db->statementWaiting();
        for (const auto& [name, statement] : statements) {
            try {
                statement();
                refused << QStringLiteral("%1 ran").arg(QLatin1String(name));
            } catch (const Error& e) {
                refused << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(e.number());
            }
        }
        // Another connection reads what is committed.
        refused << another->openRecordset(QStringLiteral("SELECT count(*) FROM t")).field(0).toString();
    };
    setLockWaitObserver(&inner);
    const auto removeObserver = qScopeGuard([] { setLockWaitObserver(nullptr); });
    {
        quorvel::test::HeldWriteLock lock(path, quorvel::test::HeldWriteLock::Reserved);
        lock.releaseAfter(std::chrono::milliseconds(300));
        another = db->openAnother(true);
        db->execute(QStringLiteral("INSERT INTO t VALUES ('outer')"));
    }
    EXPECT_TRUE(inner.tried);
    EXPECT_TRUE(waitingSeen);
    EXPECT_FALSE(db->statementWaiting());
    EXPECT_EQ(refused, (QStringList{"text 3188", "write 3188", "recordset 3188", "row reader 3188", "next row 3188",
                                    "prepare 3188", "prepared bind 3188", "prepared run 3188", "add 3188",
                                    "transaction 3188", "1"}));
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT group_concat(a, ',') FROM t")).field(0).toString(),
              QStringLiteral("before,outer"));
    EXPECT_EQ(workspace.level(), 0);
    EXPECT_TRUE(reading.next());
}

TEST_F(DbTest, FileCopiedInTheMiddleOfAWriteOpensAsLastCommitted)
{
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db->execute(QStringLiteral("INSERT INTO t VALUES ('committed')"));
    db->close();
    const QString path = file(QStringLiteral("test.mdb"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    // A small cache makes the writer spill changed pages into the file before it commits.
    ASSERT_EQ(
        sqlite3_exec(other,
                     "PRAGMA cache_size = 2; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < 3000) INSERT INTO t SELECT printf('%0200d', i) FROM n;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // What a crash at this moment leaves behind.
    ASSERT_TRUE(QFile::copy(path, file(QStringLiteral("crash.mdb"))));
    ASSERT_TRUE(QFile::copy(path + QStringLiteral("-journal"), file(QStringLiteral("crash.mdb-journal"))));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    auto crashed = Database::open(file(QStringLiteral("crash.mdb")));
    EXPECT_EQ(crashed->openRecordset(QStringLiteral("SELECT count(*) FROM t")).field(0).toInt(), 1);
    EXPECT_EQ(crashed->openRecordset(QStringLiteral("PRAGMA integrity_check")).field(0).toString(),
              QStringLiteral("ok"));
}

TEST_F(DbTest, CreateRefusesAnExistingFile)
{
    EXPECT_EQ(errorOf([&] { Database::create(file(QStringLiteral("test.mdb"))); }), err::DatabaseExists);
    EXPECT_EQ(errorOf([&] { Database::create(file(QStringLiteral("no/such/folder.mdb"))); }), 3044);
}

TEST_F(DbTest, ParametersAreBoundByTheirOwnType)
{
    db->execute(QStringLiteral("CREATE TABLE t (v)"));
    const QVariantList values = {QStringLiteral("O'Brien; DROP TABLE t"),
                                 42,
                                 qlonglong(1) << 40,
                                 12.5,
                                 QDate(2024, 2, 29),
                                 QDateTime(QDate(2024, 3, 1), QTime(13, 45, 10)),
                                 true,
                                 false,
                                 QVariant(),
                                 QString(QLatin1String(""))};
    for (const QVariant& v : values)
        db->execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), QVariantList{v});
    const QStringList expected = {QStringLiteral("text:O'Brien; DROP TABLE t"),
                                  QStringLiteral("integer:42"),
                                  QStringLiteral("integer:1099511627776"),
                                  QStringLiteral("real:12.5"),
                                  QStringLiteral("text:2024-02-29"),
                                  QStringLiteral("text:2024-03-01 13:45:10"),
                                  QStringLiteral("integer:-1"),
                                  QStringLiteral("integer:0"),
                                  QStringLiteral("null:"),
                                  QStringLiteral("text:")};
    QStringList stored;
    for (Recordset rs = db->openRecordset(QStringLiteral("SELECT typeof(v) || ':' || coalesce(v, '') FROM t"));
         !rs.eof(); rs.moveNext())
        stored.append(rs.field(0).toString());
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), QVariantList{}); }),
              err::TooFewParameters);
}

TEST_F(DbTest, WithoutFailOnErrorRefusedRowsAreSkippedAndCounted)
{
    db->execute(
        QStringLiteral("CREATE TABLE p (k INTEGER UNIQUE, n VARCHAR(3) CONSTRAINT \"n.size\" CHECK (length(n) <= 3))"));
    db->execute(QStringLiteral("CREATE TABLE c (k INTEGER REFERENCES p (k))"));
    db->execute(QStringLiteral("INSERT INTO p VALUES (1, 'a'), (2, 'b'), (3, 'c')"));
    db->execute(QStringLiteral("INSERT INTO c VALUES (2)"));
    db->execute(QStringLiteral("CREATE TABLE src (k INTEGER, n TEXT)"));
    db->execute(QStringLiteral("INSERT INTO src VALUES (3, 'dup'), (4, 'ok'), (5, 'too long'), (6, 'ok')"));

    // With fail-on-error the statement fails as a whole.
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO p SELECT k, n FROM src")); }), err::DuplicateKey);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM p")).toInt(), 3);

    struct Case {
        const char* sql;
        int affected;
        int rowsAfter;
    };
    const Case cases[] = {
        {"INSERT INTO p SELECT k, n FROM src", 2, 5},
        {"UPDATE p SET k = 1 WHERE k = 4", 0, 5},
        {"DELETE FROM p WHERE k <= 3", 2, 3}, // the row c refers to stays
    };
    for (const Case& c : cases) {
        db->execute(QString::fromLatin1(c.sql), false);
        EXPECT_EQ(db->recordsAffected(), c.affected) << c.sql;
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM p")).toInt(), c.rowsAfter) << c.sql;
    }
    // A statement the engine cannot compile still raises.
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("DELETE FROM nowhere"), false); }), err::TableNotFound);
}

TEST_F(DbTest, WithoutFailOnErrorRowsThatBreakAReferenceAreSkipped)
{
    db->execute(QStringLiteral("CREATE TABLE p (k INTEGER PRIMARY KEY, code VARCHAR(3) UNIQUE)"));
    db->execute(QStringLiteral("CREATE TABLE c (id INTEGER PRIMARY KEY, k INTEGER REFERENCES p (k), "
                               "code VARCHAR(3) REFERENCES p (code), up INTEGER REFERENCES c (id))"));
    db->execute(QStringLiteral("INSERT INTO p VALUES (1, 'a'), (2, 'b'), (3, 'c')"));
    db->execute(QStringLiteral("INSERT INTO c VALUES (10, 1, 'a', NULL), (11, 2, 'b', NULL)"));
    db->execute(QStringLiteral("CREATE TABLE src (id INTEGER, k INTEGER, up INTEGER)"));
    // 21 refers to a missing parent; 22 refers to 21, which goes, so 22 goes too.
    db->execute(QStringLiteral("INSERT INTO src VALUES (20, 1, NULL), (21, 9, NULL), (22, 3, 21), (23, 3, 10)"));
    auto ids = [&](const QString& sql) {
        QStringList out;
        for (Recordset rs = db->openRecordset(sql); !rs.eof(); rs.moveNext())
            out.append(rs.field(0).toString());
        return out.join(QLatin1Char(','));
    };

    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO c (id, k, up) SELECT id, k, up FROM src")); }),
              err::RelatedRecordRequired);
    struct Case {
        const char* sql;
        int affected;
        const char* check;
        const char* expected;
    };
    const Case cases[] = {
        {"INSERT INTO c (id, k, up) SELECT id, k, up FROM src", 2, "SELECT id FROM c ORDER BY id", "10,11,20,23"},
        // Child side: rows that would refer to a missing parent keep their values.
        {"UPDATE c SET k = k + 1", 3, "SELECT k FROM c ORDER BY id", "2,3,2,3"},
        // Parent side: a key other rows still refer to keeps its value; the others change.
        {"UPDATE p SET code = code || 'x'", 1, "SELECT code FROM p ORDER BY k", "a,b,cx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        db->execute(QString::fromLatin1(c.sql), false);
        EXPECT_EQ(db->recordsAffected(), c.affected);
        EXPECT_EQ(ids(QString::fromLatin1(c.check)), QString::fromLatin1(c.expected));
    }
    // No rows refer to missing ones, and later statements are checked at once again.
    EXPECT_EQ(ids(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check")), QStringLiteral("0"));
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO c (id, k) VALUES (30, 99)")); }),
              err::RelatedRecordRequired);
    EXPECT_EQ(ids(QStringLiteral("SELECT count(*) FROM temp.sqlite_master")), QStringLiteral("0"));
}

// The copy is its maker's alone, whatever the umask, until whoever made it gives it the access it is
// to have: the rows are in it long before that.
TEST_F(DbTest, CompactIntoWritesACopyOfItsMakersAloneAndRefusesAnExistingTarget)
{
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db->execute(QStringLiteral("INSERT INTO t VALUES ('kept')"));
    const QString target = file(QStringLiteral("Temp.mdb"));
    {
        const mode_t umask = ::umask(0);
        const auto restored = qScopeGuard([umask] { ::umask(umask); });
        db->compactInto(target);
    }
    struct stat copied;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &copied), 0);
    EXPECT_EQ(copied.st_mode & 0777, 0600u);
    EXPECT_EQ(errorOf([&] { db->compactInto(target); }), err::DatabaseExists);
    auto copy = Database::open(target);
    EXPECT_EQ(copy->openRecordset(QStringLiteral("t")).field(0).toString(), QStringLiteral("kept"));
}

TEST_F(DbTest, ClosedDatabaseRaisesInsteadOfCrashing)
{
    db->close();
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("SELECT 1")); }), err::ObjectInvalid);
    EXPECT_EQ(errorOf([&] { db->openRecordset(QStringLiteral("SELECT 1")); }), err::ObjectInvalid);
}

// Every connection to the file holds the lock beside it; only the file's one connection can take it
// alone, and while it holds it an open waits, as long as the busy timeout says. The last connection to
// close removes the lock file.
TEST_F(DbTest, OnlyTheFilesOneConnectionTakesItAlone)
{
    const QString path = file(QStringLiteral("test.mdb"));
    const QString lock = InUseLockPath(path);
    EXPECT_EQ(lock, file(QStringLiteral(".test.mdb.inuse")));
    EXPECT_TRUE(QFileInfo::exists(lock));
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));

    auto reader = Database::open(path, true);
    EXPECT_FALSE(db->takeAlone());
    db->execute(QStringLiteral("INSERT INTO t VALUES ('still shared')"));
    EXPECT_FALSE(db->takeAlone()) << "the refusal kept the file shared";
    reader.reset();
    ASSERT_TRUE(db->takeAlone());

    const int saved = Database::busyTimeout();
    const auto restore = qScopeGuard([&] { Database::setBusyTimeout(saved); });
    Database::setBusyTimeout(50);
    try {
        Database::open(path);
        ADD_FAILURE() << "opened a file held alone";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::ReadLocked);
        EXPECT_TRUE(e.busy());
    }
    db->shareAgain();
    reader = Database::open(path);
    EXPECT_EQ(reader->openRecordset(QStringLiteral("t")).field(0).toString(), QStringLiteral("still shared"));
    reader.reset();
    EXPECT_TRUE(QFileInfo::exists(lock)) << "another connection still has the file open";
    db->close();
    EXPECT_FALSE(QFileInfo::exists(lock));
}

// A file put in the database's place while its connection holds it alone: the same object goes on with
// the new file, so whoever holds it reads and writes there. A statement prepared before raises 3420
// instead of going on with the file replaced; a recordset keeps the rows it read.
TEST_F(DbTest, AReplacedFileIsOpenedAgainOnTheSameObject)
{
    const QString path = file(QStringLiteral("test.mdb"));
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db->execute(QStringLiteral("INSERT INTO t VALUES ('old')"));
    const QString copy = file(QStringLiteral("copy.mdb"));
    db->compactInto(copy);
    Database::open(copy)->execute(QStringLiteral("UPDATE t SET a = 'new'"));
    const Recordset read = db->openRecordset(QStringLiteral("t"));
    Statement prepared(*db, QStringLiteral("SELECT a FROM t"));
    RowReader reader(*db, QStringLiteral("SELECT a FROM t"));
    const Database* object = db.get();

    ASSERT_TRUE(db->takeAlone());
    db->replaceFile([&] { ASSERT_EQ(std::rename(qPrintable(copy), qPrintable(path)), 0); });
    EXPECT_EQ(db.get(), object);
    EXPECT_EQ(scalar(QStringLiteral("SELECT a FROM t")).toString(), QStringLiteral("new"));
    EXPECT_EQ(read.field(0).toString(), QStringLiteral("old"));
    EXPECT_EQ(errorOf([&] { prepared.exists(); }), err::ObjectInvalid);
    EXPECT_EQ(errorOf([&] { prepared.bind(1, 1); }), err::ObjectInvalid);
    EXPECT_EQ(errorOf([&] { reader.next(); }), err::ObjectInvalid);
    EXPECT_EQ(Statement(*db, QStringLiteral("SELECT a FROM t")).first([](const Statement& s) { return s.text(0); }),
              QStringLiteral("new"));
    EXPECT_TRUE(Database::open(path)) << "shared again";

    // A replacement that fails: the file as it is is opened again, and the failure raised.
    ASSERT_TRUE(db->takeAlone());
    EXPECT_EQ(errorOf([&] { db->replaceFile([] { throw Error(err::DiskError, errorText(err::DiskError)); }); }),
              err::DiskError);
    db->execute(QStringLiteral("INSERT INTO t VALUES ('after')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
    EXPECT_TRUE(Database::open(path));
}

// Something other than a plain file at the lock file's path: the open says so (3050) and makes nothing,
// here or where a link points.
TEST_F(DbTest, AnOpenRefusesALockPathThatHoldsNoPlainFile)
{
    const QString path = file(QStringLiteral("test.mdb"));
    db->close();
    const QString lock = InUseLockPath(path);
    const QString elsewhere = file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const struct {
        const char* what;
        std::function<void()> place;
    } cases[] = {
        {"a link to a missing file", [&] { QFile::link(elsewhere + "/made", lock); }},
        {"a link to a file", [&] { writeFile(elsewhere + "/made", "kept"); QFile::link(elsewhere + "/made", lock); }},
        {"a link to a folder", [&] { QFile::link(elsewhere, lock); }},
        {"a link to itself", [&] { QFile::link(lock, lock); }},
        {"a folder", [&] { QDir().mkpath(lock); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.place();
        const bool hadTarget = QFileInfo::exists(elsewhere + "/made");
        try {
            Database::open(path);
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::CannotLockFile);
            EXPECT_TRUE(e.description().contains(lock)) << e.description().toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(elsewhere + "/made"), hadTarget);
        if (hadTarget) {
            EXPECT_EQ(QFileInfo(elsewhere + "/made").size(), 4);
        }
        QFile::remove(lock);
        QDir().rmdir(lock);
        QFile::remove(elsewhere + "/made");
    }
    EXPECT_TRUE(Database::open(path));
}

// One lock for one file, whatever name leads to it (a link to the file, a linked folder, ".."): a
// connection opened under another name keeps the file from being taken alone as one under its own does.
TEST_F(DbTest, EveryNameOfTheFileSharesItsLock)
{
    const QString path = file(QStringLiteral("test.mdb"));
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("sub"))));
    ASSERT_TRUE(QFile::link(path, file(QStringLiteral("link.mdb"))));
    ASSERT_TRUE(QFile::link(dir.path(), file(QStringLiteral("sub/folder"))));
    for (const char* name : {"link.mdb", "sub/folder/test.mdb", "sub/../test.mdb", "sub/folder/link.mdb"}) {
        SCOPED_TRACE(name);
        const QString other = file(QString::fromLatin1(name));
        EXPECT_EQ(InUseLockPath(other), InUseLockPath(path));
        auto opened = Database::open(other);
        EXPECT_FALSE(db->takeAlone());
        EXPECT_FALSE(opened->takeAlone());
        opened.reset();
        ASSERT_TRUE(db->takeAlone());
        db->shareAgain();
    }
}

// A second name (hard link) of the database in its folder would give each name a lock and a journal of
// its own: programs that open the file under the two names would not see each other, and a save killed
// through one would be undone over what the other saved. An open under either name is refused, saying
// why and what to do, and leaves nothing beside the file.
TEST_F(DbTest, ADatabaseWithASecondNameIsNotOpened)
{
    const QString path = file(QStringLiteral("test.mdb"));
    const QString second = file(QStringLiteral("second.mdb"));
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db->close();
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
    for (const QString& name : {path, second}) {
        SCOPED_TRACE(name.toStdString());
        QString said;
        try {
            Database::open(name);
        } catch (const Error& e) {
            said = QString::number(e.number()) + QStringLiteral(": ") + e.description();
        }
        EXPECT_EQ(said.toStdString(),
                  QStringLiteral("3045: The file %1 has 2 hard links (names of one file): programs that open it "
                                 "under different names do not see each other, and a save under one name could undo "
                                 "what was saved under another. A save that a program did not finish "
                                 "may wait beside another of its names: open the database once under each "
                                 "of its other names first, which undoes such a save. Then copy it to a "
                                 "file of its own and use that copy.")
                      .arg(name)
                      .toStdString());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("second.mdb"), QStringLiteral("test.mdb")}));
    ASSERT_EQ(::unlink(QFile::encodeName(second).constData()), 0);
    EXPECT_TRUE(Database::open(path));
}

// A program that opens a legacy file while another program converts it (which holds the file alone)
// waits, and then opens what the file has become: the converted native file.
TEST_F(DbTest, AnOpenDuringAConversionOpensTheConvertedFile)
{
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db->execute(QStringLiteral("INSERT INTO t VALUES ('converted')"));
    db->close();
    const QString path = file(QStringLiteral("legacy.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_TEST_DATA "/legacy/nwind.mdb"), path));
    quorvel::sys::FileLock conversion(InUseLockPath(path), path);
    ASSERT_EQ(conversion.tryLock(), quorvel::sys::FileLock::Result::Locked);
    FakeObserver waiting(60000);
    waiting.eachWait = [&] {
        if (!conversion.isLocked())
            return;
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(file(QStringLiteral("test.mdb")), path));
        conversion.unlock();
    };
    std::shared_ptr<Database> opened;
    EXPECT_EQ(errorOf([&] { opened = Database::open(path); }), 0);
    EXPECT_GE(waiting.calls, 1);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->isLegacy());
    EXPECT_EQ(opened->openRecordset(QStringLiteral("t")).field(0).toString(), QStringLiteral("converted"));
}

// A refused takeAlone keeps the connection's lock all along: no other connection takes the file alone
// (and replaces it) while the change is tried, and the connection goes on with the file it had.
TEST_F(DbTest, ARefusedTakeAloneKeepsTheFileShared)
{
    const QString path = file(QStringLiteral("test.mdb"));
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    auto other = Database::open(path);
    bool called = false;
    bool takenMeanwhile = false;
    quorvel::sys::testing::SetAfterRefusedChangeToAlone([&] {
        if (std::exchange(called, true))
            return;
        other.reset();
        takenMeanwhile = Database::open(path)->takeAlone();
    });
    const auto reset = qScopeGuard([] { quorvel::sys::testing::SetAfterRefusedChangeToAlone({}); });
    EXPECT_FALSE(db->takeAlone());
    EXPECT_TRUE(called);
    EXPECT_FALSE(takenMeanwhile) << "the file was free to be taken alone while the change was tried";
    db->execute(QStringLiteral("INSERT INTO t VALUES ('kept')"));
    EXPECT_FALSE(Database::open(path)->takeAlone());
    EXPECT_TRUE(db->takeAlone());
}

// The reopening after a replacement is tried again while the wait lasts (here the file is missing until
// the wait's first round puts it there). Given up, the object is closed for good, says so at every use,
// and has let its lock go.
TEST_F(DbTest, TheReopeningAfterAReplacementIsTriedAgainWithinTheWait)
{
    const QString path = file(QStringLiteral("test.mdb"));
    const QString copy = file(QStringLiteral("copy.mdb"));
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db->execute(QStringLiteral("INSERT INTO t VALUES ('old')"));
    db->compactInto(copy);
    Database::open(copy)->execute(QStringLiteral("UPDATE t SET a = 'new'"));
    ASSERT_TRUE(db->takeAlone());
    {
        FakeObserver waiting(60000);
        waiting.eachWait = [&] {
            if (!QFileInfo::exists(path)) {
                ASSERT_TRUE(QFile::rename(copy, path));
            }
        };
        EXPECT_EQ(errorOf([&] { db->replaceFile([&] { ASSERT_TRUE(QFile::remove(path)); }); }), 0);
        EXPECT_GE(waiting.calls, 1);
        EXPECT_EQ(waiting.over, 1);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT a FROM t")).toString(), QStringLiteral("new"));
    EXPECT_FALSE(Database::open(path)->takeAlone()) << "shared again";

    const QString aside = file(QStringLiteral("aside.mdb"));
    ASSERT_TRUE(db->takeAlone());
    QString told;
    {
        FakeObserver givesUp(0);
        try {
            db->replaceFile([&] { ASSERT_TRUE(QFile::rename(path, aside)); });
            ADD_FAILURE() << "went on without the file";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::ObjectInvalid);
            told = e.description();
        }
    }
    EXPECT_TRUE(told.contains(path)) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("start it again"))) << told.toStdString();
    EXPECT_FALSE(db->isOpen());
    for (const auto& use : std::initializer_list<std::function<void()>>{
             [&] { db->execute(QStringLiteral("INSERT INTO t VALUES ('lost')")); },
             [&] { db->openRecordset(QStringLiteral("t")); }, [&] { db->requireGeneration(db->generation()); }}) {
        try {
            use();
            ADD_FAILURE() << "used";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::ObjectInvalid);
            EXPECT_EQ(e.description(), told);
        }
    }
    EXPECT_FALSE(db->takeAlone());
    ASSERT_TRUE(QFile::rename(aside, path));
    EXPECT_TRUE(Database::open(path)->takeAlone()) << "the lost object holds no lock";
}

namespace {

// A folder of the shared group for a test of two users, holding the database of the fixture.
void ShareWithTheGroup(const QString& folder, const QString& path, bool setgid)
{
    using namespace quorvel::test;
    ASSERT_TRUE(SetOwner(folder, 0, kSharedGroup, setgid ? 02770 : 0770));
    ASSERT_TRUE(SetOwner(path, 0, kSharedGroup, 0660));
}

} // namespace

// Two users of one group, in a folder of that group with the setgid bit and without: the other user's
// program shares the lock of the file this one opened, and neither takes the file alone while the other
// has it open.
TEST_F(DbTest, AnotherUsersProgramSharesTheLock)
{
    using namespace quorvel::test;
    if (!RunsAsRoot())
        GTEST_SKIP() << "needs other users: run as root";
    const QString path = file(QStringLiteral("test.mdb"));
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db->close();
    for (const bool setgid : {false, true}) {
        SCOPED_TRACE(setgid ? "setgid" : "no setgid");
        ShareWithTheGroup(dir.path(), path, setgid);
        db = Database::open(path);
        struct stat lock {};
        ASSERT_EQ(::stat(QFile::encodeName(InUseLockPath(path)).constData(), &lock), 0);
        EXPECT_EQ(lock.st_gid, kSharedGroup);
        OtherUsersProgram other(kUserY, 077, [&](OtherUsersProgram& me) {
            try {
                auto mine = Database::open(path);
                mine->execute(QStringLiteral("INSERT INTO t VALUES ('y')"));
                me.say("open");
                for (;;) {
                    const QByteArray told = me.hear();
                    if (told != "take it alone")
                        break;
                    me.say(mine->takeAlone() ? "alone" : "shared");
                }
            } catch (const Error& e) {
                me.say(e.what());
            }
        });
        EXPECT_EQ(other.heard(), "open");
        EXPECT_FALSE(db->takeAlone());
        other.tell("take it alone");
        EXPECT_EQ(other.heard(), "shared");
        db->close();
        other.tell("take it alone");
        EXPECT_EQ(other.heard(), "alone");
        {
            const int saved = Database::busyTimeout();
            const auto restore = qScopeGuard([&] { Database::setBusyTimeout(saved); });
            Database::setBusyTimeout(50);
            EXPECT_EQ(errorOf([&] { Database::open(path); }), err::ReadLocked) << "opened while held alone";
        }
        other.tell("close");
        EXPECT_TRUE(other.finish());
        db = Database::open(path);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), setgid ? 2 : 1);
        db->close();
    }
}

// A program killed in the middle of a save leaves its journal, of the database's group and mode whatever
// its maker's umask and the folder's setgid bit. Another member's program opens the file, undoes the
// unfinished save and saves, again and again, whoever saves next: also in a team folder with the sticky
// bit, where a member may remove no other member's file. A journal that an earlier version left, which the
// group may not write: replaced by one that it may where the folder allows it; where the sticky bit keeps
// it, the save is refused, naming who may remove it.
TEST_F(DbTest, AMemberUndoesASaveKilledInATeamFolderAndSaves)
{
    using namespace quorvel::test;
    if (!RunsAsRoot())
        GTEST_SKIP() << "needs other users: run as root";
    const QString path = file(QStringLiteral("test.mdb"));
    const QByteArray journal = QFile::encodeName(path + QStringLiteral("-journal"));
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db->execute(QStringLiteral("INSERT INTO t VALUES ('saved')"));
    db->close();
    ::unlink(journal.constData());
    const auto killedSave = [&](const User& user) {
        OtherUsersProgram killed(user, 077, [&](OtherUsersProgram& me) {
            auto mine = Database::open(path);
            Workspace workspace(mine);
            TransactionGuard transaction(workspace);
            mine->execute(QStringLiteral("UPDATE t SET a = 'unfinished'"));
            mine->execute(QStringLiteral("INSERT INTO t SELECT randomblob(5000) FROM t"));
            me.say("saving");
            me.hear();
        });
        ASSERT_EQ(killed.heard(), "saving");
    };
    const auto saves = [&](const User& user) {
        OtherUsersProgram other(user, 022, [&](OtherUsersProgram& me) {
            try {
                auto mine = Database::open(path);
                mine->execute(QStringLiteral("INSERT INTO t VALUES ('by %1')").arg(user.uid));
                RowReader rows(*mine, QStringLiteral("SELECT group_concat(a, ',') FROM t"));
                me.say(rows.next() ? rows.text(0).toUtf8() : QByteArray("no row"));
            } catch (const Error& e) {
                me.say(e.what());
            }
        });
        const QByteArray said = other.heard();
        EXPECT_TRUE(other.finish());
        return said;
    };
    for (const mode_t folderMode : {mode_t(0770), mode_t(02770), mode_t(01770), mode_t(03770)}) {
        SCOPED_TRACE(QString::number(folderMode, 8).toStdString());
        ASSERT_TRUE(SetOwner(dir.path(), 0, kSharedGroup, folderMode));
        ASSERT_TRUE(SetOwner(path, kUserX.uid, kSharedGroup, 0660));
        killedSave(kUserX);
        struct stat left {};
        ASSERT_EQ(::stat(journal.constData(), &left), 0);
        EXPECT_EQ(left.st_gid, kSharedGroup);
        EXPECT_EQ(left.st_mode & 0777, 0660u);
        EXPECT_GT(left.st_size, 0);
        EXPECT_EQ(saves(kUserY), QByteArray("saved,by 61002"));
        killedSave(kUserY);
        EXPECT_EQ(saves(kUserX), QByteArray("saved,by 61002,by 61001"));
        EXPECT_TRUE(::stat(journal.constData(), &left) != 0 || left.st_size == 0) << "no unfinished save left";

        // An earlier version's journal of the user X, which the group may only read.
        db = Database::open(path);
        db->execute(QStringLiteral("DELETE FROM t WHERE a <> 'saved'"));
        db->close();
        EXPECT_NE(::stat(journal.constData(), &left), 0) << "an empty one goes with the last connection";
        QFile(QFile::decodeName(journal)).open(QIODevice::WriteOnly);
        ASSERT_TRUE(SetOwner(QFile::decodeName(journal), kUserX.uid, kUserX.gid, 0644));
        if (folderMode & S_ISVTX) {
            EXPECT_EQ(saves(kUserY).toStdString(),
                      QStringLiteral("3045: '%1' belongs to the user 61001, and you may not write it, so you cannot "
                                     "save in the database. In this folder only the user 61001 or the folder's owner, "
                                     "the user root, may remove it: ask one of them to remove it, and try again.")
                          .arg(QFile::decodeName(journal))
                          .toStdString());
            ASSERT_TRUE(SetOwner(dir.path(), 0, kSharedGroup, folderMode & ~S_ISVTX));
        }
        EXPECT_EQ(saves(kUserY), QByteArray("saved,by 61002"));
        EXPECT_NE(::stat(journal.constData(), &left), 0) << "replaced, and removed as the save ended";

        // An unfinished save of an earlier version, whose journal the group may only read.
        ASSERT_TRUE(SetOwner(dir.path(), 0, kSharedGroup, folderMode));
        killedSave(kUserX);
        ASSERT_TRUE(SetOwner(QFile::decodeName(journal), kUserX.uid, kUserX.gid, 0644));
        if (folderMode & S_ISVTX) {
            const QByteArray refused = saves(kUserY);
            const QByteArray told = "3045: '" + journal +
                                    "' holds a save that a program of the user 61001 did not finish, and you may not "
                                    "write it";
            EXPECT_TRUE(refused.startsWith(told))
                << refused.toStdString();
            ASSERT_TRUE(SetOwner(dir.path(), 0, kSharedGroup, folderMode & ~S_ISVTX));
        }
        EXPECT_EQ(saves(kUserY), QByteArray("saved,by 61002,by 61002"));
        db = Database::open(path);
        db->execute(QStringLiteral("DELETE FROM t WHERE a <> 'saved'"));
        db->close();
        ::unlink(journal.constData());
    }
    ASSERT_TRUE(SetOwner(dir.path(), 0, 0, 0700));
}

// A program killed while its save writes the database file (a save larger than the page cache: the
// journal is on the disk and pages of the file already changed), or just as it makes the journal. Any
// member who opens the database after that, a new program of its own, undoes the save and goes on: also
// in a folder with the sticky bit that belongs to neither, where no member may remove another's file.
TEST_F(DbTest, AMemberWhoOpensAfterASaveWasKilledUndoesItAndSaves)
{
    using namespace quorvel::test;
    if (!RunsAsRoot())
        GTEST_SKIP() << "needs other users: run as root";
    const QString path = file(QStringLiteral("test.mdb"));
    const QByteArray journal = QFile::encodeName(path + QStringLiteral("-journal"));
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT UNIQUE)"));
    db->execute(QStringLiteral("INSERT INTO t VALUES ('saved')"));
    db->close();
    const auto killedMakingTheJournal = [&] {
        ::unlink(journal.constData()); // the emptied one of the save undone: made anew
        OtherUsersProgram killed(kUserX, 077, [&](OtherUsersProgram& me) {
            auto mine = Database::open(path);
            quorvel::db::testing::SetBeforeJournalNamed([&] {
                me.say("making");
                ::raise(SIGKILL);
            });
            mine->execute(QStringLiteral("INSERT INTO t VALUES ('unfinished')"));
        });
        ASSERT_EQ(killed.heard(), "making");
        EXPECT_TRUE(killed.finish() == false);
    };
    for (const mode_t folderMode : {mode_t(01770), mode_t(03770), mode_t(01777)}) {
        SCOPED_TRACE(QString::number(folderMode, 8).toStdString());
        ASSERT_TRUE(SetOwner(dir.path(), 0, kSharedGroup, folderMode));
        ASSERT_TRUE(SetOwner(path, kUserX.uid, kSharedGroup, 0660));
        KillInASave(kUserX, path);
        EXPECT_EQ(OpensAndSaves(kUserY, path, "y1").toStdString(), "saved,y1 | ok");
        killedMakingTheJournal();
        EXPECT_EQ(OpensAndSaves(kUserY, path, "y2").toStdString(), "saved,y1,y2 | ok");
        KillInASave(kUserX, path);
        EXPECT_EQ(OpensAndSaves(kUserY, path, "y3").toStdString(), "saved,y1,y2,y3 | ok");

        ASSERT_TRUE(SetOwner(dir.path(), 0, 0, 0700));
        db = Database::open(path);
        db->execute(QStringLiteral("DELETE FROM t WHERE a <> 'saved'"));
        db->close();
        ::unlink(journal.constData());
    }
}

// With only a few more files that the program may open: an open or a save that cannot have the files it
// needs fails saying so and naming the database, and leaves nothing beside the file; the rows saved
// before stay, and once files may be opened again everything works.
TEST_F(DbTest, WithTooFewFilesLeftAnOpenOrSaveSaysSoAndLeavesNothingBehind)
{
    const QString path = file(QStringLiteral("test.mdb"));
    db->execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    db->close();
    rlimit original {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    const QStringList told{
        QStringLiteral("3035: System resource exceeded: too many files are open to use the database %1. Close other "
                       "programs or windows, and try again.")
            .arg(path),
        QStringLiteral("3050: Could not lock file '%1'. Too many files are open. Close other programs or windows, "
                       "and try again.")
            .arg(InUseLockPath(path))};
    int saved = 0;
    for (int more = 0; more < 12; ++more) {
        SCOPED_TRACE(more);
        QString said;
        {
            const int free = ::dup(0);
            ::close(free);
            const rlimit few{rlim_t(free + more), original.rlim_max};
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
            const auto restored = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &original); });
            try {
                auto mine = Database::open(path);
                mine->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
                ++saved;
            } catch (const Error& e) {
                said = QString::fromUtf8(e.what());
            }
        }
        if (!said.isEmpty())
            EXPECT_TRUE(told.contains(said)) << said.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList(QStringLiteral("test.mdb")));
    }
    EXPECT_GT(saved, 0);
    db = Database::open(path);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), saved);
}

// Another member puts something at the journal's name: a link to a file of the user's own, a second name of
// such a file, a pipe, a folder. The open or the save is refused, naming it and what to do, without
// waiting; the user's own file is unchanged.
TEST_F(DbTest, WhatLiesAtTheJournalsNameIsNeverWrittenNorWaitedFor)
{
    const QString path = file(QStringLiteral("test.mdb"));
    const QString journal = path + QStringLiteral("-journal");
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db->close();
    QFile::remove(journal);
    const QString own = file(QStringLiteral("own.txt"));
    const struct {
        const char* what;
        const char* is;
        std::function<void()> place;
    } cases[] = {
        {"a link", "a symbolic link", [&] { QFile::link(own, journal); }},
        {"a hard link", "a second name (hard link) of another file",
         [&] { ::link(QFile::encodeName(own).constData(), QFile::encodeName(journal).constData()); }},
        {"a pipe", "a pipe", [&] { ::mkfifo(QFile::encodeName(journal).constData(), 0666); }},
        {"a folder", "a folder", [&] { QDir().mkpath(journal); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(own, "mine");
        c.place();
        QString said;
        try {
            db = Database::open(path);
            db->execute(QStringLiteral("INSERT INTO t VALUES ('x')"));
        } catch (const Error& e) {
            said = QString::number(e.number()) + QStringLiteral(": ") + e.description();
        }
        EXPECT_EQ(said, QStringLiteral("3045: '%1' is %2, which the program does not use in its place: another user may "
                                       "have put it there. Remove it or move it elsewhere, and try again.")
                            .arg(journal, QLatin1String(c.is)));
        QFile ownFile(own);
        ASSERT_TRUE(ownFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(ownFile.readAll(), "mine");
        db.reset();
        QFile::remove(journal);
        QDir().rmdir(journal);
    }
    db = Database::open(path);
    db->execute(QStringLiteral("INSERT INTO t VALUES ('x')"));
}

// Where the other user's program cannot take the lock, its open is refused with why and what to do;
// where no program could take the lock alone either (a folder that nobody may write in), the file
// opens without it.
TEST_F(DbTest, AnOpenThatCannotTakeTheLockSaysWhyAndWhatToDo)
{
    using namespace quorvel::test;
    if (!RunsAsRoot())
        GTEST_SKIP() << "needs other users: run as root";
    const QString path = file(QStringLiteral("test.mdb"));
    const QString lock = InUseLockPath(path);
    db->close();
    ASSERT_TRUE(SetOwner(path, 0, 0, 0666));
    int earlier = -1;
    const struct {
        const char* what;
        mode_t folder;
        std::function<void()> before;
        std::function<void()> inTheProgram;
        const char* said;
    } cases[] = {
        {"a folder that only others may write in",
         0755,
         {},
         {},
         "You may not make files in the database's folder. Ask whoever manages the folder to let every user of "
         "the database write there, and try again."},
        {"a folder that nobody may write in", 0555, {}, {}, nullptr},
        {"a lock file that another user's program of an earlier version holds",
         0777,
         [&] {
             QFile(lock).open(QIODevice::WriteOnly);
             ASSERT_TRUE(SetOwner(lock, kUserX.uid, kUserX.gid, 0600));
             earlier = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
             ASSERT_EQ(::flock(earlier, LOCK_SH | LOCK_NB), 0);
         },
         {},
         "It belongs to the user 61001, you may not read it, and a program has the database open with it. Try "
         "again when no program has the database open, or ask the user 61001 or whoever manages the folder to let "
         "every user of the database read and write it."},
        {"a lock file that a user who has gone left in a folder with the sticky bit",
         01777,
         [&] {
             QFile(lock).open(QIODevice::WriteOnly);
             ASSERT_TRUE(SetOwner(lock, 0, 0, 0600));
         },
         {},
         "It belongs to the user root, and you may not use it, but no program has the database open. In this "
         "folder only the user root, who owns it and the folder, may remove it: ask that user to remove it, and try "
         "again."},
        {"too many open files",
         0777,
         {},
         [] {
             const int free = ::dup(0);
             ::close(free);
             const rlimit none{rlim_t(free), rlim_t(free)};
             ::setrlimit(RLIMIT_NOFILE, &none);
         },
         "Too many files are open. Close other programs or windows, and try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SetOwner(dir.path(), 0, 0, c.folder));
        if (c.before)
            c.before();
        OtherUsersProgram other(kUserY, 022, [&](OtherUsersProgram& me) {
            if (c.inTheProgram)
                c.inTheProgram();
            try {
                const auto mine = Database::open(path);
                me.say("open " + QByteArray::number(QFileInfo::exists(lock)));
            } catch (const Error& e) {
                me.say(e.what());
            }
        });
        const QByteArray said = other.heard();
        EXPECT_TRUE(other.finish());
        if (c.said)
            EXPECT_EQ(said,
                      QStringLiteral("3050: Could not lock file '%1'. %2").arg(lock, QLatin1String(c.said)).toUtf8());
        else
            EXPECT_EQ(said, "open 0");
        if (earlier >= 0)
            ::close(std::exchange(earlier, -1));
        QFile::remove(lock);
    }
    ASSERT_TRUE(SetOwner(dir.path(), 0, 0, 0700));
}
