#pragma once

#include "reports/Reports.h"

#include <QSet>
#include <QString>
#include <QtGlobal>

// Print jobs: one run of a printed report. The report builders tag their rows in the report work
// tables Temp_Report_1 to Temp_Report_5 with the job's id (app/RecordIdentity.h: GetNextPrintJobID)
// and the rows go again once the report's sheet is built (DeletePrintJobRows, reports/Reports.h).
namespace quorvel {

// True when an item equals the text exactly (case and blanks count).
bool CollectionContainsText(const QSet<QString>& collection, const QString& text);
// True when an item equals the number.
bool CollectionContainsValue(const QSet<qint32>& collection, qint32 number);

} // namespace quorvel
