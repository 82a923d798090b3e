#include "DbFixture.h"
#include "KilledSave.h"
#include "platform/db/Error.h"
#include "platform/db/Workspace.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel::db;
using namespace quorvel::test;

namespace {

const mode_t kTeamFolders[] = {0770, 02770, 01770, 03770};
const mode_t kAllFolders[] = {0770, 02770, 01770, 03770, 01777};

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 SizeOf(const QString& path)
{
    struct stat found {};
    return ::lstat(QFile::encodeName(path).constData(), &found) == 0 ? qint64(found.st_size) : -1;
}

ino_t InodeOf(const QString& path)
{
    struct stat found {};
    return ::lstat(QFile::encodeName(path).constData(), &found) == 0 ? found.st_ino : 0;
}

int Link(const QString& from, const QString& to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
}

int Unlink(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData());
}

int Rename(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
}

// Copies the bytes of one file into another, as cp does where the target exists: its inode stays.
void CopyInto(const QString& from, const QString& to)
{
    QFile target(to);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(target.write(Bytes(from)), QFile(from).size());
}

// A copy of the file with the owner, group and mode of the database in a shared folder.
void CopyAsTheTeams(const QString& from, const QString& to)
{
    ASSERT_TRUE(QFile::copy(from, to));
    ASSERT_TRUE(SetOwner(to, kUserX.uid, kSharedGroup, 0660));
}

std::string Refused(const QString& text)
{
    return QString(QStringLiteral("3045: ") + text).toStdString();
}

// Who may move or remove the user X's journal in a folder of the mode, as the refusals say it.
QString WhoRemoves(mode_t folderMode, const QString& otherwise)
{
    return folderMode & S_ISVTX ? QStringLiteral("In this folder only the user 61001 or the folder's owner, the user "
                                                 "root, may remove it: ask one of them to remove it")
                                : otherwise;
}

class JournalTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (!RunsAsRoot())
            GTEST_SKIP() << "needs other users: run as root";
        path = file(QStringLiteral("test.mdb"));
        journal = path + QStringLiteral("-journal");
        db->execute(QStringLiteral("CREATE TABLE t (a TEXT UNIQUE)"));
        db->execute(QStringLiteral("INSERT INTO t VALUES ('saved')"));
        db->close();
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("y")));
        ASSERT_TRUE(SetOwner(file(QStringLiteral("y")), kUserY.uid, kUserY.gid, 0700));
    }

    void TearDown() override { SetOwner(dir.path(), 0, 0, 0700); }

    // A folder of the shared group in the mode, with the database of the user X in it.
    void share(mode_t folderMode)
    {
        ASSERT_TRUE(SetOwner(dir.path(), 0, kSharedGroup, folderMode));
        ASSERT_TRUE(SetOwner(path, kUserX.uid, kSharedGroup, 0660));
    }

    // The database as it was at the start, with no journal beside it, for the next round.
    void reset()
    {
        ASSERT_TRUE(SetOwner(dir.path(), 0, 0, 0700));
        Unlink(journal);
        Database::open(path)->execute(QStringLiteral("DELETE FROM t WHERE a <> 'saved'"));
        Unlink(journal);
    }

    QString path;
    QString journal;
};

QString MadeForAnotherState(const QString& journal, mode_t folderMode)
{
    return QStringLiteral("'%1' holds the undoing of a save that a program did not finish in the database '%2' as it "
                          "was then, and the file that lies there now is not that database as it was: it was saved "
                          "in since, or it is another file put at its name (a backup or a copy put back, or another "
                          "database). Undone into it, the journal would damage it. If that database was moved "
                          "elsewhere, put it back at its name and open it once, which undoes the save in it; "
                          "otherwise the journal is of no use and is to go. %3, and try again.")
        .arg(journal, journal.chopped(8), WhoRemoves(folderMode, QStringLiteral("Remove it")));
}

} // namespace

// The user X's save is killed with its journal synced and the database half written. Another database is
// then put at its name (a backup put back), or a copy of it that takes the inode number of the file it
// replaced, or one is put there while X's save runs. The next member's open undoes nothing into
// it and says what happened and what to do; done as told, the file put there opens whole and saves.
TEST_F(JournalTest, AKilledSaveIsUndoneOnlyIntoTheFileItWasMadeFor)
{
    const QString backup = file(QStringLiteral("backup.mdb"));
    ASSERT_TRUE(QFile::copy(path, backup));
    Database::open(backup)->execute(QStringLiteral("INSERT INTO t VALUES ('backup')"));
    const QString aside = file(QStringLiteral("y/aside-journal"));
    const auto putBack = [&] {
        const QString moved = file(QStringLiteral("moved.mdb"));
        ASSERT_TRUE(QFile::copy(backup, moved));
        ASSERT_TRUE(SetOwner(moved, kUserX.uid, kSharedGroup, 0660));
        ASSERT_EQ(::rename(QFile::encodeName(moved).constData(), QFile::encodeName(path).constData()), 0);
    };
    const auto refusedThenDoneAsTold = [&](mode_t folderMode, const char* row) {
        const QByteArray before = Bytes(path);
        EXPECT_EQ(OpensAndSaves(kUserY, path, row).toStdString(), Refused(MadeForAnotherState(journal, folderMode)));
        EXPECT_EQ(Bytes(path), before) << "written into";
        // Moved elsewhere, by whoever the folder lets.
        EXPECT_EQ(AsUser(folderMode & S_ISVTX ? kUserX : kUserY,
                         [&] { return ::rename(QFile::encodeName(journal).constData(), QFile::encodeName(aside).constData()); }),
                  0);
        EXPECT_EQ(OpensAndSaves(kUserY, path, row).toStdString(), "saved,backup," + std::string(row) + " | ok");
        Unlink(aside);
    };
    for (const mode_t folderMode : kTeamFolders) {
        SCOPED_TRACE(QString::number(folderMode, 8).toStdString());
        share(folderMode);
        ASSERT_TRUE(SetOwner(file(QStringLiteral("y")), kUserY.uid, kSharedGroup, 0770));
        KillInASave(kUserX, path);
        putBack();
        refusedThenDoneAsTold(folderMode, "y1");

        // A copy in the file's place that takes the inode number the killed save's file had.
        KillInASave(kUserX, path);
        const ino_t killedIn = InodeOf(path);
        for (int tries = 0; tries < 20; ++tries) {
            ASSERT_EQ(Unlink(path), 0);
            putBack();
            if (InodeOf(path) == killedIn)
                break;
        }
        SCOPED_TRACE(InodeOf(path) == killedIn ? "the inode number taken again" : "another inode number");
        refusedThenDoneAsTold(folderMode, "y2");

        // Put there while X's save runs: the save goes on in the file that X opened.
        KillInASave(kUserX, path, putBack);
        refusedThenDoneAsTold(folderMode, "y3");
        reset();
    }
}

// The user X's save is killed, and a member gives the journal a second name in a folder of its own (as
// a copy of the folder made with links does). The next open undoes the save all the same, and empties the
// journal, so that its other name keeps nothing to undo (where the journal stays, for its maker to remove,
// no save is made in it while it has two names). A journal of the engine alone (an earlier
// version's) with a second name is not undone: the refusal says to remove nothing yet but its other
// name, and the next open then undoes it.
TEST_F(JournalTest, AKilledSavesJournalWithASecondNameIsUndone)
{
    const QString second = file(QStringLiteral("y/kept-journal"));
    for (const mode_t folderMode : kTeamFolders) {
        SCOPED_TRACE(QString::number(folderMode, 8).toStdString());
        share(folderMode);
        KillInASave(kUserX, path);
        ASSERT_EQ(AsUser(kUserY, [&] { return Link(journal, second); }), 0);
        // In a folder with the sticky bit the user X's journal stays, emptied, for X to remove: while it has
        // two names, no save is made in it.
        const bool stays = folderMode & S_ISVTX;
        EXPECT_EQ(OpensAndSaves(kUserY, path, "y1").toStdString(),
                  stays ? Refused(QStringLiteral("'%1' is a second name (hard link) of another file, which the program "
                                                 "does not use in its place: another user may have put it there. %2, "
                                                 "and try again.")
                                      .arg(journal, WhoRemoves(folderMode, {})))
                        : "saved,y1 | ok");
        EXPECT_EQ(SizeOf(second), 0) << "the other name keeps an undoing";
        EXPECT_EQ(SizeOf(journal), stays ? 0 : -1);
        ASSERT_EQ(AsUser(kUserY, [&] { return Unlink(second); }), 0);
        if (stays)
            EXPECT_EQ(OpensAndSaves(kUserY, path, "y1").toStdString(), "saved,y1 | ok");

        // Made by the user X as the engine makes it, with the permissions of the database.
        KillInAPlainSave({kUserX.uid, kSharedGroup, {kSharedGroup}}, 007, path);
        ASSERT_EQ(AsUser(kUserY, [&] { return Link(journal, second); }), 0);
        EXPECT_EQ(OpensAndSaves(kUserY, path, "y2").toStdString(),
                  Refused(QStringLiteral("'%1' holds a save that a program did not finish, and has a second name "
                                         "(hard link) elsewhere, as a copy of the folder made with links has. The "
                                         "program undoes that save only once the journal has one name. Do not remove "
                                         "it, or copy the database, yet: remove its other name, then open the "
                                         "database once, which undoes the save.")
                              .arg(journal)));
        ASSERT_EQ(AsUser(kUserY, [&] { return Unlink(second); }), 0);
        EXPECT_EQ(OpensAndSaves(kUserY, path, "y2").toStdString(), "saved,y1,y2 | ok");
        reset();
    }
}

// The user X's save is killed, and a member gives the database a second name. The open refuses the file
// and says to copy it, once it has undone the save: the copy made as told holds none of it. Where the
// save cannot be undone (the database opened to read only), the refusal says to copy nothing yet, and
// what to do instead.
TEST_F(JournalTest, ADatabaseWithASecondNameIsRefusedOnceAKilledSaveIsUndone)
{
    const QString second = file(QStringLiteral("y/second.mdb"));
    const QString copy = file(QStringLiteral("y/copy.mdb"));
    for (const mode_t folderMode : kTeamFolders) {
        SCOPED_TRACE(QString::number(folderMode, 8).toStdString());
        share(folderMode);
        KillInASave(kUserX, path);
        ASSERT_EQ(AsUser(kUserY, [&] { return Link(path, second); }), 0);
        // Opened by either name: the refusal says to open it under its other names first, where the save
        // waits to be undone, and only then to copy it.
        for (const QString& name : {second, path}) {
            EXPECT_EQ(OpensAndSaves(kUserY, name, "y1").toStdString(),
                      Refused(QStringLiteral("The file %1 has 2 hard links (names of one file): programs that open "
                                             "it under different names do not see each other, and a save under one "
                                             "name could undo what was saved under another. A save that a program "
                                             "did not finish may wait beside another of its names: open the "
                                             "database once under each of its other names first, which undoes such "
                                             "a save. Then copy it to a file of its own and use that copy.")
                                  .arg(name)));
            if (name == second)
                EXPECT_GT(SizeOf(journal), 0) << "the save undone from another name's journal";
        }
        EXPECT_LE(SizeOf(journal), 0) << "refused before the save was undone";
        ASSERT_EQ(AsUser(kUserY, [&] { return QFile::copy(path, copy) ? 0 : -1; }), 0);
        EXPECT_EQ(OpensAndSaves(kUserY, copy, "y1").toStdString(), "saved,y1 | ok");
        ASSERT_EQ(Unlink(copy), 0);

        ASSERT_EQ(Unlink(second), 0);
        KillInASave(kUserX, path);
        ASSERT_EQ(AsUser(kUserY, [&] { return Link(path, second); }), 0);
        EXPECT_EQ(OpensToRead(kUserY, path).toStdString(),
                  Refused(QStringLiteral("The file %1 has 2 hard links (names of one file), and '%2' holds a save "
                                         "that a program did not finish, which could not be undone: it is opened to "
                                         "read only. Do not copy the file or remove anything beside it yet: remove "
                                         "its other names, then open the database once, which undoes the save.")
                              .arg(path, journal)));
        ASSERT_EQ(AsUser(kUserY, [&] { return Unlink(second); }), 0);
        EXPECT_EQ(OpensAndSaves(kUserY, path, "y2").toStdString(), "saved,y2 | ok");
        reset();
    }
}

// A copy of the folder made with links while a save runs gives the journal a second name. The save's end
// empties the journal before its name goes, so that the copy's journal is no undoing of a save that is
// over: opened under the copy's name, the database keeps what was saved.
TEST_F(JournalTest, AJournalLinkedWhileItsSaveRunsKeepsNothingToUndo)
{
    const QString copied = file(QStringLiteral("y/test.mdb"));
    db = Database::open(path);
    {
        Workspace workspace(db);
        TransactionGuard transaction(workspace);
        db->execute(QStringLiteral("INSERT INTO t VALUES ('committed')"));
        ASSERT_GT(SizeOf(journal), 0);
        ASSERT_EQ(Link(path, copied), 0);
        ASSERT_EQ(Link(journal, copied + QStringLiteral("-journal")), 0);
        transaction.commit();
    }
    EXPECT_EQ(SizeOf(copied + QStringLiteral("-journal")), 0);
    db->close();
    EXPECT_EQ(errorOf([&] { Database::open(copied); }), err::CannotUseFile);
    ASSERT_EQ(Unlink(copied), 0);
    EXPECT_EQ(OpensAndSaves({0, 0, {}}, path, "more").toStdString(), "saved,committed,more | ok");
}

// A journal that the program made is still the engine's own: the engine alone undoes the killed save.
TEST_F(JournalTest, TheEngineAloneUndoesTheProgramsJournal)
{
    share(0770);
    KillInASave(kUserX, path);
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(plain, "SELECT group_concat(a, ',') || ' | ' || (SELECT * FROM pragma_integrity_check) "
                                        "FROM t",
                                 -1, &rows, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)), "saved | ok");
    sqlite3_finalize(rows);
    sqlite3_close(plain);
    EXPECT_EQ(SizeOf(journal), -1);
}

// The user X's save is killed once the database's header is written. What lies at the database's name
// then is undone only where it is the database as it was at that save, whatever its inode: the very file,
// a copy made together with the journal, a copy of the stopped file put back. A file saved in since, a
// backup copied over it, another database are refused: the journal is to go, and once it went, each
// opens whole as it was.
TEST_F(JournalTest, AKilledSaveIsUndoneOnlyIntoTheDatabaseAsItWasAtItsSave)
{
    const QString backup = file(QStringLiteral("backup.mdb"));
    const QString working = file(QStringLiteral("working.mdb"));
    const QString another = file(QStringLiteral("another.mdb"));
    const QString stopped = file(QStringLiteral("stopped.mdb"));
    const QString copied = file(QStringLiteral("y/test.mdb"));
    const QString aside = file(QStringLiteral("y/aside-journal"));
    struct Case {
        const char* what;
        std::function<QString()> after; // what is done after the kill; the database to open
        const char* rows;               // once undone, or once the journal went
        bool undone;
    };
    const Case cases[] = {
        {"the very file", [&] { return path; }, "saved", true},
        {"a backup copied over it (its inode stays)", [&] { CopyInto(backup, path); return path; }, "saved,backup",
         false},
        {"a working copy with a save of its own put in its place",
         [&] { EXPECT_EQ(Rename(working, path), 0); return path; }, "saved,working", false},
        {"another database made the same way put in its place",
         [&] { EXPECT_EQ(Rename(another, path), 0); return path; }, "saved", false},
        {"a copy of the stopped file put in its place",
         [&] {
             CopyAsTheTeams(path, stopped);
             EXPECT_EQ(Rename(stopped, path), 0);
             return path;
         },
         "saved", true},
        {"copied together with its journal into another folder",
         [&] {
             CopyAsTheTeams(path, copied);
             CopyAsTheTeams(journal, copied + QStringLiteral("-journal"));
             return copied;
         },
         "saved", true},
    };
    for (const mode_t folderMode : kAllFolders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString::number(folderMode, 8).toStdString() + ": " + c.what);
            share(folderMode);
            ASSERT_TRUE(SetOwner(file(QStringLiteral("y")), kUserY.uid, kSharedGroup, 0770));
            CopyAsTheTeams(path, backup);
            OpensAndSaves(kUserY, backup, "backup");
            CopyAsTheTeams(path, working);
            OpensAndSaves(kUserY, working, "working");
            {
                auto made = Database::create(another);
                made->execute(QStringLiteral("CREATE TABLE t (a TEXT UNIQUE)"));
                made->execute(QStringLiteral("INSERT INTO t VALUES ('saved')"));
            }
            ASSERT_TRUE(SetOwner(another, kUserX.uid, kSharedGroup, 0660));
            CopyAsTheTeams(path, stopped + QStringLiteral(".before"));
            KillOnceTheHeaderIsWritten(kUserX, path);
            const QString opened = c.after();
            const QString itsJournal = opened + QStringLiteral("-journal");
            const QByteArray before = Bytes(opened);
            if (c.undone) {
                EXPECT_EQ(OpensAndSaves(kUserY, opened, "y").toStdString(), std::string(c.rows) + ",y | ok");
            } else {
                EXPECT_EQ(OpensAndSaves(kUserY, opened, "y").toStdString(),
                          Refused(MadeForAnotherState(itsJournal, folderMode)));
                EXPECT_EQ(Bytes(opened), before) << "written into";
                EXPECT_EQ(AsUser(folderMode & S_ISVTX ? kUserX : kUserY, [&] { return Rename(itsJournal, aside); }), 0);
                EXPECT_EQ(OpensAndSaves(kUserY, opened, "y").toStdString(), std::string(c.rows) + ",y | ok");
            }
            for (const QString& name : QStringList{backup, working, another, stopped, copied, aside, copied + QStringLiteral("-journal")})
                Unlink(name);
            Unlink(journal);
            ASSERT_EQ(Rename(stopped + QStringLiteral(".before"), path), 0);
            reset();
        }
    }
}

// In a folder where everyone may make files, a user who may not write the database puts a file at its
// journal's name: a journal of that user's own database, left hot, or an empty file that everyone may
// write. No member's open undoes it into the database, no save writes into it: each is refused, naming
// the file and who may remove it; once it went, the members go on.
TEST_F(JournalTest, OnlyAJournalOfAUserWhoMayWriteTheDatabaseIsUsed)
{
    const QString theirs = file(QStringLiteral("theirs.mdb"));
    const auto refusal = [&] {
        return Refused(QStringLiteral("'%1' belongs to the user 61003, who may not write the database '%2': the "
                                      "program neither undoes it into the database nor saves through it. In this "
                                      "folder only the user 61003 or the folder's owner, the user root, may remove "
                                      "it: ask one of them to remove it, and try again.")
                           .arg(journal, path));
    };
    share(01777);
    ASSERT_TRUE(SetOwner(path, kUserX.uid, kSharedGroup, 0660));
    const QByteArray before = Bytes(path);
    struct Planted {
        const char* what;
        std::function<void()> plant;
    };
    const Planted planted[] = {
        {"a hot journal of that user's own database",
         [&] {
             {
                 auto made = Database::create(theirs);
                 made->execute(QStringLiteral("CREATE TABLE t (a TEXT UNIQUE)"));
                 made->execute(QStringLiteral("INSERT INTO t VALUES ('saved')"));
             }
             ASSERT_TRUE(SetOwner(theirs, kOutsider.uid, kOutsider.gid, 0644));
             KillOnceTheHeaderIsWritten(kOutsider, theirs);
             ASSERT_EQ(AsUser(kOutsider, [&] { return Rename(theirs + QStringLiteral("-journal"), journal); }), 0);
         }},
        {"an empty file that everyone may write",
         [&] {
             ASSERT_EQ(AsUser(kOutsider,
                              [&] {
                                  const int fd = ::open(QFile::encodeName(journal).constData(), O_CREAT | O_WRONLY, 0666);
                                  return fd < 0 ? -1 : (::fchmod(fd, 0666), ::close(fd));
                              }),
                       0);
         }},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.what);
        p.plant();
        const QByteArray plantedBytes = Bytes(journal);
        EXPECT_EQ(OpensAndSaves(kUserY, path, "y1").toStdString(), refusal());
        EXPECT_EQ(OpensAndSaves(kUserX, path, "x1").toStdString(), refusal());
        EXPECT_EQ(Bytes(path), before) << "undone into the database";
        EXPECT_EQ(Bytes(journal), plantedBytes) << "written by a save";
        ASSERT_EQ(AsUser(kOutsider, [&] { return Unlink(journal); }), 0);
        Unlink(theirs);
    }
    EXPECT_EQ(OpensAndSaves(kUserY, path, "y1").toStdString(), "saved,y1 | ok");
}

// The user X's save is killed, and a member copies the database beside a second name of its journal (a
// copy of the folder made with links and copies). The copy's opener undoes nothing into the copy and
// leaves the journal as it is; the team's database is undone all the same.
TEST_F(JournalTest, AJournalOfSeveralNamesIsUndoneOnlyIntoTheFileItWasMadeFor)
{
    const QString copied = file(QStringLiteral("y/test.mdb"));
    const QString second = copied + QStringLiteral("-journal");
    for (const mode_t folderMode : {mode_t(02770), mode_t(01770)}) {
        SCOPED_TRACE(QString::number(folderMode, 8).toStdString());
        share(folderMode);
        ASSERT_TRUE(SetOwner(file(QStringLiteral("y")), kUserY.uid, kSharedGroup, 0770));
        KillOnceTheHeaderIsWritten(kUserX, path);
        CopyAsTheTeams(path, copied);
        ASSERT_EQ(AsUser(kUserY, [&] { return Link(journal, second); }), 0);
        const QByteArray held = Bytes(journal);
        EXPECT_EQ(OpensAndSaves(kUserY, copied, "y1").toStdString(),
                  Refused(QStringLiteral("'%1' is a second name (hard link) of the journal of a save that a program "
                                         "did not finish in another file, of which the database '%2' is a copy. The "
                                         "program undoes that save only into the file it was made for, under that "
                                         "file's own name. Do not remove the journal's other name. Put a copy of the "
                                         "database from before the save at '%2', or copy that file again once it was "
                                         "opened, which undoes the save; then remove this name of the journal, and "
                                         "try again.")
                              .arg(second, copied)));
        EXPECT_EQ(Bytes(journal), held) << "emptied or written by the copy's opener";
        // Undone into the team's database; with the sticky bit the user X's journal stays, emptied, and no
        // save is made in it while it has two names.
        if (folderMode & S_ISVTX) {
            EXPECT_EQ(OpensAndSaves(kUserY, path, "y2").toStdString(),
                      Refused(QStringLiteral("'%1' is a second name (hard link) of another file, which the program "
                                             "does not use in its place: another user may have put it there. %2, "
                                             "and try again.")
                                  .arg(journal, WhoRemoves(folderMode, {}))));
            EXPECT_EQ(OpensToRead(kUserY, path).toStdString(), "saved | ok");
        } else {
            EXPECT_EQ(OpensAndSaves(kUserY, path, "y2").toStdString(), "saved,y2 | ok");
        }
        EXPECT_EQ(SizeOf(second), 0) << "its other name keeps the undoing of a save that is over";
        ASSERT_EQ(Unlink(second), 0);
        ASSERT_EQ(Unlink(copied), 0);
        reset();
    }
}

// The user X saves; meanwhile another database is put at its name, and the user Y saves in that one. Y's
// save does not take X's journal: it waits, then is refused, and X's journal stays X's. Once X's save is
// over, Y saves. X's journal removed by another program ends X's save as surely: stored, and said to
// have gone into a replaced file where the database was replaced meanwhile.
TEST_F(JournalTest, ASaveNeverSharesItsJournalWithAnother)
{
    const QString another = file(QStringLiteral("another.mdb"));
    const auto savesInX = [&](const char* row) {
        return std::make_unique<OtherUsersProgram>(kUserX, 022, [this, row](OtherUsersProgram& me) {
            try {
                auto mine = Database::open(path);
                Workspace workspace(mine);
                TransactionGuard transaction(workspace);
                mine->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QString::fromLatin1(row)});
                me.say("saving");
                me.hear();
                transaction.commit();
                me.say("stored");
            } catch (const Error& e) {
                me.say(e.what());
            }
        });
    };
    const auto anotherAtTheName = [&] {
        {
            auto made = Database::create(another);
            made->execute(QStringLiteral("CREATE TABLE t (a TEXT UNIQUE)"));
            made->execute(QStringLiteral("INSERT INTO t VALUES ('another')"));
        }
        ASSERT_TRUE(SetOwner(another, kUserX.uid, kSharedGroup, 0660));
        ASSERT_EQ(Rename(another, path), 0);
    };
    share(02770);
    auto x = savesInX("x1");
    ASSERT_EQ(x->heard(), "saving");
    const QByteArray held = Bytes(journal);
    anotherAtTheName();
    EXPECT_EQ(OpensAndSaves(kUserY, path, "y1").toStdString(),
              Refused(QStringLiteral("'%1' is the journal of a save that another program is making in the file that "
                                     "lay at the name of the database '%2' before the file there now took its place. "
                                     "Two saves never share a journal: try again in a moment, once that save is over.")
                          .arg(journal, path)));
    EXPECT_EQ(Bytes(journal), held);
    x->tell("commit");
    EXPECT_EQ(x->heard(), "stored");
    x.reset();
    EXPECT_EQ(OpensAndSaves(kUserY, path, "y1").toStdString(), "another,y1 | ok");

    // Its journal removed by another program: stored all the same.
    x = savesInX("x2");
    ASSERT_EQ(x->heard(), "saving");
    ASSERT_EQ(Unlink(journal), 0);
    x->tell("commit");
    EXPECT_EQ(x->heard(), "stored");
    x.reset();
    EXPECT_EQ(OpensToRead(kUserY, path).toStdString(), "another,y1,x2 | ok");

    // The database replaced too: the save went into the file that another took the place of.
    x = savesInX("x3");
    ASSERT_EQ(x->heard(), "saving");
    anotherAtTheName();
    ASSERT_EQ(Unlink(journal), 0);
    x->tell("commit");
    EXPECT_EQ(x->heard().toStdString(),
              "3027: The database file " + path.toStdString() +
                  " was replaced by another file while the program had it open: nothing more can be saved in the file "
                  "it opened. Open the database again to work with the file now under its name.");
}
