#include "platform/sys/SafeWrite.h"
#include "platform/sys/SharedFolder.h"
#include "support/Planted.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;
using namespace quorvel::sys;
using test::Planted;

namespace {

class SharedFolderTest : public test::TempFolderTest {
protected:
    QString own = temp.filePath(QStringLiteral("own.txt")); // a file of the user's own, elsewhere
    QString at = temp.filePath(QStringLiteral("shared/.Quorvel.mdb.name"));

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(temp.filePath(QStringLiteral("shared"))));
        test::WriteOwn(own);
    }
    void expectOwnUnchanged()
    {
        EXPECT_EQ(test::FileBytes(own), "mine");
        EXPECT_EQ(test::StatOf(own).st_mode & 07777, 0600u);
    }
};

// Whatever another member put at a name: opened for reading, writing, emptying or making, it is refused
// at once with what it is (the user's own file unchanged, nothing waited for); not removed; a folder
// there of that name is never entered through a link.
TEST_F(SharedFolderTest, WhatAnotherMemberPutAtANameIsRefusedAndLeftAsItIs)
{
    const Folder folder = Folder::holding(at);
    const QString name = QStringLiteral(".Quorvel.mdb.name");
    for (const Planted planted : test::kEveryPlanted) {
        SCOPED_TRACE(test::PlantedIs(planted).toStdString());
        test::Plant(planted, at, own);
        for (const int flags : {O_RDONLY, O_RDWR, O_WRONLY | O_TRUNC, O_RDWR | O_CREAT, O_WRONLY | O_CREAT | O_EXCL}) {
            EXPECT_LT(folder.open(name, flags, 0666), 0);
            EXPECT_NE(errno, ENOENT);
        }
        try {
            folder.openOrRaise(name, O_WRONLY | O_CREAT | O_TRUNC);
            ADD_FAILURE() << "opened";
        } catch (const InTheWay& e) {
            EXPECT_EQ(e.description(), QStringLiteral("'%1' is %2, which the program does not use in its place: another "
                                                      "user may have put it there. Remove it or move it elsewhere, "
                                                      "and try again.")
                                           .arg(at, test::PlantedIs(planted)));
        }
        EXPECT_FALSE(folder.remove(name));
        EXPECT_THROW(folder.plainFileAt(name), InTheWay);
        if (planted != Planted::Folder) {
            EXPECT_THROW(folder.sub(name, own), InTheWay);
        }
        expectOwnUnchanged();
        test::Unplant(at);
    }
    // A link to a folder of the user's own is not a folder of the shared one.
    const QString ownFolder = temp.filePath(QStringLiteral("private"));
    ASSERT_TRUE(QDir().mkpath(ownFolder));
    ASSERT_TRUE(QFile::link(ownFolder, at));
    EXPECT_THROW(folder.sub(name, own), InTheWay);
    EXPECT_THROW(folder.existing(name), InTheWay);
    EXPECT_EQ(QDir(ownFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// The safe write's markers, another member's: a note or a kept file counts only as a plain file of the
// user's own; what lies at such a name is never written, renamed over the target or followed, and a
// write that needs the name is refused. A plain note of another user's never removes the target.
TEST_F(SharedFolderTest, TheSafeWritesMarkersCountOnlyAsTheUsersOwnPlainFiles)
{
    const QString target = temp.filePath(QStringLiteral("shared/Quorvel.log"));
    const auto putTarget = [&] {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("before");
    };
    for (const char* marker : {".Quorvel.log.part", ".Quorvel.log.keep", ".Quorvel.log.none"})
        for (const Planted planted : test::kEveryPlanted) {
            SCOPED_TRACE(std::string(marker) + ", " + test::PlantedIs(planted).toStdString());
            putTarget();
            const QString markerPath = temp.filePath(QStringLiteral("shared/") + QLatin1String(marker));
            test::Plant(planted, markerPath, own);
            SafeWrite::undoKilledRun(target);
            EXPECT_EQ(test::FileBytes(target), "before");
            try {
                SafeWrite write(target);
                const int fd = write.create();
                ASSERT_EQ(::write(fd, "after", 5), 5);
                write.commit();
                EXPECT_EQ(test::FileBytes(target), "after");
            } catch (const InTheWay& e) {
                EXPECT_TRUE(e.description().startsWith(QStringLiteral("'%1' is ").arg(markerPath)))
                    << e.description().toStdString();
                EXPECT_EQ(test::FileBytes(target), "before");
            }
            expectOwnUnchanged();
            EXPECT_TRUE(QFileInfo::exists(markerPath) || QFileInfo(markerPath).isSymLink()) << "left as it is";
            test::Unplant(markerPath);
        }
    if (::geteuid() != 0)
        return;
    // A plain note of another user's, as a killed run of this user's would leave it.
    putTarget();
    const QString note = temp.filePath(QStringLiteral("shared/.Quorvel.log.none"));
    QFile(note).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chown(QFile::encodeName(note).constData(), 61002, 61002), 0);
    SafeWrite::undoKilledRun(target);
    EXPECT_EQ(test::FileBytes(target), "before");
}

} // namespace
