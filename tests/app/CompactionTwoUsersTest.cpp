#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/ui/Dialogs.h"
#include "support/MainWindowClicks.h"
#include "support/OtherUser.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "support/TestSession.h"

#include <QFile>
#include <QScopeGuard>

#include <sys/stat.h>

namespace quorvel::test {
namespace {

constexpr int kFirstRow = 1000;

// The other user's program: it opens the database and saves one company after another, each in a
// transaction of its own as a window's OK stores it, and says the number of each; told to stop, it
// saves one more and closes the database ("closed").
void SavesOneRowAfterAnother(OtherUsersProgram& me, const QString& path)
{
    try {
        const auto database = db::Database::open(path);
        db::Workspace workspace(database);
        for (int n = kFirstRow, last = 0; !last; ++n) {
            last = me.told();
            db::TransactionGuard transaction(workspace);
            database->execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) VALUES (?, 'saved by y')"), {n});
            transaction.commit();
            me.say(QByteArray::number(n));
        }
        database->close();
        me.say("closed");
    } catch (const std::exception& e) {
        me.say(QByteArray("error ") + e.what());
    }
}

// Two users of one group share a database in a folder of that group, with the folder's setgid bit and
// without. While the other user's program has the database open and saves, Tools > Compact and repair
// database is refused as a file in use; every row that program saved, before and after, is in the
// file, which keeps its mode and group, and this program's session goes on.
TEST(TwoUsers, ACompactionIsRefusedWhileAnotherUsersProgramHasTheDatabaseOpen)
{
    if (!RunsAsRoot())
        GTEST_SKIP() << "needs other users: run as root";
    for (const bool setgid : {false, true}) {
        SCOPED_TRACE(setgid ? "setgid folder" : "folder without setgid");
        TestDatabase shared;
        ASSERT_TRUE(SetOwner(shared.folder(), 0, kSharedGroup, setgid ? 02770 : 0770));
        ASSERT_TRUE(SetOwner(shared.path(), 0, kSharedGroup, 0660));
        ResetSession();
        const auto reset = qScopeGuard([] { ResetSession(); });
        ASSERT_TRUE(OpenDB(shared.path(), true));
        cdata().strDbName = shared.path();

        OtherUsersProgram other(kUserY, 022,
                                [&](OtherUsersProgram& me) { SavesOneRowAfterAnother(me, shared.path()); });
        QList<QByteArray> said{other.heard()};
        ASSERT_EQ(said.first(), QByteArray::number(kFirstRow));
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Selected database is read only"), ui::vbInformation, ui::vbOK);
        CompactWithTheMenu(shared.path());
        dialogs.verify();

        other.tell("stop");
        while (!said.last().isEmpty() && said.last() != "closed" && !said.last().startsWith("error"))
            said << other.heard();
        EXPECT_TRUE(other.finish());
        EXPECT_EQ(said.last(), "closed") << said.join('\n').toStdString();
        const auto file = db::Database::open(shared.path());
        EXPECT_EQ(CountRows(*file, QStringLiteral("COMPANY WHERE Name = 'saved by y'")), said.size() - 1);
        struct stat kept {};
        ASSERT_EQ(::stat(QFile::encodeName(shared.path()).constData(), &kept), 0);
        EXPECT_EQ(kept.st_mode & 07777, mode_t(0660));
        EXPECT_EQ(kept.st_gid, kSharedGroup);
        cdata().dbCurrent->execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) VALUES (99, 'mine')"));
        EXPECT_EQ(CountRows(*file, QStringLiteral("COMPANY WHERE COMPANYID = 99")), 1);
    }
}

} // namespace
} // namespace quorvel::test
