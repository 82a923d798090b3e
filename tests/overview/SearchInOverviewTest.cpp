#include "overview/OverviewFixture.h"

#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "reports/mdiSearch.h"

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
    ASSERT_FALSE(tree->FindNode(lineKey));

    mdiSearch::open();
    QPointer<mdiSearch> search = qobject_cast<mdiSearch*>(ui::findForm(QStringLiteral("mdiSearch")));
    ASSERT_TRUE(search);
    search->optSparePart->setChecked(true);
    search->txtSPPARTDescription->setText(QStringLiteral("impeller"));
    search->cmdFind_Click();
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

} // namespace
} // namespace quorvel::test
