#include "platform/sys/FileLock.h"
#include "support/FileLockSeam.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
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
    // A second name of a file of the user's own: never "corrected" to the guarded file's permissions.
    const QString guarded = temp.filePath(QStringLiteral("Quorvel.mdb"));
    QFile(guarded).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(guarded).constData(), 0666), 0);
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
    for (FileLock::Mode mode : {FileLock::Mode::Alone, FileLock::Mode::Shared}) {
        FileLock lock(path, guarded);
        EXPECT_EQ(lock.tryLock(mode), FileLock::Result::Unusable);
    }
    EXPECT_EQ(test::StatOf(target).st_mode & 07777, 0600u);
    QFile::remove(path);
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

// Two users sharing the database's folder: a lock file that the first user's program made, and that the
// second user may not write, takes the second user's lock where the first left it (killed), and is
// found held where the first holds it.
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

// A refused change to Alone keeps the lock shared all along: no other program takes the lock alone while
// the change is tried, and the lock file stays where the others find it.
TEST_F(FileLockTest, ARefusedChangeToAloneKeepsTheLockSharedMeanwhile)
{
    using Mode = FileLock::Mode;
    FileLock first(path), second(path), third(path);
    ASSERT_EQ(first.tryLock(Mode::Shared), FileLock::Result::Locked);
    ASSERT_EQ(second.tryLock(Mode::Shared), FileLock::Result::Locked);
    FileLock::Result thirdMeanwhile = FileLock::Result::Locked;
    bool called = false;
    sys::testing::SetAfterRefusedChangeToAlone([&] {
        if (std::exchange(called, true))
            return;
        second.unlock();
        thirdMeanwhile = third.tryLock(Mode::Alone);
    });
    const auto reset = qScopeGuard([] { sys::testing::SetAfterRefusedChangeToAlone({}); });
    EXPECT_EQ(first.tryLock(Mode::Alone), FileLock::Result::HeldElsewhere);
    EXPECT_TRUE(called);
    EXPECT_EQ(thirdMeanwhile, FileLock::Result::HeldElsewhere);
    EXPECT_TRUE(first.isLocked());
    EXPECT_EQ(first.mode(), Mode::Shared);
    EXPECT_EQ(third.tryLock(Mode::Alone), FileLock::Result::HeldElsewhere);
    EXPECT_EQ(first.tryLock(Mode::Alone), FileLock::Result::Locked);
}

// Two users of one group share a database in a folder of that group, with the folder's setgid bit and
// without: whatever either of them makes or leaves there, both take the lock.
class TwoUsersFileLockTest : public FileLockTest {
protected:
    void SetUp() override
    {
        if (!test::RunsAsRoot())
            GTEST_SKIP() << "needs other users: run as root";
        ASSERT_TRUE(test::SetOwner(temp.path(), 0, 0, 0755));
    }

    // A new folder of the group, and in it the database that X owns, of the group, with the mode given.
    void makeFolder(bool setgid, mode_t databaseMode) { makeFolderOfMode(setgid ? 02770 : 0770, databaseMode); }
    void makeFolderOfMode(mode_t folderMode, mode_t databaseMode)
    {
        folder = temp.filePath(QStringLiteral("shared%1").arg(++m_folders));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(test::SetOwner(folder, 0, test::kSharedGroup, folderMode));
        database = folder + QStringLiteral("/Quorvel.mdb");
        lockFile = folder + QStringLiteral("/.Quorvel.mdb.inuse");
        QFile(database).open(QIODevice::WriteOnly);
        ASSERT_TRUE(test::SetOwner(database, test::kUserX.uid, test::kSharedGroup, databaseMode));
    }

    static QByteArray said(FileLock::Result result) { return QByteArray::number(int(result)); }

    // A program of the user that takes the lock file's lock in the mode given, says what it got, and
    // holds it until it is told to let go.
    std::unique_ptr<test::OtherUsersProgram> holding(const test::User& user, mode_t umask, FileLock::Mode mode)
    {
        return std::make_unique<test::OtherUsersProgram>(user, umask, [&, mode](test::OtherUsersProgram& me) {
            FileLock lock(lockFile, database);
            me.say(said(lock.tryLock(mode)));
            me.hear();
        });
    }

    struct stat lockFileStat() const
    {
        struct stat found {};
        EXPECT_EQ(::stat(QFile::encodeName(lockFile).constData(), &found), 0);
        return found;
    }

    QString folder;
    QString database;
    QString lockFile;

private:
    int m_folders = 0;
};

// A new lock file takes the database's group and mode, whatever the folder's setgid bit and the
// maker's umask: the other user shares it, and takes it alone once the maker has let go. A maker outside
// the group gives every user the rights that the group has.
TEST_F(TwoUsersFileLockTest, ALockFileMadeByOneUserServesEveryUserOfTheDatabase)
{
    using Mode = FileLock::Mode;
    const struct {
        const test::User& maker;
        mode_t databaseMode;
        gid_t group;
        mode_t lockMode;
    } cases[] = {
        {test::kUserX, 0660, test::kSharedGroup, 0660},
        {test::kUserX, 0664, test::kSharedGroup, 0664},
        {test::kOutsider, 0664, test::kOutsider.gid, 0666},
    };
    for (const auto& c : cases)
        for (const bool setgid : {false, true})
            for (const mode_t umask : {mode_t(022), mode_t(077)}) {
                SCOPED_TRACE(QStringLiteral("maker %1, database %2, setgid %3, umask %4")
                                 .arg(c.maker.uid)
                                 .arg(c.databaseMode, 0, 8)
                                 .arg(setgid)
                                 .arg(umask, 0, 8)
                                 .toStdString());
                makeFolder(setgid, c.databaseMode);
                if (c.maker.uid == test::kOutsider.uid) {
                    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), setgid ? 02777 : 0777), 0);
                }
                const auto maker = holding(c.maker, umask, Mode::Shared);
                ASSERT_EQ(maker->heard(), said(FileLock::Result::Locked));
                const struct stat made = lockFileStat();
                EXPECT_EQ(made.st_gid, setgid && c.maker.uid == test::kOutsider.uid ? test::kSharedGroup : c.group);
                EXPECT_EQ(made.st_mode & 07777,
                          setgid && c.maker.uid == test::kOutsider.uid ? c.databaseMode : c.lockMode);

                test::OtherUsersProgram other(test::kUserY, 022, [&](test::OtherUsersProgram& me) {
                    FileLock lock(lockFile, database);
                    me.say(said(lock.tryLock(Mode::Shared)));
                    me.say(said(lock.tryLock(Mode::Alone)));
                    me.hear();
                    me.say(said(lock.tryLock(Mode::Alone)));
                });
                EXPECT_EQ(other.heard(), said(FileLock::Result::Locked));
                EXPECT_EQ(other.heard(), said(FileLock::Result::HeldElsewhere));
                maker->tell("let go");
                EXPECT_TRUE(maker->finish());
                other.tell("take it alone");
                EXPECT_EQ(other.heard(), said(FileLock::Result::Locked));
                EXPECT_TRUE(other.finish());
                EXPECT_FALSE(QFile::exists(lockFile)) << "the last holder removes it";
            }
}

// A lock file that another user left (a program of an earlier version, killed) blocks nothing while
// no program holds it: the other user takes the lock shared and alone, and the lock file is then one
// of the database's group and mode.
TEST_F(TwoUsersFileLockTest, ALockFileLeftByAnotherUserBlocksNothingWhileNobodyHoldsIt)
{
    using Mode = FileLock::Mode;
    for (const bool setgid : {false, true})
        for (const mode_t left : {mode_t(0644), mode_t(0660), mode_t(0600)})
            for (const Mode mode : {Mode::Shared, Mode::Alone}) {
                SCOPED_TRACE(QStringLiteral("setgid %1, left %2, %3")
                                 .arg(setgid)
                                 .arg(left, 0, 8)
                                 .arg(mode == Mode::Alone ? "alone" : "shared")
                                 .toStdString());
                makeFolder(setgid, 0660);
                QFile(lockFile).open(QIODevice::WriteOnly);
                ASSERT_TRUE(
                    test::SetOwner(lockFile, test::kUserX.uid, setgid ? test::kSharedGroup : test::kUserX.gid, left));
                const auto other = holding(test::kUserY, 022, mode);
                EXPECT_EQ(other->heard(), said(FileLock::Result::Locked));
                const struct stat used = lockFileStat();
                EXPECT_EQ(used.st_gid, test::kSharedGroup);
                EXPECT_EQ(used.st_mode & 0660, mode_t(0660));
                FileLock mine(lockFile);
                EXPECT_EQ(mine.tryLock(Mode::Alone), FileLock::Result::HeldElsewhere);
                other->tell("let go");
                EXPECT_TRUE(other->finish());
                EXPECT_EQ(mine.tryLock(Mode::Alone), FileLock::Result::Locked);
            }
}

// A program of an earlier version locks the lock file with flock() alone: it and this one keep each
// other out, whichever holds the lock.
TEST_F(FileLockTest, AProgramOfAnEarlierVersionAndThisOneKeepEachOtherOut)
{
    using Mode = FileLock::Mode;
    FileLock lock(path);
    ASSERT_EQ(lock.tryLock(Mode::Shared), FileLock::Result::Locked);
    const int earlier = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(earlier, 0);
    EXPECT_NE(::flock(earlier, LOCK_EX | LOCK_NB), 0) << "its compaction";
    EXPECT_EQ(::flock(earlier, LOCK_SH | LOCK_NB), 0) << "its open";
    EXPECT_EQ(lock.tryLock(Mode::Alone), FileLock::Result::HeldElsewhere);
    EXPECT_TRUE(lock.isLocked());
    ::flock(earlier, LOCK_UN);
    EXPECT_EQ(lock.tryLock(Mode::Alone), FileLock::Result::Locked);
    EXPECT_NE(::flock(earlier, LOCK_SH | LOCK_NB), 0) << "its open while this one holds the file alone";
    ::close(earlier);
}

// A lock file that another user's program of an earlier version made and holds (with flock() alone):
// shared where this user may read it, refused where it may not (this user's program cannot share
// it); never taken alone while it is held, and left as it is.
TEST_F(TwoUsersFileLockTest, ALockFileThatAnotherUsersEarlierProgramHoldsIsNotReplaced)
{
    using Mode = FileLock::Mode;
    for (const bool setgid : {false, true})
        for (const mode_t left : {mode_t(0644), mode_t(0660), mode_t(0600)}) {
            SCOPED_TRACE(QStringLiteral("setgid %1, left %2").arg(setgid).arg(left, 0, 8).toStdString());
            makeFolder(setgid, 0660);
            QFile(lockFile).open(QIODevice::WriteOnly);
            ASSERT_TRUE(
                test::SetOwner(lockFile, test::kUserX.uid, setgid ? test::kSharedGroup : test::kUserX.gid, left));
            const int earlier = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(earlier, LOCK_SH | LOCK_NB), 0);
            const struct stat before = lockFileStat();
            test::OtherUsersProgram other(test::kUserY, 022, [&](test::OtherUsersProgram& me) {
                for (const Mode mode : {Mode::Shared, Mode::Alone}) {
                    FileLock lock(lockFile, database);
                    const FileLock::Result got = lock.tryLock(mode);
                    me.say(said(got) + ' ' + QByteArray::number(int(lock.refusal())));
                }
            });
            const bool readable = left == 0644 || (setgid && left == 0660);
            QByteArray shared = said(FileLock::Result::Locked) + " 0";
            if (!readable)
                shared =
                    said(FileLock::Result::Refused) + ' ' + QByteArray::number(int(FileLock::Refusal::NotPermitted));
            EXPECT_EQ(other.heard(), shared);
            EXPECT_EQ(other.heard(), said(FileLock::Result::HeldElsewhere) + " 0");
            EXPECT_TRUE(other.finish());
            const struct stat after = lockFileStat();
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            ::close(earlier);
        }
}

// A program that found a left lock file under its name and locked it just as another user's program
// replaces it keeps it: the replacement is undone, and nothing else is left in the folder.
TEST_F(TwoUsersFileLockTest, ALeftLockFileThatAProgramLocksAsItIsReplacedStaysInPlace)
{
    makeFolder(false, 0660);
    QFile(lockFile).open(QIODevice::WriteOnly);
    ASSERT_TRUE(test::SetOwner(lockFile, test::kUserX.uid, test::kUserX.gid, 0600));
    const struct stat before = lockFileStat();
    test::OtherUsersProgram other(test::kUserY, 022, [&](test::OtherUsersProgram& me) {
        sys::testing::SetAfterLeftFileFoundFree([&] {
            me.say("found free");
            me.hear();
        });
        FileLock lock(lockFile, database);
        me.say(said(lock.tryLock(FileLock::Mode::Alone)));
    });
    ASSERT_EQ(other.heard(), "found free");
    const int meanwhile = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(meanwhile, LOCK_SH | LOCK_NB), 0);
    other.tell("go on");
    EXPECT_EQ(other.heard(), said(FileLock::Result::HeldElsewhere));
    EXPECT_TRUE(other.finish());
    EXPECT_EQ(lockFileStat().st_ino, before.st_ino);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral(".Quorvel.mdb.inuse"), QStringLiteral("Quorvel.mdb")}));
    ::close(meanwhile);
}

// A new lock file appears under its name only whole: a program of another user that opens at the moment
// its maker has made it finds nothing there yet, and both share one lock file of the database's group
// and mode, whatever the maker's umask and the folder's setgid bit.
TEST_F(TwoUsersFileLockTest, ALockFileBeingMadeIsNeverFoundHalfMade)
{
    using Mode = FileLock::Mode;
    for (const bool setgid : {false, true}) {
        SCOPED_TRACE(setgid ? "setgid" : "no setgid");
        makeFolder(setgid, 0660);
        test::OtherUsersProgram maker(test::kUserX, 077, [&](test::OtherUsersProgram& me) {
            sys::testing::SetBeforeLockFileNamed([&] {
                me.say("made");
                me.hear();
            });
            FileLock lock(lockFile, database);
            me.say(said(lock.tryLock(Mode::Shared)));
            me.hear();
        });
        ASSERT_EQ(maker.heard(), "made");
        const auto other = std::make_unique<test::OtherUsersProgram>(test::kUserY, 077, [&](test::OtherUsersProgram& me) {
            sys::testing::SetAfterUnreadableLockFileFound([&] {
                me.say("found unreadable");
                me.hear();
            });
            FileLock lock(lockFile, database);
            me.say(said(lock.tryLock(Mode::Shared)));
            me.hear();
        });
        QByteArray got = other->heard();
        if (got == "found unreadable") { // the maker finishes while the other looks at its file
            maker.tell("go on");
            EXPECT_EQ(maker.heard(), said(FileLock::Result::Locked));
            other->tell("go on");
            got = other->heard();
        } else {
            maker.tell("go on");
            EXPECT_EQ(maker.heard(), said(FileLock::Result::Locked));
        }
        EXPECT_EQ(got, said(FileLock::Result::Locked));
        const struct stat made = lockFileStat();
        EXPECT_EQ(made.st_gid, test::kSharedGroup);
        EXPECT_EQ(made.st_mode & 07777, 0660u);
        FileLock mine(lockFile);
        EXPECT_EQ(mine.tryLock(Mode::Alone), FileLock::Result::HeldElsewhere) << "both hold it";
        // One after the other: two that let go at the same moment may each find the other still holding
        // it, and leave the file for the next program to use.
        maker.tell("let go");
        EXPECT_TRUE(maker.finish());
        other->tell("let go");
        EXPECT_TRUE(other->finish());
        EXPECT_FALSE(QFile::exists(lockFile));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Quorvel.mdb")}));
    }
}

// A lock file that another user left and that this one may not read is replaced by a third user at the
// moment this one found it: this one looks again, and shares the third user's.
TEST_F(TwoUsersFileLockTest, ALeftLockFileReplacedByAnotherAtTheSameMomentIsLookedAtAgain)
{
    using Mode = FileLock::Mode;
    for (const bool setgid : {false, true}) {
        SCOPED_TRACE(setgid ? "setgid" : "no setgid");
        makeFolder(setgid, 0660);
        QFile(lockFile).open(QIODevice::WriteOnly);
        ASSERT_TRUE(test::SetOwner(lockFile, 0, 0, 0600)); // an earlier version's, of a user gone
        test::OtherUsersProgram late(test::kUserX, 022, [&](test::OtherUsersProgram& me) {
            sys::testing::SetAfterUnreadableLockFileFound([&] {
                me.say("found");
                me.hear();
            });
            FileLock lock(lockFile, database);
            me.say(said(lock.tryLock(Mode::Shared)));
            me.hear();
        });
        ASSERT_EQ(late.heard(), "found");
        const auto first = holding(test::kUserY, 022, Mode::Shared);
        EXPECT_EQ(first->heard(), said(FileLock::Result::Locked));
        late.tell("go on");
        EXPECT_EQ(late.heard(), said(FileLock::Result::Locked));
        late.tell("let go");
        first->tell("let go");
        EXPECT_TRUE(late.finish());
        EXPECT_TRUE(first->finish());
    }
}

// A member who may only read the database opens it first, and makes the lock file, which the owner may
// then only read. Once that member has closed, the owner's program, which holds the database, takes it
// alone (a compaction); before, it waits.
TEST_F(TwoUsersFileLockTest, AProgramThatHoldsTheFileTakesItAloneOnceAReadOnlyMemberThatMadeTheLockHasGone)
{
    using Mode = FileLock::Mode;
    for (const mode_t folderMode : {mode_t(0770), mode_t(02770), mode_t(01770), mode_t(03770)}) {
        SCOPED_TRACE(QString::number(folderMode, 8).toStdString());
        makeFolderOfMode(folderMode, 0640);
        const auto reader = holding(test::kUserY, 022, Mode::Shared);
        ASSERT_EQ(reader->heard(), said(FileLock::Result::Locked));
        test::OtherUsersProgram owner(test::kUserX, 022, [&](test::OtherUsersProgram& me) {
            FileLock lock(lockFile, database);
            me.say(said(lock.tryLock(Mode::Shared)));
            for (QByteArray told = me.hear(); told == "alone"; told = me.hear()) {
                const FileLock::Result got = lock.tryLock(Mode::Alone);
                me.say(said(got) + ' ' + QByteArray::number(int(lock.refusal())));
                if (got == FileLock::Result::Locked)
                    lock.tryLock(Mode::Shared);
            }
        });
        EXPECT_EQ(owner.heard(), said(FileLock::Result::Locked));
        owner.tell("alone");
        EXPECT_EQ(owner.heard(), said(FileLock::Result::HeldElsewhere) + " 0");
        reader->tell("let go");
        EXPECT_TRUE(reader->finish());
        owner.tell("alone");
        EXPECT_EQ(owner.heard(), said(FileLock::Result::Locked) + " 0");
        owner.tell("done");
        EXPECT_TRUE(owner.finish());
    }
}

// In a folder with the sticky bit, a lock file that another user left: one this user may read is used as
// it is, shared and alone; one this user may not read cannot be replaced there, and is refused with its
// owner, held by none, removable only by its owner or the folder's.
TEST_F(TwoUsersFileLockTest, ALockFileLeftInAStickyFolderIsUsedWhereItCanBeRead)
{
    using Mode = FileLock::Mode;
    for (const mode_t folderMode : {mode_t(01770), mode_t(03770)})
        for (const mode_t left : {mode_t(0640), mode_t(0600)}) {
            SCOPED_TRACE(QStringLiteral("folder %1, left %2").arg(folderMode, 0, 8).arg(left, 0, 8).toStdString());
            makeFolderOfMode(folderMode, 0660);
            QFile(lockFile).open(QIODevice::WriteOnly);
            ASSERT_TRUE(test::SetOwner(lockFile, test::kUserX.uid, test::kSharedGroup, left));
            const struct stat before = lockFileStat();
            test::OtherUsersProgram other(test::kUserY, 022, [&](test::OtherUsersProgram& me) {
                for (const Mode mode : {Mode::Shared, Mode::Alone}) {
                    FileLock lock(lockFile, database);
                    const FileLock::Result got = lock.tryLock(mode);
                    const FileLock::Blocker& blocker = lock.blocker();
                    me.say(said(got) + ' ' + QByteArray::number(blocker.owner) + ' ' +
                           QByteArray::number(blocker.held.value_or(true)) + ' ' +
                           QByteArray::number(blocker.onlyOwnersRemove) + ' ' + QByteArray::number(blocker.folderOwner));
                }
            });
            const QByteArray none = " 0 1 0 0";
            if (left == 0640) {
                EXPECT_EQ(other.heard(), said(FileLock::Result::Locked) + none);
                EXPECT_EQ(other.heard(), said(FileLock::Result::Locked) + none);
            } else {
                const QByteArray refused = said(FileLock::Result::Refused) + ' ' + QByteArray::number(test::kUserX.uid) +
                                           " 0 1 0";
                EXPECT_EQ(other.heard(), refused);
                EXPECT_EQ(other.heard(), refused);
            }
            EXPECT_TRUE(other.finish());
            EXPECT_EQ(lockFileStat().st_ino, before.st_ino) << "left where it was";
        }
}

// Two and three users of one group take the lock shared and let it go over and over at the same moments,
// in every kind of team folder: none of them is ever refused (a lock held elsewhere for a moment, as the
// last holder removes the file, is waited for).
TEST_F(TwoUsersFileLockTest, UsersTakingAndLettingGoAtTheSameMomentsAreNeverRefused)
{
    using Mode = FileLock::Mode;
    const test::User third{61004, 61004, {test::kSharedGroup}};
    for (const mode_t folderMode : {mode_t(0770), mode_t(02770), mode_t(01770), mode_t(03770)}) {
        SCOPED_TRACE(QString::number(folderMode, 8).toStdString());
        makeFolderOfMode(folderMode, 0660);
        std::vector<std::unique_ptr<test::OtherUsersProgram>> users;
        for (const test::User* user : {&test::kUserX, &test::kUserY, &third})
            users.push_back(std::make_unique<test::OtherUsersProgram>(
                *user, user == &test::kUserY ? 022 : 077, [&](test::OtherUsersProgram& me) {
                    me.hear(); // all start together
                    QByteArray got;
                    for (int round = 0; round < 400; ++round) {
                        FileLock lock(lockFile, database);
                        const FileLock::Result result = lock.tryLock(Mode::Shared);
                        if (result != FileLock::Result::Locked && result != FileLock::Result::HeldElsewhere)
                            got += said(result) + ' ' + QByteArray::number(int(lock.refusal())) + ';';
                    }
                    me.say("done " + got);
                }));
        for (const auto& user : users)
            user->tell("go");
        for (const auto& user : users) {
            EXPECT_EQ(user->heard(), "done ");
            EXPECT_TRUE(user->finish());
        }
    }
}

} // namespace
