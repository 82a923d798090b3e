#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <functional>
#include <vector>

namespace quorvel::ui {

// A grid of text cells with fixed (non-scrolling) header rows and columns.
// Rows and Cols count the fixed ones; row and column numbers start at 0. Widths, heights and positions
// are in twips. The current cell (Row, Col) is where code and the Cell... properties work; the selection
// runs from it to (RowSel, ColSel). The last shown column takes the rest of the grid's width, as it is
// painted and as a click finds it. A left click makes the clicked cell current before the grid takes
// the focus, so an editor's LostFocus already sees the new cell; a right click leaves the current cell.
// A press beside the cells (below the last row) takes the focus and raises MouseDown and MouseUp, but
// no Click or DblClick, and moves nothing; MouseRow and MouseCol are -1 while the pointer is on no cell.
class FlexGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum Alignment {
        flexAlignLeftTop = 0,
        flexAlignLeftCenter = 1,
        flexAlignLeftBottom = 2,
        flexAlignCenterTop = 3,
        flexAlignCenterCenter = 4,
        flexAlignCenterBottom = 5,
        flexAlignRightTop = 6,
        flexAlignRightCenter = 7,
        flexAlignRightBottom = 8,
        flexAlignGeneral = 9, // text left, numbers right
    };
    enum Sort {
        flexSortGenericAscending = 1, // numbers compare as numbers, other texts without regard to case
        flexSortGenericDescending = 2,
        flexSortNumericAscending = 3,
        flexSortNumericDescending = 4,
        flexSortStringNoCaseAscending = 5,
        flexSortStringNoCaseDescending = 6,
        flexSortStringAscending = 7,
        flexSortStringDescending = 8,
    };
    enum ScrollBarsSetting {
        flexScrollBarNone = 0,
        flexScrollBarHorizontal = 1,
        flexScrollBarVertical = 2,
        flexScrollBarBoth = 3
    };

    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return static_cast<int>(m_rows.size()); }
    void setRows(int rows); // shrinking drops the last rows
    int Cols() const { return m_cols; }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString Text() const { return TextMatrix(m_row, m_col); } // the current cell
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }
    // Adds a row whose cells are the tab-separated parts of item, at index or below the last row.
    void AddItem(const QString& item, int index = -1);
    // Adds a row for each item below the last row, as AddItem does, and lays the grid out once.
    void AddItems(const QStringList& items);
    void RemoveItem(int index);
    // Empties every cell and drops the cells' colours and fonts; rows and columns stay.
    void Clear();
    // Header texts of row 0, separated by "|" or by tabs, each optionally led by "<", "^" or ">".
    void setFormatString(const QString& format);

    int Row() const { return m_row; }
    void setRow(int row); // also makes RowSel the same row
    int Col() const { return m_col; }
    void setCol(int col); // also makes ColSel the same column
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    int TopRow() const { return m_topRow; }
    void setTopRow(int row);
    int LeftCol() const { return m_leftCol; }
    void setLeftCol(int col);
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;

    int ColWidth(int col) const;
    void setColWidth(int col, int twips); // 0 hides the column, -1 gives the default width
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // Widens a shown column to its widest text, header included, in the grid's font; a column wide
    // enough stays as it is.
    void fitColWidth(int col);
    void fitColWidths();
    // The width in pixels the grid needs to show every column without scrolling sideways (the
    // vertical scroll bar counted when the rows need it).
    int widthForAllCols() const;
    // Whether a cell's column, as the grid draws it, is wide enough for the cell's whole text.
    bool showsWhole(int row, int col) const;
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int ColPos(int col) const; // left edge of a column, from the control's left edge
    int RowPos(int row) const;

    // Properties of the current cell.
    QColor CellBackColor() const;
    void setCellBackColor(const QColor& colour); // an invalid colour restores the default
    QColor CellForeColor() const;
    void setCellForeColor(const QColor& colour);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    int CellAlignment() const;
    void setCellAlignment(int alignment);
    int CellLeft() const { return ColPos(m_col); }
    int CellTop() const { return RowPos(m_row); }
    int CellWidth() const { return ColWidth(m_col); }
    // The current cell's width as the grid paints it: never narrower than its header, and in the last
    // shown column up to the grid's right edge.
    int CellPaintedWidth() const;
    int CellHeight() const { return RowHeight(m_row); }

    // Sorts the rows from Row to RowSel (all scrolling rows when they are the same) on the columns from
    // Col to ColSel, left to right. Rows keep their cells' colours and fonts.
    void setSort(int order);

    int ScrollBars() const { return m_scrollBars; }
    void setScrollBars(int setting);
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool redraw);
    // Texts wider than their cell break into lines at blanks (the row's height stays as set).
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap);

Q_SIGNALS:
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void MouseDown(int button, int shift, float x, float y); // x and y in twips
    void MouseUp(int button, int shift, float x, float y);
    void Scroll();
    void RowColChange();
    void GotFocus();
    void LostFocus();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Cell {
        QString text;
        QColor back;
        QColor fore;
        bool bold = false;
        int alignment = -1;
    };
    struct GridRow {
        std::vector<Cell> cells;
        int height = -1;
    };

    const Cell& cell(int row, int col) const;
    Cell& cell(int row, int col);
    void checkCell(int row, int col) const;
    GridRow emptyRow() const;
    GridRow rowOf(const QString& item) const; // a row of the tab-separated parts of item
    int defaultRowHeight() const;
    int colPixels(int col) const;
    int rowPixels(int row) const;
    int xOf(int col) const; // viewport pixels
    int yOf(int row) const;
    int fixedWidth() const;
    int fixedHeight() const;
    int lastShownCol() const; // the last column with a width, or -1
    // A column's width as painted: the last shown column reaches the viewport's right edge.
    int paintedColPixels(int col) const;
    // A cell in viewport pixels, as painted and as a click finds it.
    QRect cellRect(int row, int col) const;
    bool hitCell(const QPoint& pos, int& row, int& col) const;
    bool mouseAt(const QPoint& pos, int& row, int& col); // hitCell, kept as MouseRow and MouseCol
    void setCurrent(int row, int col, bool resetRowSel = true, bool resetColSel = true);
    void ensureVisible(int row, int col);
    void layoutChanged();
    void updateScrollBars();
    int maxTopRow() const;
    int maxLeftCol() const;
    void clampState();
    bool pressAt(QMouseEvent* event); // whether the press hit a cell
    // The width each column's header text needs in the grid's font; measured again only when a header
    // text, its boldness or the font changed, so adding rows below the headers measures nothing.
    void measureHeaders();
    // The pixels a cell needs for its text: the text, its margins and the grid line.
    int textPixels(const Cell& cell) const;

    std::vector<GridRow> m_rows;
    int m_cols = 2;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    std::vector<int> m_colWidth;         // twips, -1 default
    std::vector<int> m_headerPixels;     // the least width of each shown column: its header text
    std::vector<Cell> m_measuredHeaders; // the header cells m_headerPixels was measured from
    std::vector<int> m_colAlignment;
    int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
    int m_topRow = 1, m_leftCol = 1;
    int m_mouseRow = 0, m_mouseCol = 0;
    int m_scrollBars = flexScrollBarBoth;
    bool m_redraw = true;
    bool m_wordWrap = false;
    bool m_pressed = false;
    bool m_syncingBars = false;
};

// Connects the handler of a grid that acts on its current cell (opens an editor over it, marks its row)
// to the grid's clicks or double clicks: a click on a header cell, or one that leaves another cell
// current (with Shift, at the end of a drag), does not reach it. A grid whose header clicks sort
// connects Click itself.
QMetaObject::Connection onCellClick(FlexGrid* grid, const QObject* context, std::function<void()> handler);
QMetaObject::Connection onCellDblClick(FlexGrid* grid, const QObject* context, std::function<void()> handler);

} // namespace quorvel::ui
