#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <sys/stat.h>

namespace quorvel::sys {

// What the system says of a file without reading it: which file it is, its size, the time of its last
// write and the time its inode last changed. Every write sets the change time, and so does setting the
// modification time back; no user can set the change time itself. A file whose stamp is the same at two
// moments was not written between them, unless a write fell within the same step of the file system's
// clock as the stamp's times: a file system may keep whole seconds (ext2, shares), FAT two, and even one
// that keeps nanoseconds takes them from a clock that moves in ticks. A stamp taken after that step is
// over vouches for what is read after it (the rule by which git treats racily clean files).
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since the epoch
    qint64 changed = 0;
    qint64 step = 0; // the coarsest step in which the file system may move the file's times (nanoseconds)

    // Of the open file; of the file the path leads to (links followed). None where it cannot be looked at.
    static std::optional<FileStamp> of(int fd);
    static std::optional<FileStamp> at(const QString& path);
    // From what stat gave and the kind of file system (statfs's f_type). The step is the coarsest that
    // the times allow (zero nanoseconds in both may mean whole seconds, both seconds even two), at least
    // the system clock's tick, two seconds on FAT, and two seconds on a share or a user-space file
    // system, whose times come from another machine's clock.
    static FileStamp from(const struct stat& file, long fileSystem);

    // The same file, of the same size and times.
    bool sameAs(const FileStamp& other) const;
    // The moment (FileClockNow) until which a write may leave the times as they are: a stamp taken before
    // then does not vouch for the file.
    qint64 doubtfulUntil() const;
};

// The system clock that the file systems' times follow, in nanoseconds since the epoch.
qint64 FileClockNow();

// A digest of all the bytes of the file open at fd, read through it from its start (its offset left as it
// is): two files of one digest hold the same bytes, whatever their stamps. Empty where it cannot be read.
QByteArray ContentDigest(int fd);

} // namespace quorvel::sys
