/*
 * Runs PrintSavingsOverview on a small database and checks the workbook cell by cell: values,
 * formulas, page breaks and print scale. SetUp writes the SPIR, line() adds its spare parts, and
 * print() then runs the report and hands back the workbook, or null when the report ended in a
 * message. The rows must be in the database before print(), which reads them there. The sheet
 * consists of blocks of 35 rows: title and headings in rows 1 to 5, up to 28 lines from row 6,
 * totals in row 34 and the sheet number in row 35.
 */
#include "ReportSheetFixture.h"

#include "reports/Reports.h"
#include "support/ScopedLocale.h"

namespace quorvel::test {
namespace {

// Above 65535, so an id cut to 16 bits anywhere on the way would not find this SPIR.
constexpr qint32 kSpir = 70000;

// SPIR 70000 of supplier company 1 "Maker"; currencies XXA (2 per dollar) and XXB (0.5 per dollar).
class SavingsOverviewSheetTest : public ReportSheetFixture {
protected:
    void SetUp() override
    {
        exec(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('P1', 'Plant')"));
        exec(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) VALUES (1, 'Maker')"));
        exec(QStringLiteral("INSERT INTO Currencie (ISOCODE, EXCHANGERATE) VALUES ('XXA', 2), ('XXB', 0.5)"));
        // A slash and a colon cannot stand in a Windows file name: the first test expects PO-12-A
        // there, while the sheet keeps PO/12:A.
        exec(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, EquipmSuppl, PurchaseOrder, SupplRef, SPIRDescrip) "
                            "VALUES (?, 'P1', 1, 'PO/12:A', 'SR-1', 'Pumps')"),
             {kSpir});
    }

    // A line with its part and supplier record; quantities supplier initial, advisor initial,
    // supplier normal, advisor normal.
    void line(int item, const QVariantList& quantities, const QVariant& price = 10,
              const QString& currency = QStringLiteral("XXA"), const QString& article = QString())
    {
        // The keys are derived from the item number: item 1 gives part 1001 and supplier record
        // 101001. Using an item again without deleting its rows would give the same keys twice.
        const int id = 1000 + item;
        exec(QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, AdvArtNo) VALUES (?, ?, ?)"),
             {id, QStringLiteral("Part %1").arg(item), article.isEmpty() ? QVariant() : QVariant(article)});
        exec(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplPrice, Currency) VALUES (?, ?, ?, ?)"),
             {id + 100000, id, price, currency});
        // The list must hold four entries, as they are read by index without a check. Texts are
        // handed over as they are, so turning a quantity such as 1,5 into a number is left to the
        // report.
        exec(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, SupplInit, AdvInit, "
                            "SupplNorm, AdvNorm) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {kSpir, id, id + 100000, item, quantities[0], quantities[1], quantities[2], quantities[3]});
    }

    std::unique_ptr<xl::Workbook> print(const QString& rate = QString())
    {
        // Only entry 1 is filled. With an empty rate each line is divided by the rate of its own
        // currency; a rate given here replaces that for every line.
        QStringList currency(21);
        currency[1] = rate;
        return shown([&] { PrintSavingsOverview(kSpir, currency); });
    }
};

TEST_F(SavingsOverviewSheetTest, ValuesSavingsAndTotalsOfTheLines)
{
    const QVariant none;
    line(1, {QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("0")});
    line(2, {none, QString(), none, QStringLiteral(" ")});                         // all empty
    line(3, {QStringLiteral("3"), none, none, none}, 10, QStringLiteral("XXB"));    // supplier initial only
    line(4, {QStringLiteral("2"), QStringLiteral("1"), none, none}, QVariant());   // no price
    line(5, {QStringLiteral("1,5"), none, none, none}, 10, QStringLiteral("XXA"), QStringLiteral("00123"));
    ScopedLocale locale(QLocale(QLocale::German, QLocale::Germany));
    auto book = print();
    ASSERT_TRUE(book);
    EXPECT_EQ(fileName(*book), QStringLiteral("Savings_Overview_PO-12-A_20240131154502.xlsx"));
    xl::Worksheet& s = book->worksheet(1);

    const struct {
        const char* cell;
        QVariant value;
        const char* formula;
    } cells[] = {
        {"A1", QStringLiteral("Quorvel SAVINGS OVERVIEW"), ""},
        {"D2", QStringLiteral("PO/12:A"), ""},
        {"D3", QStringLiteral("SR-1"), ""},
        {"D4", QStringLiteral("Pumps"), ""},
        {"J2", QStringLiteral("Maker"), ""},
        {"J3", QStringLiteral("USD"), ""},
        {"A5", QStringLiteral(" Item"), ""},
        {"B6", QStringLiteral("Part 1"), ""},
        // 4 x 10 / 2 and so on; each line by the rate of its own currency.
        {"E6", 20.0, ""},
        {"F6", 5.0, ""},
        {"H6", 30.0, ""},
        {"J6", 0.0, ""},
        {"K6", 15.0, "=E6-F6"},
        {"L6", 30.0, "=H6-J6"},
        {"E7", 0.0, ""},
        {"K7", 0.0, ""},
        {"L7", 0.0, ""},
        {"E8", 60.0, ""},
        {"F8", 0.0, ""},
        {"K8", 60.0, "=E8-F8"},
        {"L8", 0.0, ""},
        // Without a price the values stay empty; the saving counts them as 0.
        {"E9", QVariant(), ""},
        {"K9", 0.0, "=E9-F9"},
        // A quantity in the user's number format; an article number stays text.
        {"E10", 7.5, ""},
        {"D10", QStringLiteral("00123"), ""},
        {"B34", QStringLiteral("Totals:"), ""},
        {"E34", 87.5, "=SUM(E6:E10)"},
        {"K34", 82.5, "=SUM(K6:K10)"},
        {"L34", 30.0, "=SUM(L6:L10)"},
        {"M35", QStringLiteral("Sheet no:   1  of  1"), ""},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.cell);
        const QString address = QString::fromLatin1(c.cell);
        EXPECT_EQ(at(s, address), c.value);
        EXPECT_EQ(formula(s, address), QString::fromLatin1(c.formula));
    }
    EXPECT_EQ(s.range(QStringLiteral("A6")).horizontalAlignment(), xl::xlCenter);
    EXPECT_EQ(s.range(QStringLiteral("E6")).numberFormat(), QStringLiteral("#,##0"));
    // Headings and lines stand in the middle of their rows, clear of the rule between them.
    for (const char* cell : {"A5", "B5", "M5", "A6", "B6", "L6", "A10"})
        EXPECT_EQ(s.range(QString::fromLatin1(cell)).verticalAlignment(), xl::xlCenter) << cell;
    // A break is known by the first row or column behind it: 35 rows and the 13 columns A to M
    // make a page, hence 36 and 14.
    EXPECT_EQ(s.manualHPageBreaks(), std::set<int>{36});
    EXPECT_EQ(s.manualVPageBreaks(), std::set<int>{14});
}

TEST_F(SavingsOverviewSheetTest, ASpirRateDividesEveryLine)
{
    line(1, {QStringLiteral("4"), QStringLiteral("1"), QVariant(), QVariant()}, 10, QStringLiteral("XXA"));
    line(2, {QStringLiteral("4"), QStringLiteral("1"), QVariant(), QVariant()}, 10, QStringLiteral("XXB"));
    auto book = print(QStringLiteral("4"));
    ASSERT_TRUE(book);
    xl::Worksheet& s = book->worksheet(1);
    EXPECT_EQ(at(s, QStringLiteral("E6")), QVariant(10.0));
    EXPECT_EQ(at(s, QStringLiteral("E7")), QVariant(10.0));
    EXPECT_EQ(at(s, QStringLiteral("K7")), QVariant(7.5));
}

TEST_F(SavingsOverviewSheetTest, PagesOf28LinesRepeatTheHeaderAndSumOverAllPages)
{
    const struct {
        int lines;
        int pages;
        int lastLineRow;
    } cases[] = {{0, 1, 5}, {28, 1, 33}, {29, 2, 41}, {57, 3, 76}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        exec(QStringLiteral("DELETE FROM SpirSpare"));
        exec(QStringLiteral("DELETE FROM SpareSuppl"));
        exec(QStringLiteral("DELETE FROM SparePart"));
        for (int i = 1; i <= c.lines; ++i)
            line(i, {QStringLiteral("1"), QVariant(), QVariant(), QVariant()});
        auto book = print();
        ASSERT_TRUE(book);
        xl::Worksheet& s = book->worksheet(1);
        const int n = 35 * c.pages;
        EXPECT_EQ(at(s, QStringLiteral("B%1").arg(n - 1)).toString(), QStringLiteral("Totals:"));
        // One range covers the lines of all pages, repeated headings included. Those are text in
        // this column, and the totals rows of earlier pages must stay empty, or their sums would
        // be counted twice.
        EXPECT_EQ(formula(s, QStringLiteral("E%1").arg(n - 1)), QStringLiteral("=SUM(E6:E%1)").arg(c.lastLineRow));
        EXPECT_EQ(at(s, QStringLiteral("E%1").arg(n - 1)), QVariant(5.0 * c.lines));
        std::set<int> breaks;
        for (int p = 1; p <= c.pages; ++p) {
            breaks.insert(35 * p + 1);
            EXPECT_EQ(at(s, QStringLiteral("M%1").arg(35 * p)).toString(),
                      QStringLiteral("Sheet no:   %1  of  %2").arg(p).arg(c.pages));
            if (p > 1) {
                const int top = 35 * (p - 1);
                EXPECT_EQ(at(s, QStringLiteral("A%1").arg(top + 1)).toString(), QStringLiteral("Quorvel SAVINGS OVERVIEW"));
                EXPECT_EQ(at(s, QStringLiteral("E%1").arg(top + 5)).toString(), QStringLiteral("Supplier Initial"));
                EXPECT_EQ(at(s, QStringLiteral("D%1").arg(top + 2)).toString(), QStringLiteral("PO/12:A"));
                EXPECT_EQ(at(s, QStringLiteral("A%1").arg(top + 6)), QVariant(28.0 * (p - 1) + 1));
                EXPECT_EQ(s.range(QStringLiteral("A%1").arg(top + 6)).horizontalAlignment(), xl::xlCenter);
                EXPECT_EQ(s.range(QStringLiteral("E%1").arg(top + 5)).verticalAlignment(), xl::xlCenter);
                EXPECT_EQ(s.range(QStringLiteral("B%1").arg(top + 6)).verticalAlignment(), xl::xlCenter);
                // The page before keeps its totals row empty.
                EXPECT_FALSE(at(s, QStringLiteral("E%1").arg(top - 1)).isValid());
            }
        }
        EXPECT_EQ(s.manualHPageBreaks(), breaks);
    }
}

// A page block prints on one sheet of paper at the widths LibreOffice Calc prints its columns.
TEST_F(SavingsOverviewSheetTest, APageBlockFitsOneSheetOfPaper)
{
    line(1, {QStringLiteral("1"), QVariant(), QVariant(), QVariant()});
    auto book = print();
    ASSERT_TRUE(book);
    xl::Worksheet& s = book->worksheet(1);
    const xl::PageSetup& setup = s.pageSetup();
    EXPECT_EQ(setup.orientation, xl::xlLandscape);
    double width = 0;
    for (int c = 1; c <= 13; ++c)
        width += s.columnPrintWidth(c);
    double height = 0;
    for (int r = 1; r <= 35; ++r)
        height += s.rowHeight(r);
    // Kept as a fraction, so the 0.02 added below is two percentage points: a block printed at 60
    // % must no longer fit at 62 %.
    const double zoom = setup.zoom / 100.0;
    const double across = 841.89 - setup.leftMargin - setup.rightMargin;
    const double down = 595.28 - setup.topMargin - setup.bottomMargin;
    EXPECT_LE(width * zoom, across);
    EXPECT_LE(height * zoom, down);
    // No smaller than it needs to be.
    EXPECT_TRUE(width * (zoom + 0.02) > across || height * (zoom + 0.02) > down)
        << width << " x " << height << " at " << setup.zoom << " %";
    EXPECT_TRUE(setup.centerHorizontally && setup.centerVertically);
}

TEST_F(SavingsOverviewSheetTest, BadQuantitiesAndRatesEndInOneMessageAndNoWorkbook)
{
    // A quantity or a rate that is no number gives error 13, a rate of zero error 11. An empty
    // rate falls back to the line's currency, so the first case fails on its quantity alone.
    const struct {
        const char* quantity;
        const char* rate;
        const char* message;
    } cases[] = {
        {"2x", "", "13: Type mismatch"},
        {"2", "two", "13: Type mismatch"},
        {"2", "0", "11: Division by zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        exec(QStringLiteral("DELETE FROM SpirSpare"));
        exec(QStringLiteral("DELETE FROM SpareSuppl"));
        exec(QStringLiteral("DELETE FROM SparePart"));
        line(1, {QString::fromLatin1(c.quantity), QVariant(), QVariant(), QVariant()});
        dialogs.expectMsgBox(QString::fromLatin1(c.message), ui::vbCritical, ui::vbOK);
        EXPECT_FALSE(print(QString::fromLatin1(c.rate)));
        dialogs.verify();
    }
}

} // namespace
} // namespace quorvel::test
