#pragma once

// What the reports subsystem offers the other subsystems. Other subsystems include this header only.

// Exporting a list's search result to a workbook.
#include "reports/ExportSearchResult.h"
// The printed SPIR form: its rows under a print job, the sheet, and the job's rows deleted.
#include "reports/PrintJobs.h"
#include "reports/PrintSpirForm.h"
#include "reports/SpirFormReportData.h"

namespace quorvel {

// Opens the Find window in the kind SPIR, or gives the open one the focus.
void ShowSearch();

} // namespace quorvel
