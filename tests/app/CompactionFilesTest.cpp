#include "app/CApplication.h"
#include "app/Compaction.h"
#include "app/OpenDB.h"
#include "app/mdiMainForm.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/sys/ReplacedFile.h"
#include "support/AnsweringDialogs.h"
#include "support/BoxesOverDatabase.h"
#include "support/MainWindowClicks.h"
#include "support/OtherProgram.h"
#include "support/Planted.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "support/TestDatabase.h"
#include "support/TestSession.h"
#include "support/TwoUsers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::test {
namespace {

// Tools > Compact and repair database in the main window, the file picked in its dialog.
void CompactThroughTheMenu(const QString& picked)
{
    mdiMainForm form;
    ASSERT_TRUE(ShowInMainWindow(form));
    ScriptedFileDialog files;
    files.choose(picked);
    ClickMenuItem(form, QStringLiteral("mnuTools"), QStringLiteral("mnuToolsCompactdatabase"));
}

void OpenAsTheSession(const QString& path)
{
    ResetSession();
    ASSERT_TRUE(OpenDB(path, true));
    cdata().strDbName = path;
}

const QString kAdded = QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) VALUES (99, 'added')");
const QString kCountAdded = QStringLiteral("COMPANY WHERE COMPANYID = 99");

class CompactionFiles : public ::testing::Test {
protected:
    void TearDown() override { ResetSession(); }

    TestDatabase installation;
};

// The open database picked under another name (through a symbolic link, with "..") is compacted as
// the open one, whichever name it was opened by: the session goes on with the compacted file, and a
// link still leads to it.
TEST_F(CompactionFiles, TheOpenDatabaseUnderAnotherNameIsCompactedAsTheOpenOne)
{
    const QString real = installation.path();
    const QString link = installation.filePath(QStringLiteral("Link.mdb"));
    ASSERT_EQ(::symlink("Quorvel.mdb", QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(QDir(installation.folder()).mkdir(QStringLiteral("sub")));
    const QString dotted = installation.filePath(QStringLiteral("sub/../Quorvel.mdb"));
    const struct {
        const char* name;
        QString opened;
        QString picked;
    } cases[] = {
        {"opened and picked through the link", link, link},
        {"opened through the link, picked by its own name", link, real},
        {"opened by its own name, picked through the link", real, link},
        {"opened by its own name, picked with ..", real, dotted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAsTheSession(c.opened);
        const auto held = cdata().dbCurrent;
        const ino_t before = StatOf(real).st_ino;
        ScriptedDialogs dialogs;
        CompactThroughTheMenu(c.picked);
        dialogs.verify();

        EXPECT_NE(StatOf(real).st_ino, before) << "not compacted";
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo(link).canonicalFilePath(), real);
        EXPECT_FALSE(QFile::exists(CompactionWorkFile(real)));
        held->execute(kAdded);
        EXPECT_EQ(CountRows(*db::Database::open(real), kCountAdded), 1);
        held->execute(QStringLiteral("DELETE FROM ") + kCountAdded);
    }
}

// A file that has another name (a hard link) is not replaced: a new file would take only one of the
// names. The compaction says so and changes nothing, whether the open database is picked under its
// other name or a file not open.
TEST_F(CompactionFiles, AFileWithAnotherHardLinkIsRefused)
{
    const QString real = installation.path();
    const QString second = installation.filePath(QStringLiteral("Second.mdb"));
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "the open database" : "no database open");
        ResetSession();
        // A file of two names does not open: the second is made while it is open.
        if (open)
            OpenAsTheSession(real);
        if (!QFile::exists(second))
            ASSERT_EQ(::link(QFile::encodeName(real).constData(), QFile::encodeName(second).constData()), 0);
        const QByteArray bytes = FileBytes(real);
        BoxesOverDatabase boxes(real);
        CompactThroughTheMenu(second);
        EXPECT_EQ(
            boxes.shown,
            QStringList{QStringLiteral("Selected database cannot be compacted.\r\nThe file ") + second +
                        QStringLiteral(" has 2 hard links (names of one file): a new file in its place would take "
                                       "only one of the names, and the others would keep the old file. A save that a program did not finish "
                                       "may wait beside another of its names: open the database once under each "
                                       "of its other names first, which undoes such a save. Then copy it to a "
                                       "file of its own and use that copy.")});
        EXPECT_TRUE(boxes.heldAlone.isEmpty());
        EXPECT_EQ(StatOf(real).st_ino, StatOf(second).st_ino);
        EXPECT_EQ(FileBytes(real), bytes);
        EXPECT_FALSE(QFile::exists(CompactionWorkFile(second)));
        if (open) { // the session goes on with the file
            cdata().dbCurrent->execute(kAdded);
            EXPECT_EQ(CountRows(*cdata().dbCurrent, kCountAdded), 1);
            cdata().dbCurrent->execute(QStringLiteral("DELETE FROM ") + kCountAdded);
        }
    }
}

// A database named as the work file of the compaction once was ("Temp.mdb"), open in the session, is
// left as it is when another database of its folder is compacted.
TEST_F(CompactionFiles, AnOpenDatabaseNamedTempMdbIsLeftAlone)
{
    const QString temp = installation.filePath(QStringLiteral("Temp.mdb"));
    ASSERT_TRUE(QFile::copy(installation.path(), temp));
    OpenAsTheSession(temp);
    cdata().dbCurrent->execute(kAdded);
    const ino_t before = StatOf(installation.path()).st_ino;
    ScriptedDialogs dialogs;
    CompactThroughTheMenu(installation.path());
    dialogs.verify();
    EXPECT_NE(StatOf(installation.path()).st_ino, before) << "not compacted";
    ASSERT_TRUE(QFile::exists(temp));
    EXPECT_EQ(CountRows(*db::Database::open(temp), kCountAdded), 1);
    EXPECT_EQ(CountRows(*db::Database::open(installation.path()), kCountAdded), 0);
    cdata().dbCurrent->execute(QStringLiteral("UPDATE COMPANY SET Name = 'still' WHERE COMPANYID = 99"));
    EXPECT_EQ(CountRows(*db::Database::open(temp), QStringLiteral("COMPANY WHERE Name = 'still'")), 1);
}

// A database that bears the name of another's work file, open in a program, is not taken for a
// leftover of that one's compaction: the compaction is refused as a file in use and both stay whole.
TEST_F(CompactionFiles, AnOpenDatabaseNamedAsTheWorkFileIsLeftAlone)
{
    const QString named = CompactionWorkFile(installation.path());
    ASSERT_TRUE(QFile::copy(installation.path(), named));
    OpenAsTheSession(named);
    cdata().dbCurrent->execute(kAdded);
    const QByteArray before = FileBytes(installation.path());
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Selected database is read only"), ui::vbInformation, ui::vbOK);
    CompactThroughTheMenu(installation.path());
    dialogs.verify();
    EXPECT_EQ(FileBytes(installation.path()), before);
    ASSERT_TRUE(QFile::exists(named));
    cdata().dbCurrent->execute(QStringLiteral("UPDATE COMPANY SET Name = 'still' WHERE COMPANYID = 99"));
    EXPECT_EQ(CountRows(*db::Database::open(named), QStringLiteral("COMPANY WHERE Name = 'still'")), 1);
}

// Another user renames another database over the open one (puts a backup back). Saving in the file the
// program opened says that it was replaced; a compaction of the open database leaves the file now under
// the name, with its rows, and says why.
TEST_F(CompactionFiles, AFileMovedOverTheOpenDatabaseIsNeitherSavedInNorReplaced)
{
    const QString moved = installation.filePath(QStringLiteral("Backup.mdb"));
    ASSERT_TRUE(QFile::copy(installation.path(), moved));
    db::Database::open(moved)->execute(kAdded);
    OpenAsTheSession(installation.path());
    ASSERT_EQ(::rename(QFile::encodeName(moved).constData(), QFile::encodeName(installation.path()).constData()), 0);
    const QByteArray before = FileBytes(installation.path());
    const QString replaced =
        QStringLiteral("The database file %1 was replaced by another file while the program had it open: nothing "
                       "more can be saved in the file it opened. Open the database again to work with the file now "
                       "under its name.")
            .arg(installation.path());
    try {
        cdata().dbCurrent->execute(kAdded);
        ADD_FAILURE() << "saved in a file that is no longer under its name";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.description(), replaced);
    }
    AnsweringDialogs dialogs;
    CompactDatabaseFile(installation.path());
    EXPECT_EQ(dialogs.shown, QStringList(QStringLiteral("Selected database cannot be compacted.\r\n") + replaced));
    EXPECT_EQ(FileBytes(installation.path()), before);
    EXPECT_EQ(CountRows(*db::Database::open(installation.path()), kCountAdded), 1);
    EXPECT_FALSE(QFile::exists(CompactionWorkFile(installation.path())));
}

// Another user moves a file over the database while it is being compacted, after the copy was written: the
// copy does not take the place of the moved-in file, which stays with its rows, and the compaction leaves
// no work file beside it, whether it compacted the session's open database or a file it opened itself.
TEST_F(CompactionFiles, ACompactionRefusedForAFileMovedOverTheDatabaseLeavesNoWorkFile)
{
    const QString path = installation.path();
    const QString moved = installation.filePath(QStringLiteral("Backup.mdb"));
    for (const bool session : {true, false}) {
        SCOPED_TRACE(session ? "the session's database" : "a file the compaction opened");
        ASSERT_TRUE(QFile::copy(path, moved));
        db::Database::open(moved)->execute(kAdded);
        if (session)
            OpenAsTheSession(path);
        else
            ResetSession();
        Compaction compaction(path);
        compaction.compact(session ? cdata().dbCurrent : nullptr);
        ASSERT_TRUE(QFile::exists(CompactionWorkFile(path)));
        ASSERT_EQ(::rename(QFile::encodeName(moved).constData(), QFile::encodeName(path).constData()), 0);
        const QByteArray before = FileBytes(path);
        try {
            compaction.finish();
            ADD_FAILURE() << "the copy took the place of the moved-in file";
        } catch (const sys::NotReplaceable& e) {
            EXPECT_EQ(e.description(), db::FileReplacedText(path));
        }
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_EQ(CountRows(*db::Database::open(path), kCountAdded), 1);
        EXPECT_FALSE(QFile::exists(CompactionWorkFile(path)));
        EXPECT_FALSE(QFile::exists(CompactionWorkFile(path) + QStringLiteral("-journal")));
        ResetSession();
        db::Database::open(path)->execute(QStringLiteral("DELETE FROM COMPANY WHERE COMPANYID = 99"));
    }
}

// With only a few more files that the program may open, a compaction that cannot have the files it
// needs leaves no work file beside the database, and the database as it was.
TEST_F(CompactionFiles, WithTooFewFilesLeftACompactionLeavesNoWorkFile)
{
    rlimit original {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    const QString path = installation.path();
    const auto names = [&] {
        return QDir(installation.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u',');
    };
    const QString before = names();
    const int rows = CountRows(*db::Database::open(path), QStringLiteral("COMPANY"));
    int compacted = 0;
    for (int more = 0; more < 16; ++more) {
        SCOPED_TRACE(more);
        const ino_t file = StatOf(path).st_ino;
        AnsweringDialogs dialogs;
        {
            const int free = ::dup(0);
            ::close(free);
            const rlimit few{rlim_t(free + more), original.rlim_max};
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
            const auto restored = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &original); });
            CompactDatabaseFile(path);
        }
        compacted += StatOf(path).st_ino != file;
        EXPECT_EQ(names().toStdString(), before.toStdString());
        EXPECT_EQ(CountRows(*db::Database::open(path), QStringLiteral("COMPANY")), rows);
    }
    EXPECT_GT(compacted, 0);
}

const char* const kCompactAs = "QUORVEL_TEST_COMPACT";

// Another member puts something at the names of the compaction's work files: the compaction is refused
// with a message that names it, the database as it was, the user's own file unchanged, nothing waited for.
TEST_F(CompactionFiles, WhatAnotherMemberPutAtTheWorkFilesNamesIsRefused)
{
    const QString own = installation.filePath(QStringLiteral("own.txt"));
    for (const char* suffix : {".Temp", ".Temp-journal"})
        for (const Planted planted : kEveryPlanted) {
            SCOPED_TRACE(std::string(suffix) + ", " + PlantedIs(planted).toStdString());
            WriteOwn(own);
            const QString at = installation.path() + QLatin1String(suffix);
            Plant(planted, at, own);
            const QByteArray before = FileBytes(installation.path());
            AnsweringDialogs dialogs;
            CompactDatabaseFile(installation.path());
            EXPECT_EQ(dialogs.shown,
                      QStringList(QStringLiteral("Selected database cannot be compacted.\r\n'%1' is %2, which the program "
                                                 "does not use in its place: another user may have put it there. Remove "
                                                 "it or move it elsewhere, and try again.")
                                      .arg(at, PlantedIs(planted))));
            EXPECT_EQ(FileBytes(installation.path()), before);
            EXPECT_EQ(FileBytes(own), "mine");
            Unplant(at);
        }
    CompactDatabaseFile(installation.path());
}

// Another user's program: Tools > Compact and repair database on the file, each box it showed said on
// a line of its own.
TEST(AnotherUser, CompactsTheDatabase)
{
    const QString path = qEnvironmentVariable(kCompactAs);
    if (path.isEmpty())
        GTEST_SKIP() << "run by the tests of two users";
    InOtherProgram program;
    CompactDatabaseFile(path);
}

// The database, with a row to find again, shared with the group.
void Share(const TestDatabase& installation, bool setgidFolder, mode_t mode)
{
    installation.open()->execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) VALUES (7, 'kept')"));
    ShareWithTheGroup(installation.path(), setgidFolder, mode);
}

// A member of the database's group compacts it, whatever its umask and whether or not the folder
// gives new files its group: the compacted file has the database's permissions and group, and every
// member can use it as before.
TEST(TwoUsers, TheCompactedFileKeepsTheDatabasesPermissionsAndGroup)
{
    if (!CanActAsOtherUsers())
        GTEST_SKIP() << "needs two users: run as root, the test program open to other users";
    for (const mode_t mode : {0664, 0660})
        for (const mode_t umask : {022, 077, 002, 000})
            for (const bool setgidFolder : {false, true}) {
                SCOPED_TRACE(QStringLiteral("database %1, umask %2, %3")
                                 .arg(mode, 4, 8, QLatin1Char('0'))
                                 .arg(umask, 3, 8, QLatin1Char('0'))
                                 .arg(setgidFolder ? "setgid folder" : "folder without setgid")
                                 .toStdString());
                TestDatabase installation;
                Share(installation, setgidFolder, mode);
                const ino_t before = StatOf(installation.path()).st_ino;
                OtherProgram member("AnotherUser.CompactsTheDatabase", Variables({{kCompactAs, installation.path()}}),
                                    Member(umask));
                const QStringList output = member.finish();
                EXPECT_EQ(LastSaid(output, QStringLiteral("box: ")), QString()) << output.join('\n').toStdString();
                const struct stat after = StatOf(installation.path());
                EXPECT_NE(after.st_ino, before) << "not compacted";
                EXPECT_EQ(after.st_gid, kShared);
                EXPECT_EQ(after.st_mode & 0777, mode);
                EXPECT_EQ(CountRows(*installation.open(), QStringLiteral("COMPANY WHERE Name = 'kept'")), 1);
            }
}

// A folder that the member may write in and search but not list: the compaction is done, and said to be
// done, though the folder's entries cannot be flushed through the folder itself.
TEST(TwoUsers, ACompactionInAFolderThatCannotBeListedIsDone)
{
    if (!CanActAsOtherUsers())
        GTEST_SKIP() << "needs two users: run as root, the test program open to other users";
    TestDatabase installation;
    Share(installation, false, 0660);
    ASSERT_EQ(::chmod(QFile::encodeName(installation.folder()).constData(), 0730), 0);
    const ino_t before = StatOf(installation.path()).st_ino;
    OtherProgram member("AnotherUser.CompactsTheDatabase", Variables({{kCompactAs, installation.path()}}),
                        Member(022));
    const QStringList output = member.finish();
    EXPECT_EQ(LastSaid(output, QStringLiteral("box: ")), QString()) << output.join('\n').toStdString();
    EXPECT_NE(StatOf(installation.path()).st_ino, before) << "not compacted";
    EXPECT_EQ(CountRows(*installation.open(), QStringLiteral("COMPANY WHERE Name = 'kept'")), 1);
    EXPECT_FALSE(QFile::exists(CompactionWorkFile(installation.path())));
}

// A user outside the database's group could not give the compacted file that group: the compaction is
// refused before anything is written, unless the folder gives its new files the group.
TEST(TwoUsers, ACompactionThatCannotKeepTheGroupIsRefused)
{
    if (!CanActAsOtherUsers())
        GTEST_SKIP() << "needs two users: run as root, the test program open to other users";
    ASSERT_EQ(::getgrgid(kShared), nullptr) << "the test's group is a group of this machine";
    for (const bool setgidFolder : {false, true}) {
        SCOPED_TRACE(setgidFolder ? "setgid folder" : "folder without setgid");
        TestDatabase installation;
        Share(installation, setgidFolder, 0666);
        const QByteArray bytes = FileBytes(installation.path());
        const ino_t before = StatOf(installation.path()).st_ino;
        OtherProgram outsider("AnotherUser.CompactsTheDatabase", Variables({{kCompactAs, installation.path()}}),
                              Outsider());
        const QStringList output = outsider.finish();
        const struct stat after = StatOf(installation.path());
        EXPECT_EQ(after.st_gid, kShared);
        EXPECT_EQ(after.st_mode & 0777, 0666u);
        EXPECT_FALSE(QFile::exists(CompactionWorkFile(installation.path())));
        if (setgidFolder) {
            EXPECT_EQ(LastSaid(output, QStringLiteral("box: ")), QString()) << output.join('\n').toStdString();
            EXPECT_NE(after.st_ino, before) << "not compacted";
            continue;
        }
        EXPECT_EQ(LastSaid(output, QStringLiteral("box: ")),
                  OneLine(QStringLiteral("Selected database cannot be compacted.\r\nThe file ") + installation.path() +
                          QStringLiteral(" belongs to the group 47201, of which you are not a member: a new file in "
                                         "its place could not keep that group, and the group's other users could no "
                                         "longer open it. Ask a member of the group 47201 to do this.")))
            << output.join('\n').toStdString();
        EXPECT_EQ(after.st_ino, before);
        EXPECT_EQ(FileBytes(installation.path()), bytes);
    }
}

// In a folder with the sticky bit only the owner of a file may put another file in its place. A member
// of the database's group who does not own it is refused before anything is written, where the copy
// was written and then could not take the file's place, and left behind blocked the owner's compaction
// too. The owner compacts it.
TEST(TwoUsers, ACompactionInAFolderWhereOnlyTheOwnerMayReplaceTheFileIsTheOwners)
{
    if (!CanActAsOtherUsers())
        GTEST_SKIP() << "needs two users: run as root, the test program open to other users";
    TestDatabase installation;
    Share(installation, true, 0660);
    ASSERT_EQ(::chmod(QFile::encodeName(installation.folder()).constData(), 03777), 0);
    const QByteArray bytes = FileBytes(installation.path());
    const ino_t before = StatOf(installation.path()).st_ino;
    OtherProgram member("AnotherUser.CompactsTheDatabase", Variables({{kCompactAs, installation.path()}}),
                        Member(022));
    const QStringList output = member.finish();
    EXPECT_EQ(LastSaid(output, QStringLiteral("box: ")),
              OneLine(QStringLiteral("Selected database cannot be compacted.\r\nThe file ") + installation.path() +
                      QStringLiteral(" belongs to another user, and its folder lets only the owner of a file put "
                                     "another in its place. Ask the user 47101, who owns it, to do this.")))
        << output.join('\n').toStdString();
    EXPECT_EQ(FileBytes(installation.path()), bytes);
    EXPECT_FALSE(QFile::exists(CompactionWorkFile(installation.path())));

    OtherProgram owner("AnotherUser.CompactsTheDatabase", Variables({{kCompactAs, installation.path()}}),
                       UserIds{kOwner, kShared, {}, 022});
    const QStringList owners = owner.finish();
    EXPECT_EQ(LastSaid(owners, QStringLiteral("box: ")), QString()) << owners.join('\n').toStdString();
    const struct stat after = StatOf(installation.path());
    EXPECT_NE(after.st_ino, before) << "not compacted";
    EXPECT_EQ(after.st_gid, kShared);
    EXPECT_EQ(after.st_mode & 0777, 0660u);
}

} // namespace
} // namespace quorvel::test
