#pragma once

#include <QLoggingCategory>

// The exchange subsystem's logging category, "quorvel.exchange": errors passed over on purpose are
// logged here at info level.
Q_DECLARE_LOGGING_CATEGORY(lcExchange)
