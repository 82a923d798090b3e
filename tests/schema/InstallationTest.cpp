/*
 * Runs the installation of a data folder twice over: once where nothing exists, and once where the
 * user already has a database and a stored location. Missing files are made and returned by path,
 * and the Location setting is filled in, but what is already there stays as it is. The setting
 * lives outside the temporary folder, so each test puts it into a known state before installing.
 */
#include "schema/Installation.h"
#include "platform/sys/Settings.h"
#include "schema/NewDatabase.h"
#include "schema/Workgroup.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

const QString Section = QStringLiteral("Database Supplier V600");
const QString Key = QStringLiteral("Location");

class InstallationTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    // Declared after temp because its initial value is a path inside that folder; members are
    // initialized in order of declaration.
    QString data = temp.filePath("data");
};

TEST_F(InstallationTest, MakesTheFilesOfAnEmptyFolderAndPointsTheSettingsAtTheDatabase)
{
    // A location left from earlier would be kept, and the new database path would never be stored.
    sys::DeleteSetting(Section);
    const QStringList made = InstallDataFolder(data);
    const QString database = QDir(data).filePath(InstalledDatabaseFileName());
    EXPECT_EQ(made, (QStringList{database, QDir(data).filePath(WorkgroupFileName()),
                                 QDir(data).filePath(TemplateDatabaseFileName())}));
    EXPECT_EQ(sys::GetSetting(Section, Key), database);
    EXPECT_EQ(VerifyWorkgroupLogon(QDir(data).filePath(WorkgroupFileName()), DefaultWorkgroupAccount().user,
                                   DefaultWorkgroupAccount().password),
              WorkgroupLogon::Accepted);
    // A second run finds everything in place.
    EXPECT_TRUE(InstallDataFolder(data).isEmpty());
}

TEST_F(InstallationTest, NeverTouchesAnExistingDatabaseOrLocation)
{
    ASSERT_TRUE(QDir().mkpath(data));
    const QString database = QDir(data).filePath(InstalledDatabaseFileName());
    QFile own(database);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    // These bytes are no valid database, so any attempt to open, upgrade or replace the file would
    // show.
    own.write("the user's data");
    own.close();
    sys::SaveSetting(Section, Key, "/elsewhere/Spir.mdb");

    // Only the workgroup file and the template are made, as the database is already present.
    EXPECT_EQ(InstallDataFolder(data).size(), 2);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("the user's data"));
    EXPECT_EQ(sys::GetSetting(Section, Key), QStringLiteral("/elsewhere/Spir.mdb"));
}

} // namespace
