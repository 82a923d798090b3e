#pragma once

#include <QLoggingCategory>

// The spare-part catalogue's logging category, "quorvel.spareparts": errors passed over on purpose are
// logged here at info level.
Q_DECLARE_LOGGING_CATEGORY(lcSpareParts)
