#pragma once

#include <QLoggingCategory>

// The code tables' logging category, "quorvel.tables": errors passed over on purpose are logged here at
// info level.
Q_DECLARE_LOGGING_CATEGORY(lcTables)
