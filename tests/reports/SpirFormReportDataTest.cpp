#include "SpirFormFixture.h"

#include "app/RecordIdentity.h"
#include "platform/db/Error.h"
#include "reports/PrintJobs.h"
#include "reports/SpirFormReportData.h"
#include "support/ScopedLocale.h"

namespace quorvel::test {
namespace {

using SpirFormReportDataTest = SpirFormFixture;

const char* const kHeaderColumns =
    "SELECT PageNumber, NoUnits1, OrderNo1, EqModel1, EqType1, EqOrderNo1, EqTagNo1, Classif1, "
    "NoUnits2, OrderNo2, EqTagNo2, NoUnits3, EqTagNo3, NoUnits4, EqModel4, OrderNo4, EqTagNo4, Classif4, "
    "NoUnits7, EqModel7 FROM Temp_Report_1 ORDER BY PrintID1";
const char* const kLineColumns =
    "SELECT PageNumber, NoEq1, NoEq2, NoEq3, TotalNo, ItemNo, DrawNo, PosNo, PartDescription, ManufName, "
    "OrigManufName, PartNo, OrigPartNo, UOM, UnitPrice, TotalPrice, Currency, DelivTime, AdvInit, AdvComm, AdvNorm "
    "FROM Temp_Report_2 ORDER BY PrintID2";

TEST_F(SpirFormReportDataTest, LaysOutEquipmentColumnsAndPartLines)
{
    ScopedLocale locale({",", ".", "d-M-yyyy", "H:mm:ss", "EUR"});
    exec("UPDATE Rec_Config_ID SET PrintID = 41");
    equipment(1, QStringLiteral("B-pump"), 3, 0, {QStringLiteral("T-200"), QStringLiteral("T-100")});
    equipment(2, QStringLiteral("A-motor"), 2, 1, {QString(), QStringLiteral("T-300")});
    equipment(3, QStringLiteral("C-fan"), 1);
    part(11, 1, 100, QStringLiteral("XXA"), 4, 10, QStringLiteral("Days"));
    part(12, 2, 8, QStringLiteral("XXB"), 6, 3, QStringLiteral("Weeks"));
    part(13, 3, 5, QVariant(), 1, 1, QStringLiteral("Months"));
    use(2, 11, 2, QStringLiteral("D1"), QStringLiteral("1")); // A-motor: column 1
    use(1, 12, 1, QStringLiteral("D2"), QStringLiteral("7")); // B-pump: column 2, an item on two drawings
    use(1, 12, 1, QStringLiteral("D1"), QStringLiteral("2"));
    use(3, 11, 5, QStringLiteral("D1"), QStringLiteral("1")); // C-fan: column 3 shares the line of column 1
    use(3, 13, 1, QStringLiteral("1"), QStringLiteral("2"));

    EXPECT_EQ(BuildSpirFormReportData(kSpir, QStringLiteral("XXB"), 10, false), 42);
    EXPECT_EQ(rows("SELECT PrintID FROM Rec_Config_ID"), QStringList{"42"});
    EXPECT_EQ(rows(kHeaderColumns),
              QStringList{"1|6|subequipment|A-motor|T-A-motor|O-A-motor|T-300||3| |T-100|1| |0| | | | |0| "});
    EXPECT_EQ(
        rows("SELECT DISTINCT PrintJobID1 FROM Temp_Report_1 UNION SELECT DISTINCT PrintJobID2 FROM Temp_Report_2"),
        QStringList{"42"});
    // 100 at 2 per dollar is 50 dollars, 25 at 0.5 per dollar, 27.5 with 10 % added; four units 110.
    // Prices and quantities are kept in the point form under the user's decimal comma too.
    EXPECT_EQ(rows(kLineColumns), (QStringList{
                                      "1|2|~|5|4|1|D1|1|Part 11|Maker|Orig|M-11|0011|EA|27.5|110|XXB|2|2.5|1|0",
                                      "1|~|1|~|6|2|D1|2|Part 12|Maker|Orig|M-12|0012|EA|8.8|52.8|XXB|3|2.5|1|0",
                                      "1|~|1|~|**|2|D2|7|Part 12|Maker|Orig|M-12|0012|EA|8.8|52.8|XXB|3|**|**|**",
                                      "1|~|~|1|1|3|1|2|Part 13|Maker|Orig|M-13|0013|EA|Err|Err|XXB|4|2.5|1|0",
                                  }));
}

TEST_F(SpirFormReportDataTest, ShortFormMergesAPartsDrawingsIntoOneLine)
{
    equipment(1, QStringLiteral("Pump"), 1);
    part(11, 1);
    use(1, 11, 3, QStringLiteral("D1"), QStringLiteral("1"));
    use(1, 11, 4, QStringLiteral("D2"), QStringLiteral("1"));
    const qint32 job = BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, true);
    ASSERT_GT(job, 0);
    // The parts per unit are those of the use that comes last in drawing order.
    EXPECT_EQ(rows("SELECT NoEq1, TotalNo, DrawNo, PosNo, UnitPrice FROM Temp_Report_2"), QStringList{"4|1|-|-|10"});
}

TEST_F(SpirFormReportDataTest, GroupsOfSevenColumnsAndPagesOfFourteenLines)
{
    // Nine equipment: seven in the first group, two in the second. The first group has 30 lines
    // (three pages), the second 1.
    for (int e = 1; e <= 9; ++e)
        equipment(e, QStringLiteral("M%1").arg(e), 1);
    for (int p = 1; p <= 30; ++p) {
        part(100 + p, p);
        use(1 + (p - 1) % 7, 100 + p, 1);
    }
    part(200, 31);
    use(9, 200, 2);
    use(8, 101, 1); // the item of page 1 again in the second group: "**"
    ASSERT_GT(BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, false), 0);

    EXPECT_EQ(rows("SELECT PageNumber, EqModel1, EqModel7, NoUnits3, EqModel3, OrderNo3 FROM Temp_Report_1 ORDER BY "
                   "PageNumber"),
              (QStringList{"1|M1|M7|1|M3| ", "2|M1|M7|1|M3| ", "3|M1|M7|1|M3| ", "4|M8| |0| | "}));
    EXPECT_EQ(rows("SELECT PageNumber, COUNT(*) FROM Temp_Report_2 GROUP BY PageNumber"),
              (QStringList{"1|14", "2|14", "3|2", "4|2"}));
    EXPECT_EQ(rows("SELECT ItemNo, NoEq1, NoEq2, TotalNo FROM Temp_Report_2 WHERE PageNumber = 4 ORDER BY ItemNo"),
              (QStringList{"1|1|~|**", "31|~|2|1"}));
}

TEST_F(SpirFormReportDataTest, EquipmentWithoutPartsGetsNoColumn)
{
    // After a completed group of seven, a last equipment without parts gives one empty page.
    for (int e = 1; e <= 8; ++e)
        equipment(e, QStringLiteral("M%1").arg(e), 1);
    part(11, 1);
    for (int e = 1; e <= 7; ++e)
        use(e, 11, 1);
    ASSERT_GT(BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, false), 0);
    EXPECT_EQ(rows("SELECT PageNumber, NoUnits1, EqModel1 FROM Temp_Report_1 ORDER BY PageNumber"),
              (QStringList{"1|1|M1", "2|0| "}));

    // A SPIR none of whose equipment has parts: one page, no lines.
    exec("DELETE FROM SPARESPIREQUIP");
    ASSERT_GT(BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, false), 0);
    EXPECT_EQ(rows("SELECT PageNumber, NoUnits1 FROM Temp_Report_1 WHERE PrintJobID1 = 2"), QStringList{"1|0"});
    EXPECT_EQ(count(QStringLiteral("Temp_Report_2 WHERE PrintJobID2 = 2")), 0);
}

TEST_F(SpirFormReportDataTest, AFailedBuildLeavesNoRows)
{
    equipment(1, QStringLiteral("A"), 1);
    equipment(2, QStringLiteral("B"), 1);
    part(11, 1, 10, QVariant());            // unknown price currency: "Err", no failure
    part(12, 2, 10, QStringLiteral("XXA")); // the first known currency meets the unknown report currency
    use(1, 11, 1);
    use(2, 12, 1);
    dialogs.expectMsgBox(QStringLiteral("Unknown currency."), ui::vbInformation, ui::vbOK);
    EXPECT_EQ(BuildSpirFormReportData(kSpir, QStringLiteral("ZZZ"), 0, false), 0);
    dialogs.verify();
    EXPECT_EQ(count(QStringLiteral("Temp_Report_1")) + count(QStringLiteral("Temp_Report_2")), 0);

    // A null the build needs.
    exec("UPDATE SPARESPIREQUIP SET NoPartsEquip = NULL WHERE SPIREQUIPID = 2");
    dialogs.expectMsgBox(QStringLiteral("Error in buildSPIRReport - 94 : Invalid use of Null"), ui::vbCritical,
                         ui::vbOK);
    EXPECT_EQ(BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, false), 0);
    dialogs.verify();
    EXPECT_EQ(count(QStringLiteral("Temp_Report_1")) + count(QStringLiteral("Temp_Report_2")), 0);

    // A work table of an older database without a column the build writes.
    exec("UPDATE SPARESPIREQUIP SET NoPartsEquip = 1");
    exec("ALTER TABLE Temp_Report_2 DROP COLUMN AdvNorm");
    dialogs.expectMsgBox(QStringLiteral("You are currently using an old database, please use a correct database"),
                         ui::vbInformation, ui::vbOK);
    EXPECT_EQ(BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, false), 0);
}

TEST_F(SpirFormReportDataTest, ASpirWithoutEquipmentIsAnError)
{
    dialogs.expectMsgBox(QStringLiteral("Error in buildSPIRReport - 3021 : No current record."), ui::vbCritical,
                         ui::vbOK);
    EXPECT_EQ(BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, false), 0);
}

TEST(SpirFormDelivery, WholeWeeks)
{
    const struct {
        double time;
        const char* unit;
        qint32 weeks;
    } cases[] = {
        {10, "Days", 2},   {14, "Days", 2},   {15, "Days", 3},    {3, "Days", 1},  {0, "Days", 1},
        {2.5, "Weeks", 2}, {3.5, "Weeks", 4}, {1.5, "Months", 6}, {6, "weeks", 6}, {5, "", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeliveryWeeks(c.time, QString::fromLatin1(c.unit)), c.weeks) << c.time << " " << c.unit;
}

TEST_F(SpirFormReportDataTest, PrintJobsAndTheirRows)
{
    // Without a counter row the counter is rebuilt from the work table's highest job.
    exec("DELETE FROM Rec_Config_ID");
    exec("INSERT INTO Temp_Report_1 (PrintJobID1, PageNumber) VALUES (41, 1)");
    EXPECT_EQ(GetNextPrintJobID(), 42);
    EXPECT_EQ(GetNextPrintJobID(), 43);

    for (int job : {42, 43}) {
        exec(QStringLiteral("INSERT INTO Temp_Report_1 (PrintJobID1, PageNumber) VALUES (?, 1)"), {job});
        exec(QStringLiteral("INSERT INTO Temp_Report_2 (PrintJobID2, PageNumber) VALUES (?, 1)"), {job});
        exec(QStringLiteral("INSERT INTO Temp_Report_3 (PrintJobId) VALUES (?)"), {job});
        exec(QStringLiteral("INSERT INTO Temp_Report_4 (PrintJobId) VALUES (?)"), {job});
        exec(QStringLiteral("INSERT INTO Temp_Report_5 (SpirId, PrintJobId) VALUES (1, ?)"), {job});
    }
    DeletePrintJobRows(42);
    EXPECT_EQ(rows("SELECT PrintJobID1 FROM Temp_Report_1"), (QStringList{"41", "43"}));
    EXPECT_EQ(rows("SELECT PrintJobID2 FROM Temp_Report_2"), QStringList{"43"});
    EXPECT_EQ(rows("SELECT PrintJobId FROM Temp_Report_3"), QStringList{"43"});
    EXPECT_EQ(count(QStringLiteral("Temp_Report_4")), 0);
    EXPECT_EQ(rows("SELECT PrintJobId FROM Temp_Report_5"), QStringList{"43"});

    // A failing delete removes nothing.
    exec("DROP TABLE Temp_Report_5");
    dialogs.expectMsgBox(QStringLiteral("3078: ") + quorvel::db::errorText(3078, QStringLiteral("TEMP_REPORT_5")),
                         ui::vbInformation, ui::vbOK);
    DeletePrintJobRows(43);
    EXPECT_EQ(count(QStringLiteral("Temp_Report_1")), 2);

    // A failing counter hands out no job.
    exec("DROP TABLE Rec_Config_ID");
    dialogs.expectMsgBox(QStringLiteral("3078: ") + quorvel::db::errorText(3078, QStringLiteral("REC_CONFIG_ID")),
                         ui::vbInformation, ui::vbOK);
    EXPECT_EQ(GetNextPrintJobID(), 0);
}

} // namespace
} // namespace quorvel::test
