// Where the printed pages of a sheet break, as Excel places its automatic page breaks: the rows
// (columns) of the print area, or of the used area, are laid onto pages of the printable height
// (width) at the print scale; a page ends before the row that would overrun it, at a manual break,
// and after a row taller than a page. Repeated title rows (columns) take their room on every page
// that follows them. Columns take the width the printing program gives them (columnPrintWidth).

#include "platform/xl/Workbook.h"

#include <algorithm>
#include <cmath>

namespace quorvel::xl {

namespace {

// Paper width and height in points, portrait.
std::pair<double, double> paperPoints(int paperSize)
{
    switch (paperSize) {
    case xlPaperLetter: return {612, 792};
    case xlPaperLegal: return {612, 1008};
    case xlPaperA3: return {841.89, 1190.55};
    default: return {595.28, 841.89};
    }
}

// One direction of the page: rows down or columns across.
struct Axis {
    int first = 1, last = 0; // the printed rows or columns
    const std::set<int>* manual = nullptr;
    double printable = 0;               // points on the paper
    int titleFirst = 0, titleLast = -1; // repeated titles
    std::function<double(int)> size;    // points of a row or column at 100 %
};

double titleSize(const Axis& a)
{
    double total = 0;
    for (int i = a.titleFirst; i <= a.titleLast; ++i)
        total += a.size(i);
    return total;
}

// The automatic and manual breaks inside the axis's range, in order.
std::vector<int> breaksOf(const Axis& a, double scale)
{
    constexpr double kSlack = 1e-6;
    std::vector<int> out;
    const double titles = titleSize(a) * scale;
    double used = 0;
    int pageStart = a.first;
    auto room = [&] { return a.printable - (pageStart > a.titleLast ? titles : 0.0); };
    for (int i = a.first; i <= a.last; ++i) {
        const double s = a.size(i) * scale;
        const bool manual = i > a.first && a.manual->count(i);
        if (manual || (used > 0 && used + s > room() + kSlack)) {
            out.push_back(i);
            pageStart = i;
            used = 0;
        }
        used += s;
    }
    return out;
}

// Every manual break and the automatic breaks of the range, in order, each once.
std::vector<int> withManual(std::vector<int> breaks, const std::set<int>& manual)
{
    breaks.insert(breaks.end(), manual.begin(), manual.end());
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

int pagesOf(const Axis& a, double scale)
{
    return a.last < a.first ? 0 : int(breaksOf(a, scale).size()) + 1;
}

bool parseLines(const QString& text, bool rows, int& first, int& last)
{
    Area area;
    if (text.isEmpty() || !ParseAddress(QString(text).remove(QLatin1Char('$')), area))
        return false;
    first = rows ? area.row1 : area.col1;
    last = rows ? area.row2 : area.col2;
    return true;
}

} // namespace

// The workbook font is Calibri 11, which LibreOffice prints with its metric twin Carlito. Excel
// rounds the font's digit to 7 whole pixels (5.25 points) and lays a width out in those pixels
// (columnWidthPoints); Calc multiplies the width the file carries (characters of the digit, the
// padding included, in 256ths) by the font's own digit, 5.575 points, which it holds in whole
// twips: 5.55 points. A column of its own width so prints about 6 % wider than in Excel. A column
// without one Calc prints at eight digits and Excel's five pixels of padding (48.15 points, Excel's
// being 48). These agree with Calc's printout within 0.1 point a column; Excel prints narrower, so
// a page that fits at these widths fits in both programs.
double Worksheet::columnPrintWidth(int col) const
{
    constexpr double kDigitPoints = 5.55;
    const double excel = columnWidthPoints(col);
    if (excel == 0)
        return 0;
    const auto it = m_cols.find(col);
    const bool ownWidth = it != m_cols.end() && (it->second.width >= 0 || it->second.style >= 0);
    if (!ownWidth)
        return std::max(excel, 8 * kDigitPoints + 5 * 0.75);
    const double characters = std::floor(excel / 0.75 / 7 * 256 + 1e-9) / 256;
    return std::max(excel, characters * kDigitPoints);
}

namespace {

// The two axes of a sheet's printed pages.
struct PageAxes {
    Axis down, across;
};

PageAxes pageAxes(const Worksheet& s)
{
    const PageSetup& ps = s.pageSetup();
    auto [pw, ph] = paperPoints(ps.paperSize);
    if (ps.orientation == xlLandscape)
        std::swap(pw, ph);
    Area area{1, 1, s.lastRow(), s.lastColumn()};
    if (Area printArea;
        !ps.printArea.isEmpty() && ParseAddress(QString(ps.printArea).remove(QLatin1Char('$')), printArea))
        area = printArea;
    PageAxes axes;
    axes.down.first = area.row1;
    axes.down.last = area.row2;
    axes.down.manual = &s.manualHPageBreaks();
    axes.down.printable = ph - ps.topMargin - ps.bottomMargin;
    axes.down.size = [&s](int r) { return s.rowHidden(r) ? 0.0 : s.rowHeight(r); };
    parseLines(ps.printTitleRows, true, axes.down.titleFirst, axes.down.titleLast);
    axes.across.first = area.col1;
    axes.across.last = area.col2;
    axes.across.manual = &s.manualVPageBreaks();
    axes.across.printable = pw - ps.leftMargin - ps.rightMargin;
    axes.across.size = [&s](int c) { return s.columnPrintWidth(c); };
    parseLines(ps.printTitleColumns, false, axes.across.titleFirst, axes.across.titleLast);
    return axes;
}

bool fits(const PageAxes& axes, const PageSetup& ps, int zoom)
{
    return (ps.fitToPagesWide <= 0 || pagesOf(axes.across, zoom / 100.0) <= ps.fitToPagesWide) &&
           (ps.fitToPagesTall <= 0 || pagesOf(axes.down, zoom / 100.0) <= ps.fitToPagesTall);
}

} // namespace

int Worksheet::printZoom() const
{
    if (m_pageSetup.zoom > 0)
        return m_pageSetup.zoom;
    const PageAxes axes = pageAxes(*this);
    int zoom = 100;
    while (zoom > 10 && !fits(axes, m_pageSetup, zoom))
        --zoom;
    return zoom;
}

std::vector<int> Worksheet::hPageBreaks() const
{
    return withManual(breaksOf(pageAxes(*this).down, printZoom() / 100.0), m_hBreaks);
}

std::vector<int> Worksheet::vPageBreaks() const
{
    return withManual(breaksOf(pageAxes(*this).across, printZoom() / 100.0), m_vBreaks);
}

int Worksheet::pageCount() const
{
    const PageAxes axes = pageAxes(*this);
    const double scale = printZoom() / 100.0;
    return pagesOf(axes.down, scale) * pagesOf(axes.across, scale);
}

} // namespace quorvel::xl
