#pragma once

#include <QLoggingCategory>

// The coding windows' logging category, "quorvel.coding": errors passed over on purpose are logged here
// at info level.
Q_DECLARE_LOGGING_CATEGORY(lcCoding)
