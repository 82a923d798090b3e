/*
 * Checks how the lines of a project's SPIRs are added up in dollars and stored in Temp_Report_5
 * under a new print job. The tests fill SPIRs and parts through the fixture, run the calculation
 * or the whole report, then compare the outcome, the stored rows and the PrintID counter. Where
 * the counter starts at 41, a written job becomes 42, while a run that finds nothing or fails
 * leaves 41.
 */
#include "ReportDataFixture.h"

#include "reports/ReportData.h"
#include "support/ScopedLocale.h"

namespace quorvel::test {
namespace {

using TotalSavingsDataTest = ReportDataFixture;

const char* const kRows =
    "SELECT SpirId, PrintJobId, SupplInit, SupplNorm, AdvInit, AdvNorm, SavingsInit FROM Temp_Report_5 ORDER BY SpirId";

TEST_F(TotalSavingsDataTest, AProjectWithoutLinesTakesNoPrintJob)
{
    exec("UPDATE Rec_Config_ID SET PrintID = 41");
    spir(1, QStringLiteral("PO-1"));
    // SPIR 2 lies in project P2, so its part must not count for the current project, whose only
    // SPIR has no lines.
    spir(2, QStringLiteral("PO-2"), 1, QVariant(), QStringLiteral("P2"));
    part(1, 2, {"1", "4", "1", "2"});
    dialogs.expectMsgBox(QStringLiteral("No spareparts that are belonging to a SPIR."), ui::vbInformation, ui::vbOK);

    EXPECT_EQ(WriteTotalSavingsData().outcome, ReportRun::Nothing);
    EXPECT_EQ(printId(), 41);
}

TEST_F(TotalSavingsDataTest, TotalsTheLinesOfEachSpirWithAdviceInDollars)
{
    exec("UPDATE Rec_Config_ID SET PrintID = 41");
    // SPIR 1: initial 4 / advised 2 at 10.00 in 2 per dollar, 3 on order; a line in 0.5 per dollar;
    // a line without currency is left out; a line without order quantity adds no order value.
    spir(1, QStringLiteral("PO-1"));
    // At 2 per dollar a price of 10.00 is 5 dollars, so 4, 6, 2, 1 and 3 pieces make 20, 30, 10, 5
    // and 15. Part 2 costs 2 dollars and adds 2 to the first and fourth sums: 22, 30, 10, 7 and
    // 15.
    part(1, 1, {"1", "4", "6", "2", "1", "3"}, 10.0, QStringLiteral("XXA"));
    part(2, 1, {"1", "1", QVariant(), QVariant(), "1", ""}, 1.0, QStringLiteral("XXB"));
    part(3, 1, {"1", "100", "100", "100", "100", "100"}, 10.0, QVariant());
    // SPIR 2: no advisor initial quantity on any line: no row.
    spir(2, QStringLiteral("PO-2"));
    part(4, 2, {"1", "4", "4", QVariant(), "4", "4"});
    // SPIR 3: an advisor initial quantity of 0 is advice; blank quantities count 0.
    spir(3, QStringLiteral("PO-3"));
    part(5, 3, {"1", "  ", "2", "0", QVariant(), " "}, 1.0, QStringLiteral("XXB"));

    const ReportRun run = WriteTotalSavingsData();

    EXPECT_EQ(run.outcome, ReportRun::Written);
    EXPECT_EQ(run.job, 42);
    EXPECT_EQ(printId(), 42);
    EXPECT_EQ(rows(kRows), (QStringList{"1|42|22|30|10|7|15", "3|42|0|4|0|0|0"}));
}

TEST_F(TotalSavingsDataTest, QuantitiesAreReadInTheUsersNumberFormatAndStoredWithTwoDecimals)
{
    ScopedLocale locale({",", ".", "d-M-yyyy", "H:mm:ss", "EUR"});
    spir(1, QStringLiteral("PO-1"));
    // With a decimal comma, 2,5 / 2 gives 1.25, and 1,255 / 2 gives 0.6275, which is stored as
    // 0.63.
    part(1, 1, {"1", "2,5", QVariant(), "1,255", QVariant(), QVariant()}, 1.0, QStringLiteral("XXA"));

    ASSERT_EQ(WriteTotalSavingsData().outcome, ReportRun::Written);
    EXPECT_DOUBLE_EQ(Scalar(*db, QStringLiteral("SELECT SupplInit FROM Temp_Report_5")).toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(Scalar(*db, QStringLiteral("SELECT AdvInit FROM Temp_Report_5")).toDouble(), 0.63);
}

TEST_F(TotalSavingsDataTest, AQuantityThatIsNoNumberUndoesTheRun)
{
    exec("UPDATE Rec_Config_ID SET PrintID = 41");
    spir(1, QStringLiteral("PO-1"));
    // This SPIR can be totalled, so the empty table at the end shows that a later bad line takes
    // back earlier work too.
    part(1, 1, {"1", "4", "1", "2"});
    spir(2, QStringLiteral("PO-2"));
    part(2, 2, {"1", "four", "1", "2"});
    dialogs.expectMsgBox(QStringLiteral("Error 13 : Type mismatch"), ui::vbCritical, ui::vbOK);

    EXPECT_EQ(WriteTotalSavingsData().outcome, ReportRun::Failed);
    EXPECT_EQ(count(QStringLiteral("Temp_Report_5")), 0);
    EXPECT_EQ(printId(), 41);
}

TEST_F(TotalSavingsDataTest, TheReportRemovesOnlyItsOwnRows)
{
    exec("UPDATE Rec_Config_ID SET PrintID = 41");
    // A row left by job 41 must outlive the report, which clears job 42 but keeps the raised
    // counter.
    exec("INSERT INTO Temp_Report_5 (SpirId, PrintJobId, SupplInit) VALUES (1, 41, 5)");
    spir(1, QStringLiteral("PO-1"));
    part(1, 1, {"1", "4", "1", "2"});

    TotalSpirSavings();

    EXPECT_EQ(printId(), 42);
    EXPECT_EQ(rows("SELECT SpirId, PrintJobId FROM Temp_Report_5"), QStringList{"1|41"});
}

} // namespace
} // namespace quorvel::test
