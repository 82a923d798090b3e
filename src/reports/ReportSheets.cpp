/*
 * Gathers the cells of a page in memory and writes them to a sheet in one assignment, with helpers
 * for sums, formulas and page breaks. A caller fills a PageBuffer through put and hands it to
 * flush, which leaves it blank for the next page. Rows and columns count from 1.
 */
#include "reports/ReportSheets.h"

#include "reports/SheetPages.h"

#include <algorithm>
#include <optional>

namespace quorvel::reportsheet {

PageBuffer::PageBuffer(int rows, int columns) : m_columns(columns), m_cells(rows, QList<QVariant>(columns)) {}

void PageBuffer::put(int row, int column, const QVariant& value)
{
    m_cells[row - 1][column - 1] = value;
}

QVariant PageBuffer::at(int row, int column) const
{
    return m_cells[row - 1][column - 1];
}

void PageBuffer::flush(xl::Worksheet& sheet, int row, int column)
{
    // The end row and column are inclusive, hence the minus 1: 44 rows flushed at row 45 cover
    // rows 45 to 88.
    sheet.range(row, column, row + rows() - 1, column + m_columns - 1).setValues(m_cells);
    clear();
}

void PageBuffer::clear()
{
    for (QList<QVariant>& row : m_cells)
        row.fill(QVariant());
}

QString CellAddress(int row, int column)
{
    return xl::AddressOf(xl::Area{row, column, row, column});
}

QString SumFormula(int column, int first, int last)
{
    return QStringLiteral("=SUM(") + CellAddress(first, column) + QLatin1Char(':') + CellAddress(last, column) +
           QLatin1Char(')');
}

double SumOfColumn(const xl::Worksheet& sheet, int column, int first, int last)
{
    double sum = 0;
    // The bounds may come in either order: 43 and 17 sum rows 17 to 43.
    for (int row = std::min(first, last); row <= std::max(first, last); ++row) {
        const QVariant value = sheet.value(row, column);
        if (value.typeId() == QMetaType::Double)
            sum += value.toDouble();
    }
    return sum;
}

void PutFormula(xl::Worksheet& sheet, int row, int column, const QString& formula, double result)
{
    sheet.setCellFormula(row, column, formula, result);
}

void FitAndBreakPages(xl::Worksheet& sheet, int columns, int blockRows, const std::vector<int>& rowBreaks)
{
    FitZoomToPage(sheet, columns, blockRows);
    for (int row : rowBreaks)
        sheet.addHPageBreak(row);
    sheet.addVPageBreak(columns + 1);
    sheet.pageSetup().centerHorizontally = true;
    sheet.pageSetup().centerVertically = true;
    sheet.select(QStringLiteral("A1:A1"));
}

} // namespace quorvel::reportsheet
