#pragma once

#include <QLoggingCategory>

namespace quorvel {

// Errors the workbook round trips pass over on purpose are logged here.
Q_DECLARE_LOGGING_CATEGORY(lcWorkbooks)

} // namespace quorvel
