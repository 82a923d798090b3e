#include "UpgradeFixture.h"

#include "platform/db/Database.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "support/FullDisk.h"
#include "support/Planted.h"
#include "upgrade/Patch.h"
#include "upgrade/Upgrade.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::test {
namespace {

class CompanyCleanUpTest : public UpgradeFixture {
protected:
    void SetUp() override
    {
        useVersion(15);
        exec("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')");
    }
    void company(int id, const QString& name, const QVariant& address1, const QVariant& email = QVariant(),
                 const QString& cleanName = QString())
    {
        exec("INSERT INTO COMPANY (COMPANYID, Name, CleanName, Address1, EMail) VALUES (?, ?, ?, ?, ?)",
             {id, name, cleanName.isEmpty() ? name.toUpper() : cleanName, address1, email});
    }
    QString logPath() const { return installation.filePath("Patchlogs/CompanyCleanUp.log"); }
    QStringList log() const
    {
        QStringList lines;
        sys::TextFileReader reader(logPath());
        while (!reader.atEnd())
            lines.append(reader.lineInput());
        return lines;
    }
    QStringList companies() { return Rows(database(), "SELECT COMPANYID FROM COMPANY ORDER BY COMPANYID"); }
};

TEST_F(CompanyCleanUpTest, UnreferencedDuplicatesGoAndTheLastOrAReferencedOneStays)
{
    company(1, "ACME", "Street 1");
    company(2, "ACME", "Street 1");
    company(3, "Acme", "Street 1"); // the name in another letter case: one group of three
    company(4, "BETA", "Road", "a@b.nl");
    company(5, "BETA", "Road", "a@b.nl");
    company(6, "BETA", "Road", "a@b.nl");
    company(7, "ZETA", QVariant());
    company(8, "ZETA", "");
    exec("INSERT INTO SPIR (SPIRID, ProjectCode, EquipmSuppl) VALUES (1, '####', 5)");

    dialogs.expectMsgBox("There were 6 duplicate companies found in this database.", ui::vbInformation, ui::vbOK,
                         "Company Clean Up");
    EXPECT_TRUE(CompanyCleanUp(true, false));

    EXPECT_EQ(companies(), QStringList({"3", "5", "7", "8"}));
    const QStringList lines = log();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "Deleting: 1, ACME, ACME, Street 1, , , , , , , , , ");
    EXPECT_EQ(lines[1], "Deleting: 2, ACME, ACME, Street 1, , , , , , , , , ");
    EXPECT_EQ(lines[2], "Skipped(last occurence of duplicate): 3, Acme, ACME, Street 1, , , , , , , , , ");
    EXPECT_EQ(lines[3], "Deleting: 4, BETA, BETA, Road, , , , , , , a@b.nl, , ");
    EXPECT_EQ(lines[4], "Skipped (is in use):  BETA, Road, , , , a@b.nl, 5, , , , BETA, , ");
    EXPECT_EQ(lines[5], "Deleting: 6, BETA, BETA, Road, , , , , , , a@b.nl, , ");
}

TEST_F(CompanyCleanUpTest, WithoutDuplicatesNoLogIsWritten)
{
    company(1, "ACME", "Street 1");
    company(2, "BETA", "Street 1");
    dialogs.expectMsgBox("No duplicate companies are found in this database.", ui::vbInformation, ui::vbOK,
                         "Company Clean Up");
    EXPECT_TRUE(CompanyCleanUp(true, false));
    EXPECT_FALSE(QDir(installation.filePath("Patchlogs")).exists());
    // A silent call says nothing.
    EXPECT_TRUE(CompanyCleanUp(false, false));
}

TEST_F(CompanyCleanUpTest, AnExistingLogIsKeptOnNoAndAReadOnlyLogStopsTheRun)
{
    company(1, "ACME", "Street 1");
    company(2, "ACME", "Street 1");
    QDir().mkpath(installation.filePath("Patchlogs"));
    {
        sys::TextFileWriter old(logPath());
        old.print("earlier run");
    }
    dialogs.expectMsgBox(logPath() + " already exists. Do you want to replace it?", ui::vbYesNo | ui::vbExclamation,
                         ui::vbNo, "Company Cleanup");
    EXPECT_FALSE(CompanyCleanUp(true, false)); // the clean-up did not run
    EXPECT_EQ(log(), QStringList({"earlier run"}));
    EXPECT_EQ(companies().size(), 2);

    QFile::setPermissions(logPath(), QFile::ReadOwner);
    dialogs.expectMsgBox("75 - Unable to open logfile for writing. Make sure sufficient rights are granted and/or "
                         "existing log files are not set with the read-only attribute (logfiles will be overwritten, "
                         "copy logfiles to other locations if they need to be preserved)",
                         ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(CompanyCleanUp(false, false));
    EXPECT_EQ(companies().size(), 2);
}

// "Patchlogs" as a link to a private folder of the user's, or its log as a link to a file of the user's
// own: the clean-up asks nothing about a log there (nor about what lies at its name), deletes nothing,
// says what lies in the way, and the user's own folder and file stay as they were.
TEST_F(CompanyCleanUpTest, ALinkAtTheLogsFolderOrTheLogIsRefused)
{
    company(1, "ACME", "Street 1");
    company(2, "ACME", "Street 1");
    const QString privateFolder = installation.filePath("private");
    QDir().mkpath(privateFolder);
    WriteOwn(privateFolder + "/CompanyCleanUp.log");
    const QString unable = "75 - Unable to open logfile for writing. Make sure sufficient rights are granted and/or "
                           "existing log files are not set with the read-only attribute (logfiles will be overwritten, "
                           "copy logfiles to other locations if they need to be preserved)\r\n'%1' is a symbolic link, "
                           "which the program does not use in its place: another user may have put it there. Remove it "
                           "or move it elsewhere, and try again.";
    ASSERT_TRUE(QFile::link(privateFolder, installation.filePath("Patchlogs")));
    dialogs.expectMsgBox(QString(unable).arg(installation.filePath("Patchlogs")), ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(CompanyCleanUp(true, false));
    QFile::remove(installation.filePath("Patchlogs"));
    QDir().mkpath(installation.filePath("Patchlogs"));
    ASSERT_TRUE(QFile::link(privateFolder + "/CompanyCleanUp.log", logPath()));
    dialogs.expectMsgBox(QString(unable).arg(logPath()), ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(CompanyCleanUp(true, false));
    dialogs.verify();
    EXPECT_EQ(companies().size(), 2);
    EXPECT_EQ(FileBytes(privateFolder + "/CompanyCleanUp.log"), "mine");
    EXPECT_EQ(QDir(privateFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"CompanyCleanUp.log"});
}

// The log beside a database that a group shares is the group's to read, as the other files beside the
// database: it takes the database's group and permissions, a new log and one that replaces an earlier
// log of the user's alone.
TEST_F(CompanyCleanUpTest, TheLogTakesTheDatabasesGroupAndPermissions)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "gives the database another group: run as root";
    constexpr gid_t kGroup = 61100;
    ASSERT_EQ(::chown(QFile::encodeName(installation.path()).constData(), ::geteuid(), kGroup), 0);
    ASSERT_TRUE(QFile::setPermissions(installation.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                               QFile::WriteGroup | QFile::ReadOther));
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "replacing a log" : "a new log");
        company(1, "ACME", "Street 1"); // a duplicate of 2 again
        if (earlier) {
            ASSERT_TRUE(QFile::setPermissions(logPath(), QFile::ReadOwner | QFile::WriteOwner));
        } else {
            company(2, "ACME", "Street 1");
        }
        EXPECT_TRUE(CompanyCleanUp(false, false));
        const struct stat log = StatOf(logPath());
        EXPECT_EQ(log.st_mode & 0777, 0664u);
        EXPECT_EQ(log.st_gid, kGroup);
    }
}

TEST_F(CompanyCleanUpTest, TheLogFollowsTheFolderThePatchBackedUp)
{
    company(1, "ACME", "Street 1");
    company(2, "ACME", "Street 1");
    const QString other = installation.filePath("other/");
    QDir().mkpath(other);
    PatchDbFolder = other;
    EXPECT_TRUE(CompanyCleanUp(false, false));
    EXPECT_TRUE(QFile::exists(other + "Patchlogs/CompanyCleanUp.log"));
    EXPECT_EQ(companies(), QStringList({"2"}));
}

// Inside a step of the upgrade the log takes its name with the step's changes: a step that is undone
// (or killed) leaves no log for the next run to ask about, and no half-written file.
TEST_F(CompanyCleanUpTest, InsideAnUpgradeStepTheLogTakesItsNameWithTheStep)
{
    company(1, "ACME", "Street 1");
    company(2, "ACME", "Street 1");
    {
        UpgradeStep undone;
        EXPECT_TRUE(CompanyCleanUp(false, false));
        EXPECT_FALSE(QFile::exists(logPath()));
    }
    EXPECT_EQ(FilesLeft(installation.filePath("Patchlogs")), QStringList());
    company(1, "ACME", "Street 1"); // the step's deletion undone
    {
        UpgradeStep committed;
        EXPECT_TRUE(CompanyCleanUp(false, false));
        committed.placeFiles();
        committed.committed();
    }
    EXPECT_EQ(FilesLeft(installation.filePath("Patchlogs")), QStringList({logPath()}));
    EXPECT_EQ(log().size(), 2);
}

} // namespace
} // namespace quorvel::test
