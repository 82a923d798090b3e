/*
 * Drives the main form through start-up, exit, Open database and Compact, on real database files.
 * MDIForm_Load opens the database whose location is stored in the settings, then goes by what it
 * finds: without a company or defaults it shows a message and opens that editor, otherwise it
 * opens the overview. The start-up tests put callbacks in place of these windows, and answers to
 * message and file dialogs are scripted before the call that needs them. The session and the
 * settings are shared state, so both fixtures reset the session in TearDown.
 */
#include "MenuState.h"
#include "support/BoxesOverDatabase.h"
#include "support/FullDisk.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"
#include "support/TestSession.h"

#include "app/CApplication.h"
#include "app/Compaction.h"
#include "app/MainMenu.h"
#include "app/StartUpWindows.h"
#include "app/mdiMainForm.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/sys/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::CountRows;
using quorvel::test::ScriptedDialogs;
using quorvel::test::ScriptedFileDialog;
using quorvel::test::TestDatabase;

namespace {

const QString kSection = QStringLiteral("Database Supplier V600");
const QString kCompanyMissing = QStringLiteral("No company information found, please add your default company");
const QString kDefaultsMissing = QStringLiteral("Please fill in the correct values in the default form");

} // namespace

// A database installed and its location stored, as scripts/run leaves it; the windows the start-up
// opens are recorded instead of shown.
class MainFormStartUp : public quorvel::test::TempFolderTest {
protected:
    void SetUp() override
    {
        sys::SaveSetting(kSection, QStringLiteral("Location"), installation.path());
        startUpWindows().openCompanyEditorForAdd = [this] { opened << QStringLiteral("company"); };
        startUpWindows().openDefaults = [this] { opened << QStringLiteral("defaults"); };
        // Notes the session's project along with the name, which shows that the project is already
        // set when the overview opens.
        startUpWindows().openOverview = [this] {
            opened << QStringLiteral("overview:%1 %2").arg(cdata().strProjectCode, cdata().strProject);
        };
    }
    void TearDown() override
    {
        // The callbacks hold a pointer to this fixture, so they must be replaced before it goes.
        startUpWindows() = StartUpWindows{};
        test::ResetSession();
    }
    void addCompany() { installation.open()->execute(QStringLiteral("INSERT INTO COMPANY (Name) VALUES ('Acme')")); }
    // Adds a row only where there is none, so it works whether or not the installed database
    // brings its own defaults.
    void addDefaults()
    {
        auto database = installation.open();
        if (database->openRecordset(QStringLiteral("DEFAULTS")).eof())
            database->execute(QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany) VALUES (1)"));
    }
    // Setting CloseForm lets the form close without the exit question, which these tests haven't
    // scripted. The test of the exit itself leaves the flag alone and gets asked.
    static void quit(mdiMainForm& form)
    {
        form.CloseForm = true;
        form.close();
    }

    // Members go after TearDown, so the session has let go of the file by the time this object is
    // destroyed.
    TestDatabase installation;
    QStringList opened;
};

TEST_F(MainFormStartUp, ANewDatabaseOpensOnlyTheCompanyEditor)
{
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(kCompanyMissing, ui::vbInformation, ui::vbOK);
    mdiMainForm form;
    form.MDIForm_Load();
    // A single entry shows that the start-up ends at the first gap: with no company, neither the
    // defaults nor the overview opens.
    EXPECT_EQ(opened, QStringList{QStringLiteral("company")});
    test::expectMenuState(form, StartUpState::CompanyMissing);
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("Quorvel - [") + QFileInfo(installation.path()).fileName() + QLatin1Char(']'));
    EXPECT_EQ(cdata().strDbName, installation.path());
    quit(form);
}

TEST_F(MainFormStartUp, ACompanyWithoutDefaultsOpensTheDefaultsEditor)
{
    addCompany();
    auto database = installation.open();
    // The installed database may already hold a row of defaults, so the table is emptied. The
    // company has to be there, since the check for it comes first.
    database->execute(QStringLiteral("DELETE FROM DEFAULTS"));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(kDefaultsMissing, ui::vbInformation, ui::vbOK);
    mdiMainForm form;
    form.MDIForm_Load();
    EXPECT_EQ(opened, QStringList{QStringLiteral("defaults")});
    test::expectMenuState(form, StartUpState::DefaultsMissing);
    quit(form);
}

TEST_F(MainFormStartUp, ACompleteDatabaseOpensTheSupplierOverviewAndAddsItsProjectOnce)
{
    addCompany();
    addDefaults();
    // The first start adds the project "####" and the second must find it, or the count below
    // would be 2. Resetting the session makes the second round a new start on the same file, and
    // opened is cleared so that each round is compared by itself.
    for (int run = 0; run < 2; ++run) {
        // No box is scripted, as a complete database starts without a message.
        ScriptedDialogs dialogs;
        mdiMainForm form;
        form.MDIForm_Load();
        EXPECT_EQ(opened, QStringList{QStringLiteral("overview:#### Supplier")});
        test::expectMenuState(form, StartUpState::Normal);
        quit(form);
        opened.clear();
        test::ResetSession();
    }
    auto database = installation.open();
    EXPECT_EQ(CountRows(*database, QStringLiteral("PROJECT WHERE ProjectCode = '####'")), 1);
    db::Recordset rs = database->openRecordset(QStringLiteral("SELECT * FROM PROJECT WHERE ProjectCode = '####'"));
    EXPECT_EQ(rs.field(QStringLiteral("ProjectName")).toString(), QStringLiteral("Supplier"));
    EXPECT_EQ(rs.field(QStringLiteral("Operating")).toString(), QStringLiteral("-"));
    EXPECT_EQ(rs.field(QStringLiteral("Plant")).toString(), QStringLiteral("-"));
    EXPECT_EQ(rs.field(QStringLiteral("PlantNo")).toString(), QStringLiteral(" "));
}

TEST_F(MainFormStartUp, ExitStoresTheOpenDatabasesLocation)
{
    sys::DeleteSetting(kSection);
    // Stored in another mix of upper and lower case, and the start-up must still find it: the
    // company message can only come from an opened database.
    sys::SaveSetting(QStringLiteral("database supplier v600"), QStringLiteral("LOCATION"), installation.path());
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(kCompanyMissing, ui::vbInformation, ui::vbOK);
    mdiMainForm form;
    form.MDIForm_Load();
    // Removes the stored location while the database is open, so the value read at the end can
    // only have been written by the exit.
    sys::DeleteSetting(kSection);
    dialogs.expectMsgBox(QStringLiteral("Are you sure you want to exit Quorvel ?"), ui::vbYesNo | ui::vbExclamation,
                         ui::vbYes);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(sys::GetSetting(kSection, QStringLiteral("Location")), installation.path());
}

TEST_F(MainFormStartUp, SelectDatabaseAsksAgainAfterARefusedFileAndOpensTheChosenOne)
{
    // With no stored location the load opens no database and no window, and dbCurrent stays empty.
    // The command below therefore starts from nothing.
    sys::DeleteSetting(kSection);
    ScriptedDialogs dialogs;
    mdiMainForm form;
    form.MDIForm_Load();
    ASSERT_FALSE(cdata().dbCurrent);

    // A database of a client project is no supplier database.
    TestDatabase client;
    {
        auto database = client.open();
        // These two rows are what sets the client's file apart from a new one: a project of its
        // own and a SPIR that belongs to it.
        database->execute(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('1001', 'Client')"));
        database->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, '1001')"));
    }
    ScriptedFileDialog files;
    // Both answers are queued before the one click. The refused file makes the command ask again,
    // and two requests show that it did so without being started anew.
    files.choose(client.path()).choose(installation.path());
    dialogs.expectMsgBox(QStringLiteral("The selected database is not an Quorvel Supplier database"), ui::vbCritical,
                         ui::vbOK);
    // The chosen database goes through the same checks as at start-up, so a new one leads to the
    // company message and editor here too.
    dialogs.expectMsgBox(kCompanyMissing, ui::vbInformation, ui::vbOK);
    form.mnuOpenDataBase_Click();
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(cdata().strDbName, installation.path());
    EXPECT_EQ(sys::GetSetting(kSection, QStringLiteral("Location")), installation.path());
    EXPECT_EQ(opened, QStringList{QStringLiteral("company")});
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("Quorvel - [") + QFileInfo(installation.path()).fileName() + QLatin1Char(']'));

    // The next dialog starts in the open database's folder with its name.
    files.cancel();
    dialogs.expectMsgBox(QStringLiteral("Open database cancelled"), ui::vbInformation, ui::vbOK);
    form.mnuOpenDataBase_Click();
    // The folder ends in a slash, while fileName carries the whole path and not just the name.
    EXPECT_EQ(files.requests.back().initDir, installation.folder() + QLatin1Char('/'));
    EXPECT_EQ(files.requests.back().fileName, installation.path());
    quit(form);
}

// Tools > Compact and repair database.
class CompactDatabase : public quorvel::test::TempFolderTest {
protected:
    void TearDown() override { test::ResetSession(); }

    // Rows written and deleted again leave free pages that the compaction gives back.
    static void churn(const std::shared_ptr<db::Database>& database)
    {
        // All inserts and the delete are committed as one transaction. Row C0 is spared, so a
        // count of 1 after the compaction shows that the data came through, not only that the file
        // shrank.
        db::Workspace workspace(database);
        db::TransactionGuard transaction(workspace);
        for (int i = 0; i < 300; ++i)
            database->execute(QStringLiteral("INSERT INTO COMPANY (Name, Address1) VALUES ('C%1', '%2')")
                                  .arg(i)
                                  .arg(QString(19, QLatin1Char('x'))));
        database->execute(QStringLiteral("DELETE FROM COMPANY WHERE Name <> 'C0'"));
        transaction.commit();
    }
    // Answers the file dialog with the path and checks the request. Message boxes are left to the
    // caller, who must script them first. A failing ASSERT in here leaves this helper but not the
    // calling test.
    void compact(const QString& path)
    {
        ScriptedFileDialog files;
        files.choose(path);
        form.mnuToolsCompactdatabase_Click();
        ASSERT_EQ(files.requests.size(), 1u);
        EXPECT_EQ(files.requests[0].title, QStringLiteral("Select database"));
        EXPECT_EQ(files.requests[0].filters, QStringList{QStringLiteral("All files (*.mdb)")});
        lastRequest = files.requests[0];
    }

    // The form is never loaded: the command works without an open database, and a test that needs
    // one makes its own TestSession.
    mdiMainForm form;
    FileDialogRequest lastRequest;
};

TEST_F(CompactDatabase, AnotherDatabaseIsCompactedAndTheSessionLeftAlone)
{
    test::TestSession session;
    // Kept to show afterwards that the session still has this very object, open, and not one that
    // was reopened.
    const auto openDb = cdata().dbCurrent;
    TestDatabase other;
    churn(other.open());
    const qint64 before = QFileInfo(other.path()).size();
    ScriptedDialogs dialogs;
    compact(other.path());
    EXPECT_LT(QFileInfo(other.path()).size(), before);
    EXPECT_EQ(CountRows(*other.open(), QStringLiteral("COMPANY")), 1);
    EXPECT_FALSE(QFileInfo::exists(CompactionWorkFile(other.path())));
    EXPECT_EQ(cdata().dbCurrent, openDb);
    EXPECT_TRUE(openDb->isOpen());
}

// The session goes on with the compacted file, and so does whatever held its database before.
TEST_F(CompactDatabase, TheOpenDatabaseIsReopenedWithTheSessionsTextsKept)
{
    test::TestSession session;
    churn(cdata().dbCurrent);
    const QString path = cdata().strDbName;
    const QString project = cdata().strProject;
    const qint64 before = QFileInfo(path).size();
    // A second holder of the open database. The update made through it later must land in the
    // compacted file, which a separate open of the same path then confirms.
    const auto heldBefore = cdata().dbCurrent;
    ScriptedDialogs dialogs;
    compact(path);
    // Compared as directories, so that a slash at the end makes no difference.
    EXPECT_EQ(QDir(lastRequest.initDir), QFileInfo(path).absoluteDir()); // the dialog starts in its folder
    ASSERT_TRUE(cdata().dbCurrent);
    EXPECT_TRUE(cdata().dbCurrent->isOpen());
    heldBefore->execute(QStringLiteral("UPDATE COMPANY SET Address1 = 'after' WHERE Name = 'C0'"));
    EXPECT_EQ(test::Rows(*db::Database::open(path), QStringLiteral("SELECT Address1 FROM COMPANY")), QStringList{"after"});
    EXPECT_TRUE(cdata().wspCurrent);
    EXPECT_EQ(cdata().strDbName, path);
    EXPECT_EQ(cdata().strProject, project);
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_EQ(CountRows(*cdata().dbCurrent, QStringLiteral("COMPANY")), 1);
}

TEST_F(CompactDatabase, AWorkFileLeftByAnEarlierRunIsReplaced)
{
    TestDatabase other;
    QFile leftover(CompactionWorkFile(other.path()));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    // These bytes are no database, so a compaction that tried to go on with the old work file
    // would fail.
    leftover.write("left over");
    leftover.close();
    ScriptedDialogs dialogs;
    compact(other.path());
    EXPECT_FALSE(QFileInfo::exists(CompactionWorkFile(other.path())));
    // The installed database has rows in this table; finding some shows that the contents were
    // carried over.
    EXPECT_FALSE(other.open()->openRecordset(QStringLiteral("Currencie")).eof());
}

// The disk fills while the copy is written (here: a limit on the size of the files the program
// writes): the error is shown once the file is let go, the database stays as it was and no partial
// work file holds the space.
TEST_F(CompactDatabase, ACopyThatCannotBeWrittenLeavesNoWorkFileBehind)
{
    TestDatabase other;
    {
        const auto database = other.open();
        db::Workspace workspace(database);
        db::TransactionGuard transaction(workspace);
        // The rows must outgrow the limit set below: 3000 addresses of 19 characters make 57000
        // and the names C0 to C2999 another 13890, together 70890, against 64 * 1024 = 65536
        // bytes.
        for (int i = 0; i < 3000; ++i)
            database->execute(QStringLiteral("INSERT INTO COMPANY (Name, Address1) VALUES (?, ?)"),
                              QVariantList{QStringLiteral("C%1").arg(i), QString(19, QLatin1Char('x'))});
        transaction.commit();
    }
    const qint64 before = QFileInfo(other.path()).size();

    {
        test::BoxesOverDatabase boxes(other.path());
        // Declared after boxes, so the limit is lifted first when the block ends. The checks and
        // openings below it run without the limit.
        test::FullDisk full(64 * 1024);
        compact(other.path());
        EXPECT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.heldAlone.isEmpty()) << "the file was held alone while the message was up";
    }
    EXPECT_FALSE(QFileInfo::exists(CompactionWorkFile(other.path())));
    // SQLite keeps its rollback journal under the file's name with this ending; one left behind
    // would hold space as well.
    EXPECT_FALSE(QFileInfo::exists(CompactionWorkFile(other.path()) + QStringLiteral("-journal")));
    EXPECT_EQ(QFileInfo(other.path()).size(), before);
    // The * matches any run of characters here, so the count takes in all the rows added above.
    EXPECT_EQ(CountRows(*other.open(), QStringLiteral("COMPANY WHERE Name LIKE 'C*'")), 3000);
}

TEST_F(CompactDatabase, AReadOnlyFileIsRefusedAndCancelChangesNothing)
{
    TestDatabase other;
    QFile::setPermissions(other.path(), QFile::ReadOwner | QFile::ReadUser);
    // The file is read and closed inside the lambda, before the compaction starts. Its full
    // contents are kept because an equal size alone wouldn't prove that nothing was written.
    const QByteArray before = [&] {
        QFile f(other.path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Selected database is read only"), ui::vbInformation, ui::vbOK);
    compact(other.path());
    QFile f(other.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    // The helper compact() always chooses a file, so the cancelled dialog is scripted here and the
    // command is called directly.
    ScriptedFileDialog files;
    files.cancel();
    dialogs.expectMsgBox(QStringLiteral("Database selection cancelled"), ui::vbInformation, ui::vbOK);
    form.mnuToolsCompactdatabase_Click();
}
