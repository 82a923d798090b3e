/*
 * Drives the grid through its own calls and through simulated mouse and key input, and compares
 * cell texts, geometry and the order of the signals raised. Three helpers do the shared work:
 * layOut gives a header over a number of empty rows with columns 0 and 3 hidden, cellPoint turns a
 * cell into a point to click, and column reads a column back without the header. Cell positions
 * and column widths are in twips while Qt works in pixels, so they pass through twipsToPixels
 * before they meet a widget's own numbers.
 */
#include "platform/ui/FlexGrid.h"
#include "platform/runtime/Error.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using quorvel::runtime::Error;
using quorvel::ui::FlexGrid;
using quorvel::ui::TextBox;
using quorvel::ui::twipsToPixels;

namespace {

// The unit-grid layout: header alone, then one row per unit.
void layOut(FlexGrid& grid, int units)
{
    // Captions are set while the grid has no rows, a second row stands below the header while that
    // is made fixed, and then the spare row goes again; the header must come through all of it.
    // Width 0 hides a column. 3 units give 3 + 1 = 4 rows.
    grid.setFixedRows(0);
    grid.setRows(0);
    grid.setCols(4);
    grid.setFormatString(QStringLiteral(" \tManuf. Serial Number\tTagnumber"));
    grid.setRows(2);
    grid.setFixedRows(1);
    grid.setColWidth(0, 0);
    grid.setColWidth(1, 1725);
    grid.setColWidth(2, 1725);
    grid.setColWidth(3, 0);
    grid.setRows(1);
    grid.setRows(units + 1);
}

QPoint cellPoint(const FlexGrid& grid, int row, int col)
{
    // ColPos and RowPos count from the grid's own edge, but the events go to the viewport, so its
    // offset is taken off. Three pixels more put the point inside the cell instead of on its
    // border.
    return {twipsToPixels(grid.ColPos(col)) - grid.viewport()->x() + 3,
            twipsToPixels(grid.RowPos(row)) - grid.viewport()->y() + 3};
}

QStringList column(const FlexGrid& grid, int col)
{
    QStringList texts;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}

} // namespace

TEST(FlexGrid, HeaderSurvivesTheRowsAndFixedRowsSequence)
{
    FlexGrid grid;
    layOut(grid, 3);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Manuf. Serial Number"));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Tagnumber"));
    EXPECT_EQ(grid.TextMatrix(3, 1), QString());

    // Shrinking drops rows with their texts; growing again gives empty rows.
    grid.setTextMatrix(3, 1, QStringLiteral("S3"));
    grid.setTextMatrix(2, 1, QStringLiteral("S2"));
    // Three rows are 0 to 2, so row 3 goes with its S3; the row 3 made by growing again starts
    // blank, while S2 stays.
    grid.setRows(3);
    grid.setRows(4);
    EXPECT_EQ(column(grid, 1), QStringList({QString(), QStringLiteral("S2"), QString()}));
}

TEST(FlexGrid, AddItemSplitsTabsAndInsertsAtAPosition)
{
    FlexGrid grid;
    layOut(grid, 0);
    grid.AddItem(QStringLiteral("7\tA-1\tT-1"));
    grid.AddItem(QStringLiteral("8\tA-2\tT-2\tloc\textra cell"));
    // Position 1 is the row just below the header, which is row 0; the rows already there move
    // down.
    grid.AddItem(QStringLiteral("0\t\t\t\t\t"), 1);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(column(grid, 0), QStringList({"0", "7", "8"}));
    EXPECT_EQ(grid.TextMatrix(3, 3), QStringLiteral("loc"));
    grid.RemoveItem(1);
    EXPECT_EQ(column(grid, 0), QStringList({"7", "8"}));
    // Clear blanks the cells, header included, but keeps the rows.
    grid.Clear();
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 1), QString());
}

// Rows added in one batch leave the grid as adding them one by one does: the same cells, the same
// scroll range, and the scrolled-to row still in range.
TEST(FlexGrid, AddItemsLaysOutLikeAddingEachItem)
{
    FlexGrid one, batch;
    QStringList items;
    for (int i = 0; i < 200; ++i)
        items << QStringLiteral("%1\tS-%1\tT-%1").arg(i);
    for (FlexGrid* grid : {&one, &batch}) {
        grid->resize(300, 200);
        layOut(*grid, 0);
        grid->AddItems({QStringLiteral("x\ty\tz")});
        grid->setTopRow(1);
    }
    for (const QString& item : items)
        one.AddItem(item);
    batch.AddItems(items);
    // One header, one first row and 200 items make 202 rows; the last item, number 199, is in row
    // 201.
    EXPECT_EQ(batch.Rows(), 202);
    EXPECT_EQ(column(batch, 1), column(one, 1));
    EXPECT_EQ(batch.TextMatrix(201, 2), QStringLiteral("T-199"));
    EXPECT_EQ(batch.TopRow(), one.TopRow());
    EXPECT_EQ(batch.verticalScrollBar()->maximum(), one.verticalScrollBar()->maximum());
    // Two empty scroll ranges would pass the comparison above as well.
    EXPECT_GT(batch.verticalScrollBar()->maximum(), 0);
    batch.setTopRow(201);
    one.setTopRow(201);
    EXPECT_EQ(batch.TopRow(), one.TopRow());
}

TEST(FlexGrid, OutOfRangeCellsAreErrors)
{
    FlexGrid grid;
    layOut(grid, 2);
    struct Case {
        std::function<void()> call;
        int number;
    };
    // Two units give rows 0 to 2 and columns 0 to 3, so row 3 and column 4 are the first past the
    // end. The number depends on the call: cell texts and column widths give 381, setRow and
    // RemoveItem 30009, setCol 30010.
    const Case cases[] = {
        {[&] { grid.TextMatrix(3, 0); }, 381}, {[&] { grid.setTextMatrix(0, 4, QString()); }, 381},
        {[&] { grid.setRow(3); }, 30009},      {[&] { grid.setCol(-1); }, 30010},
        {[&] { grid.RemoveItem(5); }, 30009},  {[&] { grid.ColWidth(4); }, 381},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for case " << c.number;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
}

TEST(FlexGrid, CurrentCellMovesByCodeAndCarriesCellProperties)
{
    FlexGrid grid;
    layOut(grid, 3);
    grid.setRow(2);
    grid.setCol(2);
    // Extends the selection from cell 2,2 to 3,3. setCol(1) then collapses only the columns, so
    // RowSel stays 3 until setRow(2) collapses the rows, although the current row is 2 already.
    grid.setRowSel(3);
    grid.setColSel(3);
    grid.setCol(1); // setting the current column collapses the selection to it
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.ColSel(), 1);
    grid.setRow(2);
    EXPECT_EQ(grid.RowSel(), 2);

    grid.setText(QStringLiteral("current"));
    grid.setCellBackColor(QColor(212, 208, 200));
    grid.setCellFontBold(true);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("current"));
    // Boldness and colour belong to the cell, not to the cursor: row 3 shows neither, and both are
    // back on return to row 2.
    grid.setRow(3);
    EXPECT_FALSE(grid.CellFontBold());
    EXPECT_NE(grid.CellBackColor(), QColor(212, 208, 200));
    grid.setRow(2);
    EXPECT_TRUE(grid.CellFontBold());
    EXPECT_EQ(grid.CellBackColor(), QColor(212, 208, 200));
    grid.setCellFontBold(false);
    EXPECT_FALSE(grid.CellFontBold());
}

TEST(FlexGrid, SortsNumbersAsNumbersAndKeepsRowsTogether)
{
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(1);
    for (const char* item : {"x\t10\tb", "y\t9\tB", "z\tabc\ta", "w\t100\ta", "v\tAbd\ta"})
        grid.AddItem(QString::fromUtf8(item));
    grid.setRow(4);
    grid.setCellFontBold(true); // the "w" row
    grid.setRow(1);
    grid.setCol(1);
    // Column 1 is the key, and with a single row selected the whole grid is sorted. Numbers come
    // first by value, 9 before 10 where text order would put 10 first; then texts without regard
    // to case, abc before Abd.
    grid.setSort(FlexGrid::flexSortGenericAscending);
    EXPECT_EQ(column(grid, 1), QStringList({"9", "10", "100", "abc", "Abd"}));
    EXPECT_EQ(column(grid, 0), QStringList({"y", "x", "w", "z", "v"}));
    grid.setRow(3);
    EXPECT_TRUE(grid.CellFontBold());

    grid.setSort(FlexGrid::flexSortGenericDescending);
    EXPECT_EQ(column(grid, 1), QStringList({"Abd", "abc", "100", "10", "9"}));

    // Two key columns, left to right, over rows 2 to 4 only.
    grid.setCol(2);
    // The rows are now v, z, w, x, y, and the selection takes in z, w, x with columns 1 and 2.
    // Column 1 is the first key although column 2 is current: as text, 10, 100, abc gives x, w, z.
    // With column 2 first, x and its b would come last. Rows 1 and 5 keep their places.
    grid.setColSel(1);
    grid.setRow(2);
    grid.setRowSel(4);
    grid.setSort(FlexGrid::flexSortStringAscending);
    EXPECT_EQ(column(grid, 0), QStringList({"v", "x", "w", "z", "y"}));
}

TEST(FlexGrid, CellGeometryInTwips)
{
    FlexGrid grid;
    layOut(grid, 30);
    grid.resize(400, 200);
    grid.show();
    EXPECT_EQ(grid.ColPos(1), grid.ColPos(0)); // width 0 hides column 0
    EXPECT_EQ(grid.ColPos(3) - grid.ColPos(2), 1725);
    // A column is never narrower than its header in the grid's font.
    EXPECT_GT(twipsToPixels(grid.ColPos(2) - grid.ColPos(1)),
              grid.fontMetrics().horizontalAdvance(QStringLiteral("Manuf. Serial Number")));
    grid.setRow(1);
    grid.setCol(2);
    EXPECT_EQ(grid.CellLeft(), grid.ColPos(2));
    EXPECT_EQ(grid.CellWidth(), 1725);
    EXPECT_EQ(grid.CellTop(), grid.RowPos(0) + grid.RowHeight(0));

    int scrolls = 0;
    QObject::connect(&grid, &FlexGrid::Scroll, [&] { ++scrolls; });
    grid.setTopRow(5);
    EXPECT_EQ(grid.TopRow(), 5);
    EXPECT_EQ(scrolls, 1);
    EXPECT_FALSE(grid.RowIsVisible(1));
    EXPECT_TRUE(grid.RowIsVisible(5));
    EXPECT_EQ(grid.RowPos(5), grid.RowPos(0) + grid.RowHeight(0)); // the header does not scroll
    // A top row past the end is no error, unlike a row past the end in setRow: the grid scrolls
    // down until its last row, 30, is in view.
    grid.setTopRow(1000);
    EXPECT_TRUE(grid.RowIsVisible(30));
}

// Header widths are measured once and kept while rows are added; a change of the header's text,
// boldness or font is measured again.
TEST(FlexGrid, AColumnFollowsItsHeaderAfterRowsWereAdded)
{
    FlexGrid grid;
    grid.setCols(3);
    grid.setFormatString(QStringLiteral("a\tb\tc"));
    // 15 twips is one pixel at 96 dpi, so the captions alone decide how wide the columns are.
    for (int c = 0; c < 3; ++c)
        grid.setColWidth(c, 15);
    for (int i = 0; i < 50; ++i)
        grid.AddItem(QStringLiteral("1\t2\t3"));
    const auto width = [&] { return twipsToPixels(grid.ColPos(2) - grid.ColPos(1)); };
    const QString header = QStringLiteral("A much longer header");
    const int narrow = width();

    grid.setTextMatrix(0, 1, header);
    const int plain = width();
    EXPECT_GT(plain, narrow);
    EXPECT_GE(plain, grid.fontMetrics().horizontalAdvance(header));

    grid.AddItem(QStringLiteral("4\t5\t6"));
    EXPECT_EQ(width(), plain);
    // The header cell is made current like any other, so that the boldness set next goes to it.
    grid.setRow(0);
    grid.setCol(1);
    grid.setCellFontBold(true);
    QFont bold = grid.font();
    bold.setBold(true);
    EXPECT_GE(width(), QFontMetrics(bold).horizontalAdvance(header));

    QFont large = grid.font();
    large.setPointSize(large.pointSize() * 3);
    grid.setFont(large);
    EXPECT_GE(width(), QFontMetrics(large).horizontalAdvance(header));

    // The kept width must go down as well as up: a short caption gives the room back even in the
    // large bold font.
    grid.setTextMatrix(0, 1, QStringLiteral("b"));
    EXPECT_LT(width(), QFontMetrics(large).horizontalAdvance(header));
}

TEST(FlexGrid, FittingAColumnWidensItToItsWidestTextOnly)
{
    FlexGrid grid;
    layOut(grid, 2);
    const QString tag = QStringLiteral("A tag number far wider than its column");
    grid.setTextMatrix(2, 2, tag);
    // Column 3 is hidden and gets the long text too, to show that fitting does not bring it back.
    grid.setTextMatrix(1, 3, tag);
    grid.setColWidth(1, 5000);
    for (int c = 1; c < grid.Cols(); ++c)
        grid.fitColWidth(c);
    EXPECT_GE(twipsToPixels(grid.ColWidth(2)), grid.fontMetrics().horizontalAdvance(tag));
    EXPECT_EQ(grid.ColWidth(1), 5000); // wide enough already
    EXPECT_EQ(grid.ColWidth(3), 0);    // hidden stays hidden
    // At the width it asks for, nothing is left to scroll sideways.
    grid.resize(twipsToPixels(5000), 200);
    grid.show();
    EXPECT_GT(grid.horizontalScrollBar()->maximum(), 0);
    // widthForAllCols is the width of the whole widget in pixels, not twips, so it goes to resize
    // as it is.
    grid.resize(grid.widthForAllCols(), 200);
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
}

TEST(FlexGrid, MouseMovesTheCurrentCellOnlyWithTheLeftButton)
{
    FlexGrid grid;
    layOut(grid, 3);
    grid.resize(400, 200);
    grid.show();
    QApplication::setActiveWindow(&grid);
    QStringList events;
    // The current cell is noted as the signal is raised: the left press has already moved it to
    // 2,2 by then, while the right press on 3,1 still reports 2,2.
    QObject::connect(&grid, &FlexGrid::MouseDown, [&](int button, int, float, float) {
        events << QStringLiteral("MouseDown %1 at %2,%3").arg(button).arg(grid.Row()).arg(grid.Col());
    });
    QObject::connect(&grid, &FlexGrid::Click, [&] { events << QStringLiteral("Click"); });
    QObject::connect(&grid, &FlexGrid::DblClick, [&] { events << QStringLiteral("DblClick"); });

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellPoint(grid, 2, 2));
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cellPoint(grid, 3, 1));
    EXPECT_EQ(grid.MouseRow(), 3);
    EXPECT_EQ(grid.MouseCol(), 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellPoint(grid, 0, 1));
    EXPECT_EQ(grid.MouseRow(), 0);
    // Sent straight to the viewport, this is the double-click event alone, with no press before
    // it, so only DblClick is logged; it moves the current cell to row 3 all the same.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellPoint(grid, 3, 2));
    EXPECT_EQ(events, QStringList({"MouseDown 1 at 2,2", "Click", "MouseDown 2 at 2,2", "MouseDown 1 at 2,2", "Click",
                                   "DblClick"}));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_TRUE(grid.hasFocus());
}

TEST(FlexGrid, KeysMoveTheCurrentCellAfterKeyDown)
{
    FlexGrid grid;
    layOut(grid, 40);
    grid.resize(400, 150);
    grid.show();
    grid.setFocus();
    grid.setRow(1);
    grid.setCol(1);
    QList<int> codes;
    // The code comes by reference and the handler sees it before the grid acts. Setting it to 0
    // takes the key away from the grid, as here for Return, 13.
    QObject::connect(&grid, &FlexGrid::KeyDown, [&](int& code, int) {
        codes << code;
        if (code == 13)
            code = 0;
    });
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Right); // column 3 is hidden: the cell stays in column 2
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(codes, QList<int>({40, 39, 39, 13}));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    // Row 40 lies below the view, so moving there has to scroll as well.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 40);
    EXPECT_TRUE(grid.RowIsVisible(40));
    EXPECT_GT(grid.TopRow(), 1);
}

// The window's in-place editor: opened over the current cell on Click, written back on LostFocus.
TEST(FlexGrid, EditorWritesBackBeforeTheNextClickOpensIt)
{
    QWidget window;
    auto* grid = new FlexGrid(&window);
    auto* editor = new TextBox(&window);
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    grid->setGeometry(10, 10, 400, 200);
    ok->setGeometry(10, 220, 80, 24);
    editor->hide();
    layOut(*grid, 3);
    window.show();
    QApplication::setActiveWindow(&window);

    // The cell being edited is remembered because the grid's current cell has already moved on
    // when LostFocus arrives. Leaving 1,1 for 2,2 logs the grid at row 2, yet SER-1 must go to
    // 1,1.
    int editRow = 0, editCol = 0;
    QStringList events;
    QObject::connect(grid, &FlexGrid::Click, [&] {
        events << QStringLiteral("Click %1,%2").arg(grid->Row()).arg(grid->Col());
        editRow = grid->Row();
        editCol = grid->Col();
        editor->setText(grid->Text());
        // CellLeft and CellTop count from the grid and the editor's place from the window, so the
        // grid's own position is added. Starting 36 twips higher and being 36 taller leaves the
        // lower edge on the cell's.
        quorvel::ui::moveTwips(editor, quorvel::ui::leftTwips(grid) + grid->CellLeft(),
                               quorvel::ui::topTwips(grid) + grid->CellTop() - 36, grid->CellWidth(),
                               grid->CellHeight() + 36);
        // Select-all is set before the focus arrives, and the editor is shown first because a
        // hidden widget cannot hold the focus.
        editor->setSelectAllOnFocus(true);
        editor->show();
        editor->setFocus();
    });
    QObject::connect(editor, &TextBox::LostFocus, [&] {
        events << QStringLiteral("LostFocus, grid at %1").arg(grid->Row());
        grid->setTextMatrix(editRow, editCol, editor->Text());
        editor->setText(QString());
        editor->hide();
    });
    QObject::connect(ok, &QPushButton::clicked, [&] { events << QStringLiteral("OK"); });

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellPoint(*grid, 1, 1));
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->geometry().left(), grid->x() + twipsToPixels(grid->CellLeft()));
    QTest::keyClicks(editor, QStringLiteral("SER-1"));
    // One press does three things in order: the grid moves to 2,2, the editor loses the focus and
    // writes to 1,1, and Click opens it again. Were Click raised first, editRow, editCol and the
    // typed text would be overwritten before the write.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellPoint(*grid, 2, 2));
    QTest::keyClicks(editor, QStringLiteral("TAG-2"));
    // The editor loses the focus at the press, so TAG-2 is in the grid before the button's clicked
    // handler runs.
    QTest::mouseClick(ok, Qt::LeftButton);

    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("SER-1"));
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("TAG-2"));
    EXPECT_EQ(events, QStringList({"Click 1,1", "LostFocus, grid at 2", "Click 2,2", "LostFocus, grid at 2", "OK"}));
}

// A press lands on the cell the grid paints under the pointer: the last shown column reaches the grid's
// right edge, for the header as for the rows. A press on no cell (below the last row) moves nothing and
// raises no Click; MouseRow and MouseCol then tell that the pointer is on no cell.
TEST(FlexGrid, APressLandsOnTheCellPaintedUnderThePointer)
{
    QWidget window;
    auto* grid = new FlexGrid(&window);
    grid->setGeometry(0, 0, 500, 200);
    layOut(*grid, 2);
    window.show();
    QApplication::setActiveWindow(&window);
    QStringList events;
    QObject::connect(grid, &FlexGrid::MouseDown, [&] { events << QStringLiteral("MouseDown"); });
    QObject::connect(grid, &FlexGrid::Click, [&] { events << QStringLiteral("Click"); });
    QObject::connect(grid, &FlexGrid::DblClick, [&] { events << QStringLiteral("DblClick"); });

    const QRect viewport = grid->viewport()->geometry();
    const int tagLeft = twipsToPixels(grid->ColPos(2));
    const int tagRight = tagLeft + twipsToPixels(grid->ColWidth(2)); // where the column's own width ends
    // Without room to the right of the column's own width, the first two cases would test nothing.
    ASSERT_LT(tagRight + 20, viewport.right());
    const auto rowMiddle = [&](int row) { return twipsToPixels(grid->RowPos(row) + grid->RowHeight(row) / 2); };
    const int belowRows = twipsToPixels(grid->RowPos(2) + grid->RowHeight(2)) + 20;
    struct Case {
        const char* where;
        QPoint at;
        bool twice;
        int row, col, mouseRow, mouseCol;
        QStringList events;
    };
    // The cases share one grid and depend on their order: the first makes 2,2 current and the next
    // two must leave it there; the last moves on to 1,1.
    const Case cases[] = {
        {"tag of row 2 beyond its width",
         {(tagRight + viewport.right()) / 2, rowMiddle(2)},
         false,
         2,
         2,
         2,
         2,
         {"MouseDown", "Click"}},
        {"header beyond its width", {viewport.right() - 2, rowMiddle(0)}, false, 2, 2, 0, 2, {"MouseDown", "Click"}},
        {"below the last row", {tagLeft + 5, belowRows}, true, 2, 2, -1, -1, {"MouseDown"}},
        {"serial of row 1",
         {twipsToPixels(grid->ColPos(1)) + 5, rowMiddle(1)},
         true,
         1,
         1,
         1,
         1,
         {"MouseDown", "Click", "DblClick"}},
    };
    for (const Case& c : cases) {
        events.clear();
        // Sent to the window, the press finds its widget through Qt as a real one does, so the
        // point is turned into window coordinates. A double click sent this way includes a first
        // press and release, which is why the last case logs MouseDown and Click before DblClick.
        const QPoint at = grid->mapTo(&window, c.at);
        if (c.twice)
            QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        // Puts all four numbers into one text, so a failure shows the whole state at once, such as
        // 2,2 mouse -1,-1.
        const auto state = [](int row, int col, int mouseRow, int mouseCol) {
            return QStringLiteral("%1,%2 mouse %3,%4").arg(row).arg(col).arg(mouseRow).arg(mouseCol).toStdString();
        };
        EXPECT_EQ(state(grid->Row(), grid->Col(), grid->MouseRow(), grid->MouseCol()),
                  state(c.row, c.col, c.mouseRow, c.mouseCol))
            << c.where;
        EXPECT_EQ(events.join(QLatin1Char(' ')).toStdString(), c.events.join(QLatin1Char(' ')).toStdString())
            << c.where;
    }
}
