/*
 * Defines the log category; info entries stay off unless logging rules enable them.
 */
#include "spareparts/SparePartsLog.h"

Q_LOGGING_CATEGORY(lcSpareParts, "quorvel.spareparts", QtWarningMsg)
