#include "upgrade/UpgradeRegistration.h"
#include "upgrade/UpgradeSteps.h"

#include "app/CApplication.h"
#include "app/UpgradeServices.h"
#include "platform/db/Database.h"

namespace quorvel {

void RegisterUpgrade()
{
    UpgradeServices& services = upgradeServices();
    static const auto builtIn = services.checkAccess97Database;
    services.upgradeDatabase = RunUpgrade;
    services.checkAccess97Database = [] {
        if (cdata().dbCurrent->isLegacy())
            return builtIn();
        return UpgradeDatabase() ? 1 : 3;
    };
}

} // namespace quorvel
