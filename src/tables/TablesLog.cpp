/*
 * Defines the logging category; below warning level it is off by default.
 */
#include "tables/TablesLog.h"

Q_LOGGING_CATEGORY(lcTables, "quorvel.tables", QtWarningMsg)
