#pragma once

#include <QLoggingCategory>

// The records' logging category, "quorvel.records": errors passed over on purpose are logged here at
// info level.
Q_DECLARE_LOGGING_CATEGORY(lcRecords)
