/*
 * Fills a data folder with the files it lacks and records where its database lies. SchemaDataFiles
 * pairs each file name with a maker, MakeMissingDataFiles runs the makers whose file is absent,
 * and InstallDataFolder saves the location only afterwards, so a maker that raises leaves the
 * setting unwritten.
 */
#include "schema/Installation.h"

#include "platform/sys/Settings.h"
#include "schema/NewDatabase.h"
#include "schema/Workgroup.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

namespace quorvel {

namespace {

void MakeWorkgroupFile(const QString& path)
{
    QString error;
    if (!CreateWorkgroupFile(path, DefaultWorkgroupAccount(), &error))
        throw std::runtime_error(error.toStdString());
}

} // namespace

QString DefaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quorvel");
}

QString InstalledDatabaseFileName()
{
    return QStringLiteral("Quorvel.mdb");
}

QList<DataFile> SchemaDataFiles()
{
    return {
        {InstalledDatabaseFileName(), CreateNewDatabase},
        {WorkgroupFileName(), MakeWorkgroupFile},
        {TemplateDatabaseFileName(), CreateTemplateDatabase},
    };
}

QStringList MakeMissingDataFiles(const QString& folder, const QList<DataFile>& files)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("Cannot make the folder %1").arg(folder).toStdString());
    QStringList made;
    for (const DataFile& file : files) {
        const QString path = QDir(folder).filePath(file.name);
        if (QFileInfo::exists(path))
            continue;
        file.make(path);
        // Listed only once the maker has returned. When a later maker raises, the files made
        // before it stay, and the next run skips them.
        made << path;
    }
    return made;
}

QStringList InstallDataFolder(const QString& folder, const QList<DataFile>& files)
{
    const QStringList made = MakeMissingDataFiles(folder, files);
    const QString section = QStringLiteral("Database Supplier V600"), key = QStringLiteral("Location");
    // A location already stored wins, so installing again into another folder does not redirect
    // it.
    if (sys::GetSetting(section, key).isEmpty())
        sys::SaveSetting(section, key, QDir(folder).absoluteFilePath(InstalledDatabaseFileName()));
    return made;
}

} // namespace quorvel
