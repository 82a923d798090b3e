#include "schema/Installation.h"

#include "schema/NewDatabase.h"
#include "schema/Workgroup.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

namespace quorvel
{

namespace
{

void MakeWorkgroupFile(const QString& path)
{
    QString error;
    if (!CreateWorkgroupFile(path, DefaultWorkgroupAccount(), &error))
        throw std::runtime_error(error.toStdString());
}

// The files of an installation's data folder, each with the procedure that makes it.
struct InstalledFile {
    QString name;
    void (*make)(const QString& path);
};

QList<InstalledFile> InstalledFiles()
{
    return {
        {InstalledDatabaseFileName(), CreateNewDatabase},
        {WorkgroupFileName(), MakeWorkgroupFile},
        {TemplateDatabaseFileName(), CreateTemplateDatabase},
    };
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

QStringList MakeMissingDataFiles(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("Cannot make the folder %1").arg(folder).toStdString());
    QStringList made;
    for (const InstalledFile& file : InstalledFiles()) {
        const QString path = QDir(folder).filePath(file.name);
        if (QFileInfo::exists(path))
            continue;
        file.make(path);
        made << path;
    }
    return made;
}

} // namespace quorvel
