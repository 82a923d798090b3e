#include "DbFixture.h"
#include "KilledSave.h"
#include "platform/db/Workspace.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel::db;
using namespace quorvel::test;

namespace {

const mode_t kTeamFolders[] = {0770, 02770, 01770, 03770};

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

QString MadeForAnotherFile(const QString& journal, mode_t folderMode)
{
    return QStringLiteral("'%1' holds the undoing of a save in another file than the database '%2' that lies there "
                          "now: that file was put at its name (moved or copied there) while a program saved in the "
                          "earlier one, or after a program was stopped in a save. The program does not undo that "
                          "save in this file, which it would damage. Try again in a moment: a program that still "
                          "saves in the earlier file removes it as it ends. If the database there was copied "
                          "together with this journal, it holds part of that save: put a copy from before the save "
                          "in its place. Otherwise the journal is to go. %3, and try again.")
        .arg(journal, journal.chopped(8), WhoRemoves(folderMode, QStringLiteral("Move it elsewhere")));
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
        EXPECT_EQ(OpensAndSaves(kUserY, path, row).toStdString(), Refused(MadeForAnotherFile(journal, folderMode)));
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
        EXPECT_EQ(OpensAndSaves(kUserY, path, "y1").toStdString(),
                  Refused(QStringLiteral("The file %1 has 2 hard links (names of one file): programs that open it "
                                         "under different names do not see each other, and a save under one name "
                                         "could undo what was saved under another. Copy it to a file of its own and "
                                         "use that copy.")
                              .arg(path)));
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
