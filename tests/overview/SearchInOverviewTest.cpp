/*
 * Drives the search form against an open overview and checks where a double-clicked hit lands in
 * the tree and panels. Both tests open the form, choose a kind of search, fill in one text and run
 * the find, then pick the single hit in the result grid. The first covers a hit whose node has yet
 * to be built, the second a hit on an existing node while the SPIR panel holds unsaved text. The
 * form is found again through the forms registry and deleted by the test.
 */
#include "overview/OverviewFixture.h"

#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "reports/mdiSearch.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"

#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>

namespace quorvel::test {
namespace {

using SearchInOverviewTest = OverviewFixture;

TEST_F(SearchInOverviewTest, AHitUnderSubEquipmentOfAnUnopenedSpirIsBuiltAndShown)
{
    // Item 7 (part 4) stands on sub-equipment 12 of SPIR 1, whose node has not been opened.
    db->execute("INSERT INTO SpareSuppl (SpareSupplID, SparePartID) VALUES (40, 4)");
    db->execute("UPDATE SpirSpare SET SupplierID = 40 WHERE SparePartID = 4");
    db->execute("UPDATE SPIREQUIP SET NumberUnits = 1");
    db->execute("UPDATE SPARESPIREQUIP SET NoPartsEquip = 1");
    const QString lineKey =
        QStringLiteral("A") +
        db->openRecordset("SELECT SpareSpirEquipID FROM SPARESPIREQUIP WHERE SparePartID = 4").field(0).toString();
    // Without this precondition the test could pass on a node that was there already, and would
    // show nothing about building it.
    ASSERT_FALSE(tree->FindNode(lineKey));

    mdiSearch::open();
    // The QPointer turns null if the form is destroyed on the way, so the delete at the end does
    // no harm then.
    QPointer<mdiSearch> search = qobject_cast<mdiSearch*>(ui::findForm(QStringLiteral("mdiSearch")));
    ASSERT_TRUE(search);
    search->optSparePart->setChecked(true);
    search->txtSPPARTDescription->setText(QStringLiteral("impeller"));
    search->cmdFind_Click();
    // Two rows are row 0 plus one hit, so row 1 below is the hit.
    ASSERT_EQ(search->grdResult->Rows(), 2);
    search->grdResult->setRow(1);
    search->grdResult_DblClick();

    const ui::TreeNode selected = tree->SelectedItem();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected.Key(), lineKey);
    EXPECT_EQ(selected.Parent().Key(), QStringLiteral("E12"));
    EXPECT_TRUE(overview->fraSpPart->isVisible());
    EXPECT_FALSE(overview->fraEquipment->isVisible());
    delete search;
}

// A hit already in the tree is shown over the panel's unsaved changes only once they are settled;
// changes the check refuses (SPIR 1 lacks its required fields) stay, and so does their node's selection.
TEST_F(SearchInOverviewTest, AHitInTheTreeAsksToKeepThePanelChanges)
{
    // The order matters: No drops the edit and leaves a clean panel for the next round, whereas
    // Yes ends with NEW still unsaved in it.
    const struct {
        int answer;
        const char* selected;
        const char* shownRef;
    } cases[] = {{ui::vbNo, "S2", "R2"}, {ui::vbYes, "S1", "NEW"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        click("S1");
        overview->fraSpir->txtSupplierRef->setText("NEW");
        mdiSearch::open();
        QPointer<mdiSearch> search = qobject_cast<mdiSearch*>(ui::findForm(QStringLiteral("mdiSearch")));
        ASSERT_TRUE(search);
        search->optSpir->setChecked(true);
        search->txtSPIRDescr->setText(QStringLiteral("Empty"));
        search->cmdFind_Click();
        ASSERT_EQ(search->grdResult->Rows(), 2);
        search->grdResult->setRow(1);
        {
            // The answers must be scripted before the double-click, which raises the boxes. Yes
            // brings a second box, because the attempted save is refused.
            ScriptedDialogs dialogs;
            dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, c.answer);
            if (c.answer == ui::vbYes)
                dialogs.expectMsgBox("The following field(s) are required or incorrect: \nFocal point name\n"
                                     "Equipment supplier\nCompany\nProjectname\n"
                                     "Client Equipment Purchase Order\n",
                                     ui::vbInformation, ui::vbOK);
            search->grdResult_DblClick();
        }
        delete search;
        EXPECT_EQ(tree->SelectedItem().Key(), c.selected);
        EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), c.shownRef);
        // Zero for both answers: No discards the text, and Yes fails the check before anything is
        // stored.
        EXPECT_EQ(test::CountRows(*db, "SPIR WHERE SupplRef = 'NEW'"), 0);
    }
}

} // namespace
} // namespace quorvel::test
