/*
 * Opens real database files through OpenDB and checks the return value, the message shown and what
 * is left in the session that cdata() gives. OpenDB looks for the file and its companions, opens
 * it and applies the supplier check; a refusal must leave the session as it was. The session is
 * shared by the whole process, so it is reset around each test. CheckAccess97Database works on the
 * database already in the session, which is why its tests fill that first.
 */
#include "app/OpenDB.h"
#include "app/CApplication.h"
#include "app/GetDatabaseFolder.h"
#include "app/UpgradeServices.h"
#include "platform/db/Database.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::ui;
using quorvel::test::ScriptedDialogs;

namespace {

const QString kNotSupplier = QStringLiteral("The selected database is not an Quorvel Supplier database");

// A test installation and an empty session.
class OpenDBTest : public ::testing::Test {
protected:
    // Resets before as well as after, so a test neither depends on what ran earlier nor leaves an
    // open database behind.
    void SetUp() override { test::ResetSession(); }
    void TearDown() override { test::ResetSession(); }

    // Adds one SPIR for each code, numbered from 1. The project is inserted with OR IGNORE because
    // a code may already have its row: "####" keeps its name Administrator and does not become
    // "Project ####". The connection is closed on return, before the test calls OpenDB.
    void addSpirs(const QStringList& projectCodes)
    {
        auto database = install.open();
        int id = 1;
        for (const QString& code : projectCodes) {
            database->execute(QStringLiteral("INSERT OR IGNORE INTO Project (ProjectCode, ProjectName) VALUES (?, ?)"),
                              QVariantList{code, QString(QStringLiteral("Project ") + code)});
            database->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (?, ?)"),
                              QVariantList{id++, code});
        }
    }

    // GoogleTest makes a new fixture object for each test, so files removed or overwritten here
    // are not missing in the next.
    test::TestDatabase install;
};

} // namespace

TEST_F(OpenDBTest, OpensTheDatabaseAndNamesTheFirstProject)
{
    addSpirs({QStringLiteral("####"), QStringLiteral("0001")});
    // The second argument asks for a reopen. False still opens a database when the session has
    // none; with one open it returns true without looking at the path.
    EXPECT_TRUE(OpenDB(install.path(), false));
    ASSERT_TRUE(cdata().dbCurrent);
    ASSERT_TRUE(cdata().wspCurrent);
    // The first project in stored order: the administrator's row comes with every database.
    EXPECT_EQ(cdata().strProject, QStringLiteral("Administrator"));
    // With a database open and no reopen, any path is accepted and nothing changes.
    const auto opened = cdata().dbCurrent;
    EXPECT_TRUE(OpenDB(QStringLiteral("/no/such/file.mdb"), false));
    EXPECT_EQ(cdata().dbCurrent, opened);
}

TEST_F(OpenDBTest, AMissingFileIsRefusedWithoutAMessage)
{
    EXPECT_FALSE(OpenDB(install.filePath(QStringLiteral("absent.mdb")), true));
    EXPECT_FALSE(OpenDB(QString(), true));
    EXPECT_FALSE(cdata().dbCurrent);
}

TEST_F(OpenDBTest, MissingRequiredFilesAreListedWithTheCompletedFolder)
{
    const QString folder = install.folder() + QLatin1Char('/');
    QFile::remove(install.filePath(QStringLiteral("SupDraw.xlt")));
    {
        ScriptedDialogs dialogs;
        // The check names the folder with its closing separator and lists just the files that are
        // absent: one here, two after the workgroup file is removed as well.
        dialogs.expectMsgBox(QStringLiteral("The following files are not located in the directory \r") + folder +
                                 QStringLiteral("       \r  - SupDraw.xlt\r\rPlease put these files in this "
                                                "directory before opening this database."),
                             vbExclamation, vbOK);
        EXPECT_FALSE(OpenDB(install.path(), true));
    }
    QFile::remove(install.filePath(QStringLiteral("QuorvelSystem.mdw")));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("The following files are not located in the directory \r") + folder +
                             QStringLiteral("       \r  - QuorvelSystem.mdw\r  - SupDraw.xlt\r\rPlease put these "
                                            "files in this directory before opening this database."),
                         vbExclamation, vbOK);
    // CheckRequiredFiles takes the folder by reference and appends the missing separator, so the
    // caller's own string has changed afterwards, even though the check fails.
    QString withoutSeparator = install.folder();
    EXPECT_FALSE(CheckRequiredFiles(withoutSeparator));
    EXPECT_EQ(withoutSeparator, folder);
}

TEST_F(OpenDBTest, SupplierCheckAcceptsOnlyTheSupplierProjectAsLowestCode)
{
    struct Case {
        QStringList codes;
        bool accepted;
    };
    // The lowest project code among the SPIRs decides. '#' sorts before the digits, so "####" with
    // "0002" is accepted, while "0001" with "0002" is refused. A database without SPIRs is
    // accepted too.
    const Case cases[] = {
        {{}, true},
        {{QStringLiteral("####"), QStringLiteral("0002")}, true},
        {{QStringLiteral("0001"), QStringLiteral("0002")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.join(QLatin1Char(',')).toStdString());
        test::TestDatabase other;
        // An empty file is enough, as the accepted cases show: the file has to be there, but its
        // content is not examined at this point.
        QFile(other.filePath(QStringLiteral("SupDraw.xlt"))).open(QIODevice::WriteOnly);
        auto database = other.open();
        int id = 1;
        for (const QString& code : c.codes) {
            database->execute(QStringLiteral("INSERT OR IGNORE INTO Project (ProjectCode) VALUES (?)"),
                              QVariantList{code});
            database->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (?, ?)"),
                              QVariantList{id++, code});
        }
        // Gives up the test's own connection before OpenDB opens the same file.
        database.reset();
        // Clears what the round before left open, so that dbCurrent tells the outcome of this case
        // alone.
        test::ResetSession();
        ScriptedDialogs dialogs;
        if (!c.accepted)
            dialogs.expectMsgBox(kNotSupplier, vbCritical, vbOK);
        EXPECT_EQ(OpenDB(other.path(), true), c.accepted);
        EXPECT_EQ(bool(cdata().dbCurrent), c.accepted);
    }
}

TEST_F(OpenDBTest, ARefusedDatabaseLeavesTheSessionAsItWas)
{
    ASSERT_TRUE(OpenDB(install.path(), true));
    const auto previous = cdata().dbCurrent;
    const auto previousWorkspace = cdata().wspCurrent;
    const QString project = cdata().strProject;

    // A second database whose lowest code is '0001', which the supplier check turns down.
    test::TestDatabase foreign;
    QFile(foreign.filePath(QStringLiteral("SupDraw.xlt"))).open(QIODevice::WriteOnly);
    {
        auto database = foreign.open();
        database->execute(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('0001', 'Client')"));
        database->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, '0001')"));
    }
    ScriptedDialogs dialogs;
    // The refused file is closed before the message: another program may compact it meanwhile.
    dialogs.expectMsgBox(kNotSupplier, vbCritical, vbOK).meanwhile([&] {
        EXPECT_TRUE(db::Database::open(foreign.path())->takeAlone());
    });
    EXPECT_FALSE(OpenDB(foreign.path(), true));
    // Compares the pointers themselves: the session must keep the same open connection, not a new
    // one to the same file.
    EXPECT_EQ(cdata().dbCurrent, previous);
    EXPECT_EQ(cdata().wspCurrent, previousWorkspace);
    EXPECT_EQ(cdata().strProject, project);
    EXPECT_TRUE(OpenDB(cdata().strDbName, false));
}

TEST_F(OpenDBTest, ReadOnlyFileAndUnusableWorkgroupFileAreReported)
{
    QFile::setPermissions(install.path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    // Root may write regardless of the permission bits, so the read-only refusal can be tested
    // only as another user.
    if (::geteuid() != 0) {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("The database file is read-only and cannot be accessed"), vbInformation,
                             vbOK);
        EXPECT_FALSE(OpenDB(install.path(), true));
        EXPECT_FALSE(cdata().dbCurrent);
    }
    // Makes the file writable again; otherwise the read-only message would come in place of the
    // one about the workgroup file.
    QFile::setPermissions(install.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QFile workgroup(install.filePath(QStringLiteral("QuorvelSystem.mdw")));
    // The file stays in place but its content is useless, so it is not reported as missing; the
    // failure comes from using it.
    ASSERT_TRUE(workgroup.open(QIODevice::WriteOnly | QIODevice::Truncate));
    workgroup.write("not a workgroup file");
    workgroup.close();
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("The database file needs to be in the same directory as the QuorvelSystem.mdw "
                                        "file.\nPlease refer to the technical information for further help"),
                         vbInformation, vbOK);
    EXPECT_FALSE(OpenDB(install.path(), true));
    EXPECT_FALSE(cdata().dbCurrent);
}

// A writable file in a folder that cannot be written: every save would fail on its journal.
TEST_F(OpenDBTest, AFolderThatCannotBeWrittenIsRefusedLikeAReadOnlyFile)
{
    const QString folder = QFileInfo(install.path()).absolutePath();
    const auto permissions = QFile::permissions(folder);
    // The folder can still be listed and entered, so the database is found and can be read, but no
    // new file can be made beside it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("The database file is read-only and cannot be accessed"), vbInformation, vbOK);
    const bool opened = OpenDB(install.path(), true);
    // Put back before the first check, so that a failure cannot leave a folder that resists being
    // cleared away.
    QFile::setPermissions(folder, permissions);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(cdata().dbCurrent);
    dialogs.verify();
    EXPECT_TRUE(OpenDB(install.path(), true));
}

// A link put where the lock file beside the database belongs: the open says that the file cannot be
// locked and where, and makes nothing where the link points.
TEST_F(OpenDBTest, ALinkAtTheLockFilesPathIsReported)
{
    const QString lock = db::InUseLockPath(install.path());
    // Nothing exists at this path yet. A lock file opened through the link would create it, which
    // the check on target would reveal.
    const QString target = install.filePath(QStringLiteral("made-elsewhere"));
    ASSERT_TRUE(QFile::link(target, lock));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 3050 in OpenDB: Could not lock file '%1'. '%1' is a symbolic link, "
                                        "which the program does not use in its place: another user may have put it "
                                        "there. Remove it or move it elsewhere, and try again.")
                             .arg(lock),
                         vbCritical, vbOK);
    EXPECT_FALSE(OpenDB(install.path(), true));
    dialogs.verify();
    EXPECT_FALSE(cdata().dbCurrent);
    EXPECT_FALSE(QFile::exists(target));
    QFile::remove(lock);
    // With the link gone the same call succeeds, so the refusal came from the link and left
    // nothing behind that blocks the database.
    EXPECT_TRUE(OpenDB(install.path(), true));
}

TEST_F(OpenDBTest, ALegacyJetFileIsRefusedUntilItIsConverted)
{
    const QString legacy = install.filePath(QStringLiteral("legacy.mdb"));
    // Copied beside the required files, so that the open gets as far as the supplier check.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_TEST_DATA "/legacy/nwind.mdb"), legacy));
    {
        // A Jet file without SPIRs fails the supplier check with the engine's own words.
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(
            QStringLiteral("Error 3078 in OpenDB: The database engine cannot find the input table or "
                           "query 'Spir'. Make sure it exists and that its name is spelled correctly."),
            vbCritical, vbOK);
        EXPECT_FALSE(OpenDB(legacy, true));
        EXPECT_FALSE(cdata().dbCurrent);
    }
    // Put into the session by hand, because OpenDB has just refused this file and
    // CheckAccess97Database looks at the current database.
    cdata().dbCurrent = db::Database::open(legacy);
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("This version of Quorvel is not compatible with databases used with Quorvel "
                                        "v2.x\r\nPlease convert the database as described in the manual\r\nor select a "
                                        "correct database using the File|Select Database menu option"),
                         vbCritical, vbOK);
    EXPECT_EQ(CheckAccess97Database(), 3);
}

TEST_F(OpenDBTest, ANativeDatabaseIsHandedToTheUpgradeAndRefusedWhenItFails)
{
    ASSERT_TRUE(OpenDB(install.path(), true));
    // The upgrade hook is shared by the process, and its replacement refers to local variables of
    // this test, so the original has to be put back before they go out of scope.
    const auto installed = upgradeServices().upgradeDatabase;
    int upgrades = 0;
    bool result = true;
    upgradeServices().upgradeDatabase = [&] {
        ++upgrades;
        return result;
    };
    // The hook's answer decides: true gives 1, the database may be used, and false gives 3, the
    // code the legacy file got too. Each check calls the hook once, hence two upgrades in the end.
    EXPECT_EQ(CheckAccess97Database(), 1);
    result = false;
    EXPECT_EQ(CheckAccess97Database(), 3);
    upgradeServices().upgradeDatabase = installed;
    EXPECT_EQ(upgrades, 2);
}

TEST_F(OpenDBTest, DatabaseFolderGivesTheOpenFileNameOrPath)
{
    // Without an open database the result is an empty string. Otherwise false gives the file name
    // alone and true the full path.
    EXPECT_EQ(GetDatabaseFolder(false), QString());
    ASSERT_TRUE(OpenDB(install.path(), true));
    EXPECT_EQ(GetDatabaseFolder(false), QStringLiteral("Quorvel.mdb"));
    EXPECT_EQ(GetDatabaseFolder(true), install.path());
}
