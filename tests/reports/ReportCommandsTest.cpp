/*
 * Runs CancelYellowSymbols with a fake overview and checks what it asks, clears and refreshes. The
 * command starts from the selected tree node, finds the SPIR above it, and after a Yes sets the
 * Ordered dates of that SPIR's lines to Null. Each test sets the selection, scripts the answer
 * where a question is expected, runs the command and reads SpirSpare back.
 */
#include "ReportDataFixture.h"

#include "platform/ui/TreeView.h"
#include "reports/Reports.h"
#include "support/FakeOverview.h"

namespace quorvel::test {
namespace {

// Two SPIRs sharing part 1, every line printed on an order requisition; the overview shows SPIR 1
// with an equipment and a spare-part line under it.
class CancelYellowSymbolsTest : public ReportDataFixture {
protected:
    void SetUp() override
    {
        ReportDataFixture::SetUp();
        spir(1, QStringLiteral("PO-1"));
        spir(2, QStringLiteral("PO-2"));
        part(1, 1, {"1"});
        part(2, 1, {"1"});
        // SPIR 2 uses part 1 too, with the supplier record 1001 that part() made for it, so a
        // clearing by part instead of by SPIR would show.
        exec("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID) VALUES (2, 1, 1001)");
        exec("UPDATE SpirSpare SET Ordered = '2024-05-01'");
        overview = new FakeOverview;
        overview->tree->Add(QStringLiteral("S1"), QStringLiteral("SR-1 - Pumps"));
        overview->tree->Add(QStringLiteral("S1"), ui::TreeView::tvwChild, QStringLiteral("E10"),
                            QStringLiteral("Pump"));
        overview->tree->Add(QStringLiteral("E10"), ui::TreeView::tvwChild, QStringLiteral("A5"),
                            QStringLiteral("Seal"));
        overview->tree->Add(QStringLiteral("S2"), QStringLiteral("SR-2 - Fans"));
    }
    void TearDown() override { delete overview; }

    // One "SPIRID|SparePartID|Ordered" text per line, in a fixed order; "~" stands for Null.
    QStringList ordered() const
    {
        return rows("SELECT SPIRID, SparePartID, Ordered FROM SpirSpare ORDER BY SPIRID, SparePartID");
    }

    FakeOverview* overview = nullptr;
};

TEST_F(CancelYellowSymbolsTest, ClearsTheDatesOfTheSpirAboveTheSelectedLineOnly)
{
    // A5 lies two levels below S1, so the command has to get past E10 to reach the SPIR.
    overview->select(QStringLiteral("A5"));
    dialogs.expectMsgBox(
        QStringLiteral("Warning, all orderprintdates from Quorvel SR-1 - Pumps will be erased, are you sure ?"),
        ui::vbYesNo | ui::vbQuestion, ui::vbYes);

    CancelYellowSymbols();

    EXPECT_EQ(ordered(), (QStringList{"1|1|~", "1|2|~", "2|1|2024-05-01"}));
    EXPECT_EQ(overview->icons, (QStringList{"updateSparePartIcons", "UpdateSpirIcons 1"}));
    EXPECT_FALSE(overview->cancelPrintDateEnabled);
}

TEST_F(CancelYellowSymbolsTest, NoChangesNothing)
{
    overview->select(QStringLiteral("E10"));
    dialogs.expectMsgBox(
        QStringLiteral("Warning, all orderprintdates from Quorvel SR-1 - Pumps will be erased, are you sure ?"),
        ui::vbYesNo | ui::vbQuestion, ui::vbNo);

    CancelYellowSymbols();

    EXPECT_EQ(ordered(), (QStringList{"1|1|2024-05-01", "1|2|2024-05-01", "2|1|2024-05-01"}));
    EXPECT_TRUE(overview->icons.isEmpty());
    EXPECT_TRUE(overview->cancelPrintDateEnabled);
}

TEST_F(CancelYellowSymbolsTest, WithoutASelectedNodeNothingIsAsked)
{
    overview->tree->setSelectedItem(ui::TreeNode());

    CancelYellowSymbols();

    // No box is scripted here, and all three lines must keep the date from SetUp.
    EXPECT_EQ(count(QStringLiteral("SpirSpare WHERE Ordered IS NULL")), 0);
}

} // namespace
} // namespace quorvel::test
