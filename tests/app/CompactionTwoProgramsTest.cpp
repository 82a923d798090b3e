#include "app/CApplication.h"
#include "app/Compaction.h"
#include "app/OpenDB.h"
#include "app/frmWaitForDatabase.h"
#include "app/mdiMainForm.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/ui/Dialogs.h"
#include "support/AnsweringDialogs.h"
#include "support/MainWindowClicks.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "support/TestDatabase.h"
#include "support/TestSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <sqlite3.h>

namespace quorvel::test {
namespace {

// What the other program is told through its environment.
const char* const kSavingInto = "QUORVEL_TEST_SAVING_INTO";
const char* const kCompacting = "QUORVEL_TEST_COMPACTING";
const char* const kStopWhen = "QUORVEL_TEST_STOP_WHEN";

bool WaitForFile(const QString& path, int ms = 30000)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(path) && waited.elapsed() < ms)
        QThread::msleep(1);
    return QFile::exists(path);
}

void Say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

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
    TempFolder settings;
    AnsweringDialogs dialogs;
    ResetSession();
    ASSERT_TRUE(OpenDB(path, true)) << dialogs.shown.join('\n').toStdString();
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
    TempFolder settings;
    AnsweringDialogs dialogs;
    Compaction compaction(path);
    compaction.compact();
    sqlite3* copy = nullptr;
    sqlite3_open(QFile::encodeName(QFileInfo(path).absolutePath() + "/" + kCompactWorkFile).constData(), &copy);
    ASSERT_EQ(sqlite3_exec(copy, "UPDATE COMPANY SET Name = 'compacted'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(copy);
    Say(QStringLiteral("compacting"));
    ASSERT_TRUE(WaitForFile(qEnvironmentVariable(kStopWhen)));
    QThread::msleep(1000);
    compaction.finish();
    Say(QStringLiteral("compacted"));
}

// The other program, started from this test program with one of the tests above.
class OtherProgram {
public:
    OtherProgram(const char* what, const QString& path, const QString& stop, const char* test)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(what, path);
        environment.insert(kStopWhen, stop);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
        EXPECT_TRUE(m_process.waitForStarted(10000));
    }
    ~OtherProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits until the program has said a line that starts with `start`; false after 30 s.
    bool waitForLine(const QString& start)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_output << line;
                if (line.startsWith(start))
                    return true;
            }
            if (waited.elapsed() > 30000 || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(100);
        }
    }
    // Waits for the program's end; its output, all of it.
    QStringList finish()
    {
        if (m_process.state() != QProcess::NotRunning)
            EXPECT_TRUE(m_process.waitForFinished(60000));
        EXPECT_EQ(m_process.exitCode(), 0);
        while (m_process.canReadLine())
            m_output << QString::fromUtf8(m_process.readLine()).trimmed();
        m_output << QString::fromUtf8(m_process.readAll()).trimmed();
        return m_output;
    }

private:
    QProcess m_process;
    QStringList m_output;
};

// The last line the program said that starts with `start`, without it.
QString LastSaid(const QStringList& output, const QString& start)
{
    QString last;
    for (const QString& line : output)
        if (line.startsWith(start))
            last = line.mid(start.size());
    return last;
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
        OtherProgram other(kSavingInto, shared.path(), stop, "AnotherProgram.SavesOneChangeAfterAnother");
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
        EXPECT_FALSE(QFile::exists(shared.filePath(QString::fromLatin1(kCompactWorkFile))));

        // Both programs go on: the other one saves again, and so does this one.
        ASSERT_TRUE(other.waitForLine(QStringLiteral("saved: n")));
        QFile(stop).open(QIODevice::WriteOnly);
        const QStringList output = other.finish();
        EXPECT_EQ(LastSaid(output, QStringLiteral("saved: ")), QStringLiteral("after")) << output.join('\n').toStdString();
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
    OtherProgram other(kCompacting, shared.path(), stop, "AnotherProgram.CompactsTheDatabase");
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

} // namespace
} // namespace quorvel::test
