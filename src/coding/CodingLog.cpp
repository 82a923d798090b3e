/*
 * Defines the logging category; messages below warning level stay off by default.
 */
#include "coding/CodingLog.h"

Q_LOGGING_CATEGORY(lcCoding, "quorvel.coding", QtWarningMsg)
