#include "OldDatabase.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/frmWaitForDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/ui/Dialogs.h"
#include "schema/SchemaTables.h"
#include "support/AnsweringDialogs.h"
#include "support/OtherProgram.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "support/TestSession.h"
#include "support/TwoUsers.h"
#include "upgrade/Patch.h"
#include "upgrade/UpgradeRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <sqlite3.h>
#include <sys/stat.h>

namespace quorvel::test {
namespace {

const char* const kChildDatabase = "QUORVEL_TEST_OPEN_DATABASE";
const char* const kChildStart = "QUORVEL_TEST_OPEN_WHEN";
// A file the program makes just after the version-8 step's commit, before it waits a moment.
const char* const kChildPause = "QUORVEL_TEST_PAUSE_AFTER_PATCH";

const QString kPatched = QStringLiteral("The patch has been succesfully applied to the database.");

// What the program that pauses after the patch watches: the boxes it showed, and the file it makes.
struct PauseWatch {
    const AnsweringDialogs* dialogs = nullptr;
    QString made;
    bool paused = false;
} g_pause;

// The first commit of any connection after the patch's last box (the version-8 step's commit): the
// database holds version 8 while the upgrade has further steps to go.
int PauseAfterThePatch(unsigned, void*, void* statement, void*)
{
    if (g_pause.paused || !g_pause.dialogs->shown.contains(kPatched) ||
        qstrcmp(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)), "COMMIT") != 0)
        return 0;
    g_pause.paused = true;
    QFile(g_pause.made).open(QIODevice::WriteOnly);
    QThread::msleep(3000);
    return 0;
}

int WatchStatements(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, PauseAfterThePatch, nullptr);
    return SQLITE_OK;
}

// The program that the two-program test starts twice: it waits until the start file exists, opens
// the database (upgrading it), and writes each box it showed and the result on a line of its own.
TEST(OpenedByAnotherProgram, OpensTheDatabase)
{
    const QString path = qEnvironmentVariable(kChildDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "run by the test of two programs";
    TempFolder settings;
    RegisterUpgrade();
    AnsweringDialogs dialogs;
    // As the program waits: in the wait window, as long as the other program's upgrade runs; the
    // busy timeout alone is far shorter than the upgrade.
    db::Database::setBusyTimeout(100);
    SetBusyWaitTimes({100, 60000});
    InstallBusyWait();
    if (qEnvironmentVariableIsSet(kChildPause)) {
        g_pause = {&dialogs, qEnvironmentVariable(kChildPause)};
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(WatchStatements));
    }
    const QString start = qEnvironmentVariable(kChildStart);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(start) && waited.elapsed() < 30000)
        QThread::msleep(1);
    const bool opened = OpenDB(path, true);
    for (const QString& text : dialogs.shown)
        std::printf("box: %s\n", qPrintable(OneLine(text)));
    std::printf("opened: %d\n", int(opened));
    std::fflush(stdout);
    ResetSession();
    RemoveBusyWait();
    EXPECT_TRUE(opened);
}

// What a test compares of two databases: every declared table with its columns and rows (the
// version stores apart).
QStringList Content(db::Database& database)
{
    QStringList content;
    for (const db::TableDef& declared : SchemaTables()) {
        if (declared.name.compare("Defaults_dbVersion", Qt::CaseInsensitive) == 0)
            continue;
        if (!db::tableExists(database, declared.name)) {
            content << declared.name + " missing";
            continue;
        }
        QStringList columns;
        for (const db::FieldDef& f : db::readTableDef(database, declared.name).fields)
            columns << QStringLiteral("%1 %2(%3)").arg(f.name.toLower()).arg(int(f.type)).arg(f.size);
        columns.sort();
        QStringList names;
        for (const db::FieldDef& f : declared.fields)
            names << "[" + f.name + "]";
        content << declared.name + ": " + columns.join("; ") + " | " +
                       Rows(database, "SELECT " + names.join(',') + " FROM [" + declared.name + "] ORDER BY 1, 2")
                           .join("; ");
    }
    return content;
}

// A version-7 database with work for the patch's clean-up and for step 13.
void MakeOldDatabase(const QString& path)
{
    CreateOldDatabase(path, 7);
    const auto old = db::Database::open(path);
    for (int id : {11, 12})
        old->execute("INSERT INTO COMPANY (COMPANYID, Name, CleanName, ADDRESS1) VALUES (?, 'ACME', 'ACME', 'Quay 1')",
                     {id});
    old->execute("INSERT INTO Measure (MEASURECODE, DESCRIPTION) VALUES ('PC', 'PIECE')");
    old->execute("INSERT INTO SparePart (SparePartID, Measure) VALUES (1, 'PC')");
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Two programs open the same old database: both get in (the one that meets the other's upgrade waits
// for it), the upgrade runs once (each box of an upgrade shows once, in one of them), and the data is
// that of one upgrade. They open it at the same moment, or the second while the first is between the
// patch and the next step, when the database holds version 8 (which alone would run step 9).
TEST(TwoPrograms, OpeningAnOldDatabaseTogetherUpgradesItOnce)
{
    RegisterUpgrade();
    // One program alone, for comparison.
    QStringList wanted, boxes;
    {
        TestDatabase alone;
        MakeOldDatabase(alone.path());
        AnsweringDialogs dialogs;
        ResetSession();
        ASSERT_TRUE(OpenDB(alone.path(), true));
        wanted = Content(*cdata().dbCurrent);
        ResetSession();
        for (const QString& box : dialogs.shown)
            boxes << OneLine(box).replace(alone.path(), "<database>");
    }
    boxes.sort();
    ASSERT_EQ(boxes.size(), 4); // the patch's notice, the clean-up's count, the patch's end, step 13's notice

    const struct {
        const char* name;
        bool secondAfterThePatch;
        int trials;
    } cases[] = {{"at the same moment", false, 3}, {"the second after the first one's patch", true, 1}};
    for (const auto& c : cases) {
        for (int trial = 0; trial < c.trials; ++trial) {
            SCOPED_TRACE(std::string(c.name) + ", trial " + std::to_string(trial));
            TestDatabase installation;
            MakeOldDatabase(installation.path());
            const QString start = installation.filePath("start");
            const QString patched = installation.filePath("patched");
            QProcess programs[2];
            for (QProcess& program : programs) {
                const bool second = &program == &programs[1];
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(kChildDatabase, installation.path());
                environment.insert(kChildStart, c.secondAfterThePatch && second ? patched : start);
                if (c.secondAfterThePatch && !second)
                    environment.insert(kChildPause, patched);
                program.setProcessEnvironment(environment);
                program.setProcessChannelMode(QProcess::MergedChannels);
                program.start(QCoreApplication::applicationFilePath(),
                              {"--gtest_filter=OpenedByAnotherProgram.OpensTheDatabase"});
                ASSERT_TRUE(program.waitForStarted(10000));
            }
            QFile(start).open(QIODevice::WriteOnly);
            QStringList shown;
            QString outputs;
            for (QProcess& program : programs) {
                ASSERT_TRUE(program.waitForFinished(120000));
                const QString output = QString::fromUtf8(program.readAllStandardOutput());
                outputs += output;
                EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
                EXPECT_TRUE(output.contains("opened: 1")) << output.toStdString();
                for (const QString& line : output.split('\n'))
                    if (line.startsWith("box: "))
                        shown << line.mid(5);
            }
            EXPECT_EQ(QFile::exists(patched), c.secondAfterThePatch);
            shown.replaceInStrings(installation.path(), "<database>");
            shown.sort();
            EXPECT_EQ(shown.join("\n").toStdString(), boxes.join("\n").toStdString()) << outputs.toStdString();
            const auto database = db::Database::open(installation.path());
            EXPECT_EQ(Rows(*database, "SELECT dbVersion FROM DEFAULTS"), QStringList({"15"}));
            EXPECT_EQ(Rows(*database, "SELECT dbVersion FROM Defaults_dbVersion"), QStringList({"15"}));
            EXPECT_EQ(Content(*database), wanted);
            EXPECT_EQ(FilesIn(installation.filePath("BackupV4")), QStringList({"Quorvel.mdb"}));
            EXPECT_EQ(FilesIn(installation.filePath("Patchlogs")), QStringList({"CompanyCleanUp.log"}));
            EXPECT_FALSE(QFile::exists(installation.filePath(".Quorvel.mdb.upgrading")));
        }
    }
}

// Two old databases of one folder without the setgid bit, opened by two members of its group one
// after the other: the folders that the first upgrade makes for the backups and the logs belong to the
// database's group, so that the second upgrade writes its backup and logs there too, where it failed
// with 3051 and its database could not be opened.
TEST(TwoUsers, TheSecondUpgradeInAFolderKeepsItsBackupAndLogsBesideTheFirstOnes)
{
    if (!CanActAsOtherUsers())
        GTEST_SKIP() << "needs two users: run as root, the test program open to other users";
    TestDatabase installation;
    const QString first = installation.filePath(QStringLiteral("First.mdb"));
    const QString second = installation.filePath(QStringLiteral("Second.mdb"));
    for (const QString& path : {first, second}) {
        CreateOldDatabase(path, 7);
        ShareWithTheGroup(path, false, 0660);
    }
    for (const auto& [path, user] : {std::pair{first, Member(022)}, std::pair{second, UserIds{kOwner, kShared, {}, 077}}}) {
        SCOPED_TRACE(path.toStdString());
        OtherProgram opening("OpenedByAnotherProgram.OpensTheDatabase",
                             Variables({{kChildDatabase, path}, {kChildStart, path}}), user);
        const QStringList output = opening.finish();
        EXPECT_EQ(LastSaid(output, QStringLiteral("opened: ")), QStringLiteral("1")) << output.join('\n').toStdString();
        EXPECT_TRUE(QFile::exists(installation.filePath(QStringLiteral("BackupV4/")) + QFileInfo(path).fileName()));
    }
    for (const char* folder : {"BackupV4", "Patchlogs"}) {
        struct stat made {};
        ASSERT_EQ(::stat(QFile::encodeName(installation.filePath(QLatin1String(folder))).constData(), &made), 0);
        EXPECT_EQ(made.st_gid, kShared) << folder;
    }
}

} // namespace
} // namespace quorvel::test
