#include "platform/sys/FileLock.h"
#include "support/TempFolder.h"

#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvel;
using sys::FileLock;

namespace {

class FileLockTest : public test::TempFolderTest {
protected:
    QString path = temp.filePath(QStringLiteral(".Quorvel.mdb.upgrading"));
};

// One holder at a time; letting go removes the file, and the next one takes the lock on a new file.
TEST_F(FileLockTest, OneHolderAtATime)
{
    FileLock first(path), second(path);
    EXPECT_EQ(first.tryLock(), FileLock::Result::Locked);
    EXPECT_EQ(first.tryLock(), FileLock::Result::Locked);
    EXPECT_EQ(second.tryLock(), FileLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.isLocked());
    first.unlock();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(second.tryLock(), FileLock::Result::Locked);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(first.tryLock(), FileLock::Result::HeldElsewhere);
}

// A program killed while it holds the lock leaves its file, but not the lock.
TEST_F(FileLockTest, AKilledHolderLeavesNoLock)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileLock held(path);
        const char taken = held.tryLock() == FileLock::Result::Locked ? '1' : '0';
        (void)!write(ready[1], &taken, 1);
        pause();
        _exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    EXPECT_EQ(taken, '1');
    FileLock lock(path);
    EXPECT_EQ(lock.tryLock(), FileLock::Result::HeldElsewhere);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(lock.tryLock(), FileLock::Result::Locked);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(FileLockTest, NoFolderLocksNothing)
{
    FileLock lock(temp.filePath(QStringLiteral("gone/.Quorvel.mdb.upgrading")));
    EXPECT_EQ(lock.tryLock(), FileLock::Result::Unavailable);
    EXPECT_FALSE(lock.isLocked());
}

} // namespace
