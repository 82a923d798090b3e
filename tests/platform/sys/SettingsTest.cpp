/*
 * Saves, reads and deletes settings through the real store and checks what comes back, including
 * the bytes of the file behind it. The tests on the fixture work in a temporary folder that the
 * settings are redirected to, so each builds the store it needs and the user's own stays
 * untouched. Section and key names are matched without regard to case, while values must return
 * exactly. The last test makes the temporary folder itself, to see the redirection begin and end
 * with that object's lifetime.
 */
#include "platform/sys/Settings.h"
#include "platform/runtime/Error.h"
#include "platform/sys/WorkFolder.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace quorvel;
using namespace quorvel::sys;
using quorvel::test::TempFolderTest;

using SettingsTest = TempFolderTest;

TEST_F(SettingsTest, ValuesComeBackUnderAnyCaseOfTheNames)
{
    // The "Odd" rows hold text that an ini file could take for syntax: list commas, a leading @ as
    // Qt marks encoded types, comment signs, quotes and a backslash.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Position", "Top", "1440"},
        {"Database Supplier V600", "Location", "/data/Quorvel Supplier/Quorvel.mdb"},
        {"Last Import Logfile", "Path", "/data/S4711_20240131093015.asc.log"},
        {"Odd", "Comma", "a, b"},
        {"Odd", "At", "@Variant(x)"},
        {"Odd", "Signs", "=;#[x]\\\"q\""},
        {"Odd", "Empty", ""},
        {"Odd", "Accents", "Café €"},
    };
    // All rows are saved before the first is read, so a save that dropped an earlier key of the
    // same section would show.
    for (const auto& c : cases)
        SaveSetting(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value));
    for (const auto& c : cases) {
        const QString section = QString::fromUtf8(c.section);
        const QString key = QString::fromUtf8(c.key);
        // The default differs from every value in the table, so the "Empty" row passes only if a
        // stored empty value is told apart from a missing key.
        EXPECT_EQ(GetSetting(section, key, QStringLiteral("none")), QString::fromUtf8(c.value)) << c.key;
        EXPECT_EQ(GetSetting(section.toUpper(), key.toLower(), QStringLiteral("none")), QString::fromUtf8(c.value))
            << c.key;
    }
    EXPECT_EQ(GetSetting(QStringLiteral("Position"), QStringLiteral("Left"), QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(GetSetting(QStringLiteral("Nowhere"), QStringLiteral("Top")), QString());
    EXPECT_TRUE(QFileInfo(settingsFile()).absoluteFilePath().startsWith(temp.path()));
}

TEST_F(SettingsTest, SavingUnderAnotherCaseReplacesTheValue)
{
    SaveSetting(QStringLiteral("Position"), QStringLiteral("Top"), QStringLiteral("1"));
    SaveSetting(QStringLiteral("POSITION"), QStringLiteral("TOP"), QStringLiteral("2"));
    EXPECT_EQ(GetSetting(QStringLiteral("position"), QStringLiteral("top")), QStringLiteral("2"));

    // GetSetting would not reveal a stale duplicate, so the raw text is counted. A second section
    // [POSITION] with TOP=2 would escape the first count, which heeds case, but make the second
    // one 2.
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ini = file.readAll();
    EXPECT_EQ(ini.count("[Position]"), 1);
    EXPECT_EQ(ini.toLower().count("top="), 1);
}

TEST_F(SettingsTest, ReadsAStoreWrittenWithOtherCase)
{
    QDir().mkpath(settingsFolder());
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[POSITION]\nTOP=5\nLeft=3000,5\nWidth=1,2,3\n");
    // Closing flushes the buffered text, which GetSetting has to find on disk.
    file.close();
    EXPECT_EQ(GetSetting(QStringLiteral("Position"), QStringLiteral("Top")), QStringLiteral("5"));
    // A comma in a value written by hand is part of the text, not a list.
    EXPECT_EQ(GetSetting(QStringLiteral("Position"), QStringLiteral("Left")), QStringLiteral("3000,5"));
    EXPECT_EQ(GetSetting(QStringLiteral("Position"), QStringLiteral("Width")), QStringLiteral("1,2,3"));
}

TEST_F(SettingsTest, DeletesAKeyOrASection)
{
    SaveSetting(QStringLiteral("Position"), QStringLiteral("Top"), QStringLiteral("1"));
    SaveSetting(QStringLiteral("Position"), QStringLiteral("Left"), QStringLiteral("2"));
    SaveSetting(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("3"));

    DeleteSetting(QStringLiteral("POSITION"), QStringLiteral("top"));
    EXPECT_EQ(GetSetting(QStringLiteral("Position"), QStringLiteral("Top"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(GetSetting(QStringLiteral("Position"), QStringLiteral("Left")), QStringLiteral("2"));

    // Without a key the whole section goes, here with "Left" still in it.
    DeleteSetting(QStringLiteral("position"));
    EXPECT_EQ(GetSetting(QStringLiteral("Position"), QStringLiteral("Left"), QStringLiteral("-")), QStringLiteral("-"));
    // Deleting a missing name or an empty section is no error, and must not clear the rest of the
    // store.
    DeleteSetting(QStringLiteral("Missing"), QStringLiteral("Key"));
    DeleteSetting(QString());
    EXPECT_EQ(GetSetting(QStringLiteral("Other"), QStringLiteral("Key")), QStringLiteral("3"));
}

TEST_F(SettingsTest, AStoreThatCannotBeWrittenIsAnError)
{
    SaveSetting(QStringLiteral("Position"), QStringLiteral("Top"), QStringLiteral("1"));
    // The file has to go first, as mkpath cannot make a folder where a file exists.
    QFile::remove(settingsFile());
    QDir().mkpath(settingsFile()); // a folder where the file should be
    EXPECT_THROW(SaveSetting(QStringLiteral("Position"), QStringLiteral("Top"), QStringLiteral("2")), runtime::Error);
}

TEST(TempFolder, RedirectsAndGivesBackTheFolders)
{
    const QString settingsBefore = settingsFolder();
    const QString tempBefore = tempFolder();
    const QString cacheBefore = cacheFolder();
    QString inside;
    {
        test::TempFolder folder;
        inside = folder.path();
        EXPECT_TRUE(settingsFolder().startsWith(inside));
        EXPECT_TRUE(tempFolder().startsWith(inside));
        EXPECT_TRUE(workFolder().startsWith(inside));
        QFile file(folder.filePath(QStringLiteral("locked.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // A read-only file inside must not stop the folder from being removed at the end of this
        // scope.
        QFile::setPermissions(file.fileName(), QFile::ReadOwner);
    }
    EXPECT_EQ(settingsFolder(), settingsBefore);
    EXPECT_EQ(tempFolder(), tempBefore);
    EXPECT_EQ(cacheFolder(), cacheBefore);
    EXPECT_FALSE(QFileInfo::exists(inside));
}
