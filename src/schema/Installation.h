#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace quorvel {

// The folder an installation keeps its data in: $XDG_DATA_HOME/Quorvel, else ~/.local/share/Quorvel.
QString DefaultDataFolder();

// The database an installation makes in its data folder.
QString InstalledDatabaseFileName();

// A file that lies beside the database, with the procedure that makes it at a path (it raises
// db::Error or std::runtime_error when it cannot).
struct DataFile {
    QString name;
    std::function<void(const QString& path)> make;
};

// The files of the data folder that this layer makes: the database, the workgroup file and the
// template database. The form template is made by the workbook side and joins them there.
QList<DataFile> SchemaDataFiles();

// Makes the folder (when missing) and each of the files that is missing there. A file that exists is
// never touched. Returns the paths of the files it made.
QStringList MakeMissingDataFiles(const QString& folder, const QList<DataFile>& files = SchemaDataFiles());

// What an installer does: MakeMissingDataFiles, then points the settings store's database location
// at the folder's database when the store holds no location yet.
QStringList InstallDataFolder(const QString& folder, const QList<DataFile>& files = SchemaDataFiles());

} // namespace quorvel
