#include "platform/db/EngineFiles.h"

#include "platform/sys/SharedFolder.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <functional>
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

// What the engine opens on this thread now (SQLITE_OPEN_* flags), and whether that open was refused.
thread_local int t_opening = 0;
thread_local bool t_refused = false;
thread_local QString t_refusal;
thread_local QByteArray t_pinnedPath;
thread_local int t_pinnedFd = -1;

constexpr char kJournalSuffix[] = "-journal";

std::function<void()> g_beforeJournalNamed; // a moment that tests step into (EngineFilesSeam.h)

void refuse(const QString& why)
{
    t_refused = true;
    t_refusal = why;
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
        refuse(error == EACCES && folder.stat(name, found) ? notWritable(path, found, found.st_size > 0)
                                                            : sys::InTheWayText(path));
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
    for (int tries = 0; tries < 10; ++tries) {
        struct stat found {};
        int fd = folder.open(entry, flags & ~(O_CREAT | O_EXCL), 0, &found);
        if (fd >= 0) {
            // One of this user's that allows less (an earlier version's) is corrected.
            if (writing && ofDatabase)
                giveDatabaseAccess(fd, database);
            return fd;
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
            return takeOver(folder, entry, database);
        if (sys::IsInTheWay(error))
            refuse(sys::InTheWayText(path));
        errno = error;
        return -1;
    }
    errno = EAGAIN;
    return -1;
}

// The engine removes a save's journal as the save ends (its commit, or the undoing of a save that a
// killed program left). In a folder with the sticky bit only the journal's maker or the folder's owner
// may remove it: any other member empties it instead, which ends the save as surely (the engine takes
// an empty journal for none), and the file stays for its maker to remove.
int unlinkForEngine(const char* name)
{
    if (g_systemUnlink(name) == 0)
        return 0;
    const int error = errno;
    const QString path = QFile::decodeName(name);
    struct stat database;
    if ((error != EPERM && error != EACCES) || !journalOfDatabase(path, database)) {
        errno = error;
        return -1;
    }
    const sys::Folder folder = sys::Folder::holding(path);
    const int fd = folder.open(QFileInfo(path).fileName(), O_WRONLY);
    if (fd < 0)
        return -1;
    const int emptied = ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    errno = emptied;
    return emptied == 0 ? 0 : -1;
}

// The engine's every open() of a file.
int openForEngine(const char* name, int flags, int mode)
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

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    const int opening = std::exchange(t_opening, flags);
    const bool refused = std::exchange(t_refused, false);
    const int rc = g_engineVfs->xOpen(g_engineVfs, name, file, flags, outFlags);
    t_opening = opening;
    t_refused = refused;
    return rc;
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
        g_vfs.xOpen = openFile;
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
