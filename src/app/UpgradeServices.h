#pragma once

#include <functional>

namespace quorvel {

// What the database opening needs of the conversion and upgrade of older files. The upgrade
// subsystem puts its own procedures in place at start-up; until it does, the built-in ones accept a
// native database of the current schema version and refuse anything older.
struct UpgradeServices {
    // 1: the database may be used (upgraded where needed); 2: it was converted at the same path and
    // must be opened again; 3: it must not be used (the user has been told why).
    std::function<int()> checkAccess97Database;
    std::function<void()> upgradeDatabase;
};

UpgradeServices& upgradeServices();

int CheckAccess97Database();
void UpgradeDatabase();

// The schema version the session's database records (Defaults_dbVersion, else DEFAULTS); 0 when
// neither holds one.
int StoredSchemaVersion();

} // namespace quorvel
