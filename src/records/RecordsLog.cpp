/*
 * Defines the lcRecords category with warning as its default level, so info messages need a
 * logging rule to appear.
 */
#include "records/RecordsLog.h"

Q_LOGGING_CATEGORY(lcRecords, "quorvel.records", QtWarningMsg)
