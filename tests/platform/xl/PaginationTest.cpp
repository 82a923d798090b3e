#include "platform/xl/Workbook.h"

#include <gtest/gtest.h>

using namespace quorvel::xl;

// Each sheet is filled with numbers in every cell, so that no page is empty. The expected breaks,
// pages and zooms are those of the same sheets saved and printed to PDF by LibreOffice Calc.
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
                 s.setRowHeight(r, 20);
         },
         {33, 65, 97, 129},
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
         {7, 12, 17, 22},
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
