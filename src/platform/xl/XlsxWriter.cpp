/*
 * Turns a Workbook held in memory into an .xlsx package through libxlsxwriter and puts it in the
 * target's place once it has been read back and found whole. WriteXlsx opens a file beside the
 * target and passes its descriptor to writePackage, which drives one Writer over the sheets,
 * closes the library's workbook and has packageComplete inspect the result before the commit. Rows
 * and columns count from 1 in the Workbook and from 0 in the library, so indexes drop by one on
 * the way. Failures travel as exceptions, with a full disk told apart from other causes.
 */
#include "platform/sys/NumericLocale.h"
#include "platform/xl/Workbook.h"
#include "platform/xl/XlsxIO.h"
#include "platform/xl/ZipPackage.h"
#include "platform/runtime/Error.h"
#include "platform/sys/SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace quorvel::xl {

namespace {

// The library takes 0 for "no colour"; black has its own value.
lxw_color_t lxwColor(int rgb)
{
    // The callers test for a negative colour first and leave the library's default in that case,
    // so a real colour is expected here.
    const int v = ToRRGGBB(rgb);
    return v == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(v);
}

uint8_t lxwBorder(const BorderStyle& b)
{
    // The file format has no thick variant of the broken lines, so medium and thick both map to
    // the medium one: xlDash at xlThick gives LXW_BORDER_MEDIUM_DASHED.
    const bool heavy = b.weight == xlMedium || b.weight == xlThick;
    switch (b.lineStyle) {
    case xlContinuous:
        if (b.weight == xlHairline)
            return LXW_BORDER_HAIR;
        if (b.weight == xlMedium)
            return LXW_BORDER_MEDIUM;
        if (b.weight == xlThick)
            return LXW_BORDER_THICK;
        return LXW_BORDER_THIN;
    case xlDash: return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    // Dotted, double and slanted lines exist in one weight, so the weight is dropped for them.
    case xlDot: return LXW_BORDER_DOTTED;
    case xlDouble: return LXW_BORDER_DOUBLE;
    case xlDashDot: return heavy ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case xlDashDotDot: return heavy ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case xlSlantDashDot: return LXW_BORDER_SLANT_DASH_DOT;
    default: return LXW_BORDER_NONE;
    }
}

uint8_t lxwPattern(int pattern)
{
    switch (pattern) {
    case xlSolid: return LXW_PATTERN_SOLID;
    case xlGray50: return LXW_PATTERN_MEDIUM_GRAY;
    case xlGray75: return LXW_PATTERN_DARK_GRAY;
    case xlGray25: return LXW_PATTERN_LIGHT_GRAY;
    case xlGray16: return LXW_PATTERN_GRAY_125;
    case xlGray8: return LXW_PATTERN_GRAY_0625;
    default: return LXW_PATTERN_NONE;
    }
}

// A result of LXW_ALIGN_NONE is zero, which format() takes as "set nothing"; the same holds for
// lxwVertical and for a rotation of 0.
uint8_t lxwHorizontal(int a)
{
    switch (a) {
    case xlLeft: return LXW_ALIGN_LEFT;
    case xlCenter: return LXW_ALIGN_CENTER;
    case xlRight: return LXW_ALIGN_RIGHT;
    case xlFill: return LXW_ALIGN_FILL;
    case xlJustify: return LXW_ALIGN_JUSTIFY;
    case xlCenterAcrossSelection: return LXW_ALIGN_CENTER_ACROSS;
    case xlDistributed: return LXW_ALIGN_DISTRIBUTED;
    default: return LXW_ALIGN_NONE;
    }
}

uint8_t lxwVertical(int a)
{
    switch (a) {
    case xlTop: return LXW_ALIGN_VERTICAL_TOP;
    case xlCenter: return LXW_ALIGN_VERTICAL_CENTER;
    case xlJustify: return LXW_ALIGN_VERTICAL_JUSTIFY;
    case xlDistributed: return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    default: return LXW_ALIGN_NONE; // bottom is the file's default
    }
}

int16_t lxwRotation(int orientation)
{
    switch (orientation) {
    // 270 is no angle but the library's code for letters stacked one above the other.
    case xlVertical: return 270;
    case xlUpward: return 90;
    case xlDownward: return -90;
    case xlHorizontal: return 0;
    // The named constants are matched first because they lie far outside the range of degrees and
    // would be clamped to a wrong angle. A plain angle is held to what the library accepts: 120
    // becomes 90.
    default: return int16_t(std::clamp(orientation, -90, 90));
    }
}

// Carries one workbook into the library, sheet by sheet. The formats are shared by all sheets, so
// one Writer must serve the whole workbook, and it must be used before workbook_close frees the
// library's objects it points to.
class Writer {
public:
    // One empty slot for each style of the book. The vector is not resized later, so no style may
    // be added to the book while it is being written.
    Writer(const Workbook& book, lxw_workbook* wb) : m_book(book), m_wb(wb), m_formats(size_t(book.styles().count()))
    {
        // A format with nothing set, for blank cells without a style: the library ignores a blank
        // cell that comes without a format, and this one makes it appear in the file.
        m_plain = workbook_add_format(m_wb);
    }

    // Gives the library's format for a style id, building it on first use and returning the same
    // pointer afterwards, so a thousand cells of one style share one format. Null stands for the
    // default style.
    lxw_format* format(int id)
    {
        if (id <= 0)
            return nullptr;
        // A reference to the slot, so the assignment below also fills the cache.
        lxw_format*& f = m_formats[size_t(id)];
        if (f)
            return f;
        // Built-in date formats go in by their number, other formats by their text, and "General"
        // is left out because it is the library's default.
        const Style& s = m_book.styles().at(id);
        f = workbook_add_format(m_wb);
        if (const int builtin = BuiltinDateFormatId(s.numberFormat))
            format_set_num_format_index(f, uint8_t(builtin));
        else if (s.numberFormat != QLatin1String("General"))
            format_set_num_format(f, s.numberFormat.toUtf8().constData());
        // A default Style to compare with: font name and size are passed on where they differ from
        // it.
        const Style def;
        if (s.font.name != def.font.name)
            format_set_font_name(f, s.font.name.toUtf8().constData());
        if (s.font.size != def.font.size)
            format_set_font_size(f, s.font.size);
        if (s.font.bold)
            format_set_bold(f);
        if (s.font.italic)
            format_set_italic(f);
        if (s.font.strikethrough)
            format_set_font_strikeout(f);
        if (s.font.underline == xlUnderlineStyleSingle)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        else if (s.font.underline == xlUnderlineStyleDouble)
            format_set_underline(f, LXW_UNDERLINE_DOUBLE);
        if (s.font.color >= 0)
            format_set_font_color(f, lxwColor(s.font.color));
        if (s.interiorPattern != xlNone) {
            format_set_pattern(f, lxwPattern(s.interiorPattern));
            if (s.interiorColor >= 0)
                format_set_bg_color(f, lxwColor(s.interiorColor));
        }
        using SetStyle = void (*)(lxw_format*, uint8_t);
        using SetColor = void (*)(lxw_format*, lxw_color_t);
        // The order of the pairs must match the index order of Style::borders: left, top, bottom,
        // right. A swapped pair would put lines on the wrong side without any error.
        static const std::pair<SetStyle, SetColor> edges[EdgeCount] = {{format_set_left, format_set_left_color},
                                                                       {format_set_top, format_set_top_color},
                                                                       {format_set_bottom, format_set_bottom_color},
                                                                       {format_set_right, format_set_right_color}};
        for (int e = 0; e < EdgeCount; ++e) {
            const BorderStyle& b = s.borders[e];
            if (!b.present())
                continue;
            edges[e].first(f, lxwBorder(b));
            if (b.color >= 0)
                edges[e].second(f, lxwColor(b.color));
        }
        if (const uint8_t h = lxwHorizontal(s.horizontalAlignment))
            format_set_align(f, h);
        if (const uint8_t v = lxwVertical(s.verticalAlignment))
            format_set_align(f, v);
        if (s.wrapText)
            format_set_text_wrap(f);
        if (const int16_t rot = lxwRotation(s.orientation))
            format_set_rotation(f, rot);
        if (s.indentLevel > 0)
            format_set_indent(f, uint8_t(s.indentLevel));
        if (s.shrinkToFit)
            format_set_shrink(f);
        // Cells are locked in the library unless told otherwise, so only the unlocked state has to
        // be set.
        if (!s.locked)
            format_set_unlocked(f);
        if (s.formulaHidden)
            format_set_hidden(f);
        return f;
    }

    // Writes one sheet completely. Columns come before the rows, and the rows are finished before
    // pictures, page setup, protection and selection are added, since these are kept by the
    // library apart from the cell data.
    void sheet(Worksheet& s)
    {
        lxw_worksheet* ws = workbook_add_worksheet(m_wb, s.name().toUtf8().constData());
        // The library returns null for a name it rejects, such as one that is too long, holds a
        // forbidden character or is already taken.
        if (!ws)
            throw Error(xlErrMethodFailed, QStringLiteral("The sheet %1 cannot be written.").arg(s.name()));
        // 15 points is the library's own default height, so that value needs no entry.
        if (s.standardHeight() != 15)
            worksheet_set_default_row(ws, s.standardHeight(), LXW_FALSE);
        // Each formatted column is set as a range of one: column 3 of the sheet becomes first and
        // last column 2 in the library.
        for (int c : s.formattedColumns()) {
            lxw_row_col_options opt{};
            opt.hidden = s.columnHidden(c);
            check(worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), s.columnWidth(c),
                                           format(s.columnStyle(c)), &opt));
        }
        writeRows(ws, s);
        for (const Picture& p : s.pictures())
            picture(ws, p);
        pageSetup(ws, s);
        if (s.protectContents() || s.protectDrawingObjects() || s.protectScenarios()) {
            lxw_protection opt{};
            // The library's flags say what stays editable.
            opt.objects = !s.protectDrawingObjects();
            opt.scenarios = !s.protectScenarios();
            opt.no_content = !s.protectContents();
            // No password is passed because just its hash is known. The library would compute the
            // hash from the plain text, so the stored one is put straight into its protection
            // record as hexadecimal digits, after this call has filled that record.
            worksheet_protect(ws, nullptr, &opt);
            if (s.passwordHash())
                std::snprintf(ws->protection.hash, sizeof ws->protection.hash, "%X", unsigned(s.passwordHash()));
        }
        // A selection of the single cell A1 is what a new sheet has anyway, so it is not written.
        if (s.selection().row1 != 1 || s.selection().col1 != 1 || s.selection().rows() > 1 ||
            s.selection().cols() > 1) {
            const Area& a = s.selection();
            worksheet_set_selection(ws, lxw_row_t(a.row1 - 1), lxw_col_t(a.col1 - 1), lxw_row_t(a.row2 - 1),
                                    lxw_col_t(a.col2 - 1));
        }
    }

private:
    // The rows in order, each with its options, its cells and the empty cells of its merged areas:
    // in its constant-memory mode the library writes a row out to its file when the next one starts,
    // so a large sheet is never held twice. The merged areas themselves are listed last.
    void writeRows(lxw_worksheet* ws, const Worksheet& s)
    {
        // The cells are gathered ahead of the writing because a merged area spans several rows,
        // and a row that has been written out cannot be taken up again.
        std::vector<std::pair<int, int>> blanks; // cells of merged areas the sheet does not hold
        for (const Area& m : s.mergedAreas())
            for (int r = m.row1; r <= m.row2; ++r)
                for (int c = m.col1; c <= m.col2; ++c)
                    if (!s.cell(r, c))
                        blanks.emplace_back(r, c);
        // The pairs sort by row and then by column, the order in which writeUpTo consumes them.
        // Overlapping merged areas would name a cell twice, so duplicates are removed.
        std::sort(blanks.begin(), blanks.end());
        blanks.erase(std::unique(blanks.begin(), blanks.end()), blanks.end());
        // Taken to be in ascending order, as the merging below moves through it once and never
        // looks back. The same goes for the cells from forEachCell, by row and then by column.
        const std::vector<int> formatted = s.formattedRows();
        size_t nextFormatted = 0, nextBlank = 0;
        // Writes what comes before the cell (row, col), in row order.
        const auto writeUpTo = [&](int row, int col) {
            for (;;) {
                // A row is due as soon as a cell in it is about to be written, while a blank is
                // due when it lies strictly before that cell.
                const bool rowDue = nextFormatted < formatted.size() && formatted[nextFormatted] <= row;
                const bool blankDue = nextBlank < blanks.size() && blanks[nextBlank] < std::pair(row, col);
                // When both are due, the options of a row go ahead of its blanks. With formatted
                // rows 2 and 5, blanks (2,3) and (4,1) and the next cell (5,2), the order is row
                // 2, blank (2,3), blank (4,1), row 5, and then the cell.
                if (rowDue && (!blankDue || formatted[nextFormatted] <= blanks[nextBlank].first)) {
                    const int r = formatted[nextFormatted++];
                    lxw_row_col_options opt{};
                    opt.hidden = s.rowHidden(r);
                    check(worksheet_set_row_opt(ws, lxw_row_t(r - 1), s.rowHeight(r), format(s.rowStyle(r)), &opt));
                } else if (blankDue) {
                    const auto [r, c] = blanks[nextBlank++];
                    // The sheet holds no cell here, so its style is asked for by position; without
                    // one the plain format keeps the blank from being ignored.
                    lxw_format* f = format(s.styleAt(r, c));
                    check(worksheet_write_blank(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), f ? f : m_plain));
                } else {
                    return;
                }
            }
        };
        s.forEachCell([&](int r, int c, const Cell& cell) {
            writeUpTo(r, c);
            writeCell(ws, s, r, c, cell);
        });
        // Flushes the formatted rows and blanks that follow the last cell, or all of them when the
        // sheet has no cells.
        writeUpTo(std::numeric_limits<int>::max(), 0);
        for (const Area& m : s.mergedAreas()) {
            if (m.row1 == m.row2 && m.col1 == m.col2)
                continue; // one cell is no merged area
            // The entry is added to the library's list by hand because worksheet_merge_range would
            // also write the cells of the area, and those rows are already done. It is allocated
            // with calloc because the library owns it from here on and releases it with free.
            auto* merged = static_cast<lxw_merged_range*>(std::calloc(1, sizeof(lxw_merged_range)));
            if (!merged)
                throw Error(xlErrMethodFailed, QStringLiteral("Out of memory"));
            merged->first_row = lxw_row_t(m.row1 - 1);
            merged->last_row = lxw_row_t(m.row2 - 1);
            merged->first_col = lxw_col_t(m.col1 - 1);
            merged->last_col = lxw_col_t(m.col2 - 1);
            STAILQ_INSERT_TAIL(ws->merged_ranges, merged, list_pointers);
            // The count must keep step with the list, as the library goes by it when it writes the
            // merged areas.
            ++ws->merged_range_count;
        }
    }

    // Turns a library error code into an exception with the library's own text; writePackage then
    // closes the workbook and passes the exception on.
    static void check(lxw_error e)
    {
        if (e != LXW_NO_ERROR)
            throw Error(xlErrMethodFailed, QString::fromUtf8(lxw_strerror(e)));
    }

    void writeCell(lxw_worksheet* ws, const Worksheet& s, int r, int c, const Cell& cell)
    {
        const lxw_row_t row = lxw_row_t(r - 1);
        const lxw_col_t col = lxw_col_t(c - 1);
        lxw_format* f = format(cell.style);
        const QVariant& v = cell.value;
        // Tested before the value, because in a formula cell the value is the cached result and
        // would otherwise be written as a constant.
        if (cell.formula >= 0) {
            writeFormula(ws, row, col, s.formulaOf(cell), cell, f);
            return;
        }
        // The type held by the QVariant decides, without any conversion: a number must be held as
        // a double, since an int would fall to the default branch and leave just its format.
        switch (v.typeId()) {
        case QMetaType::Double: check(worksheet_write_number(ws, row, col, v.toDouble(), f)); return;
        case QMetaType::QString: {
            const QString text = v.toString();
            if (text.isEmpty()) {
                // Given an empty text without a format, the library would write nothing; a blank
                // with the plain format keeps the cell in the file.
                check(worksheet_write_blank(ws, row, col, f ? f : m_plain));
                return;
            }
            // Excel holds at most 32,767 characters in a cell.
            check(worksheet_write_string(ws, row, col, text.left(32767).toUtf8().constData(), f));
            return;
        }
        case QMetaType::Bool: check(worksheet_write_boolean(ws, row, col, v.toBool(), f)); return;
        // Dates go in as serial numbers; it is the number format of the cell that makes them read
        // as dates.
        case QMetaType::QDate: check(worksheet_write_number(ws, row, col, DateToSerial(v.toDate()), f)); return;
        case QMetaType::QDateTime: check(worksheet_write_number(ws, row, col, DateToSerial(v.toDateTime()), f)); return;
        default:
            // An empty cell keeps its format; error values are not written.
            if (f)
                check(worksheet_write_blank(ws, row, col, f));
        }
    }

    // The formula with its cached result: a number (dates as serials, Booleans as 1 or 0) or a text.
    void writeFormula(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const QString& text, const Cell& cell,
                      lxw_format* f)
    {
        const QByteArray formula = text.toUtf8();
        const QVariant& v = cell.value;
        switch (v.typeId()) {
        // Texts must be taken out before the default branch: canConvert<double> accepts a QString
        // too, so the text "12" would turn into the number 12 and "abc" into 0.
        case QMetaType::QString:
            check(worksheet_write_formula_str(ws, row, col, formula.constData(), f,
                                              v.toString().left(32767).toUtf8().constData()));
            return;
        case QMetaType::QDate:
            check(worksheet_write_formula_num(ws, row, col, formula.constData(), f, DateToSerial(v.toDate())));
            return;
        case QMetaType::QDateTime:
            check(worksheet_write_formula_num(ws, row, col, formula.constData(), f, DateToSerial(v.toDateTime())));
            return;
        default:
            if (v.canConvert<double>() && v.isValid() && !v.isNull())
                check(worksheet_write_formula_num(ws, row, col, formula.constData(), f, v.toDouble()));
            else // no known result: an empty text, which spreadsheet programs recalculate
                check(worksheet_write_formula_str(ws, row, col, formula.constData(), f, ""));
        }
    }

    void picture(lxw_worksheet* ws, const Picture& p)
    {
        double nw = p.naturalWidth, nh = p.naturalHeight;
        // Without a usable natural size the picture is left out, which also keeps the divisions
        // below from dividing by zero.
        if (!PictureNaturalSize(p.data, nw, nh) || nw <= 0 || nh <= 0)
            return;
        lxw_image_options opt{};
        // Points to pixels at 96 dots per inch, where a pixel is 0.75 points: an offset of 30
        // points becomes 40 pixels.
        opt.x_offset = int32_t(std::lround(p.colOffset / 0.75));
        opt.y_offset = int32_t(std::lround(p.rowOffset / 0.75));
        // The library takes a scale instead of a size: a natural width of 200 shown at 100 gives
        // 0.5. Width and height scale separately, so a distorted picture stays distorted.
        opt.x_scale = p.width / nw;
        opt.y_scale = p.height / nh;
        if (opt.x_scale <= 0 || opt.y_scale <= 0)
            return; // a picture sized to nothing is not shown
        // Held in a variable because the option stores a bare pointer to these bytes, which must
        // stay valid through the insert call.
        const QByteArray name = p.name.toUtf8();
        opt.description = const_cast<char*>(name.constData());
        check(worksheet_insert_image_buffer_opt(ws, lxw_row_t(p.row - 1), lxw_col_t(p.col - 1),
                                                reinterpret_cast<const unsigned char*>(p.data.constData()),
                                                size_t(p.data.size()), &opt));
    }

    void pageSetup(lxw_worksheet* ws, const Worksheet& s)
    {
        const PageSetup& ps = s.pageSetup();
        const PageSetup def;
        if (ps.orientation == xlLandscape)
            worksheet_set_landscape(ws);
        // 0 means no paper size was chosen, and the library's default stays.
        if (ps.paperSize != 0)
            worksheet_set_paper(ws, uint8_t(ps.paperSize));
        // The page setup holds margins in points and the library wants inches: 36 points become
        // 0.5.
        worksheet_set_margins(ws, ps.leftMargin / 72, ps.rightMargin / 72, ps.topMargin / 72, ps.bottomMargin / 72);
        // Joins the three sections into the one string the file format uses, each behind its own
        // code and empty ones left out: left "A" and right "B" give "&LA&RB".
        auto compose = [](const QString& l, const QString& c, const QString& r) {
            QString out;
            if (!l.isEmpty())
                out += QStringLiteral("&L") + l;
            if (!c.isEmpty())
                out += QStringLiteral("&C") + c;
            if (!r.isEmpty())
                out += QStringLiteral("&R") + r;
            return out.toUtf8();
        };
        const QByteArray header = compose(ps.leftHeader, ps.centerHeader, ps.rightHeader);
        const QByteArray footer = compose(ps.leftFooter, ps.centerFooter, ps.rightFooter);
        lxw_header_footer_options ho{ps.headerMargin / 72, nullptr, nullptr, nullptr};
        lxw_header_footer_options fo{ps.footerMargin / 72, nullptr, nullptr, nullptr};
        // The margin travels with the header text, so a changed margin needs this call even when
        // the text is empty. The footer works the same way.
        if (!header.isEmpty() || ps.headerMargin != def.headerMargin)
            check(worksheet_set_header_opt(ws, header.constData(), &ho));
        if (!footer.isEmpty() || ps.footerMargin != def.footerMargin)
            check(worksheet_set_footer_opt(ws, footer.constData(), &fo));
        // A zoom of 0 selects fitting to pages; the two ways of scaling exclude each other. A
        // percentage is held to the 10 to 400 that Excel accepts, so 5 is written as 10.
        if (ps.zoom == 0)
            worksheet_fit_to_pages(ws, uint16_t(ps.fitToPagesWide), uint16_t(ps.fitToPagesTall));
        else if (ps.zoom != 100)
            worksheet_set_print_scale(ws, uint16_t(std::clamp(ps.zoom, 10, 400)));
        // The address is copied before its dollar signs are removed, as the page setup is
        // read-only: "$A$1:$D$20" is parsed as "A1:D20". An address that cannot be parsed is left
        // out without an error.
        Area a;
        if (!ps.printArea.isEmpty() && ParseAddress(QString(ps.printArea).remove(QLatin1Char('$')), a))
            check(worksheet_print_area(ws, lxw_row_t(a.row1 - 1), lxw_col_t(a.col1 - 1), lxw_row_t(a.row2 - 1),
                                       lxw_col_t(a.col2 - 1)));
        // Just the rows of the parsed area count here, and just the columns for the title columns
        // below: "$1:$2" repeats rows 0 and 1 of the library.
        if (!ps.printTitleRows.isEmpty() && ParseAddress(QString(ps.printTitleRows).remove(QLatin1Char('$')), a))
            check(worksheet_repeat_rows(ws, lxw_row_t(a.row1 - 1), lxw_row_t(a.row2 - 1)));
        if (!ps.printTitleColumns.isEmpty() && ParseAddress(QString(ps.printTitleColumns).remove(QLatin1Char('$')), a))
            check(worksheet_repeat_columns(ws, lxw_col_t(a.col1 - 1), lxw_col_t(a.col2 - 1)));
        if (ps.centerHorizontally)
            worksheet_center_horizontally(ws);
        if (ps.centerVertically)
            worksheet_center_vertically(ws);
        m_hBreaks.clear();
        // A break is listed by the row that starts the new page, while the library wants the
        // number of rows above it: 21 becomes 20. A break at row 1 has nothing above it, and its 0
        // would end the list early.
        for (int b : s.manualHPageBreaks())
            if (b > 1)
                m_hBreaks.push_back(lxw_row_t(b - 1));
        if (!m_hBreaks.empty()) {
            // The library gets no length and reads the list up to the first 0.
            m_hBreaks.push_back(0);
            check(worksheet_set_h_pagebreaks(ws, m_hBreaks.data()));
        }
        m_vBreaks.clear();
        for (int b : s.manualVPageBreaks())
            if (b > 1)
                m_vBreaks.push_back(lxw_col_t(b - 1));
        if (!m_vBreaks.empty()) {
            m_vBreaks.push_back(0);
            check(worksheet_set_v_pagebreaks(ws, m_vBreaks.data()));
        }
    }

    const Workbook& m_book;
    lxw_workbook* m_wb;
    std::vector<lxw_format*> m_formats;
    lxw_format* m_plain;
    // The library keeps pointers to the break lists until the file is written.
    std::vector<lxw_row_t> m_hBreaks;
    std::vector<uint16_t> m_vBreaks;
};

// The error of a file that could not be written: 61 "Disk full" when the disk (or the file size
// limit or the quota) is full, else 1004.
Error fileNotWritten(const QString& path, int systemError, const QString& reason = QString())
{
    // A systemError of 0 means the cause is unknown and leads to the general error below.
    if (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG)
        return Error(runtime::Error::DiskFull, runtime::Error::standardDescription(runtime::Error::DiskFull));
    return Error(xlErrMethodFailed, reason.isEmpty() ? QStringLiteral("The file %1 cannot be written.").arg(path)
                                                     : QStringLiteral("The file %1 cannot be written: %2").arg(path, reason));
}

// An XML part ends with the closing tag of its root element (or is that element alone, closed in itself).
bool xmlPartComplete(const std::string& head, const std::string& tail)
{
    // Finds the first tag that is not an XML declaration or processing instruction: in "<?xml
    // ...?><worksheet ...>" it passes "<?xml" and stops at "<worksheet".
    size_t at = 0;
    while ((at = head.find('<', at)) != std::string::npos && at + 1 < head.size() && head[at + 1] == '?')
        ++at;
    if (at == std::string::npos)
        return false;
    // The name of the root must end within the head that was kept; a part cut off inside it counts
    // as incomplete.
    const size_t nameEnd = head.find_first_of(" \t\r\n/>", at + 1);
    if (nameEnd == std::string::npos)
        return false;
    const std::string root = head.substr(at + 1, nameEnd - at - 1);
    // Line breaks and blanks after the last tag are allowed, but a tail of nothing else is not.
    const size_t last = tail.find_last_not_of(" \t\r\n");
    if (root.empty() || last == std::string::npos)
        return false;
    const std::string ending = tail.substr(0, last + 1);
    const std::string closing = "</" + root + ">";
    if (ending.size() >= closing.size() && ending.compare(ending.size() - closing.size(), closing.size(), closing) == 0)
        return true;
    // <root .../> as the whole part
    const size_t startTagEnd = head.find('>', at);
    return startTagEnd != std::string::npos && startTagEnd > 0 && head[startTagEnd - 1] == '/' &&
           head.find('<', startTagEnd) == std::string::npos && ending.size() >= 2 &&
           ending.compare(ending.size() - 2, 2, "/>") == 0;
}

// The library builds each part of the package in a temporary file and does not check those writes:
// on a full disk a part comes out cut short, or empty, in a package it reports as written. Every XML
// part must be whole and every picture as long as one handed to the library.
bool packageComplete(int file, const std::vector<qsizetype>& pictureSizes)
{
    QFile in;
    // The library wrote through the same open file, so reading starts again at the beginning. The
    // descriptor belongs to the caller, which still has to commit the file, so closing QFile must
    // leave it open.
    if (::lseek(file, 0, SEEK_SET) != 0 || !in.open(file, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return false;
    try {
        ZipPackage zip(in.readAll());
        const std::vector<std::string> names = zip.names();
        if (names.empty())
            return false;
        constexpr size_t kKept = 512;
        for (const std::string& name : names) {
            if (name.rfind("xl/media/", 0) == 0) {
                // Lengths are looked up, not counted off: a picture that Writer skipped leaves its
                // length unused, and that is no error.
                const auto size = qsizetype(zip.size(name));
                if (std::find(pictureSizes.begin(), pictureSizes.end(), size) == pictureSizes.end())
                    return false;
                continue;
            }
            // The length test comes first because a name shorter than five characters would make
            // size() - 5 wrap around and compare() throw.
            const bool xml = name.size() > 4 && (name.compare(name.size() - 4, 4, ".xml") == 0 ||
                                                 name.compare(name.size() - 5, 5, ".rels") == 0);
            if (!xml)
                continue;
            // Keeps the first 512 bytes of a part and at least its last 512, so a huge sheet need
            // not be held unpacked as a whole.
            std::string head, tail;
            zip.read(name, [&](const char* bytes, size_t size) {
                if (head.size() < kKept)
                    head.append(bytes, std::min(size, kKept - head.size()));
                tail.append(bytes, size);
                // Trimming waits until the tail has passed 1024 bytes, so it is not shifted for
                // every small piece: 1025 bytes are cut back to 512.
                if (tail.size() > 2 * kKept)
                    tail.erase(0, tail.size() - kKept);
            });
            if (!xmlPartComplete(head, tail))
                return false;
        }
    } catch (const ZipPackage::ZipError&) {
        // A package whose structure cannot be read counts as incomplete, just like one with a part
        // cut short.
        return false;
    }
    return true;
}

// Writes the package of the workbook into file (the target's path named in errors).
// Writes the package into the open file: the library opens it by a path that leads to the descriptor
// itself, never by a name in the target's folder.
void writePackage(const Workbook& book, int file, const QString& path)
{
    const QByteArray filePath = QFile::encodeName(sys::DescriptorPath(file));
    Workbook& b = const_cast<Workbook&>(book);
    // The mode applies to the workbook as a whole, so the first sheet with a picture settles it.
    bool pictures = false;
    for (int i = 1; i <= b.worksheetCount() && !pictures; ++i)
        pictures = !b.worksheet(i).pictures().empty();
    lxw_workbook_options options{};
    // The library anchors a picture by the heights of the rows it holds when the file is closed; in its
    // constant-memory mode it holds none by then and takes every row for one of the default height. A
    // workbook with pictures (a report sheet and its logo) keeps its rows until the end.
    options.constant_memory = pictures ? LXW_FALSE : LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(filePath.constData(), &options);
    if (!wb)
        throw fileNotWritten(path, 0);
    std::vector<qsizetype> pictureSizes;
    try {
        Writer w(book, wb);
        for (int i = 1; i <= b.worksheetCount(); ++i) {
            w.sheet(b.worksheet(i));
            for (const Picture& p : b.worksheet(i).pictures())
                pictureSizes.push_back(p.data.size());
        }
    } catch (...) {
        // workbook_close is also what releases the library's workbook, so it must run after a
        // failure too. Its result is ignored in favour of the first error, and what it writes is
        // not committed.
        workbook_close(wb);
        throw;
    }
    // Cleared so that a value found after the close comes from the close and not from an earlier
    // call; it is saved at once, before another call can change it.
    errno = 0;
    const lxw_error e = workbook_close(wb);
    const int closeError = errno;
    if (e != LXW_NO_ERROR)
        throw fileNotWritten(path, closeError, QString::fromUtf8(lxw_strerror(e)));
    // The library reported success, yet a part is missing its end, so the disk is taken to be full
    // and the caller gets the "Disk full" error.
    if (!packageComplete(file, pictureSizes))
        throw fileNotWritten(path, ENOSPC);
}

} // namespace

void WriteXlsx(const Workbook& book, const QString& path)
{
    // Must be in force before the first number is printed: under a locale with a decimal comma,
    // 1.5 would come out as "1,5" and spoil the XML.
    const sys::CNumericScope cNumbers; // the library prints every number of the file with the C library
    const QFileInfo target(path);
    const QDir dir = target.absoluteDir();
    if (!dir.exists())
        throw Error(xlErrMethodFailed, QStringLiteral("The folder %1 does not exist.").arg(dir.path()));
    try {
        // Written beside the target and put in its place only when whole: a failure leaves the target
        // as it was.
        sys::SafeWrite write(target.absoluteFilePath());
        writePackage(book, write.create(), path);
        // Reached when writePackage returned without throwing, that is, after the package passed
        // its check; an earlier commit could replace a good target with a broken file.
        write.commit();
    } catch (const runtime::Error& e) {
        // What keeps the file from being written, named (something in the way, another write of it), is
        // told as it is.
        if (e.number() == runtime::Error::PathFileAccessError &&
            e.description() != runtime::Error::standardDescription(runtime::Error::PathFileAccessError))
            throw Error(e.number(), e.description());
        // The remaining errors caught here come down to two: a full disk keeps its own number, and
        // anything else becomes the general message with the path the caller gave.
        throw fileNotWritten(path, e.number() == runtime::Error::DiskFull ? ENOSPC : 0);
    }
}

} // namespace quorvel::xl
