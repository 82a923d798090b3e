/*
 * Creates workgroup files on disk and tries logons against them, one accepted or refused outcome
 * at a time. The fixture gives a test its own temporary folder, a path in it where no file exists
 * yet, and the default account, so a test that wants a logon accepted has to create the file
 * first. The last test works without a file and reads the account from the settings store.
 */
#include "schema/Workgroup.h"
#include "platform/sys/Settings.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

class WorkgroupTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Uses dir, so it must stay declared after it: members are initialised in declaration order.
    QString path = dir.filePath(WorkgroupFileName());
    const WorkgroupAccount account = DefaultWorkgroupAccount();
};

TEST_F(WorkgroupTest, ChecksALogonAgainstTheAccountOfTheFile)
{
    ASSERT_TRUE(CreateWorkgroupFile(path, account));
    struct Case {
        QString user, password;
        WorkgroupLogon expected;
    };
    // The user name matches in upper case too, while the password must match exactly; a null
    // password and another user are refused.
    const Case cases[] = {
        {account.user, account.password, WorkgroupLogon::Accepted},
        {account.user.toUpper(), account.password, WorkgroupLogon::Accepted},
        {account.user, account.password.toUpper(), WorkgroupLogon::Refused},
        {account.user, QString(), WorkgroupLogon::Refused},
        {QStringLiteral("Admin"), account.password, WorkgroupLogon::Refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerifyWorkgroupLogon(path, c.user, c.password), c.expected) << c.user.toStdString();
}

TEST_F(WorkgroupTest, KeepsNoPasswordInTheClearAndSaltsEachFile)
{
    const QString other = dir.filePath("other.mdw");
    ASSERT_TRUE(CreateWorkgroupFile(path, account));
    ASSERT_TRUE(CreateWorkgroupFile(other, account));
    QFile a(path), b(other);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray first = a.readAll();
    EXPECT_FALSE(first.contains(account.password.toUtf8()));
    EXPECT_TRUE(first.contains(account.user.toUtf8()));
    // Both files hold the same account, so the bytes can differ only through something that varies
    // per file.
    EXPECT_NE(first, b.readAll());
}

TEST_F(WorkgroupTest, RefusesToOverwriteAFile)
{
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    // Closing flushes the buffered text, so the refused create meets a file with content.
    existing.close();
    QString error;
    EXPECT_FALSE(CreateWorkgroupFile(path, account, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
}

TEST_F(WorkgroupTest, AMissingOrForeignFileCannotBeUsed)
{
    EXPECT_EQ(VerifyWorkgroupLogon(path, account.user, account.password), WorkgroupLogon::FileUnusable);
    QFile foreign(path);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("Standard Jet DB\n");
    foreign.close();
    EXPECT_EQ(VerifyWorkgroupLogon(path, account.user, account.password), WorkgroupLogon::FileUnusable);
}

TEST(WorkgroupSettings, TheLogonAccountIsASettingWithTheInstallationsAccountAsDefault)
{
    test::TempFolder temp; // for its settings store
    const WorkgroupAccount defaults = DefaultWorkgroupAccount();
    EXPECT_EQ(ConfiguredWorkgroupAccount().user, defaults.user);
    EXPECT_EQ(ConfiguredWorkgroupAccount().password, defaults.password);
    // Just the user is saved: the password still falls back to its default on its own.
    sys::SaveSetting("Workgroup", "User", "Operator");
    EXPECT_EQ(ConfiguredWorkgroupAccount().user, QStringLiteral("Operator"));
    EXPECT_EQ(ConfiguredWorkgroupAccount().password, defaults.password);
}

} // namespace
