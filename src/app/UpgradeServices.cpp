/*
 * Keeps one shared table of upgrade procedures and calls through it, so an entry replaced at
 * start-up serves each later call. The built-in check refuses a legacy file and otherwise goes
 * through the same table to the upgrade entry, replaced or not. The session's dbCurrent must be
 * set, as it is dereferenced untested.
 */
#include "app/UpgradeServices.h"

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/ui/Dialogs.h"

namespace quorvel {

namespace {

int builtInCheck()
{
    db::Database& database = *cdata().dbCurrent;
    if (database.isLegacy()) {
        ui::MsgBox(QStringLiteral("This version of Quorvel is not compatible with databases used with Quorvel v2.x") +
                       QStringLiteral("\r\n") +
                       QStringLiteral("Please convert the database as described in the manual") +
                       QStringLiteral("\r\n") +
                       QStringLiteral("or select a correct database using the File|Select Database menu option"),
                   ui::vbCritical);
        return 3;
    }
    return UpgradeDatabase() ? 1 : 3;
}

} // namespace

UpgradeServices& upgradeServices()
{
    // Built at the first call and returned by reference, so assignments stay. Neither entry may be
    // left empty, since calling an empty std::function throws.
    static UpgradeServices services{builtInCheck, [] { return true; }};
    return services;
}

int CheckAccess97Database()
{
    return upgradeServices().checkAccess97Database();
}

bool UpgradeDatabase()
{
    return upgradeServices().upgradeDatabase();
}

int StoredSchemaVersion()
{
    db::Database& database = *cdata().dbCurrent;
    const QString table = db::tableExists(database, QStringLiteral("Defaults_dbVersion"))
                              ? QStringLiteral("Defaults_dbVersion")
                              : QStringLiteral("DEFAULTS");
    // DEFAULTS was chosen without a test, so a database with neither table ends here.
    if (!db::tableExists(database, table))
        return 0;
    db::Recordset rs = database.openRecordset(QStringLiteral("SELECT dbVersion FROM ") + table);
    return rs.eof() ? 0 : rs.field(0).toInt();
}

} // namespace quorvel
