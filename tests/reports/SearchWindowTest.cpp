#include "reports/SearchFixture.h"
#include "reports/mdiSearch.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"
#include "support/DocumentRecorder.h"
#include "support/FakeOverview.h"

#include <QFileInfo>

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

namespace quorvel::test {
namespace {

// The overview stand-in, whose SPIR build also adds the spare-part lines under their equipment.
class Overview : public FakeOverview {
public:
    // The base is given no key, because a spare-part node cannot be selected before the loop has
    // added it; selection and details follow at the end. That is also why the recorded call ends
    // in an empty key.
    void buildOneSpir(int& spirId, const QString& keyToSelect) override
    {
        FakeOverview::buildOneSpir(spirId, QString());
        db::Recordset lines = cdata().dbCurrent->openRecordset(
            QStringLiteral("SELECT SpareSpirEquipID, SPIREQUIPID FROM SpareSpirEquip ORDER BY 1"));
        for (; !lines.eof(); lines.moveNext()) {
            const QString equipment = QStringLiteral("E") + lines.field(1).toString();
            // The query returns the uses of all SPIRs, and this check keeps those whose equipment
            // has a node: use 503 on equipment 20 of the other project gets none.
            if (tree->FindNode(equipment))
                tree->Add(equipment, ui::TreeView::tvwChild, QStringLiteral("A") + lines.field(0).toString(), {});
        }
        if (!keyToSelect.isEmpty()) {
            tree->setSelectedItem(tree->Node(keyToSelect));
            ShowOverviewDetails();
        }
    }
};

class SearchWindowTest : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        overview = new Overview;
        overview->RefreshTree(true); // SPIRs 1 and 2 of the project, unopened
        // Drops what filling the tree recorded, so that the tests see only the calls the window
        // causes.
        overview->calls.clear();
        mdiSearch::open();
        window = qobject_cast<mdiSearch*>(ui::findForm(QStringLiteral("mdiSearch")));
        ASSERT_TRUE(window);
    }
    void TearDown() override
    {
        // A window that was closed during the test has cleared the QPointer, and deleting null
        // does nothing.
        delete window;
        delete overview;
    }

    // The enabled labels and criteria boxes, by name.
    QStringList enabledCriteria() const
    {
        QStringList names;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if ((qobject_cast<QLabel*>(w) || qobject_cast<ui::TextBox*>(w)) && !w->objectName().isEmpty() &&
                w->isEnabled())
                names << w->objectName();
        }
        names.sort();
        return names;
    }

    void doubleClick(int row)
    {
        window->grdResult->setRow(row);
        window->grdResult_DblClick();
    }

    QPointer<mdiSearch> window;
    QPointer<Overview> overview;
};

TEST_F(SearchWindowTest, OpensInTheKindSpirAndAKindEnablesItsOwnCriteria)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Find (search items linked to Quorvel within one project)"));
    EXPECT_TRUE(window->optSpir->isChecked());
    // The list is exact, so a box of another kind left enabled fails too. Hidden boxes count as
    // well: txtSPIROpSpirNo is enabled here but not visible below.
    EXPECT_EQ(
        enabledCriteria(),
        (QStringList{"lblSPIRDescr", "lblSPIREqSupp", "lblSPIROpSpirNo", "lblSPIRPurchaseOrderNo", "lblSPIRSupplRef",
                     "txtSPIRDescr", "txtSPIREqSupp", "txtSPIROpSpirNo", "txtSPIRPurchaseOrderNo", "txtSPIRSupplRef"}));
    // Needed for the check below: in a window not shown yet no box is visible, so the check would
    // pass whatever the window hides.
    window->show();
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             window->txtSPIROpSpirNo, window->txtSPIRPurchaseOrderNo, window->txtEQUIPOpEqNo, window->txtSPPARTAdvArtNo,
             static_cast<QWidget*>(window->cmbSPPARTMaterialGroup), window->txtSPPARTUserDefined2})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(window->grdResult->Rows(), 1);

    // A click on a disabled box of another frame selects that frame's kind; typed criteria stay.
    window->txtSPIRDescr->setText(QStringLiteral("pump"));
    QTest::mouseClick(window->txtEQUIPTagNo, Qt::LeftButton);
    EXPECT_TRUE(window->optEquipment->isChecked());
    EXPECT_TRUE(window->txtEQUIPTagNo->isEnabled());
    EXPECT_FALSE(window->txtSPIRDescr->isEnabled());
    EXPECT_EQ(window->txtSPIRDescr->Text(), QStringLiteral("pump"));
    window->optSparePart->setChecked(true);
    EXPECT_TRUE(enabledCriteria().contains(QStringLiteral("txtSPPARTDescription")));
    EXPECT_FALSE(enabledCriteria().contains(QStringLiteral("lblEQUIPTagNo")));

    // One window: opening it again brings the open one forward.
    mdiSearch::open();
    EXPECT_EQ(ui::findForm(QStringLiteral("mdiSearch")), window.data());
}

TEST_F(SearchWindowTest, TheMaterialGroupListHoldsTheDescriptionsAndItsTextRestrictsTheSearch)
{
    exec("INSERT INTO Material (GroupCode, Description) VALUES ('ST', 'Stainless steel'), ('NN', NULL), "
         "('BR', 'Brass')");
    exec("UPDATE SparePart SET Material = 'ST' WHERE SparePartID = 1");
    window->FillMaterialGroupCombo();
    QStringList listed;
    for (int i = 0; i < window->cmbSPPARTMaterialGroup->ListCount(); ++i)
        listed << window->cmbSPPARTMaterialGroup->List(i);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{".", "Brass", "Stainless steel"}));

    window->optSparePart->setChecked(true);
    // The typed text need not be a whole entry: stainless finds the group Stainless steel and so
    // part 1 with its three uses, one of them in project P2.
    window->cmbSPPARTMaterialGroup->setEditText(QStringLiteral("stainless"));
    window->cmdFind_Click();
    QStringList keys;
    for (int row = 1; row < window->grdResult->Rows(); ++row)
        keys << window->grdResult->TextMatrix(row, 0);
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"500", "501", "503"}));
}

TEST_F(SearchWindowTest, TheSecondUserFieldIsCaptionedWithTheInstallationsNameOfIt)
{
    // Three states in turn: no row at all, a row with Null, a row with a name. The first two fall
    // back to the standard caption; a stored name gets the colon added.
    exec("DELETE FROM DEFAULTS");
    window->SetUserDefinedLabel2();
    EXPECT_EQ(window->lblSPPARTUserdef2->text(), QStringLiteral("Userdefined2:"));
    exec("INSERT INTO DEFAULTS (UserDefLabel2) VALUES (NULL)");
    window->SetUserDefinedLabel2();
    EXPECT_EQ(window->lblSPPARTUserdef2->text(), QStringLiteral("Userdefined2:"));
    exec("UPDATE DEFAULTS SET UserDefLabel2 = 'Advisor Info'");
    window->SetUserDefinedLabel2();
    EXPECT_EQ(window->lblSPPARTUserdef2->text(), QStringLiteral("Advisor Info:"));
}

TEST_F(SearchWindowTest, DoubleClickSelectsAHitInTheOverview)
{
    // Nothing to read before a search.
    doubleClick(0);
    EXPECT_TRUE(overview->calls.isEmpty());

    window->txtSPIRDescr->setText(QStringLiteral("skid"));
    window->cmdFind_Click();
    ASSERT_EQ(window->grdResult->Rows(), 2);
    doubleClick(1);
    EXPECT_EQ(overview->selectedKey().format(), QStringLiteral("S1"));
    EXPECT_EQ(overview->calls, QStringList{"ShowOverviewDetails S1"});

    // An equipment hit of a SPIR not built yet: the SPIR is built and the unit's equipment shown.
    overview->calls.clear();
    window->optEquipment->setChecked(true);
    window->txtEQUIPTagNo->setText(QStringLiteral("TAG-M"));
    window->cmdFind_Click();
    // The rows are read under the kind of the search that found them, whatever is selected now.
    window->optSpir->setChecked(true);
    doubleClick(1);
    EXPECT_EQ(overview->calls, (QStringList{"buildOneSpir 1 ", "ShowOverviewDetails E12"}));
    EXPECT_EQ(overview->selectedKey().format(), QStringLiteral("E12"));

    // A spare-part line under sub-equipment, once the tree holds it, is selected at once.
    overview->calls.clear();
    window->optSparePart->setChecked(true);
    window->txtSPPARTDescription->setText(QStringLiteral("seal"));
    window->cmdFind_Click();
    // The row is looked up by its key, since the search also lists 500 and 503 and their order is
    // not relied on. Node A501 has existed since SPIR 1 was built above, hence no second build.
    for (int row = 1; row < window->grdResult->Rows(); ++row) {
        if (window->grdResult->TextMatrix(row, 0) == QLatin1String("501"))
            doubleClick(row);
    }
    EXPECT_EQ(overview->selectedKey().format(), QStringLiteral("A501"));
    EXPECT_EQ(overview->calls, QStringList{"ShowOverviewDetails A501"});
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
}

TEST_F(SearchWindowTest, HitsOutsideTheTreeChangeNothing)
{
    // SPIR 3 belongs to another project: it has no node.
    window->txtSPIRDescr->setText(QStringLiteral("elsewhere"));
    window->cmdFind_Click();
    doubleClick(1);
    // An equipment deleted after the search.
    window->optEquipment->setChecked(true);
    window->txtEQUIPTagNo->setText(QStringLiteral("TAG-M"));
    window->cmdFind_Click();
    // Units and uses go before the equipment they belong to. The grid still lists the hit, while
    // the double-click goes by what the database holds now, so not even SPIR 1 is built.
    exec("DELETE FROM SerialSpirEquip WHERE SpirEquipID = 12");
    exec("DELETE FROM SpareSpirEquip WHERE SPIREQUIPID = 12");
    exec("DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 12");
    doubleClick(1);
    EXPECT_TRUE(overview->calls.isEmpty());
    EXPECT_TRUE(overview->selectedKey().isEmpty());
}

TEST_F(SearchWindowTest, ExportWritesTheTableOfTheSelectedKindOnceTheGridHasHits)
{
    DocumentRecorder desktop;
    window->cmdExport_Click();
    EXPECT_TRUE(desktop.files().isEmpty());

    window->txtSPIRDescr->setText(QStringLiteral("skid"));
    window->cmdFind_Click();
    // A double-click goes by the kind that was searched, the export by the kind selected now. The
    // SPIR hit in the grid only lets the export go ahead; the equipment work table is empty at
    // this point.
    window->optEquipment->setChecked(true);
    window->cmdExport_Click();
    ASSERT_EQ(desktop.files().size(), 1);
    EXPECT_TRUE(QFileInfo(desktop.files().first()).fileName().startsWith(QStringLiteral("Search_Result_E")));
}

TEST_F(SearchWindowTest, FindReportsAnErrorAndClosingForgetsTheCriteria)
{
    window->txtSPIRDescr->setText(QStringLiteral("skid"));
    // Without its work table the search fails; the click handler turns the error into a message
    // and lets no exception out.
    exec("DROP TABLE Temp_Report_6");
    dialogs.expectMsgBox(QStringLiteral("Error 3078 : The database engine cannot find the input "
                                        "table or query 'Temp_Report_6'. Make sure it exists and that its name is "
                                        "spelled correctly."),
                         ui::vbCritical, ui::vbOK);
    window->cmdFind_Click();
    dialogs.verify();

    window->cmdCancel_Click();
    // Closing only marks the window for deletion, which Qt carries out from the event loop. None
    // runs here, so the deletion is forced, after which the QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    mdiSearch::open();
    // Stored in the member again, so that TearDown deletes the new window.
    window = qobject_cast<mdiSearch*>(ui::findForm(QStringLiteral("mdiSearch")));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->optSpir->isChecked());
    EXPECT_TRUE(window->txtSPIRDescr->Text().isEmpty());
}

} // namespace
} // namespace quorvel::test
