#include "ReportDataFixture.h"

#include "reports/ReportData.h"
#include "support/ScopedLocale.h"

namespace quorvel::test {
namespace {

using ProgressReportDataTest = ReportDataFixture;

const char* const kCounters =
    "SELECT SpirReceived, SpirNotReceived, SpirUnderReview, SpirWithAdvice, SpirWithOrderQty, SpirCompleted, "
    "ItemsReceived, ItemsWithAdvice, ItemsWithOrderQty, ItemsCompleted, SPIRTOTAAL, ITEMSTOTAAL, SpirWithArticle, "
    "SpareWithArticle, PrintJobId, ProjectName FROM Temp_Report_3";
const char* const kSpirRows =
    "SELECT ID, Eqpt_Order_No, Supplier, Comments, PrintJobId, SupplierPurchased, SupplierValue, NoItems "
    "FROM Temp_Report_4 ORDER BY ID";

TEST_F(ProgressReportDataTest, AProjectWithoutSpirsIsToldSoAndLeavesTheTablesEmpty)
{
    spir(1, QStringLiteral("PO-other"), 1, QVariant(), QStringLiteral("P2"));
    exec("INSERT INTO Temp_Report_4 (ID, PrintJobId) VALUES (1, 7)");
    exec("INSERT INTO Temp_Report_3 (PrintJobId) VALUES (7)");
    const int before = printId();
    dialogs.expectMsgBox(QStringLiteral("No SPIR's in the database."), ui::vbInformation, ui::vbOK);

    EXPECT_EQ(WriteProgressReportData().outcome, ReportRun::Nothing);
    EXPECT_EQ(count(QStringLiteral("Temp_Report_3")), 0);
    EXPECT_EQ(count(QStringLiteral("Temp_Report_4")), 0);
    EXPECT_EQ(printId(), before);
}

TEST_F(ProgressReportDataTest, CountsEachSpirInOneStageAndWritesARowPerSpir)
{
    exec("UPDATE Rec_Config_ID SET PrintID = 41");
    // SPIR 1: no equipment, no lines.
    spir(1, QStringLiteral("PO-1"), 1, QStringLiteral("Waiting"));
    // SPIR 2: three lines, two complete (the third has a quantity of spaces); one item has advice.
    spir(2, QStringLiteral("PO-2"));
    equipment(20, 2);
    part(21, 2, {"1", "2", "3", QVariant(), QVariant(), QVariant(), true}, 10.0, QStringLiteral("XXA"), {20},
         QStringLiteral("A-21"));
    part(22, 2, {"1", "2", "3"}, 10.0, QStringLiteral("XXA"), {20}, QStringLiteral("  "));
    part(23, 2, {"1", "  ", "3"}, 10.0, QStringLiteral("XXA"), {20});
    // SPIR 3: every line complete; an item with only SupplNorm and Status true has advice, all items
    // carry an article number.
    spir(3, QStringLiteral("PO-3"));
    equipment(30, 3);
    part(31, 3, {"1", "2", "3", QVariant(), QVariant(), QVariant(), true}, 10.0, QStringLiteral("XXA"), {30},
         QStringLiteral("A-31"));
    // SPIR 4: one line with only SupplNorm: no complete line, so received; its item has advice.
    spir(4, QStringLiteral("PO-4"));
    equipment(40, 4);
    part(41, 4, {QVariant(), QVariant(), "5", QVariant(), QVariant(), QVariant(), true}, 10.0, QStringLiteral("XXA"),
         {40}, QStringLiteral("A-41"));

    const ReportRun run = WriteProgressReportData();

    EXPECT_EQ(run.outcome, ReportRun::Written);
    EXPECT_EQ(run.job, 42);
    EXPECT_EQ(printId(), 42);
    EXPECT_EQ(rows(kCounters), QStringList{"2|0|1|1|0|0|0|3|0|0|4|3|3|3|42|Plant's"});
    EXPECT_EQ(rows(kSpirRows), (QStringList{
                                   "1|PO-1|Maker|Waiting|42|0|0|0",
                                   "2|PO-2|Maker||42|0|20|1",
                                   "3|PO-3|Maker||42|0|10|1",
                                   "4|PO-4|Maker||42|0|0|1",
                               }));
}

TEST_F(ProgressReportDataTest, ValuesThePartsOfTheSpirsOwnSupplierRecordsInDollars)
{
    spir(1, QStringLiteral("PO-1"));
    equipment(10, 1);
    equipment(11, 1);
    // 12 on order at 5.00 in a currency of 2 per dollar: 30.00; initial 4: 10.00. The part is used
    // on both equipment and counts once.
    part(1, 1, {"1", "4", "1", QVariant(), QVariant(), "12", true}, 5.0, QStringLiteral("XXA"), {10, 11});
    // An order quantity that is no number adds nothing; initial 3 at 1.00 in 0.5 per dollar: 6.00.
    part(2, 1, {"1", "3", "1", QVariant(), QVariant(), "many"}, 1.0, QStringLiteral("XXB"), {10});
    // Without price, and without a currency that has a rate: worth nothing, the run goes on.
    part(3, 1, {"1", "3", "1", QVariant(), QVariant(), "2"}, QVariant(), QStringLiteral("XXA"), {10});
    part(4, 1, {"1", "3", "1", QVariant(), QVariant(), "2"}, 7.0, QVariant(), {10});
    // A part of this SPIR quoted by another SPIR's supplier record is not valued here.
    exec("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplPrice, Currency) "
         "VALUES (9001, 1, 99, 1, 1000, 'XXA')");

    ASSERT_EQ(WriteProgressReportData().outcome, ReportRun::Written);
    EXPECT_EQ(rows("SELECT SupplierPurchased, SupplierValue, NoItems FROM Temp_Report_4"), QStringList{"30|16|1"});
}

TEST_F(ProgressReportDataTest, ASpirWithoutSupplierCompanyKeepsItsOwnTexts)
{
    spir(1, QStringLiteral("PO-1"), 1, QStringLiteral("First"));
    equipment(10, 1);
    part(1, 1, {"1", "4", "1"}, 5.0, QStringLiteral("XXA"), {10});
    spir(2, QStringLiteral("PO-2"), QVariant(), QStringLiteral("Second"));
    spir(3, QStringLiteral("PO-3"), QVariant());

    ASSERT_EQ(WriteProgressReportData().outcome, ReportRun::Written);
    EXPECT_EQ(rows(kSpirRows), (QStringList{
                                   "1|PO-1|Maker|First|1|0|10|0",
                                   "2|PO-2||Second|1|0|0|0",
                                   "3|PO-3|||1|0|0|0",
                               }));
}

TEST_F(ProgressReportDataTest, TextsAreStoredAsTypedAndValuesAsNumbersUnderADecimalComma)
{
    ScopedLocale locale({",", ".", "d-M-yyyy", "H:mm:ss", "EUR"});
    exec("UPDATE COMPANY SET Name = 'O''Brien' WHERE COMPANYID = 1");
    spir(1, QStringLiteral("PO'1"), 1, QStringLiteral("It's late"));
    equipment(10, 1);
    part(1, 1, {"1", "3", "1"}, 0.5, QStringLiteral("XXA"), {10});

    ASSERT_EQ(WriteProgressReportData().outcome, ReportRun::Written);
    EXPECT_EQ(rows("SELECT Eqpt_Order_No, Supplier, Comments FROM Temp_Report_4"),
              QStringList{"PO'1|O'Brien|It's late"});
    // 3 at 0.5 in 2 per dollar: 0.75 dollar, stored as a number.
    EXPECT_DOUBLE_EQ(Scalar(*db, QStringLiteral("SELECT SupplierValue FROM Temp_Report_4")).toDouble(), 0.75);
}

TEST_F(ProgressReportDataTest, AFailureWhileWritingUndoesTheRunAndItsPrintJob)
{
    exec("UPDATE Rec_Config_ID SET PrintID = 41");
    spir(1, QStringLiteral("PO-1"));
    spir(2, QStringLiteral("PO-2"));
    equipment(20, 2);
    part(21, 2, {"1", "2", "3"}, 5.0, QStringLiteral("XXZ"), {20});
    dialogs.expectMsgBox(QStringLiteral("Error 11 : Division by zero"), ui::vbCritical, ui::vbOK);

    const ReportRun run = WriteProgressReportData();

    EXPECT_EQ(run.outcome, ReportRun::Failed);
    EXPECT_EQ(count(QStringLiteral("Temp_Report_3")), 0);
    EXPECT_EQ(count(QStringLiteral("Temp_Report_4")), 0);
    EXPECT_EQ(printId(), 41);
}

TEST_F(ProgressReportDataTest, TheReportRemovesItsRowsOnceTheSheetIsBuilt)
{
    exec("UPDATE Rec_Config_ID SET PrintID = 41");
    exec("INSERT INTO Temp_Report_5 (SpirId, PrintJobId) VALUES (1, 41)");
    spir(1, QStringLiteral("PO-1"));

    BuildProgressReportAllSpirs();

    EXPECT_EQ(printId(), 42);
    EXPECT_EQ(count(QStringLiteral("Temp_Report_3")), 0);
    EXPECT_EQ(count(QStringLiteral("Temp_Report_4")), 0);
    EXPECT_EQ(count(QStringLiteral("Temp_Report_5")), 1);
}

} // namespace
} // namespace quorvel::test
