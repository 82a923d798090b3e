#pragma once

#include <QLoggingCategory>

// The upgrade's logging category, "quorvel.upgrade": errors passed over on purpose are logged here at
// info level.
Q_DECLARE_LOGGING_CATEGORY(lcUpgrade)
