/*
 * Cuts the session database's path after its last slash unless the full path is wanted.
 */
#include "app/GetDatabaseFolder.h"

#include "app/CApplication.h"
#include "platform/db/Database.h"

namespace quorvel {

QString GetDatabaseFolder(bool fullPath)
{
    const auto& database = cdata().dbCurrent;
    if (!database)
        return QString();
    const QString name = database->path();
    if (fullPath)
        return name;
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole name.
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace quorvel
