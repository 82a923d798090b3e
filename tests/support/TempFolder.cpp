/*
 * Gives a test its own settings, temp and cache folders under one temporary folder, and puts the
 * former paths back at the end. The paths are process-wide, so objects that overlap must end in
 * reverse order of their making. Two helpers read a file's bytes and its stat data.
 */
#include "support/TempFolder.h"

#include "platform/sys/Settings.h"
#include "platform/sys/WorkFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace quorvel::test {

TempFolder::TempFolder()
    : previousSettings_(sys::settingsFolder()), previousTemp_(sys::tempFolder()), previousCache_(sys::cacheFolder())
{
    // Thrown before any path is changed, since the destructor does not run for an object whose
    // constructor threw.
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    QDir(path()).mkpath(QStringLiteral("settings"));
    QDir(path()).mkpath(QStringLiteral("temp"));
    sys::setSettingsFolder(filePath(QStringLiteral("settings")));
    sys::setTempFolder(filePath(QStringLiteral("temp")));
    // Unlike the other two, the cache folder is only named here, not made.
    sys::setCacheFolder(filePath(QStringLiteral("cache")));
}

TempFolder::~TempFolder()
{
    sys::setSettingsFolder(previousSettings_);
    sys::setTempFolder(previousTemp_);
    sys::setCacheFolder(previousCache_);
    // Files a test made read-only must not keep the folder from being removed.
    QDirIterator it(path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOwner | QFile::WriteUser);
    }
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct stat StatOf(const QString& path)
{
    struct stat found {};
    // On failure the test is marked failed but goes on, with the zeroed struct returned.
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &found), 0) << path.toStdString();
    return found;
}

} // namespace quorvel::test
