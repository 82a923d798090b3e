/*
 * Leaves a database with a save cut off midway, and reports what a program of some user then makes
 * of it. The killers each run a save inside an OtherUsersProgram, wait for its words to know how
 * far it has come, let the program end with its scope, and only then check that a journal is left.
 * The readers run one piece of work in such a program and return its answer or its error as text.
 * Talk goes in pairs: what one side says, the other must hear in the same order.
 */
#include "KilledSave.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/RowReader.h"
#include "platform/db/Workspace.h"
#include "support/EngineFilesSeam.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::test {

namespace {

const char kUnfinished[] = "UPDATE t SET a = 'unfinished' WHERE a = 'saved'";
// Each row is 4000 hex digits, so 300 rows come to about 1.2 MB against a cache of 10 pages, and
// pages must go to the file before any commit. Random text keeps the rows distinct under the
// UNIQUE column.
const char kMany[] = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                     "INSERT INTO t SELECT hex(randomblob(2000)) FROM n";

void RequireUnfinishedSave(const QString& path)
{
    struct stat hot {};
    // SQLite names its rollback journal after the database with "-journal" added. An empty one
    // would hold nothing to roll back, hence the size check below.
    ASSERT_EQ(::stat(QFile::encodeName(path + QStringLiteral("-journal")).constData(), &hot), 0);
    ASSERT_GT(hot.st_size, 0);
}

// The rows of t and the integrity check, as OpensAndSaves() says them.
QByteArray Rows(db::Database& db)
{
    db::RowReader rows(db, QStringLiteral("SELECT group_concat(a, ',') FROM (SELECT a FROM t ORDER BY rowid)"));
    db::RowReader check(db, QStringLiteral("PRAGMA integrity_check"));
    return (rows.next() ? rows.text(0).toUtf8() : QByteArray("no row")) + " | " +
           (check.next() ? check.text(0).toUtf8() : QByteArray("no row"));
}

QByteArray Said(const User& user, const std::function<QByteArray()>& work)
{
    OtherUsersProgram other(user, 022, [&](OtherUsersProgram& me) {
        try {
            me.say(work());
        } catch (const db::Error& e) {
            // The error becomes the answer, so a test compares a refusal as it compares rows.
            me.say(e.what());
        }
    });
    const QByteArray said = other.heard();
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(other.finish());
    return said;
}

// In a program of a user: a save begun in the database at the path (the row changed), `then` run in it;
// an error said.
void InASave(OtherUsersProgram& me, const QString& path,
             const std::function<void(db::Database&, db::TransactionGuard&)>& then)
{
    try {
        auto mine = db::Database::open(path);
        // Set before the transaction, so that the many rows overflow the cache.
        mine->execute(QStringLiteral("PRAGMA cache_size = 10"));
        db::Workspace workspace(mine);
        db::TransactionGuard transaction(workspace);
        mine->execute(QString::fromLatin1(kUnfinished));
        then(*mine, transaction);
    } catch (const db::Error& e) {
        me.say(e.what());
    }
}

} // namespace

void KillInASave(const User& user, const QString& path, const std::function<void()>& meanwhile)
{
    {
        OtherUsersProgram killed(user, 077, [&](OtherUsersProgram& me) {
            InASave(me, path, [&](db::Database& mine, db::TransactionGuard&) {
                me.say("begun");
                me.hear();
                mine.execute(QString::fromLatin1(kMany));
                me.say("saving");
                // Nothing more is told, so the program waits here with its transaction open;
                // returning would end the save in order.
                me.hear();
            });
        });
        ASSERT_EQ(killed.heard(), "begun");
        if (meanwhile)
            meanwhile();
        killed.tell("go on");
        ASSERT_EQ(killed.heard(), "saving");
    }
    RequireUnfinishedSave(path);
}

void KillOnceTheHeaderIsWritten(const User& user, const QString& path)
{
    {
        OtherUsersProgram killed(user, 077, [&](OtherUsersProgram& me) {
            InASave(me, path, [&](db::Database& mine, db::TransactionGuard& transaction) {
                mine.execute(QString::fromLatin1(kMany));
                // Set after the rows are added, so that only later writes count. Offset 0 is the
                // first page, and _exit runs no destructors, so nothing is rolled back or tidied.
                db::testing::SetAfterDatabaseWrite([](long long offset) {
                    if (offset == 0)
                        ::_exit(9);
                });
                transaction.commit();
                me.say("committed");
            });
        });
        // Empty means it died before "committed"; an error would be heard as text.
        ASSERT_EQ(killed.heard(), "");
    }
    RequireUnfinishedSave(path);
}

void KillInAPlainSave(const User& user, mode_t umask, const QString& path)
{
    {
        OtherUsersProgram killed(user, umask, [&](OtherUsersProgram& me) {
            sqlite3* db = nullptr;
            // The chain stops at the first failure, whose message is then said in place of
            // "saving".
            const bool saving =
                sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK &&
                sqlite3_exec(db, "PRAGMA cache_size = 10; BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, kUnfinished, nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, kMany, nullptr, nullptr, nullptr) == SQLITE_OK;
            me.say(saving ? "saving" : sqlite3_errmsg(db));
            me.hear();
        });
        ASSERT_EQ(killed.heard(), "saving");
    }
    RequireUnfinishedSave(path);
}

QByteArray OpensAndSaves(const User& user, const QString& path, const char* row)
{
    return Said(user, [&] {
        auto mine = db::Database::open(path);
        mine->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QString::fromLatin1(row)});
        return Rows(*mine);
    });
}

QByteArray OpensToRead(const User& user, const QString& path)
{
    // The opened database is a temporary that lives until Rows has returned.
    return Said(user, [&] { return Rows(*db::Database::open(path, true)); });
}

int AsUser(const User& user, const std::function<int()>& call)
{
    OtherUsersProgram other(user, 022, [&](OtherUsersProgram& me) {
        // errno is read in the program that made the call, directly after it, as each process has
        // its own.
        me.say(QByteArray::number(call() == 0 ? 0 : errno));
    });
    const int result = other.heard().toInt();
    EXPECT_TRUE(other.finish());
    return result;
}

} // namespace quorvel::test
