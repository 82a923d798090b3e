#pragma once

#include "reports/Reports.h"

#include <QtGlobal>

// The data halves of the progress report and the total savings: they write a run's rows into the
// report work tables and commit them; the commands then have the sheet built and the rows removed.
namespace quorvel {

struct ReportRun {
    enum Outcome {
        Nothing, // no data for a report: the user was told, no print job was taken
        Written, // the run's rows are committed under job
        Failed,  // an error was shown and the run's rows were undone
    };
    Outcome outcome = Nothing;
    qint32 job = 0;
};

// Empties Temp_Report_3 and Temp_Report_4 and writes the current project's counter row and one row
// per SPIR under a new print job. An error while counting reaches the caller; one while writing
// is shown as "Error " + number + " : " + description and the rows are undone (Failed, with the
// job as far as it was taken).
ReportRun WriteProgressReportData();

// Writes one Temp_Report_5 row per SPIR with advice of the current project under a new print job.
// Shows its own errors (Nothing or Failed).
ReportRun WriteTotalSavingsData();

} // namespace quorvel
