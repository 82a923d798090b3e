#include "platform/db/EngineFiles.h"

#include "platform/sys/SharedFolder.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <sqlite3.h>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::db {

namespace {

using SystemOpen = int (*)(const char*, int, int);
using SystemUnlink = int (*)(const char*);

sqlite3_vfs* g_engineVfs = nullptr; // the file layer whose files this one opens
sqlite3_vfs g_vfs{};
SystemOpen g_systemOpen = nullptr;     // the engine's own open()
SystemUnlink g_systemUnlink = nullptr; // and unlink()

// Which file a journal was made for: the database's inode and, where the file system keeps it, the
// moment the inode was made, so that a later file that reuses the inode number is told apart. The
// device is kept but not compared: a share mounted again (after the crash that left the journal) may
// get another device number, and a journal lies in its database's folder, on its file system.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 bornSeconds = 0;
    quint32 bornNanoseconds = 0;
    bool bornKnown = false;

    bool sameFile(const FileIdentity& other) const
    {
        return inode == other.inode && (!bornKnown || !other.bornKnown ||
                                        (bornSeconds == other.bornSeconds && bornNanoseconds == other.bornNanoseconds));
    }
};

// What the engine opens on this thread now (SQLITE_OPEN_* flags), and whether that open was refused.
thread_local int t_opening = 0;
thread_local bool t_refused = false;
thread_local QString t_refusal;
thread_local QByteArray t_pinnedPath;
thread_local int t_pinnedFd = -1;
// Inside a call of this file layer (its opening, removing and syncing of files): only then do the
// engine's system calls take the shared folder's rules; a connection of the engine's own file layer
// ("unix") gets them as the engine ships them.
thread_local int t_inLayer = 0;
// The descriptor that the engine's open now got; the database a journal opened now belongs to.
thread_local int t_openedFd = -1;
struct HeldFile;
thread_local const HeldFile* t_journalsDatabase = nullptr;
// The journal that the engine closed last on this thread while it had other names: the engine's next
// removal of it empties it first.
thread_local QByteArray t_closedJournalPath;
thread_local struct stat t_closedJournal {};

struct InLayer {
    InLayer() { ++t_inLayer; }
    ~InLayer() { --t_inLayer; }
    InLayer(const InLayer&) = delete;
    InLayer& operator=(const InLayer&) = delete;
};

constexpr char kJournalSuffix[] = "-journal";

// The engine writes its journal's header in the first 28 bytes of the journal's first sector, pads the
// sector with zeros and never reads the padding back. Each journal that this layer makes carries there
// the identity of the database file that its pages come from (the file the engine holds open, whatever
// lies at its name by then), and that file's header as the save began, so that it is undone only into
// that file, or into a copy of it made together with the journal before the save changed its header.
constexpr qint64 kSectorSizeAt = 20; // of the engine's header
constexpr int kDatabaseHeader = 100;
constexpr qint64 kStampAt = 64;
constexpr char kStampTag[8] = {'Q', 'u', 'o', 'r', 'v', 'e', 'l', 1};
constexpr qint64 kStampEnd = kStampAt + 8 + 8 + 8 + 8 + 4 + 4 + kDatabaseHeader;
enum StampFlag : quint32 { BornKnown = 1, HeaderKnown = 2 };

// What a journal carries of its database.
struct Stamp {
    FileIdentity file;
    std::array<char, kDatabaseHeader> header{};
    bool headerKnown = false;
};

std::function<void()> g_beforeJournalNamed; // a moment that tests step into (EngineFilesSeam.h)

void refuse(const QString& why)
{
    t_refused = true;
    t_refusal = why;
}

std::optional<FileIdentity> identityOf(int folder, const char* path, int flags)
{
    struct statx found {};
    if (::statx(folder, path, flags, STATX_INO | STATX_BTIME, &found) != 0)
        return std::nullopt;
    FileIdentity identity;
    identity.device = (quint64(found.stx_dev_major) << 32) | found.stx_dev_minor;
    identity.inode = found.stx_ino;
    identity.bornKnown = (found.stx_mask & STATX_BTIME) != 0;
    if (identity.bornKnown) {
        identity.bornSeconds = found.stx_btime.tv_sec;
        identity.bornNanoseconds = found.stx_btime.tv_nsec;
    }
    return identity;
}

// Whether a write of the engine's is the first sector of its journal's header, with the padding as the
// engine writes it.
bool takesStamp(const void* data, int amount, sqlite3_int64 offset)
{
    const char* bytes = static_cast<const char*>(data);
    return offset == 0 && amount >= kStampEnd && qFromBigEndian<quint32>(bytes + kSectorSizeAt) >= kStampEnd &&
           std::all_of(bytes + kStampAt, bytes + kStampEnd, [](char byte) { return byte == 0; });
}

void putStamp(char* header, const Stamp& stamp)
{
    char* at = header + kStampAt;
    std::memcpy(at, kStampTag, sizeof kStampTag);
    qToBigEndian<quint64>(stamp.file.device, at + 8);
    qToBigEndian<quint64>(stamp.file.inode, at + 16);
    qToBigEndian<qint64>(stamp.file.bornSeconds, at + 24);
    qToBigEndian<quint32>(stamp.file.bornNanoseconds, at + 32);
    qToBigEndian<quint32>((stamp.file.bornKnown ? BornKnown : 0) | (stamp.headerKnown ? HeaderKnown : 0), at + 36);
    std::memcpy(at + 40, stamp.header.data(), stamp.header.size());
}

// The first bytes of a journal: the engine's header, and the stamp after it.
struct JournalHeader {
    char bytes[kStampEnd];
    int size;
    explicit JournalHeader(int fd)
        : size(sys::RetryingOnSignal([&] { return int(::pread(fd, bytes, sizeof bytes, 0)); }))
    {
    }
    // Written by the engine once the journal holds what undoes a save.
    bool engines() const
    {
        static constexpr unsigned char magic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
        return size >= int(sizeof magic) && std::memcmp(bytes, magic, sizeof magic) == 0;
    }
};

// What the journal carries of the database it was made for; none for a journal that this layer did not
// make (an earlier version's, another program's).
std::optional<Stamp> stampOf(const JournalHeader& journal)
{
    const char* header = journal.bytes;
    if (journal.size != int(sizeof journal.bytes) || qFromBigEndian<quint32>(header + kSectorSizeAt) < kStampEnd ||
        std::memcmp(header + kStampAt, kStampTag, sizeof kStampTag) != 0)
        return std::nullopt;
    const char* at = header + kStampAt;
    Stamp stamp;
    stamp.file.device = qFromBigEndian<quint64>(at + 8);
    stamp.file.inode = qFromBigEndian<quint64>(at + 16);
    stamp.file.bornSeconds = qFromBigEndian<qint64>(at + 24);
    stamp.file.bornNanoseconds = qFromBigEndian<quint32>(at + 32);
    const quint32 flags = qFromBigEndian<quint32>(at + 36);
    stamp.file.bornKnown = flags & BornKnown;
    stamp.headerKnown = flags & HeaderKnown;
    std::memcpy(stamp.header.data(), at + 40, stamp.header.size());
    return stamp;
}

// A journal that undoes a save in another file than the database that the engine has open: that one
// was put at the database's name after the save began.
QString madeForAnotherFile(const QString& journal, const struct stat& found)
{
    const std::optional<sys::OnlyOwnersRemove> owners = sys::OnlyOwnersMayRemove(journal, found);
    return QStringLiteral("'%1' holds the undoing of a save in another file than the database '%2' that lies there "
                          "now: that file was put at its name (moved or copied there) while a program saved in the "
                          "earlier one, or after a program was stopped in a save. The program does not undo that "
                          "save in this file, which it would damage. Try again in a moment: a program that still "
                          "saves in the earlier file removes it as it ends. If the database there was copied "
                          "together with this journal, it holds part of that save: put a copy from before the save "
                          "in its place. Otherwise the journal is to go. %3, and try again.")
        .arg(journal, journal.chopped(int(std::strlen(kJournalSuffix))),
             owners ? sys::OnlyOwnersRemoveText(*owners) : QStringLiteral("Move it elsewhere"));
}

// Whether the engine's database file is the one the stamp was made for, or a copy of it made with the
// journal while its header was still the one the save began with.
bool madeFor(const Stamp& stamp, const HeldFile& database);

// Whether the engine may undo the save that the journal open at the descriptor holds: only into the
// database file it was made for, and from a file of other names too only where it was made for this
// one, as the engine then empties it before its name goes (no other name keeps the undoing of a save
// that is over). Else refused, saying why and what to do.
bool mayUndoFrom(int fd, const QString& path)
{
    struct stat journal {};
    if (::fstat(fd, &journal) != 0)
        return true; // the engine's reading fails as it does
    const JournalHeader header(fd);
    const std::optional<Stamp> stamp = stampOf(header);
    const bool known = stamp && t_journalsDatabase;
    const bool itsOwn = known && madeFor(*stamp, *t_journalsDatabase);
    if (known && !itsOwn) {
        refuse(madeForAnotherFile(path, journal));
        return false;
    }
    if (journal.st_nlink > 1 && !itsOwn) {
        // Another file's second name that holds no journal's header is nothing to undo.
        refuse(!header.engines() ? sys::InTheWayText(path) : QStringLiteral("'%1' holds a save that a program did not finish, and has a second name (hard link) "
                              "elsewhere, as a copy of the folder made with links has. The program undoes that save "
                              "only once the journal has one name. Do not remove it, or copy the database, yet: "
                              "remove its other name, then open the database once, which undoes the save.")
                                                          .arg(path));
        return false;
    }
    return true;
}

// A journal takes its database's group and permissions (and, for a privileged process, its owner), so
// that every user who may write the database may write the journal.
void giveDatabaseAccess(int fd, const struct stat& database)
{
    sys::GiveRightsBeside(fd, sys::RightsBesideOf(database), sys::Holds::DatabaseData);
}

QString notWritable(const QString& path, const struct stat& journal, bool unfinishedSave)
{
    const QString owner = sys::UserName(journal.st_uid);
    if (unfinishedSave)
        return QStringLiteral("'%1' holds a save that a program of the user %2 did not finish, and you may not write it, "
                              "so the program cannot undo that save. Ask the user %2 to open the database once, which "
                              "undoes it, or to let every user of the database write that file, and try again.")
            .arg(path, owner);
    return QStringLiteral("'%1' belongs to the user %2, and you may not write it, so you cannot save in the database. "
                          "%3, and try again.")
        .arg(path, owner, sys::AskToRemoveText(path, journal));
}

bool copyInto(int from, int to)
{
    std::vector<char> buffer(1 << 16);
    for (off_t offset = 0;;) {
        const ssize_t got = sys::RetryingOnSignal([&] { return int(::pread(from, buffer.data(), buffer.size(), offset)); });
        if (got < 0)
            return false;
        if (got == 0)
            return ::fsync(to) == 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(to, buffer.data() + done, size_t(got - done), offset + done);
            if (put < 0 && errno != EINTR)
                return false;
            done += put < 0 ? 0 : put;
        }
        offset += got;
    }
}

// Another user's journal that this user may not write, opened for writing while the engine holds the
// database for writing (a save, or the undoing of one that a killed program left): a copy that the
// database's users may write takes its place in one step, where the folder lets this user.
int takeOver(const sys::Folder& folder, const QString& name, const struct stat& database)
{
    const QString path = folder.filePath(name);
    struct stat old;
    const int source = folder.open(name, O_RDONLY, 0, &old);
    if (source < 0) {
        const int error = errno;
        struct stat found {};
        // One of several names that holds a save: its maker undoes it (and empties it) where this user cannot.
        const bool notOurs = folder.stat(name, found) && (error == EACCES || (error == EMLINK && found.st_size > 0));
        refuse(notOurs ? notWritable(path, found, found.st_size > 0) : sys::InTheWayText(path));
        errno = EACCES;
        return -1;
    }
    QString temporary;
    const int fd = folder.makeTemporary(QStringLiteral(".") + name, temporary);
    const auto fail = [&](int error) {
        ::close(source);
        if (fd >= 0) {
            folder.remove(temporary);
            ::close(fd);
        }
        errno = error;
        return -1;
    };
    if (fd < 0 || !copyInto(source, fd))
        return fail(errno);
    giveDatabaseAccess(fd, database);
    if (!folder.rename(temporary, name, RENAME_EXCHANGE)) {
        // Not empty: a save that a killed program left, which only the engine, under the lock, may undo.
        refuse(notWritable(path, old, old.st_size > 0));
        return fail(EACCES);
    }
    struct stat swapped;
    if (!folder.stat(temporary, swapped) || !sys::SameFile(swapped, old)) { // changed meanwhile: given back
        folder.rename(temporary, name, RENAME_EXCHANGE);
        return fail(EAGAIN);
    }
    folder.remove(temporary, &old);
    ::close(source);
    return fd;
}

// The journal of a database at the path, with that database's file; false for any other file.
bool journalOfDatabase(const QString& path, struct stat& database)
{
    return path.endsWith(QLatin1String(kJournalSuffix)) &&
           ::stat(QFile::encodeName(path.chopped(int(std::strlen(kJournalSuffix)))).constData(), &database) == 0;
}

int openJournal(const char* name, int flags, int mode)
{
    const QString path = QFile::decodeName(name);
    const sys::Folder folder = sys::Folder::holding(path);
    const QString entry = QFileInfo(path).fileName();
    struct stat database {};
    const bool ofDatabase = journalOfDatabase(path, database);
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    // Opened to undo the save it holds (not to make one): a journal of several names is looked at too.
    const bool undoing = (t_opening & SQLITE_OPEN_MAIN_JOURNAL) && !(flags & O_CREAT);
    const auto checked = [&](int fd) {
        if (fd < 0 || !undoing || !writing || mayUndoFrom(fd, path))
            return fd;
        ::close(fd);
        errno = EACCES;
        return -1;
    };
    for (int tries = 0; tries < 10; ++tries) {
        struct stat found {};
        int fd = folder.open(entry, flags & ~(O_CREAT | O_EXCL), 0, &found);
        if (fd < 0 && errno == EMLINK && undoing)
            fd = folder.openOfAnyNames(entry, flags, &found);
        if (fd >= 0) {
            // One of this user's that allows less (an earlier version's) is corrected; nothing is changed
            // through a file of other names.
            if (writing && ofDatabase && found.st_nlink == 1)
                giveDatabaseAccess(fd, database);
            return checked(fd);
        }
        const int error = errno;
        if (error == ENOENT && (flags & O_CREAT)) {
            // A new one appears under its name only with its database's group and permissions: a program
            // killed at any moment leaves none that the other members may not write.
            fd = ofDatabase ? folder.makeWhole(entry, mode_t(mode),
                                               [&](int made) {
                                                   giveDatabaseAccess(made, database);
                                                   if (g_beforeJournalNamed)
                                                       g_beforeJournalNamed();
                                                   return true;
                                               })
                            : folder.open(entry, flags | O_EXCL, mode_t(mode), &found);
            if (fd >= 0)
                return fd;
            const int made = errno;
            if (made == EEXIST)
                continue;
            if (sys::IsInTheWay(made))
                refuse(sys::InTheWayText(path));
            errno = made;
            return -1;
        }
        if ((error == EACCES || error == EPERM) && writing && ofDatabase)
            return checked(takeOver(folder, entry, database));
        if (sys::IsInTheWay(error))
            refuse(sys::InTheWayText(path));
        errno = error;
        return -1;
    }
    errno = EAGAIN;
    return -1;
}

// Empties the journal that the engine closed last, where that very file still lies at its name.
bool emptyClosedJournal(const QString& path)
{
    const sys::Folder folder = sys::Folder::holding(path);
    struct stat found {};
    const int fd = folder.openOfAnyNames(QFileInfo(path).fileName(), O_WRONLY, &found);
    if (fd < 0)
        return errno == ENOENT;
    const bool same = sys::SameFile(found, t_closedJournal);
    const int failed = !same || (::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0) ? 0 : errno;
    ::close(fd);
    errno = failed;
    return failed == 0;
}

// The engine removes a save's journal as the save ends (its commit, or the undoing of a save that a
// killed program left). In a folder with the sticky bit only the journal's maker or the folder's owner
// may remove it: any other member empties it instead, which ends the save as surely (the engine takes
// an empty journal for none), and the file stays for its maker to remove.
int unlinkForEngine(const char* name)
{
    if (!t_inLayer)
        return g_systemUnlink(name);
    // The journal that the engine is done with has other names: emptied first, so that none of them keeps
    // the undoing of a save that is over (which, played later into the database, would damage it).
    const bool emptiedFirst = !t_closedJournalPath.isEmpty() && t_closedJournalPath == name;
    t_closedJournalPath.clear();
    if (emptiedFirst && !emptyClosedJournal(QFile::decodeName(name)))
        return -1;
    if (g_systemUnlink(name) == 0)
        return 0;
    const int error = errno;
    const QString path = QFile::decodeName(name);
    struct stat database;
    if ((error != EPERM && error != EACCES) || !journalOfDatabase(path, database)) {
        errno = error;
        return -1;
    }
    if (emptiedFirst)
        return 0;
    const sys::Folder folder = sys::Folder::holding(path);
    const int fd = folder.open(QFileInfo(path).fileName(), O_WRONLY);
    if (fd < 0)
        return -1;
    const int emptied = ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    errno = emptied;
    return emptied == 0 ? 0 : -1;
}

// The engine's every open() of a file in this layer.
int openInLayer(const char* name, int flags, int mode)
{
    if (t_pinnedFd >= 0 && t_pinnedPath == name)
        return ::fcntl(t_pinnedFd, F_DUPFD_CLOEXEC, 3);
    if (t_opening & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL)) {
        if (t_refused) { // the engine's second try, to read only, is refused too
            errno = EACCES;
            return -1;
        }
        return openJournal(name, flags, mode);
    }
    // Never waiting for the other end of a pipe; a pipe, socket or device is no file of the engine's
    // (but the system's devices, such as its source of random numbers).
    const int fd = g_systemOpen(name, flags | O_NONBLOCK, mode);
    struct stat found;
    if (fd >= 0 && ::fstat(fd, &found) == 0 && !S_ISREG(found.st_mode) && !S_ISDIR(found.st_mode) &&
        !(S_ISCHR(found.st_mode) && std::strncmp(name, "/dev/", 5) == 0)) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    return fd;
}

// The engine's every open() of a file; as the engine ships it outside this layer.
int openForEngine(const char* name, int flags, int mode)
{
    if (!t_inLayer)
        return g_systemOpen(name, flags, mode);
    const int fd = openInLayer(name, flags, mode);
    if (t_opening && fd >= 0)
        t_openedFd = fd;
    return fd;
}

// The database file and each journal, as this layer holds them: the engine's own file laid out after
// this, reached through it.
struct HeldFile {
    sqlite3_file base;
    sqlite3_file* engine;
    int fd;           // the descriptor the engine opened it with; -1 where it took one it held already
    const char* name; // the engine's, which lives as long as the file is open
    bool journal;
    std::optional<FileIdentity> identity; // of the database file
    std::optional<Stamp> stamp;           // of a journal made for a save: what it is to carry
};
constexpr int kEngineFileAt = int((sizeof(HeldFile) + 15) & ~size_t(15));

bool readHeader(const HeldFile& database, std::array<char, kDatabaseHeader>& header)
{
    return database.engine->pMethods->xRead(database.engine, header.data(), int(header.size()), 0) == SQLITE_OK;
}

bool madeFor(const Stamp& stamp, const HeldFile& database)
{
    if (database.identity && stamp.file.sameFile(*database.identity))
        return true;
    std::array<char, kDatabaseHeader> header{};
    return stamp.headerKnown && readHeader(database, header) && header == stamp.header;
}

HeldFile& held(sqlite3_file* file)
{
    return *reinterpret_cast<HeldFile*>(file);
}

// The io method of the engine's own file, called with the same arguments.
template <auto Method>
struct Forwarded;
template <class Result, class... Arguments, Result (*sqlite3_io_methods::*Method)(sqlite3_file*, Arguments...)>
struct Forwarded<Method> {
    static Result call(sqlite3_file* file, Arguments... arguments)
    {
        sqlite3_file* engine = held(file).engine;
        return (engine->pMethods->*Method)(engine, arguments...);
    }
};

int closeHeld(sqlite3_file* file)
{
    HeldFile& f = held(file);
    if (f.journal) {
        struct stat found;
        const bool severalNames = f.fd >= 0 && ::fstat(f.fd, &found) == 0 && found.st_nlink > 1;
        t_closedJournalPath = severalNames ? QByteArray(f.name) : QByteArray();
        if (severalNames)
            t_closedJournal = found;
    }
    return f.engine->pMethods->xClose(f.engine);
}

int writeHeld(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    HeldFile& f = held(file);
    if (f.stamp && takesStamp(data, amount, offset)) {
        std::vector<char> stamped(static_cast<const char*>(data), static_cast<const char*>(data) + amount);
        putStamp(stamped.data(), *f.stamp);
        return f.engine->pMethods->xWrite(f.engine, stamped.data(), amount, offset);
    }
    return f.engine->pMethods->xWrite(f.engine, data, amount, offset);
}

int syncHeld(sqlite3_file* file, int flags)
{
    const InLayer inLayer; // a new journal's sync opens its folder
    return Forwarded<&sqlite3_io_methods::xSync>::call(file, flags);
}

const sqlite3_io_methods g_heldMethods = {
    3,
    closeHeld,
    Forwarded<&sqlite3_io_methods::xRead>::call,
    writeHeld,
    Forwarded<&sqlite3_io_methods::xTruncate>::call,
    syncHeld,
    Forwarded<&sqlite3_io_methods::xFileSize>::call,
    Forwarded<&sqlite3_io_methods::xLock>::call,
    Forwarded<&sqlite3_io_methods::xUnlock>::call,
    Forwarded<&sqlite3_io_methods::xCheckReservedLock>::call,
    Forwarded<&sqlite3_io_methods::xFileControl>::call,
    Forwarded<&sqlite3_io_methods::xSectorSize>::call,
    Forwarded<&sqlite3_io_methods::xDeviceCharacteristics>::call,
    Forwarded<&sqlite3_io_methods::xShmMap>::call,
    Forwarded<&sqlite3_io_methods::xShmLock>::call,
    Forwarded<&sqlite3_io_methods::xShmBarrier>::call,
    Forwarded<&sqlite3_io_methods::xShmUnmap>::call,
    Forwarded<&sqlite3_io_methods::xFetch>::call,
    Forwarded<&sqlite3_io_methods::xUnfetch>::call,
};

// The database file that the engine holds open for the journal of that name.
const HeldFile* databaseOf(const char* journal)
{
    sqlite3_file* database = sqlite3_database_file_object(journal);
    return database && database->pMethods == &g_heldMethods ? &held(database) : nullptr;
}

// What a new journal of the database is to carry: the database file's identity and its header now, as
// the save begins.
std::optional<Stamp> stampFor(const HeldFile* database)
{
    if (!database || !database->identity)
        return std::nullopt;
    Stamp stamp{*database->identity};
    stamp.headerKnown = readHeader(*database, stamp.header);
    return stamp;
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    const InLayer inLayer;
    const bool journal = flags & SQLITE_OPEN_MAIN_JOURNAL;
    const bool holds = journal || (flags & SQLITE_OPEN_MAIN_DB);
    sqlite3_file* engine = holds ? reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kEngineFileAt) : file;
    const HeldFile* database = journal ? databaseOf(name) : nullptr;
    const HeldFile* outerDatabase = std::exchange(t_journalsDatabase, database);
    const int opening = std::exchange(t_opening, flags);
    const bool refused = std::exchange(t_refused, false);
    const int openedFd = std::exchange(t_openedFd, -1);
    const int rc = g_engineVfs->xOpen(g_engineVfs, name, engine, flags, outFlags);
    const int fd = std::exchange(t_openedFd, openedFd);
    t_journalsDatabase = outerDatabase;
    t_opening = opening;
    t_refused = refused;
    if (!holds)
        return rc;
    file->pMethods = nullptr;
    if (rc != SQLITE_OK)
        return rc;
    HeldFile* opened = new (file) HeldFile{{&g_heldMethods}, engine, fd, name, journal, std::nullopt, std::nullopt};
    if (!journal)
        opened->identity = fd >= 0 ? identityOf(fd, "", AT_EMPTY_PATH) : identityOf(AT_FDCWD, name, 0);
    else if (flags & SQLITE_OPEN_CREATE)
        opened->stamp = stampFor(database);
    return rc;
}

int deleteFile(sqlite3_vfs*, const char* name, int syncDirectory)
{
    const InLayer inLayer;
    return g_engineVfs->xDelete(g_engineVfs, name, syncDirectory);
}

int fullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    // The pinned file is taken as named: its name is not followed to wherever a link put there leads.
    if (t_pinnedFd >= 0 && t_pinnedPath == name && t_pinnedPath.size() < size) {
        std::memcpy(out, t_pinnedPath.constData(), size_t(t_pinnedPath.size()) + 1);
        return SQLITE_OK;
    }
    return g_engineVfs->xFullPathname(g_engineVfs, name, size, out);
}

} // namespace

namespace testing {

void SetBeforeJournalNamed(std::function<void()> call)
{
    g_beforeJournalNamed = std::move(call);
}

} // namespace testing

void InstallEngineFiles()
{
    [[maybe_unused]] static const bool installed = [] {
        g_engineVfs = sqlite3_vfs_find(nullptr);
        if (!g_engineVfs || !g_engineVfs->xGetSystemCall)
            return false;
        g_systemOpen = reinterpret_cast<SystemOpen>(g_engineVfs->xGetSystemCall(g_engineVfs, "open"));
        g_systemUnlink = reinterpret_cast<SystemUnlink>(g_engineVfs->xGetSystemCall(g_engineVfs, "unlink"));
        if (!g_systemOpen || !g_systemUnlink ||
            g_engineVfs->xSetSystemCall(g_engineVfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(openForEngine)) !=
                SQLITE_OK ||
            g_engineVfs->xSetSystemCall(g_engineVfs, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(unlinkForEngine)) !=
                SQLITE_OK)
            return false;
        g_vfs = *g_engineVfs;
        g_vfs.pNext = nullptr;
        g_vfs.zName = "quorvel-shared-folder";
        g_vfs.szOsFile = kEngineFileAt + g_engineVfs->szOsFile;
        g_vfs.xOpen = openFile;
        g_vfs.xDelete = deleteFile;
        g_vfs.xFullPathname = fullPathname;
        return sqlite3_vfs_register(&g_vfs, 1) == SQLITE_OK;
    }();
}

QString TakeEngineFileRefusal()
{
    return std::exchange(t_refusal, QString());
}

PinnedEngineFile::PinnedEngineFile(const QString& path, int fd)
{
    t_pinnedPath = QFile::encodeName(path);
    t_pinnedFd = fd;
}

PinnedEngineFile::~PinnedEngineFile()
{
    t_pinnedPath.clear();
    t_pinnedFd = -1;
}

} // namespace quorvel::db
