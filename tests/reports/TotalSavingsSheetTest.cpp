/*
 * Prints the total savings sheet from prepared rows of Temp_Report_5 and reads the workbook back
 * cell by cell. The fixture class puts SPIRs and their job rows straight into the tables, so the
 * sheet is tested apart from the calculation that normally fills them. One test walks the page
 * layout at the counts where a page fills up or overflows; the other checks which rows are chosen,
 * their order and the exactness of the sums.
 */
#include "ReportSheetFixture.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "reports/Reports.h"

namespace quorvel::test {
namespace {

constexpr qint32 kJob = 7;

class TotalSavingsSheetTest : public ReportSheetFixture {
protected:
    // Project Q exists beside the current one so that a test can give it a SPIR that the sheet has
    // to leave out.
    void SetUp() override
    {
        // A project code with a quote: it reaches the query bound.
        exec(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('O''P', 'Plant'), ('Q', 'Other')"));
        cdata().strProjectCode = QStringLiteral("O'P");
    }

    // A SPIR of the current project with its row of the job; values B to F.
    void spir(qint32 id, const QVariant& order, const QVariantList& values, qint32 job = kJob,
              const QString& project = QStringLiteral("O'P"))
    {
        exec(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder) VALUES (?, ?, ?)"), {id, project, order});
        exec(QStringLiteral("INSERT INTO Temp_Report_5 (SpirId, PrintJobId, SupplInit, SupplNorm, AdvInit, AdvNorm, "
                            "SavingsInit) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {id, job, values[0], values[1], values[2], values[3], values[4]});
    }

    // Column B gets the SPIR's own number, so a sum over B tells which SPIRs went into it. The
    // order number is padded to three digits because it is sorted as text: PO010 comes after
    // PO002, whereas PO10 would come before PO2.
    void spirs(int count)
    {
        for (int i = 1; i <= count; ++i)
            spir(i, QStringLiteral("PO%1").arg(i, 3, 10, QLatin1Char('0')), {i, 1.25, 2, 3, 4});
    }

    std::unique_ptr<xl::Workbook> print() { return shown([] { PrintTotalSavings(kJob); }); }
};

TEST_F(TotalSavingsSheetTest, PagesOf44CloseWithSubtotalFormulasAndTheLastWithTheTotals)
{
    // An empty job still prints one page. One page holds 44 SPIRs, the 45th opens a second page,
    // and the 89th opens a third because two pages hold 88.
    const struct {
        int spirs;
        int pages;
    } cases[] = {{0, 1}, {44, 1}, {45, 2}, {89, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spirs);
        // The numbering starts at 1 again in each case, so the rows of the case before have to go
        // first.
        exec(QStringLiteral("DELETE FROM Temp_Report_5"));
        exec(QStringLiteral("DELETE FROM SPIR"));
        spirs(c.spirs);
        auto book = print();
        ASSERT_TRUE(book);
        xl::Worksheet& s = book->worksheet(1);
        // A page takes 49 rows: the title in row 1, SPIRs in rows 3 to 46, the sums in row 47 and
        // the footer in row 49. With two pages the last footer is in row 98 and the totals are in
        // row 96.
        const int last = 49 * c.pages;
        EXPECT_EQ(at(s, QStringLiteral("C%1").arg(last)).toString(),
                  QStringLiteral("Page   %1  of  %1").arg(c.pages));
        EXPECT_EQ(at(s, QStringLiteral("A%1").arg(last - 2)).toString(), QStringLiteral(" Totals (US Dollars):"));
        // The totals of all SPIRs as values; B holds 1 + 2 + ... + n.
        EXPECT_EQ(formula(s, QStringLiteral("B%1").arg(last - 2)), QString());
        EXPECT_DOUBLE_EQ(at(s, QStringLiteral("B%1").arg(last - 2)).toDouble(), c.spirs * (c.spirs + 1) / 2.0);
        EXPECT_DOUBLE_EQ(at(s, QStringLiteral("C%1").arg(last - 2)).toDouble(), 1.25 * c.spirs);
        for (int p = 1; p < c.pages; ++p) {
            const int top = 49 * (p - 1);
            EXPECT_EQ(at(s, QStringLiteral("A%1").arg(top + 47)).toString(), QStringLiteral(" SubTotals (US Dollars):"));
            EXPECT_EQ(formula(s, QStringLiteral("B%1").arg(top + 47)),
                      QStringLiteral("=SUM(B%1:B%2)").arg(top + 3).arg(top + 46));
            EXPECT_EQ(formula(s, QStringLiteral("F%1").arg(top + 47)),
                      QStringLiteral("=SUM(F%1:F%2)").arg(top + 3).arg(top + 46));
            // 44 SPIRs of the page, numbered from 44(p - 1) + 1.
            const int first = 44 * (p - 1) + 1;
            // Page 1 gives 44 * 1 + 946 = 990, the sum of 1 to 44; page 2 gives 44 * 45 + 946 =
            // 2926, the sum of 45 to 88.
            EXPECT_DOUBLE_EQ(at(s, QStringLiteral("B%1").arg(top + 47)).toDouble(), 44 * first + 43 * 44 / 2.0);
            EXPECT_EQ(at(s, QStringLiteral("A%1").arg(top + 1)).toString(),
                      QStringLiteral("Total Savings Overview for Quorvels with Advice"));
            EXPECT_EQ(at(s, QStringLiteral("C%1").arg(49 * p)).toString(),
                      QStringLiteral("Page   %1  of  %2").arg(p).arg(c.pages));
        }
        if (c.spirs == 45) {
            // Row 52 is 49 + 3, the first SPIR row of page 2.
            EXPECT_EQ(at(s, QStringLiteral("A52")).toString(), QStringLiteral(" PO045"));
        }
        // A break is expected after the last page as well: one page gives {50}, two give {50, 99}.
        std::set<int> breaks;
        for (int p = 1; p <= c.pages; ++p)
            breaks.insert(49 * p + 1);
        EXPECT_EQ(s.manualHPageBreaks(), breaks);
        EXPECT_EQ(s.manualVPageBreaks(), std::set<int>{8});
    }
}

TEST_F(TotalSavingsSheetTest, RowsOfTheJobAndProjectByPurchaseOrderWithExactTotals)
{
    // The SPIRs go in out of order, so the sorted rows below cannot come from the order of
    // insertion.
    spir(1, QStringLiteral("PO-B"), {0.5, 1.5, QVariant(), 0, 0});
    spir(2, QStringLiteral("PO-A"), {0.5, 1.5, 7, 0, 0});
    spir(3, QVariant(), {0.25, 0, 0, 0, 0});
    // SPIR 4 belongs to the next job and SPIR 5 to the other project. Their values of 100 would
    // stand out in every total if either slipped in.
    spir(4, QStringLiteral("PO-C"), {100, 100, 100, 100, 100}, kJob + 1);
    spir(5, QStringLiteral("PO-D"), {100, 100, 100, 100, 100}, kJob, QStringLiteral("Q"));
    auto book = print();
    ASSERT_TRUE(book);
    EXPECT_EQ(fileName(*book), QStringLiteral("Total_Savings_20240131154502.xlsx"));
    xl::Worksheet& s = book->worksheet(1);

    // A SPIR without a purchase order sorts first and shows only the leading space that is put
    // before every order number.
    EXPECT_EQ(at(s, QStringLiteral("A3")).toString(), QStringLiteral(" "));
    EXPECT_EQ(at(s, QStringLiteral("A4")).toString(), QStringLiteral(" PO-A"));
    EXPECT_EQ(at(s, QStringLiteral("A5")).toString(), QStringLiteral(" PO-B"));
    EXPECT_EQ(at(s, QStringLiteral("A6")).toString(), QString());
    // A Null value leaves its cell empty and adds nothing.
    EXPECT_TRUE(at(s, QStringLiteral("D5")).isNull());
    EXPECT_DOUBLE_EQ(at(s, QStringLiteral("D4")).toDouble(), 7);
    // Sums are exact; only the number format rounds what is shown.
    EXPECT_DOUBLE_EQ(at(s, QStringLiteral("B47")).toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(at(s, QStringLiteral("C47")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(at(s, QStringLiteral("D47")).toDouble(), 7);
    EXPECT_EQ(s.range(QStringLiteral("B47")).numberFormat(), QStringLiteral("#,##0"));
    // This holds only while Now() still gives the time at which the sheet was printed, so the
    // clock must stand still during the test.
    EXPECT_EQ(at(s, QStringLiteral("A49")).toString(),
              QString(QStringLiteral(" Date Printed:  ") + runtime::CStr(QVariant(runtime::Now()))));
    EXPECT_EQ(at(s, QStringLiteral("F49")).toString(), QStringLiteral("All currencies are in US Dollar"));
}

} // namespace
} // namespace quorvel::test
