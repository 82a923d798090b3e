#pragma once

// What the reports subsystem offers the other subsystems. Other subsystems include this header only.

#include <QList>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QtGlobal>

namespace quorvel {

// Opens the Find window in the kind SPIR, or gives the open one the focus.
void ShowSearch();

// Writes the rows of one work table into a new workbook with a heading row and shows it as a preview:
// "S" the SPIR hits of the Find window, "E" its equipment units, "A" its spare-part lines, "M" and "M2"
// the spare-part list of the catalogue windows. Reports its own failures; another mode writes nothing.
void ExportSearchResult(const QString& mode);

// --- The printed SPIR form ---
// Its rows are laid out in the report work tables under a print job, the sheet is built from them and
// the job's rows go again.

// Builds the form's rows of a SPIR: prices converted into the report currency (an ISO code of
// Currencie) and raised by priceAdjustment percent; shortForm merges a part's lines over its
// drawing and position numbers ("-" for both). Returns the print job, or 0 after a failure it has
// shown; a failed build leaves no rows. Needs the session's open database.
qint32 BuildSpirFormReportData(qint32 spirId, const QString& currency, double priceAdjustment, bool shortForm);

// The indexes of the form's header texts, as the SPIR properties dialog collects them (21 texts,
// 18 to 20 unused).
namespace spirform {
enum Header : int {
    Project,
    Plant,
    OperatingCompany,
    SupplierReference,
    Description,
    Contact,
    Address1,
    Address2,
    Address3,
    Country,
    PhoneFax,
    EMail,
    Remarks,
    Currency,
    Supplier,
    PurchaseOrder,
    Revision,
    Reason,
    Count = 21,
};
}

// Builds the SPIR form of the job's rows with the header texts and the logo of the SPIR's project,
// protects it and shows it (work file "SPIR_form_" + cleaned supplier reference + "_" + time stamp in
// the work folder). Failures are shown to the user; the caller continues either way. Returns the
// file shown, or "" when nothing was shown.
QString PrintSpirForm(const QStringList& header, qint32 spirId, qint32 job);

// --- Report sheets of the work tables ---
// Each is built into a new workbook, saved in the work folder and shown; failures are shown to the
// user and the caller continues either way. They only read the database.

// The progress report of the current project from Temp_Report_3 (its counters, first row) and
// Temp_Report_4 (one row per purchase order), with the project's budget and logo. The job is not
// used: both tables are read whole. Work file "Progress_Report_" + time stamp.
void PrintProgressReport(qint32 printJobId);

// The savings overview of one SPIR: the US-dollar values of the supplier's and the advisor's
// quantities of each spare-part line and the savings. spirCurrency holds the SPIR's currency code
// (index 0) and its exchange rate as text (index 1); a rate divides every price, otherwise each
// price is divided by the rate of its own currency. Work file "Savings_Overview_" + cleaned
// purchase order + "_" + time stamp.
void PrintSavingsOverview(qint32 spirId, const QStringList& spirCurrency);

// The total savings of the current project's SPIRs with advice: the job's rows of Temp_Report_5
// by purchase order, 44 to a page, with subtotals and the totals of all. Work file
// "Total_Savings_" + time stamp.
void PrintTotalSavings(qint32 printJobId);

// Deletes the job's rows from Temp_Report_1, 2, 3 and 5, and every row of Temp_Report_4, in one
// transaction: all or nothing. Needs the session's database (opened when it is not); a failure is
// shown as number + ": " + description with the information icon and nothing is deleted.
void DeletePrintJobRows(qint32 job);

// --- Ordering sheets ---
// Each builds its sheet in a new workbook, prints one copy unless it is a preview, and shows it
// (saved in the work folder). A failure is shown to the user and the workbook discarded. Each returns,
// for a print, whether the print system took it (a failure of the preview after it does not undo
// that): only then may its caller mark the printed lines as ordered; for a preview, whether the sheet
// was produced.

// A spare-part line of a SPIR as the requisitions choose it.
struct SpirPart {
    qint32 spirId = 0;
    qint32 sparePartId = 0;
};

// Whether a spare-part line is still to be ordered: its order quantity, read as a stored number (the
// point form, "0.5" in every locale; the user's form of older versions as a fallback), is not 0 (Null,
// empty or blank count as none) and it carries no ordered date. A quantity that is no number raises
// the run-time's type mismatch.
bool IsLineToOrder(const QVariant& orderQnty, const QVariant& ordered);

// The order requisition of a SPIR: its lines still to be ordered with price and value, and the total.
bool PrintOrderRequisition(qint32 spirId, bool preview);
// The stock proposal of a SPIR: the same lines in two rows each, a signature block and the total.
bool PrintStockProposal(qint32 spirId, bool preview);
// The generic requisition of the chosen lines; headerValues holds the date required and the
// requisitioner.
bool PrintGenericRequisition(const QList<SpirPart>& lines, bool preview, const QStringList& headerValues);

// --- The progress report and the savings reports ---
// Their data builders lay out rows in the report work tables under a print job and hand the job to
// their sheet writers; the job's rows go again once the sheet is built. Each writer reports its own
// failures and returns normally.

// The progress report of every SPIR of the current project: counts the SPIRs and items per stage,
// fills Temp_Report_3 (the counters) and Temp_Report_4 (one row per SPIR), has the sheet built and
// removes the rows. A project without SPIRs gets "No SPIR's in the database.". An error before the
// rows are written reaches the caller; one while writing them is shown and undoes them.
void BuildProgressReportAllSpirs();

// The total savings of the SPIRs with advice of the current project: fills Temp_Report_5, has the
// sheet built and removes the job's rows. Shows its own failures.
void TotalSpirSavings();

// Clears the order print dates of the SPIR selected in the overview after the user confirms, and
// has the overview recompute its icons. Does nothing without a selected node.
void CancelYellowSymbols();

} // namespace quorvel
