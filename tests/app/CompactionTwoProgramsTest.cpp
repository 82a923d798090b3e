#include "app/CApplication.h"
#include "app/Compaction.h"
#include "app/OpenDB.h"
#include "app/frmWaitForDatabase.h"
#include "app/mdiMainForm.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/ui/Dialogs.h"
#include "support/MainWindowClicks.h"
#include "support/OtherProgram.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "support/TestDatabase.h"
#include "support/TestSession.h"

#include <QFile>
#include <QScopeGuard>
#include <QThread>

#include <sqlite3.h>

namespace quorvel::test {
namespace {

// What the other program is told through its environment.
const char* const kSavingInto = "QUORVEL_TEST_SAVING_INTO";
const char* const kCompacting = "QUORVEL_TEST_COMPACTING";
const char* const kStopWhen = "QUORVEL_TEST_STOP_WHEN";

// The company whose name the other program changes with each save.
constexpr int kCompany = 7;

// Each save of the other program, as a window's OK stores it: one transaction on the session's
// workspace.
void SaveName(const QString& name)
{
    db::TransactionGuard transaction(*cdata().wspCurrent);
    cdata().dbCurrent->execute(QStringLiteral("UPDATE COMPANY SET Name = ? WHERE COMPANYID = ?"), {name, kCompany});
    transaction.commit();
}

// The other program: it opens the database and saves one change after another ("n1", "n2", ...),
// saying each on a line of its own, until the stop file exists; then it saves "after" once more.
TEST(AnotherProgram, SavesOneChangeAfterAnother)
{
    const QString path = qEnvironmentVariable(kSavingInto);
    if (path.isEmpty())
        GTEST_SKIP() << "run by the tests of two programs";
    InOtherProgram program;
    ResetSession();
    ASSERT_TRUE(OpenDB(path, true)) << program.dialogs.shown.join('\n').toStdString();
    const QString stop = qEnvironmentVariable(kStopWhen);
    for (int n = 1; !QFile::exists(stop) && n < 100000; ++n) {
        SaveName(QStringLiteral("n%1").arg(n));
        Say(QStringLiteral("saved: n%1").arg(n));
        QThread::msleep(2);
    }
    SaveName(QStringLiteral("after"));
    Say(QStringLiteral("saved: after"));
    ResetSession();
}

// The other program compacts the database: it holds the file from the copy on until the stop file
// exists, and then a second longer, before the copy takes the file's place. The copy is marked, so that
// a program that opens the file afterwards can tell the compacted file.
TEST(AnotherProgram, CompactsTheDatabase)
{
    const QString path = qEnvironmentVariable(kCompacting);
    if (path.isEmpty())
        GTEST_SKIP() << "run by the tests of two programs";
    InOtherProgram program;
    Compaction compaction(path);
    compaction.compact();
    sqlite3* copy = nullptr;
    sqlite3_open(QFile::encodeName(CompactionWorkFile(path)).constData(), &copy);
    ASSERT_EQ(sqlite3_exec(copy, "UPDATE COMPANY SET Name = 'compacted'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(copy);
    Say(QStringLiteral("compacting"));
    ASSERT_TRUE(WaitForFile(qEnvironmentVariable(kStopWhen)));
    QThread::msleep(1000);
    compaction.finish();
    Say(QStringLiteral("compacted"));
}

// Another program has the database open and saves one change after another: the compaction is refused
// as a file in use, whether this program has the file open itself or another one; nothing is lost, the
// other program's saves go on, and the last one is in the file. This program's own session goes on too.
TEST(TwoPrograms, ACompactionIsRefusedWhileAnotherProgramHasTheDatabaseOpen)
{
    for (const bool ownDatabase : {true, false}) {
        SCOPED_TRACE(ownDatabase ? "the open database" : "another file than the open one");
        TestDatabase shared;
        TestDatabase mine;
        shared.open()->execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) VALUES (?, 'n0')"), {kCompany});
        const QString stop = shared.filePath(QStringLiteral("stop"));
        OtherProgram other("AnotherProgram.SavesOneChangeAfterAnother",
                           Variables({{kSavingInto, shared.path()}, {kStopWhen, stop}}));
        ASSERT_TRUE(other.waitForLine(QStringLiteral("saved: n3")));

        ResetSession();
        const auto reset = qScopeGuard([] { ResetSession(); });
        const QString session = ownDatabase ? shared.path() : mine.path();
        ASSERT_TRUE(OpenDB(session, true));
        cdata().strDbName = session;
        const QByteArray before = FileBytes(shared.path());
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Selected database is read only"), ui::vbInformation, ui::vbOK);
        CompactWithTheMenu(shared.path());
        dialogs.verify();
        EXPECT_FALSE(QFile::exists(CompactionWorkFile(shared.path())));

        // Both programs go on: the other one saves again, and so does this one.
        ASSERT_TRUE(other.waitForLine(QStringLiteral("saved: n")));
        QFile(stop).open(QIODevice::WriteOnly);
        const QStringList output = other.finish();
        EXPECT_EQ(LastSaid(output, QStringLiteral("saved: ")), QStringLiteral("after"))
            << output.join('\n').toStdString();
        EXPECT_EQ(Rows(*shared.open(), QStringLiteral("SELECT Name FROM COMPANY WHERE COMPANYID = %1").arg(kCompany)),
                  QStringList{QStringLiteral("after")});
        EXPECT_NE(FileBytes(shared.path()), before) << "the other program's saves went into the file";
        cdata().dbCurrent->execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) VALUES (99, 'mine')"));
        EXPECT_EQ(CountRows(*db::Database::open(session), QStringLiteral("COMPANY WHERE COMPANYID = 99")), 1);
    }
}

// A program that opens the database while another one compacts it waits in the wait window: given up
// (here: the longest wait passed), it says the database is busy and opens nothing; waiting long enough,
// it opens the compacted file.
TEST(TwoPrograms, AnOpenDuringACompactionWaitsAndOpensTheCompactedFile)
{
    TestDatabase shared;
    shared.open()->execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) VALUES (?, 'before')"), {kCompany});
    const QString stop = shared.filePath(QStringLiteral("stop"));
    OtherProgram other("AnotherProgram.CompactsTheDatabase",
                       Variables({{kCompacting, shared.path()}, {kStopWhen, stop}}));
    ASSERT_TRUE(other.waitForLine(QStringLiteral("compacting")));

    ResetSession();
    const auto reset = qScopeGuard([] { ResetSession(); });
    const BusyWaitTimes saved = GetBusyWaitTimes();
    const auto restore = qScopeGuard([&] {
        SetBusyWaitTimes(saved);
        RemoveBusyWait();
    });
    InstallBusyWait();
    ScriptedDialogs dialogs;
    SetBusyWaitTimes({50, 300});
    dialogs.expectMsgBox(kDatabaseBusyMessage, ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(OpenDB(shared.path(), true));
    dialogs.verify();
    EXPECT_FALSE(cdata().dbCurrent);

    SetBusyWaitTimes({50, 60000});
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(OpenDB(shared.path(), true));
    const QStringList output = other.finish();
    EXPECT_TRUE(output.contains(QStringLiteral("compacted"))) << output.join('\n').toStdString();
    EXPECT_EQ(Rows(*cdata().dbCurrent, QStringLiteral("SELECT Name FROM COMPANY WHERE COMPANYID = %1").arg(kCompany)),
              QStringList{QStringLiteral("compacted")});
}

// Two programs compact two databases of one folder at the same time: the other program has written
// its compacted copy when this one writes its own, and puts it in place before this one does. Neither
// removes nor renames the other's work file: each database ends up compacted with its own rows.
TEST(TwoPrograms, TwoCompactionsInOneFolderEachKeepTheirOwnDatabase)
{
    TestDatabase installation;
    const QString one = installation.path();
    const QString two = installation.filePath(QStringLiteral("Two.mdb"));
    ASSERT_TRUE(QFile::copy(one, two));
    for (const QString& path : {one, two})
        db::Database::open(path)->execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) VALUES (?, ?)"),
                                          {kCompany, QFileInfo(path).fileName()});
    const QString stop = installation.filePath(QStringLiteral("stop"));
    OtherProgram other("AnotherProgram.CompactsTheDatabase", Variables({{kCompacting, one}, {kStopWhen, stop}}));
    ASSERT_TRUE(other.waitForLine(QStringLiteral("compacting")));

    Compaction mine(two);
    EXPECT_NO_THROW(mine.compact());
    QFile(stop).open(QIODevice::WriteOnly);
    const QStringList output = other.finish();
    EXPECT_TRUE(output.contains(QStringLiteral("compacted"))) << output.join('\n').toStdString();
    EXPECT_NO_THROW(mine.finish());

    const QString names = QStringLiteral("SELECT Name FROM COMPANY WHERE COMPANYID = %1").arg(kCompany);
    EXPECT_EQ(Rows(*db::Database::open(one), names), QStringList{QStringLiteral("compacted")});
    EXPECT_EQ(Rows(*db::Database::open(two), names), QStringList{QStringLiteral("Two.mdb")});
    for (const QString& path : {one, two})
        EXPECT_FALSE(QFile::exists(CompactionWorkFile(path)));
}

} // namespace
} // namespace quorvel::test
