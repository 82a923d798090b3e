/*
 * Reads and changes a rectangle of worksheet cells: values, formulas, styles, merges, sizes,
 * borders and copies. A range holds a sheet and an area and keeps no cell data, so its calls end
 * up in the worksheet. Getters of a single property answer for the top left cell, while setters
 * reach the whole area. Formatting, including what the font, interior and border proxies set, goes
 * through applyStyle, which replaces style ids instead of editing shared styles. Work on values
 * first cuts whole rows and columns down to the used area.
 */
#include "platform/xl/Workbook.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace quorvel::xl {

namespace {
// The cells a range reaches in practice: whole rows and columns stop at the used area.
Area clampToUsed(const Worksheet& s, const Area& a)
{
    Area c = a;
    // Whole columns end at the last used row; the floor of 1 keeps a row in the area even when the
    // last row is given as 0.
    if (a.entireColumns())
        c.row2 = std::max(1, s.lastRow());
    if (a.entireRows())
        c.col2 = std::max(1, s.lastColumn());
    return c;
}
} // namespace

// Cells, rows and columns hold ids of styles in the workbook's pool. The change runs on a copy of
// a style, the result is interned, and the new id is stored. Whole columns and whole rows also
// keep the style on the column or row itself, so that the blank cells in them need not be created.
void Worksheet::applyStyle(const Area& area, const std::function<void(Style&)>& change)
{
    StylePool& pool = m_book->styles();
    // Remembers the new id for each old one, so a style shared by a thousand cells is changed and
    // interned once. The change must therefore depend on nothing but the style it is given.
    std::unordered_map<int, int> memo;
    auto mapped = [&](int id) {
        const auto it = memo.find(id);
        if (it != memo.end())
            return it->second;
        // A copy, because other cells outside the area may carry the same id.
        Style s = pool.at(id);
        change(s);
        const int nid = pool.intern(s);
        memo.emplace(id, nid);
        return nid;
    };
    // An area that is both whole columns and whole rows is handled here, as columns. The crossing
    // cells are made first so that the last loop of this branch finds them and changes them too.
    if (area.entireColumns()) {
        // Rows with a style of their own get cells where they cross the columns, as in Excel.
        for (auto& [r, rd] : m_rows)
            if (rd.style >= 0)
                for (int c = area.col1; c <= area.col2; ++c)
                    cellRef(r, c);
        for (int c = area.col1; c <= area.col2; ++c) {
            // A column without a style has a negative id and starts from style 0.
            m_cols[c].style = mapped(std::max(columnStyle(c), 0));
        }
        // A row's cell array may end before the area does, hence the smaller of the two bounds.
        // Slots that are not present are passed over.
        for (auto& [r, rd] : m_rows)
            for (int c = area.col1; c <= std::min<int>(area.col2, int(rd.cells.size())); ++c)
                if (rd.present[size_t(c - 1)])
                    rd.cells[size_t(c - 1)].style = mapped(rd.cells[size_t(c - 1)].style);
        return;
    }
    if (area.entireRows()) {
        // A new cell prefers its row's style to its column's. Where a styled column crosses these
        // rows, cells are made before the rows take a style, so that the column's formatting is
        // not lost there.
        for (const auto& [c, cd] : m_cols)
            if (cd.style >= 0)
                for (int r = area.row1; r <= area.row2; ++r)
                    cellRef(r, c);
        for (int r = area.row1; r <= area.row2; ++r) {
            RowData& rd = rowData(r);
            rd.style = mapped(std::max(rd.style, 0));
            for (size_t i = 0; i < rd.cells.size(); ++i)
                if (rd.present[i])
                    rd.cells[i].style = mapped(rd.cells[i].style);
        }
        return;
    }
    for (int r = area.row1; r <= area.row2; ++r) {
        RowData& rd = rowData(r);
        // Cells and presence flags share one index and must grow together. Growing to the last
        // column here, before the loop, lets it index both without further checks.
        if (rd.cells.size() < size_t(area.col2)) {
            reserveExactly(rd, size_t(area.col2));
            rd.cells.resize(size_t(area.col2));
            rd.present.resize(size_t(area.col2), false);
        }
        for (int c = area.col1; c <= area.col2; ++c) {
            const size_t i = size_t(c - 1);
            // A missing cell first takes the style it showed so far: the row's, else the column's,
            // else style 0. Only then is the change applied, so turning on wrapping in a bold
            // column leaves the new cell bold.
            if (!rd.present[i]) {
                markPresent(rd, r, i);
                rd.cells[i] = Cell{QVariant(), rd.style >= 0 ? rd.style : std::max(columnStyle(c), 0)};
            }
            rd.cells[i].style = mapped(rd.cells[i].style);
        }
    }
}

// Range.

Range Range::cells(int row, int col) const
{
    // Positions count from 1 at the top left cell: for a range starting at B3, cells(2, 1) is B4.
    // They are not checked against the range's own size, so a larger number reaches beyond it.
    return m_sheet->range(m_area.row1 + row - 1, m_area.col1 + col - 1, m_area.row1 + row - 1, m_area.col1 + col - 1);
}

Range Range::entireRow() const
{
    return Range(m_sheet, Area{m_area.row1, 1, m_area.row2, kMaxCols});
}

Range Range::entireColumn() const
{
    return Range(m_sheet, Area{1, m_area.col1, kMaxRows, m_area.col2});
}

FontProxy Range::font() const
{
    return FontProxy(*this);
}

InteriorProxy Range::interior() const
{
    return InteriorProxy(*this);
}

BorderProxy Range::borders(int edge) const
{
    return BorderProxy(*this, edge);
}

QVariant Range::value() const
{
    return m_sheet->value(m_area.row1, m_area.col1);
}

namespace {
// Stores a value as if it were entered in the cell: text is read as typed input, dates bring a
// date format, and numbers become doubles.
void putValue(Worksheet& s, int r, int c, const QVariant& v)
{
    // Emptying touches just the cells that exist, so writing blanks over an unused area creates
    // none.
    if (!v.isValid() || v.isNull()) {
        if (s.cell(r, c))
            s.setCellValue(r, c, QVariant());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QString: {
        Cell& cell = s.touchCell(r, c);
        // The text replaces whatever formula the cell had, so the formula goes before the value is
        // set.
        s.dropFormula(cell);
        const QString& format = s.workbook().styles().at(cell.style).numberFormat;
        // In a cell formatted as text the string is kept unread: "007" stays "007".
        if (format == QLatin1String("@")) {
            cell.value = v;
            return;
        }
        QString implied;
        cell.value = ReadTypedText(v.toString(), &implied);
        // The format implied by the text is used only while the cell is still General, so a format
        // chosen earlier wins. The reference to the old format is not read after this call, since
        // applyStyle may add to the pool it points into.
        if (!implied.isEmpty() && format == QLatin1String("General"))
            s.applyStyle(Area{r, c, r, c}, [&](Style& x) { x.numberFormat = implied; });
        return;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        s.setCellValue(r, c, v);
        if (s.styleOf(r, c).numberFormat == QLatin1String("General")) {
            // A date and time at exactly midnight is shown as a date alone; one at 8:30 gets the
            // format with hours and minutes.
            const bool withTime = v.typeId() == QMetaType::QDateTime && v.toDateTime().time() != QTime(0, 0);
            const QString format = withTime ? QStringLiteral("m/d/yyyy h:mm") : QStringLiteral("m/d/yyyy");
            s.applyStyle(Area{r, c, r, c}, [&](Style& x) { x.numberFormat = format; });
        }
        return;
    }
    case QMetaType::Bool: s.setCellValue(r, c, v.toBool()); return;
    // Numbers share one stored type, the one shownText formats as a number. Integers beyond 2^53
    // are rounded to the nearest double.
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: s.setCellValue(r, c, v.toDouble()); return;
    default:
        if (v.canConvert<CellError>() && v.metaType() == QMetaType::fromType<CellError>()) {
            s.setCellValue(r, c, v);
            return;
        }
        // Other types go in as their text. The second call gets a QString, so this recurses one
        // level at most.
        putValue(s, r, c, QVariant(v.toString()));
    }
}
} // namespace

void Range::setValue(const QVariant& v) const
{
    // Without the clamp, a value set on a whole column would create a cell in every row of the
    // sheet.
    const Area a = clampToUsed(*m_sheet, m_area);
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.col1; c <= a.col2; ++c)
            putValue(*m_sheet, r, c, v);
}

Table Range::values() const
{
    // The table is a list of rows counted from 0, so the cell at the area's row1 and col1 is
    // t[0][0]. For whole columns it ends at the last used row.
    const Area a = clampToUsed(*m_sheet, m_area);
    Table t;
    t.reserve(a.rows());
    for (int r = a.row1; r <= a.row2; ++r) {
        QList<QVariant> row;
        row.reserve(a.cols());
        for (int c = a.col1; c <= a.col2; ++c)
            row.push_back(m_sheet->value(r, c));
        t.push_back(std::move(row));
    }
    return t;
}

// Lays the table onto the range from its top left cell. The range decides the size: table entries
// beyond it are ignored, and cells the table does not reach get the error 2042 (#N/A). A table of
// two rows set on three rows leaves that error all along the third.
void Range::setValues(const Table& table) const
{
    const Area a = clampToUsed(*m_sheet, m_area);
    for (int r = a.row1; r <= a.row2; ++r) {
        const int i = r - a.row1;
        // Asks for the row's room up to the last column once, before its cells are filled one by
        // one.
        m_sheet->reserveRow(r, a.col2);
        for (int c = a.col1; c <= a.col2; ++c) {
            const int j = c - a.col1;
            if (i < table.size() && j < table[i].size())
                putValue(*m_sheet, r, c, table[i][j]);
            else
                putValue(*m_sheet, r, c, QVariant::fromValue(CellError{2042}));
        }
    }
}

QString Range::formula() const
{
    const Cell* cell = m_sheet->cell(m_area.row1, m_area.col1);
    return cell ? m_sheet->formulaOf(*cell) : QString();
}

void Range::setFormula(const QString& formula, const QVariant& cachedResult) const
{
    // The same formula text and result are passed for each cell, with no shifting of references
    // here. The area is not clamped, so whole rows or columns are filled to the end of the sheet.
    for (int r = m_area.row1; r <= m_area.row2; ++r)
        for (int c = m_area.col1; c <= m_area.col2; ++c)
            m_sheet->setCellFormula(r, c, formula, cachedResult);
}

void Range::clearContents() const
{
    // Formatting is left alone here; clear() is the one that resets it too.
    const Area a = clampToUsed(*m_sheet, m_area);
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.col1; c <= a.col2; ++c)
            if (m_sheet->cell(r, c))
                m_sheet->setCellValue(r, c, QVariant());
}

void Range::clear() const
{
    const Area a = clampToUsed(*m_sheet, m_area);
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.col1; c <= a.col2; ++c)
            m_sheet->eraseCell(r, c);
    // Uses the full area, not the clamped one, so that for whole columns or rows the style kept on
    // the column or row is reset as well as that of the cells.
    m_sheet->applyStyle(m_area, [](Style& s) { s = Style{}; });
}

QString Range::numberFormat() const
{
    return m_sheet->styleOf(m_area.row1, m_area.col1).numberFormat;
}

void Range::setNumberFormat(const QString& format) const
{
    m_sheet->applyStyle(m_area, [&](Style& s) { s.numberFormat = format; });
}

void Range::borderAround(int lineStyle, int weight, int colorIndex, int color) const
{
    // Asking for a border without a line style still draws one.
    if (lineStyle == xlNone)
        lineStyle = xlContinuous;
    // An explicit colour wins over the index. -1 stands for the automatic colour.
    const int rgb =
        color >= 0 ? color : (colorIndex == xlAutomatic || colorIndex == xlNone ? -1 : PaletteColor(colorIndex));
    const BorderStyle b{lineStyle, weight, rgb};
    const Area& a = m_area;
    // Four strips one cell thick, each changing one edge, so inner cells keep their borders. A
    // corner cell lies in two strips and gets both edges; a single cell gets all four.
    m_sheet->applyStyle(Area{a.row1, a.col1, a.row1, a.col2}, [&](Style& s) { s.borders[EdgeTop] = b; });
    m_sheet->applyStyle(Area{a.row2, a.col1, a.row2, a.col2}, [&](Style& s) { s.borders[EdgeBottom] = b; });
    m_sheet->applyStyle(Area{a.row1, a.col1, a.row2, a.col1}, [&](Style& s) { s.borders[EdgeLeft] = b; });
    m_sheet->applyStyle(Area{a.row1, a.col2, a.row2, a.col2}, [&](Style& s) { s.borders[EdgeRight] = b; });
}

// Defines a getter that reads the top left cell's style and a setter that changes the one field
// over the whole area, leaving the other fields of each style as they were.
#define XL_STYLE_PROPERTY(getter, setter, type, field)                                                                 \
    type Range::getter() const                                                                                         \
    {                                                                                                                  \
        return m_sheet->styleOf(m_area.row1, m_area.col1).field;                                                       \
    }                                                                                                                  \
    void Range::setter(type v) const                                                                                   \
    {                                                                                                                  \
        m_sheet->applyStyle(m_area, [&](Style& s) { s.field = v; });                                                   \
    }
XL_STYLE_PROPERTY(horizontalAlignment, setHorizontalAlignment, int, horizontalAlignment)
XL_STYLE_PROPERTY(verticalAlignment, setVerticalAlignment, int, verticalAlignment)
XL_STYLE_PROPERTY(wrapText, setWrapText, bool, wrapText)
XL_STYLE_PROPERTY(orientation, setOrientation, int, orientation)
XL_STYLE_PROPERTY(indentLevel, setIndentLevel, int, indentLevel)
XL_STYLE_PROPERTY(locked, setLocked, bool, locked)
XL_STYLE_PROPERTY(formulaHidden, setFormulaHidden, bool, formulaHidden)
#undef XL_STYLE_PROPERTY

bool Range::mergeCells() const
{
    // Tells whether the top left cell lies in a merged area; the rest of the range is not looked
    // at.
    return m_sheet->mergedAreaAt(m_area.row1, m_area.col1) != nullptr;
}

void Range::setMergeCells(bool merged) const
{
    if (merged)
        m_sheet->merge(m_area);
    else
        m_sheet->unmerge(m_area);
}

Range Range::mergeArea() const
{
    const Area* m = m_sheet->mergedAreaAt(m_area.row1, m_area.col1);
    // Outside a merged area the answer is the top left cell alone, not the whole range.
    return m ? Range(m_sheet, *m) : Range(m_sheet, Area{m_area.row1, m_area.col1, m_area.row1, m_area.col1});
}

bool Range::hidden() const
{
    // Rows are tested first, so a range of the whole sheet answers by its rows. The first row or
    // column speaks for the range.
    if (m_area.entireRows())
        return m_sheet->rowHidden(m_area.row1);
    if (m_area.entireColumns())
        return m_sheet->columnHidden(m_area.col1);
    throw Error(xlErrMethodFailed, QStringLiteral("Only whole rows or columns can be hidden."));
}

void Range::setHidden(bool hidden) const
{
    // Tested in the same order as in hidden(), so both take a whole-sheet range as rows.
    if (m_area.entireRows()) {
        for (int r = m_area.row1; r <= m_area.row2; ++r)
            m_sheet->setRowHidden(r, hidden);
    } else if (m_area.entireColumns()) {
        for (int c = m_area.col1; c <= m_area.col2; ++c)
            m_sheet->setColumnHidden(c, hidden);
    } else {
        throw Error(xlErrMethodFailed, QStringLiteral("Only whole rows or columns can be hidden."));
    }
}

double Range::columnWidth() const
{
    return m_sheet->columnWidth(m_area.col1);
}

void Range::setColumnWidth(double width) const
{
    for (int c = m_area.col1; c <= m_area.col2; ++c)
        m_sheet->setColumnWidth(c, width);
}

double Range::rowHeight() const
{
    return m_sheet->rowHeight(m_area.row1);
}

void Range::setRowHeight(double height) const
{
    for (int r = m_area.row1; r <= m_area.row2; ++r)
        m_sheet->setRowHeight(r, height);
}

namespace {
// Width of a character in units of the standard font's digit.
double charWidth(QChar ch)
{
    // The order of the tests matters: "I", "M" and "W" are capitals too and must be found in their
    // lists before the capital's 1.15 applies. Digits and most small letters count 1.
    static const QString narrow = QStringLiteral("iljI.,:;'|!` ");
    static const QString half = QStringLiteral("ftr()[]{}-\"/\\");
    static const QString wide = QStringLiteral("MWmw@%");
    if (narrow.contains(ch))
        return 0.45;
    if (half.contains(ch))
        return 0.65;
    if (wide.contains(ch))
        return 1.45;
    if (ch.isUpper())
        return 1.15;
    return 1.0;
}

// Approximates the text a cell shows, for measuring. The cell's number format is not consulted.
QString shownText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Up to 11 significant digits; from 1e11 on, six digits in exponent form, so 123456789012
        // is measured as 1.23457e+11.
        return QString::number(d, 'g', std::fabs(d) >= 1e11 ? 6 : 11);
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // A pattern of typical length stands for dates: eight digits and two slashes make 8 + 2 * 0.65
    // = 9.3 digit widths.
    case QMetaType::QDate: return QStringLiteral("00/00/0000");
    case QMetaType::QDateTime: return QStringLiteral("00/00/0000 00:00");
    default:
        if (v.metaType() == QMetaType::fromType<CellError>())
            return v.value<CellError>().text();
        return v.toString();
    }
}

// Width of the longest line in digits of an 11 point font. "Total" sums to 1.15 + 1 + 0.65 + 1 +
// 0.45 = 4.25, in bold 4.59, and twice that at 22 points.
double textWidth(const QString& text, const FontStyle& f)
{
    double longest = 0;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        double w = 0;
        for (QChar ch : line)
            w += charWidth(ch);
        longest = std::max(longest, w);
    }
    return longest * (f.size / 11.0) * (f.bold ? 1.08 : 1.0);
}
} // namespace

void Range::autoFit() const
{
    Worksheet& s = *m_sheet;
    // Whole rows have their height fitted; other ranges, the whole sheet included, have their
    // column widths fitted.
    if (m_area.entireRows() && !m_area.entireColumns()) {
        for (int r = m_area.row1; r <= m_area.row2; ++r) {
            double h = 0;
            for (int c = 1; c <= s.lastColumn(); ++c) {
                const Cell* cell = s.cell(r, c);
                if (!cell || !cell->value.isValid())
                    continue;
                const FontStyle& f = s.workbook().styles().at(cell->style).font;
                const int lines = int(shownText(cell->value).count(u'\n')) + 1;
                h = std::max(h, std::ceil(f.size * 15.0 / 11.0 * 4) / 4 * lines);
            }
            // A row without values returns to the standard height; 409 points is the upper limit.
            s.setRowHeight(r, h > 0 ? std::min(h, 409.0) : s.standardHeight());
        }
        return;
    }
    const Area a = clampToUsed(s, m_area);
    for (int c = a.col1; c <= a.col2; ++c) {
        // -1 marks a column in which nothing was measured, which then keeps its width. An empty
        // string measures 0 and does count.
        double w = -1;
        for (int r = a.row1; r <= a.row2; ++r) {
            const Cell* cell = s.cell(r, c);
            if (!cell || !cell->value.isValid())
                continue;
            const Area* m = s.mergedAreaAt(r, c);
            if (m && m->cols() > 1)
                continue; // Excel leaves merged cells out
            w = std::max(w, textWidth(shownText(cell->value), s.workbook().styles().at(cell->style).font));
        }
        // Adds 0.75 of a digit as margin, rounds to hundredths and stops at 255: a text of 4.59
        // gives a width of 5.34.
        if (w >= 0)
            s.setColumnWidth(c, std::min(255.0, std::round((w + 0.75) * 100) / 100));
    }
}

double Range::left() const
{
    return m_sheet->columnLeft(m_area.col1);
}

double Range::top() const
{
    return m_sheet->rowTop(m_area.row1);
}

double Range::width() const
{
    // Adds up widths in points, unlike columnWidth(), which answers in the sheet's column units
    // and for the first column alone.
    double w = 0;
    for (int c = m_area.col1; c <= m_area.col2; ++c)
        w += m_sheet->columnWidthPoints(c);
    return w;
}

double Range::height() const
{
    // The top of the row after the range less the top of its first row.
    return m_sheet->rowTop(m_area.row2 + 1) - m_sheet->rowTop(m_area.row1);
}

// Copies in two phases: everything needed is first gathered from the source, then written to the
// destination. A copy onto an overlapping part of the same sheet so never reads cells it has
// already overwritten. Values and styles travel; formulas are not gathered. The destination gives
// just the top left corner, its size being ignored.
void Range::copy(const Range& destination) const
{
    Worksheet& src = *m_sheet;
    Worksheet& dst = destination.worksheet();
    const Area a = clampToUsed(src, m_area);
    // The shift from source to target: from B2 to D5 it is 3 rows and 2 columns.
    const int dr = destination.row() - a.row1;
    const int dc = destination.column() - a.col1;
    const bool sameBook = &src.workbook() == &dst.workbook();
    // Style ids count within one workbook's pool. For another workbook the style itself is
    // interned there and its id used.
    auto style = [&](int id) { return sameBook ? id : dst.workbook().styles().intern(src.workbook().styles().at(id)); };

    struct Item {
        int r, c;
        QVariant v;
        int style;
        bool present;
    };
    std::vector<Item> items;
    items.reserve(size_t(a.rows()) * size_t(a.cols()));
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.col1; c <= a.col2; ++c) {
            const Cell* cell = src.cell(r, c);
            // Missing cells are listed too, with the style that applies at their place, so that
            // the copy can also blank out and restyle what stands in the target.
            items.push_back(Item{r, c, cell ? cell->value : QVariant(), style(src.styleAt(r, c)), cell != nullptr});
        }
    std::vector<Area> merges;
    // A merged area is taken along when it lies wholly inside the copied cells.
    for (const Area& m : src.mergedAreas())
        if (m.row1 >= a.row1 && m.row2 <= a.row2 && m.col1 >= a.col1 && m.col2 <= a.col2)
            merges.push_back(Area{m.row1 + dr, m.col1 + dc, m.row2 + dr, m.col2 + dc});
    // Pictures belong to the copy when their anchor cell does. They are held as copies because, on
    // the same sheet, adding pictures would change the list being walked.
    std::vector<Picture> pictures;
    for (const Picture& p : src.pictures())
        if (a.contains(p.row, p.col))
            pictures.push_back(p);
    std::vector<std::pair<int, double>> heights;
    // Heights go along with whole rows, and just those set by hand; widths go along with whole
    // columns, for each column.
    if (m_area.entireRows())
        for (int r = a.row1; r <= a.row2; ++r)
            if (src.rowHasCustomHeight(r))
                heights.emplace_back(r, src.rowHeight(r));
    std::vector<std::pair<int, double>> widths;
    if (m_area.entireColumns())
        for (int c = a.col1; c <= a.col2; ++c)
            widths.emplace_back(c, src.columnWidth(c));

    const Area target{a.row1 + dr, a.col1 + dc, a.row2 + dr, a.col2 + dc};
    // Checked before the destination sheet is first changed, so a copy that does not fit leaves
    // its cells as they were.
    if (target.row2 > kMaxRows || target.col2 > kMaxCols)
        throw Error(xlErrMethodFailed, QStringLiteral("The copy does not fit on the sheet."));
    // Old merges in the target are undone before the cells are written; the copied ones follow
    // once the cells are in place.
    dst.unmerge(target);
    int reserved = 0; // the last row given room for the copy's columns
    for (const Item& it : items) {
        // A place is skipped when the source has no cell, the target has none and both show the
        // same style. This keeps blank areas free of needless cells, while a missing source cell
        // still empties an existing target cell.
        if (it.present || dst.cell(it.r + dr, it.c + dc) || it.style != dst.styleAt(it.r + dr, it.c + dc)) {
            // Items come row by row, so a change of row is enough to ask for room once per row
            // written. Rows count from 1, so the starting 0 matches none.
            if (reserved != it.r + dr)
                dst.reserveRow(reserved = it.r + dr, target.col2);
            dst.setCell(it.r + dr, it.c + dc, it.v, it.style);
        }
    }
    for (const Area& m : merges)
        dst.merge(m);
    for (const auto& [r, h] : heights)
        dst.setRowHeight(r + dr, h);
    for (const auto& [c, w] : widths)
        dst.setColumnWidth(c + dc, w);
    for (const Picture& p : pictures) {
        // Placement and size go in with the call; the remaining properties are set on the new
        // picture through the returned reference.
        Picture& n = dst.addPicture(p.data, p.row + dr, p.col + dc, p.width, p.height);
        n.rowOffset = p.rowOffset;
        n.colOffset = p.colOffset;
        n.naturalWidth = p.naturalWidth;
        n.naturalHeight = p.naturalHeight;
        n.lockAspectRatio = p.lockAspectRatio;
    }
}

void Range::select() const
{
    m_sheet->select(address());
}

void Range::deleteEntire() const
{
    // Columns are tested first here, so a whole-sheet range is deleted as columns.
    if (m_area.entireColumns())
        m_sheet->deleteColumns(m_area.col1, m_area.col2);
    else if (m_area.entireRows())
        m_sheet->deleteRows(m_area.row1, m_area.row2);
    else
        throw Error(xlErrMethodFailed, QStringLiteral("Only whole rows or columns can be deleted."));
}

// Font, Interior, Borders.

FontProxy::FontProxy(const Range& r) : m_range(r) {}

// The font's counterpart of XL_STYLE_PROPERTY: reads from the top left cell, writes one font field
// over the whole area.
#define XL_FONT_PROPERTY(getter, setter, type, field)                                                                  \
    type FontProxy::getter() const                                                                                     \
    {                                                                                                                  \
        return m_range.m_sheet->styleOf(m_range.m_area.row1, m_range.m_area.col1).font.field;                          \
    }                                                                                                                  \
    void FontProxy::setter(type v)                                                                                     \
    {                                                                                                                  \
        m_range.m_sheet->applyStyle(m_range.m_area, [&](Style& s) { s.font.field = v; });                              \
    }
XL_FONT_PROPERTY(size, setSize, double, size)
XL_FONT_PROPERTY(bold, setBold, bool, bold)
XL_FONT_PROPERTY(italic, setItalic, bool, italic)
XL_FONT_PROPERTY(strikethrough, setStrikethrough, bool, strikethrough)
XL_FONT_PROPERTY(underline, setUnderline, int, underline)
#undef XL_FONT_PROPERTY

QString FontProxy::name() const
{
    return m_range.m_sheet->styleOf(m_range.m_area.row1, m_range.m_area.col1).font.name;
}

void FontProxy::setName(const QString& v)
{
    m_range.m_sheet->applyStyle(m_range.m_area, [&](Style& s) { s.font.name = v; });
}

int FontProxy::color() const
{
    const int c = m_range.m_sheet->styleOf(m_range.m_area.row1, m_range.m_area.col1).font.color;
    // A negative colour means automatic and is reported as black; colorIndex() tells the two
    // apart.
    return c < 0 ? 0 : c;
}

void FontProxy::setColor(int rgb)
{
    m_range.m_sheet->applyStyle(m_range.m_area, [&](Style& s) { s.font.color = rgb; });
}

int FontProxy::colorIndex() const
{
    const int c = m_range.m_sheet->styleOf(m_range.m_area.row1, m_range.m_area.col1).font.color;
    return c < 0 ? xlAutomatic : NearestColorIndex(c);
}

void FontProxy::setColorIndex(int index)
{
    // An index outside 1 to 56 also ends as automatic, since PaletteColor answers -1 for it.
    setColor(index == xlAutomatic || index == xlNone ? -1 : PaletteColor(index));
}

InteriorProxy::InteriorProxy(const Range& r) : m_range(r) {}

int InteriorProxy::color() const
{
    const int c = m_range.m_sheet->styleOf(m_range.m_area.row1, m_range.m_area.col1).interiorColor;
    // A cell without a fill colour is reported as white.
    return c < 0 ? RGB(255, 255, 255) : c;
}

void InteriorProxy::setColor(int rgb)
{
    m_range.m_sheet->applyStyle(m_range.m_area, [&](Style& s) {
        s.interiorColor = rgb;
        // A colour needs a pattern to count as a fill, so a missing one becomes solid; a pattern
        // already chosen stays.
        if (s.interiorPattern == xlNone)
            s.interiorPattern = xlSolid;
    });
}

int InteriorProxy::colorIndex() const
{
    const Style& s = m_range.m_sheet->styleOf(m_range.m_area.row1, m_range.m_area.col1);
    // Both a colour and a pattern are needed: a colour left behind under the pattern xlNone is
    // reported as no fill.
    return s.interiorColor < 0 || s.interiorPattern == xlNone ? xlNone : NearestColorIndex(s.interiorColor);
}

void InteriorProxy::setColorIndex(int index)
{
    if (index == xlNone || index == xlAutomatic) {
        // Colour and pattern are cleared together, the reverse of what setColor sets.
        m_range.m_sheet->applyStyle(m_range.m_area, [](Style& s) {
            s.interiorColor = -1;
            s.interiorPattern = xlNone;
        });
        return;
    }
    setColor(PaletteColor(index));
}

int InteriorProxy::pattern() const
{
    return m_range.m_sheet->styleOf(m_range.m_area.row1, m_range.m_area.col1).interiorPattern;
}

void InteriorProxy::setPattern(int pattern)
{
    m_range.m_sheet->applyStyle(m_range.m_area, [&](Style& s) { s.interiorPattern = pattern; });
}

BorderProxy::BorderProxy(const Range& r, int edge) : m_range(r), m_edge(edge) {}

namespace {
// Applies a change to the stored edges that make up one of Excel's border indexes.
void changeBorder(Worksheet& sheet, const Area& a, int edge, const std::function<void(BorderStyle&)>& f)
{
    // Skips strips that turn out empty: a range one column wide has no inside vertical lines, as
    // its last column less one lies before its first.
    auto on = [&](const Area& part, BorderEdge e) {
        if (part.row1 <= part.row2 && part.col1 <= part.col2)
            sheet.applyStyle(part, [&](Style& s) { f(s.borders[e]); });
    };
    switch (edge) {
    case xlEdgeLeft: on(Area{a.row1, a.col1, a.row2, a.col1}, EdgeLeft); break;
    case xlEdgeRight: on(Area{a.row1, a.col2, a.row2, a.col2}, EdgeRight); break;
    case xlEdgeTop: on(Area{a.row1, a.col1, a.row1, a.col2}, EdgeTop); break;
    case xlEdgeBottom: on(Area{a.row2, a.col1, a.row2, a.col2}, EdgeBottom); break;
    case xlInsideVertical:
        // An inside line is stored on both cells it parts: in B2:D4 the vertical ones are the
        // right edges of B and C and the left edges of C and D. Changing one side alone would
        // leave the two disagreeing.
        on(Area{a.row1, a.col1, a.row2, a.col2 - 1}, EdgeRight);
        on(Area{a.row1, a.col1 + 1, a.row2, a.col2}, EdgeLeft);
        break;
    case xlInsideHorizontal:
        on(Area{a.row1, a.col1, a.row2 - 1, a.col2}, EdgeBottom);
        on(Area{a.row1 + 1, a.col1, a.row2, a.col2}, EdgeTop);
        break;
    case 0:
        // Index 0 stands for the borders as a whole: each stored edge of each cell is changed.
        sheet.applyStyle(a, [&](Style& s) {
            for (auto& b : s.borders)
                f(b);
        });
        break;
    default: break; // diagonals are not kept
    }
}

BorderEdge storedEdge(int edge)
{
    // Picks the one edge of the top left cell that answers for a border index. Inside lines are
    // read from its right or bottom edge, which changeBorder writes too; index 0 falls to the
    // bottom edge.
    switch (edge) {
    case xlEdgeLeft: return EdgeLeft;
    case xlEdgeRight:
    case xlInsideVertical: return EdgeRight;
    case xlEdgeTop: return EdgeTop;
    default: return EdgeBottom;
    }
}
} // namespace

int BorderProxy::lineStyle() const
{
    return m_range.m_sheet->styleOf(m_range.m_area.row1, m_range.m_area.col1).borders[storedEdge(m_edge)].lineStyle;
}

void BorderProxy::setLineStyle(int v)
{
    changeBorder(*m_range.m_sheet, m_range.m_area, m_edge, [&](BorderStyle& b) { b.lineStyle = v; });
}

int BorderProxy::weight() const
{
    return m_range.m_sheet->styleOf(m_range.m_area.row1, m_range.m_area.col1).borders[storedEdge(m_edge)].weight;
}

void BorderProxy::setWeight(int v)
{
    changeBorder(*m_range.m_sheet, m_range.m_area, m_edge, [&](BorderStyle& b) {
        b.weight = v;
        // A weight given to an edge without a line draws one; an existing line style is kept.
        if (b.lineStyle == xlNone)
            b.lineStyle = xlContinuous;
    });
}

int BorderProxy::color() const
{
    const int c = m_range.m_sheet->styleOf(m_range.m_area.row1, m_range.m_area.col1).borders[storedEdge(m_edge)].color;
    return c < 0 ? 0 : c;
}

void BorderProxy::setColor(int rgb)
{
    changeBorder(*m_range.m_sheet, m_range.m_area, m_edge, [&](BorderStyle& b) {
        b.color = rgb;
        // As with the weight, colouring an edge without a line makes it continuous.
        if (b.lineStyle == xlNone)
            b.lineStyle = xlContinuous;
    });
}

int BorderProxy::colorIndex() const
{
    const int c = m_range.m_sheet->styleOf(m_range.m_area.row1, m_range.m_area.col1).borders[storedEdge(m_edge)].color;
    return c < 0 ? xlAutomatic : NearestColorIndex(c);
}

void BorderProxy::setColorIndex(int index)
{
    // Goes through setColor, so even the automatic colour gives a line to an edge that had none.
    setColor(index == xlAutomatic || index == xlNone ? -1 : PaletteColor(index));
}

} // namespace quorvel::xl
