#pragma once

#include "reports/Reports.h"

#include <QString>
#include <QtGlobal>

// The data of the printed SPIR form, laid out in the report work tables under a new print job
// (BuildSpirFormReportData, reports/Reports.h): the SPIR's equipment in page groups of up to seven
// columns, each group on pages of 14 part lines; one Temp_Report_1 row per page (the group's equipment
// header) and one Temp_Report_2 row per part line (item, drawing and position, the parts per unit under
// each column, totals, prices, quantities).
namespace quorvel {

// Delivery time in whole weeks from a supplier's time and its unit ("Weeks", "Months" or "Days",
// compared exactly; any other unit is read as weeks). Half weeks go to the even neighbour; days are
// rounded up to whole weeks, at least 1.
qint32 DeliveryWeeks(double time, const QString& unit);

} // namespace quorvel
