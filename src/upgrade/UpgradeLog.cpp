/*
 * Defines the upgrade's log category, silent below warning unless logging rules enable it.
 */
#include "upgrade/UpgradeLog.h"

Q_LOGGING_CATEGORY(lcUpgrade, "quorvel.upgrade", QtWarningMsg)
