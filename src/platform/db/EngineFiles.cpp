#include "platform/db/EngineFiles.h"

#include "platform/db/Error.h"
#include "platform/sys/SharedFolder.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <thread>
#include <sqlite3.h>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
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
thread_local EngineFileRefusal t_refusal;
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
// The journal that the engine closed last on this thread, and the database file it was made for: the
// engine's next removal of it removes that very file, and empties it first where it has other names.
thread_local QByteArray t_closedJournalPath;
thread_local struct stat t_closedJournal {};
thread_local std::optional<FileIdentity> t_closedJournalsDatabase;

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
// lies at its name by then), that file's header as the save began, and the mark that the save's commit
// writes into the header: every save through this layer writes a new mark into the database header's
// application id (the field the engine keeps for its users and never reads), so that two states of a
// database never share a header. A journal is undone only into the database as it was at its save: a
// file whose header is the one the save began with, or bears the save's own mark, whatever its inode
// (the very file, a copy made together with the journal, the file after a mount that numbers inodes
// anew); never into a file saved in since, nor into another database.
constexpr qint64 kSectorSizeAt = 20; // of the engine's header
constexpr int kDatabaseHeader = 100;
constexpr qint64 kMarkAt = 68; // the database header's application id
constexpr qint64 kStampAt = 64;
constexpr char kStampTag[7] = {'Q', 'u', 'o', 'r', 'v', 'e', 'l'};
constexpr char kStampVersion = 2;          // 1: an earlier version's, without the save's mark
constexpr qint64 kStampEndWithoutMark = kStampAt + 8 + 8 + 8 + 8 + 4 + 4 + kDatabaseHeader;
constexpr qint64 kStampEnd = kStampEndWithoutMark + 4;
enum StampFlag : quint32 { BornKnown = 1, HeaderKnown = 2 };

// What a journal carries of its database.
struct Stamp {
    FileIdentity file;
    std::array<char, kDatabaseHeader> header{};
    bool headerKnown = false;
    std::optional<quint32> commitMark; // none in an earlier version's
};

std::function<void()> g_beforeJournalNamed; // moments that tests step into (EngineFilesSeam.h)
std::function<void(qint64)> g_afterDatabaseWrite;

// How long a save waits for another save's journal at its journal's name (that save runs in a file that
// another took the place of) before it is refused.
constexpr auto kOtherSaveWait = std::chrono::seconds(2);

void refuse(const QString& why, int number = err::CannotUseFile)
{
    t_refused = true;
    t_refusal = {number, why};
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
    at[sizeof kStampTag] = kStampVersion;
    qToBigEndian<quint64>(stamp.file.device, at + 8);
    qToBigEndian<quint64>(stamp.file.inode, at + 16);
    qToBigEndian<qint64>(stamp.file.bornSeconds, at + 24);
    qToBigEndian<quint32>(stamp.file.bornNanoseconds, at + 32);
    qToBigEndian<quint32>((stamp.file.bornKnown ? BornKnown : 0) | (stamp.headerKnown ? HeaderKnown : 0), at + 36);
    std::memcpy(at + 40, stamp.header.data(), stamp.header.size());
    qToBigEndian<quint32>(stamp.commitMark.value_or(0), at + 40 + kDatabaseHeader);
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
    const char* at = header + kStampAt;
    const char version = at[sizeof kStampTag];
    const qint64 end = version == 1 ? kStampEndWithoutMark : kStampEnd;
    if (journal.size < end || qFromBigEndian<quint32>(header + kSectorSizeAt) < end ||
        std::memcmp(at, kStampTag, sizeof kStampTag) != 0 || (version != 1 && version != kStampVersion))
        return std::nullopt;
    Stamp stamp;
    stamp.file.device = qFromBigEndian<quint64>(at + 8);
    stamp.file.inode = qFromBigEndian<quint64>(at + 16);
    stamp.file.bornSeconds = qFromBigEndian<qint64>(at + 24);
    stamp.file.bornNanoseconds = qFromBigEndian<quint32>(at + 32);
    const quint32 flags = qFromBigEndian<quint32>(at + 36);
    stamp.file.bornKnown = flags & BornKnown;
    stamp.headerKnown = flags & HeaderKnown;
    std::memcpy(stamp.header.data(), at + 40, stamp.header.size());
    if (version == kStampVersion)
        stamp.commitMark = qFromBigEndian<quint32>(at + 40 + kDatabaseHeader);
    return stamp;
}

QString whoRemoves(const QString& journal, const struct stat& found, const QString& otherwise)
{
    const std::optional<sys::OnlyOwnersRemove> owners = sys::OnlyOwnersMayRemove(journal, found);
    return owners ? sys::OnlyOwnersRemoveText(*owners) : otherwise;
}

QString databaseOfJournal(const QString& journal)
{
    return journal.chopped(int(std::strlen(kJournalSuffix)));
}

// A journal that undoes a save in another state of the database than the file that lies at its name
// now: one saved in since, or another database put there. Not live (no save holds it): it is to go.
QString madeForAnotherState(const QString& journal, const struct stat& found)
{
    return QStringLiteral("'%1' holds the undoing of a save that a program did not finish in the database '%2' as it "
                          "was then, and the file that lies there now is not that database as it was: it was saved "
                          "in since, or it is another file put at its name (a backup or a copy put back, or another "
                          "database). Undone into it, the journal would damage it. If that database was moved "
                          "elsewhere, put it back at its name and open it once, which undoes the save in it; "
                          "otherwise the journal is of no use and is to go. %3, and try again.")
        .arg(journal, databaseOfJournal(journal), whoRemoves(journal, found, QStringLiteral("Remove it")));
}

// A journal of several names whose save was made in another file, of which the database here is a copy.
QString madeForAnotherName(const QString& journal)
{
    return QStringLiteral("'%1' is a second name (hard link) of the journal of a save that a program did not finish "
                          "in another file, of which the database '%2' is a copy. The program undoes that save only "
                          "into the file it was made for, under that file's own name. Do not remove the journal's "
                          "other name. Put a copy of the database from before the save at '%2', or copy that file "
                          "again once it was opened, which undoes the save; then remove this name of the journal, "
                          "and try again.")
        .arg(journal, databaseOfJournal(journal));
}

// A file at a journal's name that no user who may write the database made.
QString notAWritersFile(const QString& journal, const struct stat& found)
{
    return QStringLiteral("'%1' belongs to the user %2, who may not write the database '%3': the program neither "
                          "undoes it into the database nor saves through it. %4, and try again.")
        .arg(journal, sys::UserName(found.st_uid), databaseOfJournal(journal), sys::AskToRemoveText(journal, found));
}

// A journal that another save holds: the one of a file that another took the place of while it saved.
QString heldByAnotherSave(const QString& journal)
{
    return QStringLiteral("'%1' is the journal of a save that another program is making in the file that lay at the "
                          "name of the database '%2' before the file there now took its place. Two saves never share "
                          "a journal: try again in a moment, once that save is over.")
        .arg(journal, databaseOfJournal(journal));
}

// Whether the engine's database file is the database as it was at the journal's save: its header is the
// one the save began with, or bears the save's mark. A journal of several names is undone only into the
// very file it was made for. An earlier version's journal, which carries no mark, also into that file.
struct SaveMatch {
    bool state = false;
    bool file = false;
};
SaveMatch matchOf(const Stamp& stamp, const HeldFile& database);

// Whether the engine may undo the save that the journal open at the descriptor holds: only into the
// database as it was at its save, and from a file of other names only into the very file it was made
// for, as the engine then empties it before its name goes (no other name keeps the undoing of a save
// that is over). Else refused, saying why and what to do.
bool mayUndoFrom(int fd, const QString& path)
{
    struct stat journal {};
    if (::fstat(fd, &journal) != 0)
        return true; // the engine's reading fails as it does
    const JournalHeader header(fd);
    const std::optional<Stamp> stamp = stampOf(header);
    const bool severalNames = journal.st_nlink > 1;
    if (stamp && t_journalsDatabase) {
        const SaveMatch match = matchOf(*stamp, *t_journalsDatabase);
        if (!match.state)
            refuse(madeForAnotherState(path, journal));
        else if (severalNames && !match.file)
            refuse(madeForAnotherName(path));
        return match.state && (!severalNames || match.file);
    }
    if (severalNames) {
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
        refuse(!notOurs                                   ? sys::InTheWayText(path)
               : !sys::MadeByAWriterOf(found, database) ? notAWritersFile(path, found)
                                                        : notWritable(path, found, found.st_size > 0));
        errno = EACCES;
        return -1;
    }
    if (!sys::MadeByAWriterOf(old, database)) {
        ::close(source);
        refuse(notAWritersFile(path, old));
        errno = EACCES;
        return -1;
    }
    if (::flock(source, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) { // another save's
        ::close(source);
        errno = EBUSY;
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
    ::flock(fd, LOCK_EX | LOCK_NB);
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

// Takes the journal that lies at the name, open at the descriptor, for a save or the undoing of one:
// only a file that a user who may write the database made (this user's own too: this program writes the
// database), and only while no other save holds it. -1 with errno EACCES (refused), EBUSY (another
// save's) or EAGAIN (no longer the file at the name).
int takeForSave(const sys::Folder& folder, const QString& entry, int fd, const struct stat& found,
                const struct stat& database)
{
    const QString path = folder.filePath(entry);
    const auto fail = [fd](int error) {
        ::close(fd);
        errno = error;
        return -1;
    };
    if (found.st_uid != ::geteuid() && !sys::MadeByAWriterOf(found, database)) {
        refuse(notAWritersFile(path, found));
        return fail(EACCES);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return fail(EBUSY);
    // Held now, it is still the file at the name, not one that the save that held it removed meanwhile.
    struct stat now {};
    if (!folder.stat(entry, now) || !sys::SameFile(now, found))
        return fail(EAGAIN);
    // One of this user's that allows less (an earlier version's) is corrected; nothing is changed through
    // a file of other names.
    if (found.st_nlink == 1)
        giveDatabaseAccess(fd, database);
    return fd;
}

// A new journal for a save: it appears under its name only with its database's group and permissions,
// and held for this save, so that a program killed at any moment leaves none that the other members may
// not write, and no other save takes it meanwhile.
int makeJournal(const sys::Folder& folder, const QString& entry, int flags, int mode, bool ofDatabase,
                const struct stat& database)
{
    if (!ofDatabase) {
        struct stat found {};
        return folder.open(entry, flags | O_EXCL, mode_t(mode), &found);
    }
    return folder.makeWhole(entry, mode_t(mode), [&](int made) {
        ::flock(made, LOCK_EX | LOCK_NB);
        giveDatabaseAccess(made, database);
        if (g_beforeJournalNamed)
            g_beforeJournalNamed();
        return true;
    });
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
    const auto waitedEnough = std::chrono::steady_clock::now() + kOtherSaveWait;
    for (int tries = 0; tries < 10;) {
        struct stat found {};
        int fd = folder.open(entry, flags & ~(O_CREAT | O_EXCL), 0, &found);
        if (fd < 0 && errno == EMLINK && undoing)
            fd = folder.openOfAnyNames(entry, flags, &found);
        if (fd >= 0 && writing && ofDatabase)
            fd = takeForSave(folder, entry, fd, found, database);
        else if (fd < 0 && errno == ENOENT && (flags & O_CREAT))
            fd = makeJournal(folder, entry, flags, mode, ofDatabase, database);
        else if (fd < 0 && (errno == EACCES || errno == EPERM) && writing && ofDatabase && !t_refused)
            fd = takeOver(folder, entry, database);
        if (fd >= 0) {
            if (!undoing || !writing || mayUndoFrom(fd, path))
                return fd;
            ::close(fd);
            errno = EACCES;
            return -1;
        }
        const int error = errno;
        if (error == EBUSY && std::chrono::steady_clock::now() < waitedEnough) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (error == EEXIST || error == EAGAIN) {
            ++tries;
            continue;
        }
        if (error == EBUSY)
            refuse(heldByAnotherSave(path));
        else if (sys::IsInTheWay(error) && !t_refused)
            refuse(sys::InTheWayText(path));
        errno = error == EBUSY ? EACCES : error;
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

// The journal that the engine closed last is no longer at its name (another program removed it, or put
// another file there): its save is over all the same, as its database was written and synced before.
// Where the database file itself was replaced meanwhile, that save went into the file that another took
// the place of: said so.
int journalGone(const char* name, const std::optional<FileIdentity>& database)
{
    const QString path = databaseOfJournal(QFile::decodeName(name));
    const std::optional<FileIdentity> there = identityOf(AT_FDCWD, QFile::encodeName(path).constData(), 0);
    if (!database || (there && there->sameFile(*database)))
        return 0;
    refuse(FileReplacedText(path), err::ReadOnlyDatabase);
    errno = ENOENT;
    return -1;
}

// The engine removes a save's journal as the save ends (its commit, or the undoing of a save that a
// killed program left): only the very file it used. In a folder with the sticky bit only the journal's
// maker or the folder's owner may remove it: any other member empties it instead, which ends the save as
// surely (the engine takes an empty journal for none), and the file stays for its maker to remove.
int unlinkForEngine(const char* name)
{
    if (!t_inLayer)
        return g_systemUnlink(name);
    const bool closedLast = !t_closedJournalPath.isEmpty() && t_closedJournalPath == name;
    t_closedJournalPath.clear();
    bool emptiedFirst = false;
    if (closedLast) {
        struct stat found {};
        if (::lstat(name, &found) != 0 || !sys::SameFile(found, t_closedJournal))
            return journalGone(name, t_closedJournalsDatabase);
        // It has other names: emptied first, so that none of them keeps the undoing of a save that is
        // over (which, played later into the database, would damage it).
        emptiedFirst = found.st_nlink > 1;
        if (emptiedFirst && !emptyClosedJournal(QFile::decodeName(name)))
            return -1;
    }
    if (g_systemUnlink(name) == 0)
        return 0;
    const int error = errno;
    const QString path = QFile::decodeName(name);
    struct stat database;
    if (error == ENOENT && closedLast)
        return journalGone(name, t_closedJournalsDatabase);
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
    HeldFile* database = nullptr;         // of a journal made for a save: the file it saves in
    std::optional<quint32> saveMark;      // of the database file while a save runs: the mark it writes
};
constexpr int kEngineFileAt = int((sizeof(HeldFile) + 15) & ~size_t(15));

// The database's header as the file holds it; a new file's, shorter than a header, reads as zeros.
bool readHeader(const HeldFile& database, std::array<char, kDatabaseHeader>& header)
{
    const int rc = database.engine->pMethods->xRead(database.engine, header.data(), int(header.size()), 0);
    return rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ;
}

SaveMatch matchOf(const Stamp& stamp, const HeldFile& database)
{
    SaveMatch match;
    match.file = database.identity && stamp.file.sameFile(*database.identity);
    std::array<char, kDatabaseHeader> header{};
    if (stamp.headerKnown && readHeader(database, header))
        match.state = header == stamp.header ||
                      (stamp.commitMark && qFromBigEndian<quint32>(header.data() + kMarkAt) == *stamp.commitMark);
    if (!stamp.commitMark) // an earlier version's, which marked no save
        match.state = match.state || match.file;
    return match;
}

HeldFile* databaseOf(const char* journal);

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
        // The engine removes the journal next, where its save is over: only that very file.
        const bool known = f.fd >= 0 && ::fstat(f.fd, &t_closedJournal) == 0;
        t_closedJournalPath = known ? QByteArray(f.name) : QByteArray();
        const HeldFile* database = f.database ? f.database : databaseOf(f.name);
        t_closedJournalsDatabase = database ? database->identity : std::nullopt;
        if (f.database)
            f.database->saveMark.reset();
    }
    return f.engine->pMethods->xClose(f.engine);
}

int writeHeld(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    HeldFile& f = held(file);
    if (!f.journal) {
        // The database's first page, written in a save: it bears the save's mark. Set in the engine's own
        // page too, so that its cache and the file agree (a later save journals the page as it is).
        if (f.saveMark && offset == 0 && amount >= kMarkAt + 4)
            qToBigEndian<quint32>(*f.saveMark, const_cast<char*>(static_cast<const char*>(data)) + kMarkAt);
        const int rc = f.engine->pMethods->xWrite(f.engine, data, amount, offset);
        if (g_afterDatabaseWrite)
            g_afterDatabaseWrite(offset);
        return rc;
    }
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
HeldFile* databaseOf(const char* journal)
{
    sqlite3_file* database = sqlite3_database_file_object(journal);
    return database && database->pMethods == &g_heldMethods ? &held(database) : nullptr;
}

// What a new journal of the database is to carry: the database file's identity, its header now, as the
// save begins, and the new mark that the save writes into it; from now on the save writes that mark.
std::optional<Stamp> stampFor(HeldFile* database)
{
    if (!database || !database->identity)
        return std::nullopt;
    Stamp stamp{*database->identity};
    stamp.headerKnown = readHeader(*database, stamp.header);
    const quint32 before = qFromBigEndian<quint32>(stamp.header.data() + kMarkAt);
    quint32 mark;
    do
        mark = QRandomGenerator::system()->generate();
    while (mark == before);
    stamp.commitMark = mark;
    database->saveMark = mark;
    return stamp;
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    const InLayer inLayer;
    const bool journal = flags & SQLITE_OPEN_MAIN_JOURNAL;
    const bool holds = journal || (flags & SQLITE_OPEN_MAIN_DB);
    sqlite3_file* engine = holds ? reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kEngineFileAt) : file;
    HeldFile* database = journal ? databaseOf(name) : nullptr;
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
    else if (flags & SQLITE_OPEN_CREATE) {
        opened->stamp = stampFor(database);
        opened->database = opened->stamp ? database : nullptr;
    }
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

void SetAfterDatabaseWrite(std::function<void(qint64)> call)
{
    g_afterDatabaseWrite = std::move(call);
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

EngineFileRefusal TakeEngineFileRefusal()
{
    return std::exchange(t_refusal, EngineFileRefusal());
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
