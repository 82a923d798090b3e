#pragma once

#include "platform/xl/Workbook.h"

#include <QString>
#include <QVariant>
#include <vector>

// Pieces the report sheets of this folder share: a page's cells collected in memory before they
// reach the sheet in one assignment, cached sums, and fitting one page block to the paper.
namespace quorvel::reportsheet {

// The cells of one page block, indexed from 1 like the sheet (row, column).
class PageBuffer {
public:
    PageBuffer(int rows, int columns);
    void put(int row, int column, const QVariant& value);
    QVariant at(int row, int column) const;
    int rows() const { return int(m_cells.size()); }
    int columns() const { return m_columns; }
    // Writes the buffer with its top-left cell at (row, column) and empties it.
    void flush(xl::Worksheet& sheet, int row, int column);
    void clear();

private:
    int m_columns;
    xl::Table m_cells;
};

// "A1" style address of one cell.
QString CellAddress(int row, int column);

// "=SUM(K17:K43)" over one column, from row first to row last.
QString SumFormula(int column, int first, int last);

// The sum of the numbers of one column from row first to row last, as a SUM formula counts them
// (texts and empty cells add nothing).
double SumOfColumn(const xl::Worksheet& sheet, int column, int first, int last);

// Writes a formula with the result the writer computed for it.
void PutFormula(xl::Worksheet& sheet, int row, int column, const QString& formula, double result);

// Fits a sheet of page blocks to the paper: the zoom at which the first block (columns 1 to
// `columns`, rows 1 to `blockRows`) fits one printed page across and down; then a manual break before
// each row of rowBreaks (below every block) and after the used columns, the pages centred on the
// paper and A1 selected.
void FitAndBreakPages(xl::Worksheet& sheet, int columns, int blockRows, const std::vector<int>& rowBreaks);

} // namespace quorvel::reportsheet
