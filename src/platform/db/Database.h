#pragma once

#include "platform/db/LegacyReader.h"
#include "platform/sys/FileStamp.h"

#include <QString>
#include <QVariant>
#include <concepts>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel::sys {
class FileLock;
}

namespace quorvel::db {

class Recordset;
class Workspace;

// The lock file beside a database file that every connection to it holds: beside the file that the
// path leads to, so that every name of the file (a link, a linked folder, "..") finds one lock.
QString InUseLockPath(const QString& databasePath);

// True while a connection, of this program or another, has the file open as a database (its lock in
// use is held), and where that cannot be told: a file of that name is then not to be removed.
bool FileInUse(const QString& path);

// Raises the engine error (3050) of a lock that could not be taken (FileLock::Result::Refused or
// Unusable): it names the lock file and says what the user can do.
[[noreturn]] void RaiseLockFailure(const sys::FileLock& lock);

// An open database: a native SQLite file, or a legacy Jet file read into memory (read-only).
// Held by std::shared_ptr; recordsets keep their database alive.
//
// Every connection to a file holds a lock on a file beside it (".<file name>.inuse"), shared with the
// other connections that have the file open, of this program or of another, of this user or of another,
// on this machine or over a share. Work that replaces the file (a compaction, a conversion) takes that
// lock for its connection alone and is refused while any other connection has the file open; a
// connection opened meanwhile waits, as a statement waits for another program's write (LockWait.h), and
// then opens the new file as what it is then. An open goes on without the lock only where no program
// could take it alone either (a read-only file system or folder); where the lock cannot be taken
// otherwise, the open is refused (3050).
class Database : public std::enable_shared_from_this<Database> {
public:
    // Opens an existing file. A legacy Jet file is recognised by its header, read once the lock is
    // taken, and opened read-only.
    // Errors: 3024 missing file, 3051 read-only or locked file, 3343 unrecognised format, 3049 damaged
    // file, 3187 (busy) the file taken alone by another connection for longer than the open could wait,
    // 3050 the lock beside the file cannot be taken (RaiseLockFailure).
    static std::shared_ptr<Database> open(const QString& path, bool readOnly = false);
    // Another connection to this native database's file, for work beside a transaction of this one
    // (it sees what is committed). Opened by the engine alone: a file opened and closed by other code
    // of the process gives up the locks that the process's connections hold on it.
    std::shared_ptr<Database> openAnother(bool readOnly) const;
    // Creates a new, empty native file; 3204 when the file exists.
    static std::shared_ptr<Database> create(const QString& path);

    // How long a statement waits for a lock held by another connection (milliseconds).
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();

    // True while a statement of this connection waits for another connection's lock (db/LockWait.h):
    // no other statement may start on it then. One that tries raises 3188 (requireNoWait) and touches
    // nothing of the engine; work that can wait reads after the wait.
    bool statementWaiting() const { return m_waiting; }
    // Raises 3188 while a statement of this connection waits. The layer's statement runners call it
    // before they touch the engine (handle() does).
    void requireNoWait() const;

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const { return m_path; }
    // "4.0" for the native format and Jet 4 files, "3.0" for Jet 3 files.
    QString version() const { return m_version; }
    bool isLegacy() const { return m_legacy; }
    // Of a legacy file: whether the file at the path is the one read into memory at the open, unwritten
    // since (its size, the times of its last write and of its last change the same, and the open's
    // reading taken after the step of those times: sys::FileStamp), so that what was read stands for it.
    bool legacyFileUnchanged() const;
    // Of a legacy file: what its open read, where that reading vouches for the file.
    const std::optional<JetReading>& legacyReading() const { return m_legacyRead; }
    bool isReadOnly() const { return m_readOnly; }
    bool isOpen() const { return m_db != nullptr; }
    // Closes the connection and lets the lock beside the file go.
    void close();
    // Closes the connection and hands over its lock beside the file (held alone after takeAlone()),
    // for work that replaces the file with this object closed; none for a file without one.
    std::unique_ptr<sys::FileLock> closeHoldingFile();

    // Runs SQL text. With failOnError a refused statement raises and changes nothing; without it the
    // rows the engine refuses are skipped and recordsAffected() tells how many went through.
    // (A template, so that a braced list of one parameter, execute(sql, {id}), binds as parameters.)
    void execute(const QString& sql) { executeText(sql, true); }
    void execute(const QString& sql, std::same_as<bool> auto failOnError) { executeText(sql, failOnError); }
    // Runs one statement with bound parameters ("?" placeholders); raises on failure.
    void execute(const QString& sql, const QVariantList& params);
    int recordsAffected() const { return m_recordsAffected; }
    qint64 lastInsertId() const;

    // Reads the rows of a query (or of a table given by its name alone) into a recordset.
    Recordset openRecordset(const QString& sql, const QVariantList& params = {});

    // Writes a compacted copy of the database (of a legacy one, what its open read) to target, a new file
    // that only its maker may read and write (the caller gives it the access it is to have); 3204 when
    // target exists, InTheWay where a link or another file lies there. `made`: the empty file the caller
    // made at target, which the copy goes into (never a file that the name leads to meanwhile).
    void compactInto(const QString& target, int made = -1);

    // Takes the file for this connection alone, without waiting: false when another connection has it
    // open (or no program can take it alone: a read-only file system); the connection keeps its lock
    // shared all along. Raises 3050 where this user cannot take the lock alone (RaiseLockFailure).
    // Until shareAgain() or replaceFile(), no other connection opens it.
    bool takeAlone();
    // Lets other connections open the file again after takeAlone().
    void shareAgain();
    // While the file is this connection's alone: closes the connection, runs `replace`, which puts
    // another file in the file's place, and opens the file again on this same object, so that whoever
    // holds the database goes on with the new file (statements prepared before raise 3420 when they
    // next run). When `replace` fails, the file as it is is opened again and the error raised. The
    // opening is tried again as long as a wait for another program's lock lasts; given up, the object
    // lets its lock go and stays closed for good: this and every later use raise 3420 with a text that
    // tells the user to start the program again.
    void replaceFile(const std::function<void()>& replace);
    // The file at the path is no longer the one the connection opened (another took its place meanwhile).
    bool fileReplaced() const;
    // Counts the openings of the file by this object: a statement prepared under another is stale.
    int generation() const { return m_generation; }
    // Raises 3420 unless the connection is open as it was at `generation`.
    void requireGeneration(int generation) const;

    // Current nesting of transactions begun through a Workspace (0: none).
    int transactionLevel() const { return m_transLevel; }

    // The connection, for the layer's own helpers.
    sqlite3* handle() const;
    // Raises the engine error for the connection's last failure.
    [[noreturn]] void raise(int code, const QString& sql = {}, const QString& object = {}) const;
    // Runs SQL without mapping through the statement cache; raises on failure.
    void exec(const QString& sql);

private:
    friend class Workspace;
    friend class Recordset;
    friend class Statement;
    Database() = default;
    // The engine's busy handler of the connection (the database is its user data).
    static int waitForLock(void* database, int count);
    static std::shared_ptr<Database> openNative(const QString& path, bool readOnly, bool create);
    // Opens the connection to the file at m_path (again); raises as open() does.
    void connect(bool create);
    // Closes the connection and keeps the lock beside the file.
    void disconnect();
    // Builds the object for the file at the path and takes its lock, waiting while another connection
    // holds it alone.
    static std::shared_ptr<Database> locked(const QString& path, bool readOnly);
    // Takes the lock beside the file shared, waiting while another connection holds it alone.
    void waitForSharedUse();
    // One try of it: false while another connection holds the lock alone; raises where it cannot be
    // taken. True also where no program can take it (no lock file can be made there).
    bool takeShared();
    // Takes the lock shared again where it is not held so, and opens the file at the path where the
    // connection is closed or the file replaced, as long as the wait lasts; given up: lost().
    void reopen();
    // Lets the lock go and keeps the object closed for good; every use raises 3420 with `reason`.
    [[noreturn]] void lost(const QString& reason);
    [[noreturn]] void raiseClosed() const;
    void configure();
    void executeText(const QString& sql, bool failOnError);
    sqlite3_stmt* cachedStatement(const QString& sql);
    // As cachedStatement, but nullptr when the engine refuses the text.
    sqlite3_stmt* tryCachedStatement(const QString& sql);
    // Remembers a text tryCachedStatement need not try again.
    void refuse(const QString& sql);
    // How openRecordset runs a text, worked out once per text.
    struct RecordsetPlan {
        QString text;      // the query as given, trimmed
        QString statement; // the text prepared
        QString table;     // the one table whose rowids it reads, or empty
    };
    RecordsetPlan recordsetPlan(const QString& sql);
    const RecordsetPlan* cachedPlan(const QString& sql) const;
    void rememberPlan(const QString& sql, const RecordsetPlan& plan);
    // The fields of a cached statement's rows as openRecordset names them, worked out once per
    // preparation of the statement.
    struct RecordsetShape;
    std::shared_ptr<const RecordsetShape> recordsetShape(sqlite3_stmt* stmt, int first);
    std::shared_ptr<const RecordsetShape> cachedShape(sqlite3_stmt* stmt) const;
    void rememberShape(sqlite3_stmt* stmt, std::shared_ptr<const RecordsetShape> shape);
    int runStatement(sqlite3_stmt* stmt, const QString& sql);
    // Raises the error of the statement's failed step (the statement reset), as runStatement does.
    [[noreturn]] void stepFailed(sqlite3_stmt* stmt, const QString& sql);
    void executeSkippingRefused(const QString& sql);
    void executeSkippingRefusedReferences(const QString& sql, const QString& table, bool insert);
    void clearCache();
    class Error referenceError(const QString& sql);

    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_version = QStringLiteral("4.0");
    bool m_legacy = false;
    bool m_readOnly = false;
    int m_recordsAffected = 0;
    int m_transLevel = 0;
    bool m_waiting = false;   // a statement of the connection is in waitForLock
    qint64 m_waitStarted = 0; // when its wait began (milliseconds of a steady clock)
    std::unique_ptr<sys::FileLock> m_inUse;
    struct stat m_opened {};  // the file the connection opened
    std::optional<JetReading> m_legacyRead; // of the legacy file, where the reading vouches for it
    int m_generation = 0;
    QString m_lost; // why the object stays closed for good (reopen)
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

} // namespace quorvel::db
