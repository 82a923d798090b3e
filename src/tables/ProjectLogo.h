#pragma once

#include <QString>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// The folders a logo may be picked from: the database's folder, and the folder its path gives without
// its last cut characters (none when the path is not longer than that). Each ends with "/".
struct LogoFolders {
    QString dataFolder;
    QString secondFolder; // empty when there is none
};
LogoFolders AcceptedLogoFolders(const QString& databasePath, int cut);

// True when the picture lies directly in one of the folders, compared as the file system compares
// names (letter case included).
bool LogoFolderAccepted(const QString& picturePath, const LogoFolders& folders);

// The message for a picture from elsewhere.
QString LogoOutsideDataFolderMessage(const LogoFolders& folders);

// Gives every project the logo (an empty path: none), in one transaction.
void StoreProjectLogo(db::Database& db, db::Workspace& wsp, const QString& picturePath);

// The logo commands of the Reports menu (cut 18) and of the Tables menu (cut 17).
void InsertCompanyLogo(int cut);
void DeleteCompanyLogo();

} // namespace quorvel
