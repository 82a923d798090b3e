#include "upgrade/UpgradeRegistration.h"
#include "upgrade/Conversion.h"
#include "upgrade/UpgradeSteps.h"

#include "app/UpgradeServices.h"

namespace quorvel {

void RegisterUpgrade()
{
    UpgradeServices& services = upgradeServices();
    services.upgradeDatabase = RunUpgrade;
    services.checkAccess97Database = CheckAccess97Conversion;
}

} // namespace quorvel
