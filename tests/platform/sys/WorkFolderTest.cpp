#include "platform/sys/WorkFolder.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel::sys;
using quorvel::test::TempFolder;

namespace {

// What lstat tells of a path: the entry itself, a link not followed.
struct Entry {
    bool exists = false;
    bool link = false;
    bool folder = false;
    uid_t owner = 0;
    mode_t mode = 0; // the permission bits
    bool operator==(const Entry&) const = default;
};

Entry entry(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, S_ISLNK(info.st_mode), S_ISDIR(info.st_mode), info.st_uid, mode_t(info.st_mode & 07777)};
}

void expectPrivateFolder(const QString& path)
{
    const Entry e = entry(path);
    EXPECT_TRUE(e.folder) << path.toStdString();
    EXPECT_FALSE(e.link);
    EXPECT_EQ(e.owner, ::geteuid());
    EXPECT_EQ(e.mode, mode_t(0700));
}

// Makes the folder Quorvel (mode 0700) and, when asked for, its Temp, with this mode.
bool makeFolder(const QString& path, mode_t mode)
{
    if (path.endsWith(QLatin1String("/Temp")) && !makeFolder(QFileInfo(path).path(), 0700))
        return false;
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Not the user the tests run as. Only root can give a folder to it: for another user the cases that
// need it are passed over.
constexpr uid_t kOtherUser = 4242;

// An environment variable set (or, given none, unset) while the object lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_previous(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedVariable() { set(m_previous); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

    void set(const std::optional<QByteArray>& value) const
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<QByteArray> m_previous;
};

bool giveAway(const QString& path)
{
    return ::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0;
}

bool linkTo(const QString& target, const QString& link)
{
    return QFile::link(target, link);
}

} // namespace

TEST(WorkFolder, IsAFolderOfTheUsersOwnInTheCacheFolderClosedToOthers)
{
    TempFolder temp;
    EXPECT_EQ(workFolder(), temp.filePath(QStringLiteral("cache/Quorvel/Temp")));
    EXPECT_EQ(userWorkFolder(), workFolder());
    EXPECT_FALSE(QFileInfo::exists(workFolder()));
    // Closed to others also where new files are open to all.
    const mode_t umask = ::umask(0);
    const bool made = makeWorkFolder();
    ::umask(umask);
    ASSERT_TRUE(made);
    EXPECT_EQ(workFolderRefusal(), QString());
    expectPrivateFolder(temp.filePath(QStringLiteral("cache/Quorvel")));
    expectPrivateFolder(workFolder());
    EXPECT_TRUE(makeWorkFolder());
    EXPECT_EQ(workFolder(), userWorkFolder());

    // The user's own folder without write access for the user is given it back.
    ASSERT_EQ(::chmod(QFile::encodeName(workFolder()).constData(), 0500), 0);
    EXPECT_TRUE(makeWorkFolder());
    expectPrivateFolder(workFolder());

    // Temporary files are the user's alone too.
    const QString first = makeTempFileName(tempFolder(), QStringLiteral("QVL"));
    const QString second = makeTempFileName(tempFolder(), QStringLiteral("QVL"));
    EXPECT_NE(first, second);
    for (const QString& name : {first, second}) {
        EXPECT_TRUE(QFileInfo(name).isFile()) << name.toStdString();
        EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QStringLiteral("QVL")));
        EXPECT_TRUE(name.endsWith(QStringLiteral(".tmp")));
        EXPECT_EQ(entry(name).mode, mode_t(0600));
    }
    EXPECT_EQ(makeTempFileName(temp.filePath(QStringLiteral("missing")), QStringLiteral("QVL")), QString());
}

// A folder of the work folder's name that another user could have made, or could reach into, is
// never written in or emptied: a private folder of a new name in the temporary folder stands in for
// it while the program runs.
TEST(WorkFolder, AFolderThatIsNotTheUsersOwnIsNeverUsed)
{
    using Prepare = std::function<bool(const QString& root, const QString& elsewhere)>;
    const struct {
        const char* what;
        Prepare prepare; // false when the user the tests run as cannot make this case
        const char* refused;
        const char* refusal;
    } cases[] = {
        {"another user's folder",
         [](const QString& root, const QString&) {
             return makeFolder(root + QStringLiteral("/Temp"), 0700) && giveAway(root + QStringLiteral("/Temp"));
         },
         "Quorvel/Temp", "The folder %1 belongs to another user."},
        {"another user's parent",
         [](const QString& root, const QString&) { return makeFolder(root, 0700) && giveAway(root); }, "Quorvel",
         "The folder %1 belongs to another user."},
        {"a link to a folder elsewhere",
         [](const QString& root, const QString& elsewhere) { return linkTo(elsewhere, root); }, "Quorvel",
         "The folder %1 is a link to another place."},
        {"a link in the user's folder",
         [](const QString& root, const QString& elsewhere) {
             return makeFolder(root, 0700) && linkTo(elsewhere, root + QStringLiteral("/Temp"));
         },
         "Quorvel/Temp", "The folder %1 is a link to another place."},
        {"open to everyone",
         [](const QString& root, const QString&) { return makeFolder(root + QStringLiteral("/Temp"), 0777); },
         "Quorvel/Temp", "Other users have access to the folder %1."},
        {"open to the group", [](const QString& root, const QString&) { return makeFolder(root, 0750); }, "Quorvel",
         "Other users have access to the folder %1."},
        {"a file",
         [](const QString& root, const QString&) {
             QFile file(root);
             return file.open(QIODevice::WriteOnly);
         },
         "Quorvel", "%1 is not a folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const QString cache = temp.filePath(QStringLiteral("cache"));
        const QString elsewhere = temp.filePath(QStringLiteral("elsewhere"));
        ASSERT_TRUE(QDir().mkpath(cache) && QDir().mkpath(elsewhere));
        if (!c.prepare(cache + QStringLiteral("/Quorvel"), elsewhere))
            continue;
        const QString refused = cache + QLatin1Char('/') + QLatin1String(c.refused);
        const Entry before = entry(refused);

        ASSERT_TRUE(makeWorkFolder());
        EXPECT_EQ(workFolderRefusal(), QString::fromLatin1(c.refusal).arg(refused));
        const QString standIn = workFolder();
        EXPECT_NE(standIn, userWorkFolder());
        EXPECT_EQ(QFileInfo(standIn).absolutePath(), tempFolder());
        expectPrivateFolder(standIn);
        EXPECT_TRUE(makeWorkFolder());
        EXPECT_EQ(workFolder(), standIn);
        EXPECT_EQ(entry(refused), before);
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

        // The stand-in goes with the session's folders; a cache folder of the user's own is used again.
        setCacheFolder(temp.filePath(QStringLiteral("other-cache")));
        EXPECT_FALSE(QFileInfo::exists(standIn));
        EXPECT_TRUE(makeWorkFolder());
        EXPECT_EQ(workFolder(), userWorkFolder());
        EXPECT_EQ(workFolderRefusal(), QString());
    }
}

// The base-directory rules: a cache folder given by a relative path is ignored as an unset one is,
// and the user's own ~/.cache holds the work folder.
TEST(WorkFolder, ACacheFolderGivenByARelativePathGivesWayToTheOneInTheHome)
{
    TempFolder temp; // gives back the cache folder in use before
    const QString home = temp.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    const ScopedVariable homeVariable("HOME", QFile::encodeName(home));
    const ScopedVariable cacheVariable("XDG_CACHE_HOME", std::nullopt);
    const QString absolute = temp.filePath(QStringLiteral("xdg-cache"));
    const QString own = home + QStringLiteral("/.cache");
    const struct {
        std::optional<QByteArray> variable; // none: unset
        QString cache;
    } cases[] = {
        {std::nullopt, own},
        {QByteArray(""), own},
        {QByteArray("cache"), own},
        {QByteArray("./.cache/"), own},
        {QByteArray("~/.cache"), own},
        {QFile::encodeName(absolute + QLatin1Char('/')), absolute},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable.value_or("unset").toStdString());
        cacheVariable.set(c.variable);
        setCacheFolder(QString());
        EXPECT_EQ(cacheFolder(), c.cache);
        ASSERT_TRUE(makeWorkFolder());
        EXPECT_EQ(workFolderRefusal(), QString());
        EXPECT_EQ(workFolder(), c.cache + QStringLiteral("/Quorvel/Temp"));
        expectPrivateFolder(workFolder());
    }
}
