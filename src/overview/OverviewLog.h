#pragma once

#include <QLoggingCategory>

// The overview's logging category, "quorvel.overview": errors passed over on purpose are logged here at
// info level.
Q_DECLARE_LOGGING_CATEGORY(lcOverview)
