/*
 * Defines the logging category that filter rules address as quorvel.workbooks.
 */
#include "workbooks/WorkbooksLog.h"

namespace quorvel {

Q_LOGGING_CATEGORY(lcWorkbooks, "quorvel.workbooks")

} // namespace quorvel
