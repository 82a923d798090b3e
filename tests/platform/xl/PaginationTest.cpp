#include "platform/xl/Workbook.h"

#include <gtest/gtest.h>

using namespace quorvel::xl;

// Each sheet is filled with numbers in every cell, so that no page is empty. The expected breaks
// and pages are those of the same sheets saved and printed to PDF by LibreOffice Calc (with the
// Carlito font). Row heights are whole pixels: Calc rounds a height down to one (20 points print
// as 19.5), where the layer keeps the height as set.
TEST(XlPagination, BreaksAndPagesAsTheSheetPrints)
{
    struct Case {
        const char* name;
        int rows, cols;
        std::function<void(Worksheet&)> setup;
        std::vector<int> h, v;
        int pages, zoom;
    };
    const Case cases[] = {
        {"A4 portrait, default margins", 200, 20, [](Worksheet&) {}, {49, 97, 145, 193}, {11}, 10, 100},
        {"landscape at 75 %, wide columns and tall rows",
         150,
         30,
         [](Worksheet& s) {
             s.pageSetup().orientation = xlLandscape;
             s.pageSetup().zoom = 75;
             for (int c = 1; c <= 30; ++c)
                 s.setColumnWidth(c, 12);
             for (int r = 1; r <= 150; ++r)
                 s.setRowHeight(r, 19.5);
         },
         {34, 67, 100, 133},
         {15, 29},
         15,
         75},
        {"letter at 130 %, half-inch margins",
         120,
         15,
         [](Worksheet& s) {
             PageSetup& p = s.pageSetup();
             p.paperSize = xlPaperLetter;
             p.zoom = 130;
             p.leftMargin = p.rightMargin = p.topMargin = p.bottomMargin = 36;
         },
         {37, 73, 109},
         {9},
         8,
         130},
        {"manual breaks restart the pages",
         100,
         12,
         [](Worksheet& s) {
             s.addHPageBreak(30);
             s.addVPageBreak(5);
         },
         {30, 78},
         {5},
         6,
         100},
        {"hidden rows and columns take no room",
         160,
         25,
         [](Worksheet& s) {
             for (int r = 10; r < 40; ++r)
                 s.setRowHidden(r, true);
             for (int c = 3; c < 8; ++c)
                 s.setColumnHidden(c, true);
         },
         {79, 127},
         {16},
         6,
         100},
        {"print area",
         300,
         30,
         [](Worksheet& s) { s.pageSetup().printArea = QStringLiteral("$B$5:$P$140"); },
         {53, 101},
         {12},
         6,
         100},
        {"rows of many heights",
         60,
         8,
         [](Worksheet& s) {
             for (int r = 1; r <= 60; ++r)
                 s.setRowHeight(r, 12.75 + (r % 7) * 9);
         },
         {19, 37, 55},
         {},
         4,
         100},
        {"title rows repeat on every page",
         200,
         10,
         [](Worksheet& s) {
             s.pageSetup().printTitleRows = QStringLiteral("$1:$3");
             for (int r = 1; r <= 3; ++r)
                 s.setRowHeight(r, 30);
         },
         {46, 88, 130, 172},
         {},
         5,
         100},
        {"fitted to one page wide",
         300,
         40,
         [](Worksheet& s) {
             PageSetup& p = s.pageSetup();
             p.zoom = 0;
             p.fitToPagesWide = 1;
             p.fitToPagesTall = 0;
         },
         {196},
         {},
         2,
         25},
        {"fitted to two pages by two",
         250,
         45,
         [](Worksheet& s) {
             PageSetup& p = s.pageSetup();
             p.zoom = 0;
             p.fitToPagesWide = 2;
             p.fitToPagesTall = 2;
         },
         {126},
         {27},
         4,
         39},
        {"columns of many widths",
         40,
         25,
         [](Worksheet& s) {
             for (int c = 1; c <= 25; ++c)
                 s.setColumnWidth(c, 3 + (c % 5) * 6.5);
         },
         {},
         {6, 11, 16, 21},
         5,
         100},
        {"A3 landscape at 85 %",
         400,
         50,
         [](Worksheet& s) {
             PageSetup& p = s.pageSetup();
             p.paperSize = xlPaperA3;
             p.orientation = xlLandscape;
             p.zoom = 85;
         },
         {58, 115, 172, 229, 286, 343, 400},
         {27},
         16,
         85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto book = Workbook::Add();
        Worksheet& s = book->worksheet(1);
        Table table;
        for (int r = 0; r < c.rows; ++r) {
            QList<QVariant> row;
            for (int col = 0; col < c.cols; ++col)
                row << QVariant(double(r * 100 + col));
            table << row;
        }
        s.range(1, 1, c.rows, c.cols).setValues(table);
        c.setup(s);
        EXPECT_EQ(s.hPageBreaks(), c.h);
        EXPECT_EQ(s.vPageBreaks(), c.v);
        EXPECT_EQ(s.pageCount(), c.pages);
        EXPECT_EQ(s.printZoom(), c.zoom);
    }
}

// Widths at 100 % measured on the PDF that LibreOffice Calc (with Carlito) printed of a sheet with
// these columns; Excel's own are columnWidthPoints.
TEST(XlPagination, ColumnsPrintAtTheWidthsCalcGivesThem)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    const struct {
        double width; // characters; -1: the standard width
        double printed;
    } cases[] = {
        {-1, 48.10}, {0.5, 4.79}, {0.92, 8.70},  {1, 9.52},   {1.29, 11.11}, {2, 15.00},  {2.71, 18.88},
        {3, 20.61},  {3.57, 23.81}, {5, 31.72},  {7, 42.80},  {8.43, 50.80}, {12, 70.50}, {15, 87.19},
        {20, 115.00},
    };
    double printed = 0, model = 0;
    int col = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        ++col;
        if (c.width >= 0)
            s.setColumnWidth(col, c.width);
        EXPECT_NEAR(s.columnPrintWidth(col), c.printed, 0.15);
        EXPECT_GE(s.columnPrintWidth(col), s.columnWidthPoints(col));
        printed += c.printed;
        model += s.columnPrintWidth(col);
    }
    // Over a page of columns the layer is not narrower than the print.
    EXPECT_GE(model, printed);
    EXPECT_LT(model, printed + 0.5);
    // A column with a format of its own but the standard width has a width in the file, which Calc
    // prints as a set width; a hidden one takes no room.
    s.columns(++col).font().setBold(true);
    EXPECT_NEAR(s.columnPrintWidth(col), 50.68, 0.15);
    s.setColumnHidden(++col, true);
    EXPECT_EQ(s.columnPrintWidth(col), 0);
}

TEST(XlPagination, ARowTallerThanAPageGetsAPageOfItsOwnAndAnEmptySheetHasNone)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    EXPECT_EQ(s.pageCount(), 0);
    EXPECT_TRUE(s.hPageBreaks().empty());
    s.range(QStringLiteral("A1:A3")).setValues({{1}, {2}, {3}});
    s.pageSetup().zoom = 400;
    s.setRowHeight(2, 409); // 1636 points at 400 %
    EXPECT_EQ(s.hPageBreaks(), (std::vector<int>{2, 3}));
    EXPECT_EQ(s.pageCount(), 3);
}
