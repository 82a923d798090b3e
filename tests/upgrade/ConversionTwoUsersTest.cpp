#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "support/OtherUser.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "support/TestSession.h"
#include "upgrade/Conversion.h"
#include "upgrade/LegacySource.h"

#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// Two users of one group share a legacy file in a folder of that group, with the folder's setgid bit
// and without. While the other user's program has the file open, its conversion is refused as a file
// in use, and the file stays as it was.
TEST(TwoUsers, AConversionIsRefusedWhileAnotherUsersProgramHasTheFileOpen)
{
    if (!RunsAsRoot())
        GTEST_SKIP() << "needs other users: run as root";
    for (const bool setgid : {false, true}) {
        SCOPED_TRACE(setgid ? "setgid folder" : "folder without setgid");
        TestDatabase installation;
        const QString path = installation.filePath(QStringLiteral("Spir.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_TEST_DATA "/legacy/nwind.mdb"), path));
        ASSERT_TRUE(SetOwner(installation.folder(), 0, kSharedGroup, setgid ? 02770 : 0770));
        ASSERT_TRUE(SetOwner(path, 0, kSharedGroup, 0660));
        const auto reset = qScopeGuard([] { ResetSession(); });
        cdata().dbCurrent = db::Database::open(path);

        OtherUsersProgram other(kUserY, 022, [&](OtherUsersProgram& me) {
            try {
                const auto mine = db::Database::open(path);
                me.say(mine->isLegacy() ? "open" : "not legacy");
                me.hear();
            } catch (const std::exception& e) {
                me.say(QByteArray("error ") + e.what());
            }
        });
        ASSERT_EQ(other.heard(), "open");
        const QByteArray before = FileBytes(path);
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Error: The database is opened by another user or program\r\n"
                                            "Conversion aborted"),
                             ui::vbCritical, ui::vbOK);
        EXPECT_EQ(ConvertInPlace(path, [](const QString&, QString&, QByteArray&) { return true; }), 0);
        dialogs.verify();
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("_old")));
        other.tell("close");
        EXPECT_TRUE(other.finish());
    }
}

// The log of a conversion that another user's program tried before, which this user may not write,
// takes this conversion's lines in its place: the conversion goes on, where it failed as a file that
// cannot be written before it began.
TEST(TwoUsers, AConversionWritesItsLogInPlaceOfOneAnotherUserLeft)
{
    if (!RunsAsRoot())
        GTEST_SKIP() << "needs other users: run as root";
    TestDatabase installation;
    ASSERT_TRUE(SetOwner(installation.folder(), 0, kSharedGroup, 0770));
    const QString target = installation.filePath(QStringLiteral("Spir.mdb.TemporaryDB"));
    ASSERT_TRUE(QFile::copy(installation.filePath(QStringLiteral("Quorvel_S.MDB")), target));
    ASSERT_TRUE(SetOwner(target, 0, kSharedGroup, 0660));
    const QString log = ConversionLogPath(target);
    {
        QFile left(log);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("Starting conversion at an earlier time\r\n");
    }
    ASSERT_TRUE(SetOwner(log, kUserX.uid, kUserX.gid, 0644));

    OtherUsersProgram other(kUserY, 022, [&](OtherUsersProgram& me) {
        try {
            QString failure;
            const bool converted =
                ConvertFrom(*DatabaseSource(db::Database::open(installation.path(), true)), target, &failure);
            me.say(converted ? QByteArray("converted") : failure.toUtf8());
        } catch (const std::exception& e) {
            me.say(QByteArray("error ") + e.what());
        }
    });
    EXPECT_EQ(other.heard().toStdString(), "converted");
    EXPECT_TRUE(other.finish());
    const QString written = QString::fromLatin1(FileBytes(log));
    EXPECT_TRUE(written.contains(QStringLiteral("Target database: ") + target)) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("an earlier time")));
}

} // namespace
} // namespace quorvel::test
