#include "platform/sys/FileLock.h"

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

template <class Call>
int retryingOnSignal(Call call)
{
    int result;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

// Not through a link, and without waiting for the other end of a pipe or taking a terminal.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// True while the open file is the plain file under the name (not removed by the holder before, nor
// replaced by a link or by another file).
bool isNamed(int fd, const QByteArray& name)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && S_ISREG(named.st_mode) &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Moments that tests of races step into (FileLockSeam.h in the tests).
std::function<void()> g_afterRefusedChangeToAlone;
std::function<void()> g_afterLeftFileFoundFree;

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
    return retryingOnSignal([&] { return ::fcntl(fd, F_OFD_SETLK, &whole); });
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
    if (retryingOnSignal([&] { return ::fcntl(fd, F_OFD_GETLK, &whole); }) == 0 && whole.l_type != F_UNLCK)
        return true;
    if (!flocked)
        return false;
    if (retryingOnSignal([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0)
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

// What a lock file gives the users of the file it guards: the group and read and write permissions of
// that file; where its maker may not give it that group, the group's rights for every user.
struct Rights {
    gid_t group;
    mode_t mode;
    mode_t widened;
};

std::optional<Rights> rightsOf(const QString& guarded)
{
    struct stat file;
    if (guarded.isEmpty() || ::stat(QFile::encodeName(guarded).constData(), &file) != 0)
        return std::nullopt;
    const mode_t mode = (file.st_mode & 0666) | 0600;
    return Rights{file.st_gid, mode, mode | ((mode & 0060) >> 3)};
}

// Every user of the guarded file may read and write the lock file.
bool serves(const struct stat& lock, const Rights& rights)
{
    if (lock.st_uid == ::geteuid() && (lock.st_mode & 0600) != 0600)
        return false;
    const mode_t needed = rights.mode & 0066;
    if (lock.st_gid == rights.group)
        return (lock.st_mode & needed) == needed;
    const mode_t everyone = ((needed >> 3) | needed) & 0006;
    return (lock.st_mode & everyone) == everyone;
}

void giveRights(int fd, const std::optional<Rights>& rights)
{
    if (!rights) {
        ::fchmod(fd, 0644);
        return;
    }
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return;
    const bool grouped = now.st_gid == rights->group || ::fchown(fd, uid_t(-1), rights->group) == 0;
    ::fchmod(fd, grouped ? rights->mode : rights->widened);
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
bool nobodyWritesIn(const QByteArray& folder)
{
    struct stat info;
    struct statvfs fs;
    return (::stat(folder.constData(), &info) == 0 && (info.st_mode & 0222) == 0) ||
           (::statvfs(folder.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY));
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

} // namespace testing

// The lock file as openFile() found it: a descriptor that may write, one that may only read, none
// because this user may read it no more than write it (unreadable), or a result to give (failure).
struct FileLock::Opened {
    int fd = -1;
    bool writable = false;
    bool readOnlyFileSystem = false;
    bool unreadable = false;
    std::optional<Result> failure;
};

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

FileLock::Result FileLock::tryLock(Mode mode)
{
    m_refusal = Refusal::None;
    m_error = 0;
    return m_fd >= 0 ? changeMode(mode) : lockNew(mode);
}

FileLock::Opened FileLock::openFile()
{
    const QByteArray name = QFile::encodeName(m_path);
    const std::optional<Rights> rights = rightsOf(m_permissionsOf);
    const auto failed = [](Result result) {
        Opened file;
        file.failure = result;
        return file;
    };
    bool corrected = false;
    for (int tries = 0; tries < 100; ++tries) {
        struct stat found;
        if (::lstat(name.constData(), &found) == 0 && !S_ISREG(found.st_mode))
            return failed(Result::Unusable);
        Opened file;
        file.writable = true;
        file.fd = retryingOnSignal([&] { return ::open(name.constData(), O_RDWR | kOpenFlags); });
        if (file.fd < 0 && errno == ENOENT) {
            file.fd = retryingOnSignal([&] {
                return ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, rights ? rights->mode : 0666);
            });
            if (file.fd >= 0) {
                if (rights)
                    giveRights(file.fd, rights);
                return file;
            }
            const int error = errno;
            switch (error) {
            case EEXIST: continue; // made meanwhile (or a link put there): looked at again
            case EROFS:
            case ENOENT:
            case ENOTDIR: return failed(Result::Unavailable);
            case EACCES:
            case EPERM:
                if (nobodyWritesIn(QFile::encodeName(QFileInfo(m_path).absolutePath())))
                    return failed(Result::Unavailable);
                return failed(refuse(Refusal::FolderNotWritable, error));
            default: return failed(refuse(refusalOf(error), error));
            }
        }
        if (file.fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            file.readOnlyFileSystem = errno == EROFS;
            file.writable = false;
            file.fd = retryingOnSignal([&] { return ::open(name.constData(), O_RDONLY | kOpenFlags); });
            if (file.fd < 0 && errno == ENOENT)
                continue; // removed meanwhile
            if (file.fd < 0 && (errno == EACCES || errno == EPERM)) {
                file.unreadable = true;
                return file;
            }
        }
        if (file.fd < 0) {
            const int error = errno;
            if (error == ELOOP || error == EISDIR || error == ENXIO || error == ENOTDIR)
                return failed(Result::Unusable);
            return failed(refuse(refusalOf(error), error));
        }
        struct stat opened;
        if (::fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(file.fd);
            return failed(Result::Unusable);
        }
        // One of this user's that allows less than the guarded file is corrected (and opened again
        // where it could only be read).
        if (rights && !corrected && (opened.st_uid == ::geteuid() || ::geteuid() == 0) && !serves(opened, *rights)) {
            corrected = true;
            giveRights(file.fd, rights);
            if (!file.writable && !file.readOnlyFileSystem) {
                ::close(file.fd);
                continue;
            }
        }
        return file;
    }
    return failed(Result::HeldElsewhere);
}

FileLock::Result FileLock::lockDescriptor(int fd, bool writable, Mode mode)
{
    struct statfs fs;
    bool flocked = ::fstatfs(fd, &fs) == 0 && !networkFileSystem(typeOf(fs));
    if (setLock(fd, mode == Mode::Alone ? F_WRLCK : F_RDLCK) != 0) {
        const int error = errno;
        return heldByAnother(error) ? Result::HeldElsewhere : refuse(refusalOf(error), error);
    }
    if (flocked &&
        retryingOnSignal([&] { return ::flock(fd, (mode == Mode::Alone ? LOCK_EX : LOCK_SH) | LOCK_NB); }) != 0) {
        if (errno == EWOULDBLOCK)
            return Result::HeldElsewhere; // a program of an earlier version
        flocked = false;
    }
    m_fd = fd;
    m_mode = mode;
    m_writable = writable;
    m_flock = flocked;
    return Result::Locked;
}

FileLock::Result FileLock::lockNew(Mode mode)
{
    const QByteArray name = QFile::encodeName(m_path);
    bool replaceable = true;
    for (int tries = 0; tries < 100; ++tries) {
        const Opened file = openFile();
        if (file.failure)
            return *file.failure;
        if (file.unreadable) {
            // Another user's, which this one may not even read: no program of this user can share it.
            const std::optional<Result> replaced = replaceLeftFile(mode);
            if (!replaced)
                continue;
            if (*replaced == Result::HeldElsewhere && mode == Mode::Shared)
                return refuse(Refusal::NotPermitted, EACCES);
            return *replaced;
        }
        if (!file.writable && !file.readOnlyFileSystem) {
            struct statfs fs;
            const bool local = ::fstatfs(file.fd, &fs) == 0 && !networkFileSystem(typeOf(fs));
            if (!lockedElsewhere(file.fd, local)) {
                // Held by none: one that every user may take alone takes its place.
                if (replaceable && local && listsLocks(typeOf(fs))) {
                    ::close(file.fd);
                    const std::optional<Result> replaced = replaceLeftFile(mode);
                    if (!replaced)
                        continue;
                    if (mode == Mode::Alone || *replaced == Result::Locked || *replaced == Result::Unusable)
                        return *replaced;
                    // Taken meanwhile, or not to be replaced: shared as it is.
                    replaceable = *replaced != Result::Refused;
                    continue;
                }
                if (mode == Mode::Alone) {
                    ::close(file.fd);
                    return refuse(Refusal::NotPermitted, EBADF);
                }
            } else if (mode == Mode::Alone) {
                ::close(file.fd);
                return Result::HeldElsewhere;
            }
        }
        if (!file.writable && mode == Mode::Alone) {
            ::close(file.fd);
            return Result::Unavailable; // a read-only file system
        }
        const Result locked = lockDescriptor(file.fd, file.writable, mode);
        if (locked != Result::Locked) {
            ::close(file.fd);
            return locked;
        }
        // The holder before removed the file as it let go (or it was replaced): the lock taken is on a
        // file no other program can open any more, and the one under the name is tried again.
        if (isNamed(m_fd, name))
            return Result::Locked;
        drop();
    }
    return Result::HeldElsewhere;
}

std::optional<FileLock::Result> FileLock::replaceLeftFile(Mode mode)
{
    const QByteArray name = QFile::encodeName(m_path);
    const QFileInfo info(m_path);
    struct statfs fs;
    if (::statfs(QFile::encodeName(info.absolutePath()).constData(), &fs) != 0 || !listsLocks(typeOf(fs)))
        return refuse(Refusal::NotPermitted, EACCES); // whether a program holds it cannot be seen
    struct stat left;
    if (::lstat(name.constData(), &left) != 0)
        return errno == ENOENT ? std::nullopt : std::optional(refuse(refusalOf(errno), errno));
    if (!S_ISREG(left.st_mode))
        return Result::Unusable;
    const bool inodeOnly = typeOf(fs) == kBtrfs;
    const std::optional<bool> held = listedAsLocked(left, inodeOnly);
    if (!held)
        return refuse(Refusal::NotPermitted, EACCES);
    if (*held)
        return Result::HeldElsewhere;
    stepIn(g_afterLeftFileFoundFree);

    // The new file is locked alone before any other program can open it.
    QByteArray temporary = QFile::encodeName(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return refuse(error == EACCES || error == EPERM ? Refusal::FolderNotWritable : refusalOf(error), error);
    }
    giveRights(fd, rightsOf(m_permissionsOf));
    const bool flocked = !networkFileSystem(typeOf(fs)) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (setLock(fd, F_WRLCK) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        ::close(fd);
        return refuse(refusalOf(error), error);
    }
    // One step: the name leads to the new file, the temporary name to the one left.
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, name.constData(), RENAME_EXCHANGE) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        ::close(fd);
        return error == ENOENT ? std::nullopt : std::optional(refuse(Refusal::NotPermitted, error));
    }
    const auto undo = [&] {
        ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, name.constData(), RENAME_EXCHANGE);
        ::unlink(temporary.constData());
        ::close(fd);
    };
    // Another program replaced the file left at the same moment: its file goes back under the name.
    struct stat swapped;
    if (::lstat(temporary.constData(), &swapped) != 0 || swapped.st_dev != left.st_dev ||
        swapped.st_ino != left.st_ino) {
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
    ::unlink(temporary.constData());
    m_fd = fd;
    m_mode = Mode::Alone;
    m_writable = true;
    m_flock = flocked;
    if (!isNamed(m_fd, name)) {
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
        if (m_flock && retryingOnSignal([&] { return ::flock(m_fd, LOCK_SH | LOCK_NB); }) != 0 &&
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
        return lockedElsewhere(m_fd, false) ? Result::HeldElsewhere : refuse(Refusal::NotPermitted, EBADF);
    }
    // The shared lock becomes the lock alone in one step, or stays as it is.
    if (setLock(m_fd, F_WRLCK) != 0) {
        const int error = errno;
        stepIn(g_afterRefusedChangeToAlone);
        return heldByAnother(error) ? Result::HeldElsewhere : refuse(refusalOf(error), error);
    }
    if (m_flock && retryingOnSignal([&] { return ::flock(m_fd, LOCK_EX | LOCK_NB); }) != 0) {
        const int error = errno;
        setLock(m_fd, F_RDLCK);
        if (error == EWOULDBLOCK) {
            // A program of an earlier version has the file open. flock() let this one's shared lock go as
            // it refused: taken again, unless such a program took the file alone at that moment.
            stepIn(g_afterRefusedChangeToAlone);
            if (retryingOnSignal([&] { return ::flock(m_fd, LOCK_SH | LOCK_NB); }) != 0)
                drop();
            return Result::HeldElsewhere;
        }
        m_flock = false;
    }
    // Removed or replaced under the program: the lock is on a file that others no longer find.
    if (!isNamed(m_fd, QFile::encodeName(m_path))) {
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
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // The last holder removes the file while it still holds it, so that a program that takes the lock
    // after this one finds it on the file under the name. A shared lock is the last when it can be
    // held alone; if not, it is let go all the same.
    const bool last = m_mode == Mode::Alone ||
                      (m_writable && setLock(m_fd, F_WRLCK) == 0 &&
                       (!m_flock || retryingOnSignal([&] { return ::flock(m_fd, LOCK_EX | LOCK_NB); }) == 0));
    const QByteArray name = QFile::encodeName(m_path);
    if (last && isNamed(m_fd, name))
        ::unlink(name.constData());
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
