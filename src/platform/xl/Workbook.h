#pragma once

#include "platform/xl/Palette.h"
#include "platform/xl/Style.h"
#include "platform/xl/XlTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace quorvel::xl {

class Workbook;
class Worksheet;
class Range;
class FontProxy;
class InteriorProxy;
class BorderProxy;

// Rows of values, as a range reads and writes them in one assignment.
using Table = QList<QList<QVariant>>;

// A sheet holds millions of cells: a cell is its value and style, and the number of its formula's
// text on the sheet (Worksheet::formulaOf), which few cells have.
struct Cell {
    QVariant value; // empty, double, QString, bool, QDate, QDateTime or CellError; for a formula its
                    // cached result
    int style = 0;
    int formula = -1; // -1 for a constant
};

// A picture on a sheet: anchored at a cell with an offset, sized in points.
struct Picture {
    QString name;
    QByteArray data;      // the image file's bytes
    int row = 1, col = 1; // the cell of its top-left corner
    double rowOffset = 0; // points from that cell's top
    double colOffset = 0; // points from that cell's left
    double width = 0, height = 0;
    double naturalWidth = 0, naturalHeight = 0;
    bool lockAspectRatio = true;
};

struct PageSetup {
    int orientation = xlPortrait;
    int paperSize = xlPaperA4;
    // Margins in points.
    double leftMargin = 0.7 * 72, rightMargin = 0.7 * 72, topMargin = 0.75 * 72, bottomMargin = 0.75 * 72;
    double headerMargin = 0.3 * 72, footerMargin = 0.3 * 72;
    QString leftHeader, centerHeader, rightHeader, leftFooter, centerFooter, rightFooter;
    int zoom = 100;         // 10..400; 0 when the page is fitted instead (Zoom = False)
    int fitToPagesWide = 1; // used when zoom is 0; 0 leaves that direction free
    int fitToPagesTall = 1;
    QString printArea;      // "$A$1:$AR$49", empty for none
    QString printTitleRows; // "$1:$2", empty for none
    QString printTitleColumns;
    bool centerHorizontally = false;
    bool centerVertically = false;
    bool operator==(const PageSetup&) const = default;
};

// A rectangle of cells on one sheet, as Excel's Range object.
class Range {
public:
    Range(Worksheet* sheet, const Area& area) : m_sheet(sheet), m_area(area) {}

    Worksheet& worksheet() const { return *m_sheet; }
    const Area& area() const { return m_area; }
    QString address() const { return AddressOf(m_area); }
    int row() const { return m_area.row1; }
    int column() const { return m_area.col1; }
    int rowCount() const { return m_area.rows(); }
    int columnCount() const { return m_area.cols(); }
    Range cells(int row, int col) const; // 1-based, relative to this range
    Range entireRow() const;
    Range entireColumn() const;

    // Values. Writing a text to a cell whose format is not "@" reads it as Excel reads typed text.
    QVariant value() const;
    void setValue(const QVariant& v) const;
    Table values() const;
    // Writes the table from the top-left cell; cells of the range beyond the table get #N/A,
    // rows and columns of the table beyond the range are not written.
    void setValues(const Table& table) const;
    void clearContents() const;
    void clear() const; // values and formats

    // Formulas. The layer calculates nothing: a formula is kept with the result the writer gives
    // it, which the .xlsx file carries as the cell's cached value (what a program that does not
    // recalculate shows) and which value() reads. formula() is "" for a cell without one; writing
    // a value replaces the formula. setFormula gives every cell of the range the same text.
    QString formula() const;
    void setFormula(const QString& formula, const QVariant& cachedResult = QVariant()) const;

    QString numberFormat() const;
    void setNumberFormat(const QString& format) const;
    FontProxy font() const;
    InteriorProxy interior() const;
    BorderProxy borders(int edge = 0) const;
    void borderAround(int lineStyle = xlContinuous, int weight = xlThin, int colorIndex = xlAutomatic,
                      int color = -1) const;
    int horizontalAlignment() const;
    void setHorizontalAlignment(int v) const;
    int verticalAlignment() const;
    void setVerticalAlignment(int v) const;
    bool wrapText() const;
    void setWrapText(bool v) const;
    int orientation() const;
    void setOrientation(int v) const;
    int indentLevel() const;
    void setIndentLevel(int v) const;
    bool locked() const;
    void setLocked(bool v) const;
    bool formulaHidden() const;
    void setFormulaHidden(bool v) const;

    bool mergeCells() const; // true when the first cell is part of a merged area
    void setMergeCells(bool merged) const;
    Range mergeArea() const;

    // Rows and columns: hidden, heights (points) and widths (characters of the standard font).
    bool hidden() const;
    void setHidden(bool hidden) const;
    double columnWidth() const;
    void setColumnWidth(double width) const;
    double rowHeight() const;
    void setRowHeight(double height) const;
    // Fits the widths of the range's columns (or the heights of its rows, for whole rows) to
    // their texts, estimated from the characters and the font.
    void autoFit() const;

    // Position and size in points.
    double left() const;
    double top() const;
    double width() const;
    double height() const;

    // Copies values, formats, merges and pictures (and heights of whole rows, widths of whole
    // columns) to the range whose top-left cell is the destination's.
    void copy(const Range& destination) const;
    void select() const;
    // Deletes the range's whole columns or whole rows, shifting the rest left or up.
    void deleteEntire() const;

private:
    friend class FontProxy;
    friend class InteriorProxy;
    friend class BorderProxy;
    Worksheet* m_sheet;
    Area m_area;
};

// Font, Interior and Borders of a range: setters change every cell, getters read the first.
class FontProxy {
public:
    explicit FontProxy(const Range& r);
    QString name() const;
    void setName(const QString& v);
    double size() const;
    void setSize(double v);
    bool bold() const;
    void setBold(bool v);
    bool italic() const;
    void setItalic(bool v);
    bool strikethrough() const;
    void setStrikethrough(bool v);
    int underline() const;
    void setUnderline(int v);
    int color() const; // RGB; black when automatic
    void setColor(int rgb);
    int colorIndex() const; // xlAutomatic when automatic
    void setColorIndex(int index);

private:
    Range m_range;
};

class InteriorProxy {
public:
    explicit InteriorProxy(const Range& r);
    int color() const; // RGB; white when there is no fill
    void setColor(int rgb);
    int colorIndex() const; // xlNone when there is no fill
    void setColorIndex(int index);
    int pattern() const;
    void setPattern(int pattern);

private:
    Range m_range;
};

class BorderProxy {
public:
    // edge 0 means every edge of every cell (Excel's Borders without an index).
    BorderProxy(const Range& r, int edge);
    int lineStyle() const;
    void setLineStyle(int v);
    int weight() const;
    void setWeight(int v);
    int color() const;
    void setColor(int rgb);
    int colorIndex() const;
    void setColorIndex(int index);

private:
    Range m_range;
    int m_edge;
};

class Worksheet {
public:
    Worksheet(Workbook* book, const QString& name);

    Workbook& workbook() const { return *m_book; }
    QString name() const { return m_name; }
    void setName(const QString& name);

    Range range(const QString& address);
    Range range(int row1, int col1, int row2, int col2);
    Range range(const Range& corner1, const Range& corner2);
    Range cells(int row, int col) { return range(row, col, row, col); }
    Range columns(const QString& letters); // "W:X" or "W"
    Range columns(int col) { return range(1, col, kMaxRows, col); }
    Range rows(int row) { return range(row, 1, row, kMaxCols); }
    Range usedRange();
    // The last row and column holding a value or a format; 0 on an empty sheet. Kept as cells
    // come and go.
    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastCol; }

    // Cells.
    const Cell* cell(int row, int col) const;
    QVariant value(int row, int col) const;
    int styleAt(int row, int col) const; // the style the cell shows, also when it is not stored
    const Style& styleOf(int row, int col) const;
    void setCell(int row, int col, const QVariant& value, int style);
    void setCellValue(int row, int col, const QVariant& value); // stored as given, no reading of text
    // A formula with its cached result (setCell and setCellValue drop a cell's formula).
    void setCellFormula(int row, int col, const QString& formula, const QVariant& cachedResult);
    // The cell's formula ("=SUM(A1:A3)"); empty for a constant.
    QString formulaOf(const Cell& cell) const
    {
        return cell.formula >= 0 ? m_formulas[size_t(cell.formula)] : QString();
    }
    void dropFormula(Cell& cell);
    void setCellStyle(int row, int col, int style);
    void eraseCell(int row, int col);
    Cell& touchCell(int row, int col) { return cellRef(row, col); } // the cell, made when missing
    // Changes the style of every cell of the area (of whole rows and columns through their own
    // style, without creating their cells).
    void applyStyle(const Area& area, const std::function<void(Style&)>& change);
    // Calls f(row, col, cell) for every stored cell in row order.
    template <typename F>
    void forEachCell(F&& f) const
    {
        for (const auto& [r, rd] : m_rows)
            for (size_t i = 0; i < rd.cells.size(); ++i)
                if (rd.present[i])
                    f(r, static_cast<int>(i) + 1, rd.cells[i]);
    }

    // Columns and rows.
    double standardWidth() const { return m_standardWidth; }
    void setStandardWidth(double w) { m_standardWidth = w; }
    double standardHeight() const { return m_standardHeight; }
    void setStandardHeight(double h) { m_standardHeight = h; }
    double columnWidth(int col) const;
    void setColumnWidth(int col, double width);
    bool columnHidden(int col) const;
    void setColumnHidden(int col, bool hidden);
    int columnStyle(int col) const;
    void setColumnStyle(int col, int style);
    double rowHeight(int row) const;
    void setRowHeight(int row, double height);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    int rowStyle(int row) const;
    void setRowStyle(int row, int style);
    bool rowHasCustomHeight(int row) const;
    // Column and row settings that differ from the defaults, by number.
    std::vector<int> formattedColumns() const;
    std::vector<int> formattedRows() const;
    double columnWidthPoints(int col) const; // as Excel lays the column out on screen
    double columnLeft(int col) const; // points from the sheet's left edge
    // Points the column takes on the printed page at 100 %: what LibreOffice Calc prints, which is
    // never less than Excel's width. The pagination lays columns out at this width.
    double columnPrintWidth(int col) const;
    double rowTop(int row) const;

    // Merged areas.
    const std::vector<Area>& mergedAreas() const { return m_merges; }
    void merge(const Area& area);
    void unmerge(const Area& area); // removes every merged area that intersects the area
    const Area* mergedAreaAt(int row, int col) const;

    // Pictures; names are "Picture N" with N counting every picture the sheet received.
    std::vector<Picture>& pictures() { return m_pictures; }
    const std::vector<Picture>& pictures() const { return m_pictures; }
    Picture& insertPicture(const QString& path); // at the active cell, in its natural size
    Picture& addPicture(const QByteArray& data, int row, int col, double width, double height);
    Picture* shape(const QString& name);
    void deleteShape(const QString& name); // throws when there is no such shape
    double pictureLeft(const Picture& p) const;
    double pictureTop(const Picture& p) const;
    void setPictureLeft(Picture& p, double left);
    void setPictureTop(Picture& p, double top);
    void setPictureWidth(Picture& p, double width);   // keeps the aspect when it is locked
    void setPictureHeight(Picture& p, double height); // likewise
    int nextShapeNumber() const { return m_nextShape; }
    void setNextShapeNumber(int n) { m_nextShape = n; }

    // Selection.
    void select(const QString& address) { m_selection = range(address).area(); }
    const Area& selection() const { return m_selection; }

    // Page set-up and page breaks (a break stands before the given row or column).
    PageSetup& pageSetup() { return m_pageSetup; }
    const PageSetup& pageSetup() const { return m_pageSetup; }
    void addHPageBreak(int beforeRow) { m_hBreaks.insert(beforeRow); }
    void addVPageBreak(int beforeCol) { m_vBreaks.insert(beforeCol); }
    void resetAllPageBreaks();
    const std::set<int>& manualHPageBreaks() const { return m_hBreaks; }
    const std::set<int>& manualVPageBreaks() const { return m_vBreaks; }
    // Pagination as Excel prints the sheet: the print area (else the used area) laid onto pages of
    // the paper less its margins, at the print zoom, with repeated title rows and columns.
    // The manual breaks and the automatic ones of the printed area, in order, as Excel's
    // HPageBreaks and VPageBreaks list them (a break stands before its row or column).
    std::vector<int> hPageBreaks() const;
    std::vector<int> vPageBreaks() const;
    // The zoom the sheet prints at: the page set-up's, or for a page fitted to a number of pages
    // wide and tall the largest whole percentage from 10 to 100 at which it fits them.
    int printZoom() const;
    // The printed pages: pages down times pages across (0 for an empty sheet).
    int pageCount() const;

    // Prints the sheet on the default printer through printService(): a copy of the workbook is
    // saved in the work folder (the workbook's own name and saved state stay) and handed to the
    // service, which prints every sheet of it (the writers that print fill one). Returns once the
    // print system took the job. Throws Error 1004 when the copy cannot be saved (no work folder of
    // the user's own, a full disk: 61), xlErrPrinter when it was not handed to a printer.
    void printOut(int copies = 1, bool collate = true);

    // Protection. The password is kept as Excel's 16-bit hash only.
    void protect(const QString& password = {}, bool drawingObjects = true, bool contents = true, bool scenarios = true);
    bool unprotect(const QString& password = {});
    bool protectContents() const { return m_protectContents; }
    bool protectDrawingObjects() const { return m_protectObjects; }
    bool protectScenarios() const { return m_protectScenarios; }
    quint16 passwordHash() const { return m_passwordHash; }
    void setProtection(bool contents, bool objects, bool scenarios, quint16 hash);

    // Column deletion and insertion helpers used by Range.
    void deleteColumns(int col1, int col2);
    void deleteRows(int row1, int row2);

    // Internal storage, exposed for the readers and writer.
    void reserveRow(int row, int cols);

private:
    struct RowData {
        double height = -1; // -1: standard
        bool hidden = false;
        int style = -1; // -1: none
        std::vector<Cell> cells;
        std::vector<bool> present;
        int count = 0; // cells present
    };
    struct ColData {
        double width = -1;
        bool hidden = false;
        int style = -1;
    };
    RowData& rowData(int row);
    Cell& cellRef(int row, int col);
    // A cell of the row coming into (going out of) the model, with the last row and column kept.
    void markPresent(RowData& rd, int row, size_t i);
    void markAbsent(RowData& rd, int row, size_t i);
    void recountBounds(); // after rows or columns moved
    // Room for `cols` cells in the row, without the slack a growing vector keeps.
    static void reserveExactly(RowData& rd, size_t cols);

    Workbook* m_book;
    QString m_name;
    std::map<int, RowData> m_rows;
    std::map<int, ColData> m_cols;
    std::vector<int> m_colCounts; // cells present in each column, by column - 1
    int m_lastRow = 0, m_lastCol = 0;
    std::vector<Area> m_merges;
    std::vector<QString> m_formulas; // the formulas' texts, by Cell::formula
    std::vector<int> m_freeFormulas; // numbers of texts no cell uses
    std::vector<Picture> m_pictures;
    int m_nextShape = 1;
    Area m_selection;
    PageSetup m_pageSetup;
    std::set<int> m_hBreaks, m_vBreaks;
    double m_standardWidth = 8.43;
    double m_standardHeight = 15;
    bool m_protectContents = false, m_protectObjects = false, m_protectScenarios = false;
    quint16 m_passwordHash = 0;
};

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // A new workbook with one sheet, "Sheet1".
    static std::unique_ptr<Workbook> Add();
    // A new, unsaved workbook made from a template file.
    static std::unique_ptr<Workbook> Add(const QString& templatePath);
    // Opens an .xlsx or .xls file; throws Error for a missing file or one that is no workbook.
    static std::unique_ptr<Workbook> Open(const QString& path);

    int worksheetCount() const { return static_cast<int>(m_sheets.size()); }
    Worksheet& worksheet(int index);           // 1-based; throws Error 9 outside the range
    Worksheet& worksheet(const QString& name); // throws Error 9 for a missing sheet
    Worksheet& addWorksheet(const QString& name = {});
    Worksheet& activeSheet() { return worksheet(m_active); }
    void activate(int index) { m_active = index; }

    StylePool& styles() { return m_styles; }
    const StylePool& styles() const { return m_styles; }

    QString fullName() const { return m_path; }
    void setFullName(const QString& path) { m_path = path; }
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    bool saved() const { return m_saved; }
    void setSaved(bool saved) { m_saved = saved; }

    // Saves as .xlsx; a name without a workbook extension gets ".xlsx". Returns the full path.
    // Throws Error 1004 when the file cannot be written; nothing is then left at the path.
    QString saveAs(const QString& path);
    void save();
    // Writes the workbook to the path as saveAs does, leaving its name, caption and saved state.
    void saveCopyAs(const QString& path) const;

    // Runs "PAGE.SETUP(...)" on the active sheet: margins (arguments 3 to 6, inches) and
    // orientation (argument 11); an empty argument keeps the current value. Returns false for
    // another macro.
    bool executeExcel4Macro(const QString& macro);

private:
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    StylePool m_styles;
    QString m_path;
    QString m_caption;
    int m_active = 1;
    bool m_saved = true;
};

// Excel's date serials (days since 1899-12-30).
double DateToSerial(const QDateTime& dt);
double DateToSerial(const QDate& d);
QVariant SerialToDate(double serial); // QDate for a whole number, QDateTime otherwise
// A text as Excel reads it when it is typed into a General cell: a number, a date, a Boolean,
// or the text itself. `format` receives the number format Excel would give the cell, if any.
QVariant ReadTypedText(const QString& text, QString* format = nullptr);
// Excel's legacy 16-bit hash of a sheet password.
quint16 PasswordHash(const QString& password);

} // namespace quorvel::xl
