#pragma once

#include <QString>

namespace quorvel {

// Data > Import Spare Parts.
void mnuDataImportSpareparts_Click();
// Data > View Import Log: opens the last recorded import log with the desktop's program for it, or
// says "Last logfile not available".
void mnuDataImportLog_Click();

} // namespace quorvel
