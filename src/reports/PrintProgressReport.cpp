/*
 * Builds the progress report workbook: a block of counters, a table of orders over as many pages
 * as it needs, then totals and budget. ProgressSheet fills page buffers and flushes them to the
 * sheet, keeping the page number and the next free row as it goes. PrintProgressReport calls the
 * steps in a fixed order, because the totals may add a page, and the formatting, footers and page
 * breaks are worked out from the final page count. The data comes from Temp_Report_3,
 * Temp_Report_4 and the Project record.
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
#include "reports/SheetPages.h"

#include <vector>

#include <algorithm>

namespace quorvel {

namespace {

using reportsheet::PageBuffer;

constexpr int kColumns = 14; // A to N
// Rows from one page's footer to the next. Page 1 has five rows more than this, 48 in all.
constexpr int kPageStep = 43;
constexpr int kFirstPageRows = 48;
constexpr int kFirstOrderRow = 17;

// Row r of page p; page 1 starts at r = 1, every later page at r = 6.
int SheetRow(int page, int r)
{
    // Page 2 thus starts at 43 + 6 = 49, right below page 1's footer in row 48.
    return (page - 1) * kPageStep + r;
}

// Row 48 on page 1 and row 91 on page 2, which is r = 48 for SheetRow on either page.
int FooterRow(int page)
{
    return page * kPageStep + 5;
}

// A field of Temp_Report_3 and the cell for its value. The label goes three columns to the left
// and the colon one, so column 6 puts them in C and E.
struct Counter {
    const char* field;
    int row, column;
    const char* label; // in column C (SPIRs) or J (items), two columns left of the colon
};
const Counter kCounters[] = {
    {"SpirNotReceived", 6, 6, "SPIRs not yet received"},
    {"SpirReceived", 7, 6, "SPIRS received only"},
    {"SpirUnderReview", 8, 6, "SPIRS (partly) under review"},
    {"SpirWithAdvice", 9, 6, "SPIRS with Advice"},
    {"SpirWithOrderQty", 10, 6, "SPIRS with order quantity"},
    {"SpirCompleted", 11, 6, "SPIRS completed"},
    {"SPIRTOTAAL", 12, 6, "Total SPIRs to be received"},
    {"SpareWithArticle", 6, 13, "Items with article code"},
    {"ItemsReceived", 8, 13, "Items received only"},
    {"ItemsWithAdvice", 9, 13, "Items with Advice"},
    {"ItemsWithOrderQty", 10, 13, "Items with order quantity"},
    {"ItemsCompleted", 11, 13, "Items completed"},
    {"ITEMSTOTAAL", 12, 13, "Total items received"},
};

struct Heading {
    int line; // 1 or 2 of the two heading lines
    int column;
    const char* text;
};
// Page 1's heading lines (rows 15 and 16); later pages write "Eqpt. Purch Order No." in B.
const Heading kHeadings[] = {
    {2, 2, "Eqpt. Purch. Order No."}, {2, 4, "Supplier"},       {1, 6, "No. of"},
    {2, 6, "Items"},                  {2, 7, " Comments"},      {1, 11, "Init. Spares"},
    {2, 11, "quoted USD"},            {1, 13, "Spares pur-"},   {2, 13, "chased USD"},
};
const int kUnderlined[] = {2, 4, 6, 7, 11, 13}; // the second line's cells

// Puts the two heading lines into buffer rows `first` and `first` + 1, as page 1 or a later page has them.
void PutHeadings(PageBuffer& buffer, int first, bool firstPage)
{
    for (const Heading& h : kHeadings)
        buffer.put(first + h.line - 1, h.column,
                   !firstPage && h.column == 2 ? QStringLiteral("Eqpt. Purch Order No.") : QString::fromLatin1(h.text));
}

// m_nextRow is a sheet row, while the buffers count from their own first row; orderTable moves
// both forward in step. m_totalsRow stays 0 until totalsAndBudget has run, and format needs it.
class ProgressSheet {
public:
    explicit ProgressSheet(xl::Worksheet& sheet) : m_sheet(sheet) {}

    void counterBlock(const db::Recordset& counters);
    void orderTable(db::Recordset& orders);
    void totalsAndBudget(const QVariant& budget);
    void format();
    void pageTexts(const QString& logo);
    void fitAndBreak();

private:
    void flushPage(PageBuffer& buffer);

    xl::Worksheet& m_sheet;
    QString m_projectName;
    int m_pages = 1;
    int m_nextRow = kFirstOrderRow;
    int m_totalsRow = 0;
};

void ProgressSheet::counterBlock(const db::Recordset& counters)
{
    // Covers rows 1 to 13. The table's first buffer is flushed from row 14, so neither overwrites
    // the other.
    PageBuffer block(13, kColumns);
    block.put(1, 1, QString(QString(28, QLatin1Char(' ')) + QStringLiteral("Quorvel Progress Report")));
    m_sheet.range(QStringLiteral("A1")).font().setSize(18);
    m_sheet.range(QStringLiteral("A1")).font().setBold(true);
    const xl::Range title = m_sheet.range(QStringLiteral("A1:J3"));
    title.borderAround(xl::xlContinuous, xl::xlThin, 1);
    title.setHorizontalAlignment(xl::xlLeft);
    title.setVerticalAlignment(xl::xlCenter);
    title.setMergeCells(true);
    m_sheet.range(QStringLiteral("A5:N5")).font().setItalic(true);
    // Column B becomes text before orderTable writes the order numbers there, so that Excel keeps
    // their leading zeros.
    m_sheet.columns(QStringLiteral("B")).setNumberFormat(QStringLiteral("@"));

    block.put(5, 3, QStringLiteral("SPIRs for Review"));
    block.put(5, 10, QStringLiteral("Items for Review"));
    for (const Counter& c : kCounters) {
        block.put(c.row, c.column - 3, QString::fromLatin1(c.label));
        block.put(c.row, c.column - 1, QStringLiteral(":"));
    }
    block.put(7, 10, QString(QLatin1String("")));
    block.put(7, 12, QString(QLatin1String("")));
    for (const char* rule : {"C11:F11", "J11:M11"}) {
        xl::BorderProxy bottom = m_sheet.range(QString::fromLatin1(rule)).borders(xl::xlEdgeBottom);
        bottom.setLineStyle(xl::xlContinuous);
        bottom.setWeight(xl::xlThin);
        bottom.setColorIndex(xl::xlAutomatic);
    }
    xl::BorderProxy dashed = m_sheet.range(QStringLiteral("J7:M7")).borders(xl::xlEdgeTop);
    dashed.setLineStyle(xl::xlDash);
    dashed.setWeight(xl::xlThin);
    dashed.setColorIndex(xl::xlAutomatic);
    const xl::Range frame = m_sheet.range(QStringLiteral("A4:N13"));
    frame.borderAround(xl::xlContinuous, xl::xlThin, 1);
    frame.font().setSize(8);
    frame.setNumberFormat(QStringLiteral("#,##0"));
    m_sheet.range(QStringLiteral("A4:G13")).borderAround(xl::xlContinuous, xl::xlThin, 1);
    // Column 7 is left out here and gets its underline in totalsAndBudget.
    for (int column : kUnderlined)
        if (column != 7)
            m_sheet.cells(16, column).font().setUnderline(xl::xlUnderlineStyleSingle);

    for (const Counter& c : kCounters)
        block.put(c.row, c.column, counters.field(QString::fromLatin1(c.field)));
    m_projectName = NullToString(counters.field(QStringLiteral("ProjectName")));
    block.flush(m_sheet, 1, 1);
}

// Writes a page's buffer: page 1's from row 14, a later page's with its heading lines from row 6.
void ProgressSheet::flushPage(PageBuffer& buffer)
{
    // Page 1's buffer was given its headings by orderTable, in buffer rows 2 and 3. A later page's
    // buffer gets them here, in the rows 1 and 2 that orderTable left free.
    if (m_pages == 1) {
        buffer.flush(m_sheet, 14, 1);
        return;
    }
    PutHeadings(buffer, 1, false);
    buffer.flush(m_sheet, SheetRow(m_pages, 6), 1);
}

// Puts one order in a row and starts a new page at the footer row. Page 1 takes 31 orders, in rows
// 17 to 47; a later page takes 40, in rows 51 to 90 on page 2.
void ProgressSheet::orderTable(db::Recordset& orders)
{
    PageBuffer buffer(kFirstPageRows - 14, kColumns); // rows 14 to 47
    PutHeadings(buffer, 2, true);
    // Buffer row 1 is sheet row 14, so sheet row 17 is buffer row 4.
    int bufferRow = kFirstOrderRow - 13;
    while (!orders.eof()) {
        // Reached with an order still to print, so a table that ends right above the footer opens
        // no further page here. The flush comes before the page number goes up, because flushPage
        // finds its rows from m_pages.
        if (m_nextRow == FooterRow(m_pages)) {
            flushPage(buffer);
            buffer = PageBuffer(kPageStep - 1, kColumns); // rows 6 to 47
            ++m_pages;
            // Steps over the footer and two heading lines: from 48 to 51, which is buffer row 3 of
            // a page that starts in row 49.
            m_nextRow += 3;
            bufferRow = 3;
            continue;
        }
        buffer.put(bufferRow, 2, orders.field(QStringLiteral("Eqpt_Order_No")));
        buffer.put(bufferRow, 4, orders.field(QStringLiteral("Supplier")));
        buffer.put(bufferRow, 6, orders.field(QStringLiteral("NoItems")));
        buffer.put(bufferRow, 7, QString(QLatin1Char(' ') + NullToString(orders.field(QStringLiteral("Comments")))));
        buffer.put(bufferRow, 11, orders.field(QStringLiteral("SupplierValue")));
        buffer.put(bufferRow, 13, orders.field(QStringLiteral("SupplierPurchased")));
        orders.moveNext();
        ++m_nextRow;
        ++bufferRow;
    }
    flushPage(buffer);
    const int last = m_nextRow - 1;
    for (int column : {11, 13})
        m_sheet.cells(last, column).borders(xl::xlEdgeBottom).setWeight(xl::xlThin);
}

// The totals under the table, on a page of their own with the heading lines when they would reach
// the page's footer row; then the budget and what remains of it.
void ProgressSheet::totalsAndBudget(const QVariant& budget)
{
    int t = m_nextRow;
    const bool noOrders = m_nextRow == kFirstOrderRow;
    // The block takes four rows, t to t + 3. On page 1, t = 44 ends in row 47 and still fits; t =
    // 45 would reach footer row 48, so the block moves to row 51, below the heading lines in 49
    // and 50.
    if (t + 3 >= FooterRow(m_pages)) {
        t = FooterRow(m_pages) + 3;
        const bool afterFirst = m_pages == 1;
        ++m_pages;
        PageBuffer headings(2, kColumns);
        PutHeadings(headings, 1, afterFirst);
        headings.flush(m_sheet, SheetRow(m_pages, 6), 1);
    }
    m_totalsRow = t;
    m_sheet.cells(16, 7).font().setUnderline(xl::xlUnderlineStyleSingle);

    m_sheet.cells(t, 10).setValue(QStringLiteral("Total Initial Spare Parts quoted USD:"));
    m_sheet.cells(t + 1, 10).setValue(QStringLiteral("Total Spare Parts Purchased USD:"));
    double purchased = 0;
    if (noOrders) {
        // Nothing to sum: a sum down to the row above would take in its own cell.
        m_sheet.cells(t, 11).setValue(0.0);
        m_sheet.cells(t + 1, 13).setValue(0.0);
    } else {
        // The sum may run over footers and repeated headings; columns K and M hold nothing or text
        // there, which Excel's SUM leaves out. SumOfColumn works on the sheet, so the orders must
        // have been flushed before this point.
        const int end = t - 1;
        reportsheet::PutFormula(m_sheet, t, 11, reportsheet::SumFormula(11, kFirstOrderRow, end),
                                reportsheet::SumOfColumn(m_sheet, 11, kFirstOrderRow, end));
        purchased = reportsheet::SumOfColumn(m_sheet, 13, kFirstOrderRow, end);
        reportsheet::PutFormula(m_sheet, t + 1, 13, reportsheet::SumFormula(13, kFirstOrderRow, end), purchased);
    }

    // A budget that yields no number counts as 0, and either way the message takes the place of
    // the budget lines.
    const double amount = runtime::ReadStoredNumber(budget).value_or(0.0);
    if (amount == 0) {
        m_sheet.cells(t + 3, 10).setValue(QStringLiteral("No budget information available"));
        return;
    }
    m_sheet.cells(t + 2, 10).setValue(QStringLiteral("Spare parts budget USD:"));
    const xl::Range budgetCell = m_sheet.cells(t + 2, 13);
    budgetCell.setValue(amount);
    budgetCell.borders(xl::xlEdgeBottom).setWeight(xl::xlThin);
    // With a budget of 1000 and 250 purchased the result is 750. It goes below zero when more was
    // bought than budgeted.
    reportsheet::PutFormula(m_sheet, t + 3, 13,
                            QStringLiteral("=%1-%2").arg(reportsheet::CellAddress(t + 2, 13),
                                                         reportsheet::CellAddress(t + 1, 13)),
                            amount - purchased);
    m_sheet.cells(t + 3, 10).setValue(QStringLiteral("Remaining budget USD:"));
}

// Needs the page count and m_totalsRow that totalsAndBudget leaves. Settings for wide areas come
// first and narrower ones override them: the table's rows get height 20, then the heading rows
// 10.5.
void ProgressSheet::format()
{
    const int f = FooterRow(m_pages);
    const QString last = QString::number(f);
    const struct {
        const char* columns;
        double width;
    } widths[] = {{"A", 1}, {"L", 1}, {"N", 1}, {"B", 4},  {"F", 4}, {"G", 4}, {"H", 4},
                  {"I", 4}, {"C", 15}, {"J", 15}, {"E", 5}, {"D", 9}, {"K", 9}, {"M", 9}};
    for (const auto& w : widths)
        m_sheet.columns(QString::fromLatin1(w.columns)).setColumnWidth(w.width);

    const xl::Range report = m_sheet.range(QStringLiteral("A1:N") + last);
    report.interior().setColor(0xFFFFFF);
    report.borderAround(xl::xlContinuous, xl::xlThin, 1);
    const xl::Range table = m_sheet.range(QStringLiteral("A15:N") + last);
    table.font().setSize(6);
    table.entireRow().setRowHeight(20);
    // K2 is the cell where pageTexts writes the logo text when no picture is placed.
    m_sheet.range(QStringLiteral("K2")).font().setSize(6);
    const xl::Range headings = m_sheet.range(QStringLiteral("A15:N16"));
    headings.entireRow().setRowHeight(10.5);
    m_sheet.rows(14).setRowHeight(1.5);
    m_sheet.rows(5).font().setBold(true);
    headings.entireRow().font().setBold(true);
    m_sheet.rows(5).font().setSize(10);
    headings.entireRow().font().setSize(8);
    m_sheet.range(QStringLiteral("J15:M") + last).setHorizontalAlignment(xl::xlRight);
    m_sheet.range(QStringLiteral("K16:M") + last).setNumberFormat(QStringLiteral("#,##0"));
    const xl::Range totals = m_sheet.range(m_totalsRow, 10, m_totalsRow + 3, 13);
    totals.font().setSize(8);
    totals.font().setBold(true);
}

// The footer row of every page, the logo box, and the frames of the later pages' heading lines.
void ProgressSheet::pageTexts(const QString& logo)
{
    const QString pages = QString::number(m_pages);
    // Has to follow format, which gave the footer rows height 20 and font size 6.
    for (int p = 1; p <= m_pages; ++p) {
        const int row = FooterRow(p);
        const xl::Range number = m_sheet.cells(row, kColumns);
        number.setValue(QString(QStringLiteral("Page ") + QString::number(p) + QStringLiteral(" of ") + pages));
        // Column N is just 1 wide, so right alignment lets the text run out to the left over the
        // empty cells.
        number.setHorizontalAlignment(xl::xlRight);
        m_sheet.cells(row, 1).setValue(
            QString(QStringLiteral("Date exported: ") + runtime::CStr(QVariant(runtime::Now()))));
        const xl::Range project = m_sheet.cells(row, 8);
        project.setValue(QString(QStringLiteral("  Project: ") + m_projectName));
        project.setHorizontalAlignment(xl::xlCenter);
        const xl::Range footer = m_sheet.range(row, 1, row, kColumns);
        footer.borderAround(xl::xlContinuous, xl::xlThin, 1);
        footer.entireRow().setRowHeight(12.5);
        footer.font().setSize(8);
    }

    m_sheet.range(QStringLiteral("K1:N3")).borderAround(xl::xlContinuous, xl::xlThin, 1);
    switch (PlaceLogo(m_sheet, logo, LogoPlacement{"L1:L1", "K1:N3", 40, 110})) {
    case LogoResult::Placed: break;
    case LogoResult::NoLogo:
        m_sheet.cells(2, 11).setValue(QString(QString(27, QLatin1Char(' ')) + QStringLiteral("Company Logo")));
        break;
    case LogoResult::NotInserted:
        m_sheet.cells(2, 11).setValue(QString(QString(28, QLatin1Char(' ')) + QStringLiteral("Company Logo")));
        break;
    }

    // p is the page before the heading lines, so p = 1 frames rows 49 and 50. Both get height 9
    // and the first is then raised to 10.5.
    for (int p = 1; p < m_pages; ++p) {
        const int top = SheetRow(p + 1, 6);
        const xl::Range lines = m_sheet.range(top, 1, top + 1, kColumns);
        lines.borderAround(xl::xlContinuous, xl::xlThin, 1);
        lines.entireRow().setRowHeight(9);
        m_sheet.rows(top).setRowHeight(10.5);
    }
}

// The zoom that fits the first page (columns A to N, rows 1 to 48) on the paper, a break after every
// page and after column N, the page centred.
void ProgressSheet::fitAndBreak()
{
    // With two pages the breaks are 49 and 92, the rows that follow the footers.
    std::vector<int> breaks;
    for (int p = 1; p <= m_pages; ++p)
        breaks.push_back(FooterRow(p) + 1);
    reportsheet::FitAndBreakPages(m_sheet, kColumns, kFirstPageRows, breaks);
}

} // namespace

// Both work tables are read without a job condition, so the rows in them have to belong to this
// report when it runs. DeletePrintJobRows empties Temp_Report_4 whole.
void PrintProgressReport(qint32 /*printJobId*/)
{
    RunWorkbookWriter([&](WorkbookWriter& writer) {
        writer.setUpPage(WriterPageSetup::PortraitLeft17cm);
        db::Database& database = *cdata().dbCurrent;
        const db::Recordset counters = database.openRecordset(QStringLiteral("SELECT * FROM Temp_Report_3"));
        db::Recordset orders = database.openRecordset(
            QStringLiteral("SELECT * FROM Temp_Report_4 ORDER BY Eqpt_Order_No ASC, Supplier ASC"));
        ProgressSheet sheet(writer.sheet());
        sheet.counterBlock(counters);
        sheet.orderTable(orders);
        const db::Recordset project = database.openRecordset(
            QStringLiteral("SELECT Budget, LOGO FROM Project WHERE ProjectCode = ?"), {cdata().strProjectCode});
        sheet.totalsAndBudget(project.field(QStringLiteral("Budget")));
        sheet.format();
        sheet.pageTexts(NullToString(project.field(QStringLiteral("LOGO"))));
        sheet.fitAndBreak();
        writer.previewEnding(WorkFileName(QStringLiteral("Progress_Report_")));
    });
}

} // namespace quorvel
