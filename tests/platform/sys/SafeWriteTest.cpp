#include "platform/sys/SafeWrite.h"
#include "platform/runtime/Error.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/TextFile.h"
#include "support/ErrorNumber.h"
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
    QStringList names() const
    {
        return QDir(temp.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    static void write(const SafeWrite& safe, const QString& line)
    {
        TextFileWriter file(safe.path());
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
        EXPECT_EQ(names(), (QStringList{QStringLiteral(".other.asc.part"), QStringLiteral("S12.asc")}));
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
                SCOPED_TRACE(testing::Message()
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

TEST_F(SafeWriteTest, PlacingFailsWithoutAWrittenFileOrIntoAMissingFolder)
{
    put(target, "old\r\n");
    SafeWrite unwritten(target);
    EXPECT_EQ(errorNumberOf([&] { unwritten.commit(); }), runtime::Error::PathFileAccessError);
    EXPECT_EQ(contents(target), QByteArray("old\r\n"));

    SafeWrite missing(temp.filePath(QStringLiteral("no/S12.asc")));
    EXPECT_EQ(errorNumberOf([&] { TextFileWriter file(missing.path()); }), runtime::Error::PathNotFound);
}

} // namespace
