/*
 * Exercises the version-8 patch one step at a time: widening and adding tables, the backup and log
 * folders, linking sub units to parent units, and stripping characters from texts. The steps
 * report failure through the global bPatchError and through message boxes, so the tests clear the
 * flag before a step whose outcome they check after an earlier failure, and capture the boxes
 * shown. Where two users are needed, a test starts this same program again as another user,
 * passing the database and the step in environment variables, and reads what it prints.
 */
#include "UpgradeFixture.h"

#include "app/CApplication.h"
#include "app/CFileDlg.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "support/AnsweringDialogs.h"
#include "support/Planted.h"
#include "support/FullDisk.h"
#include "support/OtherProgram.h"
#include "support/OtherUser.h"
#include "support/TestSession.h"
#include "support/TwoUsers.h"
#include "support/ScriptedFileDialog.h"
#include "support/WholeControls.h"
#include "upgrade/Patch.h"
#include "upgrade/Upgrade.h"
#include "upgrade/frmUnitsUpdated.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

#include <sys/stat.h>

namespace quorvel::test {
namespace {

using PatchTest = UpgradeFixture;

// Reads the width from the database itself, not from the declaration. The column must exist, as
// the result of field is dereferenced unchecked.
int width(db::Database& database, const QString& table, const QString& column)
{
    return db::readTableDef(database, table).field(column)->size;
}

// The company is inserted before the patch runs, so that the later look at its phone number shows
// that widening a column keeps the rows.
TEST_F(PatchTest, TablesAreWidenedAndTheLinkColumnsAndWorkTablesAdded)
{
    exec("INSERT INTO COMPANY (Name, Phone) VALUES ('ACME', '+31 10 123')");
    PatchTablesV8();
    EXPECT_FALSE(bPatchError);
    // The first entry names its type, from which the element type of the whole list is deduced;
    // the others can then be plain brace lists.
    for (const auto& [table, column, size] : {std::tuple{"SparePart", "ManufactOrderNo", 40}, {"SpareSuppl", "SupplOrderNumb", 40},
                                              {"SparePart", "ManufactOrderNoClean", 40}, {"SpareSuppl", "SupplOrderNumbClean", 40},
                                              {"SpareSpirEquip", "DrawNo", 30}, {"SerialSpirEquip", "OperatorEquipNumber", 40},
                                              {"Company", "Fax", 25}, {"Company", "Phone", 25}, {"Person", "Fax", 25},
                                              {"Person", "Phone", 25}})
        EXPECT_EQ(width(database(), table, column), size) << table << "." << column;
    EXPECT_EQ(scalar("SELECT Phone FROM COMPANY").toString(), "+31 10 123");
    // Compared with case, so the columns must carry exactly this spelling.
    EXPECT_TRUE(db::fieldExists(database(), "SerialSpirEquip", "ParentID", Qt::CaseSensitive));
    EXPECT_TRUE(db::fieldExists(database(), "SerialSpirEquip", "SerialID_Temp", Qt::CaseSensitive));
    EXPECT_TRUE(db::tableExists(database(), "Defaults_dbVersion"));
    // The step creates the version table but puts no version in it.
    EXPECT_EQ(CountRows(database(), "Defaults_dbVersion"), 0);

    // A second run empties the work table and keeps the rest.
    exec("INSERT INTO Temp_Units_Updated (SerialID) VALUES (1)");
    // With one row in each of the two tables, the counts after the second run tell emptied (0)
    // from kept (1).
    exec("INSERT INTO Defaults_dbVersion (dbVersion) VALUES (7)");
    PatchTablesV8();
    EXPECT_FALSE(bPatchError);
    EXPECT_EQ(CountRows(database(), "Temp_Units_Updated"), 0);
    EXPECT_EQ(CountRows(database(), "Defaults_dbVersion"), 1);
}

// Dropping Person makes the step fail in the middle, so that what came before and after the
// failing statement can be told apart.
TEST_F(PatchTest, AFailingStatementIsAPatchErrorAndEndsTheStep)
{
    exec("DROP TABLE Person");
    // The box has to be announced before the step runs, since the step shows it while it is
    // running.
    dialogs.expectMsgBox("\r\nAn error occured.\r\nThe application returned the following result:\r\n\r\n3078:"
                         "The database engine cannot find the input table or query 'Person'. Make sure it exists "
                         "and that its name is spelled correctly.\r\n"
                         "Please report this error with its description to Keldrax Int.",
                         ui::vbCritical, ui::vbOK);
    PatchTablesV8();
    EXPECT_TRUE(bPatchError);
    // Company is widened before Person is reached and keeps its new width of 25, while the link
    // columns come later and are not added. A failed step is therefore left half done, not rolled
    // back as a whole.
    EXPECT_EQ(width(database(), "Company", "Phone"), 25);
    EXPECT_FALSE(db::fieldExists(database(), "SerialSpirEquip", "ParentID"));
}

// The backup takes its name only when it is whole: one that fails part-way leaves nothing under the
// name, and one that a killed run was writing is removed by the next. A later backup replaces it.
TEST_F(PatchTest, TheBackupTakesItsNameOnlyWhenWholeAndReplacesTheEarlierOne)
{
    CreatePatchLogFolder();
    EXPECT_TRUE(QDir(installation.filePath("Patchlogs")).exists());
    const QString folder = installation.filePath("BackupV4");
    {
        // Two nested scopes: the inner one ends the shortage of disk space before anything is
        // checked, the outer one keeps the captured boxes just for this attempt.
        AnsweringDialogs failure;
        {
            FullDisk full(16 * 1024);
            BackupDatabaseV4();
        }
        ASSERT_EQ(failure.shown.size(), 1);
        EXPECT_TRUE(failure.shown[0].startsWith("\r\nAn error occured.")) << failure.shown[0].toStdString();
    }
    EXPECT_TRUE(bPatchError);
    EXPECT_EQ(PatchDbFolder, installation.folder() + "/");
    // Neither the backup nor its partly written file may remain.
    EXPECT_EQ(FilesLeft(folder), QStringList());

    // The flag still holds the failure above. Without this the check after the two good backups
    // would fail because of the first one.
    bPatchError = false;
    // Imitates a run killed while writing: the first 4096 bytes of the database under the
    // temporary name the backup uses. Opening it needs the BackupV4 folder to exist already after
    // the failed attempt.
    QFile source(installation.path()), killed(folder + "/.Quorvel.mdb.part");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly) && killed.open(QIODevice::WriteOnly));
    killed.write(source.read(4096));
    // Closed so that the bytes are on disk, not in the buffer of QFile, when the next backup meets
    // the file.
    killed.close();
    BackupDatabaseV4();
    // This company exists at the second backup but not at the first, so the count of 1 at the end
    // shows that the later backup took the place of the earlier.
    exec("INSERT INTO COMPANY (Name) VALUES ('after the first backup')");
    BackupDatabaseV4();
    EXPECT_FALSE(bPatchError);
    // The list is compared whole, so a leftover temporary file would fail the test as well as a
    // missing backup.
    EXPECT_EQ(FilesLeft(folder), QStringList({folder + "/Quorvel.mdb"}));
    EXPECT_EQ(CountRows(*db::Database::open(folder + "/Quorvel.mdb"), "COMPANY"), 1);
}

// Another member puts something at the names of the patch's folders and backup (a link to a private
// folder or file of the user's, a hard link, a pipe, a file where a folder belongs): the step is a patch
// error that names it, and nothing is made, changed or given the database's group through it.
TEST_F(PatchTest, WhatAnotherMemberPutAtThePatchsNamesIsAPatchErrorThatNamesIt)
{
    const QString privateFolder = installation.filePath("private");
    ASSERT_TRUE(QDir().mkpath(privateFolder));
    // These permissions are mode 0700, which the check at the end of each round expects to find
    // unchanged.
    ASSERT_TRUE(QFile::setPermissions(privateFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString own = privateFolder + "/Quorvel.mdb";
    // Pairs a name, relative to the installation folder, with the step that uses it. Names without
    // a slash are folders, names with one are files inside BackupV4; the loop relies on that
    // difference.
    const struct {
        const char* name;
        void (*step)();
    } steps[] = {
        {"Patchlogs", CreatePatchLogFolder},
        {"BackupV4", BackupDatabaseV4},
        {"BackupV4/Quorvel.mdb", BackupDatabaseV4},
        {"BackupV4/.Quorvel.mdb.part", BackupDatabaseV4},
    };
    for (const auto& step : steps)
        for (const Planted planted : kEveryPlanted) {
            SCOPED_TRACE(std::string(step.name) + ", " + PlantedIs(planted).toStdString());
            // Written anew in each round, so that damage done in one case cannot show up as a
            // failure of the next.
            WriteOwn(own);
            const QString at = installation.filePath(step.name);
            // A file inside BackupV4 can be planted only once that folder exists. For the folder
            // names themselves the place must stay free.
            if (QString(step.name).contains('/'))
                ASSERT_TRUE(QDir().mkpath(QFileInfo(at).absolutePath()));
            // At a folder's name the link leads to the private folder, not to the file in it: a
            // step that followed it would then leave its own files there, which the listing below
            // would show.
            if (planted == Planted::Link && !QString(step.name).contains('/'))
                ASSERT_TRUE(QFile::link(privateFolder, at));
            else
                Plant(planted, at, own);
            bPatchError = false;
            AnsweringDialogs shown;
            step.step();
            // The box must quote the full path and go on to say what lies there.
            const bool named = shown.shown.join('\n').contains("'" + at + "' is ");
            // A file at the backup's name, a second name of another, gives way to the backup as a whole,
            // which leaves that other file as it is; anything else is refused.
            // A folder of another member's at a folder's name is that folder.
            if ((QString(step.name) == "BackupV4/Quorvel.mdb" && planted == Planted::HardLink) ||
                (!QString(step.name).contains('/') && planted == Planted::Folder)) {
                EXPECT_FALSE(bPatchError) << shown.shown.join('\n').toStdString();
            } else {
                EXPECT_TRUE(bPatchError);
                EXPECT_TRUE(named) << shown.shown.join('\n').toStdString();
            }
            EXPECT_EQ(FileBytes(own), "mine");
            // Hidden entries are listed too, because the backup's temporary file begins with a
            // dot.
            EXPECT_EQ(QDir(privateFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"Quorvel.mdb"});
            // The mask 07777 takes in the setuid, setgid and sticky bits besides the permissions,
            // so a setgid bit given to the folder would also be noticed.
            EXPECT_EQ(StatOf(privateFolder).st_mode & 07777, 0700u);
            // Comes before the folder is removed: when the planted thing is a link at BackupV4
            // itself, a recursive removal starting from it would delete the private files. The
            // next round then finds both names free.
            Unplant(at);
            QDir(installation.filePath("BackupV4")).removeRecursively();
        }
    // The flag outlives the test, so the last refusal must not be left for the tests that follow.
    bPatchError = false;
}

// Set by the test of two users for the program it starts. In an ordinary run the path is unset and
// the test that reads it is skipped.
const char* const kPatchDatabase = "QUORVEL_TEST_PATCH_DATABASE";
const char* const kPatchStep = "QUORVEL_TEST_PATCH_STEP";

// Another member's program runs a step of the patch on the database: the backup, or the company clean-up
// (which asks about a log it would replace). Each box it shows is said on its output.
TEST(AnotherProgram, RunsAStepOfThePatch)
{
    const QString path = qEnvironmentVariable(kPatchDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "run by the tests of two users";
    InOtherProgram program;
    ResetSession();
    // The steps take no path; they work on the session's current database, which has to be opened
    // first.
    cdata().dbCurrent = db::Database::open(path);
    // Any value other than "backup" runs the clean-up.
    if (qEnvironmentVariable(kPatchStep) == QLatin1String("backup"))
        BackupDatabaseV4();
    else
        CompanyCleanUp(true, false);
    ResetSession();
    // Tells the waiting test that the step returned, whether or not it reported an error.
    Say(QStringLiteral("done"));
}

// What one member made in the patch's folders, which another member may not write: a pipe or a folder at
// the backup's name or at the clean-up's log's, the folder of the backups or of the logs (holding a log).
// The other member's step says what lies there and what to do, and asks nothing about a log that it
// could not replace.
TEST(TwoUsers, WhatAnotherMemberMadeInThePatchsFoldersIsNamed)
{
    if (!CanActAsOtherUsers())
        GTEST_SKIP() << "needs two users: run as root, the test program open to other users";
    // FolderOfTheOwner is a folder the step needs but may not write in; Folder is one lying where
    // a file belongs.
    enum class Made { Pipe, Folder, FolderOfTheOwner };
    // The user number in the expected texts has to be the one that kOwner stands for, since the
    // obstacles are given to kOwner below.
    const struct {
        const char* step;
        const char* at;
        Made made;
        const char* said; // %1: the path at which it lies
    } cases[] = {
        {"backup", "BackupV4/Quorvel.mdb", Made::Pipe, "'%1' is a pipe, which the program does not use in its place"},
        {"backup", "BackupV4/Quorvel.mdb", Made::Folder, "'%1' is a folder, which the program does not use in its place"},
        {"backup", "BackupV4", Made::FolderOfTheOwner,
         "'%1' is a folder of the user 47101 in which you may not make files. Ask the user 47101 to let you write in "
         "it, or to remove it where the program made it, and try again."},
        {"cleanup", "Patchlogs/CompanyCleanUp.log", Made::Pipe,
         "'%1' is a pipe, which the program does not use in its place"},
        {"cleanup", "Patchlogs/CompanyCleanUp.log", Made::Folder,
         "'%1' is a folder, which the program does not use in its place"},
        {"cleanup", "Patchlogs", Made::FolderOfTheOwner,
         "'%1' is a folder of the user 47101 in which you may not make files. Ask the user 47101 to let you write in "
         "it, or to remove it where the program made it, and try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step) + ", " + c.at);
        TestDatabase installation;
        // Two companies alike in name, clean name and address give the clean-up something to do.
        installation.open()->execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name, CleanName, ADDRESS1) VALUES "
                                                    "(1, 'ACME', 'ACME', 'Street 1'), (2, 'ACME', 'ACME', 'Street 1')"));
        ShareWithTheGroup(installation.path(), true, 0660);
        const QString at = installation.filePath(QString::fromLatin1(c.at));
        const QByteArray name = QFile::encodeName(at);
        const QString folder = QFileInfo(at).absolutePath();
        // For a file inside one of the patch's folders, that folder is made first and opened to
        // everyone (02777, with setgid passing the group on to new files). The obstacle itself is
        // then what stops the step, not the folder around it.
        if (folder != installation.folder()) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(SetOwner(folder, 0, kShared, 02777));
        }
        switch (c.made) {
        case Made::Pipe:
            ASSERT_EQ(::mkfifo(name.constData(), 0644), 0);
            // Set explicitly because the mode given to mkfifo is reduced by the umask. With 0644
            // the group can read the pipe but not write to it.
            ASSERT_TRUE(SetOwner(at, kOwner, kShared, 0644));
            break;
        case Made::Folder:
            ASSERT_TRUE(QDir().mkdir(at));
            ASSERT_TRUE(SetOwner(at, kOwner, kShared, 0755));
            break;
        case Made::FolderOfTheOwner: {
            ASSERT_TRUE(QDir().mkdir(at));
            const QString log = at + QStringLiteral("/CompanyCleanUp.log");
            // The temporary QFile is closed at the end of the statement and leaves an empty log
            // behind.
            QFile(log).open(QIODevice::WriteOnly);
            ASSERT_TRUE(SetOwner(log, kOwner, kShared, 0644));
            // With 02755 the group may enter and list the folder but make nothing in it.
            ASSERT_TRUE(SetOwner(at, kOwner, kShared, 02755));
            break;
        }
        }
        // Starts the test above by its full name; renaming that test without changing this string
        // would leave the child with nothing to run.
        OtherProgram member("AnotherProgram.RunsAStepOfThePatch",
                            Variables({{kPatchDatabase, installation.path()}, {kPatchStep, QString::fromLatin1(c.step)}}),
                            Member(022));
        const QStringList output = member.finish();
        const QStringList boxes = output.filter(QRegularExpression(QStringLiteral("^box: ")));
        // Exactly one box: a question about replacing the log would be a second one and fail here.
        ASSERT_EQ(boxes.size(), 1) << output.join('\n').toStdString();
        EXPECT_TRUE(boxes[0].contains(QString::fromLatin1(c.said).arg(at))) << boxes[0].toStdString();
        // A program that opened the pipe for writing would block until someone read from it and
        // would not get this far.
        EXPECT_TRUE(output.contains(QStringLiteral("done"))) << output.join('\n').toStdString();
    }
}

// Prepares the data for linking units. PatchTablesV8 has to run first, as it adds the ParentID
// column and the Temp_Units_Updated table. One project and one SPIR are shared by all equipment
// made here, and the SPIR's description is Null to show how the export copes with that.
class LinkUnitsTest : public UpgradeFixture {
protected:
    void SetUp() override
    {
        UpgradeFixture::SetUp();
        PatchTablesV8();
        exec("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')");
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, SPIRDescrip) VALUES (1, '####', 'PO-1', NULL)");
    }
    // An equipment that names itself as parent is a main one; any other parent puts it a level
    // below that equipment.
    void equipment(int id, int parent, const QString& model)
    {
        exec("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel) VALUES (?, 1, ?, ?)", {id, parent, model});
    }
    // Units are numbered by SerialID in order of insertion, and ParentID starts out as Null. The
    // expected values in the tests rest on that order.
    void unit(int equipment, const QVariant& serial, const QVariant& tag)
    {
        exec("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber) VALUES (?, ?, ?)", {equipment, serial, tag});
    }
    QStringList units(int equipment)
    {
        return Rows(database(),
                    "SELECT SerialNumber, TAGNumber, ParentID FROM SerialSpirEquip WHERE SpirEquipID = ? ORDER BY SerialID",
                    {equipment});
    }
};

// Main has units 1 and 2, so the single unit 3 of Sub is linked to 1 and copied as 5 for 2. Sub
// now has two units, so unit 4 of SubSub is linked to 3 and copied as 6 for 5. The levels must be
// handled from the top down, or the copy 5 would get no sub unit of its own.
TEST_F(LinkUnitsTest, EveryParentUnitGetsItsOwnSetOfSubUnitsDownTheLevels)
{
    equipment(1, 1, "Main");
    equipment(2, 1, "Sub");
    equipment(3, 2, "SubSub");
    unit(1, "M1", "T1"); // SerialID 1
    unit(1, "M2", "T2"); // 2
    unit(2, "O'Neil-1", QVariant()); // 3: a tag that is Null is linked too
    unit(3, "S1", "X");  // 4

    QStringList listed;
    // Registered before the linking starts, because the modal list holds up MakeMainSubRelations
    // until the click on cmdOK at the end of this handler.
    OnNextModal([&](QWidget* modal) {
        auto* list = qobject_cast<frmUnitsUpdated*>(modal);
        ASSERT_NE(list, nullptr);
        // The six columns show side by side, the controls whole.
        EXPECT_LE(list->grdSerialGrid->widthForAllCols(), list->grdSerialGrid->width());
        ExpectWholeAtSizeAndMaximised(list);
        for (int row = 0; row < list->grdSerialGrid->Rows(); ++row) {
            QStringList cells;
            for (int col = 0; col < list->grdSerialGrid->Cols(); ++col)
                cells.append(list->grdSerialGrid->TextMatrix(row, col));
            listed.append(cells.join('|'));
        }
        const QString file = installation.filePath("units.txt");
        // Exported while the list is still open: the work table it reads is gone once
        // MakeMainSubRelations returns.
        ExportUnitsUpdated(ReadUnitsUpdated(database()), file);
        sys::TextFileReader reader(file);
        EXPECT_EQ(reader.lineInput(), "Projectname ; SPIR ; Equipment ; SerialNumber ; TAGnumber ; Functional_Location");
        EXPECT_EQ(reader.lineInput(), "");
        // Null values come out as nothing between the separators: the missing description leaves
        // "PO-1 - " with no text after it, and the tag and location are blank.
        EXPECT_EQ(reader.lineInput(), "Supplier ; PO-1 -  ; Sub ; O'Neil-1 ;  ; ");
        list->cmdOK->click();
    });
    EXPECT_TRUE(MakeMainSubRelations());

    EXPECT_EQ(units(2), QStringList({"O'Neil-1|<null>|1", "O'Neil-1|<null>|2"}));
    EXPECT_EQ(units(3), QStringList({"S1|X|3", "S1|X|5"}));
    // The heading plus four rows: units 3 and 4 and their copies 5 and 6.
    EXPECT_EQ(listed.size(), 5);
    EXPECT_EQ(listed.first(), "Projectname|SPIR|Equipmnet|Serial Number|Tagnumber|Functional location");
    EXPECT_FALSE(db::tableExists(database(), "Temp_Units_Updated"));

    // Linked units are left alone on a second run, and without links no list shows.
    exec("CREATE TABLE Temp_Units_Updated (SerialID INTEGER, SerialNumber TEXT, TAGNumber TEXT, SpirEquipID REAL, "
         "OperatorEquipNumber TEXT, ParentID INTEGER)");
    // No handler is registered this time, as no list is expected. The work table had to be made
    // again by hand because the first run removed it.
    EXPECT_TRUE(MakeMainSubRelations());
    // Four inserted units and two copies; a second round of copying would raise the number.
    EXPECT_EQ(CountRows(database(), "SerialSpirEquip"), 6);
}

// With no parent units there are zero sets to make, yet the sub unit must neither disappear nor
// count as an error: it stays once, with ParentID still Null.
TEST_F(LinkUnitsTest, AMainEquipmentWithoutUnitsLeavesItsSubUnitsUnlinked)
{
    equipment(1, 1, "Main");
    equipment(2, 1, "Sub");
    unit(2, "S1", "X");
    EXPECT_TRUE(MakeMainSubRelations());
    EXPECT_EQ(units(2), QStringList({"S1|X|<null>"}));
}

TEST_F(PatchTest, IllegalCharactersAreRemovedFromTextsButNotFromMemos)
{
    // Semicolons, tabs and line ends are taken out with nothing put in their place, so
    // "Line\tone\r\ntwo" closes up to "Lineonetwo". Spaces are cut at the end but kept at the
    // start.
    const struct {
        const char* stored;
        const char* cleaned;
    } cases[] = {
        {"Pump; 2 pcs", "Pump 2 pcs"},
        {"Line\tone\r\ntwo", "Lineonetwo"},
        {"  lead stays, trail goes   ", "  lead stays, trail goes"},
        {"Clean (already)", "Clean (already)"},
        {"", ""},
    };
    int id = 0;
    for (const auto& c : cases)
        exec("INSERT INTO COMPANY (COMPANYID, Name, EMail) VALUES (?, ?, ?)", {++id, c.stored, c.stored});
    // A Null name must not make the clean-up fail.
    exec("INSERT INTO COMPANY (COMPANYID, Name) VALUES (99, NULL)");
    exec("INSERT INTO Secure_Advisor (Field1) VALUES ('memo; keeps')");

    EXPECT_TRUE(RemoveIllegalCharacters("Step 1 of 1"));
    // Counting starts again so that the second loop meets the cases under the same ids, 1 to 5.
    id = 0;
    for (const auto& c : cases)
        EXPECT_EQ(Rows(database(), "SELECT Name FROM COMPANY WHERE COMPANYID = ?", {++id}),
                  QStringList({QString::fromLatin1(c.cleaned)}))
            << c.stored;
    EXPECT_EQ(scalar("SELECT Field1 FROM Secure_Advisor").toString(), "memo; keeps");
}

} // namespace
} // namespace quorvel::test
