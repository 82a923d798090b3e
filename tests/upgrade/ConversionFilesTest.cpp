#include "OldDatabase.h"

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "support/AnsweringDialogs.h"
#include "support/BoxesOverDatabase.h"
#include "support/OtherProgram.h"
#include "support/Planted.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "support/TestSession.h"
#include "support/TwoUsers.h"
#include "upgrade/Conversion.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::test {
namespace {

QString nwind()
{
    return QStringLiteral(QUORVEL_TEST_DATA "/legacy/nwind.mdb");
}

// A conversion that leaves the template as it is.
bool KeepTheTemplate(const QString&, QString&, QByteArray&)
{
    return true;
}

// Marks a database as the one a conversion filled, and tells the mark.
void Mark(const QString& path, const QString& who)
{
    const auto database = db::Database::open(path);
    database->execute(QStringLiteral("CREATE TABLE q_mark (who TEXT)"));
    database->execute(QStringLiteral("INSERT INTO q_mark VALUES (?)"), {who});
}
QStringList MarkOf(const QString& path)
{
    return Rows(*db::Database::open(path), QStringLiteral("SELECT who FROM q_mark"));
}

class ConversionFiles : public ::testing::Test {
protected:
    void TearDown() override { ResetSession(); }

    // An old database of the program in the installation's folder, open in the session.
    QString openOldDatabase(const QString& name)
    {
        const QString path = installation.filePath(name);
        CreateOldDatabase(path, 3);
        cdata().dbCurrent = db::Database::open(path);
        return path;
    }

    TestDatabase installation;
};

// An aborted conversion's message is shown once the file is let go, so that no other program waits
// for it while the message is up: a failure of the conversion's own steps, and of the copy of the rows.
TEST_F(ConversionFiles, AnAbortedConversionsMessageIsShownOnceTheFileIsLetGo)
{
    {
        const QString path = openOldDatabase(QStringLiteral("Spir.mdb"));
        QFile::rename(installation.filePath(QStringLiteral("Quorvel_S.MDB")), installation.filePath("elsewhere"));
        BoxesOverDatabase boxes(path);
        EXPECT_EQ(ConvertInPlace(path, KeepTheTemplate), 0);
        EXPECT_EQ(boxes.shown,
                  QStringList{QStringLiteral("Error: Target databasefile not found\r\nConversion aborted")});
        EXPECT_EQ(boxes.heldAlone, QStringList());
        QFile::rename(installation.filePath("elsewhere"), installation.filePath(QStringLiteral("Quorvel_S.MDB")));
    }
    // A legacy file without the program's tables.
    const QString path = installation.filePath(QStringLiteral("nwind.mdb"));
    QFile::copy(nwind(), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    cdata().dbCurrent = db::Database::open(path);
    BoxesOverDatabase boxes(path);
    EXPECT_EQ(CheckAccess97Conversion(), 0);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown.at(1),
              QStringLiteral("Error 3078 : ") + db::errorText(3078, QStringLiteral("TypeIndicator")));
    EXPECT_EQ(boxes.heldAlone, QStringList());
    EXPECT_EQ(FileBytes(path), FileBytes(nwind()));
}

// A file that has another name (a hard link) is not replaced: the conversion says so and changes
// nothing.
TEST_F(ConversionFiles, AFileWithAnotherHardLinkIsRefused)
{
    const QString path = openOldDatabase(QStringLiteral("Spir.mdb"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(installation.filePath(QStringLiteral("Other.mdb"))).constData()),
              0);
    const QByteArray bytes = FileBytes(path);
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error: The file ") + path +
                             QStringLiteral(" has 2 hard links (names of one file): a new file in its place would take "
                                            "only one of the names, and the others would keep the old file. A save that a program did not finish "
                                            "may wait beside another of its names: open the database once under each "
                                            "of its other names first, which undoes such a save. Then copy it to a "
                                            "file of its own and use that copy.\r\nConversion aborted"),
                         ui::vbCritical, ui::vbOK);
    EXPECT_EQ(ConvertInPlace(path, KeepTheTemplate), 0);
    dialogs.verify();
    EXPECT_EQ(FileBytes(path), bytes);
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("_old")));
    EXPECT_FALSE(QFile::exists(ConversionWorkFile(path)));
    EXPECT_TRUE(cdata().dbCurrent->isOpen());
}

// A conversion stopped while the old file had its second name "_old" as well (killed before the converted
// file took the database's name) left the database's file under both: the next conversion drops that
// second name and converts, keeping the old file aside as ever.
TEST_F(ConversionFiles, TheSecondNameAKilledConversionLeftIsDropped)
{
    const QString path = openOldDatabase(QStringLiteral("Spir.mdb"));
    const QString old = path + QStringLiteral("_old");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(old).constData()), 0);
    const QByteArray bytes = FileBytes(path);
    EXPECT_EQ(ConvertInPlace(path, KeepTheTemplate), 2);
    EXPECT_EQ(FileBytes(old), bytes);
    EXPECT_EQ(StatOf(old).st_nlink, 1u);
    EXPECT_EQ(FileBytes(path), FileBytes(installation.filePath(QStringLiteral("Quorvel_S.MDB"))));
}

// Another member puts something at a name that the conversion makes or uses beside the database (its log,
// its work file and the safe write's, the old file's copy, the kept file of the safe write): the
// conversion is aborted with a message that names it, or goes on where it needs no file there; the
// user's own file is unchanged, what was put there stays, and nothing is waited for.
TEST_F(ConversionFiles, WhatAnotherMemberPutAtTheConversionsNamesIsNeverWrittenNorFollowed)
{
    const QString own = installation.filePath(QStringLiteral("own.txt"));
    int round = 0;
    for (const char* name : {"%1.log", "%1.TemporaryDB", "%1_old", ".%1.part", ".%1.keep", ".%1.none",
                             ".%1.TemporaryDB.part", ".%1_old.part", "%1.TemporaryDB-journal"})
        for (const Planted planted : kEveryPlanted) {
            SCOPED_TRACE(std::string(name) + ", " + PlantedIs(planted).toStdString());
            WriteOwn(own);
            const QString database = QStringLiteral("S%1.mdb").arg(++round);
            const QString path = openOldDatabase(database);
            const QString at = installation.filePath(QString::fromLatin1(name).arg(database));
            Plant(planted, at, own);
            AnsweringDialogs dialogs;
            const int result = ConvertInPlace(path, [](const QString& temporary, QString& failure, QByteArray&) {
                return ConvertDatabase(temporary, &failure);
            });
            if (result == 0) {
                EXPECT_TRUE(dialogs.shown.join(QLatin1Char('\n')).contains(QStringLiteral("'%1' is ").arg(at)))
                    << dialogs.shown.join(QLatin1Char('\n')).toStdString();
            } else {
                EXPECT_EQ(result, 2) << dialogs.shown.join(QLatin1Char('\n')).toStdString();
            }
            EXPECT_EQ(FileBytes(own), "mine");
            EXPECT_EQ(StatOf(own).st_nlink, planted == Planted::HardLink ? 2u : 1u) << "what was put there stays";
            EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
            Unplant(at);
            ResetSession();
        }
}

// A database opened through a symbolic link: the file the link leads to is converted, and the link
// leads to the converted file.
TEST_F(ConversionFiles, ALinkLeadsToTheConvertedFile)
{
    const QString real = installation.filePath(QStringLiteral("Spir.mdb"));
    CreateOldDatabase(real, 3);
    const QByteArray old = FileBytes(real);
    const QString link = installation.filePath(QStringLiteral("Link.mdb"));
    ASSERT_EQ(::symlink("Spir.mdb", QFile::encodeName(link).constData()), 0);
    cdata().dbCurrent = db::Database::open(link);
    EXPECT_EQ(ConvertInPlace(link, KeepTheTemplate), 2);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).canonicalFilePath(), real);
    EXPECT_EQ(FileBytes(real), FileBytes(installation.filePath(QStringLiteral("Quorvel_S.MDB"))));
    EXPECT_EQ(FileBytes(real + QStringLiteral("_old")), old);
}

// The work file takes the database's rows while the conversion runs: from the start it allows no more
// than the database does, whatever the template beside it allows (here: every user may read it).
TEST_F(ConversionFiles, TheWorkFileAllowsNoMoreThanTheDatabaseWhileTheRowsGoIn)
{
    const QString path = openOldDatabase(QStringLiteral("Spir.mdb"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::setPermissions(installation.filePath(QStringLiteral("Quorvel_S.MDB")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    mode_t whileConverting = 0;
    EXPECT_EQ(ConvertInPlace(path,
                             [&](const QString& temporary, QString&, QByteArray&) {
                                 whileConverting = StatOf(temporary).st_mode & 0777;
                                 return true;
                             }),
              2);
    EXPECT_EQ(whileConverting, 0640u);
    EXPECT_EQ(StatOf(path).st_mode & 0777, 0640u);
}

// A database named as the work file of the conversion once was ("TemporaryDB.MDB"), open in another
// connection, is left as it is when another database of its folder is converted.
TEST_F(ConversionFiles, AnOpenDatabaseNamedTemporaryDbIsLeftAlone)
{
    const QString temporary = installation.filePath(QStringLiteral("TemporaryDB.MDB"));
    ASSERT_TRUE(QFile::copy(installation.path(), temporary));
    const auto other = db::Database::open(temporary);
    other->execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) VALUES (99, 'mine')"));
    const QString path = openOldDatabase(QStringLiteral("Spir.mdb"));
    EXPECT_EQ(ConvertInPlace(path, KeepTheTemplate), 2);
    ASSERT_TRUE(QFile::exists(temporary));
    other->execute(QStringLiteral("UPDATE COMPANY SET Name = 'still mine' WHERE COMPANYID = 99"));
    EXPECT_EQ(Rows(*db::Database::open(temporary), QStringLiteral("SELECT Name FROM COMPANY WHERE COMPANYID = 99")),
              QStringList{QStringLiteral("still mine")});
}

const char* const kConverting = "QUORVEL_TEST_CONVERTING";
const char* const kStopWhen = "QUORVEL_TEST_STOP_WHEN";

// Another program converts its database: it marks its converted file "other", says so and waits for
// the stop file before the file takes the database's place.
TEST(AnotherProgram, ConvertsTheDatabase)
{
    const QString path = qEnvironmentVariable(kConverting);
    if (path.isEmpty())
        GTEST_SKIP() << "run by the tests of two programs";
    InOtherProgram program;
    ResetSession();
    cdata().dbCurrent = db::Database::open(path);
    const QString stop = qEnvironmentVariable(kStopWhen);
    const int result = ConvertInPlace(path, [&](const QString& temporary, QString&, QByteArray&) {
        Mark(temporary, QStringLiteral("other"));
        Say(QStringLiteral("converting"));
        return stop.isEmpty() || WaitForFile(stop);
    });
    ResetSession();
    Say(QStringLiteral("result: %1").arg(result));
}

// Two programs convert two databases of one folder at the same time: the other program has written
// its converted file when this one puts its own in place. Each database ends up with its own.
TEST(TwoPrograms, TwoConversionsInOneFolderEachKeepTheirOwnFile)
{
    TestDatabase installation;
    const QString mine = installation.filePath(QStringLiteral("Mine.mdb"));
    const QString theirs = installation.filePath(QStringLiteral("Theirs.mdb"));
    CreateOldDatabase(mine, 3);
    CreateOldDatabase(theirs, 3);
    const QString stop = installation.filePath(QStringLiteral("stop"));
    ResetSession();
    cdata().dbCurrent = db::Database::open(mine);
    std::optional<OtherProgram> other;
    const int result = ConvertInPlace(mine, [&](const QString& temporary, QString&, QByteArray&) {
        Mark(temporary, QStringLiteral("mine"));
        other.emplace("AnotherProgram.ConvertsTheDatabase", Variables({{kConverting, theirs}, {kStopWhen, stop}}));
        return other->waitForLine(QStringLiteral("converting"));
    });
    ResetSession();
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(other);
    const QStringList output = other->finish();
    EXPECT_EQ(result, 2);
    EXPECT_EQ(LastSaid(output, QStringLiteral("result: ")), QStringLiteral("2")) << output.join('\n').toStdString();
    EXPECT_EQ(MarkOf(mine), QStringList{QStringLiteral("mine")});
    EXPECT_EQ(MarkOf(theirs), QStringList{QStringLiteral("other")});
}

// A member of the database's group converts it, whatever its umask and whether or not the folder gives
// new files its group: the converted file has the old file's permissions and group.
TEST(TwoUsers, TheConvertedFileKeepsTheDatabasesPermissionsAndGroup)
{
    if (!CanActAsOtherUsers())
        GTEST_SKIP() << "needs two users: run as root, the test program open to other users";
    for (const mode_t umask : {022, 077, 002, 000})
        for (const bool setgidFolder : {false, true}) {
            SCOPED_TRACE(QStringLiteral("umask %1, %2")
                             .arg(umask, 3, 8, QLatin1Char('0'))
                             .arg(setgidFolder ? "setgid folder" : "folder without setgid")
                             .toStdString());
            TestDatabase installation;
            const QString path = installation.filePath(QStringLiteral("Spir.mdb"));
            CreateOldDatabase(path, 3);
            ShareWithTheGroup(path, setgidFolder, 0660);
            OtherProgram member("AnotherProgram.ConvertsTheDatabase", Variables({{kConverting, path}}), Member(umask));
            const QStringList output = member.finish();
            EXPECT_EQ(LastSaid(output, QStringLiteral("result: ")), QStringLiteral("2"))
                << output.join('\n').toStdString();
            const struct stat converted = StatOf(path);
            EXPECT_EQ(converted.st_gid, kShared);
            EXPECT_EQ(converted.st_mode & 0777, 0660u);
            EXPECT_EQ(MarkOf(path), QStringList{QStringLiteral("other")});
        }
}

// The old file that a conversion keeps beside the converted one belongs to the database's group too,
// whoever converted it. The conversion of the file by another member of the group (the old file put
// back in its place) puts the old file aside again, where it was aborted as a path or file access
// error once its work was done: the old file kept before could not be made writable by that member.
// The old file is the very file the database was: made read-only by its owner's conversion, and keeping
// the permissions its owner gave it where another member converted it.
TEST(TwoUsers, TheOldFileThatAConversionKeepsIsTheGroupsToo)
{
    if (!CanActAsOtherUsers())
        GTEST_SKIP() << "needs two users: run as root, the test program open to other users";
    TestDatabase installation;
    const QString path = installation.filePath(QStringLiteral("Spir.mdb"));
    const QString old = path + QStringLiteral("_old");
    CreateOldDatabase(path, 3);
    ShareWithTheGroup(path, false, 0660);
    const QByteArray before = FileBytes(path);
    for (const UserIds& user : {Member(022), UserIds{kOwner, kShared, {}, 022}}) {
        SCOPED_TRACE(user.uid == kOwner ? "the owner" : "another member");
        OtherProgram converting("AnotherProgram.ConvertsTheDatabase", Variables({{kConverting, path}}), user);
        const QStringList output = converting.finish();
        EXPECT_EQ(LastSaid(output, QStringLiteral("result: ")), QStringLiteral("2")) << output.join('\n').toStdString();
        EXPECT_EQ(FileBytes(old), before);
        EXPECT_EQ(StatOf(old).st_gid, kShared);
        EXPECT_EQ(StatOf(old).st_mode & 0777, user.uid == kOwner ? 0440u : 0660u);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::copy(old, path));
        ShareWithTheGroup(path, false, 0660);
    }
}

// A user outside the database's group could not give the converted file that group: the conversion is
// refused before anything is written.
TEST(TwoUsers, AConversionThatCannotKeepTheGroupIsRefused)
{
    if (!CanActAsOtherUsers())
        GTEST_SKIP() << "needs two users: run as root, the test program open to other users";
    ASSERT_EQ(::getgrgid(kShared), nullptr) << "the test's group is a group of this machine";
    TestDatabase installation;
    const QString path = installation.filePath(QStringLiteral("Spir.mdb"));
    CreateOldDatabase(path, 3);
    ShareWithTheGroup(path, false, 0666);
    const QByteArray bytes = FileBytes(path);
    OtherProgram outsider("AnotherProgram.ConvertsTheDatabase", Variables({{kConverting, path}}), Outsider());
    const QStringList output = outsider.finish();
    EXPECT_EQ(LastSaid(output, QStringLiteral("result: ")), QStringLiteral("0"));
    EXPECT_EQ(LastSaid(output, QStringLiteral("box: ")),
              OneLine(QStringLiteral("Error: The file ") + path +
                      QStringLiteral(" belongs to the group 47201, of which you are not a member: a new file in its "
                                     "place could not keep that group, and the group's other users could no longer "
                                     "open it. Ask a member of the group 47201 to do this.\r\nConversion aborted")))
        << output.join('\n').toStdString();
    EXPECT_EQ(FileBytes(path), bytes);
    EXPECT_EQ(StatOf(path).st_gid, kShared);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("_old")));
    EXPECT_FALSE(QFile::exists(ConversionWorkFile(path)));
}

} // namespace
} // namespace quorvel::test
