/*
 * Keeps one sheet's cells as a sparse map of rows, each holding its cells and a parallel vector of
 * presence flags, with column settings in a map of their own. Writes go through cellRef, which
 * creates a missing cell and counts it, while reads go through cell and create nothing. The
 * presence counts give the last row and column without a scan, so code that adds, drops or moves
 * cells has to update or rebuild them. Formula texts sit in a pool of reusable slots that cells
 * refer to by number. Column and row sizes yield positions in points, which place pictures and
 * guide the cuts when columns or rows are deleted.
 */
#include "platform/xl/Workbook.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace quorvel::xl {

// The book is a plain back pointer, not owned; styleOf reads the style pool through it, so the
// workbook has to outlive the sheet.
Worksheet::Worksheet(Workbook* book, const QString& name) : m_book(book), m_name(name) {}

void Worksheet::setName(const QString& name)
{
    // The checks run before the assignment, so a refused name leaves the old one in place. A name
    // of 31 characters passes, one of 32 throws.
    if (name.isEmpty() || name.size() > 31 || name.contains(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]"))))
        throw Error(xlErrMethodFailed, QStringLiteral("\"%1\" is not a valid sheet name.").arg(name));
    m_name = name;
}

Range Worksheet::range(const QString& address)
{
    Area a;
    if (!ParseAddress(address, a))
        throw Error(xlErrMethodFailed, QStringLiteral("\"%1\" is not a cell address.").arg(address));
    return Range(this, a);
}

// The corners may come in any order: range(5, 3, 2, 1) gives rows 2 to 5 and columns 1 to 3. Both
// corners are checked against the sheet's limits first, so a range built here never reaches
// outside them.
Range Worksheet::range(int row1, int col1, int row2, int col2)
{
    if (row1 < 1 || row2 < 1 || col1 < 1 || col2 < 1 || row1 > kMaxRows || row2 > kMaxRows || col1 > kMaxCols ||
        col2 > kMaxCols)
        throw Error(xlErrMethodFailed, QStringLiteral("The cell (%1, %2) lies outside the sheet.")
                                           .arg(std::min(row1, row2))
                                           .arg(std::min(col1, col2)));
    return Range(this, Area{std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)});
}

// Gives the smallest rectangle that covers both ranges. Only their areas are read, so the result
// lies on this sheet whatever sheet the corners belong to.
Range Worksheet::range(const Range& c1, const Range& c2)
{
    const Area& a = c1.area();
    const Area& b = c2.area();
    return range(std::min(a.row1, b.row1), std::min(a.col1, b.col1), std::max(a.row2, b.row2),
                 std::max(a.col2, b.col2));
}

Range Worksheet::columns(const QString& letters)
{
    // A single column is doubled into a span, "W" becoming "W:W", so that one parser handles both
    // forms. An address that parses but does not cover whole columns is refused below.
    const QString t = letters.contains(QLatin1Char(':')) ? letters : letters + QLatin1Char(':') + letters;
    Range r = range(t);
    if (!r.area().entireColumns())
        throw Error(xlErrMethodFailed, QStringLiteral("\"%1\" names no columns.").arg(letters));
    return r;
}

// The far corner comes from the kept bounds, the near corner from a scan. Cells that hold only a
// format count too, and an empty sheet yields its first cell rather than an empty range.
Range Worksheet::usedRange()
{
    const int r = lastRow();
    const int c = lastColumn();
    int r1 = 0, c1 = 0;
    for (const auto& [row, rd] : m_rows) {
        for (size_t i = 0; i < rd.present.size(); ++i)
            if (rd.present[i]) {
                if (r1 == 0)
                    r1 = row;
                if (c1 == 0 || int(i) + 1 < c1)
                    c1 = int(i) + 1;
                // The first cell present is the leftmost of its row, so the rest of the row cannot
                // lower c1.
                break;
            }
    }
    if (r == 0 || c == 0)
        return range(1, 1, 1, 1);
    return range(r1 ? r1 : 1, c1 ? c1 : 1, r, c);
}

// Call it only for a cell not yet counted, with rd.present already longer than i: a second call
// for the same cell would count it twice and the bounds would no longer shrink when it goes.
void Worksheet::markPresent(RowData& rd, int row, size_t i)
{
    rd.present[i] = true;
    ++rd.count;
    if (m_colCounts.size() <= i)
        m_colCounts.resize(i + 1, 0);
    ++m_colCounts[i];
    m_lastRow = std::max(m_lastRow, row);
    m_lastCol = std::max(m_lastCol, int(i) + 1);
}

void Worksheet::markAbsent(RowData& rd, int row, size_t i)
{
    rd.present[i] = false;
    --rd.count;
    --m_colCounts[i];
    // Only emptying the last row can move the bottom bound. The walk back passes rows that are
    // stored for their height or style but hold no cells, and ends at 0 when no row has any.
    if (row == m_lastRow && rd.count == 0) {
        auto it = m_rows.find(row);
        while (it != m_rows.begin() && it->second.count == 0)
            --it;
        m_lastRow = it->second.count > 0 ? it->first : 0;
    }
    // Columns are tracked by count because a column may still have cells in other rows. With
    // counts 2, 0, 1, losing the cell in column 3 takes the last column from 3 to 1.
    while (m_lastCol > 0 && m_colCounts[size_t(m_lastCol - 1)] == 0)
        --m_lastCol;
}

// Rebuilds every count from the presence flags, which are the source of truth here. Needed after a
// bulk move, where marking cells one by one would use positions that no longer apply.
void Worksheet::recountBounds()
{
    m_colCounts.clear();
    m_lastRow = m_lastCol = 0;
    for (auto& [r, rd] : m_rows) {
        rd.count = 0;
        for (size_t i = 0; i < rd.present.size(); ++i)
            if (rd.present[i])
                markPresent(rd, r, i);
    }
}

// Creates the row with default settings when it is missing. Readers use find instead, so that
// looking at a row does not add it to the map.
Worksheet::RowData& Worksheet::rowData(int row)
{
    return m_rows[row];
}

void Worksheet::reserveExactly(RowData& rd, size_t cols)
{
    if (rd.cells.capacity() < cols)
        rd.cells.reserve(cols);
    if (rd.present.capacity() < cols)
        rd.present.reserve(cols);
}

void Worksheet::reserveRow(int row, int cols)
{
    reserveExactly(rowData(row), size_t(cols));
}

// The single place where a cell comes into being. The reference points into the row's vector, so
// it must not be held while another cell is added to the same row, which may move the storage.
Cell& Worksheet::cellRef(int row, int col)
{
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxCols)
        throw Error(xlErrMethodFailed, QStringLiteral("The cell (%1, %2) lies outside the sheet.").arg(row).arg(col));
    RowData& rd = rowData(row);
    const size_t i = size_t(col - 1);
    // With capacity 4, index 4 and a last column of 10, room is made for 8 cells; with a last
    // column of 6, for 6. When the index lies beyond the widest row, exactly i + 1 are reserved.
    if (rd.cells.size() <= i) {
        // A row filled cell by cell grows by doubling, but no further than the sheet's widest row
        // needs: slack in every row of a large sheet costs more than the cells themselves.
        if (rd.cells.capacity() <= i)
            reserveExactly(rd, std::max(i + 1, std::min(2 * rd.cells.capacity(), size_t(std::max(m_lastCol, 1)))));
        // Both vectors are kept the same length, since the other methods check an index against
        // cells and then use it on present. The cells filled in between stay marked absent.
        rd.cells.resize(i + 1);
        rd.present.resize(i + 1, false);
    }
    if (!rd.present[i]) {
        markPresent(rd, row, i);
        // A new cell takes the row's style, then the column's, then style 0. This is the order
        // styleAt uses for a cell that is not stored, so creating a cell does not change how it
        // looks.
        int style = rd.style;
        if (style < 0)
            style = columnStyle(col);
        rd.cells[i] = Cell{QVariant(), std::max(style, 0)};
    }
    return rd.cells[i];
}

const Cell* Worksheet::cell(int row, int col) const
{
    const auto it = m_rows.find(row);
    if (it == m_rows.end())
        return nullptr;
    // A column of 0 or less wraps to a huge index here and fails the size check, so it reads as a
    // missing cell instead of throwing as cellRef does.
    const size_t i = size_t(col - 1);
    if (i >= it->second.cells.size() || !it->second.present[i])
        return nullptr;
    return &it->second.cells[i];
}

QVariant Worksheet::value(int row, int col) const
{
    const Cell* c = cell(row, col);
    return c ? c->value : QVariant();
}

int Worksheet::styleAt(int row, int col) const
{
    const auto it = m_rows.find(row);
    if (it != m_rows.end()) {
        const size_t i = size_t(col - 1);
        if (i < it->second.cells.size() && it->second.present[i])
            return it->second.cells[i].style;
        if (it->second.style >= 0)
            return it->second.style;
    }
    return std::max(columnStyle(col), 0);
}

const Style& Worksheet::styleOf(int row, int col) const
{
    return m_book->styles().at(styleAt(row, col));
}

void Worksheet::setCell(int row, int col, const QVariant& value, int style)
{
    Cell& c = cellRef(row, col);
    c.value = value;
    c.style = style;
    dropFormula(c);
}

// Keeps the cell's style; a new cell gets the one inherited from its row or column.
void Worksheet::setCellValue(int row, int col, const QVariant& value)
{
    Cell& c = cellRef(row, col);
    c.value = value;
    dropFormula(c);
}

void Worksheet::setCellFormula(int row, int col, const QString& formula, const QVariant& cachedResult)
{
    Cell& c = cellRef(row, col);
    c.value = cachedResult;
    // A cell that already has a formula keeps its slot and only the text changes. Otherwise a
    // freed slot is taken before the pool grows, so rewriting formulas over and over does not
    // enlarge it.
    if (c.formula < 0) {
        if (m_freeFormulas.empty()) {
            c.formula = int(m_formulas.size());
            m_formulas.emplace_back();
        } else {
            c.formula = m_freeFormulas.back();
            m_freeFormulas.pop_back();
        }
    }
    // Stored texts begin with "=": "SUM(A1:A3)" is kept as "=SUM(A1:A3)".
    m_formulas[size_t(c.formula)] = formula.startsWith(QLatin1Char('=')) ? formula : QLatin1Char('=') + formula;
}

// Frees the text's slot for reuse. The cell's number is reset at once, because a second call with
// the old number would put the slot on the free list twice and two cells would then share one
// text.
void Worksheet::dropFormula(Cell& cell)
{
    if (cell.formula < 0)
        return;
    m_formulas[size_t(cell.formula)] = QString();
    m_freeFormulas.push_back(cell.formula);
    cell.formula = -1;
}

void Worksheet::setCellStyle(int row, int col, int style)
{
    cellRef(row, col).style = style;
}

// The slot stays in the row's vector, marked absent and reset, so later cells keep their index.
// The formula is dropped before the reset, which would otherwise lose its number and leave the
// text's slot taken.
void Worksheet::eraseCell(int row, int col)
{
    const auto it = m_rows.find(row);
    if (it == m_rows.end())
        return;
    const size_t i = size_t(col - 1);
    if (i < it->second.cells.size() && it->second.present[i]) {
        markAbsent(it->second, row, i);
        dropFormula(it->second.cells[i]);
        it->second.cells[i] = Cell{};
    }
}

// Columns and rows.

double Worksheet::columnWidth(int col) const
{
    const auto it = m_cols.find(col);
    if (it != m_cols.end() && it->second.width >= 0)
        return it->second.width;
    return m_standardWidth;
}

void Worksheet::setColumnWidth(int col, double width)
{
    if (width < 0 || width > 255)
        throw Error(xlErrMethodFailed, QStringLiteral("A column width must lie between 0 and 255."));
    // Excel keeps widths in whole pixels of the standard font.
    const double px = width < 1 ? std::round(width * 12) : std::round(width * 7) + 5;
    // The pixels are turned back into characters with two decimals: 10.3 gives 72 + 5 = 77 pixels
    // and is stored as 10.29. Below 12 pixels the scale is 12 pixels to a character, so 0.5 is 6
    // pixels and stays 0.5.
    m_cols[col].width = std::round((px < 12 ? px / 12 : (px - 5) / 7) * 100) / 100;
}

bool Worksheet::columnHidden(int col) const
{
    const auto it = m_cols.find(col);
    return it != m_cols.end() && it->second.hidden;
}

void Worksheet::setColumnHidden(int col, bool hidden)
{
    m_cols[col].hidden = hidden;
}

int Worksheet::columnStyle(int col) const
{
    const auto it = m_cols.find(col);
    return it != m_cols.end() ? it->second.style : -1;
}

// Cells already stored keep their own style; this one shows only where neither a cell nor a row
// style stands before it.
void Worksheet::setColumnStyle(int col, int style)
{
    m_cols[col].style = style;
}

double Worksheet::rowHeight(int row) const
{
    const auto it = m_rows.find(row);
    if (it != m_rows.end() && it->second.height >= 0)
        return it->second.height;
    return m_standardHeight;
}

void Worksheet::setRowHeight(int row, double height)
{
    if (height < 0 || height > 409)
        throw Error(xlErrMethodFailed, QStringLiteral("A row height must lie between 0 and 409 points."));
    // A height of 0 is a custom height of its own, distinct from the -1 that stands for the
    // standard height. Hiding is a separate flag, so a row shown again has its former height.
    rowData(row).height = height;
}

bool Worksheet::rowHasCustomHeight(int row) const
{
    const auto it = m_rows.find(row);
    return it != m_rows.end() && it->second.height >= 0;
}

bool Worksheet::rowHidden(int row) const
{
    const auto it = m_rows.find(row);
    return it != m_rows.end() && it->second.hidden;
}

void Worksheet::setRowHidden(int row, bool hidden)
{
    rowData(row).hidden = hidden;
}

int Worksheet::rowStyle(int row) const
{
    const auto it = m_rows.find(row);
    return it != m_rows.end() ? it->second.style : -1;
}

void Worksheet::setRowStyle(int row, int style)
{
    rowData(row).style = style;
}

std::vector<int> Worksheet::formattedColumns() const
{
    std::vector<int> out;
    for (const auto& [c, cd] : m_cols)
        if (cd.width >= 0 || cd.hidden || cd.style >= 0)
            out.push_back(c);
    return out;
}

// A row may be in the map only because it holds cells, so the settings are tested rather than the
// entry.
std::vector<int> Worksheet::formattedRows() const
{
    std::vector<int> out;
    for (const auto& [r, rd] : m_rows)
        if (rd.height >= 0 || rd.hidden || rd.style >= 0)
            out.push_back(r);
    return out;
}

double Worksheet::columnWidthPoints(int col) const
{
    if (columnHidden(col))
        return 0;
    const double w = columnWidth(col);
    // Excel's pixels for the standard font (Calibri 11: 7 pixels a digit, 5 of padding).
    const double px = w < 1 ? std::round(w * 12) : std::round(w * 7) + 5;
    // A pixel is 0.75 points at 96 pixels an inch: the width 8.43 gives 59 + 5 = 64 pixels, or 48
    // points.
    return px * 0.75;
}

double Worksheet::columnLeft(int col) const
{
    double x = 0;
    for (int c = 1; c < col; ++c)
        x += columnWidthPoints(c);
    return x;
}

double Worksheet::rowTop(int row) const
{
    double y = 0;
    // Rows without settings have the standard height: add them in one go.
    int counted = 0;
    for (const auto& [r, rd] : m_rows) {
        if (r >= row)
            break;
        y += rd.hidden ? 0 : (rd.height >= 0 ? rd.height : m_standardHeight);
        ++counted;
    }
    // The rows before this one that are not in the map. With row 3 alone stored at 30 points and a
    // standard height of 15, row 5 starts at 30 + 3 * 15 = 75.
    y += double(row - 1 - counted) * m_standardHeight;
    return y;
}

// Merged areas.

void Worksheet::merge(const Area& area)
{
    // Comes before the single-cell test, so merging one cell still dissolves the merged area it
    // lay in. It also keeps the merged areas from overlapping, which mergedAreaAt relies on when
    // it returns the first match.
    unmerge(area);
    if (area.rows() == 1 && area.cols() == 1)
        return;
    // Excel keeps the top-left value only.
    for (int r = area.row1; r <= area.row2; ++r) {
        const auto it = m_rows.find(r);
        if (it == m_rows.end())
            continue;
        // Only stored cells are emptied, so merging a large area creates none. Their formulas go
        // with the values, but their styles stay.
        for (int c = area.col1; c <= area.col2; ++c)
            if ((r != area.row1 || c != area.col1) && cell(r, c))
                setCellValue(r, c, QVariant());
    }
    m_merges.push_back(area);
}

void Worksheet::unmerge(const Area& area)
{
    std::erase_if(m_merges, [&](const Area& m) { return m.intersects(area); });
}

// The pointer leads into the vector of merged areas and holds only until the next merge, unmerge
// or deletion.
const Area* Worksheet::mergedAreaAt(int row, int col) const
{
    for (const Area& m : m_merges)
        if (m.contains(row, col))
            return &m;
    return nullptr;
}

// Pictures.

namespace {
// Tells the format from the leading bytes, not from the file's name; an empty result makes
// insertPicture convert the image.
QByteArray imageFormatOf(const QByteArray& data)
{
    if (data.startsWith("\x89PNG"))
        return "png";
    if (data.startsWith("\xFF\xD8"))
        return "jpeg";
    if (data.startsWith("GIF8"))
        return "gif";
    if (data.startsWith("BM"))
        return "bmp";
    return {};
}
} // namespace

Picture& Worksheet::insertPicture(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(xlErrMethodFailed, QStringLiteral("The picture file %1 cannot be opened.").arg(path));
    QByteArray data = f.readAll();
    QImage image;
    if (!image.loadFromData(data))
        throw Error(xlErrMethodFailed, QStringLiteral("The file %1 is no picture.").arg(path));
    if (imageFormatOf(data).isEmpty()) {
        // The workbook file takes PNG, JPEG, GIF and BMP; anything else is stored as PNG.
        QBuffer buf(&data);
        // The buffer writes into data itself, so the original bytes are cleared first; the image
        // was decoded above and no longer needs them.
        data.clear();
        buf.open(QIODevice::WriteOnly);
        image.save(&buf, "PNG");
    }
    // Without a stored resolution the image counts as 96 dots an inch. Image files keep dots per
    // metre as a whole number, so the result is rounded when used: 3780 gives 96.012, taken as 96,
    // and 200 pixels become 150 points.
    const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96.0;
    const double w = image.width() * 72.0 / std::round(dpiX);
    const double h = image.height() * 72.0 / std::round(dpiY);
    Picture& p = addPicture(data, m_selection.row1, m_selection.col1, w, h);
    return p;
}

// The returned reference points into the picture vector, so adding or deleting another picture can
// invalidate it. The number in the name only counts up and is not given back on deletion.
Picture& Worksheet::addPicture(const QByteArray& data, int row, int col, double width, double height)
{
    Picture p;
    p.name = QStringLiteral("Picture %1").arg(m_nextShape++);
    p.data = data;
    p.row = row;
    p.col = col;
    p.width = p.naturalWidth = width;
    p.height = p.naturalHeight = height;
    m_pictures.push_back(std::move(p));
    return m_pictures.back();
}

// Names are compared without regard to case, and the first match wins. The pointer is good until
// pictures are added or deleted.
Picture* Worksheet::shape(const QString& name)
{
    for (Picture& p : m_pictures)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

void Worksheet::deleteShape(const QString& name)
{
    const auto it = std::find_if(m_pictures.begin(), m_pictures.end(),
                                 [&](const Picture& p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (it == m_pictures.end())
        throw Error(xlErrMethodFailed, QStringLiteral("The item with the specified name wasn't found."));
    m_pictures.erase(it);
}

double Worksheet::pictureLeft(const Picture& p) const
{
    return columnLeft(p.col) + p.colOffset;
}

double Worksheet::pictureTop(const Picture& p) const
{
    return rowTop(p.row) + p.rowOffset;
}

// Finds the column that contains the position and keeps the remainder as the offset. With columns
// of 48 points, 100 gives column 3 and offset 4. A negative position is taken as 0.
void Worksheet::setPictureLeft(Picture& p, double left)
{
    left = std::max(0.0, left);
    int col = 1;
    double x = 0;
    // A position exactly on a border belongs to the next column, with offset 0. Hidden columns
    // have no width and are stepped over.
    while (col < kMaxCols && x + columnWidthPoints(col) <= left) {
        x += columnWidthPoints(col);
        ++col;
    }
    p.col = col;
    p.colOffset = left - x;
}

void Worksheet::setPictureTop(Picture& p, double top)
{
    top = std::max(0.0, top);
    int row = 1;
    double y = 0;
    // The same walk by rows, where hidden rows have to be given height 0 here because rowHeight
    // returns their height regardless.
    while (row < kMaxRows && y + (rowHidden(row) ? 0 : rowHeight(row)) <= top) {
        y += rowHidden(row) ? 0 : rowHeight(row);
        ++row;
    }
    p.row = row;
    p.rowOffset = top - y;
}

void Worksheet::setPictureWidth(Picture& p, double width)
{
    // The height is scaled while p.width still holds the old width: 200 by 100 set to width 50
    // becomes 50 by 25. A picture of width 0 has no ratio to keep, so only its width changes.
    if (p.lockAspectRatio && p.width > 0)
        p.height = p.height * width / p.width;
    p.width = width;
}

void Worksheet::setPictureHeight(Picture& p, double height)
{
    if (p.lockAspectRatio && p.height > 0)
        p.width = p.width * height / p.height;
    p.height = height;
}

// Page breaks.

void Worksheet::resetAllPageBreaks()
{
    m_hBreaks.clear();
    m_vBreaks.clear();
}

// Protection.

quint16 PasswordHash(const QString& password)
{
    // 0 stands for "no password" in unprotect, so an empty password must not go through the
    // hashing.
    if (password.isEmpty())
        return 0;
    const QByteArray pw = password.toLatin1();
    quint16 hash = 0;
    for (qsizetype i = pw.size(); i > 0; --i) {
        // Rotates the low 15 bits left by one, bit 14 coming round to bit 0. The characters are
        // taken from last to first. For "a" the loop gives 0x61, the last rotation 0xC2, the
        // length 0xC3 and the constant 0xCE88.
        hash = ((hash >> 14) & 0x01) | ((hash << 1) & 0x7fff);
        hash ^= quint8(pw[i - 1]);
    }
    hash = ((hash >> 14) & 0x01) | ((hash << 1) & 0x7fff);
    hash ^= quint16(pw.size());
    hash ^= 0xCE4B;
    return hash;
}

void Worksheet::protect(const QString& password, bool drawingObjects, bool contents, bool scenarios)
{
    m_protectContents = contents;
    m_protectObjects = drawingObjects;
    m_protectScenarios = scenarios;
    m_passwordHash = PasswordHash(password);
}

bool Worksheet::unprotect(const QString& password)
{
    // A stored hash of 0 accepts any password. On a mismatch nothing changes and the sheet stays
    // protected.
    if (m_passwordHash != 0 && PasswordHash(password) != m_passwordHash)
        return false;
    m_protectContents = m_protectObjects = m_protectScenarios = false;
    m_passwordHash = 0;
    return true;
}

// Takes a hash that is already computed, unlike protect, which starts from the password's text.
void Worksheet::setProtection(bool contents, bool objects, bool scenarios, quint16 hash)
{
    m_protectContents = contents;
    m_protectObjects = objects;
    m_protectScenarios = scenarios;
    m_passwordHash = hash;
}

// Deleting columns and rows.

// Deleting rows or columns first..last: what lies beyond moves back, what spans the cut shrinks.
namespace {
// Adjusts merged areas and breaks along one axis. Deleting 3 to 5 turns an area over 2 to 8 into 2
// to 5, one over 4 to 8 into 3 to 5, and one over 7 to 9 into 4 to 6.
void shiftAfterDelete(std::vector<Area>& merges, std::set<int>& breaks, int first, int last, bool columns)
{
    const int n = last - first + 1;
    std::vector<Area> kept;
    for (Area m : merges) {
        int& lo = columns ? m.col1 : m.row1;
        int& hi = columns ? m.col2 : m.row2;
        if (lo > last) {
            lo -= n;
            hi -= n;
        } else if (hi >= first) {
            lo = std::min(lo, first);
            hi = hi > last ? hi - n : first - 1;
            // An area wholly inside the cut ends up with hi below lo and goes, as does one shrunk
            // to a single cell, which is no merge any more.
            if (hi < lo || (m.col1 == m.col2 && m.row1 == m.row2))
                continue;
        }
        kept.push_back(m);
    }
    merges = std::move(kept);
    std::set<int> moved;
    // Breaks before the cut stay, those after it move back by n, and those on a deleted row or
    // column, the first included, are dropped.
    for (int b : breaks)
        if (b < first)
            moved.insert(b);
        else if (b > last)
            moved.insert(b - n);
    breaks = std::move(moved);
}

// A picture over deleted rows or columns loses the part that lay on them.
void cutPicture(int& anchor, double& offset, double& size, double start, double cutFrom, double cutTo, int first,
                int last)
{
    const int n = last - first + 1;
    const double end = start + size;
    if (anchor > last) {
        anchor -= n;
    } else if (end > cutFrom && start < cutTo) {
        // The parts before and after the cut add up: a picture from 30 to 130 with a cut from 50
        // to 90 keeps 20 + 40 = 60 points. One wholly inside the cut stays in the list with size
        // 0.
        const double kept = std::max(0.0, cutFrom - start) + std::max(0.0, end - cutTo);
        // The anchor itself was deleted, so the picture moves to the start of what closes the gap.
        // An anchor before the cut keeps its place and offset.
        if (anchor >= first) {
            anchor = first;
            offset = 0;
        }
        size = std::min(size, kept);
    }
}
} // namespace

void Worksheet::deleteColumns(int col1, int col2)
{
    const int n = col2 - col1 + 1;
    // Pictures first, while the old widths still hold.
    const double cutLeft = columnLeft(col1);
    const double cutRight = columnLeft(col2 + 1);
    for (Picture& p : m_pictures)
        cutPicture(p.col, p.colOffset, p.width, pictureLeft(p), cutLeft, cutRight, col1, col2);
    for (auto& [r, rd] : m_rows) {
        const size_t from = size_t(col1 - 1);
        if (from >= rd.cells.size())
            continue;
        // Rows are only as long as their last cell needed, so the cut is clipped to the row's
        // length; shorter rows were skipped above.
        const size_t to = std::min(rd.cells.size(), size_t(col2));
        // Has to come before the erase: once the cells are gone, nothing knows their slots and the
        // texts could not be reused. Absent cells have no formula and pass through unchanged.
        for (size_t i = from; i < to; ++i)
            dropFormula(rd.cells[i]);
        rd.cells.erase(rd.cells.begin() + qsizetype(from), rd.cells.begin() + qsizetype(to));
        rd.present.erase(rd.present.begin() + qsizetype(from), rd.present.begin() + qsizetype(to));
    }
    std::map<int, ColData> cols;
    for (const auto& [c, cd] : m_cols) {
        if (c < col1)
            cols[c] = cd;
        else if (c > col2)
            cols[c - n] = cd;
    }
    m_cols = std::move(cols);
    // The erase moved cells without touching the counts, and the last column may have changed in
    // any row, so everything is counted anew.
    recountBounds();
    shiftAfterDelete(m_merges, m_vBreaks, col1, col2, true);
}

void Worksheet::deleteRows(int row1, int row2)
{
    const int n = row2 - row1 + 1;
    // Both edges and the pictures' tops are measured before the rows are renumbered, since rowTop
    // reads the heights by row number.
    const double cutTop = rowTop(row1);
    const double cutBottom = rowTop(row2 + 1);
    for (Picture& p : m_pictures)
        cutPicture(p.row, p.rowOffset, p.height, pictureTop(p), cutTop, cutBottom, row1, row2);
    // Rows are moved into a new map under their new numbers, so a shifted row cannot collide with
    // one not yet handled. Heights, hidden flags and styles travel with the row, so they need no
    // separate step as columns do.
    std::map<int, RowData> rows;
    for (auto& [r, rd] : m_rows) {
        if (r < row1)
            rows[r] = std::move(rd);
        else if (r > row2)
            rows[r - n] = std::move(rd);
        else
            for (Cell& cell : rd.cells)
                dropFormula(cell);
    }
    m_rows = std::move(rows);
    recountBounds();
    shiftAfterDelete(m_merges, m_hBreaks, row1, row2, false);
}

} // namespace quorvel::xl
