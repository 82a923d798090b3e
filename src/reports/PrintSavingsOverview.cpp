/*
 * Builds the savings overview of a SPIR: line by line it sets the supplier's quantities against
 * the advisor's, valued in US dollars, and shows the difference. SavingsSheet::fill reads the
 * lines and buffers a page at a time; flushPage writes the page and then adds the saving formulas
 * from the values remembered in m_lines. format comes next, as it needs the final page count and
 * the last line's row for the totals and the copied headings, and fitAndBreak follows. The
 * purchase order that fill returns goes into the work file's name.
 */
#include "reports/Reports.h"

#include "app/CApplication.h"
#include "app/TextHelpers.h"
#include "app/WorkbookWriter.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "reports/ReportSheets.h"
#include "tables/Tables.h"

#include <array>
#include <optional>
#include <vector>

namespace quorvel {

namespace {

using reportsheet::CellAddress;
using reportsheet::PageBuffer;

constexpr int kPageRows = 35;
constexpr int kColumns = 13; // A to M
constexpr int kLinesPerPage = 28;
constexpr int kFirstLineRow = 6;
// Lines fill rows 6 to 33, so this row stays free on every page. format writes the totals in it on
// the last page, and row 35 takes the sheet number.
constexpr int kTotalsRow = 34;

// The value columns: supplier initial, advisor initial, supplier normal, advisor normal.
struct Quantity {
    const char* field;
    int column;
};
const Quantity kQuantities[] = {{"SupplInit", 5}, {"AdvInit", 6}, {"SupplNorm", 8}, {"AdvNorm", 10}};
// The savings: column = first - second, each given as its index in kQuantities.
struct Saving {
    int column;
    int supplier;
    int advisor;
};
// {11, 0, 1} reads as K = E - F and {12, 2, 3} as L = H - J.
const Saving kSavings[] = {{11, 0, 1}, {12, 2, 3}};
const int kSummedColumns[] = {5, 6, 8, 10, 11, 12};

// Blank text counts as empty, like Null. The number 0 does not, since its text is "0".
bool IsEmptyQuantity(const QVariant& quantity)
{
    return quantity.isNull() || quantity.toString().trimmed().isEmpty();
}

class SavingsSheet {
public:
    SavingsSheet(xl::Worksheet& sheet, const QStringList& spirCurrency) : m_sheet(sheet)
    {
        // value(1) gives an empty text when the list has fewer than two entries. m_spirRate then
        // stays unset and SavingsSheet::value takes the rate of the supplier's own currency; a
        // rate given here applies to the whole SPIR.
        const QString rate = spirCurrency.value(1);
        if (!rate.isEmpty())
            m_spirRate = runtime::CDbl(rate);
    }

    // Header block and lines; returns the SPIR's purchase order.
    QString fill(qint32 spirId);
    void format();
    void fitAndBreak();

private:
    void writeHeader(const db::Recordset& spir);
    void writeLine(const db::Recordset& line);
    void flushPage();
    // A quantity's value in US dollars; Null when the price or the rate is Null.
    QVariant value(const QVariant& quantity, const db::Recordset& supplier);

    int sheetRow(int pageRow) const { return kPageRows * (m_page - 1) + pageRow; }
    int lastRow() const { return kPageRows * m_page; }

    xl::Worksheet& m_sheet;
    std::optional<double> m_spirRate;
    PageBuffer m_buffer{kPageRows, kColumns};
    int m_page = 1;
    int m_pageRow = kFirstLineRow; // where the next line goes on the current page
    // A sheet row, not a page row; the totals in format sum down to it.
    int m_lastLineRow = kFirstLineRow - 1;
    // What flushPage needs of a line once the page is written. Values and flags follow the order
    // of kQuantities. An empty quantity is stored as 0 with its flag set, while a Null price or
    // rate leaves the value absent, and the saving then counts it as 0.
    struct Line {
        int row;
        std::array<std::optional<double>, 4> values; // absent: the quantity is empty; Null price: no value
        std::array<bool, 4> empty;
    };
    std::vector<Line> m_lines; // the current page's
};

QString SavingsSheet::fill(qint32 spirId)
{
    db::Database& database = *cdata().dbCurrent;
    const db::Recordset spir =
        database.openRecordset(QStringLiteral("SELECT * FROM SPIR WHERE SPIRID = ?"), {spirId});
    writeHeader(spir);
    db::Recordset lines = database.openRecordset(
        QStringLiteral("SELECT * FROM SpirSpare WHERE SPIRID = ? ORDER BY SPIRItemNo ASC"), {spirId});
    for (; !lines.eof(); lines.moveNext()) {
        // Checked before a line is written, so 28 lines fill one page and the 29th opens the next.
        // flushPage takes its rows from m_page, hence the flush before the count goes up.
        if (m_pageRow == kTotalsRow) {
            flushPage();
            ++m_page;
            m_pageRow = kFirstLineRow;
        }
        writeLine(lines);
    }
    // Needed for a SPIR without lines too, since the header block waits in the same buffer.
    flushPage();
    return NullToString(spir.field(QStringLiteral("PurchaseOrder")));
}

void SavingsSheet::writeHeader(const db::Recordset& spir)
{
    // The purchase order, the texts beside the labels and the part texts stay text as stored.
    m_sheet.columns(QStringLiteral("B")).setNumberFormat(QStringLiteral("@"));
    m_sheet.columns(QStringLiteral("D")).setNumberFormat(QStringLiteral("@"));
    // format later gives columns E to L a number format, but by then these texts are stored and
    // stay text.
    m_sheet.range(QStringLiteral("J2:J3")).setNumberFormat(QStringLiteral("@"));

    const QVariant supplierId = spir.field(QStringLiteral("EquipmSuppl"));
    const QString company =
        supplierId.isNull() ? QString() : CompanyName(*cdata().dbCurrent, supplierId).value_or(QString());
    m_buffer.put(1, 1, QStringLiteral("Quorvel SAVINGS OVERVIEW"));
    const struct {
        int row, column;
        QVariant text;
    } cells[] = {
        {2, 2, QStringLiteral("Equipment Purch. Order")},
        {3, 2, QStringLiteral("Supplier SPIR reference")},
        {4, 2, QStringLiteral("Description")},
        {2, 4, NullToString(spir.field(QStringLiteral("PurchaseOrder")))},
        {3, 4, NullToString(spir.field(QStringLiteral("SupplRef")))},
        {4, 4, NullToString(spir.field(QStringLiteral("SPIRDescrip")))},
        {2, 7, QStringLiteral("Supplier")},
        {3, 7, QStringLiteral("Currency")},
        {2, 10, company},
        {3, 10, QStringLiteral("USD")},
        {5, 1, QStringLiteral(" Item")},
        {5, 2, QStringLiteral("Part Description")},
        {5, 4, QStringLiteral("Article Number")},
        {5, 5, QStringLiteral("Supplier Initial")},
        {5, 6, QStringLiteral("Advisor Initial")},
        {5, 8, QStringLiteral("Supplier Normal")},
        {5, 10, QStringLiteral("Advisor Normal")},
        {5, 11, QStringLiteral("Saving Initial")},
        {5, 12, QStringLiteral("Saving Normal")},
    };
    for (const auto& c : cells)
        m_buffer.put(c.row, c.column, c.text);
    for (int row = 2; row <= 4; ++row)
        m_buffer.put(row, 3, QStringLiteral(":"));
    for (int row = 2; row <= 3; ++row)
        m_buffer.put(row, 9, QStringLiteral(":"));
}

// Quantity times price, divided by the rate in units of currency per dollar: 4 pieces at 50 with a
// rate of 2 give 100.
QVariant SavingsSheet::value(const QVariant& quantity, const db::Recordset& supplier)
{
    const double amount = runtime::StoredDbl(quantity);
    // A line without its supplier record fails here with no current record.
    const QVariant price = supplier.field(QStringLiteral("SupplPrice"));
    QVariant rate;
    if (m_spirRate) {
        rate = *m_spirRate;
    } else {
        rate = StoredCurrency(*cdata().dbCurrent, supplier.field(QStringLiteral("Currency"))).rate;
    }
    if (price.isNull() || rate.isNull())
        return {};
    const double perDollar = runtime::StoredDbl(rate);
    // Dividing doubles by zero would give infinity rather than an error, and that would go on to
    // the sheet as a value.
    if (perDollar == 0)
        throw runtime::Error(runtime::Error::DivisionByZero);
    return amount * runtime::StoredDbl(price) / perDollar;
}

void SavingsSheet::writeLine(const db::Recordset& line)
{
    db::Database& database = *cdata().dbCurrent;
    const db::Recordset part = database.openRecordset(
        QStringLiteral("SELECT SpareDescr, AdvArtNo FROM SparePart WHERE SparePartID = ?"),
        {line.field(QStringLiteral("SparePartID"))});
    const db::Recordset supplier = database.openRecordset(
        QStringLiteral("SELECT SupplPrice, Currency FROM SpareSuppl WHERE SpareSupplID = ?"),
        {line.field(QStringLiteral("SupplierID"))});

    const int row = m_pageRow;
    m_buffer.put(row, 1, NullToString(line.field(QStringLiteral("SPIRItemNo"))));
    m_buffer.put(row, 2, NullToString(part.field(QStringLiteral("SpareDescr"))));
    m_buffer.put(row, 4, NullToString(part.field(QStringLiteral("AdvArtNo"))));

    Line written{sheetRow(row), {}, {}};
    for (int i = 0; i < 4; ++i) {
        const QVariant quantity = line.field(QString::fromLatin1(kQuantities[i].field));
        written.empty[i] = IsEmptyQuantity(quantity);
        // An empty quantity does not reach value(), so a line with no quantities gets by without a
        // supplier record.
        const QVariant v = written.empty[i] ? QVariant(0.0) : value(quantity, supplier);
        m_buffer.put(row, kQuantities[i].column, v);
        if (!v.isNull())
            written.values[i] = v.toDouble();
    }
    // With both quantities empty the saving is a plain 0. flushPage skips the same pairs, so no
    // formula replaces it.
    for (const Saving& s : kSavings)
        if (written.empty[s.supplier] && written.empty[s.advisor])
            m_buffer.put(row, s.column, 0.0);
    m_lines.push_back(written);

    const int sheetLine = sheetRow(row);
    m_sheet.cells(sheetLine, 2).setHorizontalAlignment(xl::xlLeft);
    m_sheet.cells(sheetLine, 2).setWrapText(true);
    // In the middle of its row: at the top, the first line's text would touch the headings' rule.
    m_sheet.range(sheetLine, 1, sheetLine, 12).setVerticalAlignment(xl::xlCenter);
    m_lastLineRow = sheetLine;
    ++m_pageRow;
}

// The page's buffer reaches the sheet; then its item and article cells are aligned and its lines
// with a quantity get their saving formulas.
void SavingsSheet::flushPage()
{
    // The buffer goes first because it covers the whole page, saving columns included, and would
    // overwrite formulas written before it.
    m_buffer.flush(m_sheet, sheetRow(1), 1);
    for (const Line& line : m_lines) {
        m_sheet.cells(line.row, 1).setHorizontalAlignment(xl::xlCenter);
        m_sheet.cells(line.row, 4).setHorizontalAlignment(xl::xlLeft);
        for (const Saving& s : kSavings) {
            if (line.empty[s.supplier] && line.empty[s.advisor])
                continue;
            const int supplierColumn = kQuantities[s.supplier].column;
            const int advisorColumn = kQuantities[s.advisor].column;
            // Supplier 100 and advisor 60 in row 6 give E6 minus F6, with 40 as the result. An
            // advisor value above the supplier's gives a negative saving.
            reportsheet::PutFormula(m_sheet, line.row, s.column,
                                    QStringLiteral("=%1-%2").arg(CellAddress(line.row, supplierColumn),
                                                                 CellAddress(line.row, advisorColumn)),
                                    line.values[s.supplier].value_or(0) - line.values[s.advisor].value_or(0));
        }
    }
    m_lines.clear();
}

void SavingsSheet::format()
{
    // Row 35 for one page and 70 for two, so the totals in row n - 1 land in row 34 or 69.
    const int n = lastRow();
    const struct {
        const char* columns;
        double width;
    } widths[] = {{"A", 3}, {"C", 3}, {"G", 3}, {"I", 3}, {"B", 25.8}, {"F", 12}, {"H", 12},
                  {"D", 15}, {"E", 15}, {"J", 15}, {"K", 15}, {"L", 15}, {"M", 1}};
    for (const auto& w : widths)
        m_sheet.columns(QString::fromLatin1(w.columns)).setColumnWidth(w.width);
    const xl::Range values = m_sheet.columns(QStringLiteral("E:L"));
    values.setHorizontalAlignment(xl::xlRight);
    values.setNumberFormat(QStringLiteral("#,##0"));
    for (const QString& area :
         QStringList{QStringLiteral("A1:M") + QString::number(n), QStringLiteral("A2:M4"), QStringLiteral("A5:M5")})
        m_sheet.range(area).borderAround(xl::xlContinuous, xl::xlThin, 1);
    // The headings clear the rule below them as the lines clear the rule above them.
    m_sheet.range(QStringLiteral("A5:M5")).setVerticalAlignment(xl::xlCenter);
    // Has to follow the right alignment of E to L, which takes in these header cells too.
    m_sheet.range(QStringLiteral("I2:J3")).setHorizontalAlignment(xl::xlLeft);
    m_sheet.columns(QStringLiteral("D")).setHorizontalAlignment(xl::xlLeft);

    const xl::Range all = m_sheet.range(1, 1, n, kColumns);
    all.interior().setColor(0xFFFFFF);
    all.entireRow().setRowHeight(16.5);
    all.font().setSize(6);
    const xl::Range totals = m_sheet.range(n - 1, 4, n - 1, kColumns);
    totals.font().setBold(true);
    totals.borders(xl::xlEdgeTop).setWeight(xl::xlMedium);

    // The title stands in the first cell of its merged row, where the merged cell shows it.
    const xl::Range title = m_sheet.range(QStringLiteral("A1:M1"));
    title.cells(1, 1).font().setSize(14);
    title.cells(1, 1).font().setBold(true);
    title.entireRow().setRowHeight(18);
    title.setHorizontalAlignment(xl::xlCenter);
    title.setVerticalAlignment(xl::xlBottom);
    title.setMergeCells(true);

    for (int i = 1; i <= m_page; ++i) {
        // Column M is just 1 wide; aligned to the right, the text runs out to the left over the
        // empty cells of the page's last row.
        const xl::Range number = m_sheet.cells(kPageRows * i, kColumns);
        number.setValue(QString(QStringLiteral("Sheet no:   ") + QString::number(i) + QStringLiteral("  of  ") +
                                QString::number(m_page)));
        number.borderAround(xl::xlContinuous, xl::xlThin, 1);
        number.setHorizontalAlignment(xl::xlRight);
    }
    const xl::Range header = m_sheet.range(QStringLiteral("A1:M5"));
    for (int i = 1; i < m_page; ++i) {
        const int top = kPageRows * i + 1;
        // Copied once the title and headings have their format, so that it goes along. Row heights
        // do not travel with a copied cell range in Excel, hence the 18 set again for the title
        // row.
        header.copy(m_sheet.cells(top, 1));
        m_sheet.rows(top).setRowHeight(18);
        m_sheet.cells(top, 1).setHorizontalAlignment(xl::xlCenter);
        m_sheet.cells(top, 1).setVerticalAlignment(xl::xlBottom);
    }

    const xl::Range label = m_sheet.cells(n - 1, 2);
    label.setValue(QStringLiteral("Totals:"));
    label.font().setBold(true);
    // The sums run from row 6 of page 1 across the page ends; the repeated headings in between are
    // text, which SUM skips. The saving columns are summed too, so the formulas from flushPage
    // must be in place by now.
    for (int column : kSummedColumns)
        reportsheet::PutFormula(m_sheet, n - 1, column, reportsheet::SumFormula(column, kFirstLineRow, m_lastLineRow),
                                reportsheet::SumOfColumn(m_sheet, column, kFirstLineRow, m_lastLineRow));
}

void SavingsSheet::fitAndBreak()
{
    std::vector<int> breaks;
    // Two pages give 36 and 71, the first row after each page.
    for (int i = 1; i <= m_page; ++i)
        breaks.push_back(kPageRows * i + 1);
    reportsheet::FitAndBreakPages(m_sheet, kColumns, kPageRows, breaks);
}

} // namespace

void PrintSavingsOverview(qint32 spirId, const QStringList& spirCurrency)
{
    RunWorkbookWriter([&](WorkbookWriter& writer) {
        writer.setUpPage(WriterPageSetup::Landscape05cm);
        SavingsSheet sheet(writer.sheet(), spirCurrency);
        const QString purchaseOrder = sheet.fill(spirId);
        sheet.format();
        sheet.fitAndBreak();
        writer.previewEnding(WorkFileName(QStringLiteral("Savings_Overview_"), CleanedKey(purchaseOrder)));
    });
}

} // namespace quorvel
