#include "platform/sys/FileLock.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <functional>
#include <sys/stat.h>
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

// Many hold the lock shared while none holds it alone; the one holder left may take it alone; the last
// to let go removes the file.
TEST_F(FileLockTest, SharedByManyOrHeldByOne)
{
    using Mode = FileLock::Mode;
    FileLock first(path), second(path), alone(path);
    EXPECT_EQ(first.tryLock(Mode::Shared), FileLock::Result::Locked);
    EXPECT_EQ(second.tryLock(Mode::Shared), FileLock::Result::Locked);
    EXPECT_EQ(alone.tryLock(Mode::Alone), FileLock::Result::HeldElsewhere);
    EXPECT_EQ(first.tryLock(Mode::Alone), FileLock::Result::HeldElsewhere);
    EXPECT_TRUE(first.isLocked()) << "refused, it stays shared";
    EXPECT_EQ(first.mode(), Mode::Shared);
    second.unlock();
    EXPECT_TRUE(QFile::exists(path)) << "another still holds it";
    EXPECT_EQ(first.tryLock(Mode::Alone), FileLock::Result::Locked);
    EXPECT_EQ(second.tryLock(Mode::Shared), FileLock::Result::HeldElsewhere);
    EXPECT_EQ(first.tryLock(Mode::Shared), FileLock::Result::Locked);
    EXPECT_EQ(second.tryLock(Mode::Shared), FileLock::Result::Locked);
    first.unlock();
    second.unlock();
    EXPECT_FALSE(QFile::exists(path));
}

// Only a plain file at the path holds the lock: nothing is made or opened through a link, nor is a
// folder or a pipe taken for the lock file.
TEST_F(FileLockTest, AnythingButAPlainFileAtThePathIsUnusable)
{
    const QString target = temp.filePath(QStringLiteral("elsewhere"));
    const struct {
        const char* what;
        std::function<void()> place;
    } cases[] = {
        {"a link to a missing file", [&] { QFile::link(target, path); }},
        {"a link to a file", [&] { QFile(target).open(QIODevice::WriteOnly); QFile::link(target, path); }},
        {"a link to a folder", [&] { QDir().mkpath(target); QFile::link(target, path); }},
        {"a link to itself", [&] { QFile::link(path, path); }},
        {"a folder", [&] { QDir().mkpath(path); }},
        {"a pipe", [&] { ::mkfifo(QFile::encodeName(path).constData(), 0666); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.place();
        const bool targetThere = QFileInfo::exists(target);
        for (FileLock::Mode mode : {FileLock::Mode::Alone, FileLock::Mode::Shared}) {
            FileLock lock(path);
            EXPECT_EQ(lock.tryLock(mode), FileLock::Result::Unusable);
            EXPECT_FALSE(lock.isLocked());
        }
        EXPECT_EQ(QFileInfo::exists(target), targetThere);
        QFile::remove(path);
        QDir().rmdir(path);
        QFile::remove(target);
        QDir().rmdir(target);
    }
    FileLock lock(path);
    EXPECT_EQ(lock.tryLock(), FileLock::Result::Locked);
}

// A new lock file may be written by whoever may write the file it guards, whatever the process's umask.
TEST_F(FileLockTest, ANewLockFileTakesThePermissionsOfTheFileItGuards)
{
    const QString guarded = temp.filePath(QStringLiteral("Quorvel.mdb"));
    QFile(guarded).open(QIODevice::WriteOnly);
    const mode_t umaskBefore = ::umask(022);
    for (const mode_t mode : {mode_t(0666), mode_t(0660), mode_t(0640), mode_t(0444)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(guarded).constData(), mode), 0);
        FileLock lock(path, guarded);
        ASSERT_EQ(lock.tryLock(), FileLock::Result::Locked);
        struct stat made;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &made), 0);
        EXPECT_EQ(made.st_mode & 0777, (mode & 0666) | 0600);
    }
    ::umask(umaskBefore);
}

// Two users sharing the database's folder: a lock file the first user's program made (and left when it
// was killed, or holds) is used by the second user's program, though it may not write it.
TEST_F(FileLockTest, ALockFileOfAnotherUserIsUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user: run as root";
    ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), 0777), 0);
    // Made by the first user's program as umask 022 gives it, and left there.
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);

    // The second user's program, which says what it got and holds it until it is told to let go.
    auto secondUser = [&](FileLock::Mode mode, int answer[2], int go[2]) {
        const pid_t child = fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                _exit(2);
            FileLock lock(path);
            const char got = char('0' + int(lock.tryLock(mode)));
            (void)!write(answer[1], &got, 1);
            char done;
            (void)!read(go[0], &done, 1);
            _exit(0);
        }
        return child;
    };
    for (FileLock::Mode mode : {FileLock::Mode::Alone, FileLock::Mode::Shared}) {
        SCOPED_TRACE(int(mode));
        int answer[2], go[2];
        ASSERT_EQ(pipe(answer), 0);
        ASSERT_EQ(pipe(go), 0);
        const pid_t child = secondUser(mode, answer, go);
        ASSERT_GT(child, 0);
        char got = 0;
        ASSERT_EQ(read(answer[0], &got, 1), 1);
        EXPECT_EQ(got, '0' + int(FileLock::Result::Locked));
        FileLock mine(path);
        EXPECT_EQ(mine.tryLock(), FileLock::Result::HeldElsewhere);
        (void)!write(go[1], "x", 1);
        waitpid(child, nullptr, 0);
        for (int fd : {answer[0], answer[1], go[0], go[1]})
            close(fd);
        // The first user's program holds it: the second user's finds it held, not missing.
        if (mode == FileLock::Mode::Alone) {
            ASSERT_EQ(mine.tryLock(), FileLock::Result::Locked);
            ASSERT_EQ(pipe(answer), 0);
            ASSERT_EQ(pipe(go), 0);
            const pid_t second = secondUser(FileLock::Mode::Alone, answer, go);
            ASSERT_EQ(read(answer[0], &got, 1), 1);
            EXPECT_EQ(got, '0' + int(FileLock::Result::HeldElsewhere));
            (void)!write(go[1], "x", 1);
            waitpid(second, nullptr, 0);
            for (int fd : {answer[0], answer[1], go[0], go[1]})
                close(fd);
            mine.unlock();
            // Left again, as a killed program leaves it.
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
            left.close();
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        }
    }
}

} // namespace
