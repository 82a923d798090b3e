#include "platform/sys/FileStamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <linux/magic.h>

using quorvel::sys::FileStamp;

// The step of a file's times is what its times and its file system allow, and at least the tick of the
// clock that stamps them: zero nanoseconds in both may be whole seconds, both seconds even too may be
// FAT's two, fractions that are all whole hundredths may be hundredths (exFAT); FAT keeps two seconds,
// and a share's times come from another machine's clock.
TEST(FileStamp, TheStepOfATimeIsAllThatItsDigitsAndItsFileSystemAllow)
{
    constexpr qint64 kMillisecond = 1000000, kSecond = 1000 * kMillisecond;
    struct timespec resolution {};
    ASSERT_EQ(::clock_getres(CLOCK_REALTIME_COARSE, &resolution), 0);
    const qint64 tick = qint64(resolution.tv_sec) * kSecond + resolution.tv_nsec;
    const struct {
        struct timespec modified, changed;
        long fileSystem;
        qint64 step;
    } cases[] = {
        {{1000, 123456789}, {1001, 987654320}, EXT4_SUPER_MAGIC, 1},
        {{1001, 0}, {1001, 0}, EXT2_SUPER_MAGIC, kSecond},
        {{1000, 0}, {1002, 0}, EXT2_SUPER_MAGIC, 2 * kSecond},
        {{1001, 0}, {1001, 500000000}, EXT4_SUPER_MAGIC, 100 * kMillisecond},
        {{1001, 120000000}, {1001, 370000000}, EXFAT_SUPER_MAGIC, 10 * kMillisecond},
        {{1001, 0}, {1001, 0}, MSDOS_SUPER_MAGIC, 2 * kSecond},
        {{1001, 123456789}, {1001, 123456789}, NFS_SUPER_MAGIC, 2 * kSecond},
        {{1001, 123456789}, {1001, 123456789}, SMB2_SUPER_MAGIC, 2 * kSecond},
        {{1001, 123456789}, {1001, 123456789}, FUSE_SUPER_MAGIC, 2 * kSecond},
    };
    for (const auto& c : cases) {
        struct stat file {};
        file.st_mtim = c.modified;
        file.st_ctim = c.changed;
        const FileStamp stamp = FileStamp::from(file, c.fileSystem);
        EXPECT_EQ(stamp.step, std::max(c.step, tick)) << c.modified.tv_sec << "." << c.modified.tv_nsec;
    }
}
