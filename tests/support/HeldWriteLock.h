#pragma once

#include "platform/db/LockWait.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace quorvel::test {

// Another program's write lock on a database file, taken by a connection of its own while the object
// lives (or until it is released). Reserved: the other program has written inside its transaction, so
// others may still read. Exclusive: it is committing, or has moved its changes into the file, so
// nobody may read either.
//
//     HeldWriteLock lock(path, HeldWriteLock::Exclusive);
//     lock.releaseAfter(200ms);   // from another thread, while this one waits for the lock
//
// The other program's changes are written with run() and stored with commit().
class HeldWriteLock {
public:
    enum Kind { Reserved, Exclusive };

    HeldWriteLock(const QString& path, Kind kind)
    {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &m_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, kind == Exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(m_db);
    }
    ~HeldWriteLock()
    {
        if (m_releaser.joinable())
            m_releaser.join();
        release();
        sqlite3_close(m_db);
    }
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;

    void run(const char* sql)
    {
        EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
    }
    void commit() { run("COMMIT"); }

    void release()
    {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Gives the lock up after the delay, from a thread of its own.
    void releaseAfter(std::chrono::milliseconds delay)
    {
        m_releaser = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            release();
        });
    }

private:
    sqlite3* m_db = nullptr;
    std::thread m_releaser;
};

// Another program's save, made at once as one that finds the database free would make it: true when it
// was stored, false when a program held the database for writing (it waits for nobody).
inline bool AnotherProgramSaves(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    const bool saved = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
                       sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return saved;
}

// Another program's write committed while a statement of this program waits for the write lock: the
// other program holds the lock with its statements written, and commits them the first time a statement
// of this program is seen waiting for it (the observer of waits, installed while the object lives).
// committed() then tells that the command under test did wait.
//
//     CommitWhileWaited anotherProgram(db->path(), {"DELETE FROM SPIR WHERE SPIRID = 7"});
//     ... the command, whose write waits, then goes on after the delete ...
//     EXPECT_TRUE(anotherProgram.committed());
class CommitWhileWaited final : public db::LockWaitObserver {
public:
    CommitWhileWaited(const QString& path, const QStringList& statements) : m_lock(path, HeldWriteLock::Reserved)
    {
        for (const QString& sql : statements)
            m_lock.run(sql.toUtf8().constData());
        db::setLockWaitObserver(this);
    }
    ~CommitWhileWaited() override { db::setLockWaitObserver(nullptr); }
    CommitWhileWaited(const CommitWhileWaited&) = delete;
    CommitWhileWaited& operator=(const CommitWhileWaited&) = delete;

    bool committed() const { return m_committed; }

    bool waiting(int waitedMs) override
    {
        if (!m_committed) {
            m_lock.commit();
            m_committed = true;
        }
        return waitedMs < 5000;
    }
    void waitOver() override {}

private:
    HeldWriteLock m_lock;
    bool m_committed = false;
};

} // namespace quorvel::test
