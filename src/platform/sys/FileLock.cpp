#include "platform/sys/FileLock.h"

#include "platform/sys/SharedFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace quorvel::sys {

namespace {

// True while the open file is the plain file under the name (not removed by the holder before, nor
// replaced by a link or by another file).
bool isNamed(int fd, const Folder& folder, const QString& name)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && folder.stat(name, named) && S_ISREG(named.st_mode) &&
           SameFile(opened, named);
}

// Moments that tests of races step into (FileLockSeam.h in the tests).
std::function<void()> g_afterRefusedChangeToAlone;
std::function<void()> g_afterLeftFileFoundFree;
std::function<void()> g_beforeLockFileNamed;
std::function<void()> g_afterUnreadableFound;

void stepIn(const std::function<void()>& moment)
{
    if (moment)
        moment();
}

// The lock of the open file description over the whole file: F_RDLCK shared, F_WRLCK alone, F_UNLCK
// none. Over a network share it is the server's lock of the file's bytes, which programs of earlier
// versions take there too (the system's flock() is one there).
int setLock(int fd, short type)
{
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    return RetryingOnSignal([&] { return ::fcntl(fd, F_OFD_SETLK, &whole); });
}

bool heldByAnother(int error)
{
    return error == EAGAIN || error == EACCES || error == EWOULDBLOCK;
}

// Another open file description holds a lock of the file; asked on a descriptor that cannot take the
// lock alone. With `flocked`, the descriptor holds no flock() of its own, and one of another is asked too.
bool lockedElsewhere(int fd, bool flocked)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (RetryingOnSignal([&] { return ::fcntl(fd, F_OFD_GETLK, &whole); }) == 0 && whole.l_type != F_UNLCK)
        return true;
    if (!flocked)
        return false;
    if (RetryingOnSignal([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0)
        return errno == EWOULDBLOCK;
    ::flock(fd, LOCK_UN);
    return false;
}

// statfs() types.
constexpr unsigned long kNfs = 0x6969, kSmb = 0x517B, kCifs = 0xFF534D42, kSmb2 = 0xFE534D42, kCoda = 0x73757245,
                        kAfs = 0x5346414F, kKafs = 0x6B414653, kCeph = 0x00C36400, kFuse = 0x65735546,
                        kGfs2 = 0x01161970, kOcfs2 = 0x7461636F, kV9fs = 0x01021997, kLustre = 0x0BD00BD0;
constexpr unsigned long kExt = 0xEF53, kXfs = 0x58465342, kBtrfs = 0x9123683E, kTmpfs = 0x01021994, kF2fs = 0xF2F52010,
                        kJfs = 0x3153464A, kReiserfs = 0x52654973, kBcachefs = 0xCA451A4E, kZfs = 0x2FC12FC1;

unsigned long typeOf(const struct statfs& fs)
{
    return static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
}

// The locks of files there go to a server or to the other machines of a cluster: flock() may be a
// lock of the same owner as the file's other locks there, and nobody's locks are listed here.
bool networkFileSystem(unsigned long type)
{
    for (unsigned long network :
         {kNfs, kSmb, kCifs, kSmb2, kCoda, kAfs, kKafs, kCeph, kFuse, kGfs2, kOcfs2, kV9fs, kLustre})
        if (type == network)
            return true;
    return false;
}

// This machine's system keeps the locks of files there and lists them (/proc/locks) under the inode
// numbers that stat() gives.
bool listsLocks(unsigned long type)
{
    for (unsigned long local : {kExt, kXfs, kBtrfs, kTmpfs, kF2fs, kJfs, kReiserfs, kBcachefs, kZfs})
        if (type == local)
            return true;
    return false;
}

// Whether the system lists a lock of the file, held or waited for; nullopt when the list cannot be read.
// btrfs gives stat() another device number than the list: there the inode number alone counts.
std::optional<bool> listedAsLocked(const struct stat& file, bool inodeOnly)
{
    const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray text;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        text.append(buffer, got);
    }
    ::close(fd);
    // "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 0 EOF": the file is major:minor:inode.
    for (const QByteArray& line : text.split('\n'))
        for (const QByteArray& word : line.simplified().split(' ')) {
            const QList<QByteArray> parts = word.split(':');
            if (parts.size() != 3)
                continue;
            bool majorRead = false;
            bool minorRead = false;
            bool inodeRead = false;
            const uint majorNumber = parts[0].toUInt(&majorRead, 16);
            const uint minorNumber = parts[1].toUInt(&minorRead, 16);
            const qulonglong inode = parts[2].toULongLong(&inodeRead, 10);
            if (majorRead && minorRead && inodeRead && inode == file.st_ino &&
                (inodeOnly || (majorNumber == major(file.st_dev) && minorNumber == minor(file.st_dev))))
                return true;
        }
    return false;
}

// A new lock file takes the group and the read and write permissions of the file it guards; where its
// maker may not give it that group, the group's rights go to every user.
void giveRights(int fd, const std::optional<RightsBeside>& rights)
{
    if (rights)
        GiveRightsBeside(fd, *rights, Holds::Nothing);
    else
        ::fchmod(fd, 0644);
}

FileLock::Refusal refusalOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EBADF: return FileLock::Refusal::NotPermitted;
    case ENOSPC:
    case EDQUOT: return FileLock::Refusal::NoSpace;
    case ENOLCK:
    case EINVAL:
    case EOPNOTSUPP: return FileLock::Refusal::NoLockService;
    case EMFILE:
    case ENFILE: return FileLock::Refusal::TooManyFiles;
    default: return FileLock::Refusal::Other;
    }
}

// Nobody may make a file in the folder: a read-only file system, or a folder without write permission.
bool nobodyWritesIn(int folder)
{
    struct stat info;
    struct statvfs fs;
    return (::fstat(folder, &info) == 0 && (info.st_mode & 0222) == 0) ||
           (::fstatvfs(folder, &fs) == 0 && (fs.f_flag & ST_RDONLY));
}

// The system keeps the locks of the folder's files on this machine and lists them.
bool locksListed(int folder)
{
    struct statfs fs;
    return ::fstatfs(folder, &fs) == 0 && listsLocks(typeOf(fs));
}

bool onBtrfs(int folder)
{
    struct statfs fs;
    return ::fstatfs(folder, &fs) == 0 && typeOf(fs) == kBtrfs;
}

} // namespace

namespace testing {

void SetAfterRefusedChangeToAlone(std::function<void()> call)
{
    g_afterRefusedChangeToAlone = std::move(call);
}

void SetAfterLeftFileFoundFree(std::function<void()> call)
{
    g_afterLeftFileFoundFree = std::move(call);
}

void SetBeforeLockFileNamed(std::function<void()> call)
{
    g_beforeLockFileNamed = std::move(call);
}

void SetAfterUnreadableLockFileFound(std::function<void()> call)
{
    g_afterUnreadableFound = std::move(call);
}

} // namespace testing

FileLock::FileLock(QString path, QString permissionsOf)
    : m_path(std::move(path)), m_permissionsOf(std::move(permissionsOf))
{
}

FileLock::~FileLock()
{
    unlock();
}

FileLock::Result FileLock::refuse(Refusal why, int error)
{
    m_refusal = why;
    m_error = error;
    return Result::Refused;
}

FileLock::Result FileLock::refuseFile(const struct stat& file, std::optional<bool> held, int error)
{
    m_blocker = Blocker{file.st_uid, held, false, 0};
    if (const std::optional<OnlyOwnersRemove> owners = OnlyOwnersMayRemove(m_path, file)) {
        m_blocker.onlyOwnersRemove = true;
        m_blocker.folderOwner = owners->folderOwner;
    }
    return refuse(Refusal::NotPermitted, error);
}

FileLock::Result FileLock::tryLock(Mode mode)
{
    m_refusal = Refusal::None;
    m_error = 0;
    m_blocker = {};
    return m_fd >= 0 ? changeMode(mode) : lockNew(mode);
}

FileLock::Result FileLock::lockDescriptor(int fd, bool writable, Mode mode)
{
    struct statfs fs;
    bool flocked = ::fstatfs(fd, &fs) == 0 && !networkFileSystem(typeOf(fs));
    // A descriptor that may only read holds the lock alone by flock() alone, over its shared lock of the
    // file: where the system keeps the locks itself, every other holder holds a flock() of the file too.
    if (!writable && mode == Mode::Alone && !flocked) {
        struct stat file {};
        ::fstat(fd, &file);
        return lockedElsewhere(fd, false) ? Result::HeldElsewhere : refuseFile(file, std::nullopt, EBADF);
    }
    if (setLock(fd, mode == Mode::Alone && writable ? F_WRLCK : F_RDLCK) != 0) {
        const int error = errno;
        return heldByAnother(error) ? Result::HeldElsewhere : refuse(refusalOf(error), error);
    }
    if (flocked &&
        RetryingOnSignal([&] { return ::flock(fd, (mode == Mode::Alone ? LOCK_EX : LOCK_SH) | LOCK_NB); }) != 0) {
        if (errno == EWOULDBLOCK || !writable)
            return Result::HeldElsewhere; // a program of an earlier version, or one that holds it alone
        flocked = false;
    }
    m_fd = fd;
    m_mode = mode;
    m_writable = writable;
    m_flock = flocked;
    return Result::Locked;
}

// What one taking of a new lock has found so far, over its looks at the name.
struct FileLock::Attempt {
    const Folder& folder;
    QString name;
    Mode mode;
    std::optional<RightsBeside> rights;
    // Another user's file that could not be used: refused only when it is found under the name again,
    // so that a file being replaced or swapped at that moment is never reported.
    std::optional<struct stat> unusable;
    bool corrected = false;
    bool replaceable = true;
};

FileLock::Result FileLock::lockNew(Mode mode)
{
    Folder folder = Folder::holding(m_path);
    if (!folder.isOpen()) {
        const int error = folder.error();
        if (error == ENOENT || error == ENOTDIR)
            return Result::Unavailable;
        // The folder itself, not a lock file of another user's.
        return refuse(error == EACCES || error == EPERM ? Refusal::Other : refusalOf(error), error);
    }
    Attempt attempt{folder, QFileInfo(m_path).fileName(), mode, RightsBesideOf(m_permissionsOf)};
    for (int tries = 0; tries < 100; ++tries)
        if (const std::optional<Result> result = lockOnce(attempt)) {
            // The folder stays open with the lock: letting it go needs no other file then.
            if (*result == Result::Locked)
                m_folder = std::move(folder);
            return *result;
        }
    return Result::HeldElsewhere;
}

std::optional<FileLock::Result> FileLock::lockOnce(Attempt& attempt)
{
    const Folder& folder = attempt.folder;
    struct stat found {};
    bool writable = true;
    bool readOnlyFileSystem = false;
    int fd = folder.open(attempt.name, O_RDWR, 0, &found);
    if (fd < 0 && errno == ENOENT)
        return makeLockFile(attempt);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        readOnlyFileSystem = errno == EROFS;
        writable = false;
        fd = folder.open(attempt.name, O_RDONLY, 0, &found);
        if (fd < 0 && errno == ENOENT)
            return std::nullopt; // removed meanwhile
        if (fd < 0 && (errno == EACCES || errno == EPERM))
            return lockUnreadable(attempt);
    }
    if (fd < 0) {
        const int error = errno;
        if (IsInTheWay(error) || error == ENOTDIR)
            return Result::Unusable;
        return refuse(refusalOf(error), error);
    }
    // One of this user's that allows less than the guarded file is corrected (and opened again where it
    // could only be read). Never one of more names: its other name may be a file of someone's own.
    if (attempt.rights && !attempt.corrected && (found.st_uid == ::geteuid() || ::geteuid() == 0) &&
        !ServesRightsBeside(found, *attempt.rights)) {
        attempt.corrected = true;
        giveRights(fd, attempt.rights);
        if (!writable && !readOnlyFileSystem) {
            ::close(fd);
            return std::nullopt;
        }
    }
    if (!writable && readOnlyFileSystem && attempt.mode == Mode::Alone) {
        ::close(fd);
        return Result::Unavailable;
    }
    // Another user's that this one may only read, held by none: one that every user of the guarded file
    // may write takes its place where the folder allows it; otherwise it is used as it is.
    if (!writable && !readOnlyFileSystem && attempt.replaceable && locksListed(folder.fd()) &&
        !lockedElsewhere(fd, true)) {
        ::close(fd);
        return replaceReadableLeftFile(attempt, found);
    }
    const Result locked = lockDescriptor(fd, writable, attempt.mode);
    if (locked != Result::Locked) {
        ::close(fd);
        return locked;
    }
    // The holder before removed the file as it let go (or it was replaced): the lock taken is on a file
    // no other program can open any more, and the one under the name is tried again.
    if (isNamed(m_fd, folder, attempt.name))
        return Result::Locked;
    drop();
    return std::nullopt;
}

std::optional<FileLock::Result> FileLock::makeLockFile(const Attempt& attempt)
{
    // A new one, locked and given its group and permissions before any other program finds it.
    Result prepared = Result::Locked;
    const int fd = attempt.folder.makeWhole(attempt.name, attempt.rights ? attempt.rights->mode : 0644, [&](int made) {
        giveRights(made, attempt.rights);
        prepared = lockDescriptor(made, true, attempt.mode);
        stepIn(g_beforeLockFileNamed);
        return prepared == Result::Locked;
    });
    if (fd >= 0)
        return Result::Locked;
    const int error = errno;
    m_fd = -1; // closed as the file was given up
    if (prepared != Result::Locked)
        return prepared;
    switch (error) {
    case EEXIST: return std::nullopt; // made meanwhile (or something put there): looked at again
    case EROFS:
    case ENOENT:
    case ENOTDIR: return Result::Unavailable;
    case EACCES:
    case EPERM:
        if (nobodyWritesIn(attempt.folder.fd()))
            return Result::Unavailable;
        return refuse(Refusal::FolderNotWritable, error);
    default: return refuse(refusalOf(error), error);
    }
}

std::optional<FileLock::Result> FileLock::lockUnreadable(Attempt& attempt)
{
    // Another user's, which this one may not even read: it may be shared by nobody of this user, and is
    // replaced where no program holds it.
    stepIn(g_afterUnreadableFound);
    const Folder& folder = attempt.folder;
    struct stat left;
    if (!folder.stat(attempt.name, left))
        return std::nullopt;
    const bool listed = locksListed(folder.fd());
    const std::optional<bool> held = listed ? listedAsLocked(left, onBtrfs(folder.fd())) : std::nullopt;
    if (held == true && attempt.mode == Mode::Alone)
        return Result::HeldElsewhere;
    if (held == false) {
        const std::optional<Result> replaced = replaceLeftFile(folder, attempt.name, left, attempt.mode);
        if (!replaced || *replaced == Result::HeldElsewhere)
            return std::nullopt; // changed or taken meanwhile: looked at again
        if (*replaced != Result::Refused || m_refusal != Refusal::NotPermitted)
            return *replaced;
    }
    return refuseWhenFoundAgain(attempt, left, held);
}

std::optional<FileLock::Result> FileLock::replaceReadableLeftFile(Attempt& attempt, const struct stat& left)
{
    const std::optional<Result> replaced = replaceLeftFile(attempt.folder, attempt.name, left, attempt.mode);
    if (!replaced)
        return std::nullopt;
    if (*replaced == Result::Locked || *replaced == Result::Unusable)
        return *replaced;
    // Not replaced: used as it is.
    attempt.replaceable = *replaced != Result::Refused;
    m_refusal = Refusal::None;
    m_error = 0;
    m_blocker = {};
    return std::nullopt;
}

std::optional<FileLock::Result> FileLock::refuseWhenFoundAgain(Attempt& attempt, const struct stat& file,
                                                               std::optional<bool> held)
{
    if (attempt.unusable && SameFile(*attempt.unusable, file))
        return refuseFile(file, held, EACCES);
    attempt.unusable = file;
    return std::nullopt;
}

std::optional<FileLock::Result> FileLock::replaceLeftFile(const Folder& folder, const QString& name,
                                                          const struct stat& left, Mode mode)
{
    const bool inodeOnly = onBtrfs(folder.fd());
    const std::optional<bool> held = listedAsLocked(left, inodeOnly);
    if (!held)
        return refuseFile(left, std::nullopt, EACCES);
    if (*held)
        return Result::HeldElsewhere;
    stepIn(g_afterLeftFileFoundFree);

    // The new file is locked alone before any other program can open it.
    QString temporary;
    const int fd = folder.makeTemporary(QStringLiteral(".") + name, temporary);
    if (fd < 0) {
        const int error = errno;
        return refuse(error == EACCES || error == EPERM ? Refusal::FolderNotWritable : refusalOf(error), error);
    }
    giveRights(fd, RightsBesideOf(m_permissionsOf));
    struct statfs fs;
    const bool flocked = ::fstatfs(fd, &fs) == 0 && !networkFileSystem(typeOf(fs)) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (setLock(fd, F_WRLCK) != 0) {
        const int error = errno;
        folder.remove(temporary);
        ::close(fd);
        return refuse(refusalOf(error), error);
    }
    // One step: the name leads to the new file, the temporary name to the one left.
    if (!folder.rename(temporary, name, RENAME_EXCHANGE)) {
        const int error = errno;
        folder.remove(temporary);
        ::close(fd);
        if (error == ENOENT)
            return std::nullopt;
        // A folder with the sticky bit lets only the file's owner, or the folder's, replace it.
        return refuseFile(left, false, error);
    }
    const auto undo = [&] {
        folder.rename(temporary, name, RENAME_EXCHANGE);
        folder.remove(temporary);
        ::close(fd);
    };
    // Another program replaced the file left at the same moment: its file goes back under the name.
    struct stat swapped;
    if (!folder.stat(temporary, swapped) || !SameFile(swapped, left)) {
        undo();
        return std::nullopt;
    }
    // A program that opened the file left before the exchange and locks it now finds it no longer under
    // the name and lets it go at once; one that found it under the name before the exchange holds it,
    // and the exchange is undone.
    std::optional<bool> stillHeld = listedAsLocked(left, inodeOnly);
    for (int round = 0; round < 50 && stillHeld != false; ++round) {
        ::usleep(1000);
        stillHeld = listedAsLocked(left, inodeOnly);
    }
    if (stillHeld != false) {
        undo();
        return Result::HeldElsewhere;
    }
    ::unlinkat(folder.fd(), QFile::encodeName(temporary).constData(), 0);
    m_fd = fd;
    m_mode = Mode::Alone;
    m_writable = true;
    m_flock = flocked;
    if (!isNamed(m_fd, folder, name)) {
        drop();
        return std::nullopt;
    }
    return mode == Mode::Alone ? Result::Locked : changeMode(Mode::Shared);
}

FileLock::Result FileLock::changeMode(Mode mode)
{
    if (mode == m_mode)
        return Result::Locked;
    if (mode == Mode::Shared) {
        // From alone to shared at once: nothing can refuse it.
        setLock(m_fd, F_RDLCK);
        if (m_flock && RetryingOnSignal([&] { return ::flock(m_fd, LOCK_SH | LOCK_NB); }) != 0 &&
            errno == EWOULDBLOCK) {
            drop();
            return Result::HeldElsewhere;
        }
        m_mode = mode;
        return Result::Locked;
    }
    if (!m_writable) {
        struct statvfs fs;
        if (::fstatvfs(m_fd, &fs) == 0 && (fs.f_flag & ST_RDONLY))
            return Result::Unavailable;
        if (!m_flock) {
            struct stat file {};
            ::fstat(m_fd, &file);
            return lockedElsewhere(m_fd, false) ? Result::HeldElsewhere : refuseFile(file, std::nullopt, EBADF);
        }
    } else if (setLock(m_fd, F_WRLCK) != 0) {
        // The shared lock becomes the lock alone in one step, or stays as it is.
        const int error = errno;
        stepIn(g_afterRefusedChangeToAlone);
        return heldByAnother(error) ? Result::HeldElsewhere : refuse(refusalOf(error), error);
    }
    // A descriptor that may only read keeps its shared lock of the file meanwhile, which keeps every
    // other holder of this version from taking the lock alone.
    if (m_flock && RetryingOnSignal([&] { return ::flock(m_fd, LOCK_EX | LOCK_NB); }) != 0) {
        const int error = errno;
        setLock(m_fd, F_RDLCK);
        if (error == EWOULDBLOCK) {
            // Another holder has the file open. flock() let this one's shared lock go as it refused:
            // taken again, unless a program of an earlier version took the file alone at that moment.
            stepIn(g_afterRefusedChangeToAlone);
            if (RetryingOnSignal([&] { return ::flock(m_fd, LOCK_SH | LOCK_NB); }) != 0)
                drop();
            return Result::HeldElsewhere;
        }
        if (!m_writable) {
            struct stat file {};
            ::fstat(m_fd, &file);
            return refuseFile(file, std::nullopt, error);
        }
        m_flock = false;
    }
    // Removed or replaced under the program: the lock is on a file that others no longer find.
    if (!isNamed(m_fd, m_folder, QFileInfo(m_path).fileName())) {
        drop();
        return Result::HeldElsewhere;
    }
    m_mode = Mode::Alone;
    return Result::Locked;
}

void FileLock::drop()
{
    if (m_fd >= 0)
        ::close(m_fd); // lets every lock of the descriptor go
    m_fd = -1;
    m_folder = Folder();
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // The last holder removes the file while it still holds it, so that a program that takes the lock
    // after this one finds it on the file under the name. A shared lock is the last when it can be
    // held alone; if not, it is let go all the same.
    bool last = m_mode == Mode::Alone;
    if (!last) {
        last = m_writable ? setLock(m_fd, F_WRLCK) == 0 : m_flock;
        if (last && m_flock)
            last = RetryingOnSignal([&] { return ::flock(m_fd, LOCK_EX | LOCK_NB); }) == 0;
    }
    struct stat held;
    if (last && ::fstat(m_fd, &held) == 0)
        m_folder.remove(QFileInfo(m_path).fileName(), &held);
    drop();
}

QString LockPathBeside(const QString& guarded, const QString& suffix)
{
    const QFileInfo named(guarded);
    QString real = named.canonicalFilePath();
    if (real.isEmpty()) { // not there (yet): beside it in the folder its name leads to
        const QString folder = QFileInfo(named.absolutePath()).canonicalFilePath();
        real = (folder.isEmpty() ? named.absolutePath() : folder) + QLatin1Char('/') + named.fileName();
    }
    const QFileInfo file(real);
    return file.absolutePath() + QStringLiteral("/.") + file.fileName() + suffix;
}

} // namespace quorvel::sys
