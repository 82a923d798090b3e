#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// The folder an installation keeps its data in: $XDG_DATA_HOME/Quorvel, else ~/.local/share/Quorvel.
QString DefaultDataFolder();

// The database an installation makes in its data folder.
QString InstalledDatabaseFileName();

// Makes the folder (when missing) and, where they are missing, the files that lie beside a database:
// the database itself, the workgroup file and the template database. A file that exists is never
// touched. Returns the paths of the files it made. Raises db::Error, or std::runtime_error when a
// file cannot be made.
QStringList MakeMissingDataFiles(const QString& folder);

} // namespace quorvel
