#pragma once

#include <QLoggingCategory>

// The advice screen's logging category, "quorvel.advice": a save that failed and was reported to the user
// by its own message is logged here at info level.
Q_DECLARE_LOGGING_CATEGORY(lcAdvice)
