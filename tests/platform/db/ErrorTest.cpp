/*
 * Checks how SQLite failures become the engine's error numbers, from the bare mapping up to a
 * damaged file on disk. The first test calls mapSqliteError directly with made-up results and
 * needs no database. The other two use a fresh database from DbTest and provoke real failures, so
 * they also cover the path from execute and openRecordset to the thrown Error. The last one closes
 * that database, damages its file and opens it again, in that order.
 */
#include "DbFixture.h"

#include <sqlite3.h>

using namespace quorvel::db;

TEST(ErrorMapping, SqliteResultsGiveEngineNumbers)
{
    // The code alone does not settle the number, so each case also carries the message and the
    // statement that was running.
    struct Case {
        int code;
        const char* message;
        const char* statement;
        int number;
    };
    const Case cases[] = {
        {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: t.a", "INSERT INTO t", err::DuplicateKey},
        {SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: t.id", "INSERT INTO t", err::DuplicateKey},
        {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: t.a", "INSERT INTO t", err::FieldRequired},
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: Name.size", "UPDATE t", err::FieldTooSmall},
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: Name.zls", "UPDATE t", err::ZeroLengthString},
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: x > 0", "UPDATE t", err::ValidationRule},
        {SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed", " delete from p", err::RecordReferenced},
        {SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed", "INSERT INTO c", err::RelatedRecordRequired},
        {SQLITE_BUSY, "database is locked", "INSERT INTO t", err::Locked},
        {SQLITE_BUSY, "database is locked", "BEGIN IMMEDIATE", err::Locked},
        {SQLITE_BUSY, "database is locked", "COMMIT", err::Locked},
        {SQLITE_BUSY, "database is locked", " select * from t", err::ReadLocked},
        {SQLITE_BUSY, "database is locked", "PRAGMA journal_mode = DELETE", err::ReadLocked},
        {SQLITE_BUSY, "database is locked", "", err::ReadLocked},
        {SQLITE_READONLY, "attempt to write a readonly database", "", err::ReadOnlyDatabase},
        {SQLITE_NOTADB, "file is not a database", "", err::UnrecognizedFormat},
        {SQLITE_CORRUPT, "database disk image is malformed", "", err::CorruptFile},
        {SQLITE_FULL, "database or disk is full", "", err::DiskFull},
        {SQLITE_IOERR_WRITE, "disk I/O error", "", err::DiskError},
        {SQLITE_CANTOPEN, "unable to open database file", "", err::CannotOpenForWriting},
        {SQLITE_ERROR, "no such table: Spir", "", err::TableNotFound},
        {SQLITE_ERROR, "no such column: dbVersion", "", err::TooFewParameters},
        {SQLITE_ERROR, "no such index: t.PrimaryKey", "", err::NoSuchIndex},
        {SQLITE_ERROR, "duplicate column name: DrawNo", "", err::FieldExists},
        {SQLITE_ERROR, "table Spir already exists", "", err::TableExists},
        {SQLITE_ERROR, "index \"t.Name\" already exists", "", err::IndexExists},
        {SQLITE_ERROR, "near \"FORM\": syntax error", "SELECT * FORM t", err::SyntaxError},
    };
    for (const Case& c : cases) {
        const Error e = mapSqliteError(c.code, QString::fromLatin1(c.message), QString::fromLatin1(c.statement));
        EXPECT_EQ(e.number(), c.number) << c.message;
        EXPECT_FALSE(e.description().isEmpty()) << c.message;
    }
    // The table name has to travel from SQLite's message into the description; no statement is
    // passed here.
    EXPECT_EQ(mapSqliteError(SQLITE_ERROR, QStringLiteral("no such table: Spir")).description(),
              QStringLiteral("The database engine cannot find the input table or query 'Spir'. Make sure it exists "
                             "and that its name is spelled correctly."));
}

TEST_F(DbTest, StatementErrorsCarryEngineNumbers)
{
    db->execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    struct Case {
        const char* sql;
        int number;
    };
    // An unknown column name is expected to count as a missing parameter, hence TooFewParameters
    // for dbVersion.
    const Case cases[] = {
        {"SELECT * FROM nowhere", err::TableNotFound},
        {"SELECT dbVersion FROM t", err::TooFewParameters},
        {"SELEKT 1", err::SyntaxError},
        {"CREATE TABLE t (b TEXT)", err::TableExists},
        {"ALTER TABLE t ADD COLUMN a TEXT", err::FieldExists},
        {"DROP INDEX nosuch", err::NoSuchIndex},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { db->execute(QString::fromLatin1(c.sql)); }), c.number) << c.sql;
        // The same text can run twice because a refused statement leaves t unchanged. errorOf
        // gives 0 if nothing is thrown, so a statement that succeeds fails the check too.
        EXPECT_EQ(errorOf([&] { db->openRecordset(QString::fromLatin1(c.sql)); }), c.number) << c.sql;
    }
}

// A database damaged beyond its first page opens, and the statement that reaches the damage is refused as
// a damaged file: the text names the file.
TEST_F(DbTest, ADamagedPageFoundByAStatementNamesTheFile)
{
    db->execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    // 200 rows of 200 characters are at least 40000 bytes, more than the 32768 asserted below, so
    // the table reaches well past the first page.
    for (int i = 0; i < 200; ++i)
        db->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QString(200, QLatin1Char('x'))});
    // Read now, as db is gone once it is reset.
    const QString path = db->path();
    db->close();
    db.reset();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 8 * 4096);
    // Overwrites the last 4096 bytes in place, so the file keeps its size and its header. No
    // b-tree page begins with the byte 0xff.
    file.seek(file.size() - 4096);
    file.write(QByteArray(4096, '\xff'));
    file.close();
    // Outside the try block: an error already raised by opening would fail the test.
    const auto damaged = Database::open(path);
    try {
        damaged->openRecordset(QStringLiteral("SELECT * FROM t"));
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::CorruptFile);
        // SQLite's own message has no path in it, so this holds only if the path was added on the
        // way to the caller.
        EXPECT_EQ(e.description(), errorText(err::CorruptFile, path));
    }
}
