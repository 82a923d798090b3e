/*
 * Runs the new SPIR and new equipment windows against a real overview and checks that each save
 * reaches its tree. One test walks the whole chain: the menu opens the SPIR window, saving there
 * selects the new SPIR and brings up the equipment window, and saving that selects the equipment
 * below the SPIR. The windows are found through the forms registry and filled through their own
 * fields and buttons. Each step needs the one before it to have succeeded.
 */
#include "app/CApplication.h"
#include "overview/OverviewEquipmentPanel.h"
#include "overview/OverviewSpirPanel.h"
#include "overview/mdiOverview.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "records/EquipmentFirstStep.h"
#include "records/EquipmentUnitsFrame.h"
#include "records/mdiEquipment.h"
#include "records/mdiSpir.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The new SPIR and equipment windows against the real overview: what they save shows in its tree.
TEST(RecordWindowsInOverview, NewSpirAndItsEquipmentAreSelectedInTheTree)
{
    test::TestSession session;
    db::Database& db = *cdata().dbCurrent;
    db.execute(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')"));
    // The first company gets number 1, which the DEFAULTS row below names as the supplier.
    db.execute(QStringLiteral("INSERT INTO COMPANY (Name, FocalPoint) VALUES ('Acme', 'J. Doe')"));
    db.execute(QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany, Currency) VALUES (1, 'EUR')"));
    test::ScriptedDialogs dialogs;
    auto* overview = new mdiOverview;
    cdata().strProjectCode = QStringLiteral("####");
    ui::registerForm(overview);
    overview->show();
    ui::TreeView* tree = overview->SpirTreeView();

    mnuSPIR_Click();
    auto* spir = qobject_cast<mdiSpir*>(ui::findForm(QStringLiteral("mdiSpir")));
    ASSERT_NE(spir, nullptr);
    spir->txtProjectName->setText(QStringLiteral("North Field"));
    spir->txtSupplierRef->setText(QStringLiteral("R1"));
    spir->txtClientEquipmentPurchaseorder->setText(QStringLiteral("12345678a"));
    spir->txtRemarks->setText(QStringLiteral("Ex works"));
    spir->txtOperatingCompany->setText(QStringLiteral("OpCo"));
    spir->txtSpirDescription->setText(QStringLiteral("Pumps"));
    spir->cmdOK->click();
    // The key is S plus the stored number. The query needs no condition, as this SPIR is the
    // single row of the table.
    const QString spirKey =
        QStringLiteral("S") + db.openRecordset(QStringLiteral("SELECT SPIRID FROM SPIR")).field(0).toString();
    ASSERT_TRUE(tree->SelectedItem());
    EXPECT_EQ(tree->SelectedItem().Key(), spirKey);
    EXPECT_TRUE(overview->fraSpir->isVisibleTo(overview));

    // Nothing here opens the equipment window: saving the SPIR did. The cast gives null if it is
    // not there, which the check below stops on.
    auto* equipment = qobject_cast<mdiEquipment*>(ui::findForm(QStringLiteral("mdiEquipment")));
    ASSERT_NE(equipment, nullptr);
    equipment->firstStep->txtEquipModel->setText(QStringLiteral("Pump"));
    equipment->firstStep->txtEquipType->setText(QStringLiteral("P1"));
    equipment->firstStep->txtNumOfUnits->setText(QStringLiteral("1"));
    // The first step has to be confirmed before the units are entered. With one unit, grid row 1
    // takes its tag in column 2.
    equipment->firstStep->cmdOkfirst->click();
    equipment->fraSerialGrid->grdSerialGrid->setTextMatrix(1, 2, QStringLiteral("TAG-1"));
    equipment->fraSerialGrid->cmdOK->click();
    const QString equipKey =
        QStringLiteral("E") + db.openRecordset(QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP")).field(0).toString();
    ASSERT_TRUE(tree->SelectedItem());
    EXPECT_EQ(tree->SelectedItem().Key(), equipKey);
    // Being selected is not enough: the equipment must also hang below the SPIR saved before it.
    EXPECT_EQ(tree->SelectedItem().Parent().Key(), spirKey);
    EXPECT_TRUE(overview->fraEquipment->isVisibleTo(overview));

    // The equipment window is unloaded first, while the overview it works with still exists.
    ui::UnloadForms(QStringLiteral("mdiEquipment"));
    delete overview;
}

} // namespace
} // namespace quorvel
