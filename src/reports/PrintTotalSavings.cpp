/*
 * Prints the savings of the current project's SPIRs for one print job as a paged worksheet.
 * PrintTotalSavings opens the joined records and takes one TotalSavingsSheet through fill,
 * numberPages, format and fitAndBreak. fill gathers a page at a time in a buffer and completePage
 * writes it out, while the page count and the running totals carry on from page to page. The later
 * steps work from the final page count, so they cannot run before fill is done.
 */
#include "reports/Reports.h"

#include "app/CApplication.h"
#include "app/TextHelpers.h"
#include "app/WorkbookWriter.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "reports/ReportSheets.h"

#include <array>

namespace quorvel {

namespace {

using reportsheet::PageBuffer;

// A printed page is a block of 49 sheet rows: title in row 1, headings in row 2, records in rows 3
// to 46, sums in row 47 and the footer in row 49. The last record row, kFirstSlotRow + kSlots - 1
// = 46, has to stay above kSumRow.
constexpr int kBlockRows = 49;
constexpr int kColumns = 7; // A to G
constexpr int kSlots = 44;  // SPIR rows per page, page rows 3 to 46
constexpr int kFirstSlotRow = 3;
constexpr int kSumRow = 47;
constexpr int kValues = 5; // columns B to F
// Entry v belongs to sheet column v + 2 and to m_totals[v], so a change of order here moves both
// the values and their sums.
const char* const kValueFields[kValues] = {"SupplInit", "SupplNorm", "AdvInit", "AdvNorm", "SavingsInit"};
const char* const kHeadings[kColumns - 1] = {" Eqpt. Purch. Order No.", "Supplier Initial", "Supplier Normal",
                                             "Advisor Initial", "Advisor Normal",   "Purch. Order Value"};

// Number of sheet rows above a page, pages counted from 1: 0 for page 1, 98 for page 3. Adding a
// page row gives the sheet row.
int Top(int page)
{
    return kBlockRows * (page - 1);
}

class TotalSavingsSheet {
public:
    explicit TotalSavingsSheet(xl::Worksheet& sheet) : m_sheet(sheet) {}

    void fill(db::Recordset& rows);
    void numberPages();
    void format();
    void fitAndBreak();

private:
    void completePage(bool last);

    xl::Worksheet& m_sheet;
    PageBuffer m_page{kBlockRows, kColumns};
    // The page being filled, and after fill the number of pages; a report without records still
    // has one page.
    int m_pages = 1;
    std::array<double, kValues> m_totals{};
};

void TotalSavingsSheet::fill(db::Recordset& rows)
{
    // Purchase orders stay text as stored, leading zeros and blank included.
    m_sheet.columns(QStringLiteral("A")).setNumberFormat(QStringLiteral("@"));
    int slot = 1;
    for (; !rows.eof(); rows.moveNext()) {
        // A page is closed only when a further record arrives: 44 records give one page with
        // totals, while the 45th turns page 1 into a subtotal page and starts page 2. completePage
        // places its block by m_pages, so the increment has to follow it.
        if (slot > kSlots) {
            completePage(false);
            ++m_pages;
            slot = 1;
        }
        const int row = kFirstSlotRow + slot - 1;
        m_page.put(row, 1, QString(QLatin1Char(' ') + NullToString(rows.field(QStringLiteral("PurchaseOrder")))));
        for (int v = 0; v < kValues; ++v) {
            const QVariant value = rows.field(QString::fromLatin1(kValueFields[v]));
            // A null leaves its cell unwritten, instead of putting a 0, and adds nothing to the
            // total.
            if (value.isNull())
                continue;
            m_page.put(row, v + 2, value.toDouble());
            m_totals[v] += value.toDouble();
        }
        ++slot;
    }
    completePage(true);
}

// Title, headings, the sum row and the footer of the current page; then the page reaches the sheet.
// A page that another follows closes with its subtotal formulas, the last one with the totals of all.
void TotalSavingsSheet::completePage(bool last)
{
    m_page.put(1, 1, QStringLiteral("Total Savings Overview for Quorvels with Advice"));
    for (int c = 0; c < kColumns - 1; ++c)
        m_page.put(2, c + 1, QString::fromLatin1(kHeadings[c]));
    m_page.put(kSumRow, 1, last ? QStringLiteral(" Totals (US Dollars):") : QStringLiteral(" SubTotals (US Dollars):"));
    if (last)
        for (int v = 0; v < kValues; ++v)
            m_page.put(kSumRow, v + 2, m_totals[v]);
    m_page.put(kBlockRows, 1, QString(QStringLiteral(" Date Printed:  ") + runtime::CStr(QVariant(runtime::Now()))));
    m_page.put(kBlockRows, 6, QStringLiteral("All currencies are in US Dollar"));

    const int top = Top(m_pages);
    // The records must be on the sheet before the subtotals below, because SumOfColumn is handed
    // the sheet and not the buffer.
    m_page.flush(m_sheet, top + 1, 1);
    if (last)
        return;
    // Sheet rows of this page's records: on page 2 top is 49, so the sums cover rows 52 to 95 and
    // stand in row 96.
    const int first = top + kFirstSlotRow;
    const int end = top + kFirstSlotRow + kSlots - 1;
    for (int v = 0; v < kValues; ++v)
        reportsheet::PutFormula(m_sheet, top + kSumRow, v + 2, reportsheet::SumFormula(v + 2, first, end),
                                reportsheet::SumOfColumn(m_sheet, v + 2, first, end));
}

void TotalSavingsSheet::numberPages()
{
    // kBlockRows * i is the footer row of page i, 98 for page 2. The page text cannot be written
    // in completePage, as the number of pages is unknown until the last record has been read.
    for (int i = 1; i <= m_pages; ++i) {
        m_sheet.cells(kBlockRows * i, 3)
            .setValue(QString(QStringLiteral("Page   ") + QString::number(i) + QStringLiteral("  of  ") +
                              QString::number(m_pages)));
        m_sheet.range(Top(i) + 1, 1, Top(i) + 1, kColumns).setMergeCells(true);
    }
}

void TotalSavingsSheet::format()
{
    const auto eachPage = [&](int pageRow, int firstColumn, const std::function<void(const xl::Range&)>& f) {
        for (int p = 1; p <= m_pages; ++p)
            f(m_sheet.range(Top(p) + pageRow, firstColumn, Top(p) + pageRow, kColumns));
    };
    eachPage(1, 1, [](const xl::Range& title) { title.cells(1, 1).font().setBold(true); });
    eachPage(kSumRow, 1, [](const xl::Range& sums) { sums.font().setBold(true); });
    eachPage(2, 1, [](const xl::Range& headings) { headings.font().setBold(true); });
    eachPage(kSumRow, 2, [](const xl::Range& sums) { sums.borders(xl::xlEdgeTop).setWeight(xl::xlMedium); });
    eachPage(kBlockRows, 1, [](const xl::Range& footer) { footer.borderAround(xl::xlContinuous, xl::xlThin, 1); });
    eachPage(1, 1, [](const xl::Range& title) { title.borderAround(xl::xlContinuous, xl::xlThin, 1); });
    eachPage(2, 1, [](const xl::Range& headings) { headings.borderAround(xl::xlContinuous, xl::xlThin, 1); });
    eachPage(1, 1, [](const xl::Range& title) { title.setVerticalAlignment(xl::xlCenter); });
    eachPage(2, 1, [](const xl::Range& headings) { headings.setVerticalAlignment(xl::xlCenter); });

    const xl::Range first = m_sheet.columns(QStringLiteral("A"));
    first.setColumnWidth(18.71);
    first.setHorizontalAlignment(xl::xlLeft);
    m_sheet.columns(QStringLiteral("B:E")).setColumnWidth(14);
    m_sheet.columns(QStringLiteral("F")).setColumnWidth(14.57);
    m_sheet.columns(QStringLiteral("G")).setColumnWidth(0.67);
    const xl::Range values = m_sheet.columns(QStringLiteral("B:F"));
    values.setHorizontalAlignment(xl::xlRight);
    values.setNumberFormat(QStringLiteral("#,##0"));

    // Settings for the whole block come first; the title and heading rows get their own font size
    // and heights afterwards, which these would otherwise overwrite. The title's centring likewise
    // has to follow the left alignment of column A.
    const xl::Range block = m_sheet.range(1, 1, kBlockRows * m_pages, kColumns);
    block.borderAround(xl::xlContinuous, xl::xlThin, 1);
    block.interior().setColor(0xFFFFFF);
    block.entireRow().setRowHeight(16.5);
    block.font().setSize(8);

    eachPage(1, 1, [](const xl::Range& title) {
        title.cells(1, 1).font().setSize(14);
        title.entireRow().setRowHeight(30);
        title.setHorizontalAlignment(xl::xlCenter);
    });
    eachPage(2, 1, [](const xl::Range& headings) { headings.entireRow().setRowHeight(19.5); });
}

void TotalSavingsSheet::fitAndBreak()
{
    std::vector<int> breaks;
    // Each entry is the first row after a page: two pages give 50 and 99.
    for (int i = 1; i <= m_pages; ++i)
        breaks.push_back(kBlockRows * i + 1);
    reportsheet::FitAndBreakPages(m_sheet, kColumns, kBlockRows, breaks);
}

} // namespace

void PrintTotalSavings(qint32 printJobId)
{
    RunWorkbookWriter([&](WorkbookWriter& writer) {
        writer.setUpPage(WriterPageSetup::PortraitLeft20cm);
        // Temp_Report_5 must already hold the rows of this print job; the inner join drops SPIRs
        // without one. SPIRID as the second sort key fixes the order of SPIRs that share a
        // purchase order.
        db::Recordset rows = cdata().dbCurrent->openRecordset(
            QStringLiteral("SELECT SPIR.PurchaseOrder, Temp_Report_5.SupplInit, Temp_Report_5.SupplNorm, "
                           "Temp_Report_5.AdvInit, Temp_Report_5.AdvNorm, Temp_Report_5.SavingsInit "
                           "FROM SPIR INNER JOIN Temp_Report_5 ON SPIR.SPIRID = Temp_Report_5.SpirId "
                           "WHERE SPIR.ProjectCode = ? AND Temp_Report_5.PrintJobId = ? "
                           "ORDER BY SPIR.PurchaseOrder, SPIR.SPIRID"),
            {cdata().strProjectCode, printJobId});
        TotalSavingsSheet sheet(writer.sheet());
        sheet.fill(rows);
        sheet.numberPages();
        sheet.format();
        sheet.fitAndBreak();
        writer.previewEnding(WorkFileName(QStringLiteral("Total_Savings_")));
    });
}

} // namespace quorvel
