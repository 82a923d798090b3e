#include "platform/sys/WorkFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::sys {

namespace {

Q_LOGGING_CATEGORY(lcWorkFolder, "quorvel.sys.workfolder")

struct WorkFolderState {
    QString tempOverride;
    QString cacheOverride;
    QString refusal;                        // why the user's own folder is not used
    std::unique_ptr<QTemporaryDir> standIn; // the private folder used in its place
};

WorkFolderState& state()
{
    static WorkFolderState s;
    return s;
}

// Another temporary or cache folder makes the user's work folder count again from its next use.
void forgetStandIn()
{
    state().refusal.clear();
    state().standIn.reset();
}

bool standInReady()
{
    return state().standIn && state().standIn->isValid();
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Makes the folder (mode 0700) when missing and checks that it is the user's own: a folder, no
// link, the user's, and closed to everyone else. Returns why it cannot be used, empty when it can.
QString ownFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const auto failed = [&](const char* what) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return QStringLiteral("The folder %1 cannot be %2: %3.").arg(shown(path), QLatin1String(what), reason);
    };
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return failed("made");
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return failed("read");
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("The folder %1 is a link to another place.").arg(shown(path));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder.").arg(shown(path));
    if (info.st_uid != ::geteuid())
        return QStringLiteral("The folder %1 belongs to another user.").arg(shown(path));
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("Other users have access to the folder %1.").arg(shown(path));
    // The user's own folder, closed to others: the user may always write in it.
    if ((info.st_mode & 0700) != 0700 && ::chmod(name.constData(), 0700) != 0)
        return QStringLiteral("The folder %1 cannot be written in.").arg(shown(path));
    return {};
}

// Makes the missing folders of the path, each with mode 0700 as the cache folder is made.
void makePrivatePath(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    for (qsizetype slash = clean.indexOf(QLatin1Char('/'), 1);; slash = clean.indexOf(QLatin1Char('/'), slash + 1)) {
        const QString part = slash < 0 ? clean : clean.left(slash);
        ::mkdir(QFile::encodeName(part).constData(), 0700); // present already, or reported by the check
        if (slash < 0)
            return;
    }
}

// Makes and checks the user's own work folder and its parent; why it cannot be used, empty when it can.
QString prepareUserWorkFolder()
{
    const QString cache = cacheFolder();
    if (cache.isEmpty() || QDir::isRelativePath(cache))
        return QStringLiteral("No cache folder is known for the user.");
    makePrivatePath(cache);
    const QString root = cache + QStringLiteral("/Quorvel");
    QString refusal = ownFolder(root);
    if (refusal.isEmpty())
        refusal = ownFolder(root + QStringLiteral("/Temp"));
    return refusal;
}

} // namespace

QString tempFolder()
{
    return state().tempOverride.isEmpty() ? QDir::tempPath() : state().tempOverride;
}

void setTempFolder(const QString& folder)
{
    state().tempOverride = folder;
    forgetStandIn();
}

QString cacheFolder()
{
    if (!state().cacheOverride.isEmpty())
        return state().cacheOverride;
    // The base-directory rules: a relative path in the variable is ignored, as an unset one is.
    const QString cache = QFile::decodeName(qgetenv("XDG_CACHE_HOME"));
    return QDir::isAbsolutePath(cache) ? QDir::cleanPath(cache) : QDir::homePath() + QStringLiteral("/.cache");
}

void setCacheFolder(const QString& folder)
{
    state().cacheOverride = folder;
    forgetStandIn();
}

QString userWorkFolder()
{
    return cacheFolder() + QStringLiteral("/Quorvel/Temp");
}

QString workFolder()
{
    return standInReady() ? state().standIn->path() : userWorkFolder();
}

bool makeWorkFolder()
{
    WorkFolderState& s = state();
    if (standInReady())
        return ownFolder(s.standIn->path()).isEmpty();
    s.refusal = prepareUserWorkFolder();
    if (s.refusal.isEmpty()) {
        s.standIn.reset();
        return true;
    }
    qCWarning(lcWorkFolder) << s.refusal;
    // QTemporaryDir makes the folder with mode 0700 under a new name.
    s.standIn = std::make_unique<QTemporaryDir>(QDir(tempFolder()).filePath(QStringLiteral("Quorvel-XXXXXX")));
    return s.standIn->isValid();
}

std::optional<QString> usableWorkFolder()
{
    if (!makeWorkFolder())
        return std::nullopt;
    return workFolder();
}

QString workFolderRefusal()
{
    return state().refusal;
}

bool isWorkFile(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = QDir::cleanPath(file.absolutePath());
    for (const QString& work : {workFolder(), userWorkFolder()}) {
        if (folder == QDir::cleanPath(QFileInfo(work).absoluteFilePath()))
            return true;
        // The same folder reached through a link on the way.
        const QString canonical = QFileInfo(work).canonicalFilePath();
        if (!canonical.isEmpty() && canonical == QFileInfo(folder).canonicalFilePath())
            return true;
    }
    return false;
}

QString makeTempFileName(const QString& folder, const QString& prefix)
{
    static quint32 counter = quint32(QDateTime::currentMSecsSinceEpoch());
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        const quint32 unique = ++counter % 0xFFFF + 1; // 1 to FFFF
        const QString path =
            folder + QLatin1Char('/') + prefix + QString::number(unique, 16).toUpper() + QStringLiteral(".tmp");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            return path;
        if (!QDir(folder).exists())
            return QString();
    }
    return QString();
}

} // namespace quorvel::sys
