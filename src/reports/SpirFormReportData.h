#pragma once

#include <QString>
#include <QtGlobal>

// The data of the printed SPIR form, laid out in the report work tables under a new print job:
// the SPIR's equipment in page groups of up to seven columns, each group on pages of 14 part lines;
// one Temp_Report_1 row per page (the group's equipment header) and one Temp_Report_2 row per part
// line (item, drawing and position, the parts per unit under each column, totals, prices, quantities).
namespace quorvel {

// Delivery time in whole weeks from a supplier's time and its unit ("Weeks", "Months" or "Days",
// compared exactly; any other unit is read as weeks). Half weeks go to the even neighbour; days are
// rounded up to whole weeks, at least 1.
qint32 DeliveryWeeks(double time, const QString& unit);

// Builds the form's rows of a SPIR: prices converted into the report currency (an ISO code of
// Currencie) and raised by priceAdjustment percent; shortForm merges a part's lines over its
// drawing and position numbers ("-" for both). Returns the print job, or 0 after a failure it has
// shown; a failed build leaves no rows. Needs the session's open database.
qint32 BuildSpirFormReportData(qint32 spirId, const QString& currency, double priceAdjustment, bool shortForm);

} // namespace quorvel
