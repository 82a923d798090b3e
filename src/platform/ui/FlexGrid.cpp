/*
 * Draws a grid of text cells on a scroll area's viewport, with fixed header rows and columns, a
 * current cell, a selected block, sorting and column fitting. Sizes are kept in twips and laid out
 * in pixels. Changes of counts or sizes end in layoutChanged, which measures the headers, clamps
 * the state and then sets the scroll bars, each step needing the one before. Painting, hit testing
 * and visibility build on xOf and yOf, which turn cell indices into viewport pixels. Mouse and
 * keys move the current cell through setCurrent, which announces a move, and two free functions
 * pass clicks on only for the current cell.
 */
#include "platform/ui/FlexGrid.h"

#include "platform/runtime/Error.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbKeys.h"

#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <optional>

namespace quorvel::ui {

namespace {

constexpr int DefaultColWidth = 960; // twips

// Tries the C locale first and the default locale second, so "1.5" reads the same everywhere,
// while "1,5" depends on the locale. The order matters: "1.500" is 1.5 even where the point groups
// thousands.
std::optional<double> numberIn(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = t.toDouble(&ok);
    if (!ok)
        value = QLocale().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Compares as for an ascending sort whatever the order says; setSort turns the result round for a
// descending one.
int compareCells(const QString& a, const QString& b, int order)
{
    switch (order) {
    case FlexGrid::flexSortNumericAscending:
    case FlexGrid::flexSortNumericDescending: {
        // Empty cells and texts that are no number count as 0, so "abc" ties with "0" and stands
        // between -1 and 1.
        const double x = numberIn(a).value_or(0), y = numberIn(b).value_or(0);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FlexGrid::flexSortStringAscending:
    case FlexGrid::flexSortStringDescending: return a.compare(b, Qt::CaseSensitive);
    case FlexGrid::flexSortStringNoCaseAscending:
    case FlexGrid::flexSortStringNoCaseDescending: return a.compare(b, Qt::CaseInsensitive);
    default: {
        const std::optional<double> x = numberIn(a), y = numberIn(b);
        if (x && y)
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
        if (x || y)
            return x ? -1 : 1; // numbers before texts
        return a.compare(b, Qt::CaseInsensitive);
    }
    }
}

// A general alignment puts numbers right and other texts left. Other values hold the horizontal
// place in value / 3 and the vertical one in value % 3: 7 gives 2 and 1, right and vertically
// centred. The bounds keep a value that is too large inside the tables.
Qt::Alignment qtAlignment(int flex, const QString& text)
{
    if (flex == FlexGrid::flexAlignGeneral || flex < 0)
        return (numberIn(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[qBound(0, flex / 3, 2)] | vertical[qBound(0, flex % 3, 2)];
}

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    ControlEvents::finishClicksOverLeavingBoxes();
    setFocusPolicy(Qt::TabFocus); // a click takes the focus itself, after moving the current cell
    viewport()->setMouseTracking(true);
    // A width of -1 stands for the default, which ColWidth fills in when asked.
    m_colWidth.assign(m_cols, -1);
    m_colAlignment.assign(m_cols, flexAlignGeneral);
    m_rows.assign(2, emptyRow());
    // The bar counts from the first scrolling row, so its value 0 stands for row m_fixedRows. Only
    // a change from outside updateScrollBars is taken as a scroll here.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_syncingBars)
            return;
        const int top = m_fixedRows + value;
        if (top != m_topRow) {
            m_topRow = top;
            viewport()->update();
            Q_EMIT Scroll();
        }
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_syncingBars)
            return;
        const int left = m_fixedCols + value;
        if (left != m_leftCol) {
            m_leftCol = left;
            viewport()->update();
            Q_EMIT Scroll();
        }
    });
    setScrollBars(flexScrollBarBoth);
    layoutChanged();
}

// Every row must hold exactly m_cols cells, since painting, sorting and fitting index the cells
// without a check of their own.
FlexGrid::GridRow FlexGrid::emptyRow() const
{
    GridRow row;
    row.cells.resize(m_cols);
    return row;
}

void FlexGrid::checkCell(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= m_cols)
        throw runtime::Error(runtime::Error::InvalidPropertyArrayIndex, QStringLiteral("Subscript out of range"));
}

const FlexGrid::Cell& FlexGrid::cell(int row, int col) const
{
    checkCell(row, col);
    return m_rows[row].cells[col];
}

FlexGrid::Cell& FlexGrid::cell(int row, int col)
{
    checkCell(row, col);
    return m_rows[row].cells[col];
}

// Keeps the contents of the rows that remain and adds empty ones at the end; a negative count is
// taken as 0.
void FlexGrid::setRows(int rows)
{
    rows = std::max(0, rows);
    m_rows.resize(rows, emptyRow());
    layoutChanged();
}

// Resizes the cells of each row and both column tables together, as they share one index. Columns
// cut off lose their contents, and new ones start with the default width and general alignment.
void FlexGrid::setCols(int cols)
{
    m_cols = std::max(0, cols);
    for (GridRow& row : m_rows)
        row.cells.resize(m_cols);
    m_colWidth.resize(m_cols, -1);
    m_colAlignment.resize(m_cols, flexAlignGeneral);
    layoutChanged();
}

// A view that stood at its first scrolling row stays there. Going from 1 fixed row to 0 with top
// row 1, the top row becomes 0; otherwise row 0 would be scrolled out of sight. The current cell
// leaves the fixed rows when a scrolling row is there to take it, without RowColChange.
void FlexGrid::setFixedRows(int rows)
{
    const bool topWasFirst = m_topRow <= m_fixedRows;
    m_fixedRows = std::clamp(rows, 0, Rows());
    if (m_row < m_fixedRows && m_fixedRows < Rows())
        m_row = m_rowSel = m_fixedRows;
    if (topWasFirst || m_topRow < m_fixedRows)
        m_topRow = m_fixedRows;
    layoutChanged();
}

void FlexGrid::setFixedCols(int cols)
{
    const bool leftWasFirst = m_leftCol <= m_fixedCols;
    m_fixedCols = std::clamp(cols, 0, m_cols);
    if (m_col < m_fixedCols && m_fixedCols < m_cols)
        m_col = m_colSel = m_fixedCols;
    if (leftWasFirst || m_leftCol < m_fixedCols)
        m_leftCol = m_fixedCols;
    layoutChanged();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    return cell(row, col).text;
}

// Text in a fixed row can widen its column through measureHeaders, so it needs a new layout; other
// text only needs painting.
void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    cell(row, col).text = text;
    if (row < m_fixedRows)
        layoutChanged();
    else
        viewport()->update();
}

// A negative index appends, as does one equal to Rows(). Inserting above the current row does not
// move m_row along: the index stays and then names the row that slid into its place.
void FlexGrid::AddItem(const QString& item, int index)
{
    if (index < 0)
        index = Rows();
    if (index > Rows())
        throw runtime::Error(runtime::Error::InvalidRowValue);
    m_rows.insert(m_rows.begin() + index, rowOf(item));
    layoutChanged();
}

// Lays out once for the whole batch, where AddItem does so for each row.
void FlexGrid::AddItems(const QStringList& items)
{
    m_rows.reserve(m_rows.size() + size_t(items.size()));
    for (const QString& item : items)
        m_rows.push_back(rowOf(item));
    // Rows only added: the state clamped before stays within bounds that grew.
    layoutChanged();
}

// Splits at tabs. Parts beyond the last column are dropped and cells without a part stay empty:
// "a", "b" and "c" in a grid of two columns keep "a" and "b".
FlexGrid::GridRow FlexGrid::rowOf(const QString& item) const
{
    GridRow row = emptyRow();
    const QStringList parts = item.split(QLatin1Char('\t'));
    for (int c = 0; c < m_cols && c < parts.size(); ++c)
        row.cells[c].text = parts[c];
    return row;
}

void FlexGrid::RemoveItem(int index)
{
    if (index < 0 || index >= Rows())
        throw runtime::Error(runtime::Error::InvalidRowValue);
    m_rows.erase(m_rows.begin() + index);
    layoutChanged();
}

// Resets text, colours, font and alignment of the cells, those of fixed rows included. Row
// heights, column widths and all counts stay.
void FlexGrid::Clear()
{
    for (GridRow& row : m_rows)
        for (Cell& c : row.cells)
            c = Cell();
    layoutChanged();
}

// Uses only the part before the first semicolon, split at bars, or at tabs when it has no bar.
// "<Name|>Amount" sets a left-aligned and a right-aligned header. Columns are added when too few
// but never removed, and a part without a sign leaves its column's alignment as it was.
void FlexGrid::setFormatString(const QString& format)
{
    const QString columns = format.section(QLatin1Char(';'), 0, 0);
    const QStringList parts = columns.split(columns.contains(QLatin1Char('|')) ? QLatin1Char('|') : QLatin1Char('\t'));
    // Columns and row 0 must exist before the loop, which writes to both unchecked.
    if (parts.size() > m_cols)
        setCols(static_cast<int>(parts.size()));
    if (Rows() == 0)
        setRows(1);
    for (int c = 0; c < parts.size(); ++c) {
        QString text = parts[c];
        if (!text.isEmpty() && QStringLiteral("<^>").contains(text[0])) {
            const int flex[] = {flexAlignLeftCenter, flexAlignCenterCenter, flexAlignRightCenter};
            m_colAlignment[c] = flex[QStringLiteral("<^>").indexOf(text[0])];
            text.remove(0, 1);
        }
        m_rows[0].cells[c].text = text;
        // Replaces any width set before. An empty part still gets the 8 pixels of margin, so its
        // column is narrow but not hidden.
        m_colWidth[c] = pixelsToTwips(fontMetrics().horizontalAdvance(text) + 8);
    }
    layoutChanged();
}

// Brings RowSel to the new row but leaves ColSel alone, so a block is selected by setting Row and
// Col first and RowSel and ColSel after them.
void FlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows())
        throw runtime::Error(runtime::Error::InvalidRowValue);
    setCurrent(row, m_col, true, false);
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= m_cols)
        throw runtime::Error(runtime::Error::InvalidColValue);
    setCurrent(m_row, col, false, true);
}

// Stretches the selection without moving the current cell, hence without RowColChange.
void FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= Rows())
        throw runtime::Error(runtime::Error::InvalidRowValue);
    m_rowSel = row;
    viewport()->update();
}

void FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= m_cols)
        throw runtime::Error(runtime::Error::InvalidColValue);
    m_colSel = col;
    viewport()->update();
}

// The state is complete before the signal goes out, so a handler reads the new position. Setting
// the same cell again may still collapse the selection, but raises nothing.
void FlexGrid::setCurrent(int row, int col, bool resetRowSel, bool resetColSel)
{
    const bool moved = row != m_row || col != m_col;
    m_row = row;
    m_col = col;
    if (resetRowSel)
        m_rowSel = row;
    if (resetColSel)
        m_colSel = col;
    viewport()->update();
    if (moved)
        Q_EMIT RowColChange();
}

// Stops at maxTopRow, so that no scrolling leaves needless empty room below the last row. The bars
// are set with their handler muted, which leaves one Scroll for each real change.
void FlexGrid::setTopRow(int row)
{
    row = std::clamp(row, m_fixedRows, std::max(m_fixedRows, maxTopRow()));
    if (row == m_topRow)
        return;
    m_topRow = row;
    updateScrollBars();
    viewport()->update();
    Q_EMIT Scroll();
}

void FlexGrid::setLeftCol(int col)
{
    col = std::clamp(col, m_fixedCols, std::max(m_fixedCols, maxLeftCol()));
    if (col == m_leftCol)
        return;
    m_leftCol = col;
    updateScrollBars();
    viewport()->update();
    Q_EMIT Scroll();
}

// Only a row shown whole counts: one cut off at the lower edge, hidden, or scrolled past is not
// visible.
bool FlexGrid::RowIsVisible(int row) const
{
    if (row < 0 || row >= Rows())
        return false;
    const int y = yOf(row);
    return rowPixels(row) > 0 && y + rowPixels(row) <= viewport()->height() && (row < m_fixedRows || row >= m_topRow);
}

bool FlexGrid::ColIsVisible(int col) const
{
    if (col < 0 || col >= m_cols)
        return false;
    const int x = xOf(col);
    return colPixels(col) > 0 && x + colPixels(col) <= viewport()->width() && (col < m_fixedCols || col >= m_leftCol);
}

// Gives the width as set, in twips; the widening for a header that colPixels adds is not in it.
int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= m_cols)
        throw runtime::Error(runtime::Error::InvalidPropertyArrayIndex, QStringLiteral("Subscript out of range"));
    return m_colWidth[col] < 0 ? DefaultColWidth : m_colWidth[col];
}

// A negative width brings back the default, and 0 hides the column.
void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols)
        throw runtime::Error(runtime::Error::InvalidPropertyArrayIndex, QStringLiteral("Subscript out of range"));
    m_colWidth[col] = twips < 0 ? -1 : twips;
    layoutChanged();
}

// Worked out at each call, so rows without a height of their own follow a change of font. A row is
// never lower than 16 pixels by default.
int FlexGrid::defaultRowHeight() const
{
    return pixelsToTwips(std::max(16, fontMetrics().height() + 4));
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        throw runtime::Error(runtime::Error::InvalidPropertyArrayIndex, QStringLiteral("Subscript out of range"));
    return m_rows[row].height < 0 ? defaultRowHeight() : m_rows[row].height;
}

void FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= Rows())
        throw runtime::Error(runtime::Error::InvalidPropertyArrayIndex, QStringLiteral("Subscript out of range"));
    m_rows[row].height = twips < 0 ? -1 : twips;
    layoutChanged();
}

int FlexGrid::ColAlignment(int col) const
{
    if (col < 0 || col >= m_cols)
        throw runtime::Error(runtime::Error::InvalidPropertyArrayIndex, QStringLiteral("Subscript out of range"));
    return m_colAlignment[col];
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= m_cols)
        throw runtime::Error(runtime::Error::InvalidPropertyArrayIndex, QStringLiteral("Subscript out of range"));
    m_colAlignment[col] = alignment;
    viewport()->update();
}

// Measured from the control's own edge, not the viewport's, hence the viewport offset. A column
// scrolled past lies left of the end of the fixed columns and may come out negative.
int FlexGrid::ColPos(int col) const
{
    if (col < 0 || col >= m_cols)
        throw runtime::Error(runtime::Error::InvalidPropertyArrayIndex, QStringLiteral("Subscript out of range"));
    return pixelsToTwips(viewport()->x() + xOf(col));
}

int FlexGrid::RowPos(int row) const
{
    if (row < 0 || row >= Rows())
        throw runtime::Error(runtime::Error::InvalidPropertyArrayIndex, QStringLiteral("Subscript out of range"));
    return pixelsToTwips(viewport()->y() + yOf(row));
}

// A cell without a colour of its own answers with the palette colour it is painted in. In a grid
// without rows the current cell is still 0, 0, and cell() throws.
QColor FlexGrid::CellBackColor() const
{
    const QColor& back = cell(m_row, m_col).back;
    if (back.isValid())
        return back;
    return palette().color(m_row < m_fixedRows || m_col < m_fixedCols ? QPalette::Button : QPalette::Base);
}

// An invalid colour gives the cell back to the palette.
void FlexGrid::setCellBackColor(const QColor& colour)
{
    cell(m_row, m_col).back = colour;
    viewport()->update();
}

QColor FlexGrid::CellForeColor() const
{
    const QColor& fore = cell(m_row, m_col).fore;
    return fore.isValid() ? fore : palette().color(QPalette::Text);
}

void FlexGrid::setCellForeColor(const QColor& colour)
{
    cell(m_row, m_col).fore = colour;
    viewport()->update();
}

bool FlexGrid::CellFontBold() const
{
    return cell(m_row, m_col).bold;
}

void FlexGrid::setCellFontBold(bool bold)
{
    cell(m_row, m_col).bold = bold;
    if (m_row < m_fixedRows)
        layoutChanged(); // a bold header needs more room
    else
        viewport()->update();
}

// A negative alignment in the cell means that the column's applies.
int FlexGrid::CellAlignment() const
{
    const int own = cell(m_row, m_col).alignment;
    return own < 0 ? m_colAlignment[m_col] : own;
}

void FlexGrid::setCellAlignment(int alignment)
{
    cell(m_row, m_col).alignment = alignment;
    viewport()->update();
}

// Sorts the selected rows, or all scrolling rows when the selection spans a single row: with 10
// rows, 1 fixed and row 3 alone selected, rows 1 to 9. Whole rows move, with their colours and
// heights, while the current cell keeps its index and so may show other contents afterwards.
void FlexGrid::setSort(int order)
{
    if (order < flexSortGenericAscending || order > flexSortStringDescending || m_cols == 0)
        return;
    int first = std::min(m_row, m_rowSel), last = std::max(m_row, m_rowSel);
    if (first == last) {
        first = m_fixedRows;
        last = Rows() - 1;
    }
    first = std::max(first, m_fixedRows);
    if (first >= last)
        return;
    // The selected columns are the keys, the leftmost deciding first.
    const int keyFirst = std::min(m_col, m_colSel), keyLast = std::max(m_col, m_colSel);
    const bool descending = order % 2 == 0;
    // The comparison is turned round rather than the result reversed, so rows with equal keys keep
    // their order in a descending sort too. Equal rows must give false, as the sort needs a strict
    // order.
    std::stable_sort(m_rows.begin() + first, m_rows.begin() + last + 1, [&](const GridRow& a, const GridRow& b) {
        for (int c = keyFirst; c <= keyLast; ++c) {
            const int cmp = compareCells(a.cells[c].text, b.cells[c].text, order);
            if (cmp != 0)
                return descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    viewport()->update();
}

void FlexGrid::setScrollBars(int setting)
{
    m_scrollBars = setting;
    setHorizontalScrollBarPolicy((setting & flexScrollBarHorizontal) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((setting & flexScrollBarVertical) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Holds back painting only: counts, scroll limits and signals still change at once. Turning it on
// again paints everything changed meanwhile.
void FlexGrid::setRedraw(bool redraw)
{
    m_redraw = redraw;
    viewport()->setUpdatesEnabled(redraw);
    if (redraw)
        viewport()->update();
}

void FlexGrid::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    viewport()->update();
}

// The width to lay out with. At 96 dpi the default of 960 twips is 64 pixels, and a header that
// needs 80 makes it 80. The size check covers the time when the header widths are not measured
// yet.
int FlexGrid::colPixels(int col) const
{
    const int pixels = twipsToPixels(ColWidth(col));
    // A shown column is never narrower than its header; a hidden one (width 0) stays hidden.
    if (pixels > 0 && col < int(m_headerPixels.size()))
        return std::max(pixels, m_headerPixels[col]);
    return pixels;
}

bool FlexGrid::showsWhole(int row, int col) const
{
    return colPixels(col) >= textPixels(cell(row, col));
}

// Runs at each layout, so it measures text only when the number of columns or a text or bold
// setting of row 0 has changed. Without fixed rows the widths are all 0 and widen nothing.
void FlexGrid::measureHeaders()
{
    const bool hasHeaders = m_fixedRows > 0 && !m_rows.empty();
    const std::vector<Cell> none;
    const std::vector<Cell>& headers = hasHeaders ? m_rows[0].cells : none;
    // The sizes must be compared first: std::equal takes no end for the second list and would read
    // past it.
    const bool unchanged =
        int(m_headerPixels.size()) == m_cols && m_measuredHeaders.size() == headers.size() &&
        std::equal(headers.begin(), headers.end(), m_measuredHeaders.begin(),
                   [](const Cell& a, const Cell& b) { return a.bold == b.bold && a.text == b.text; });
    if (unchanged)
        return;
    m_headerPixels.assign(m_cols, 0);
    for (int c = 0; c < m_cols && c < int(headers.size()); ++c)
        m_headerPixels[c] = textPixels(headers[c]);
    m_measuredHeaders = headers;
}

// The 8 pixels leave room for the insets and grid line of paintEvent. Empty text needs 0, so an
// empty header widens nothing.
int FlexGrid::textPixels(const Cell& cell) const
{
    if (cell.text.isEmpty())
        return 0;
    QFont f = font();
    f.setBold(cell.bold);
    return QFontMetrics(f).horizontalAdvance(cell.text) + 8;
}

// Only ever widens: texts of up to 90 pixels bring a column of 64 to 90, and texts of up to 50
// leave it at 64. Hidden columns stay hidden.
void FlexGrid::fitColWidth(int col)
{
    if (ColWidth(col) == 0)
        return;
    int pixels = 0;
    for (const GridRow& row : m_rows)
        pixels = std::max(pixels, textPixels(row.cells[col]));
    // Compares with the width as set, not with colPixels, so that room a header takes is stored in
    // ColWidth as well.
    if (twipsToPixels(ColWidth(col)) < pixels)
        setColWidth(col, pixelsToTwips(pixels));
}

void FlexGrid::fitColWidths()
{
    for (int c = 0; c < m_cols; ++c)
        fitColWidth(c);
}

// In pixels, with the frame, and with the vertical bar when there is something to scroll. It adds
// up colPixels rather than the painted widths, since the stretched last column would bring in the
// present width of the viewport.
int FlexGrid::widthForAllCols() const
{
    int pixels = 2 * frameWidth();
    for (int c = 0; c < m_cols; ++c)
        pixels += colPixels(c);
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && verticalScrollBar()->maximum() > 0)
        pixels += verticalScrollBar()->sizeHint().width();
    return pixels;
}

void FlexGrid::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // measureHeaders compares only texts and bold settings, so a new font goes unnoticed
        // unless its stored state is dropped.
        m_measuredHeaders.clear();
        m_headerPixels.clear();
        layoutChanged();
    }
}
int FlexGrid::rowPixels(int row) const
{
    return twipsToPixels(RowHeight(row));
}

int FlexGrid::fixedWidth() const
{
    int w = 0;
    for (int c = 0; c < m_fixedCols; ++c)
        w += colPixels(c);
    return w;
}

int FlexGrid::fixedHeight() const
{
    int h = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        h += rowPixels(r);
    return h;
}

// The left edge in viewport pixels. Scrolling columns are counted from m_leftCol, which stands
// right after the fixed ones; those scrolled past are counted backwards. With 50 pixels of fixed
// columns, widths of 64 and left column 3, column 4 is at 114 and column 2 at -14.
int FlexGrid::xOf(int col) const
{
    int x = 0;
    if (col < m_fixedCols) {
        for (int c = 0; c < col; ++c)
            x += colPixels(c);
        return x;
    }
    x = fixedWidth();
    for (int c = m_leftCol; c < col; ++c)
        x += colPixels(c);
    for (int c = col; c < m_leftCol; ++c)
        x -= colPixels(c);
    return x;
}

// Works as xOf does. Heights are added one by one, so the cost grows with the distance from
// m_topRow, not with the number of rows.
int FlexGrid::yOf(int row) const
{
    int y = 0;
    if (row < m_fixedRows) {
        for (int r = 0; r < row; ++r)
            y += rowPixels(r);
        return y;
    }
    y = fixedHeight();
    for (int r = m_topRow; r < row; ++r)
        y += rowPixels(r);
    for (int r = row; r < m_topRow; ++r)
        y -= rowPixels(r);
    return y;
}

// Gives -1 when all columns are hidden or there are none.
int FlexGrid::lastShownCol() const
{
    int col = m_cols - 1;
    while (col >= 0 && colPixels(col) == 0)
        --col;
    return col;
}

// The last shown column is stretched to the right edge: starting at 200 in a viewport of 300, a
// width of 64 is painted as 100. Scroll limits and ColIsVisible use the unstretched width.
int FlexGrid::paintedColPixels(int col) const
{
    const int pixels = colPixels(col);
    if (pixels > 0 && col == lastShownCol())
        return std::max(pixels, viewport()->width() - xOf(col));
    return pixels;
}

int FlexGrid::CellPaintedWidth() const
{
    return pixelsToTwips(paintedColPixels(m_col));
}

QRect FlexGrid::cellRect(int row, int col) const
{
    return {xOf(col), yOf(row), paintedColPixels(col), rowPixels(row)};
}

// On false, row or col alone may still hold a hit, as for a point below the last row, so callers
// go by the result. Hidden cells are never hit.
bool FlexGrid::hitCell(const QPoint& pos, int& row, int& col) const
{
    // The first of the cells from..to whose span holds p; fixed cells lie over the scrolling ones.
    auto find = [](int from, int to, int p, auto start, auto size) {
        for (int i = from; i < to; ++i) {
            const int at = start(i);
            if (at > p)
                break;
            if (size(i) > 0 && p < at + size(i))
                return i;
        }
        return -1;
    };
    auto x = [this](int c) { return xOf(c); };
    auto w = [this](int c) { return paintedColPixels(c); };
    auto y = [this](int r) { return yOf(r); };
    auto h = [this](int r) { return rowPixels(r); };
    col = find(0, m_fixedCols, pos.x(), x, w);
    if (col < 0 && pos.x() >= fixedWidth())
        col = find(m_leftCol, m_cols, pos.x(), x, w);
    row = find(0, m_fixedRows, pos.y(), y, h);
    if (row < 0 && pos.y() >= fixedHeight())
        row = find(m_topRow, Rows(), pos.y(), y, h);
    return row >= 0 && col >= 0;
}

// Counts back from the last row as long as whole rows fit. With 12 rows of 20 pixels, 1 of them
// fixed, and room for 100, five fit and the result is 7. When not even the last row fits, the
// result is that row, so it can still be reached.
int FlexGrid::maxTopRow() const
{
    const int room = viewport()->height() - fixedHeight();
    int used = 0, top = Rows();
    while (top > m_fixedRows && used + rowPixels(top - 1) <= room) {
        used += rowPixels(top - 1);
        --top;
    }
    return std::max(m_fixedRows, std::min(top, Rows() - 1));
}

// The same count for columns; hidden ones take no room and are passed over.
int FlexGrid::maxLeftCol() const
{
    const int room = viewport()->width() - fixedWidth();
    int used = 0, left = m_cols;
    while (left > m_fixedCols && used + colPixels(left - 1) <= room) {
        used += colPixels(left - 1);
        --left;
    }
    return std::max(m_fixedCols, std::min(left, m_cols - 1));
}

// The fixed counts come first, as the scroll limits depend on them. The inner maxima keep each
// upper bound from falling below the lower one, which std::clamp requires, also in an empty grid.
void FlexGrid::clampState()
{
    const int rows = Rows();
    m_fixedRows = std::min(m_fixedRows, rows);
    m_fixedCols = std::min(m_fixedCols, m_cols);
    m_row = std::clamp(m_row, 0, std::max(0, rows - 1));
    m_rowSel = std::clamp(m_rowSel, 0, std::max(0, rows - 1));
    m_col = std::clamp(m_col, 0, std::max(0, m_cols - 1));
    m_colSel = std::clamp(m_colSel, 0, std::max(0, m_cols - 1));
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, maxTopRow()));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, maxLeftCol()));
}

void FlexGrid::updateScrollBars()
{
    // setRange may pull a bar to an interim value; without the flag its handler would take that
    // for a scroll and overwrite m_topRow or m_leftCol.
    m_syncingBars = true;
    verticalScrollBar()->setRange(0, std::max(0, maxTopRow() - m_fixedRows));
    // Rows of default height that fit the scrolling part, at least 1: room for 200 pixels and rows
    // of 20 give 10. Page Up and Page Down move by the same number.
    verticalScrollBar()->setPageStep(
        std::max(1, (viewport()->height() - fixedHeight()) / std::max(1, twipsToPixels(defaultRowHeight()))));
    verticalScrollBar()->setValue(m_topRow - m_fixedRows);
    horizontalScrollBar()->setRange(0, std::max(0, maxLeftCol() - m_fixedCols));
    horizontalScrollBar()->setPageStep(1);
    horizontalScrollBar()->setValue(m_leftCol - m_fixedCols);
    m_syncingBars = false;
}

// Changes of counts, sizes or header texts must end here. When it has to move the current cell or
// the scroll position back within bounds, no RowColChange or Scroll is raised.
void FlexGrid::layoutChanged()
{
    measureHeaders();
    clampState();
    updateScrollBars();
    viewport()->update();
}

// Scrolls no further than needed, one row or column at a time, with a Scroll for each step. A cell
// larger than the view ends at its near edge, where the loop stops.
void FlexGrid::ensureVisible(int row, int col)
{
    if (row >= m_fixedRows) {
        if (row < m_topRow)
            setTopRow(row);
        else
            while (m_topRow < row && yOf(row) + rowPixels(row) > viewport()->height())
                setTopRow(m_topRow + 1);
    }
    if (col >= m_fixedCols) {
        if (col < m_leftCol)
            setLeftCol(col);
        else
            while (m_leftCol < col && xOf(col) + colPixels(col) > viewport()->width())
                setLeftCol(m_leftCol + 1);
    }
}

// The scroll limits depend on the viewport's size, so a larger one may bring rows and columns back
// into view.
void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutChanged();
}

void FlexGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette& pal = palette();
    const int top = std::min(m_row, m_rowSel), bottom = std::max(m_row, m_rowSel);
    const int left = std::min(m_col, m_colSel), right = std::max(m_col, m_colSel);
    // A single cell is no block: it gets no highlight, only the dotted frame.
    const bool block = top != bottom || left != right;
    const QColor gridLine = pal.color(QPalette::Mid);
    auto paintCell = [&](int r, int c) {
        const QRect rect = cellRect(r, c);
        if (rect.width() <= 0 || rect.height() <= 0)
            return;
        const Cell& cl = m_rows[r].cells[c];
        const bool fixed = r < m_fixedRows || c < m_fixedCols;
        // The current cell keeps its own colours inside the block, which shows where the selection
        // starts. Fixed cells are never highlighted.
        const bool selected =
            !fixed && block && r >= top && r <= bottom && c >= left && c <= right && !(r == m_row && c == m_col);
        QColor back = cl.back.isValid() ? cl.back : pal.color(fixed ? QPalette::Button : QPalette::Base);
        if (selected)
            back = pal.color(QPalette::Highlight);
        p.fillRect(rect, back);
        p.setPen(fixed ? pal.color(QPalette::Dark) : gridLine);
        // Each cell draws only its right and lower line, so neighbours share one line instead of
        // doubling it.
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
        if (!cl.text.isEmpty()) {
            QFont f = font();
            f.setBold(cl.bold);
            p.setFont(f);
            p.setPen(selected
                         ? pal.color(QPalette::HighlightedText)
                         : (cl.fore.isValid() ? cl.fore : pal.color(fixed ? QPalette::ButtonText : QPalette::Text)));
            const int align = cl.alignment >= 0 ? cl.alignment : m_colAlignment[c];
            p.drawText(rect.adjusted(2, 0, -3, -1),
                       qtAlignment(align, cl.text) | (m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine), cl.text);
        }
        if (r == m_row && c == m_col && hasFocus() && !fixed) {
            QPen dotted(pal.color(QPalette::Text), 1, Qt::DotLine);
            p.setPen(dotted);
            p.drawRect(rect.adjusted(1, 1, -2, -2));
        }
    };
    const int w = viewport()->width(), h = viewport()->height();
    p.fillRect(viewport()->rect(), pal.color(QPalette::Dark).lighter(150));
    // Starts at the first cell not scrolled past and stops at the viewport's edge, so the cost
    // follows what is shown and not the size of the grid.
    for (int r = m_topRow; r < Rows() && yOf(r) < h; ++r)
        for (int c = m_leftCol; c < m_cols && xOf(c) < w; ++c)
            paintCell(r, c);
    for (int r = 0; r < m_fixedRows; ++r)
        for (int c = m_leftCol; c < m_cols && xOf(c) < w; ++c)
            paintCell(r, c);
    for (int r = m_topRow; r < Rows() && yOf(r) < h; ++r)
        for (int c = 0; c < m_fixedCols; ++c)
            paintCell(r, c);
    for (int r = 0; r < m_fixedRows; ++r)
        for (int c = 0; c < m_fixedCols; ++c)
            paintCell(r, c);
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    // Comes first, so that whatever raiseMouse runs finds the mouse position and the current cell
    // up to date.
    pressAt(event);
    ControlEvents::raiseMouse(this, event, viewport()->pos(), true);
}

// Keeps the mouse position in the grid, with both values -1 when the point misses the cells, even
// if one direction had a hit.
bool FlexGrid::mouseAt(const QPoint& pos, int& row, int& col)
{
    const bool onCell = hitCell(pos, row, col);
    m_mouseRow = onCell ? row : -1;
    m_mouseCol = onCell ? col : -1;
    return onCell;
}

// A left press on a fixed cell counts for a later Click but does not move the current cell. With
// Shift the selection is stretched and the current cell stays, so no RowColChange follows.
bool FlexGrid::pressAt(QMouseEvent* event)
{
    int row = -1, col = -1;
    const bool onCell = mouseAt(event->position().toPoint(), row, col);
    // A press beside the cells takes the focus, and leaves the cell and the selection as they are.
    m_pressed = onCell && event->button() == Qt::LeftButton;
    if (m_pressed && row >= m_fixedRows && col >= m_fixedCols) {
        if (event->modifiers().testFlag(Qt::ShiftModifier)) {
            m_rowSel = row;
            m_colSel = col;
            viewport()->update();
        } else {
            setCurrent(row, col);
        }
    }
    // Stays last, so that handlers of the focus change already find the new cell.
    ControlEvents::takeFocusOnPress(this, viewport(), event);
    return onCell;
}

// Mouse tracking brings moves without a button too, which keep the mouse position current. Only a
// drag begun on a cell stretches the selection, and off the scrolling cells it keeps its last
// extent.
void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    int row = -1, col = -1;
    const bool onCell = mouseAt(event->position().toPoint(), row, col);
    if (onCell && m_pressed && (event->buttons() & Qt::LeftButton) && row >= m_fixedRows && col >= m_fixedCols &&
        (row != m_rowSel || col != m_colSel)) {
        m_rowSel = row;
        m_colSel = col;
        viewport()->update();
    }
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    ControlEvents::raiseMouse(this, event, viewport()->pos(), false);
    if (event->button() == Qt::LeftButton && m_pressed) {
        // Cleared before the signal, so a handler that runs an event loop finds the press ended.
        // Click follows wherever the button is let go, as long as it was pressed on a cell.
        m_pressed = false;
        Q_EMIT Click();
    }
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click: the cell is taken as by a press, then DblClick follows.
    const bool onCell = pressAt(event);
    // Keeps the release that ends the double click from raising another Click.
    m_pressed = false;
    if (onCell && event->button() == Qt::LeftButton)
        Q_EMIT DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    ControlEvents::Outcome outcome = ControlEvents::keyDownAndPress(
        event, [this](int& code, int shift) { Q_EMIT KeyDown(code, shift); },
        [this](int& ascii) { Q_EMIT KeyPress(ascii); });
    // Checked after the handlers, which may have removed rows or columns. At least one scrolling
    // cell must be left for the clamping below to have valid bounds.
    if (outcome.swallowed || Rows() <= m_fixedRows || m_cols <= m_fixedCols)
        return;
    int row = m_row, col = m_col;
    const int page = std::max(1, verticalScrollBar()->pageStep());
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Home:
        col = m_fixedCols;
        if (ctrl)
            row = m_fixedRows;
        break;
    case Qt::Key_End:
        col = m_cols - 1;
        if (ctrl)
            row = Rows() - 1;
        break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // Page Up from row 3 with a page of 10 gives -7, which becomes the first scrolling row.
    row = std::clamp(row, m_fixedRows, Rows() - 1);
    col = std::clamp(col, m_fixedCols, m_cols - 1);
    // Hidden columns are passed over; with none visible in that direction the cell stays.
    const int step = col < m_col ? -1 : 1;
    while (col >= m_fixedCols && col < m_cols && colPixels(col) == 0)
        col += step;
    if (col < m_fixedCols || col >= m_cols)
        col = m_col;
    setCurrent(row, col);
    ensureVisible(row, col);
}

void FlexGrid::keyReleaseEvent(QKeyEvent* event)
{
    ControlEvents::keyUp(event, [this](int& code, int shift) { Q_EMIT KeyUp(code, shift); });
    QAbstractScrollArea::keyReleaseEvent(event);
}

// Repaints for the dotted frame of the current cell in any case, but raises GotFocus only when the
// focus moves between controls, not when the window comes back to the front.
void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    if (ControlEvents::isControlFocusChange(event))
        Q_EMIT GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    if (ControlEvents::isLeaving(this, event))
        Q_EMIT LostFocus();
}

namespace {

// False for a press on a fixed cell, for a Shift press that left the current cell elsewhere, and
// when the mouse has moved to another cell or off the cells before the signal.
bool onCurrentCell(const FlexGrid* grid)
{
    return grid->MouseRow() == grid->Row() && grid->MouseCol() == grid->Col();
}

} // namespace

// The connection ends with the grid or with context, whichever goes first, so the plain grid
// pointer held by the lambda stays valid while it can be called.
QMetaObject::Connection onCellClick(FlexGrid* grid, const QObject* context, std::function<void()> handler)
{
    return QObject::connect(grid, &FlexGrid::Click, context, [grid, handler = std::move(handler)] {
        if (onCurrentCell(grid))
            handler();
    });
}

// pressAt has already moved the current cell when DblClick is raised, so a plain double click on a
// scrolling cell reaches the handler.
QMetaObject::Connection onCellDblClick(FlexGrid* grid, const QObject* context, std::function<void()> handler)
{
    return QObject::connect(grid, &FlexGrid::DblClick, context, [grid, handler = std::move(handler)] {
        if (onCurrentCell(grid))
            handler();
    });
}

} // namespace quorvel::ui
