#include "platform/sys/SafeWrite.h"
#include "platform/runtime/Error.h"
#include "platform/sys/TextFile.h"
#include "support/ErrorNumber.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

using namespace quorvel;
using namespace quorvel::sys;
using quorvel::test::errorNumberOf;

namespace {

class SafeWriteTest : public test::TempFolderTest {
protected:
    QString target = temp.filePath(QStringLiteral("S12.asc"));

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Every name in the folder, hidden ones included.
    QStringList names() const
    {
        return QDir(temp.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    static void write(const SafeWrite& safe, const QString& line)
    {
        TextFileWriter file(safe.path());
        file.print(line);
        file.close();
    }
};

TEST_F(SafeWriteTest, CommittedFileTakesTheTargetsPlaceAndItsPermissions)
{
    for (const bool hadTarget : {false, true}) {
        if (hadTarget) {
            put(target, "old\r\n");
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        }
        {
            SafeWrite safe(target);
            EXPECT_EQ(QFileInfo(safe.path()).absolutePath(), QFileInfo(target).absolutePath());
            write(safe, QStringLiteral("new"));
            EXPECT_EQ(contents(target), hadTarget ? QByteArray("old\r\n") : QByteArray("<missing>"));
            safe.place();
            EXPECT_EQ(contents(target), QByteArray("new\r\n"));
            safe.commit();
        }
        EXPECT_EQ(contents(target), QByteArray("new\r\n"));
        EXPECT_EQ(names(), QStringList{QStringLiteral("S12.asc")});
        if (hadTarget) {
            EXPECT_EQ(QFile::permissions(target),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);
        }
        QFile::remove(target);
    }
}

TEST_F(SafeWriteTest, WithoutCommitTheTargetHoldsWhatItHeldBefore)
{
    // Failing before the file is complete, after it is placed, and with or without an earlier file.
    for (const bool hadTarget : {false, true})
        for (const bool placed : {false, true}) {
            if (hadTarget)
                put(target, "old\r\n");
            {
                SafeWrite safe(target);
                write(safe, QStringLiteral("new"));
                if (placed)
                    safe.place(QFile::ReadOwner);
            }
            EXPECT_EQ(contents(target), hadTarget ? QByteArray("old\r\n") : QByteArray("<missing>"));
            EXPECT_EQ(names(), hadTarget ? QStringList{QStringLiteral("S12.asc")} : QStringList{});
            QFile::remove(target);
        }
}

TEST_F(SafeWriteTest, NextWriteRemovesWhatAKilledRunLeft)
{
    put(target, "old\r\n");
    put(temp.filePath(QStringLiteral(".S12.asc.part")), "half a fi");
    put(temp.filePath(QStringLiteral(".S12.asc.keep")), "older\r\n");
    put(temp.filePath(QStringLiteral(".other.asc.part")), "another target's");
    {
        SafeWrite safe(target);
        EXPECT_EQ(names(), (QStringList{QStringLiteral(".other.asc.part"), QStringLiteral("S12.asc")}));
        write(safe, QStringLiteral("new"));
        safe.commit();
    }
    EXPECT_EQ(contents(target), QByteArray("new\r\n"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral(".other.asc.part"), QStringLiteral("S12.asc")}));
}

TEST_F(SafeWriteTest, PlacingFailsWithoutAWrittenFileOrIntoAMissingFolder)
{
    put(target, "old\r\n");
    SafeWrite unwritten(target);
    EXPECT_EQ(errorNumberOf([&] { unwritten.commit(); }), runtime::Error::PathFileAccessError);
    EXPECT_EQ(contents(target), QByteArray("old\r\n"));

    SafeWrite missing(temp.filePath(QStringLiteral("no/S12.asc")));
    EXPECT_EQ(errorNumberOf([&] { TextFileWriter file(missing.path()); }), runtime::Error::PathNotFound);
}

} // namespace
