/*
 * Tests the progress report sheet by writing rows for print job 1 straight into the two report
 * tables, printing, and reading the workbook back. The row of Temp_Report_3 supplies the counters
 * at the top, the rows of Temp_Report_4 the order lines, and Project the budget and the logo.
 * counters() has to come before print(), since a run without that row ends in an error. Order
 * lines start at row 17 and the totals block follows them, so its place moves with the number of
 * orders; page n ends with row 43 * n + 5.
 */
#include "ReportSheetFixture.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "reports/Reports.h"

#include <QImage>

namespace quorvel::test {
namespace {

class ProgressReportSheetTest : public ReportSheetFixture {
protected:
    void SetUp() override
    {
        // The apostrophes, doubled here for SQL, must reach the sheet singly, as in the project
        // line of H48.
        exec(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('P''1', 'Plant ''A''')"));
        cdata().strProjectCode = QStringLiteral("P'1");
    }

    // The values follow the column order of the INSERT below, not the order on the sheet: the
    // eighth, 1234, is SpareWithArticle and appears in M6.
    void counters(const QVariantList& values = {1, 2, 3, 4, 5, 6, 20, 1234, 7, 8, 9, 10, 34})
    {
        exec(QStringLiteral("INSERT INTO Temp_Report_3 (SpirNotReceived, SpirReceived, SpirUnderReview, SpirWithAdvice, "
                            "SpirWithOrderQty, SpirCompleted, SPIRTOTAAL, SpareWithArticle, ItemsReceived, "
                            "ItemsWithAdvice, ItemsWithOrderQty, ItemsCompleted, ITEMSTOTAAL, ProjectName, PrintJobId) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Plant ''A''', 1)"),
             values);
    }

    // On the sheet value ends up in column K and purchased in column M; the number of items is
    // fixed at 3.
    void order(const QVariant& number, const QVariant& supplier, const QVariant& comment, double value, double purchased)
    {
        exec(QStringLiteral("INSERT INTO Temp_Report_4 (Eqpt_Order_No, Supplier, NoItems, Comments, SupplierValue, "
                            "SupplierPurchased, PrintJobId) VALUES (?, ?, 3, ?, ?, ?, 1)"),
             {number, supplier, comment, value, purchased});
    }

    void orders(int count)
    {
        // Zero padding makes the text order equal the numeric one. The values i and 2i add up to
        // n(n + 1) / 2 and n(n + 1), which the totals are checked against.
        for (int i = 1; i <= count; ++i)
            order(QStringLiteral("PO%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Maker"), QVariant(), i, 2 * i);
    }

    std::unique_ptr<xl::Workbook> print() { return shown([] { PrintProgressReport(1); }); }
};

TEST_F(ProgressReportSheetTest, CountersHeadingsAndOrderLines)
{
    counters({1, 2, 3, 4, 5, 6, 20, 1234, 7, 8, 9, QVariant(), 34});
    // Inserted in the reverse of the expected order, so that the sort by supplier shows. The
    // leading zeros would be lost if the order number were stored as a number.
    order(QStringLiteral("0042"), QStringLiteral("Zeta"), QStringLiteral("Under review"), 1500.4, 0);
    order(QStringLiteral("0042"), QStringLiteral("Alpha"), QVariant(), 10, 20);
    auto book = print();
    ASSERT_TRUE(book);
    EXPECT_EQ(fileName(*book), QStringLiteral("Progress_Report_20240131154502.xlsx"));
    xl::Worksheet& s = book->worksheet(1);

    // Numbers are compared as doubles, and an empty QVariant stands for an empty cell. K19 is
    // 1500.4 + 10 and M20 is 0 + 20. The project has no budget here, so J21 and M22 stay empty.
    const struct {
        const char* cell;
        QVariant value;
    } cells[] = {
        {"A1", QString(QString(28, QLatin1Char(' ')) + QStringLiteral("Quorvel Progress Report"))},
        {"C5", QStringLiteral("SPIRs for Review")},
        {"J5", QStringLiteral("Items for Review")},
        {"C6", QStringLiteral("SPIRs not yet received")},
        {"E6", QStringLiteral(":")},
        {"F6", 1.0},
        {"F12", 20.0},
        {"C12", QStringLiteral("Total SPIRs to be received")},
        {"J6", QStringLiteral("Items with article code")},
        {"M6", 1234.0},
        {"M7", QVariant()},
        {"J11", QStringLiteral("Items completed")},
        {"L11", QStringLiteral(":")},
        {"M11", QVariant()}, // a Null counter
        {"M12", 34.0},
        {"B16", QStringLiteral("Eqpt. Purch. Order No.")},
        {"G16", QStringLiteral(" Comments")},
        {"M15", QStringLiteral("Spares pur-")},
        // Same order number: by supplier; the number stays text.
        {"B17", QStringLiteral("0042")},
        {"D17", QStringLiteral("Alpha")},
        {"G17", QStringLiteral(" ")},
        {"D18", QStringLiteral("Zeta")},
        {"G18", QStringLiteral(" Under review")},
        {"F18", 3.0},
        {"K18", 1500.4},
        {"J19", QStringLiteral("Total Initial Spare Parts quoted USD:")},
        {"K19", 1510.4},
        {"M20", 20.0},
        {"J22", QStringLiteral("No budget information available")},
        {"J21", QVariant()},
        {"M22", QVariant()},
        {"N48", QStringLiteral("Page 1 of 1")},
        {"H48", QStringLiteral("  Project: Plant 'A'")},
        {"A48", QString(QStringLiteral("Date exported: ") + runtime::CStr(QVariant(runtime::Now())))},
        {"K2", QString(QString(27, QLatin1Char(' ')) + QStringLiteral("Company Logo"))},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(at(s, QString::fromLatin1(c.cell)), c.value);
    }
    EXPECT_EQ(formula(s, QStringLiteral("K19")), QStringLiteral("=SUM(K17:K18)"));
    EXPECT_EQ(formula(s, QStringLiteral("M20")), QStringLiteral("=SUM(M17:M18)"));
    EXPECT_EQ(s.range(QStringLiteral("M6")).numberFormat(), QStringLiteral("#,##0"));
    EXPECT_EQ(s.range(QStringLiteral("B16")).font().underline(), xl::xlUnderlineStyleSingle);
    EXPECT_EQ(s.manualHPageBreaks(), std::set<int>{49});
    EXPECT_EQ(s.manualVPageBreaks(), std::set<int>{15});
}

TEST_F(ProgressReportSheetTest, OrderLinesOverPagesAndTheTotalsBlock)
{
    // Page 1 has rows 17 to 47 for 31 lines, and the totals block takes four rows. With 27 orders
    // it fills 44 to 47; with 28 it would run into the footer row 48, so it moves whole to row 51,
    // below the two heading rows of page 2. Page 2 has rows 51 to 90 for 40 lines, so 67 orders
    // still leave room (87 to 90) and 68 send the block to row 94.
    const struct {
        int orders;
        int totalsRow;
        int pages;
        // The heading has "Purch." when only the totals go to page 2 and "Purch" when order lines
        // do; the cases pin both.
        const char* laterHeading; // B of the second page's heading lines
    } cases[] = {
        {27, 44, 1, ""},
        {28, 51, 2, "Eqpt. Purch. Order No."},
        {31, 51, 2, "Eqpt. Purch. Order No."},
        {32, 52, 2, "Eqpt. Purch Order No."},
        {67, 87, 2, "Eqpt. Purch Order No."},
        {68, 94, 3, "Eqpt. Purch Order No."},
    };
    counters();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orders);
        exec(QStringLiteral("DELETE FROM Temp_Report_4"));
        orders(c.orders);
        auto book = print();
        ASSERT_TRUE(book);
        xl::Worksheet& s = book->worksheet(1);
        const int t = c.totalsRow;
        EXPECT_EQ(at(s, QStringLiteral("J%1").arg(t)).toString(), QStringLiteral("Total Initial Spare Parts quoted USD:"));
        // The sum also runs over the heading rows between pages, such as K49; SUM skips text in a
        // range.
        EXPECT_EQ(formula(s, QStringLiteral("K%1").arg(t)), QStringLiteral("=SUM(K17:K%1)").arg(t - 1));
        EXPECT_EQ(formula(s, QStringLiteral("M%1").arg(t + 1)), QStringLiteral("=SUM(M17:M%1)").arg(t - 1));
        EXPECT_EQ(at(s, QStringLiteral("K%1").arg(t)), QVariant(c.orders * (c.orders + 1) / 2.0));
        EXPECT_EQ(at(s, QStringLiteral("M%1").arg(t + 1)), QVariant(double(c.orders * (c.orders + 1))));
        EXPECT_EQ(at(s, QStringLiteral("N%1").arg(43 * c.pages + 5)).toString(),
                  QStringLiteral("Page %1 of %1").arg(c.pages));
        if (c.pages > 1) {
            EXPECT_EQ(at(s, QStringLiteral("B50")).toString(), QString::fromLatin1(c.laterHeading));
            EXPECT_EQ(at(s, QStringLiteral("K49")).toString(), QStringLiteral("Init. Spares"));
        }
        // The last order line: 31 on page 1, then 40 a page.
        const int lastLine = c.orders <= 31 ? 16 + c.orders : c.orders <= 71 ? 51 + c.orders - 32 : 0;
        if (lastLine) {
            EXPECT_EQ(at(s, QStringLiteral("B%1").arg(lastLine)).toString(),
                      QStringLiteral("PO%1").arg(c.orders, 3, 10, QLatin1Char('0')));
        }
        std::set<int> breaks;
        // Each break lies just below a footer row: 49, 92 and 135.
        for (int p = 1; p <= c.pages; ++p)
            breaks.insert(43 * p + 6);
        EXPECT_EQ(s.manualHPageBreaks(), breaks);
    }
}

TEST_F(ProgressReportSheetTest, BudgetAndWhatRemainsOfIt)
{
    exec(QStringLiteral("UPDATE Project SET Budget = 5000 WHERE ProjectCode = 'P''1'"));
    counters();
    order(QStringLiteral("A"), QStringLiteral("Maker"), QVariant(), 100, 1200.25);
    // Purchases come to 5200.25, so a budget of 5000 leaves -200.25: overspending shows as a
    // negative number.
    order(QStringLiteral("B"), QStringLiteral("Maker"), QVariant(), 100, 4000);
    auto book = print();
    ASSERT_TRUE(book);
    xl::Worksheet& s = book->worksheet(1);
    EXPECT_EQ(at(s, QStringLiteral("J21")).toString(), QStringLiteral("Spare parts budget USD:"));
    EXPECT_EQ(at(s, QStringLiteral("M21")), QVariant(5000.0));
    EXPECT_EQ(at(s, QStringLiteral("J22")).toString(), QStringLiteral("Remaining budget USD:"));
    EXPECT_EQ(formula(s, QStringLiteral("M22")), QStringLiteral("=M21-M20"));
    EXPECT_EQ(at(s, QStringLiteral("M22")), QVariant(-200.25));
}

TEST_F(ProgressReportSheetTest, AnEmptyTableTotalsZeroWithoutFormulas)
{
    counters();
    auto book = print();
    ASSERT_TRUE(book);
    xl::Worksheet& s = book->worksheet(1);
    EXPECT_EQ(at(s, QStringLiteral("J17")).toString(), QStringLiteral("Total Initial Spare Parts quoted USD:"));
    EXPECT_EQ(at(s, QStringLiteral("K17")), QVariant(0.0));
    // With no lines the totals sit in row 17 itself, where the usual pattern, SUM(K17:K16), would
    // take in its own cell; a plain 0 is expected instead.
    EXPECT_EQ(formula(s, QStringLiteral("K17")), QString());
    EXPECT_EQ(at(s, QStringLiteral("M18")), QVariant(0.0));
    EXPECT_EQ(formula(s, QStringLiteral("M18")), QString());
}

TEST_F(ProgressReportSheetTest, WithoutCountersNoSheetIsLeftAndTheErrorIsShown)
{
    orders(2);
    dialogs.expectMsgBox(QStringLiteral("3021: No current record."), ui::vbCritical, ui::vbOK);
    EXPECT_FALSE(print());
}

TEST_F(ProgressReportSheetTest, TheProjectLogoOrItsPlaceholderInTheLogoBox)
{
    // 200 by 60 points: 40 high first, then no wider than 110.
    QImage logo(200, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // 72 dots per inch make one pixel one point.
    logo.setDotsPerMeterX(qRound(72 / 0.0254));
    logo.setDotsPerMeterY(qRound(72 / 0.0254));
    const QString logoPath = session.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(logoPath));
    counters();
    // A project without a logo path gives 27 blanks, a path without a file 28.
    const struct {
        QVariant path;
        int blanks; // before the placeholder; 0: the picture
    } cases[] = {{QVariant(), 27}, {session.filePath(QStringLiteral("missing.png")), 28}, {logoPath, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blanks);
        exec(QStringLiteral("UPDATE Project SET LOGO = ?"), {c.path});
        auto book = print();
        ASSERT_TRUE(book);
        xl::Worksheet& s = book->worksheet(1);
        if (c.blanks) {
            EXPECT_EQ(at(s, QStringLiteral("K2")).toString(),
                      QString(QString(c.blanks, QLatin1Char(' ')) + QStringLiteral("Company Logo")));
            EXPECT_TRUE(s.pictures().empty());
            continue;
        }
        EXPECT_FALSE(at(s, QStringLiteral("K2")).isValid());
        ASSERT_EQ(s.pictures().size(), 1u);
        const xl::Picture& p = s.pictures().front();
        // At 40 high the logo would be 133.3 wide, so the width limit decides: 110 * 60 / 200 =
        // 33.
        EXPECT_NEAR(p.width, 110, 0.05);
        EXPECT_NEAR(p.height, 33, 0.05);
        // The picture is centred in this box both ways, with half a point of tolerance.
        const xl::Range box = s.range(QStringLiteral("K1:N3"));
        EXPECT_NEAR(s.pictureLeft(p), box.left() + (box.width() - p.width) / 2, 0.5);
        EXPECT_NEAR(s.pictureTop(p), box.top() + (box.height() - p.height) / 2, 0.5);
    }
}

} // namespace
} // namespace quorvel::test
