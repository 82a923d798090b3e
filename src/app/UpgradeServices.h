#pragma once

#include <functional>

namespace quorvel {

// What the database opening needs of the conversion and upgrade of older files. The upgrade
// subsystem puts its own procedures in place at start-up; until it does, the built-in ones refuse a
// legacy file and leave a native database as it is.
struct UpgradeServices {
    // 1: the database may be used (upgraded where needed); 2: it was converted at the same path and
    // must be opened again; 3: it must not be used (the user has been told why).
    std::function<int()> checkAccess97Database;
    // Brings the session's database to the current schema version; false when it could not (the
    // user has been told why) and the database must not be used.
    std::function<bool()> upgradeDatabase;
};

UpgradeServices& upgradeServices();

int CheckAccess97Database();
bool UpgradeDatabase();

// The schema version the session's database records (Defaults_dbVersion, else DEFAULTS); 0 when
// neither holds one.
int StoredSchemaVersion();

} // namespace quorvel
