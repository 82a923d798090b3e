#include "platform/sys/SafeWrite.h"
#include "platform/runtime/Error.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/TextFile.h"
#include "support/ErrorNumber.h"
#include "support/OtherUser.h"
#include "support/SafeWriteSeam.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

using namespace quorvel;
using namespace quorvel::sys;
using quorvel::test::errorNumberOf;

namespace {

class SafeWriteTest : public test::TempFolderTest {
protected:
    QString target = temp.filePath(QStringLiteral("S12.asc"));

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Every name in the folder, hidden ones included.
    QStringList names(const QString& folder = {}) const
    {
        return QDir(folder.isEmpty() ? temp.path() : folder)
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A folder in the test's that other users reach, with the owner, group and mode given (as root).
    QString folderOf(const QString& name, uid_t uid, gid_t gid, mode_t mode) const
    {
        const QString folder = temp.filePath(name);
        EXPECT_TRUE(test::SetOwner(temp.path(), 0, 0, 0755));
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(test::SetOwner(folder, uid, gid, mode));
        return folder;
    }
    // A program of the user begins a write of the file: "began", or what refused it.
    static std::string beginWriteAs(const test::User& user, const QString& file)
    {
        test::OtherUsersProgram program(user, 002, [&](test::OtherUsersProgram& me) {
            try {
                SafeWrite write(file);
                me.say("began");
            } catch (const runtime::Error& e) {
                me.say(e.description().toUtf8());
            }
        });
        const QByteArray heard = program.heard();
        EXPECT_TRUE(program.finish());
        return heard.toStdString();
    }
    // A program of the user writes "X's" into the file and is killed at the moment of the write named
    // (SafeWriteSeam.h), or, "written", once the file is written and before it is placed.
    static void killWriteAs(const test::User& user, const QString& file, const char* killed)
    {
        test::OtherUsersProgram program(user, 002, [&](test::OtherUsersProgram&) {
            sys::testing::SetSafeWriteMoment([&](const char* moment) {
                if (qstrcmp(moment, killed) == 0)
                    ::_exit(0);
            });
            SafeWrite killedWrite(file);
            write(killedWrite, QStringLiteral("X's"));
            if (qstrcmp(killed, "written") == 0)
                ::_exit(0);
            killedWrite.place();
            ::_exit(0);
        });
        EXPECT_TRUE(program.finish());
    }
    static void write(SafeWrite& safe, const QString& line)
    {
        TextFileWriter file(safe.create());
        file.print(line);
        file.close();
    }
};

TEST_F(SafeWriteTest, CommittedFileTakesTheTargetsPlaceAndItsPermissions)
{
    for (const bool hadTarget : {false, true}) {
        if (hadTarget) {
            put(target, "old\r\n");
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        }
        {
            SafeWrite safe(target);
            EXPECT_EQ(QFileInfo(safe.path()).absolutePath(), QFileInfo(target).absolutePath());
            write(safe, QStringLiteral("new"));
            EXPECT_EQ(contents(target), hadTarget ? QByteArray("old\r\n") : QByteArray("<missing>"));
            safe.place();
            EXPECT_EQ(contents(target), QByteArray("new\r\n"));
            safe.commit();
        }
        EXPECT_EQ(contents(target), QByteArray("new\r\n"));
        EXPECT_EQ(names(), QStringList{QStringLiteral("S12.asc")});
        if (hadTarget) {
            EXPECT_EQ(QFile::permissions(target),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);
        }
        QFile::remove(target);
    }
}

// A target its group may write and its owner only read, replaced by a process that may write it all
// the same (a member of the group, a privileged one): the placed file has the target's permissions, not
// what the process may do.
TEST_F(SafeWriteTest, ThePlacedFileHasTheTargetsPermissionsNotTheProcesss)
{
    put(target, "old\r\n");
    const QFile::Permissions groupWrites = QFile::ReadOwner | QFile::ReadGroup | QFile::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(target, groupWrites));
    {
        SafeWrite safe(target);
        write(safe, QStringLiteral("new"));
        safe.commit();
    }
    EXPECT_EQ(StoredPermissions(target), groupWrites);
}

TEST_F(SafeWriteTest, WithoutCommitTheTargetHoldsWhatItHeldBefore)
{
    // Failing before the file is complete, after it is placed, and with or without an earlier file.
    for (const bool hadTarget : {false, true})
        for (const bool placed : {false, true}) {
            if (hadTarget)
                put(target, "old\r\n");
            {
                SafeWrite safe(target);
                write(safe, QStringLiteral("new"));
                if (placed)
                    safe.place(QFile::ReadOwner);
            }
            EXPECT_EQ(contents(target), hadTarget ? QByteArray("old\r\n") : QByteArray("<missing>"));
            EXPECT_EQ(names(), hadTarget ? QStringList{QStringLiteral("S12.asc")} : QStringList{});
            QFile::remove(target);
        }
}

TEST_F(SafeWriteTest, NextWriteRemovesWhatAKilledRunLeft)
{
    put(target, "old\r\n");
    put(temp.filePath(QStringLiteral(".S12.asc.part")), "half a fi");
    put(temp.filePath(QStringLiteral(".S12.asc.keep")), "older\r\n");
    put(temp.filePath(QStringLiteral(".other.asc.part")), "another target's");
    {
        SafeWrite safe(target);
        EXPECT_EQ(names(), (QStringList{QStringLiteral(".S12.asc.writing"), QStringLiteral(".other.asc.part"),
                                        QStringLiteral("S12.asc")}));
        write(safe, QStringLiteral("new"));
        safe.commit();
    }
    EXPECT_EQ(contents(target), QByteArray("new\r\n"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral(".other.asc.part"), QStringLiteral("S12.asc")}));
}

// A run killed after it wrote its file, or after it placed it (inside the commit that place() is
// there for), leaves the target for the next write, or for undoKilledRun(), to give back as it was;
// keepKilledRun(), for a commit that went through, keeps the placed file and leaves a file that was
// never placed to the next write.
TEST_F(SafeWriteTest, AFileAKilledRunPlacedGivesWayToWhatTheTargetHeldBeforeOrIsKept)
{
    enum class After { NextWrite, Undo, Keep };
    for (const bool hadTarget : {false, true})
        for (const bool placed : {false, true})
            for (const After after : {After::NextWrite, After::Undo, After::Keep}) {
                SCOPED_TRACE(::testing::Message()
                             << "earlier file " << hadTarget << ", placed " << placed << ", then " << int(after));
                if (hadTarget)
                    put(target, "old\r\n");
                const pid_t child = fork();
                ASSERT_NE(child, -1);
                if (child == 0) { // the killed run: no destructor runs
                    try {
                        SafeWrite safe(target);
                        write(safe, QStringLiteral("new"));
                        if (placed)
                            safe.place();
                        _exit(0);
                    } catch (...) {
                        _exit(1);
                    }
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                if (placed) {
                    EXPECT_EQ(contents(target), QByteArray("new\r\n"));
                }

                if (after == After::NextWrite)
                    SafeWrite next(target);
                else if (after == After::Undo)
                    SafeWrite::undoKilledRun(target);
                else
                    SafeWrite::keepKilledRun(target);
                const bool kept = after == After::Keep && placed;
                EXPECT_EQ(contents(target), kept        ? QByteArray("new\r\n")
                                            : hadTarget ? QByteArray("old\r\n")
                                                        : QByteArray("<missing>"));
                QStringList left;
                if (after == After::Keep && !placed)
                    left << QStringLiteral(".S12.asc.part");
                if (kept || hadTarget)
                    left << QStringLiteral("S12.asc");
                EXPECT_EQ(names(), left);
                SafeWrite::undoKilledRun(target);
                QFile::remove(target);
            }
}

// Two writes of one target at once (an export started twice, two members exporting into one shared
// file): at each step of the first, a second write is refused with a text that names the target, and
// neither it nor the undoing or keeping of a killed run touches the first's files. The first then
// commits its own file; the second, started again, writes after it.
TEST_F(SafeWriteTest, ASecondWriteOfATargetIsRefusedAtEachStepOfTheFirst)
{
    const QString busy = QStringLiteral("'%1' is being written at this moment, by this program or another one (the "
                                        "same file saved twice, by you or by another user). Wait until it is "
                                        "written, and try again.")
                             .arg(target);
    const auto second = [&] {
        const QStringList before = names();
        const QByteArray held = contents(target);
        try {
            SafeWrite again(target);
            ADD_FAILURE() << "a second write began";
        } catch (const WriteInProgress& e) {
            EXPECT_EQ(e.description(), busy);
        }
        SafeWrite::undoKilledRun(target);
        SafeWrite::keepKilledRun(target);
        EXPECT_EQ(names(), before);
        EXPECT_EQ(contents(target), held);
    };
    const QString begun = QStringLiteral("begun"), written = QStringLiteral("written"),
                  waiting = QStringLiteral("between place and commit");
    for (const bool hadTarget : {false, true})
        for (const QString& step : {begun, written, QStringLiteral("kept aside"), QStringLiteral("placed"), waiting,
                                    QStringLiteral("notes removed")}) {
            SCOPED_TRACE(::testing::Message() << "earlier file " << hadTarget << ", " << step.toStdString());
            if (hadTarget)
                put(target, "old\r\n");
            {
                const sys::testing::SafeWriteMoments moments([&](const char* moment) {
                    if (step == QLatin1String(moment))
                        second();
                });
                SafeWrite first(target);
                if (step == begun)
                    second();
                write(first, QStringLiteral("first"));
                if (step == written)
                    second();
                first.place();
                if (step == waiting)
                    second();
                EXPECT_NO_THROW(first.commit());
            }
            EXPECT_EQ(contents(target), QByteArray("first\r\n"));
            EXPECT_EQ(names(), QStringList{QStringLiteral("S12.asc")});
            {
                SafeWrite again(target);
                write(again, QStringLiteral("second"));
                again.commit();
            }
            EXPECT_EQ(contents(target), QByteArray("second\r\n"));
            QFile::remove(target);
        }
}

// Something else takes the target's name between place() and commit() (a program of an earlier version,
// a user's own move): the write does not say that it committed, and leaves what is there.
TEST_F(SafeWriteTest, AWriteWhosePlacedFileIsGoneFromTheTargetSaysSo)
{
    put(target, "old\r\n");
    const QString other = temp.filePath(QStringLiteral("other.asc"));
    SafeWrite safe(target);
    write(safe, QStringLiteral("new"));
    safe.place();
    put(other, "another's\r\n");
    ASSERT_TRUE(QFile::remove(target) && QFile::rename(other, target));
    try {
        safe.commit();
        ADD_FAILURE() << "committed";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.description(), QStringLiteral("'%1' no longer holds the file written: another program replaced or "
                                                  "removed it meanwhile. Write it again.")
                                       .arg(target));
    }
    EXPECT_EQ(contents(target), QByteArray("another's\r\n"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("S12.asc")});
}

// Two members of a group share a folder. X's write of a file that Y wrote is killed after it put Y's
// file aside (where X may write Y's file too, by a second name; where X may only read it, by moving
// it), after its own file took the name, and while it waits to commit: whoever writes the file next,
// X or Y, first gives Y's very file back (its bytes, its owner), and then writes.
TEST_F(SafeWriteTest, AKilledWriteGivesTheTargetsEarlierFileBackWhoeverOwnsIt)
{
    if (!test::RunsAsRoot())
        GTEST_SKIP() << "needs other users: run as root";
    const QString folder = folderOf(QStringLiteral("shared"), 0, test::kSharedGroup, 02770);
    const QString file = folder + QStringLiteral("/spir.txt");
    for (const mode_t ys : {mode_t(0664), mode_t(0644)})
        for (const char* killed : {"kept aside", "placed", "waiting"})
            for (const test::User* next : {&test::kUserX, &test::kUserY}) {
                SCOPED_TRACE(::testing::Message() << "Y's file " << std::oct << ys << ", killed " << killed
                                                << ", next " << std::dec << next->uid);
                put(file, "Y's\r\n");
                ASSERT_TRUE(test::SetOwner(file, test::kUserY.uid, test::kSharedGroup, ys));
                const struct stat before = test::StatOf(file);
                killWriteAs(test::kUserX, file, killed);
                test::OtherUsersProgram writer(*next, 002, [&](test::OtherUsersProgram& me) {
                    SafeWrite::undoKilledRun(file);
                    me.say("undone");
                    me.hear();
                    SafeWrite again(file);
                    write(again, QStringLiteral("next"));
                    again.commit();
                });
                EXPECT_EQ(writer.heard(), "undone");
                const struct stat given = test::StatOf(file);
                EXPECT_EQ(given.st_ino, before.st_ino);
                EXPECT_EQ(given.st_uid, test::kUserY.uid);
                EXPECT_EQ(contents(file), QByteArray("Y's\r\n"));
                EXPECT_EQ(names(folder), QStringList{QStringLiteral("spir.txt")});
                writer.tell("write");
                EXPECT_TRUE(writer.finish());
                EXPECT_EQ(contents(file), QByteArray("next\r\n"));
                EXPECT_EQ(names(folder), QStringList{QStringLiteral("spir.txt")});
            }
}

// A folder with the sticky bit lets only the owner of a file, or the folder's, put another file in its
// place: a write of another member's file there is refused before anything is written.
TEST_F(SafeWriteTest, AnotherMembersFileInAStickyFolderIsRefusedBeforeAnythingIsWritten)
{
    if (!test::RunsAsRoot())
        GTEST_SKIP() << "needs other users: run as root";
    const QString folder = folderOf(QStringLiteral("sticky"), 0, test::kSharedGroup, 03770);
    const QString file = folder + QStringLiteral("/spir.txt");
    put(file, "Y's\r\n");
    ASSERT_TRUE(test::SetOwner(file, test::kUserY.uid, test::kSharedGroup, 0664));
    EXPECT_EQ(beginWriteAs(test::kUserX, file),
              QStringLiteral("'%1' belongs to the user %2, and you may not put another file in its place. In this "
                             "folder only the user %2 or the folder's owner, the user root, may remove it: ask one of "
                             "them to remove it, or write another file.")
                  .arg(file, UserName(test::kUserY.uid))
                  .toStdString());
    EXPECT_EQ(contents(file), QByteArray("Y's\r\n"));
    EXPECT_EQ(names(folder), QStringList{QStringLiteral("spir.txt")});
}

// X's write of a new file in a folder with the sticky bit is killed before its file took the name, or
// just after it noted that the file is new. Y's write of that file holds the file's lock, so what X left
// is a killed run's; the folder lets only X or its owner remove it, and Y's write is refused naming it as
// such, with who may remove it, before anything is written.
TEST_F(SafeWriteTest, AWriteAfterAnotherMembersKilledRunInAStickyFolderNamesWhatTheRunLeft)
{
    if (!test::RunsAsRoot())
        GTEST_SKIP() << "needs other users: run as root";
    const QString folder = folderOf(QStringLiteral("sticky"), 0, test::kSharedGroup, 03770);
    const QString file = folder + QStringLiteral("/spir.txt");
    const QString part = folder + QStringLiteral("/.spir.txt.part");
    for (const char* killed : {"written", "kept aside"}) {
        SCOPED_TRACE(killed);
        killWriteAs(test::kUserX, file, killed);
        const QStringList left = names(folder);
        EXPECT_EQ(beginWriteAs(test::kUserY, file),
                  QStringLiteral("'%1' was left by a write of '%2' that was stopped before it ended (a program of the "
                                 "user %3 that was killed or crashed), and you may not remove it. In this folder only "
                                 "the user %3 or the folder's owner, the user root, may remove it: ask one of them to "
                                 "remove it, and try again.")
                      .arg(part, file, UserName(test::kUserX.uid))
                      .toStdString());
        EXPECT_EQ(names(folder), left);
        // Once X has removed them, Y's write goes on.
        test::OtherUsersProgram cleared(test::kUserX, 002,
                                        [&](test::OtherUsersProgram&) { SafeWrite::undoKilledRun(file); });
        EXPECT_TRUE(cleared.finish());
        EXPECT_EQ(beginWriteAs(test::kUserY, file), "began");
    }
}

// A folder whose names its owner may make and use but not list: the file is written, placed and
// committed there, and the step done is not reported as failed.
TEST_F(SafeWriteTest, AWriteInAFolderThatCannotBeListedIsCommitted)
{
    if (!test::RunsAsRoot())
        GTEST_SKIP() << "needs another user: run as root";
    const QString folder = folderOf(QStringLiteral("unlisted"), test::kUserX.uid, test::kUserX.gid, 0300);
    const QString file = folder + QStringLiteral("/S12.asc");
    for (const char* text : {"first", "second"}) {
        test::OtherUsersProgram x(test::kUserX, 022, [&](test::OtherUsersProgram& me) {
            try {
                SafeWrite safe(file);
                write(safe, QString::fromLatin1(text));
                safe.commit();
                me.say("committed");
            } catch (const runtime::Error& e) {
                me.say(e.description().toUtf8());
            }
        });
        EXPECT_EQ(x.heard(), "committed");
        EXPECT_TRUE(x.finish());
        EXPECT_EQ(contents(file), QByteArray(text) + "\r\n");
    }
    EXPECT_EQ(names(folder), QStringList{QStringLiteral("S12.asc")});
}

TEST_F(SafeWriteTest, PlacingFailsWithoutAWrittenFileOrIntoAMissingFolder)
{
    put(target, "old\r\n");
    SafeWrite unwritten(target);
    EXPECT_EQ(errorNumberOf([&] { unwritten.commit(); }), runtime::Error::PathFileAccessError);
    EXPECT_EQ(contents(target), QByteArray("old\r\n"));

    EXPECT_EQ(errorNumberOf([&] { SafeWrite missing(temp.filePath(QStringLiteral("no/S12.asc"))); }),
              runtime::Error::PathNotFound);
}

} // namespace
