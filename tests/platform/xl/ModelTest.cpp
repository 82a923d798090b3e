/*
 * Checks the spreadsheet model in memory: addresses, typed text, formats, merges, copies,
 * deletions, sizes, page breaks, protection and formulas. The model tests start from a new
 * workbook, take its first sheet and write through Range objects, then read the result back
 * through the sheet or through another Range over the same cells. How typed text is read depends
 * on the locale in force, so the tests of that reading set a ScopedLocale before they write. Rows
 * and columns count from 1, while a Table read back is indexed from 0.
 */
#include "platform/runtime/Runtime.h"
#include "platform/xl/Workbook.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace quorvel::xl;

// Columns are read as base 26 with A as 1 and no zero digit: AR is 1 * 26 + 18 = 44, and XFD is 24
// * 676 + 6 * 26 + 4 = 16384, the last column. XFE is one past it and is refused.
TEST(XlAddress, ParsesCellsAreasRowsAndColumns)
{
    struct Case {
        const char* text;
        bool ok;
        // The order is top row, left column, bottom row, right column, so "A1:AR49" gives {1, 1,
        // 49, 44}. Corners given the other way round come out sorted, and a span of whole rows or
        // columns runs to kMaxCols or kMaxRows.
        Area area;
    };
    const Case cases[] = {
        {"A1", true, {1, 1, 1, 1}},
        {"$B$3", true, {3, 2, 3, 2}},
        {"A1:AR49", true, {1, 1, 49, 44}},
        {"AR49:A1", true, {1, 1, 49, 44}},
        {"W:X", true, {1, 23, kMaxRows, 24}},
        {"3:5", true, {3, 1, 5, kMaxCols}},
        {"XFD1048576", true, {kMaxRows, kMaxCols, kMaxRows, kMaxCols}},
        {"XFE1", false, {}},
        {"A0", false, {}},
        {"A", false, {}},
        {"A1:B", false, {}},
        {"", false, {}},
        {"1A", false, {}},
    };
    for (const Case& c : cases) {
        Area a;
        EXPECT_EQ(ParseAddress(QString::fromLatin1(c.text), a), c.ok) << c.text;
        // The area is compared only after a successful parse; what a refused address leaves in it
        // is not part of the contract.
        if (c.ok) {
            EXPECT_EQ(a, c.area) << c.text;
        }
    }
    // The way back from number to letters must agree with the parser: 89 is 3 * 26 + 11, hence CK,
    // and CV is 3 * 26 + 22 = 100.
    EXPECT_EQ(ColumnLetters(44), QStringLiteral("AR"));
    EXPECT_EQ(ColumnLetters(89), QStringLiteral("CK"));
    EXPECT_EQ(ColumnNumber(QStringLiteral("CV")), 100);
    EXPECT_EQ(AddressOf(Area{50, 1, 98, 44}), QStringLiteral("A50:AR98"));
}

// Callers can tell the two failures apart by number: an address that cannot be parsed raises 1004,
// a sheet name that is not in the book raises 9.
TEST(XlModel, BadAddressOrMissingSheetIsAnError)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    EXPECT_EQ(s.name(), QStringLiteral("Sheet1"));
    try {
        s.range(QStringLiteral("A1:?"));
        // Reached only when the call above returned without throwing; the test then fails here
        // instead of passing silently.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 1004);
    }
    try {
        book->worksheet(QStringLiteral("Missing"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
    // A new book has a single sheet, so index 2 is already out of range and must throw rather than
    // add a sheet.
    EXPECT_THROW(book->worksheet(2), Error);
}

TEST(XlModel, TextTypedIntoGeneralCellIsReadAsExcelReadsIt)
{
    // Fixes the separators and the month-first date order for the whole test. Without it
    // "1,234.50" and "1/31/2024" would be read by the settings of the machine that runs the test.
    // It needs a name: a temporary would be gone before the first case.
    const quorvel::test::ScopedLocale english(quorvel::runtime::LocaleValues{".", ",", "M/d/yyyy", "h:mm:ss tt", "$"});
    struct Case {
        const char* typed;
        QVariant value;
        // The number format the cell has afterwards. A plain number leaves General alone, while a
        // grouping sign, percent sign, exponent or date brings a format of its own.
        const char* format;
    };
    // The last cases show what stays text: a day that does not exist (February 30), a comma not
    // followed by three digits ("1,23"), a number with a unit and a lone minus. A leading
    // apostrophe forces text and is itself dropped, which is why "'0042" keeps its zeros while
    // "00123" becomes 123.
    const Case cases[] = {
        {"12", 12.0, "General"},
        {"00123", 123.0, "General"},
        {" -1.5 ", -1.5, "General"},
        {"(42)", -42.0, "General"},
        {"1,234.50", 1234.5, "#,##0.00"},
        {"12%", 0.12, "0%"},
        {"1e3", 1000.0, "0.00E+00"},
        {".5", 0.5, "General"},
        {"TRUE", true, "General"},
        {"2024-01-31", QDate(2024, 1, 31), "m/d/yyyy"},
        {"1/31/2024", QDate(2024, 1, 31), "m/d/yyyy"},
        {"2024-01-31 15:45", QDateTime(QDate(2024, 1, 31), QTime(15, 45)), "m/d/yyyy h:mm"},
        {"2024-02-30", QStringLiteral("2024-02-30"), "General"},
        {"1,23", QStringLiteral("1,23"), "General"},
        {"12 kg", QStringLiteral("12 kg"), "General"},
        {"'0042", QStringLiteral("0042"), "General"},
        {"-", QStringLiteral("-"), "General"},
    };
    for (const Case& c : cases) {
        // A new book for each case, because a format set by one case would still be on B2 when the
        // next text is typed, and the format influences how text is read.
        auto book = Workbook::Add();
        Range cell = book->worksheet(1).range(QStringLiteral("B2"));
        cell.setValue(QString::fromLatin1(c.typed));
        EXPECT_EQ(cell.value(), c.value) << c.typed;
        EXPECT_EQ(cell.numberFormat(), QString::fromLatin1(c.format)) << c.typed;
    }
}

// A German user's spreadsheet program reads typed text with a decimal comma, a grouping point and
// day.month.year dates; the text a writer makes with CStr there reads back as the same number.
TEST(XlModel, TextTypedUnderADecimalCommaIsReadInTheUsersForm)
{
    const quorvel::test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        const char* typed;
        QVariant value;
        const char* format;
    };
    // The point only groups here, so it needs three digits after it: "11.275" is 11275, but "12.5"
    // and "1234.5" stay text. Decimals show in the percent format, "0.00%" for "12,5%" against
    // "0%" for a whole percentage. The expected date format is m/d/yyyy even though the typed
    // order is day first.
    const Case cases[] = {
        {"12,5", 12.5, "General"},
        {"11,275", 11.275, "General"},
        {"0,125", 0.125, "General"},
        {"1234,5", 1234.5, "General"},
        {"1.234,5", 1234.5, "#,##0.00"},
        {"1.234", 1234.0, "#,##0"},
        {"11.275", 11275.0, "#,##0"},
        {" -1,5 ", -1.5, "General"},
        {"(2,5)", -2.5, "General"},
        {",5", 0.5, "General"},
        {"12,5%", 0.125, "0.00%"},
        {"1,5E+3", 1500.0, "0.00E+00"},
        {"31.01.2024", QDate(2024, 1, 31), "m/d/yyyy"},
        {"31.01.24", QDate(2024, 1, 31), "m/d/yyyy"},
        {"31.01.2024 15:45", QDateTime(QDate(2024, 1, 31), QTime(15, 45)), "m/d/yyyy h:mm"},
        {"2024-01-31", QDate(2024, 1, 31), "m/d/yyyy"},
        {"31.02.2024", QStringLiteral("31.02.2024"), "General"},
        {"12.5", QStringLiteral("12.5"), "General"},
        {"1234.5", QStringLiteral("1234.5"), "General"},
        {"1,234.50", QStringLiteral("1,234.50"), "General"},
        {"'12,5", QStringLiteral("12,5"), "General"},
        {"FALSE", false, "General"},
    };
    for (const Case& c : cases) {
        auto book = Workbook::Add();
        Range cell = book->worksheet(1).range(QStringLiteral("B2"));
        cell.setValue(QString::fromUtf8(c.typed));
        EXPECT_EQ(cell.value(), c.value) << c.typed;
        EXPECT_EQ(cell.numberFormat(), QString::fromLatin1(c.format)) << c.typed;
    }
    // Goes straight from CStr to ReadTypedText, with no cell between. 11.275 is the telling value:
    // written with a point it would read back as 11275, so both sides must use the decimal comma.
    // The very small and very large numbers are there for the forms CStr may choose for them.
    for (const double number : {12.5, 11.275, 0.125, 1234.5, -0.001, 1e20})
        EXPECT_EQ(ReadTypedText(quorvel::runtime::CStr(number)), QVariant(number)) << number;
}

// A date typed in the desktop's own short form becomes a date in a General cell, whatever the form
// holds: blanks and month names under C ("31 Dec 2026"), points under German, a leading month name.
TEST(XlModel, TextTypedInTheDesktopsShortDateFormIsADate)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Laid over the US English locale in the third desktop, so the month comes first and is a
    // name, a form that differs from the numeric dates in the other tests.
    const quorvel::runtime::LocaleValues monthFirst{QStringLiteral("."), QStringLiteral(","),
                                                    QStringLiteral("MMM d, yyyy"), QStringLiteral("h:mm:ss tt"),
                                                    QStringLiteral("$")};
    const QDate date(2026, 12, 31);
    const QDateTime withTime(date, QTime(15, 45));
    struct Case {
        const char* typed;
        QVariant value; // invalid: the text stays as typed
    };
    // Each desktop lists near misses beside its dates. Under C a German month name, points or a
    // month in front are refused, and so is anything left over after the date. "Decimal 31, 2026"
    // begins with the letters of Dec but is no month, and "Dec 31" has no year; both stay text.
    const struct {
        const char* desktop;
        QLocale locale;
        std::optional<quorvel::runtime::LocaleValues> values; // none: the locale's own
        std::vector<Case> cases;
    } desktops[] = {
        {"C",
         QLocale::c(),
         std::nullopt,
         {{"31 Dec 2026", date},
          {" 31  dec 2026 ", date},
          {"31 December 2026", date},
          {"31\u00a0Dec\u00a02026", date},
          {"31 Dec 26", date},
          {"31 Dec 2026 15:45", withTime},
          {"2026-12-31", date},
          {"31 Feb 2026", {}},
          {"31 Dez 2026", {}},
          {"31.12.2026", {}},
          {"Dec 31 2026", {}},
          {"31 Dec 2026 x", {}}}},
        {"de_DE",
         QLocale(QLocale::German, QLocale::Germany),
         std::nullopt,
         {{"31.12.2026", date},
          {"31.12.26", date},
          {"31.12.2026 15:45", withTime},
          {"2026-12-31", date},
          {"31 Dec 2026", {}},
          {"31. Dez. 2026", {}}}},
        {"a month first",
         english,
         monthFirst,
         {{"Dec 31, 2026", date},
          {"december 31 , 2026", date},
          {"Dec 31, 2026 15:45", withTime},
          {"Decimal 31, 2026", {}},
          {"Dec 31", {}},
          {"TRUE", true}}},
    };
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.desktop);
        const quorvel::test::ScopedLocale locale(d.locale);
        // Filled after the locale above is set, so that the separate values take effect over it.
        // Being declared later, it is also destroyed first, and the two scopes end in the reverse
        // of the order they began.
        std::optional<quorvel::test::ScopedLocale> values;
        if (d.values)
            values.emplace(*d.values);
        for (const Case& c : d.cases) {
            const QString typed = QString::fromUtf8(c.typed);
            auto book = Workbook::Add();
            Range cell = book->worksheet(1).range(QStringLiteral("C3"));
            cell.setValue(typed);
            // An invalid QVariant in the table stands for "not recognised", and the cell must then
            // hold the typed text exactly, blanks included.
            EXPECT_EQ(cell.value(), c.value.isValid() ? c.value : QVariant(typed)) << c.typed;
            // Asking for a valid value would not be enough: "TRUE" is recognised but is no date.
            // The check looks only for the year in the format, since dates with and without a time
            // get different formats.
            const bool isDate = c.value.typeId() == QMetaType::QDate || c.value.typeId() == QMetaType::QDateTime;
            EXPECT_EQ(cell.numberFormat().contains(QLatin1String("yyyy")), isDate) << c.typed;
        }
    }
}

// The text format must be on the cell before the value arrives, since it decides whether the text
// is read as a number or date. It is set on whole columns, and X70000 shows that it reaches far
// down; Y5, just outside, turns the same text into 123.
TEST(XlModel, TextFormattedCellKeepsText)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    s.columns(QStringLiteral("W:X")).setNumberFormat(QStringLiteral("@"));
    s.range(QStringLiteral("W5")).setValue(QStringLiteral("00123"));
    s.range(QStringLiteral("X70000")).setValue(QStringLiteral("1/31/2024"));
    s.range(QStringLiteral("Y5")).setValue(QStringLiteral("00123"));
    EXPECT_EQ(s.range(QStringLiteral("W5")).value(), QVariant(QStringLiteral("00123")));
    EXPECT_EQ(s.range(QStringLiteral("X70000")).value(), QVariant(QStringLiteral("1/31/2024")));
    EXPECT_EQ(s.range(QStringLiteral("Y5")).value(), QVariant(123.0));
    // A number stays a number in a text cell, as Excel keeps a value assigned from code.
    s.range(QStringLiteral("W6")).setValue(7);
    EXPECT_EQ(s.range(QStringLiteral("W6")).value(), QVariant(7.0));
}

// The range decides how much is written. A cell of the range that the table has no value for gets
// #N/A, as B2 does here because the second row holds one value; it is not left empty.
TEST(XlModel, TableAssignmentFillsRangeAndMarksMissingCells)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    s.range(QStringLiteral("A1:C2"))
        .setValues(Table{{QStringLiteral("a"), 1, QDate(2024, 1, 2)}, {QStringLiteral("b")}});
    EXPECT_EQ(s.value(1, 1), QVariant(QStringLiteral("a")));
    EXPECT_EQ(s.value(1, 2), QVariant(1.0));
    EXPECT_EQ(s.value(1, 3), QVariant(QDate(2024, 1, 2)));
    EXPECT_EQ(s.value(2, 2).value<CellError>().text(), QStringLiteral("#N/A"));
    // A larger table writes only what fits.
    s.range(QStringLiteral("E1:E1")).setValues(Table{{1, 2}, {3, 4}});
    EXPECT_EQ(s.value(1, 5), QVariant(1.0));
    // Of the 2 by 2 table only the first value fits E1. F1 and E2 must stay without a value, so
    // nothing spills past the range.
    EXPECT_FALSE(s.value(1, 6).isValid());
    EXPECT_FALSE(s.value(2, 5).isValid());
    const Table back = s.range(QStringLiteral("A1:B2")).values();
    ASSERT_EQ(back.size(), 2);
    // First index the row, second the column, both from 0: [1][0] is A2.
    EXPECT_EQ(back[1][0], QVariant(QStringLiteral("b")));
}

// borderAround draws the outline only: B1, in the middle, has a top edge but no left one, while A1
// has the left edge and C1 the right.
TEST(XlModel, FormatsOfRangesAndWholeColumns)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    Range heading = s.range(QStringLiteral("A1:C1"));
    heading.font().setBold(true);
    heading.interior().setColor(RGB(200, 200, 200));
    heading.borderAround(xlContinuous, xlThin, 1);
    EXPECT_TRUE(s.range(QStringLiteral("B1")).font().bold());
    EXPECT_EQ(s.range(QStringLiteral("B1")).interior().color(), RGB(200, 200, 200));
    EXPECT_EQ(s.range(QStringLiteral("B1")).borders(xlEdgeTop).weight(), xlThin);
    EXPECT_EQ(s.range(QStringLiteral("B1")).borders(xlEdgeTop).colorIndex(), 1);
    EXPECT_EQ(s.range(QStringLiteral("B1")).borders(xlEdgeLeft).lineStyle(), xlNone);
    EXPECT_EQ(s.range(QStringLiteral("A1")).borders(xlEdgeLeft).lineStyle(), xlContinuous);
    EXPECT_EQ(s.range(QStringLiteral("C1")).borders(xlEdgeRight).lineStyle(), xlContinuous);
    EXPECT_EQ(s.range(QStringLiteral("D1")).interior().colorIndex(), xlNone);
    // Colour indexes come from the default palette; an RGB value reads back its nearest index.
    s.range(QStringLiteral("A2")).interior().setColorIndex(6);
    EXPECT_EQ(s.range(QStringLiteral("A2")).interior().color(), RGB(255, 255, 0));
    s.range(QStringLiteral("A3")).font().setColor(RGB(250, 2, 3));
    EXPECT_EQ(s.range(QStringLiteral("A3")).font().colorIndex(), 3);
    // Whole columns format cells written later, without storing a million cells.
    s.columns(QStringLiteral("D")).font().setItalic(true);
    EXPECT_TRUE(s.range(QStringLiteral("D500000")).font().italic());
    s.range(QStringLiteral("D9")).setValue(QStringLiteral("x"));
    EXPECT_TRUE(s.range(QStringLiteral("D9")).font().italic());
    // The italic set on all of column D creates no cells, or the last row would be the bottom of
    // the sheet; D9 is the lowest cell that was written.
    EXPECT_EQ(s.lastRow(), 9);
    // Shared styles: 2,000 cells that look alike share one style.
    const int before = book->styles().count();
    s.range(QStringLiteral("F1:G1000")).font().setSize(8);
    // Two columns of 1000 rows are formatted in one go and may add exactly one style. Adding one
    // per cell would show here as a count 2000 higher.
    EXPECT_EQ(book->styles().count(), before + 1);
}

// Only the value at the top left survives a merge; C45 lies inside the area and loses its text.
// Each cell of the area answers for the whole: F45 reports B44:K46, and unmerging through C44
// dissolves all of it.
TEST(XlModel, MergeKeepsTopLeftValue)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    s.range(QStringLiteral("B44")).setValue(QStringLiteral("remarks"));
    s.range(QStringLiteral("C45")).setValue(QStringLiteral("lost"));
    Range box = s.range(QStringLiteral("B44:K46"));
    box.setVerticalAlignment(xlCenter);
    box.setWrapText(true);
    box.setMergeCells(true);
    EXPECT_TRUE(s.range(QStringLiteral("F45")).mergeCells());
    EXPECT_EQ(s.range(QStringLiteral("F45")).mergeArea().address(), QStringLiteral("B44:K46"));
    EXPECT_EQ(s.value(44, 2), QVariant(QStringLiteral("remarks")));
    EXPECT_FALSE(s.value(45, 3).isValid());
    EXPECT_FALSE(s.range(QStringLiteral("L44")).mergeCells());
    s.range(QStringLiteral("C44")).setMergeCells(false);
    EXPECT_TRUE(s.mergedAreas().empty());
}

// Going from A1 to F10 moves everything 9 rows down and 5 columns right: B2:C3 becomes G11:H12, D4
// becomes I13, and the picture at row 2, column 2 lands at row 11, column 7.
TEST(XlModel, CopyCarriesValuesFormatsMergesAndPictures)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    s.range(QStringLiteral("A1")).setValue(QStringLiteral("title"));
    s.range(QStringLiteral("B2:C3")).setMergeCells(true);
    s.range(QStringLiteral("B2")).setValue(5);
    s.range(QStringLiteral("A1:D4")).borderAround(xlContinuous, xlThick, 1);
    s.range(QStringLiteral("D4")).setValue(QStringLiteral("old"));
    QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    Picture& logo = s.addPicture(png, 2, 2, 30, 20);
    // Set through the reference, so the sheet's own picture changes; the copy is expected to carry
    // the same offset.
    logo.colOffset = 3;
    EXPECT_EQ(logo.name, QStringLiteral("Picture 1"));

    s.range(QStringLiteral("A1:D4")).copy(s.range(QStringLiteral("F10")));
    EXPECT_EQ(s.value(10, 6), QVariant(QStringLiteral("title")));
    EXPECT_EQ(s.value(11, 7), QVariant(5.0));
    EXPECT_EQ(s.range(QStringLiteral("H12")).mergeArea().address(), QStringLiteral("G11:H12"));
    EXPECT_EQ(s.range(QStringLiteral("I13")).borders(xlEdgeBottom).weight(), xlThick);
    EXPECT_EQ(s.range(QStringLiteral("F10")).borders(xlEdgeTop).weight(), xlThick);
    ASSERT_EQ(s.pictures().size(), 2u);
    const Picture& copy = s.pictures()[1];
    EXPECT_EQ(copy.name, QStringLiteral("Picture 2"));
    EXPECT_EQ(copy.row, 11);
    EXPECT_EQ(copy.col, 7);
    EXPECT_DOUBLE_EQ(copy.colOffset, 3);
    // An empty source cell empties the destination cell.
    s.range(QStringLiteral("F10:I13")).clearContents();
    s.range(QStringLiteral("I13")).setValue(QStringLiteral("stale"));
    // While D4 still holds "old" the copy replaces "stale". Once D4 is emptied, the same copy has
    // to remove the value from I13 again, so empty cells cannot simply be skipped when copying.
    s.range(QStringLiteral("A1:D4")).copy(s.range(QStringLiteral("F10")));
    EXPECT_EQ(s.value(13, 9), QVariant(QStringLiteral("old")));
    s.range(QStringLiteral("D4")).clearContents();
    s.range(QStringLiteral("A1:D4")).copy(s.range(QStringLiteral("F10")));
    EXPECT_FALSE(s.value(13, 9).isValid());
    // Whole rows carry their heights.
    s.setRowHeight(2, 30);
    // Copied as entire rows, so row 2 lands on row 51 and brings its height of 30.
    s.range(QStringLiteral("1:4")).copy(s.range(QStringLiteral("A50")));
    EXPECT_DOUBLE_EQ(s.rowHeight(51), 30);
}

// Three columns go, so what lies to their right moves three to the left: the value and width of E
// go to B, E2:F2 becomes B2:C2, and the picture in column 6 comes to column 3. The merge B3:C3
// lies wholly inside the deleted columns and disappears.
TEST(XlModel, DeletingColumnsShiftsCellsMergesAndPictures)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    s.range(QStringLiteral("A1")).setValue(1);
    s.range(QStringLiteral("E1")).setValue(5);
    s.setColumnWidth(5, 20);
    s.range(QStringLiteral("E2:F2")).setMergeCells(true);
    s.range(QStringLiteral("B3:C3")).setMergeCells(true);
    Picture& inside = s.addPicture(QByteArray("x"), 1, 2, 10, 10);
    Picture& after = s.addPicture(QByteArray("x"), 1, 6, 10, 10);
    (void)inside;
    (void)after;
    s.columns(QStringLiteral("B:D")).deleteEntire();
    EXPECT_EQ(s.value(1, 2), QVariant(5.0));
    EXPECT_DOUBLE_EQ(s.columnWidth(2), 20);
    ASSERT_EQ(s.mergedAreas().size(), 1u);
    EXPECT_EQ(AddressOf(s.mergedAreas()[0]), QStringLiteral("B2:C2"));
    ASSERT_NE(s.shape(QStringLiteral("Picture 1")), nullptr);
    // A picture inside the deleted columns is not removed: it can still be found by name, with a
    // width of 0, until deleteShape takes it away. Deleting it a second time is an error.
    EXPECT_DOUBLE_EQ(s.shape(QStringLiteral("Picture 1"))->width, 0);
    EXPECT_EQ(s.shape(QStringLiteral("Picture 2"))->col, 3);
    s.deleteShape(QStringLiteral("Picture 1"));
    EXPECT_THROW(s.deleteShape(QStringLiteral("Picture 1")), Error);
}

TEST(XlModel, SizesPositionsAndAutoFit)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    // Untouched cells are 48 points wide and 15 high; the positions below are sums of these sizes.
    EXPECT_DOUBLE_EQ(s.range(QStringLiteral("A1")).width(), 48);
    EXPECT_DOUBLE_EQ(s.range(QStringLiteral("A1:A49")).height(), 49 * 15);
    s.setRowHeight(1, 18);
    s.rows(2).setHidden(true);
    // Row 1 contributes 18 points and the hidden row 2 nothing.
    EXPECT_DOUBLE_EQ(s.range(QStringLiteral("A3")).top(), 18);
    // Widths snap to whole pixels, as in Excel.
    s.columns(2).setColumnWidth(3.5);
    // 3.5 characters at 7 pixels each plus 5 of padding make 29.5, rounded to 30 pixels. Read
    // back, that is (30 - 5) / 7 = 3.57 characters, or 22.5 points, which the next line adds to
    // the 48 of column A.
    EXPECT_DOUBLE_EQ(s.columnWidth(2), 3.57);
    EXPECT_DOUBLE_EQ(s.range(QStringLiteral("C1")).left(), 48 + 22.5);
    s.range(QStringLiteral("D1")).setValue(QStringLiteral("A rather long heading"));
    s.range(QStringLiteral("D2")).setValue(QStringLiteral("short"));
    s.range(QStringLiteral("E1")).setValue(QStringLiteral("x"));
    s.columns(QStringLiteral("D:E")).autoFit();
    // Bounds instead of an exact width, since measured text depends on the fonts installed. The
    // longest text in the column decides, so "short" in D2 must not narrow it.
    EXPECT_GT(s.columnWidth(4), 15);
    EXPECT_LT(s.columnWidth(4), 25);
    EXPECT_LT(s.columnWidth(5), 3);
    // Bigger and bolder text needs more room.
    s.range(QStringLiteral("F1")).setValue(QStringLiteral("A rather long heading"));
    s.range(QStringLiteral("F1")).font().setBold(true);
    s.range(QStringLiteral("F1")).font().setSize(14);
    s.columns(6).autoFit();
    // F1 holds the same text as D1, so only the larger, bold font can make the difference.
    EXPECT_GT(s.columnWidth(6), s.columnWidth(4));
}

TEST(XlModel, PicturesKeepTheirAspectWhenAsked)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    Picture& p = s.addPicture(QByteArray("x"), 1, 1, 200, 60);
    s.setPictureHeight(p, 42);
    // The width follows the height: 200 * 42 / 60 = 140. Setting the width to 96 then gives 96 *
    // 42 / 140 = 28.8, and with the ratio unlocked the height stays there.
    EXPECT_DOUBLE_EQ(p.width, 140);
    s.setPictureWidth(p, 96);
    EXPECT_NEAR(p.height, 28.8, 1e-9);
    p.lockAspectRatio = false;
    s.setPictureWidth(p, 50);
    EXPECT_NEAR(p.height, 28.8, 1e-9);
    s.setPictureLeft(p, 100);
    // A position is stored as a cell plus an offset: two columns of 48 points make 96, so 100
    // falls 4 points into column 3.
    EXPECT_EQ(p.col, 3);
    EXPECT_DOUBLE_EQ(p.colOffset, 4);
    EXPECT_DOUBLE_EQ(s.pictureLeft(p), 100);
}

TEST(XlModel, PageBreaksManualAndAutomatic)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    // A cell far out, at row 60 and column 100, stretches the used area over more than one page in
    // both directions; without it there would be nothing to break.
    s.range(QStringLiteral("CV60")).setValue(QStringLiteral("###"));
    PageSetup& ps = s.pageSetup();
    ps.orientation = xlPortrait;
    ps.paperSize = xlPaperA4;
    ps.topMargin = ps.bottomMargin = ps.leftMargin = ps.rightMargin = 36;
    // A4 portrait less 1 inch: 769.89 points high, 523.28 wide.
    const std::vector<int> h = s.hPageBreaks();
    ASSERT_FALSE(h.empty());
    // A break is given as the first row of the next page: 769.89 / 15 is 51.3, so 51 rows fit and
    // the break stands at 52. Across, 523.28 / 48 is 10.9 and the break is at column 11.
    EXPECT_EQ(h[0], 52); // 51 rows of 15 points fit
    const std::vector<int> v = s.vPageBreaks();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0], 11); // 10 columns of 48 points fit
    s.addHPageBreak(50);
    s.addVPageBreak(36);
    EXPECT_EQ(s.hPageBreaks()[0], 50);
    // The manual breaks must go first, or the one at row 50 would keep the list from being empty
    // below.
    s.resetAllPageBreaks();
    ps.zoom = 50;
    // At half size a page holds twice the height, 1539.78 points or 102 rows, so the 60 rows in
    // use need no break. With A200 filled, the first break comes at row 103.
    EXPECT_TRUE(s.hPageBreaks().empty());
    s.range(QStringLiteral("A200")).setValue(1);
    ASSERT_FALSE(s.hPageBreaks().empty());
    EXPECT_EQ(s.hPageBreaks()[0], 103);
    // The Excel 4 page set-up macro sets margins (inches) and orientation only.
    EXPECT_TRUE(book->executeExcel4Macro(QStringLiteral(
        "PAGE.SETUP(,,0.196850393700787,0.196850393700787,0.196850393700787,0.196850393700787,,,,,2,,,,,,,,,,)")));
    // 0.19685 inches times 72 points is 14.17. The zoom of 50 set earlier must survive the macro,
    // and a macro other than the page set-up is answered with false.
    EXPECT_NEAR(ps.leftMargin, 14.17, 0.01);
    EXPECT_NEAR(ps.bottomMargin, 14.17, 0.01);
    EXPECT_EQ(ps.orientation, xlLandscape);
    EXPECT_EQ(ps.zoom, 50);
    EXPECT_FALSE(book->executeExcel4Macro(QStringLiteral("PRINT()")));
}

TEST(XlModel, ProtectionKeepsOnlyThePasswordHash)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    s.protect(QStringLiteral("secret"), true, true, true);
    EXPECT_TRUE(s.protectContents());
    EXPECT_NE(s.passwordHash(), 0);
    // A wrong password is reported by the return value, not by an exception, and leaves the
    // protection on.
    EXPECT_FALSE(s.unprotect(QStringLiteral("wrong")));
    EXPECT_TRUE(s.protectContents());
    EXPECT_TRUE(s.unprotect(QStringLiteral("secret")));
    EXPECT_FALSE(s.protectContents());
    // Pins the hash to a fixed result for a known text, so a change in the algorithm shows up even
    // though protect and unprotect would still agree with each other.
    EXPECT_EQ(PasswordHash(QStringLiteral("password")), 0x83AF);
}

// The last row and column follow every change of the cells: written, formatted, cleared at the
// edge (back to the next cell inward) and shifted by deleted rows and columns.
TEST(XlModel, LastRowAndColumnFollowTheCells)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    auto bounds = [&] { return std::pair(s.lastRow(), s.lastColumn()); };
    // A sheet without cells answers 0 for both, a value no real row or column has.
    EXPECT_EQ(bounds(), std::pair(0, 0));
    s.range(QStringLiteral("B2")).setValue(1.0);
    s.range(QStringLiteral("E3")).setValue(2.0);
    s.setRowHeight(40, 30); // a row setting holds no cell
    EXPECT_EQ(bounds(), std::pair(3, 5));
    s.range(QStringLiteral("C7:D8")).font().setBold(true);
    // Formatted cells count even without a value: the last row becomes 8, while the last column
    // stays 5 because of E3.
    EXPECT_EQ(bounds(), std::pair(8, 5));
    // Row 8 still holds D8 after C8 is erased, so the bound may only step back once the row is
    // empty. When the last of the four is gone it has to skip the empty rows 4 to 6 and stop at 3.
    for (const auto& [r, c] : {std::pair(7, 3), std::pair(8, 3), std::pair(8, 4), std::pair(7, 4)})
        s.eraseCell(r, c);
    EXPECT_EQ(bounds(), std::pair(3, 5));
    s.eraseCell(3, 5);
    // E3 was both the lowest and the rightmost cell, so erasing it moves both bounds at once, back
    // to B2.
    EXPECT_EQ(bounds(), std::pair(2, 2));
    s.range(QStringLiteral("H10")).setValue(3.0);
    s.range(QStringLiteral("A:C")).deleteEntire(); // B2 goes, H10 becomes E10
    EXPECT_EQ(bounds(), std::pair(10, 5));
    s.range(QStringLiteral("4:20")).deleteEntire();
    EXPECT_EQ(bounds(), std::pair(0, 0));
}

// A formula stays with its cell when columns or rows go, and goes with a cell that is deleted or
// given a value; texts freed that way are used again without mixing cells up.
TEST(XlModel, FormulasStayWithTheirCells)
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    const auto formula = [&](const char* address) { return s.range(QString::fromLatin1(address)).formula(); };
    s.range(QStringLiteral("A1")).setFormula(QStringLiteral("=1+1"), 2.0);
    s.range(QStringLiteral("B1")).setFormula(QStringLiteral("=2+2"), 4.0);
    s.range(QStringLiteral("C1")).setFormula(QStringLiteral("=3+3"), 6.0);
    s.range(QStringLiteral("B3")).setFormula(QStringLiteral("=4+4"), 8.0);
    // Moves the formulas of B1, C1 and B3 to A1, B1 and A3; the one in A1 goes with its column.
    s.columns(QStringLiteral("A")).deleteEntire();
    EXPECT_EQ(formula("A1"), QStringLiteral("=2+2"));
    EXPECT_EQ(formula("B1"), QStringLiteral("=3+3"));
    EXPECT_EQ(formula("C1"), QString());
    // Row 2 is empty, so only the shift matters: the formula in A3 moves up to A2.
    s.rows(2).deleteEntire();
    EXPECT_EQ(formula("A2"), QStringLiteral("=4+4"));
    s.range(QStringLiteral("A1")).setValue(5.0);
    EXPECT_EQ(formula("A1"), QString());
    EXPECT_EQ(s.value(1, 1), QVariant(5.0));
    // With this the texts =1+1, =2+2 and =4+4 have all been given up: by a deleted column, an
    // overwritten cell and a deleted row. The three formulas set next can take their places.
    s.rows(2).deleteEntire();
    s.range(QStringLiteral("D4")).setFormula(QStringLiteral("=5+5"), 10.0);
    s.range(QStringLiteral("E4")).setFormula(QStringLiteral("=6+6"), 12.0);
    s.range(QStringLiteral("F4")).setFormula(QStringLiteral("=7+7"), 14.0);
    // B1 kept its formula all along, so a place reused while still in use would show here as a
    // foreign text.
    EXPECT_EQ(formula("B1"), QStringLiteral("=3+3"));
    EXPECT_EQ(formula("D4"), QStringLiteral("=5+5"));
    EXPECT_EQ(formula("E4"), QStringLiteral("=6+6"));
    EXPECT_EQ(formula("F4"), QStringLiteral("=7+7"));
    s.range(QStringLiteral("E4")).clear();
    EXPECT_EQ(formula("E4"), QString());
    // Clearing E4 must give up only its own formula, not that of the neighbour set right after it.
    EXPECT_EQ(formula("F4"), QStringLiteral("=7+7"));
}
