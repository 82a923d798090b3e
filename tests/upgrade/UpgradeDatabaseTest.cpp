#include "UpgradeFixture.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/frmWaitForDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "schema/NewDatabase.h"
#include "schema/SchemaTables.h"
#include "support/AnsweringDialogs.h"
#include "support/FullDisk.h"
#include "support/HeldWriteLock.h"
#include "support/NextModal.h"
#include "support/ScopedLocale.h"
#include "support/TempFolder.h"
#include "support/TestSession.h"
#include "upgrade/UpgradeRegistration.h"
#include "upgrade/frmUnitsUpdated.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <chrono>
#include <csignal>
#include <sqlite3.h>
#include <thread>

namespace quorvel::test {
namespace {

const QString kPatchDone = "The patch has been succesfully applied to the database.";
const QString kNoDuplicates = "No duplicate companies are found in this database.";
const QString kStep13Notice = "\rIn the latest version of Quorvel, new Units of Measure and new currency ISO codes\n"
                              "are added to your database in line with most Customer used abbreviations. \n"
                              "The old Units of Measure and currency ISO codes will be automatically converted to "
                              "the new ones.";

class UpgradeDatabaseTest : public UpgradeFixture {
protected:
    void SetUp() override { RegisterUpgrade(); }

    // Makes the installation's database one at that version, closed.
    void makeVersion(int version)
    {
        ResetSession();
        CreateOldDatabase(installation.path(), version);
    }
    QString patchNotice() const
    {
        return "You selected the folowing database: \r\n    " + installation.path() +
               "\r\nThis database is of a lower version than the current application and will now be converted."
               "\r\n\r\nThis patch will expand the following fields:\r\n"
               "- The [EquipmentManufacturerOrderNumber] field will be expanded to 40 characters.\r\n"
               "- The [OriginalManufacturerOrderNumber] field will be expanded to 40 characters.\r\n"
               "- The [DrawingNumber] field will be expanded to 30 characters.\r\n"
               "- The [OperatorEquipNumber] field will be expanded to 40 characters.\r\n"
               "- The [Phone] field for a person and company will be expanded to 25 characters.\r\n"
               "- The [Fax] field for a person and company will be expanded to 25 characters.\r\n\r\n"
               "All illegal characters will be deleted from the database.\r\n\r\n"
               "A company-cleanup will be performed to remove duplicate companies in the database.\r\n\r\n"
               "The database will be made ready for version 5 implementation of sub-equipments.\r\n\r\n"
               "An automatic backup will be created for you.";
    }
    // The boxes an upgrade from that version shows when everything goes well.
    void expectUpgradeBoxes(int version)
    {
        if (version < 8) {
            dialogs.expectMsgBox(patchNotice(), ui::vbInformation, ui::vbOK);
            dialogs.expectMsgBox(kNoDuplicates, ui::vbInformation, ui::vbOK);
            dialogs.expectMsgBox(kPatchDone, ui::vbInformation, ui::vbOK);
        } else if (version == 8) {
            dialogs.expectMsgBox(kPatchDone, ui::vbInformation, ui::vbOK);
        }
        if (version < 13)
            dialogs.expectMsgBox(kStep13Notice, ui::vbInformation, ui::vbOK);
    }
    bool open() { return OpenDB(installation.path(), true); }
    QStringList versions()
    {
        return {scalar("SELECT dbVersion FROM DEFAULTS").toString(),
                Rows(database(), "SELECT dbVersion FROM Defaults_dbVersion").join(',')};
    }
};

// What a test compares of two databases: every declared table with its columns (type, width,
// default), its indexes and its rows, and the statistics the query planner is given.
QStringList Shape(db::Database& database)
{
    QStringList shape;
    for (const db::TableDef& declared : SchemaTables()) {
        if (!db::tableExists(database, declared.name)) {
            shape << declared.name + " missing";
            continue;
        }
        const db::TableDef table = db::readTableDef(database, declared.name);
        QStringList columns;
        for (const db::FieldDef& f : table.fields)
            columns << QStringLiteral("%1 %2(%3) default %4")
                           .arg(f.name.toLower())
                           .arg(int(f.type))
                           .arg(f.size)
                           .arg(f.defaultValue.toString());
        columns.sort();
        QStringList indexes;
        for (const db::IndexDef& i : table.indexes)
            indexes << i.name.toLower() + "(" + i.fields.join(',').toLower() + ")" + (i.unique ? " unique" : "");
        indexes.sort();
        QStringList names;
        for (const db::FieldDef& f : declared.fields)
            names << "[" + f.name + "]";
        const QStringList rows = declared.name.compare("DEFAULTS", Qt::CaseInsensitive) == 0 ||
                                         declared.name.compare("Defaults_dbVersion", Qt::CaseInsensitive) == 0
                                     ? QStringList()
                                     : Rows(database, "SELECT " + names.join(',') + " FROM [" + declared.name +
                                                          "] ORDER BY 1, 2");
        shape << declared.name + ": " + columns.join("; ") + " | " + indexes.join("; ") + " | " + rows.join("; ");
    }
    shape << Rows(database, "SELECT lower(idx), stat FROM sqlite_stat1 ORDER BY 1");
    return shape;
}

TEST_F(UpgradeDatabaseTest, EveryOlderVersionEndsLikeANewDatabaseWithItsRowsKept)
{
    const QString fresh = installation.filePath("fresh.mdb");
    CreateNewDatabase(fresh);
    const QStringList wanted = Shape(*db::Database::open(fresh));
    for (int version : {0, 3, 7, 8, 10, 11, 12, 13, 14}) {
        SCOPED_TRACE(version);
        makeVersion(version);
        {
            const auto old = db::Database::open(installation.path());
            old->execute("INSERT INTO COMPANY (COMPANYID, Name, Phone) VALUES (7, 'ACME', '010-123')");
        }
        expectUpgradeBoxes(version);
        ASSERT_TRUE(open());
        dialogs.verify();
        EXPECT_EQ(versions(), QStringList({"15", "15"}));
        EXPECT_EQ(Rows(database(), "SELECT Name, Phone FROM COMPANY"), QStringList({"ACME|010-123"}));
        database().execute("DELETE FROM COMPANY");
        EXPECT_EQ(Shape(database()), wanted);
    }
}

// No box of the upgrade holds the database: another program's save goes through while each is up, and
// while the list of the units the patch linked is. The patch's message comes once its step is stored.
TEST_F(UpgradeDatabaseTest, AnotherProgramSavesWhileTheUpgradesBoxesAreUp)
{
    makeVersion(7);
    {
        const auto old = db::Database::open(installation.path());
        for (const char* sql :
             {"INSERT INTO COMPANY (COMPANYID, Name, CleanName, ADDRESS1) VALUES (1, 'ACME', 'ACME', 'Quay 1')",
              "INSERT INTO COMPANY (COMPANYID, Name, CleanName, ADDRESS1) VALUES (2, 'ACME', 'ACME', 'Quay 1')",
              "INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')",
              "INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder) VALUES (1, '####', 'PO-1')",
              "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel) VALUES (1, 1, 1, 'Main')",
              "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel) VALUES (2, 1, 1, 'Sub')",
              "INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber) VALUES (1, 'M1', 'T1')",
              "INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber) VALUES (2, 'S1', 'X')"})
            old->execute(QString::fromLatin1(sql));
    }
    int saves = 0;
    const auto saveMeanwhile = [&] {
        const QByteArray save = "UPDATE SPIR SET Remarks = 'saved " + QByteArray::number(++saves) + "'";
        EXPECT_TRUE(AnotherProgramSaves(installation.path(), save.constData())) << save.constData();
    };
    for (const QString& box :
         {patchNotice(), QStringLiteral("There were 2 duplicate companies found in this database."), kPatchDone,
          kStep13Notice})
        dialogs.expectMsgBox(box, ui::vbInformation, ui::vbOK).meanwhile(saveMeanwhile);
    bool listed = false;
    OnNextModal([&](QWidget* modal) {
        auto* list = qobject_cast<frmUnitsUpdated*>(modal);
        ASSERT_NE(list, nullptr);
        listed = list->grdSerialGrid->Rows() == 2;
        saveMeanwhile();
        list->cmdOK->click();
    });
    ASSERT_TRUE(open());
    dialogs.verify();
    EXPECT_TRUE(listed);
    EXPECT_EQ(saves, 5);
    EXPECT_EQ(scalar("SELECT Remarks FROM SPIR").toString(), "saved 5");
    EXPECT_EQ(versions(), QStringList({"15", "15"}));
}

TEST_F(UpgradeDatabaseTest, TheStoredVersionDecidesWhereTheUpgradeStarts)
{
    const struct {
        const char* name;
        int version;
        const char* prepare;
        int startsAt; // the boxes shown are those of an upgrade from here
        QStringList after;
    } cases[] = {
        {"current", 15, "", 15, {"15", "15"}},
        {"newer", 15, "UPDATE Defaults_dbVersion SET dbVersion = 16; UPDATE DEFAULTS SET dbVersion = 16; "
                      "DROP TABLE Temp_Units_Updated", 16, {"16", "16"}},
        {"version table wins", 10, "UPDATE DEFAULTS SET dbVersion = 15", 10, {"15", "15"}},
        {"Null in the version table", 15, "UPDATE Defaults_dbVersion SET dbVersion = NULL", 0, {"15", "15"}},
        {"empty version table", 15, "DELETE FROM Defaults_dbVersion", 0, {"15", "15"}},
        {"12.0 in the version table", 12, "UPDATE Defaults_dbVersion SET dbVersion = 12.0", 12, {"15", "15"}},
        {"no version column, no version table", 7, "ALTER TABLE DEFAULTS DROP COLUMN dbVersion", 0, {"15", "15"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeVersion(c.version);
        {
            const auto old = db::Database::open(installation.path());
            for (const QString& sql : QString::fromLatin1(c.prepare).split("; ", Qt::SkipEmptyParts))
                old->execute(sql);
        }
        expectUpgradeBoxes(c.startsAt);
        ASSERT_TRUE(open());
        dialogs.verify();
        EXPECT_EQ(versions(), c.after);
        EXPECT_EQ(db::tableExists(database(), "Temp_Units_Updated"), c.startsAt <= 15);
    }
}

TEST_F(UpgradeDatabaseTest, AFailingStepIsUndoneAndTheOpenRefusedUntilItSucceeds)
{
    makeVersion(12);
    {
        const auto old = db::Database::open(installation.path());
        old->execute("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE) VALUES ('DEM', 'MARK', 2.0)");
        old->execute("DELETE FROM Currencie WHERE ISOCODE = 'EUR'");
    }
    expectUpgradeBoxes(12);
    // The upgrade's lock is let go before the message: another program's open need not wait for the user.
    dialogs
        .expectMsgBox("Error 3021 : No current record.\r\n\r\nThe database could not be brought to version 13; "
                      "it was left at the version before it and is not opened.",
                      ui::vbCritical, ui::vbOK)
        .meanwhile([&] {
            sys::FileLock otherProgram(sys::LockPathBeside(installation.path(), ".upgrading"));
            EXPECT_EQ(otherProgram.tryLock(), sys::FileLock::Result::Locked);
        });
    EXPECT_FALSE(open());
    dialogs.verify();
    EXPECT_FALSE(cdata().dbCurrent);
    {
        const auto kept = db::Database::open(installation.path());
        EXPECT_EQ(Rows(*kept, "SELECT dbVersion FROM Defaults_dbVersion"), QStringList({"12"}));
        EXPECT_EQ(CountRows(*kept, "Currencie WHERE ISOCODE = 'DEM'"), 1);
        kept->execute("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE) VALUES ('EUR', 'EURO', 1.0)");
    }
    expectUpgradeBoxes(12);
    ASSERT_TRUE(open());
    EXPECT_EQ(versions(), QStringList({"15", "15"}));
    EXPECT_EQ(CountRows(database(), "Currencie WHERE ISOCODE = 'DEM'"), 0);
}

TEST_F(UpgradeDatabaseTest, AFailedPatchLeavesTheDatabaseAtItsVersion)
{
    makeVersion(7);
    {
        const auto old = db::Database::open(installation.path());
        old->execute("DROP TABLE Person");
    }
    dialogs.expectMsgBox(patchNotice(), ui::vbInformation, ui::vbOK);
    dialogs.expectMsgBox("\r\nAn error occured.\r\nThe application returned the following result:\r\n\r\n3078:"
                         "The database engine cannot find the input table or query 'Person'. Make sure it exists "
                         "and that its name is spelled correctly.\r\n"
                         "Please report this error with its description to Keldrax Int.",
                         ui::vbCritical, ui::vbOK);
    EXPECT_FALSE(open());
    const auto kept = db::Database::open(installation.path());
    EXPECT_EQ(Rows(*kept, "SELECT dbVersion FROM Defaults_dbVersion"), QStringList({"7"}));
    EXPECT_EQ(db::readTableDef(*kept, "COMPANY").field("Phone")->size, 20);
    EXPECT_TRUE(QFile::exists(installation.filePath("BackupV4/Quorvel.mdb")));
}

// A patch that resumes after a kill finds only the files that its killed runs were writing: they are
// removed, one whole backup and one log are made, and nothing asks about them.
TEST_F(UpgradeDatabaseTest, APatchThatResumesAfterAKillReplacesWhatTheKilledRunLeft)
{
    makeVersion(7);
    {
        const auto old = db::Database::open(installation.path());
        for (int id : {1, 2})
            old->execute("INSERT INTO COMPANY (COMPANYID, Name, CleanName) VALUES (?, 'ACME', 'ACME')", {id});
    }
    QDir().mkpath(installation.filePath("BackupV4"));
    QDir().mkpath(installation.filePath("Patchlogs"));
    // An earlier run that got past the backup, then runs killed while they wrote the backup and the log.
    QFile::copy(installation.path(), installation.filePath("BackupV4/Quorvel.mdb"));
    for (const char* torn : {"BackupV4/.Quorvel.mdb.part", "Patchlogs/.CompanyCleanUp.log.part"}) {
        QFile file(installation.filePath(torn));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, 'x'));
    }
    {
        const auto old = db::Database::open(installation.path());
        old->execute("INSERT INTO COMPANY (COMPANYID, Name, CleanName) VALUES (3, 'BETA', 'BETA')");
    }
    dialogs.expectMsgBox(patchNotice(), ui::vbInformation, ui::vbOK);
    dialogs.expectMsgBox("There were 2 duplicate companies found in this database.", ui::vbInformation, ui::vbOK);
    dialogs.expectMsgBox(kPatchDone, ui::vbInformation, ui::vbOK);
    dialogs.expectMsgBox(kStep13Notice, ui::vbInformation, ui::vbOK);
    ASSERT_TRUE(open());
    dialogs.verify();
    EXPECT_EQ(FilesLeft(installation.filePath("BackupV4")), QStringList({installation.filePath("BackupV4/Quorvel.mdb")}));
    EXPECT_EQ(FilesLeft(installation.filePath("Patchlogs")),
              QStringList({installation.filePath("Patchlogs/CompanyCleanUp.log")}));
    const auto backup = db::Database::open(installation.filePath("BackupV4/Quorvel.mdb"));
    EXPECT_EQ(Rows(*backup, "SELECT COMPANYID FROM COMPANY ORDER BY 1"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Rows(*backup, "SELECT dbVersion FROM Defaults_dbVersion"), QStringList({"7"}));
}

const char* const kKilledDatabase = "QUORVEL_TEST_KILL_INSIDE_COMMIT";
const char* const kKilledAfterCommit = "QUORVEL_TEST_KILL_AFTER_COMMIT";

// What the program killed inside a commit watches: the boxes it showed, the database and where the
// clean-up's log is.
struct KillWatch {
    const AnsweringDialogs* dialogs = nullptr;
    QString database;
    QString log;
} g_kill;

// A commit of the database file, once the version-8 step has begun (its notice is shown before the
// step): the step's commit, as nothing else commits the file until then. The program is killed inside
// it, after telling whether the log has its name.
void KillInTheStepsCommit(const QString& file)
{
    if (QFileInfo(file) != QFileInfo(g_kill.database))
        return;
    for (const QString& box : g_kill.dialogs->shown)
        if (box.startsWith("You selected the folowing database")) {
            std::printf("log under its name: %d\n", int(QFile::exists(g_kill.log)));
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
}

int KillInTheCommit(void* db)
{
    KillInTheStepsCommit(QString::fromUtf8(sqlite3_db_filename(static_cast<sqlite3*>(db), "main")));
    return 0;
}

int WatchCommits(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_commit_hook(db, KillInTheCommit, db);
    return SQLITE_OK;
}

// The file layer of the engine with one change: a commit ends when its journal is removed, and just
// after that the program is killed as above.
sqlite3_vfs* g_plainFiles = nullptr;
sqlite3_vfs g_killingFiles;

int RemoveThenKill(sqlite3_vfs*, const char* name, int syncDirectory)
{
    const int result = g_plainFiles->xDelete(g_plainFiles, name, syncDirectory);
    // The journal of the database, not of the backup the step takes.
    const QByteArray file(name);
    if (result == SQLITE_OK && file.endsWith("-journal") &&
        QFileInfo(QString::fromUtf8(file.chopped(8))) == QFileInfo(g_kill.database))
        KillInTheStepsCommit(g_kill.database);
    return result;
}

// The program that the kill test starts: it opens the database, upgrading it with Yes to every
// question, and is killed inside the version-8 step's commit, or just after it.
TEST(KilledInsideTheCommit, OpensTheDatabase)
{
    const QString path = qEnvironmentVariable(kKilledDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "run by the test of a kill inside the commit";
    TempFolder settings;
    RegisterUpgrade();
    AnsweringDialogs dialogs(AnsweringDialogs::Answer::YesOrOk);
    g_kill = {&dialogs, path, QFileInfo(path).absolutePath() + "/Patchlogs/CompanyCleanUp.log"};
    if (qEnvironmentVariableIsSet(kKilledAfterCommit)) {
        g_plainFiles = sqlite3_vfs_find(nullptr);
        g_killingFiles = *g_plainFiles;
        g_killingFiles.zName = "killing";
        g_killingFiles.xDelete = RemoveThenKill;
        sqlite3_vfs_register(&g_killingFiles, 1);
    } else {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(WatchCommits));
    }
    OpenDB(path, true);
    ADD_FAILURE() << "not killed";
}

QStringList LogLines(const QString& path)
{
    QStringList lines;
    sys::TextFileReader reader(path);
    while (!reader.atEnd())
        lines.append(reader.lineInput());
    return lines;
}

// A kill inside the version-8 step's commit, after the clean-up's log took its name: the step is
// undone, and the next open replaces the log it left without asking and ends as an uninterrupted
// upgrade does. An earlier log of the user's comes back; keeping it (No) leaves the step undone and
// the database unopened, and Yes then upgrades it. A kill just after the commit leaves the step
// recorded with its log, and the note beside the log that it was not yet committed: the next open
// removes the note, keeps the log and goes on from the version-8 step.
TEST_F(UpgradeDatabaseTest, AKillAtTheCleanUpsCommitLeavesNoLogToAskAbout)
{
    const auto makeOld = [](const QString& path) {
        CreateOldDatabase(path, 7);
        const auto old = db::Database::open(path);
        int id = 0;
        for (const char* name : {"ACME", "ACME", "ACME", "BETA", "BETA", "ZETA"})
            old->execute("INSERT INTO COMPANY (COMPANYID, Name, CleanName, ADDRESS1) VALUES (?, ?, ?, 'Quay 1')",
                         {++id, QString(name), QString(name)});
    };
    std::string wanted;
    QStringList wantedLog;
    {
        TestDatabase alone;
        ResetSession();
        makeOld(alone.path());
        AnsweringDialogs answering;
        ASSERT_TRUE(OpenDB(alone.path(), true));
        wanted = Shape(database()).join("\n").toStdString();
        wantedLog = LogLines(alone.filePath("Patchlogs/CompanyCleanUp.log"));
        ResetSession();
    }
    ASSERT_EQ(wantedLog.size(), 5);
    const QString log = installation.filePath("Patchlogs/CompanyCleanUp.log");
    const QString question = log + " already exists. Do you want to replace it?";

    const QString note = installation.filePath("Patchlogs/.CompanyCleanUp.log");
    for (const bool afterCommit : {false, true}) {
        for (const bool earlierLog : {false, true}) {
            SCOPED_TRACE(std::string(afterCommit ? "just after" : "inside") + " the commit, " +
                         (earlierLog ? "an earlier log" : "no earlier log"));
            ResetSession();
            QDir(installation.filePath("Patchlogs")).removeRecursively();
            makeOld(installation.path());
            if (earlierLog) {
                QDir().mkpath(installation.filePath("Patchlogs"));
                sys::TextFileWriter(log).print("earlier run");
            }
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(kKilledDatabase, installation.path());
            if (afterCommit)
                environment.insert(kKilledAfterCommit, "1");
            program.setProcessEnvironment(environment);
            program.setProcessChannelMode(QProcess::MergedChannels);
            program.start(QCoreApplication::applicationFilePath(),
                          {"--gtest_filter=KilledInsideTheCommit.OpensTheDatabase"});
            ASSERT_TRUE(program.waitForFinished(120000));
            const QString output = QString::fromUtf8(program.readAll());
            ASSERT_EQ(program.exitStatus(), QProcess::CrashExit) << output.toStdString();
            ASSERT_TRUE(output.contains("log under its name: 1")) << output.toStdString();

            if (afterCommit) {
                QStringList left = FilesLeft(installation.filePath("Patchlogs"));
                left.sort();
                // The killed program's lock of the log too, which nothing holds now.
                EXPECT_EQ(left, QStringList({note + (earlierLog ? ".keep" : ".none"), note + ".writing", log}));
                EXPECT_EQ(Rows(*db::Database::open(installation.path()), "SELECT dbVersion FROM Defaults_dbVersion"),
                          QStringList({"8"}));
                expectUpgradeBoxes(8);
            } else {
                if (earlierLog) {
                    dialogs.expectMsgBox(patchNotice(), ui::vbInformation, ui::vbOK);
                    dialogs.expectMsgBox(question, ui::vbYesNo | ui::vbExclamation, ui::vbNo, "Company Cleanup");
                    dialogs.expectMsgBox(
                        "The existing log was kept, so the company clean-up did not run and the database was not "
                        "upgraded: it was left at the version before the patch and is not opened. Copy the log to "
                        "another folder to keep it, and open the database again.",
                        ui::vbExclamation, ui::vbOK, "Company Cleanup");
                    EXPECT_FALSE(open());
                    dialogs.verify();
                    EXPECT_EQ(LogLines(log).join("\n").toStdString(), "earlier run");
                    const auto kept = db::Database::open(installation.path());
                    EXPECT_EQ(Rows(*kept, "SELECT dbVersion FROM Defaults_dbVersion"), QStringList({"7"}));
                    EXPECT_EQ(CountRows(*kept, "COMPANY"), 6);
                }
                dialogs.expectMsgBox(patchNotice(), ui::vbInformation, ui::vbOK);
                if (earlierLog)
                    dialogs.expectMsgBox(question, ui::vbYesNo | ui::vbExclamation, ui::vbYes, "Company Cleanup");
                dialogs.expectMsgBox("There were 5 duplicate companies found in this database.", ui::vbInformation,
                                     ui::vbOK);
                dialogs.expectMsgBox(kPatchDone, ui::vbInformation, ui::vbOK);
                dialogs.expectMsgBox(kStep13Notice, ui::vbInformation, ui::vbOK);
            }
            ASSERT_TRUE(open());
            dialogs.verify();
            EXPECT_EQ(versions(), QStringList({"15", "15"}));
            EXPECT_EQ(Shape(database()).join("\n").toStdString(), wanted);
            EXPECT_EQ(LogLines(log).join("\n").toStdString(), wantedLog.join("\n").toStdString());
            EXPECT_EQ(FilesLeft(installation.filePath("Patchlogs")), QStringList({log}));
        }
    }
}

TEST_F(UpgradeDatabaseTest, Step13ReplacesRetiredCurrencyCodes)
{
    makeVersion(12);
    {
        const auto old = db::Database::open(installation.path());
        old->execute("DELETE FROM Currencie WHERE ISOCODE IN ('CDF', 'ARS')");
        old->execute("UPDATE Currencie SET EXCHANGERATE = 1.0 WHERE ISOCODE = 'EUR'");
        for (const char* row : {"('ARP', 'PESO', 3.5, '2001-02-03')", "('DEM', 'MARK', 2.0, NULL)",
                                "('ZRN', 'ZAIRE', 280, NULL)"})
            old->execute(QStringLiteral("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE, CURRENCYDATE) "
                                        "VALUES %1").arg(QLatin1String(row)));
        old->execute("INSERT INTO SparePart (SparePartID) VALUES (1)");
        int id = 0;
        for (const char* price : {"(?, 1, 100, 'DEM')", "(?, 1, 7, 'ARP')", "(?, 1, 3, 'ZRN')"})
            old->execute(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplPrice, Currency) "
                                        "VALUES %1").arg(QLatin1String(price)), {++id});
    }
    expectUpgradeBoxes(12);
    ASSERT_TRUE(open());
    EXPECT_EQ(Rows(database(), "SELECT Currency, SupplPrice FROM SpareSuppl ORDER BY SpareSupplID"),
              QStringList({"EUR|50", "ARS|7", "CDF|6"}));
    EXPECT_EQ(Rows(database(), "SELECT ISOCODE, DESCRIPTION, EXCHANGERATE, CURRENCYDATE FROM Currencie "
                               "WHERE ISOCODE IN ('ARP', 'ARS', 'CDF', 'DEM', 'ZRN') ORDER BY ISOCODE")
                  .join(", ")
                  .toStdString(),
              "ARS|PESO|3.5|2001-02-03, CDF|CONGO DEMOCRATIC FR|560|2007-11-01");
}

// Old databases keep the report amounts as text in the point form, and those a window wrote under a
// decimal-comma locale in that form: both are read as numbers under either locale.
TEST_F(UpgradeDatabaseTest, OldDatabasesUpgradeUnderEitherLocale)
{
    const struct {
        const char* name;
        QLocale locale;
        QStringList stored; // Temp_Report_2 rows: unit price, total price, total spare price, in DEM
        QStringList after;
    } cases[] = {
        {"C", QLocale::c(), {"'3.00', '9.00', '9.00'"}, {"EUR|1.5|4.5|4"}},
        {"de_DE",
         QLocale(QLocale::German, QLocale::Germany),
         {"'3.00', '9.00', '9.00'", "'1,50', '4,50', '11'", "'1.234,5', NULL, '0.5'"},
         {"EUR|1.5|4.5|4", "EUR|0.75|2.25|6", "EUR|617.25|0|0"}},
    };
    for (const auto& c : cases) {
        const ScopedLocale locale(c.locale);
        for (int version : {0, 7, 8, 10, 11, 12}) {
            SCOPED_TRACE(QStringLiteral("%1, version %2").arg(QLatin1String(c.name)).arg(version).toStdString());
            makeVersion(version);
            {
                const auto old = db::Database::open(installation.path());
                old->execute("UPDATE Currencie SET EXCHANGERATE = 1.0 WHERE ISOCODE = 'EUR'");
                old->execute("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE) VALUES ('DEM', 'MARK', 2.0)");
                for (const QString& amounts : c.stored)
                    old->execute("INSERT INTO Temp_Report_2 (Currency, UnitPrice, TotalPrice, TotalSparePrice) "
                                 "VALUES ('DEM', " + amounts + ")");
            }
            expectUpgradeBoxes(version);
            ASSERT_TRUE(open());
            dialogs.verify();
            EXPECT_EQ(versions(), QStringList({"15", "15"}));
            EXPECT_EQ(Rows(database(), "SELECT Currency, UnitPrice, TotalPrice, TotalSparePrice FROM Temp_Report_2 "
                                       "ORDER BY PrintID2"),
                      c.after);
        }
    }
}

// Retired unit codes move to their successors everywhere they are used; a successor that is missing
// is added with its own description, one already there keeps its row.
TEST_F(UpgradeDatabaseTest, Step13ReplacesRetiredUnitCodes)
{
    makeVersion(12);
    {
        const auto old = db::Database::open(installation.path());
        old->execute("DELETE FROM Measure WHERE MEASURECODE IN ('EA', 'RO')");
        old->execute("UPDATE Measure SET DESCRIPTION = 'CARTON' WHERE MEASURECODE = 'BX'");
        for (const char* row : {"('PC', 'PIECE')", "('BOX', 'OLD BOX')", "('ROL', 'OLD ROLL')"})
            old->execute(QStringLiteral("INSERT INTO Measure (MEASURECODE, DESCRIPTION) VALUES %1").arg(QLatin1String(row)));
        int id = 0;
        for (const char* unit : {"PC", "BOX", "ROL", "KG"})
            old->execute("INSERT INTO SparePart (SparePartID, Measure) VALUES (?, ?)", {++id, QString(unit)});
        old->execute("UPDATE DEFAULTS SET UnitOfMeasure = 'PC'");
        old->execute("INSERT INTO Temp_Report_2 (UOM) VALUES ('ROL')");
    }
    expectUpgradeBoxes(12);
    ASSERT_TRUE(open());
    EXPECT_EQ(Rows(database(), "SELECT Measure FROM SparePart ORDER BY SparePartID"),
              QStringList({"EA", "BX", "RO", "KG"}));
    EXPECT_EQ(scalar("SELECT UnitOfMeasure FROM DEFAULTS").toString(), "EA");
    EXPECT_EQ(Rows(database(), "SELECT UOM FROM Temp_Report_2"), QStringList({"RO"}));
    EXPECT_EQ(Rows(database(), "SELECT MEASURECODE, DESCRIPTION FROM Measure WHERE MEASURECODE IN "
                               "('BOX', 'BX', 'DR', 'DRM', 'EA', 'PC', 'RO', 'ROL', 'TNE', 'TON') ORDER BY MEASURECODE")
                  .join(", ")
                  .toStdString(),
              "BX|CARTON, DR|DRUM, EA|EACH, RO|ROLL, TNE|(METRIC TON)");
}


// The file's change counter: the engine counts every transaction that writes the file.
QByteArray ChangeCounter(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.read(28).mid(24);
}

// Another program's connection to the same file.
class OtherUser {
public:
    // Its commit waits for this program's read to end, as the other program's would: a commit that
    // gave up at once would keep its pending lock, and no read could start again.
    explicit OtherUser(const QString& path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        sqlite3_busy_timeout(m_db, 10000);
    }
    ~OtherUser()
    {
        if (m_release.joinable())
            m_release.join();
        sqlite3_close(m_db);
    }
    int exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    // Ends its transaction after a while, from a thread of its own.
    void commitAfter(std::chrono::milliseconds delay)
    {
        m_release = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            exec("COMMIT");
        });
    }

private:
    sqlite3* m_db = nullptr;
    std::thread m_release;
};

// Opening a database that is at the current version writes nothing and takes no write lock: neither a
// second user who reads it at the same moment (whose read lock would make any write wait and fail) nor
// one who writes (an import holding the database for its whole run) stops or delays the open, and the
// file is left as it was.
TEST_F(UpgradeDatabaseTest, OpeningACurrentDatabaseWritesNothingAndWaitsForNoOne)
{
    makeVersion(15);
    ASSERT_TRUE(open()); // brings the made database to the declaration once
    ResetSession();
    for (const char* otherUserHolds :
         {"BEGIN; SELECT count(*) FROM SPIR", "BEGIN IMMEDIATE; UPDATE SPIR SET Remarks = Remarks"}) {
        SCOPED_TRACE(otherUserHolds);
        const QByteArray before = ChangeCounter(installation.path());
        OtherUser other(installation.path());
        ASSERT_EQ(other.exec(otherUserHolds), SQLITE_OK);
        const int saved = db::Database::busyTimeout();
        db::Database::setBusyTimeout(100);
        const bool opened = open();
        db::Database::setBusyTimeout(saved);
        ASSERT_TRUE(opened);
        dialogs.verify();
        EXPECT_EQ(versions(), QStringList({"15", "15"}));
        ResetSession();
        EXPECT_EQ(ChangeCounter(installation.path()), before);
        EXPECT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
    }
}

// While another program upgrades the database, an open waits for the end of that upgrade before it
// starts its own; a wait given up says that another program writes, and leaves the database
// unopened at its version. A current database is opened without waiting.
TEST_F(UpgradeDatabaseTest, AnOpenWaitsForAnotherProgramsUpgrade)
{
    sys::FileLock otherProgram(sys::LockPathBeside(installation.path(), ".upgrading"));
    const BusyWaitTimes saved = GetBusyWaitTimes();
    const auto restore = qScopeGuard([&] { SetBusyWaitTimes(saved); });
    SetBusyWaitTimes({0, 300});

    makeVersion(15);
    ASSERT_EQ(otherProgram.tryLock(), sys::FileLock::Result::Locked);
    ASSERT_TRUE(open());
    dialogs.verify();
    ResetSession();

    // Given up, the wait leaves the database as it was: a version-7 database has no version table yet.
    makeVersion(7);
    const QByteArray before = FileBytes(installation.path());
    dialogs.expectMsgBox(kDatabaseBusyMessage, ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(open());
    dialogs.verify();
    EXPECT_EQ(FileBytes(installation.path()), before);

    otherProgram.unlock();
    expectUpgradeBoxes(7);
    ASSERT_TRUE(open());
    dialogs.verify();
    EXPECT_EQ(versions(), QStringList({"15", "15"}));
}

// A link at the path of the upgrade's lock file: the upgrade says it cannot lock, makes nothing where
// the link points and leaves the database as it was; with the link gone, it runs.
TEST_F(UpgradeDatabaseTest, AnUpgradeLockPathThatHoldsALinkIsRefused)
{
    makeVersion(7);
    const QFileInfo file(installation.path());
    const QString lock = file.absolutePath() + "/." + file.fileName() + ".upgrading";
    const QString target = installation.filePath("made-elsewhere");
    ASSERT_TRUE(QFile::link(target, lock));
    const QByteArray before = FileBytes(installation.path());
    dialogs.expectMsgBox(QStringLiteral("Error 3050 : Could not lock file '%1'. '%1' is a symbolic link, which the "
                                        "program does not use in its place: another user may have put it there. "
                                        "Remove it or move it elsewhere, and try again.")
                             .arg(lock),
                         ui::vbCritical, ui::vbOK);
    EXPECT_FALSE(open());
    dialogs.verify();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(FileBytes(installation.path()), before);

    QFile::remove(lock);
    expectUpgradeBoxes(7);
    ASSERT_TRUE(open());
    dialogs.verify();
    EXPECT_EQ(versions(), QStringList({"15", "15"}));
}

// An open that finds the file locked by another user's write waits for it and gets in: a lock held
// while the other commits, and one held while the other changes the schema as this open's upgrade
// wants to (the upgrade's write meets the lock at once and is tried again).
TEST_F(UpgradeDatabaseTest, AnOpenWaitsForAnotherUsersWriteAndGetsIn)
{
    // A declared index that the open's upgrade puts back.
    QString table, index;
    for (const db::TableDef& declared : SchemaTables())
        for (const db::IndexDef& i : declared.indexes)
            if (table.isEmpty() && !i.primary && !i.unique) {
                table = declared.name;
                index = i.name;
            }
    ASSERT_FALSE(index.isEmpty());
    for (const char* lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        makeVersion(15);
        db::dropIndex(*db::Database::open(installation.path()), table, index);
        OtherUser other(installation.path());
        ASSERT_EQ(other.exec(lock), SQLITE_OK);
        other.commitAfter(std::chrono::milliseconds(300));
        ASSERT_TRUE(open());
        dialogs.verify();
        EXPECT_EQ(versions(), QStringList({"15", "15"}));
        EXPECT_TRUE(db::indexExists(database(), table, index));
    }
}

} // namespace
} // namespace quorvel::test
