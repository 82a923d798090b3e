#include "platform/sys/FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
// replaced by a link).
bool isNamed(int fd, const QByteArray& name)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && S_ISREG(named.st_mode) &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int lockOperation(FileLock::Mode mode)
{
    return (mode == FileLock::Mode::Alone ? LOCK_EX : LOCK_SH) | LOCK_NB;
}

} // namespace

FileLock::FileLock(QString path, QString permissionsOf)
    : m_path(std::move(path)), m_permissionsOf(std::move(permissionsOf))
{
}

FileLock::~FileLock()
{
    unlock();
}

int FileLock::openFile(Result& failure) const
{
    const QByteArray name = QFile::encodeName(m_path);
    for (int tries = 0; tries < 100; ++tries) {
        struct stat found;
        if (::lstat(name.constData(), &found) == 0 && !S_ISREG(found.st_mode)) {
            failure = Result::Unusable;
            return -1;
        }
        int fd = retryingOnSignal([&] { return ::open(name.constData(), O_RDWR | kOpenFlags); });
        if (fd < 0 && errno == ENOENT) {
            mode_t mode = 0666;
            struct stat guarded;
            const bool likeGuarded = !m_permissionsOf.isEmpty() &&
                                     ::stat(QFile::encodeName(m_permissionsOf).constData(), &guarded) == 0;
            if (likeGuarded)
                mode = (guarded.st_mode & 0666) | 0600;
            fd = retryingOnSignal(
                [&] { return ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, mode); });
            if (fd < 0 && errno == EEXIST)
                continue; // made meanwhile (or a link put there): looked at again
            if (fd >= 0 && likeGuarded)
                ::fchmod(fd, mode); // the process's umask held back what the guarded file allows
        }
        // Another user's lock file locks as well when opened for reading.
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            fd = retryingOnSignal([&] { return ::open(name.constData(), O_RDONLY | kOpenFlags); });
        if (fd < 0) {
            failure = errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == ENOTDIR ? Result::Unusable
                                                                                             : Result::Unavailable;
            return -1;
        }
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            failure = Result::Unusable;
            return -1;
        }
        return fd;
    }
    failure = Result::HeldElsewhere;
    return -1;
}

FileLock::Result FileLock::tryLock(Mode mode)
{
    const QByteArray name = QFile::encodeName(m_path);
    if (m_fd >= 0) {
        if (mode == m_mode)
            return Result::Locked;
        if (retryingOnSignal([&] { return ::flock(m_fd, lockOperation(mode)); }) == 0) {
            m_mode = mode;
            return Result::Locked;
        }
        // The system lets the shared lock go before it tries for the lock alone: it is taken again
        // where no other program took the lock alone in between.
        const bool kept = mode == Mode::Alone &&
                          retryingOnSignal([&] { return ::flock(m_fd, lockOperation(Mode::Shared)); }) == 0 &&
                          isNamed(m_fd, name);
        if (!kept) {
            ::close(m_fd);
            m_fd = -1;
        }
        return Result::HeldElsewhere;
    }
    for (int tries = 0; tries < 100; ++tries) {
        Result failure = Result::Unavailable;
        const int fd = openFile(failure);
        if (fd < 0)
            return failure;
        if (retryingOnSignal([&] { return ::flock(fd, lockOperation(mode)); }) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
        }
        // The holder before removed the file as it let go: the lock taken is on a file no other
        // program can open any more, and the one under the name is tried again.
        if (isNamed(fd, name)) {
            m_fd = fd;
            m_mode = mode;
            return Result::Locked;
        }
        ::close(fd);
    }
    return Result::HeldElsewhere;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // The last holder removes the file while it still holds it, so that a program that takes the lock
    // after this one finds it on the file under the name. A shared lock is the last when it can be
    // held alone; if not, it is let go all the same.
    const QByteArray name = QFile::encodeName(m_path);
    const bool last =
        m_mode == Mode::Alone || retryingOnSignal([&] { return ::flock(m_fd, lockOperation(Mode::Alone)); }) == 0;
    if (last && isNamed(m_fd, name))
        ::unlink(name.constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace quorvel::sys
