/*
 * Runs two report commands on a small project and checks cells of the sheet each one shows, then
 * that its Temp_Report rows are gone. The data goes in through the fixture's helpers, the command
 * writes a workbook, the recorder notes its file, and shownSheet() opens that file again for
 * reading.
 */
#include "ReportDataFixture.h"

#include "platform/xl/Workbook.h"
#include "reports/Reports.h"

namespace quorvel::test {
namespace {

// The report commands from the project's data to the sheet they show, and their work rows gone after.
class ReportSheetsFromDataTest : public ReportDataFixture {
protected:
    // EXPECT is used because a function that returns a value cannot use ASSERT; null comes back
    // when nothing was shown, so callers assert the book before reading it.
    std::unique_ptr<xl::Workbook> shownSheet()
    {
        EXPECT_EQ(desktop.files().size(), 1);
        return desktop.files().isEmpty() ? nullptr : xl::Workbook::Open(desktop.files().front());
    }
};

TEST_F(ReportSheetsFromDataTest, TheProgressReportShowsTheSpirsOfTheProject)
{
    spir(1, QStringLiteral("PO-2"), 1, QStringLiteral("Waiting"));
    spir(2, QStringLiteral("PO-1"));
    equipment(20, 2);
    part(21, 2, {"1", "2", "3", QVariant(), QVariant(), "4"}, 10.0, QStringLiteral("XXA"), {20});
    spir(3, QStringLiteral("PO-other"), 1, QVariant(), QStringLiteral("P2"));

    BuildProgressReportAllSpirs();

    auto book = shownSheet();
    ASSERT_TRUE(book);
    xl::Worksheet& s = book->worksheet(1);
    // SPIR 3 belongs to P2, so two are counted. PO-1 comes first in the rows below although its
    // SPIR has the higher id.
    EXPECT_EQ(s.range(QStringLiteral("F12")).value(), QVariant(2.0));
    EXPECT_EQ(s.range(QStringLiteral("B17")).value(), QVariant(QStringLiteral("PO-1")));
    EXPECT_EQ(s.range(QStringLiteral("D17")).value(), QVariant(QStringLiteral("Maker")));
    // 2 initial and 4 ordered at 10.00 in 2 per dollar.
    EXPECT_EQ(s.range(QStringLiteral("K17")).value(), QVariant(10.0));
    EXPECT_EQ(s.range(QStringLiteral("M17")).value(), QVariant(20.0));
    EXPECT_EQ(s.range(QStringLiteral("B18")).value(), QVariant(QStringLiteral("PO-2")));
    EXPECT_EQ(s.range(QStringLiteral("G18")).value(), QVariant(QStringLiteral(" Waiting")));
    EXPECT_EQ(s.range(QStringLiteral("H48")).value(), QVariant(QStringLiteral("  Project: Plant's")));
    EXPECT_EQ(count(QStringLiteral("Temp_Report_3")), 0);
    EXPECT_EQ(count(QStringLiteral("Temp_Report_4")), 0);
}

TEST_F(ReportSheetsFromDataTest, TheTotalSavingsShowTheSpirsWithAdvice)
{
    spir(1, QStringLiteral("PO-1"));
    part(1, 1, {"1", "4", "6", "2", "1", "3"}, 10.0, QStringLiteral("XXA"));
    spir(2, QStringLiteral("PO-2"));
    // advInit is Null and advNorm repeats supplNorm, 4; this SPIR is to get no row, so A4 stays
    // empty.
    part(2, 2, {"1", "4", "4", QVariant(), "4", "4"});

    TotalSpirSavings();

    auto book = shownSheet();
    ASSERT_TRUE(book);
    xl::Worksheet& s = book->worksheet(1);
    EXPECT_EQ(s.range(QStringLiteral("A3")).value(), QVariant(QStringLiteral(" PO-1")));
    EXPECT_EQ(s.range(QStringLiteral("A4")).value().toString(), QString());
    // One unit costs 10 / 2 = 5 dollars. supplInit 4, supplNorm 6, advInit 2 and advNorm 1 give
    // 20, 30, 10 and 5 in B to E; B47 and F47 repeat row 3, since one SPIR is listed.
    const struct {
        const char* cell;
        double value;
    } values[] = {{"B3", 20}, {"C3", 30}, {"D3", 10}, {"E3", 5}, {"F3", 15}, {"B47", 20}, {"F47", 15}};
    for (const auto& v : values)
        EXPECT_EQ(s.range(QString::fromLatin1(v.cell)).value(), QVariant(v.value)) << v.cell;
    EXPECT_EQ(count(QStringLiteral("Temp_Report_5")), 0);
}

} // namespace
} // namespace quorvel::test
