#include "platform/db/Database.h"

#include "platform/db/DatabaseCache.h"
#include "platform/db/EngineFiles.h"
#include "platform/db/Error.h"
#include "platform/db/LegacyReader.h"
#include "platform/db/Like.h"
#include "platform/db/LockWait.h"
#include "platform/db/Recordset.h"
#include "platform/db/Values.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/ReplacedFile.h"
#include "platform/sys/SharedFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quorvel::db {

void Database::Cache::writePending(sqlite3* db)
{
    static const char sql[] = "UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return; // tried again before the next statement
    }
    const QByteArray table = pending->table.toUtf8();
    sqlite3_bind_int64(stmt, 1, pending->number);
    sqlite3_bind_text(stmt, 2, table.constData(), int(table.size()), SQLITE_TRANSIENT);
    const bool written = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    if (written)
        pending.reset();
}

namespace {

std::atomic<int> g_busyTimeout{5000};
std::atomic<LockWaitObserver*> g_observer{nullptr};
// The observer was told of the wait of this thread's statement, and not yet of its end.
thread_local bool t_observed = false;

qint64 steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

namespace {

// One more wait for another connection's lock: the wait began at `started` (set at the first, count
// 0) and has been waited `count` times. At most as long as the busy timeout says when it waits (so a
// changed timeout holds for the connections already open too); short sleeps first, then longer ones,
// as the engine's own busy timeout does. With an observer, the observer says how long. False: the
// wait is given up.
bool waitOnce(qint64& started, int count)
{
    static constexpr int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int known = int(std::size(delays));
    if (LockWaitObserver* observer = g_observer.load()) {
        const qint64 now = steadyMilliseconds();
        if (count == 0)
            started = now;
        t_observed = true;
        const qint64 waited = now - started;
        if (!observer->waiting(int(std::min<qint64>(waited, std::numeric_limits<int>::max()))))
            return false;
        sqlite3_sleep(delays[std::min(count, known - 1)]);
        return true;
    }
    int slept = 0;
    for (int i = 0; i < std::min(count, known); ++i)
        slept += delays[i];
    const int delay = delays[std::min(count, known - 1)];
    if (count > known)
        slept += (count - known) * delay;
    const int timeout = g_busyTimeout.load();
    if (slept >= timeout)
        return false;
    sqlite3_sleep(std::min(delay, timeout - slept));
    return true;
}

} // namespace

// The engine calls it for every lock it may wait for; where waiting could deadlock (a read lock held
// while asking for the write lock) it does not, and the statement fails at once: transactions take
// their write lock first (Workspace). The engine's wait is not reentrant: while it runs, the
// connection refuses every other statement (requireNoWait).
int Database::waitForLock(void* database, int count)
{
    Database& db = *static_cast<Database*>(database);
    db.m_waiting = true;
    const auto done = qScopeGuard([&db] { db.m_waiting = false; });
    return waitOnce(db.m_waitStarted, count) ? 1 : 0;
}

namespace {

QByteArray readHeader(const QString& path)
{
    const int fd = sys::RetryingOnSignal(
        [&] { return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
    if (fd < 0)
        throw fileError(errno, path, Error(err::CannotOpenForWriting, errorText(err::CannotOpenForWriting, path)));
    QByteArray header(100, '\0');
    const ssize_t got = sys::RetryingOnSignal([&] { return int(::pread(fd, header.data(), size_t(header.size()), 0)); });
    ::close(fd);
    header.truncate(got < 0 ? 0 : int(got));
    return header;
}

// A native file shorter than the pages its header counts has been cut off.
bool truncated(const QByteArray& header, qint64 fileSize)
{
    if (header.size() < 100)
        return true;
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    const quint32 pageSize = qFromBigEndian<quint16>(h + 16) == 1 ? 65536 : qFromBigEndian<quint16>(h + 16);
    const quint32 pageCount = qFromBigEndian<quint32>(h + 28);
    const bool countValid = qFromBigEndian<quint32>(h + 24) == qFromBigEndian<quint32>(h + 92);
    return countValid && pageCount > 0 && fileSize < qint64(pageSize) * pageCount;
}

// Write permission as the file's attributes give it (also for a privileged user).
bool writable(const QFileInfo& info)
{
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

} // namespace

bool IsDml(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    const QStringView word = QStringView(sql).mid(i, 7);
    for (const char* verb : {"INSERT", "UPDATE", "DELETE", "REPLACE"})
        if (word.startsWith(QLatin1String(verb), Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {

QString errorMessage(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

void setLockWaitObserver(LockWaitObserver* observer)
{
    g_observer = observer;
}

void endLockWait()
{
    if (!std::exchange(t_observed, false))
        return;
    if (LockWaitObserver* observer = g_observer.load())
        observer->waitOver();
}

FileKind fileKindOf(const QByteArray& header)
{
    if (header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileKind::Native;
    const QByteArray id = header.mid(4, 15);
    if (id == "Standard Jet DB" || id == "Standard ACE DB")
        return header.size() > 0x14 && header.at(0x14) == 0 ? FileKind::Jet3 : FileKind::Jet4;
    return FileKind::Unknown;
}

void Database::setBusyTimeout(int milliseconds)
{
    g_busyTimeout = milliseconds;
}

int Database::busyTimeout()
{
    return g_busyTimeout;
}

namespace {

// Set once, before the first connection. A savepoint's journal (each row of an import has one) and a
// statement's are kept in memory up to this size, then moved to a temporary file. SQLite's own 64 KiB
// is less than an imported row often touches, and then every page of the batch's rows went to the file
// (the import took about 1.5 times as long). The size cannot be larger: SQLite moves the journal to its
// file with one write per block of this size, the file layer writes at most 128 KiB - 1 bytes in one
// call, and a larger block made the statement fail as if the disk were full (SQLITE_FULL).
constexpr int kJournalInMemory = 128 * 1024 - 1;

void configureEngine()
{
    [[maybe_unused]] static const int configured = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kJournalInMemory);
    InstallEngineFiles();
}

// The refusal of a database file of several names; `notUndone`: why a save that a killed program left
// beside it could not be undone.
QString SeveralNamesRefusal(const QString& path, quint64 names, const QString& notUndone)
{
    const QString journal = sys::FileBehind(path) + QStringLiteral("-journal");
    if (notUndone.isEmpty() || QFileInfo(journal).size() == 0)
        return sys::SeveralNamesText(path, names,
                                     QStringLiteral("programs that open it under different names do not see each "
                                                    "other, and a save under one name could undo what was saved "
                                                    "under another"));
    return QStringLiteral("The file %1 has %2 hard links (names of one file), and '%3' holds a save that a program did "
                          "not finish, which could not be undone: %4 Do not copy the file or remove anything beside "
                          "it yet: remove its other names, then open the database once, which undoes the save.")
        .arg(path)
        .arg(names)
        .arg(journal, notUndone);
}

} // namespace

std::shared_ptr<Database> Database::open(const QString& path, bool readOnly)
{
    if (path.isEmpty() || !QFileInfo::exists(path) || QFileInfo(path).isDir())
        throw Error(err::FileNotFound, errorText(err::FileNotFound, path));
    // The lock first, then the file's kind: a file that another program converted or compacted while
    // this one waited is opened as what it is now.
    std::shared_ptr<Database> db = locked(path, readOnly);
    const QFileInfo info(path);
    const QByteArray header = readHeader(path);
    switch (fileKindOf(header)) {
    case FileKind::Native:
        if (struct stat file; ::stat(QFile::encodeName(path).constData(), &file) == 0 && file.st_nlink > 1) {
            // Each name would have a lock and a journal of its own. The refusal says to copy the file: a save
            // that a killed program left beside this name is undone first, so that the copy holds none of
            // it; where it cannot be, the refusal says to copy nothing yet.
            QString notUndone = readOnly ? QStringLiteral("it is opened to read only.") : QString();
            if (!readOnly)
                try {
                    db->connect(false);
                } catch (const Error& e) {
                    notUndone = e.description();
                }
            db->disconnect();
            throw Error(err::CannotUseFile, SeveralNamesRefusal(path, file.st_nlink, notUndone));
        }
        // With a journal left by a crash SQLite rolls the file back first; only a file without one is cut off.
        if (truncated(header, info.size()) &&
            QFileInfo(sys::FileBehind(path) + QStringLiteral("-journal")).size() == 0)
            throw Error(err::CorruptFile, errorText(err::CorruptFile, path));
        if (!readOnly && !writable(info))
            throw Error(err::CannotOpenForWriting, errorText(err::CannotOpenForWriting, path));
        db->connect(false);
        return db;
    case FileKind::Jet3:
    case FileKind::Jet4: {
        // Read into memory, but open all the same: its conversion replaces the file.
        db->m_legacy = true;
        db->m_readOnly = true;
        if (sqlite3_open_v2(":memory:", &db->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw Error(3035, errorText(3035));
        db->configure();
        // A reading that does not vouch for the file leaves it to be read again by a conversion.
        const JetReading read = readJetFile(path, db->m_db, DoubtfulTimes::Note);
        db->m_version = read.jet3 ? QStringLiteral("3.0") : QStringLiteral("4.0");
        db->m_opened.st_dev = read.stamp.device;
        db->m_opened.st_ino = read.stamp.inode;
        if (read.vouched)
            db->m_legacyRead = read;
        db->exec(QStringLiteral("PRAGMA query_only = ON"));
        return db;
    }
    case FileKind::Unknown: break;
    }
    throw Error(err::UnrecognizedFormat, errorText(err::UnrecognizedFormat, path));
}

std::shared_ptr<Database> Database::openAnother(bool readOnly) const
{
    if (m_legacy)
        throw Error(err::CannotOpenForWriting, errorText(err::CannotOpenForWriting, m_path));
    return openNative(m_path, readOnly || m_readOnly, false);
}

std::shared_ptr<Database> Database::create(const QString& path)
{
    if (QFileInfo::exists(path))
        throw Error(err::DatabaseExists, errorText(err::DatabaseExists, path));
    if (path.isEmpty() || !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw Error(3044, QStringLiteral("'%1' isn't a valid path.").arg(path));
    auto db = openNative(path, false, true);
    // Write the first page now, so that the new file is a database file from the start.
    db->exec(QStringLiteral("PRAGMA user_version = 1"));
    db->exec(QStringLiteral("PRAGMA user_version = 0"));
    return db;
}

QString InUseLockPath(const QString& databasePath)
{
    return sys::LockPathBeside(databasePath, QStringLiteral(".inuse"));
}

bool FileInUse(const QString& path)
{
    sys::FileLock probe(InUseLockPath(path), path);
    const sys::FileLock::Result result = probe.tryLock(sys::FileLock::Mode::Alone);
    return result != sys::FileLock::Result::Locked && result != sys::FileLock::Result::Unavailable;
}

void RaiseLockFailure(const sys::FileLock& lock)
{
    using Refusal = sys::FileLock::Refusal;
    const QString start = QStringLiteral("Could not lock file '") + lock.path() + QStringLiteral("'. ");
    switch (lock.refusal()) {
    case Refusal::None: break;
    case Refusal::NotPermitted: {
        const sys::FileLock::Blocker& blocker = lock.blocker();
        const QString owner = sys::UserName(blocker.owner);
        QString what;
        if (blocker.held == true)
            what = QStringLiteral("It belongs to the user %1, you may not read it, and a program has the database open "
                                  "with it. Try again when no program has the database open, or ask the user %1 or "
                                  "whoever manages the folder to let every user of the database read and write it.")
                       .arg(owner);
        else if (blocker.onlyOwnersRemove || blocker.held == false) {
            std::optional<sys::OnlyOwnersRemove> only;
            if (blocker.onlyOwnersRemove)
                only = sys::OnlyOwnersRemove{blocker.owner, blocker.folderOwner};
            what = QStringLiteral("It belongs to the user %1, and you may not use it, but no program has the database "
                                  "open. %2, and try again.")
                       .arg(owner, sys::AskToRemoveText(blocker.owner, only));
        } else
            what = QStringLiteral("It belongs to the user %1, and you may not use it; whether a program has the "
                                  "database open cannot be seen there. Ask the user %1 to remove it once no program "
                                  "has the database open, or to let every user of the database read and write it, "
                                  "and try again.")
                       .arg(owner);
        throw Error(err::CannotLockFile, start + what);
    }
    case Refusal::FolderNotWritable:
        throw Error(err::CannotLockFile,
                    start + QStringLiteral("You may not make files in the database's folder. Ask whoever manages the "
                                           "folder to let every user of the database write there, and try again."));
    case Refusal::NoSpace:
        throw Error(err::CannotLockFile,
                    start + QStringLiteral("The disk, or your share of it, is full. Make room there and try again."));
    case Refusal::NoLockService:
        throw Error(err::CannotLockFile,
                    start + QStringLiteral("The file system there gives no locks. Ask whoever manages the folder to "
                                           "turn file locking on, and try again."));
    case Refusal::TooManyFiles:
        throw Error(err::CannotLockFile,
                    start + QStringLiteral("Too many files are open. Close other programs or windows, and try again."));
    case Refusal::Other:
        throw Error(err::CannotLockFile,
                    start + QStringLiteral("The system says: %1. Try again; if it fails again, ask whoever manages "
                                           "the folder.")
                                .arg(QString::fromLocal8Bit(std::strerror(lock.systemError()))));
    }
    throw Error(err::CannotLockFile, start + sys::InTheWayText(lock.path()));
}

std::shared_ptr<Database> Database::locked(const QString& path, bool readOnly)
{
    std::shared_ptr<Database> db(new Database);
    db->m_cache = std::make_unique<Cache>();
    db->m_path = path;
    db->m_readOnly = readOnly;
    configureEngine();
    // The lock first: a file opened after it is not replaced while the connection lives.
    db->m_inUse = std::make_unique<sys::FileLock>(InUseLockPath(path), path);
    db->waitForSharedUse();
    return db;
}

std::shared_ptr<Database> Database::openNative(const QString& path, bool readOnly, bool create)
{
    std::shared_ptr<Database> db = locked(path, readOnly);
    db->connect(create);
    return db;
}

bool Database::takeShared()
{
    switch (m_inUse->tryLock(sys::FileLock::Mode::Shared)) {
    case sys::FileLock::Result::Locked:
    // No lock file can be made there: the file is opened as in a read-only folder, where no other
    // program can take it alone either.
    case sys::FileLock::Result::Unavailable: return true;
    case sys::FileLock::Result::Unusable:
    case sys::FileLock::Result::Refused: RaiseLockFailure(*m_inUse);
    case sys::FileLock::Result::HeldElsewhere: break;
    }
    return false;
}

void Database::waitForSharedUse()
{
    const auto observed = qScopeGuard([] { endLockWait(); });
    qint64 started = 0;
    for (int count = 0;; ++count) {
        if (takeShared())
            return;
        m_waiting = true;
        const auto done = qScopeGuard([this] { m_waiting = false; });
        if (!waitOnce(started, count))
            throw Error(err::ReadLocked, errorText(err::ReadLocked), true);
    }
}

void Database::connect(bool create)
{
    // A connection is used by the one thread that runs the program's windows: the engine need not take a
    // mutex of the connection around each call (bind, step, reset), which saves are made of by the thousand.
    int flags = (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const Error error = m_db ? mapEngineError(m_db, {}, m_path) : mapSqliteError(rc, {}, {}, m_path);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw error;
    }
    try {
        configure();
        // Reading the schema proves the file is a database and that no one holds it exclusively.
        exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const Error& e) {
        disconnect();
        // Another program writing is not a read-only file: its busy error goes to the caller as it is.
        if ((e.number() == err::Locked && !e.busy()) || e.number() == err::ReadOnlyDatabase)
            throw Error(err::CannotOpenForWriting, errorText(err::CannotOpenForWriting, m_path));
        if (e.number() == err::UnrecognizedFormat || e.number() == err::CorruptFile)
            throw Error(e.number(), errorText(e.number(), m_path));
        throw;
    }
    if (::stat(QFile::encodeName(m_path).constData(), &m_opened) != 0)
        m_opened = {};
    ++m_generation;
}

bool Database::fileReplaced() const
{
    struct stat file;
    return ::stat(QFile::encodeName(m_path).constData(), &file) != 0 || !sys::SameFile(file, m_opened);
}

bool Database::legacyFileUnchanged() const
{
    const std::optional<sys::FileStamp> now = m_legacy && m_legacyRead ? sys::FileStamp::at(m_path) : std::nullopt;
    return now && now->sameAs(m_legacyRead->stamp);
}

bool Database::takeAlone()
{
    if (!m_inUse || !m_inUse->isLocked())
        return false;
    switch (m_inUse->tryLock(sys::FileLock::Mode::Alone)) {
    case sys::FileLock::Result::Locked: return true;
    case sys::FileLock::Result::Unavailable: return false;
    case sys::FileLock::Result::Unusable:
    case sys::FileLock::Result::Refused: RaiseLockFailure(*m_inUse);
    case sys::FileLock::Result::HeldElsewhere: break;
    }
    // Refused, the lock stays shared. Only a program of an earlier version, which locks the file with
    // flock() alone, can have taken it alone at that moment: after that one, the connection goes on
    // with the file as it is then.
    if (!m_inUse->isLocked())
        reopen();
    return false;
}

void Database::shareAgain()
{
    if (m_inUse && m_inUse->isLocked() && m_inUse->mode() == sys::FileLock::Mode::Alone &&
        m_inUse->tryLock(sys::FileLock::Mode::Shared) != sys::FileLock::Result::Locked)
        reopen();
}

void Database::replaceFile(const std::function<void()>& replace)
{
    if (!m_inUse || !m_inUse->isLocked() || m_inUse->mode() != sys::FileLock::Mode::Alone)
        throw std::logic_error("Database::replaceFile without the file alone");
    disconnect();
    std::exception_ptr failed;
    try {
        replace();
    } catch (...) {
        failed = std::current_exception();
    }
    // Shared again before the file is opened: another connection that takes the file alone in between
    // replaces it before this one opens it, never after.
    reopen();
    if (failed)
        std::rethrow_exception(failed);
}

void Database::reopen()
{
    const auto observed = qScopeGuard([] { endLockWait(); });
    qint64 started = 0;
    for (int count = 0;; ++count) {
        QString failure = errorText(err::ReadLocked);
        try {
            if (takeShared()) {
                // A legacy file stays read into memory.
                if (m_legacy || (m_db && !fileReplaced()))
                    return;
                disconnect();
                connect(false);
                return;
            }
        } catch (const Error& e) {
            failure = e.description();
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        m_waiting = true;
        const auto done = qScopeGuard([this] { m_waiting = false; });
        if (!waitOnce(started, count))
            lost(failure);
    }
}

void Database::lost(const QString& reason)
{
    disconnect();
    m_inUse.reset();
    m_lost = QStringLiteral("The database '%1' could not be opened again: %2 Quit the program and start it again.")
                 .arg(m_path, reason);
    raiseClosed();
}

void Database::raiseClosed() const
{
    throw Error(err::ObjectInvalid, m_lost.isEmpty() ? errorText(err::ObjectInvalid) : m_lost);
}

void Database::configure()
{
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_handler(m_db, waitForLock, this);
    installJetLike(m_db);
    if (!m_readOnly) {
        // A transaction whose changed pages outgrow the page cache moves them into the file and keeps
        // every other program from reading until it commits. 32 MB hold the pages of a 30,000-line
        // import, which then keeps readers out only for its commit (SQLite's own 2 MB: about 2 s of
        // its 2.5 s); a larger cache took no less time and only more memory (64 MB: 131 MiB at the
        // peak of a 100,000-line import, 98 MiB with 32 MB). It grows only as far as it is used.
        exec(QStringLiteral("PRAGMA cache_size = -32768"));
    }
    exec(QStringLiteral("PRAGMA synchronous = FULL"));
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
}

Database::~Database()
{
    close();
}

void Database::clearCache()
{
    if (!m_cache)
        return;
    for (sqlite3_stmt* stmt : std::as_const(m_cache->statements))
        sqlite3_finalize(stmt);
    m_cache->statements.clear();
    m_cache->refused.clear();
    m_cache->plans.clear();
    m_cache->shapes.clear();
}

void Database::disconnect()
{
    if (!m_db)
        return;
    clearCache();
    m_cache->known.reset();
    m_cache->pending.reset(); // only taken inside a transaction, which closing gives up
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_transLevel = 0;
}

void Database::close()
{
    disconnect();
    // The last connection to the file takes away an empty journal (of no unfinished save) where it may, so
    // that a database that nobody has open keeps none beside it, and the next save's journal is made anew
    // with the database's group and mode as they are then.
    if (m_inUse && m_inUse->isLocked() && !m_legacy &&
        m_inUse->tryLock(sys::FileLock::Mode::Alone) == sys::FileLock::Result::Locked) {
        const QString journal = sys::FileBehind(m_path) + QStringLiteral("-journal");
        const sys::Folder folder = sys::Folder::holding(journal);
        const QString name = QFileInfo(journal).fileName();
        struct stat left;
        if (folder.stat(name, left) && S_ISREG(left.st_mode) && left.st_size == 0)
            folder.remove(name);
    }
    m_inUse.reset();
}

std::unique_ptr<sys::FileLock> Database::closeHoldingFile()
{
    disconnect();
    return std::move(m_inUse);
}

void Database::requireGeneration(int generation) const
{
    if (!m_db)
        raiseClosed();
    if (generation != m_generation)
        throw Error(err::ObjectInvalid, errorText(err::ObjectInvalid));
}

void Database::requireNoWait() const
{
    if (m_waiting)
        throw Error(err::LockedBySession, errorText(err::LockedBySession));
}

sqlite3* Database::handle() const
{
    if (!m_db)
        raiseClosed();
    requireNoWait();
    // Whatever runs now may read or change the sequences: an AutoNumber taken but not written yet
    // is written first, and what the adding recordset knew of its table no longer holds.
    m_cache->known.reset();
    if (m_cache->pending)
        m_cache->writePending(m_db);
    return m_db;
}

void Database::raise(int code, const QString& sql, const QString& object) const
{
    if (code == sqlite3_extended_errcode(m_db))
        throw mapEngineError(m_db, sql, object);
    throw mapSqliteError(code, errorMessage(m_db), sql, object);
}

void Database::exec(const QString& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &message);
    endLockWait();
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        raise(sqlite3_extended_errcode(m_db), sql);
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(handle());
}

sqlite3_stmt* Database::cachedStatement(const QString& sql)
{
    sqlite3* db = handle();
    if (sqlite3_stmt* stmt = m_cache->statements.value(sql)) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return stmt;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int prepared =
        sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    endLockWait();
    if (prepared != SQLITE_OK)
        raise(sqlite3_extended_errcode(db), sql);
    if (!stmt) // only blanks or comments
        throw Error(err::SyntaxError, errorText(err::SyntaxError, sql));
    if (m_cache->statements.size() >= 200)
        clearCache();
    m_cache->statements.insert(sql, stmt);
    return stmt;
}

sqlite3_stmt* Database::tryCachedStatement(const QString& sql)
{
    if (m_cache->refused.contains(sql))
        return nullptr;
    try {
        return cachedStatement(sql);
    } catch (const Error&) {
        return nullptr;
    }
}

const Database::RecordsetPlan* Database::cachedPlan(const QString& sql) const
{
    const auto found = m_cache->plans.constFind(sql);
    return found == m_cache->plans.cend() ? nullptr : &*found;
}

void Database::rememberPlan(const QString& sql, const RecordsetPlan& plan)
{
    if (m_cache->plans.size() >= 200)
        m_cache->plans.clear();
    m_cache->plans.insert(sql, plan);
}

std::shared_ptr<const Database::RecordsetShape> Database::cachedShape(sqlite3_stmt* stmt) const
{
    return m_cache->shapes.value(stmt);
}

void Database::rememberShape(sqlite3_stmt* stmt, std::shared_ptr<const RecordsetShape> shape)
{
    m_cache->shapes.insert(stmt, std::move(shape));
}

void Database::refuse(const QString& sql)
{
    if (m_cache->refused.size() >= 200)
        m_cache->refused.clear();
    m_cache->refused.insert(sql);
}

// The engine error of a refused reference, naming the table concerned: deleting or changing a row that
// other rows refer to names a referring table (3200); an insert or change that refers to a missing row
// names the table referred to (3201).
Error Database::referenceError(const QString& sql)
{
    static const QRegularExpression target(
        QStringLiteral("^\\s*(?:(DELETE)\\s+FROM|(UPDATE)(?:\\s+OR\\s+\\w+)?|INSERT\\s+(?:OR\\s+\\w+\\s+)?INTO)\\s+"
                       "(?:\\[([^\\]]+)\\]|\"([^\"]+)\"|([\\w$]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = target.match(sql);
    const QString table = m.captured(3) + m.captured(4) + m.captured(5);
    auto first = [&](const QString& query) {
        sqlite3_stmt* stmt = cachedStatement(query);
        bindValue(stmt, 1, table);
        QString name;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_reset(stmt);
        return name;
    };
    if (!m.captured(1).isEmpty() || !m.captured(2).isEmpty()) {
        const QString child =
            first(QStringLiteral("SELECT m.name FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                                 "WHERE m.type = 'table' AND f.\"table\" = ? COLLATE NOCASE ORDER BY m.rowid"));
        if (!m.captured(1).isEmpty() || !child.isEmpty())
            return Error(err::RecordReferenced, errorText(err::RecordReferenced, child));
    }
    const QString parent = m.hasMatch()
                               ? first(QStringLiteral("SELECT \"table\" FROM pragma_foreign_key_list(?) ORDER BY id"))
                               : QString();
    return Error(err::RelatedRecordRequired, errorText(err::RelatedRecordRequired, parent));
}

int Database::runStatement(sqlite3_stmt* stmt, const QString& sql)
{
    requireNoWait();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    endLockWait();
    if (rc != SQLITE_DONE)
        stepFailed(stmt, sql);
    const int changed = IsDml(sql) ? sqlite3_changes(m_db) : 0;
    sqlite3_reset(stmt);
    return changed;
}

void Database::stepFailed(sqlite3_stmt* stmt, const QString& sql)
{
    const int code = sqlite3_extended_errcode(m_db);
    const Error error = mapEngineError(m_db, sql);
    sqlite3_reset(stmt);
    if (code == SQLITE_CONSTRAINT_FOREIGNKEY)
        throw referenceError(sql);
    throw error;
}

void Database::executeText(const QString& sql, bool failOnError)
{
    sqlite3* db = handle();
    m_recordsAffected = 0;
    if (!failOnError) {
        executeSkippingRefused(sql);
        return;
    }
    const QByteArray text = sql.toUtf8();
    const char* rest = text.constData();
    const char* end = rest + text.size();
    int total = 0;
    while (rest < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        const int prepared = sqlite3_prepare_v2(db, rest, int(end - rest), &stmt, &tail);
        endLockWait();
        if (prepared != SQLITE_OK)
            raise(sqlite3_extended_errcode(db), sql);
        if (!stmt)
            break;
        const QString one = QString::fromUtf8(rest, tail - rest);
        try {
            total += runStatement(stmt, one);
        } catch (...) {
            sqlite3_finalize(stmt);
            throw;
        }
        sqlite3_finalize(stmt);
        rest = tail;
    }
    m_recordsAffected = total;
}

// Runs an INSERT or UPDATE OR IGNORE, then takes back the rows whose references the engine refuses:
// a new row that refers to a missing row goes again, a changed row that refers to a missing row, or
// whose old key other rows still refer to, gets its old values back. The references are checked
// after the statement (deferred) and the rows concerned are found by the engine's reference check.
void Database::executeSkippingRefusedReferences(const QString& sql, const QString& table, bool insert)
{
    const QString t = QStringLiteral("main.") + quotedName(table);
    exec(QStringLiteral("CREATE TEMP TABLE q_touched (r INTEGER PRIMARY KEY)"));
    if (insert) {
        exec(QStringLiteral("CREATE TEMP TRIGGER q_touch AFTER INSERT ON ") + t +
             QStringLiteral(" BEGIN INSERT OR IGNORE INTO q_touched VALUES (new.rowid); END"));
    } else {
        exec(QStringLiteral("CREATE TEMP TABLE q_old AS SELECT rowid AS q_rowid, * FROM ") + t +
             QStringLiteral(" WHERE 0"));
        exec(QStringLiteral("CREATE TEMP TRIGGER q_touch BEFORE UPDATE ON ") + t +
             QStringLiteral(" BEGIN INSERT INTO q_old SELECT rowid, * FROM ") + t +
             QStringLiteral(" WHERE rowid = old.rowid AND old.rowid NOT IN (SELECT r FROM temp.q_touched); "
                            "INSERT OR IGNORE INTO q_touched VALUES (old.rowid); END"));
    }
    exec(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    execute(sql, true);
    int affected = m_recordsAffected;
    exec(QStringLiteral("DROP TRIGGER temp.q_touch"));

    // The rows of the table that refer to a missing row.
    const QString ownViolations = QStringLiteral("SELECT rowid FROM pragma_foreign_key_check(%1) INTERSECT "
                                                 "SELECT r FROM temp.q_touched")
                                      .arg(quotedText(table));
    int taken = 0;
    if (insert) {
        // A removed row can leave others of the statement without the row they refer to: repeat.
        for (int removed = -1; removed != 0; taken += removed) {
            exec(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE rowid IN (") + ownViolations +
                 QLatin1Char(')'));
            removed = sqlite3_changes(m_db);
        }
    } else {
        QStringList columns;
        for (Recordset rs = openRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}); !rs.eof();
             rs.moveNext())
            columns.append(quotedName(rs.field(0).toString()));
        const QString list = columns.join(QLatin1String(", "));
        const QString restore =
            QStringLiteral("UPDATE ") + t + QStringLiteral(" SET (") + list + QStringLiteral(") = (SELECT ") + list +
            QStringLiteral(" FROM temp.q_old o WHERE o.q_rowid = ") + t + QStringLiteral(".rowid) WHERE rowid IN (%1)");
        // Rows of other tables (or of this one) that refer by a single column to an old key of a changed row.
        QStringList referred;
        for (Recordset rs = openRecordset(
                 QStringLiteral(
                     "SELECT m.name, f.id, f.\"from\", coalesce(f.\"to\", (SELECT name FROM pragma_table_info(?1) "
                     "WHERE pk = 1)) FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                     "WHERE m.type = 'table' AND f.\"table\" = ?1 COLLATE NOCASE AND f.seq = 0"),
                 {table});
             !rs.eof(); rs.moveNext()) {
            const QString child = rs.field(0).toString();
            referred.append(
                QStringLiteral("SELECT o.q_rowid FROM temp.q_old o WHERE o.%1 IN (SELECT c.%2 FROM main.%3 c "
                               "WHERE c.rowid IN (SELECT rowid FROM pragma_foreign_key_check(%4) WHERE fkid = %5))")
                    .arg(quotedName(rs.field(3).toString()), quotedName(rs.field(2).toString()), quotedName(child),
                         quotedText(child), rs.field(1).toString()));
        }
        QString violating = ownViolations;
        for (const QString& r : std::as_const(referred))
            violating += QStringLiteral(" UNION ") + r;
        QSet<qint64> restored;
        for (bool again = true; again;) {
            again = false;
            for (Recordset rs = openRecordset(violating); !rs.eof(); rs.moveNext())
                again |= !restored.contains(rs.field(0).toLongLong());
            if (!again)
                break;
            for (Recordset rs = openRecordset(violating); !rs.eof(); rs.moveNext())
                restored.insert(rs.field(0).toLongLong());
            exec(restore.arg(violating));
        }
        taken = int(restored.size());
    }
    exec(QStringLiteral("DROP TABLE temp.q_touched"));
    if (!insert)
        exec(QStringLiteral("DROP TABLE temp.q_old"));
    exec(QStringLiteral("PRAGMA defer_foreign_keys = OFF"));
    m_recordsAffected = affected - taken;
}

// Without fail-on-error the engine skips the rows it refuses: unique, required and length rules by
// ignoring the row, references by taking back the rows that break them (INSERT, UPDATE) or by
// deleting row by row (DELETE).
void Database::executeSkippingRefused(const QString& sql)
{
    if (sqlite3_get_autocommit(handle())) {
        // A savepoint outside a transaction would begin one that reads before it writes.
        exec(BeginTransaction(*this));
        try {
            executeSkippingRefused(sql);
            exec(QStringLiteral("COMMIT"));
        } catch (...) {
            if (!sqlite3_get_autocommit(m_db))
                exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        return;
    }
    static const QRegularExpression insertOrUpdate(QStringLiteral("^(\\s*(?:INSERT|UPDATE))\\s+(?!OR\\b)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression target(
        QStringLiteral("^\\s*(?:(INSERT)\\s+(?:OR\\s+\\w+\\s+)?INTO|UPDATE(?:\\s+OR\\s+\\w+)?)\\s+"
                       "(?:\\[([^\\]]+)\\]|\"([^\"]+)\"|([\\w$]+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression deleteFrom(
        QStringLiteral("^\\s*DELETE\\s+(?:\\*\\s+)?FROM\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|[\\w$]+)(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    exec(QStringLiteral("SAVEPOINT q_skip"));
    auto undo = [this] { exec(QStringLiteral("ROLLBACK TO q_skip; RELEASE q_skip")); };
    try {
        execute(sql, true);
        exec(QStringLiteral("RELEASE q_skip"));
        return;
    } catch (const Error& e) {
        if (!sqlite3_get_autocommit(m_db))
            undo();
        const int n = e.number();
        const bool rowRefused = n == err::DuplicateKey || n == err::FieldRequired || n == err::FieldTooSmall ||
                                n == err::ZeroLengthString || n == err::ValidationRule || n == err::RecordReferenced ||
                                n == err::RelatedRecordRequired;
        if (!rowRefused)
            throw;
    }
    exec(QStringLiteral("SAVEPOINT q_skip"));
    try {
        const QRegularExpressionMatch del = deleteFrom.match(sql);
        if (insertOrUpdate.match(sql).hasMatch()) {
            QString ignoring = sql;
            ignoring.replace(insertOrUpdate, QStringLiteral("\\1 OR IGNORE "));
            const QRegularExpressionMatch m = target.match(sql);
            if (m.hasMatch())
                executeSkippingRefusedReferences(ignoring, m.captured(2) + m.captured(3) + m.captured(4),
                                                 !m.captured(1).isEmpty());
            else
                execute(ignoring, true);
        } else if (del.hasMatch()) {
            const QString table = del.captured(1);
            const Recordset keys = openRecordset(QStringLiteral("SELECT rowid FROM ") + table + del.captured(2));
            const QString one = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE rowid = ?");
            int deleted = 0;
            for (Recordset rs = keys; !rs.eof(); rs.moveNext()) {
                try {
                    execute(one, QVariantList{rs.field(0)});
                    deleted += m_recordsAffected;
                } catch (const Error& e) {
                    if (e.number() != err::RecordReferenced)
                        throw;
                }
            }
            m_recordsAffected = deleted;
        } else {
            execute(sql, true);
        }
        exec(QStringLiteral("RELEASE q_skip"));
    } catch (...) {
        if (!sqlite3_get_autocommit(m_db))
            undo();
        throw;
    }
}

QString BeginTransaction(const Database& db)
{
    // A transaction reads before it writes (whether a row exists, what to change). Begun deferred, its
    // first write would find another program's write lock and fail at once, without waiting: the
    // engine does not wait while it holds a read lock that the other program's commit waits for. So
    // the write lock is taken at the start, where waiting for it within the busy timeout is safe.
    return db.isReadOnly() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

void Database::execute(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* stmt = cachedStatement(sql);
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        throw Error(err::TooFewParameters, QStringLiteral("Too few parameters. Expected %1.").arg(expected));
    bindValues(stmt, params);
    m_recordsAffected = runStatement(stmt, sql);
}

void Database::compactInto(const QString& target, int made)
{
    // Made for its maker alone, whatever the umask: the rows go into it long before whoever asked for
    // the copy gives it the access it is to have, and a file that allowed more meanwhile could be
    // opened then and read later. The engine writes into that very file, never into what a name put
    // there meanwhile leads to.
    int fd = made;
    if (fd < 0) {
        const sys::Folder folder = sys::Folder::holding(target);
        fd = folder.open(QFileInfo(target).fileName(), O_RDWR | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno == EEXIST)
            throw Error(err::DatabaseExists, errorText(err::DatabaseExists, target));
        if (fd < 0 && sys::IsInTheWay(errno))
            throw sys::InTheWay(target);
    }
    const auto closed = qScopeGuard([&] {
        if (fd >= 0 && made < 0)
            ::close(fd);
    });
    const PinnedEngineFile pinned(target, fd);
    // A legacy file read into memory takes no changes; its copy changes nothing of it.
    if (m_legacy)
        exec(QStringLiteral("PRAGMA query_only = OFF"));
    const auto readOnlyAgain = qScopeGuard([&] {
        if (m_legacy && m_db)
            sqlite3_exec(m_db, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
    });
    sqlite3_stmt* stmt = cachedStatement(QStringLiteral("VACUUM INTO ?"));
    bindValue(stmt, 1, target);
    runStatement(stmt, QStringLiteral("VACUUM INTO ?"));
}

} // namespace quorvel::db
