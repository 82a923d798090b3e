#include "platform/sys/FileStamp.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace quorvel::sys {

namespace {

constexpr qint64 kSecond = 1000000000;

qint64 nanoseconds(const struct timespec& time)
{
    return qint64(time.tv_sec) * kSecond + time.tv_nsec;
}

// How often the system clock that stamps the files' times moves on.
qint64 tick()
{
    struct timespec resolution {};
    if (::clock_getres(CLOCK_REALTIME_COARSE, &resolution) != 0)
        return kSecond / 100;
    return std::max<qint64>(nanoseconds(resolution), 1);
}

// The coarsest step that both times allow: the largest power of ten that divides both their fractions of a
// second; whole seconds where neither has one, two where both seconds are even as well.
qint64 stepOfTimes(const struct timespec& one, const struct timespec& two)
{
    if (one.tv_nsec == 0 && two.tv_nsec == 0)
        return one.tv_sec % 2 == 0 && two.tv_sec % 2 == 0 ? 2 * kSecond : kSecond;
    qint64 step = 1;
    while (step < kSecond && one.tv_nsec % (step * 10) == 0 && two.tv_nsec % (step * 10) == 0)
        step *= 10;
    return step;
}

// A file system whose times come from another machine's clock (a share) or from a program.
bool timesFromElsewhere(long fileSystem)
{
    switch (static_cast<unsigned long>(fileSystem) & 0xffffffffUL) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CEPH_SUPER_MAGIC:
    case AFS_SUPER_MAGIC: return true;
    default: return false;
    }
}

} // namespace

FileStamp FileStamp::from(const struct stat& file, long fileSystem)
{
    FileStamp stamp;
    stamp.device = file.st_dev;
    stamp.inode = file.st_ino;
    stamp.size = file.st_size;
    stamp.modified = nanoseconds(file.st_mtim);
    stamp.changed = nanoseconds(file.st_ctim);
    stamp.step = std::max(stepOfTimes(file.st_mtim, file.st_ctim), tick());
    if (fileSystem == MSDOS_SUPER_MAGIC || timesFromElsewhere(fileSystem))
        stamp.step = std::max(stamp.step, 2 * kSecond);
    return stamp;
}

std::optional<FileStamp> FileStamp::of(int fd)
{
    struct stat file;
    struct statfs system;
    if (::fstat(fd, &file) != 0 || ::fstatfs(fd, &system) != 0)
        return std::nullopt;
    return from(file, long(system.f_type));
}

std::optional<FileStamp> FileStamp::at(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat file;
    struct statfs system;
    if (::stat(name.constData(), &file) != 0 || ::statfs(name.constData(), &system) != 0)
        return std::nullopt;
    return from(file, long(system.f_type));
}

bool FileStamp::sameAs(const FileStamp& other) const
{
    return device == other.device && inode == other.inode && size == other.size && modified == other.modified &&
           changed == other.changed;
}

qint64 FileStamp::doubtfulUntil() const
{
    // The clock the file system reads may lag the system's by a tick.
    return std::max(modified, changed) + step + tick();
}

qint64 FileClockNow()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

QByteArray ContentDigest(int fd)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, block.data(), size_t(block.size()), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            return digest.result();
        digest.addData(QByteArrayView(block.constData(), got));
        at += got;
    }
}

} // namespace quorvel::sys
