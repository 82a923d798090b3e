#pragma once

#include <QLoggingCategory>

// The core's logging category, "quorvel.app": errors passed over on purpose are logged here at info
// level.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
