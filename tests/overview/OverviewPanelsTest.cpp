#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OverviewWindow.h"
#include "app/mdiMainForm.h"
#include "overview/OverviewEquipmentPanel.h"
#include "overview/OverviewFieldChecks.h"
#include "overview/OverviewRegistration.h"
#include "overview/OverviewSparePartPanel.h"
#include "overview/OverviewSpirPanel.h"
#include "overview/OverviewStore.h"
#include "overview/frmPopUpMenu.h"
#include "overview/mdiOverview.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "records/EquipmentFirstStep.h"
#include "records/EquipmentUnitsFrame.h"
#include "records/RecordsRegistration.h"
#include "records/mdiEquipment.h"
#include "support/HeldWriteLock.h"
#include "support/Keyboard.h"
#include "support/MainWindowClicks.h"
#include "support/ModalBoxes.h"
#include "support/Queries.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"
#include "support/WholeControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace quorvel;

namespace {

TEST(OverviewPanelRules, PurchaseOrder)
{
    const QString minimum = "Enter the Client Equipment Purchase Order no. (min. 5 characters)\n"
                            "If several SPIRs have the same Purchase Order no., the no. should read:\n"
                            "e.g. 12345678a, 12345678b, 12345678c etc.\n";
    const QString illegal = "Purchase Order contains illegal characters\n";
    const struct {
        const char* po;
        QString fault;
    } cases[] = {
        {"", "Client Equipment Purchase Order\n"},
        {"1234", minimum},
        {"12-34", minimum},
        {"12-345", ""},
        {"ab c12", ""},
        {"12345/", illegal},
        {"12345\"", illegal},
        {"12345`", illegal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PurchaseOrderFault(QString::fromUtf8(c.po)), c.fault) << c.po;
}

TEST(OverviewPanelRules, NumbersTypedIntoThePanel)
{
    EXPECT_TRUE(PartsPerUnitFaulty(""));
    EXPECT_TRUE(PartsPerUnitFaulty("0"));
    EXPECT_TRUE(PartsPerUnitFaulty("-2"));
    EXPECT_TRUE(PartsPerUnitFaulty("abc"));
    EXPECT_FALSE(PartsPerUnitFaulty("2x"));

    EXPECT_EQ(WholeNumber(" 12 "), 12);
    EXPECT_EQ(WholeNumber("-3"), -3);
    for (const char* bad : {"", "1.5", "2x", "1e3", "99999999999", "3 4", "0x10"})
        EXPECT_FALSE(WholeNumber(bad).has_value()) << bad;

    EXPECT_EQ(MaterialGroupCode("AB12 - Bolts"), "AB12");
    EXPECT_EQ(MaterialGroupCode("Bolts"), "");
}

// Project P1 with SPIR 1 (history row, supplier Acme id 3 of two companies named Acme, main equipment
// 10 with three units and sub-equipment 12, spare-part line 1 on equipment 10) and SPIR 2 without a
// history row, with equipment 20 and a unit of its own.
class OverviewPanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = cdata().dbCurrent;
        db->execute("INSERT INTO Project (ProjectCode, ProjectName, Operating) VALUES ('P1', 'Plant', 'OpCo')");
        db->execute("INSERT INTO COMPANY (COMPANYID, Name, FocalPoint) VALUES (1, 'Acme', 'John'), "
                    "(2, 'Beta', 'Mary'), (3, 'Acme', 'Ann')");
        db->execute("INSERT INTO ObjectType (ObjType, ObjText) VALUES ('PMP', 'Pump')");
        db->execute("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip, EquipmSuppl, FocalPointSuppl, "
                    "PurchaseOrder, LastRevision, SubmitDateSuppl) VALUES "
                    "(1, 'P1', 'R1', 'Pump skid', 3, 'Jane', 'PO-12345', NULL, NULL), "
                    "(2, 'P1', 'R2', 'Fans', 2, 'Bob', 'PO-99999', '1.00', '2024-03-05')");
        db->execute("INSERT INTO HistSpir (SPIRID, Hist_Project, Hist_Oper_Company, Hist_Plant, Hist_Plant_No) "
                    "VALUES (1, 'Proj X', 'Oper Y', 'North', '7')");
        db->execute("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, EquipManuf, "
                    "NumberUnits, ObjectType, BulkIndicator) VALUES "
                    "(10, 1, 10, 'P-100', ' A ', 2, 2, 'PMP', NULL), (12, 1, 10, 'Motor', 'M1', 1, 1, 'XX', 0), "
                    "(20, 2, 20, 'F-1', 'T', 1, 1, NULL, 0)");
        db->execute("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber, ParentID) VALUES "
                    "(1, 10, 'S2', 'B-2', NULL), (2, 10, 'S1', 'A-1', NULL), (3, 10, 'S3', 'C-3', NULL), "
                    "(4, 12, 'M-a', 'MB-1', 1), (5, 12, 'M-b', 'MA-1', 2), (6, 20, 'F', 'FAN-1', NULL)");
        db->execute("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactClean, ManufactOrderNo, "
                    "Measure, Dimension) VALUES (1, 'Seal', 'SKF', 'SKF', '123', 'EA', NULL), "
                    "(2, 'Ring', 'Old Name', 'OLDNAME', '9', 'EA', '10 mm')");
        db->execute("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                    "SupplPrice, Currency, SupplDelivTime, LeadTimeType) VALUES "
                    "(20, 1, 1, 2, 'S-1', 12.5, 'EUR', 4, 'weeks'), (21, 2, 1, 1, 'S-2', 0.5, NULL, NULL, NULL)");
        db->execute("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) VALUES (1, 1, 20, 100), "
                    "(1, 2, 21, 101)");
        db->execute("INSERT INTO SPARESPIREQUIP (SpareSpirEquipID, SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, "
                    "PosNo) VALUES (1, 10, 1, 2, 'D1', '3'), (2, 10, 2, 1, 'D2', '4')");
        overview = new mdiOverview;
        cdata().strProjectCode = "P1";
        overview->show();
        tree = overview->SpirTreeView();
    }
    void TearDown() override { delete overview; }

    void click(const QString& key)
    {
        ui::TreeNode node = tree->Node(key.startsWith('S') ? key : key == "E20" ? QString("S2") : QString("S1"));
        node.setExpanded(true);
        if (key.startsWith('A') || key == "E12")
            tree->Node("E10").setExpanded(true);
        tree->Node(key).EnsureVisible();
        tree->setSelectedItem(tree->Node(key));
        overview->SpirTreeView_Click();
    }
    QVariant scalar(const QString& sql) const { return test::Scalar(*db, sql); }
    // The keys of the node's children, in key order.
    QStringList childKeys(const QString& key) const
    {
        QStringList keys;
        for (ui::TreeNode n = tree->Node(key).Child(); n; n = n.Next())
            keys << n.Key();
        keys.sort();
        return keys;
    }
    QStringList unitTags() const
    {
        QStringList tags;
        for (int row = 1; row < overview->fraEquipment->grdEquipSerNumbers->Rows(); ++row)
            tags << overview->fraEquipment->grdEquipSerNumbers->TextMatrix(row, 2);
        return tags;
    }
    // Saves as the window's callers do: a saved panel is no longer changed.
    bool save(const QString& key)
    {
        bool ok = true;
        overview->SaveOverviewDetails(key, ok);
        if (ok)
            overview->bDirty = false;
        return ok;
    }
    // The equipment window opened by the overview's button on SPIR 1, filled in for the pump "Pump - P1".
    mdiEquipment* addEquipmentToSpir1()
    {
        click("S1");
        overview->cmdAddEquipment->click();
        auto* equipment = qobject_cast<mdiEquipment*>(ui::findForm("mdiEquipment"));
        if (equipment) {
            equipment->firstStep->txtEquipModel->setText("Pump");
            equipment->firstStep->txtEquipType->setText("P1");
            equipment->firstStep->txtNumOfUnits->setText("1");
        }
        return equipment;
    }
    // SPIR 1's panel holds changes the field check refuses while the action runs: one question, and the
    // changes stay in the panel, on their node.
    void refuseSpirChangesDuring(const std::function<void()>& action)
    {
        overview->fraSpir->txtSupplierRef->setText("NEW");
        overview->fraSpir->txtSpirDescription->setText("");
        {
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
            dialogs.expectMsgBox("The following field(s) are required or incorrect: \nSPIR description\n",
                                 ui::vbInformation, ui::vbOK);
            action();
        }
        EXPECT_EQ(tree->SelectedItem().Key(), "S1");
        EXPECT_TRUE(overview->fraSpir->isVisibleTo(overview));
        EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), "NEW");
        EXPECT_TRUE(overview->bDirty);
    }
    // The same while the equipment window stores the pump. The pump's node key.
    QString refuseSpirChangesWhile(const std::function<void()>& store)
    {
        refuseSpirChangesDuring(store);
        ui::UnloadForms("mdiEquipment");
        const QString key = "E" + scalar("SELECT SPIREQUIPID FROM SPIREQUIP WHERE EquipModel = 'Pump'").toString();
        EXPECT_TRUE(tree->FindNode(key));
        return key;
    }
    static void selectCompany(ui::ComboBox* combo, int companyId)
    {
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->ItemData(i) == companyId)
                combo->setListIndex(i);
    }

    test::TestSession session;
    std::shared_ptr<db::Database> db;
    QPointer<mdiOverview> overview;
    ui::TreeView* tree = nullptr;
};

TEST_F(OverviewPanelsTest, SpirPanelShowsTheStoredSpir)
{
    click("S1");
    EXPECT_EQ(overview->windowTitle(), "Overview - SPIR");
    EXPECT_TRUE(overview->fraSpir->isVisibleTo(overview));
    EXPECT_FALSE(overview->fraEquipment->isVisibleTo(overview));
    EXPECT_EQ(overview->fraProject->txtProjectName->Text(), "Proj X");
    EXPECT_EQ(overview->fraProject->txtOperatingCompany->Text(), "Oper Y");
    EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), "R1");
    EXPECT_EQ(overview->fraSpir->txtSpirDescription->Text(), "Pump skid");
    // The supplier is the company with the stored id, not the first of that name.
    EXPECT_EQ(overview->fraSpir->cmbEquipSupp->ItemData(overview->fraSpir->cmbEquipSupp->ListIndex()), 3);
    EXPECT_EQ(overview->fraSpir->cmbFocalPoint->Text(), "Jane");
    EXPECT_EQ(overview->fraSpir->txtPlant->Text(), "North");
    EXPECT_EQ(overview->fraSpir->txtPlantNo->Text(), "7");
    EXPECT_EQ(overview->fraSpir->txtRemarks->Text(), "");
    EXPECT_EQ(overview->fraSpir->lblLastRevision->text(), ""); // Null revision
    EXPECT_EQ(overview->fraSpir->lblRevisionDate->text(), " ");
    EXPECT_EQ(overview->fraSpir->txtClientPurchaseordernumber->Text(), "PO-12345");
    EXPECT_FALSE(overview->bDirty);

    // A SPIR without a history row shows the first project; a supplier that is gone selects nothing.
    db->execute("DELETE FROM HistSpir");
    db->execute("UPDATE SPIR SET EquipmSuppl = NULL WHERE SPIRID = 2");
    click("S2");
    EXPECT_EQ(overview->fraProject->txtProjectName->Text(), "");
    EXPECT_EQ(overview->fraSpir->txtPlant->Text(), "");
    EXPECT_EQ(overview->fraSpir->cmbEquipSupp->ListIndex(), -1);
    EXPECT_EQ(overview->fraSpir->lblLastRevision->text(), "1.00");
    EXPECT_EQ(overview->fraSpir->lblRevisionDate->text(),
              " " + runtime::Format(QVariant(QDate(2024, 3, 5)), "Short Date"));
    db->execute("INSERT INTO HistSpir (SPIRID, Hist_Project) VALUES (2, NULL)");
    overview->ShowOverviewDetails();
    // The first project row, whatever its code.
    EXPECT_EQ(overview->fraProject->txtProjectName->Text(), scalar("SELECT ProjectName FROM Project").toString());
}

// What the company editor and the duplicate-tag list ask of the panels.
TEST_F(OverviewPanelsTest, OtherWindowsSetTheSuppliersContactAndTheBulkBox)
{
    click("S1"); // supplier 3, contact Jane
    OverviewWindow& window = *overview;
    window.showSavedContact(2, "Someone else");
    EXPECT_EQ(overview->fraSpir->cmbFocalPoint->Text(), "Jane");
    window.showSavedContact(3, "Ann B");
    EXPECT_EQ(overview->fraSpir->cmbFocalPoint->Text(), "Ann B");

    overview->bDirty = false; // the editor stored the contact already
    click("E10");
    window.checkBulkItem();
    EXPECT_TRUE(overview->fraEquipment->chkBulkItem->isChecked());
}

TEST_F(OverviewPanelsTest, EquipmentPanelShowsUnitsAndRepairsTheirNumber)
{
    click("E10");
    EXPECT_EQ(overview->windowTitle(), "Overview - Equipment");
    EXPECT_EQ(overview->fraEquipment->title(), "Equipment");
    EXPECT_EQ(overview->fraEquipment->txtEquipModel->Text(), "P-100");
    EXPECT_EQ(overview->fraEquipment->txtEquipType->Text(), "A");
    EXPECT_EQ(overview->fraEquipment->cmbEquipManuf->Text(), "Beta");
    EXPECT_FALSE(overview->fraEquipment->chkBulkItem->isChecked());
    EXPECT_EQ(overview->fraEquipment->lblObjectType->text(), "PMP - Pump");
    EXPECT_EQ(unitTags(), (QStringList{"A-1", "B-2", "C-3"}));
    EXPECT_EQ(overview->fraEquipment->grdEquipSerNumbers->TextMatrix(1, 0), "2");
    EXPECT_EQ(overview->fraEquipment->txtEquipNumber->Text(), "3");
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 10").toInt(), 3);
    EXPECT_TRUE(overview->fraEquipment->cmdAddSerial->isVisibleTo(overview));
    EXPECT_TRUE(overview->fraEquipment->cmdDeleteSerial->isEnabled());
    EXPECT_FALSE(overview->fraEquipment->txtTotSubUnits->isVisibleTo(overview));
    EXPECT_FALSE(overview->bDirty);

    // Sub-equipment: its own number per parent unit, the units in total, the parent tags shaded.
    click("E12");
    EXPECT_EQ(overview->fraEquipment->title(), "Sub Equipment");
    EXPECT_EQ(overview->fraEquipment->LabelNrOfUnits->text(), "No of &sub units per main eqpt:");
    EXPECT_EQ(overview->fraEquipment->txtEquipNumber->Text(), "1");
    EXPECT_EQ(overview->fraEquipment->txtTotSubUnits->Text(), "2");
    EXPECT_EQ(overview->fraEquipment->lblObjectType->text(), "XX");
    EXPECT_EQ(overview->fraEquipment->cmbEquipManuf->ItemData(overview->fraEquipment->cmbEquipManuf->ListIndex()), 1);
    EXPECT_FALSE(overview->fraEquipment->cmdAddSerial->isVisibleTo(overview));
    EXPECT_EQ(overview->fraEquipment->grdEquipSerNumbers->TextMatrix(1, 4), "A-1");
    overview->fraEquipment->grdEquipSerNumbers->setRow(1);
    overview->fraEquipment->grdEquipSerNumbers->setCol(4);
    EXPECT_EQ(overview->fraEquipment->grdEquipSerNumbers->CellBackColor(), QColor(212, 208, 200));
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 12").toInt(), 1);
}

TEST_F(OverviewPanelsTest, SparePartPanelShowsLineAndSupplierRecord)
{
    click("A2");
    EXPECT_EQ(overview->fraSpPart->lblDimension->text(), "10 mm");
    click("A1");
    EXPECT_EQ(overview->windowTitle(), "Overview - Spare part");
    EXPECT_EQ(overview->fraSpPart->txtSPPartPerUnit->Text(), "2");
    EXPECT_EQ(overview->fraSpPart->txtSPDrawNo->Text(), "D1");
    EXPECT_EQ(overview->fraSpPart->txtSPPosNo->Text(), "3");
    EXPECT_EQ(overview->fraSpPart->txtURLTechSpec->Text(), "");
    EXPECT_EQ(overview->fraSpPart->lblSpDescription->text(), "Seal");
    EXPECT_EQ(overview->fraSpPart->lblSPOrgManuName->text(), "SKF");
    EXPECT_EQ(overview->fraSpPart->lblUnitsofMes->text(), "EACH");
    EXPECT_EQ(overview->fraSpPart->lblDimension->text(), ""); // not the previous part's
    EXPECT_EQ(overview->fraSpPart->lblSpUnitPrice->text(), QString("12") + QLocale().decimalPoint() + "50");
    EXPECT_EQ(overview->fraSpPart->lblSPEquipManuName->text(), "Beta");
    EXPECT_EQ(overview->fraSpPart->lblSpDeliveryTime->text(), "4");
    EXPECT_EQ(overview->fraSpPart->lblDeliveTimeType->text(), "weeks");
    EXPECT_EQ(overview->fraSpPart->lblCurrency->text(), "EUR");
    EXPECT_EQ(overview->fraSpPart->lblUserDef4->text(), "Extra parts info:");
    click("A2");
    EXPECT_EQ(overview->fraSpPart->lblSpUnitPrice->text(), QString(QLocale().decimalPoint()) + "50");
    EXPECT_EQ(overview->fraSpPart->lblCurrency->text(), "");
}

// At the window's load size a line whose supplier and manufacturer have names of 20 characters (of
// the widest letter) shows them whole, without scrolling the panel, in an English and a German locale.
TEST_F(OverviewPanelsTest, TheSparePartPanelShowsLongNamesWithoutScrolling)
{
    const QString supplier(20, QLatin1Char('W'));
    db->execute("UPDATE COMPANY SET Name = ? WHERE COMPANYID = 2", {supplier});
    db->execute("UPDATE SparePart SET Manufact = 'HYDRAULIK WERKE GMBH' WHERE SparePartID = 1");
    auto* scroll = overview->findChild<QScrollArea*>("panelScroll");
    ASSERT_TRUE(scroll);
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const test::ScopedLocale scoped(locale);
        click("S1");
        click("A1");
        QApplication::processEvents();
        EXPECT_EQ(overview->fraSpPart->lblSPEquipManuName->text(), supplier);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        for (const QLabel* name : {overview->fraSpPart->lblSPEquipManuName, overview->fraSpPart->lblSPOrgManuName})
            EXPECT_GE(name->width(), name->sizeHint().width()) << name->objectName().toStdString();
    }
}

// The price window, opened from the spare-part editor on the shown line, saves the SPIR's price: the
// panel shows it at once; unsaved changes of the panel are settled first.
TEST_F(OverviewPanelsTest, LineShowsThePriceSavedInThePriceWindow)
{
    // The price is typed and shown in the user's number format ("7.25").
    test::ScopedLocale locale{QLocale::c()};
    const struct {
        bool edited;
        QString price;
    } cases[] = {{false, "61"}, {true, "7.25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price.toStdString());
        click("A1");
        overview->cmdEditSparePart->click();
        QWidget* editor = ui::findForm("mdiSparePart");
        ASSERT_TRUE(editor);
        editor->findChild<QPushButton*>("cmdEdit")->click();
        QWidget* priceWindow = ui::findForm("mdiChangeSparePrice");
        ASSERT_TRUE(priceWindow);
        priceWindow->findChild<ui::TextBox*>("txtSpirSparePrice")->setText(c.price);
        test::ScriptedDialogs dialogs;
        if (c.edited) {
            overview->fraSpPart->txtSPPosNo->setText("9");
            dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbNo);
        }
        priceWindow->findChild<QPushButton*>("cmdOK")->click();
        ui::UnloadForms("mdiSparePart");
        EXPECT_EQ(overview->fraSpPart->lblSpUnitPrice->text(),
                  runtime::Format(c.price.toDouble(), QStringLiteral(".00")));
        EXPECT_EQ(overview->fraSpPart->txtSPPosNo->Text(), "3");
        EXPECT_FALSE(overview->bDirty);
    }
}

TEST_F(OverviewPanelsTest, SavingTheSpirPanel)
{
    click("S2");
    overview->fraSpir->txtSupplierRef->setText("R'9");
    overview->fraSpir->txtSpirDescription->setText("Fans 2");
    overview->fraProject->txtProjectName->setText("O'Brien");
    overview->fraProject->txtOperatingCompany->setText("Op");
    overview->fraSpir->txtPlantNo->setText("12");
    selectCompany(overview->fraSpir->cmbEquipSupp, 3); // the second Acme
    overview->fraSpir->cmbFocalPoint->setText("Ann B");
    EXPECT_TRUE(overview->bDirty);
    ASSERT_TRUE(save("S2"));
    const db::Recordset spir = db->openRecordset("SELECT * FROM SPIR WHERE SPIRID = 2");
    EXPECT_EQ(spir.field("SupplRef").toString(), "R'9");
    EXPECT_EQ(spir.field("SPIRDescrip").toString(), "Fans 2");
    EXPECT_EQ(spir.field("EquipmSuppl").toInt(), 3);
    EXPECT_EQ(spir.field("FocalPointSuppl").toString(), "Ann B");
    // The missing history row is made, dated today, and takes the plant number of the same save.
    const db::Recordset hist = db->openRecordset("SELECT * FROM HistSpir WHERE SPIRID = 2");
    ASSERT_FALSE(hist.eof());
    EXPECT_EQ(hist.field("Hist_Project").toString(), "O'Brien");
    EXPECT_EQ(hist.field("dDate").toDate(), QDate::currentDate());
    EXPECT_EQ(hist.field("Hist_Plant_No").toString(), "12");
    EXPECT_TRUE(hist.field("Hist_Plant").isNull());
    EXPECT_EQ(tree->Node("S2").Text(), "R'9 - Fans 2");

    // An emptied plant leaves the stored one.
    click("S1");
    overview->fraSpir->txtPlant->setText("");
    overview->fraSpir->txtPlantNo->setText("8");
    ASSERT_TRUE(save("S1"));
    EXPECT_EQ(scalar("SELECT Hist_Plant FROM HistSpir WHERE SPIRID = 1").toString(), "North");
    EXPECT_EQ(scalar("SELECT Hist_Plant_No FROM HistSpir WHERE SPIRID = 1").toString(), "8");
}

TEST_F(OverviewPanelsTest, SavingTheEquipmentPanelWithItsUnits)
{
    click("E10");
    overview->fraEquipment->txtEquipModel->setText("P-101");
    overview->fraEquipment->txtEquipType->setText("B");
    overview->fraEquipment->chkBulkItem->setChecked(false);
    selectCompany(overview->fraEquipment->cmbEquipManuf, 3);
    overview->fraEquipment->grdEquipSerNumbers->setTextMatrix(1, 1, " ");
    overview->fraEquipment->grdEquipSerNumbers->setTextMatrix(2, 2, "B-22 ");
    ASSERT_TRUE(save("E10"));
    const db::Recordset equip = db->openRecordset("SELECT * FROM SPIREQUIP WHERE SPIREQUIPID = 10");
    EXPECT_EQ(equip.field("EquipModel").toString(), "P-101");
    EXPECT_EQ(equip.field("EquipType").toString(), "B");
    EXPECT_EQ(equip.field("EquipManuf").toInt(), 3);
    EXPECT_EQ(equip.field("NumberUnits").toInt(), 3);
    EXPECT_EQ(equip.field("BulkIndicator").toInt(), 0);
    EXPECT_EQ(scalar("SELECT SerialNumber FROM SerialSpirEquip WHERE SerialID = 2").toString(), "-");
    EXPECT_EQ(scalar("SELECT TAGNumber FROM SerialSpirEquip WHERE SerialID = 1").toString(), "B-22");
    EXPECT_EQ(tree->Node("E10").Text(), "P-101 - B");

    // A unit count that is no whole number stores the number of unit rows.
    overview->fraEquipment->txtEquipNumber->setText("");
    ASSERT_TRUE(save("E10"));
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 10").toInt(), 3);
}

TEST_F(OverviewPanelsTest, RefilledCompanyListsFindTheSelectionByIdOnly)
{
    click("E10"); // manufacturer Beta (id 2)
    click("S1");  // supplier: the second Acme (id 3)
    db->execute("UPDATE SPIR SET EquipmSuppl = 1 WHERE SPIRID = 1");
    db->execute("DELETE FROM COMPANY WHERE COMPANYID = 3");
    db->execute("INSERT INTO COMPANY (COMPANYID, Name) VALUES (5, 'Delta')");
    overview->bDirty = false;
    test::ScriptedDialogs dialogs;
    // Same number of companies, so the old index would now point at another company.
    dialogs.expectMsgBox("Previous supplier Acme not found.. please reselect", ui::vbExclamation, ui::vbOK);
    overview->refillComboBoxes();
    EXPECT_EQ(overview->fraSpir->cmbEquipSupp->ListIndex(), -1);
    EXPECT_TRUE(overview->bDirty);
}

TEST_F(OverviewPanelsTest, SavingTheSparePartLine)
{
    click("A2");
    overview->fraSpPart->txtSPPartPerUnit->setText("5");
    overview->fraSpPart->txtSPDrawNo->setText("D'9");
    overview->fraSpPart->txtURLTechManual->setText("manual.pdf");
    overview->fraSpPart->lblSPOrgManuName->setText("New Name GmbH");
    ASSERT_TRUE(save("A2"));
    const db::Recordset line = db->openRecordset("SELECT * FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 2");
    EXPECT_EQ(line.field("NoPartsEquip").toInt(), 5);
    EXPECT_EQ(line.field("DrawNo").toString(), "D'9");
    EXPECT_EQ(line.field("URLTechManual").toString(), "manual.pdf");
    EXPECT_EQ(scalar("SELECT Manufact FROM SparePart WHERE SparePartID = 2").toString(), "New Name GmbH");
    EXPECT_EQ(scalar("SELECT ManufactClean FROM SparePart WHERE SparePartID = 2").toString(), "NEWNAMEGMBH");
    EXPECT_EQ(tree->Node("A2").Text(), "101 - Ring");
}

TEST_F(OverviewPanelsTest, RefusedSaveWritesNothingAndKeepsTheEdits)
{
    // The database refuses the part's material group: the line and the history row go back too.
    click("A1");
    overview->fraSpPart->txtSPPartPerUnit->setText("7");
    overview->fraProject->txtProjectName->setText("Changed");
    overview->fraSpPart->cmbMaterialGroup->AddItem("ZZ - Unknown group");
    overview->fraSpPart->cmbMaterialGroup->setListIndex(0);
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("An error ocurred while updating the database, please try again", ui::vbInformation,
                             ui::vbOK);
        EXPECT_FALSE(save("A1"));
    }
    EXPECT_EQ(scalar("SELECT NoPartsEquip FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1").toInt(), 2);
    EXPECT_EQ(scalar("SELECT Hist_Project FROM HistSpir WHERE SPIRID = 1").toString(), "Proj X");
    EXPECT_TRUE(overview->bDirty);

    // Leaving the node asks, the save is refused again, and the tree stays on the edited node.
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        dialogs.expectMsgBox("An error ocurred while updating the database, please try again", ui::vbInformation,
                             ui::vbOK);
        tree->setSelectedItem(tree->Node("S1"));
        overview->SpirTreeView_Click();
    }
    EXPECT_EQ(tree->SelectedItem().Key(), "A1");
    EXPECT_EQ(overview->fraSpPart->txtSPPartPerUnit->Text(), "7");
    EXPECT_TRUE(overview->bDirty);

    // Closing keeps the window open while the changes cannot be saved.
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        dialogs.expectMsgBox("An error ocurred while updating the database, please try again", ui::vbInformation,
                             ui::vbOK);
        QCloseEvent event;
        QCoreApplication::sendEvent(overview, &event);
        EXPECT_FALSE(event.isAccepted());
    }
    EXPECT_EQ(scalar("SELECT NoPartsEquip FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1").toInt(), 2);

    // A supplier deleted since the list was filled: nothing of the SPIR save stays.
    overview->bDirty = false;
    db->execute("INSERT INTO COMPANY (COMPANYID, Name) VALUES (4, 'Gone')");
    click("S1");
    db->execute("DELETE FROM COMPANY WHERE COMPANYID = 4");
    selectCompany(overview->fraSpir->cmbEquipSupp, 4);
    overview->fraSpir->txtSupplierRef->setText("NEW");
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("An error ocurred while updating the database, please try again", ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(save("S1"));
    EXPECT_EQ(scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = 1").toString(), "R1");
}

// Opening an unbuilt node while the panel's changes are refused: they stay on their node, and the
// opened node shows its children all the same.
TEST_F(OverviewPanelsTest, NodeOpenedWhileTheSaveIsRefusedShowsItsChildren)
{
    click("S1");
    ui::TreeNode equipment = tree->Node("E10");
    ASSERT_EQ(childKeys("E10"), QStringList{"dummyE10"});
    refuseSpirChangesDuring([&] { equipment.setExpanded(true); });
    EXPECT_TRUE(equipment.Expanded());
    EXPECT_EQ(childKeys("E10"), (QStringList{"A1", "A2", "E12"}));

    // Completed, the changes are saved when the user goes to the opened node.
    overview->fraSpir->txtSpirDescription->setText("Pumps");
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        click("E10");
    }
    EXPECT_EQ(scalar("SELECT SupplRef || ' - ' || SPIRDescrip FROM SPIR WHERE SPIRID = 1").toString(), "NEW - Pumps");
    EXPECT_EQ(overview->fraEquipment->txtEquipModel->Text(), "P-100");
    EXPECT_EQ(childKeys("E10"), (QStringList{"A1", "A2", "E12"}));
}

// Right arrow opens the whole SPIR; with changes whose save is refused the user is asked once, not for
// every node the walk opens, and the changes stay on their node.
TEST_F(OverviewPanelsTest, ExpandAllWithRefusedChangesAsksOnce)
{
    click("S1");
    refuseSpirChangesDuring([&] { overview->SpirTreeView_KeyUp(39, 0); });
    EXPECT_TRUE(tree->Node("E10").Expanded());
    EXPECT_EQ(childKeys("E10"), (QStringList{"A1", "A2", "E12"}));
}

TEST_F(OverviewPanelsTest, ANodeWhoseRowIsGoneSaysSpirDeleted)
{
    click("A1");
    db->execute("DELETE FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1");
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("SPIR Deleted", ui::vbOKOnly, ui::vbOK);
        overview->ShowOverviewDetails();
    }
    EXPECT_FALSE(overview->bDirty);
}

// Another program deleted line A1 before the user clicked it again: its panel could not be read and
// shows nothing. What is put in its place is not written, and each caller of the save hears that
// nothing was saved: the message of a failed save, and the changes stay on their node.
TEST_F(OverviewPanelsTest, ASaveOfAPanelThatCouldNotBeReadSavesNothingAndSaysSo)
{
    click("A1");
    db->execute("DELETE FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1");
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("SPIR Deleted", ui::vbOKOnly, ui::vbOK);
        click("A1");
    }
    ASSERT_TRUE(overview->fraSpPart->isHidden());
    overview->fraSpPart->txtSPDrawNo->setText("TYPED");
    ASSERT_TRUE(overview->bDirty);

    const struct {
        const char* caller;
        QString question;
        int style;
        std::function<void()> run;
    } callers[] = {
        {"OK", {}, 0, [&] { overview->cmdOK->click(); }},
        {"another node", "Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, [&] { click("S2"); }},
        {"a command that opens another window", "Do you want to save changes?", ui::vbYesNoCancel | ui::vbQuestion,
         [] {
             frmPopUpMenu::instance()->mnuTVAddEquipment_Click();
             ui::UnloadForms("mdiEquipment");
         }},
        {"closing", "Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion,
         [&] {
             QCloseEvent event;
             QCoreApplication::sendEvent(overview, &event);
             EXPECT_FALSE(event.isAccepted());
         }},
    };
    for (const auto& c : callers) {
        SCOPED_TRACE(c.caller);
        {
            test::ScriptedDialogs dialogs;
            if (!c.question.isEmpty())
                dialogs.expectMsgBox(c.question, c.style, ui::vbYes);
            dialogs.expectMsgBox("An error ocurred while updating the database, please try again", ui::vbInformation,
                                 ui::vbOK);
            c.run();
        }
        EXPECT_TRUE(overview->bDirty);
        EXPECT_EQ(overview->fraSpPart->txtSPDrawNo->Text(), "TYPED");
        EXPECT_EQ(tree->SelectedItem().Key(), "A1");
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT DrawNo FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 2").toString(), "D2");

    // Dropped, the changes let the user go on.
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbNo);
        click("S2");
    }
    EXPECT_EQ(tree->SelectedItem().Key(), "S2");
    EXPECT_FALSE(overview->bDirty);
}

// Another window rebuilds SPIR 1 (where it stored equipment 30) and shows a node while the panel
// holds unsaved changes: they are offered for saving as when the user leaves the node.
TEST_F(OverviewPanelsTest, RebuildFromAnotherWindowAsksToKeepThePanelChanges)
{
    db->execute("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, EquipManuf, "
                "NumberUnits) VALUES (30, 1, 30, 'Fan', 'N', 1, 1)");
    const struct {
        int answer;
        QString stored;
    } cases[] = {{ui::vbYes, "NEW"}, {ui::vbNo, "R1"}};
    for (const auto& c : cases) {
        db->execute("UPDATE SPIR SET SupplRef = 'R1' WHERE SPIRID = 1");
        click("S1");
        overview->fraSpir->txtSupplierRef->setText("NEW");
        {
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, c.answer);
            int spirId = 1;
            LoadedOverview()->buildOneSpir(spirId, "S1");
        }
        EXPECT_EQ(scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = 1").toString(), c.stored) << c.answer;
        EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), c.stored) << c.answer;
        EXPECT_FALSE(overview->bDirty) << c.answer;
        EXPECT_TRUE(tree->FindNode("E30")) << c.answer;
    }

    // A rebuild that shows no node leaves the panel as it is, without asking.
    overview->fraSpir->txtSupplierRef->setText("NEWER");
    test::ScriptedDialogs dialogs;
    int spirId = 1;
    LoadedOverview()->buildOneSpir(spirId, QString());
    EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), "NEWER");
    EXPECT_TRUE(overview->bDirty);
}

// The equipment window stores a new equipment of SPIR 1 while the overview's panel holds changes the
// field check refuses: one question, and the changes outlive the rebuild of the SPIR.
TEST_F(OverviewPanelsTest, PanelChangesTheCheckRefusesOutliveARebuildFromAnotherWindow)
{
    mdiEquipment* equipment = addEquipmentToSpir1();
    ASSERT_NE(equipment, nullptr);
    equipment->firstStep->cmdOkfirst->click();
    equipment->fraSerialGrid->grdSerialGrid->setTextMatrix(1, 2, "TAG-1");
    // A closed SPIR: the new equipment is opened to view after the rebuild.
    tree->Node("S1").setExpanded(false);
    const QString newKey = refuseSpirChangesWhile([&] { equipment->fraSerialGrid->cmdOK->click(); });
    ASSERT_TRUE(tree->FindNode(newKey));
    EXPECT_EQ(tree->FindNode(newKey).Parent().Key(), "S1");
    EXPECT_EQ(scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = 1").toString(), "R1");

    // Completed, they are saved when the user leaves the node.
    overview->fraSpir->txtSpirDescription->setText("Pumps");
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    click(newKey);
    EXPECT_EQ(scalar("SELECT SupplRef || ' - ' || SPIRDescrip FROM SPIR WHERE SPIRID = 1").toString(), "NEW - Pumps");
    EXPECT_EQ(overview->fraEquipment->txtEquipModel->Text(), "Pump");
}

// Other windows fill the panel again or rebuild the tree after their own changes; unsaved changes of
// the panel are offered for saving first, as when the user leaves the node.
TEST_F(OverviewPanelsTest, RedisplaysFromOtherWindowsAskToKeepThePanelChanges)
{
    const struct {
        const char* name;
        std::function<void(OverviewWindow&)> redisplay;
    } triggers[] = {
        {"show", [](OverviewWindow& o) { o.ShowOverviewDetails(); }},
        {"rebuild", [](OverviewWindow& o) { o.RefreshTree(true); }},
        {"refresh", [](OverviewWindow& o) { o.RefreshTree(false); }},
        {"new SPIR", [](OverviewWindow& o) { o.InitSpirTreeView(false); }},
    };
    const struct {
        int answer;
        QString stored;
    } answers[] = {{ui::vbYes, "NEW"}, {ui::vbNo, "R1"}};
    for (const auto& t : triggers) {
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(t.name) + (a.answer == ui::vbYes ? " Yes" : " No"));
            db->execute("UPDATE SPIR SET SupplRef = 'R1' WHERE SPIRID = 1");
            click("S1");
            overview->fraSpir->txtSupplierRef->setText("NEW");
            {
                test::ScriptedDialogs dialogs;
                dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, a.answer);
                t.redisplay(*LoadedOverview());
            }
            EXPECT_EQ(scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = 1").toString(), a.stored);
            EXPECT_EQ(tree->SelectedItem().Key(), "S1");
            EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), a.stored);
            EXPECT_FALSE(overview->bDirty);
        }
    }
}

// The overview in the main window, as the program shows it: the menu's shortcuts reach it, and the
// user works it with the mouse and the keyboard, the clicks going through the window to the widget
// under the pointer. SPIR 3 has no equipment and is not the first.
class OverviewInMainWindowTest : public OverviewPanelsTest {
protected:
    void SetUp() override
    {
        OverviewPanelsTest::SetUp();
        delete overview;
        db->execute("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip, EquipmSuppl, FocalPointSuppl, "
                    "PurchaseOrder, LastRevision) VALUES (3, 'P1', 'R3', 'Valves', 2, 'Bob', 'PO-33333', '0.00')");
        db->execute("INSERT INTO HistSpir (SPIRID, Hist_Project, Hist_Oper_Company) VALUES (3, 'Proj Z', 'Oper Z')");
        RegisterOverview(main);
        overview = new mdiOverview;
        tree = overview->SpirTreeView();
        ASSERT_TRUE(test::ShowInMainWindow(main, overview));
    }
    // A left click at a point of a widget, delivered to the main window.
    void clickAt(QWidget* widget, QPoint point) { test::ClickAt(widget, point); }
    // The middle of a node's text and its expand sign, in the main window.
    QPoint nodeTextPoint(const QString& key) { return test::NodeTextPoint(tree, key); }
    QPoint expandSignPoint(const QString& key) { return test::ExpandSignPoint(tree, key); }
    // A click into the middle of a node's text.
    void clickNode(const QString& key)
    {
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, nodeTextPoint(key));
    }
    // A click on a node's expand sign.
    void clickExpandSign(const QString& key)
    {
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, expandSignPoint(key));
    }
    // A click into the tree below its last node.
    void clickEmptyArea()
    {
        const QPoint below(20, tree->viewport()->height() - 5);
        ASSERT_EQ(tree->itemAt(below), nullptr);
        clickAt(tree->viewport(), below);
    }
    // Clicks into the box and types over what it holds.
    void typeInto(QWidget* box, const QString& text)
    {
        clickAt(box, box->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(main.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text)
            QTest::keyClick(main.windowHandle(), c.toLatin1());
    }
    void pressKey(Qt::Key key) { QTest::keyClick(main.windowHandle(), key); }
    // The unit grid's Add, then the serial and the tag typed into the new row's cells.
    void typeNewUnit(const QString& serial, const QString& tag)
    {
        OverviewEquipmentPanel* panel = overview->fraEquipment;
        ui::FlexGrid* grid = panel->grdEquipSerNumbers;
        clickAt(panel->cmdAddSerial, panel->cmdAddSerial->rect().center());
        QTest::keyClicks(QApplication::focusWidget(), serial);
        const QRect tagCell(ui::twipsToPixels(grid->ColPos(2)), ui::twipsToPixels(grid->RowPos(1)),
                            ui::twipsToPixels(grid->ColWidth(2)), ui::twipsToPixels(grid->RowHeight(1)));
        clickAt(grid, tagCell.center());
        QTest::keyClicks(QApplication::focusWidget(), tag);
    }
    QString selectedKey() const
    {
        const ui::TreeNode selected = tree->SelectedItem();
        return selected ? selected.Key() : QString();
    }

    // The panel shows the stored record of the node the tree highlights, without changes.
    void panelShowsHighlightedNode()
    {
        const OverviewKey key = overview->selectedKey();
        ASSERT_TRUE(key);
        const QString id = QString::number(key.id());
        if (key.isSpir()) {
            EXPECT_TRUE(overview->fraSpir->isVisibleTo(overview));
            EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(),
                      scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = " + id).toString());
        } else if (key.isEquipment()) {
            EXPECT_TRUE(overview->fraEquipment->isVisibleTo(overview));
            EXPECT_EQ(overview->fraEquipment->txtEquipModel->Text(),
                      scalar("SELECT EquipModel FROM SPIREQUIP WHERE SPIREQUIPID = " + id).toString());
        } else {
            EXPECT_TRUE(overview->fraSpPart->isVisibleTo(overview));
            EXPECT_EQ(overview->fraSpPart->txtSPDrawNo->Text(),
                      scalar("SELECT DrawNo FROM SPARESPIREQUIP WHERE SpareSpirEquipID = " + id).toString());
        }
        EXPECT_FALSE(overview->bDirty);
    }

    // A SPIR without equipment, an equipment and a spare-part line: the nodes opened to reach each, a box of
    // its panel with the query of what the box stores, a command button its panel shows and the question
    // Close asks with changes typed (none: only the question to keep them).
    struct ShownNode {
        const char* key;
        const char* opened;
        std::function<QWidget*()> box;
        const char* stored;
        std::function<QPushButton*()> command;
        const char* closeQuestion;
    };
    std::vector<ShownNode> shownNodes()
    {
        return {
            {"S3", "", [&] { return overview->fraSpir->txtSupplierRef; }, "SELECT SupplRef FROM SPIR WHERE SPIRID = 3",
             [&] { return overview->cmdAddEquipment; }, nullptr},
            {"E20", "S2", [&] { return overview->fraEquipment->txtEquipModel; },
             "SELECT EquipModel FROM SPIREQUIP WHERE SPIREQUIPID = 20", [&] { return overview->cmdAddSparepart; },
             "This action will close the current project. Are you sure?"},
            {"A1", "S1 E10", [&] { return overview->fraSpPart->txtSPDrawNo; },
             "SELECT DrawNo FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1", [&] { return overview->cmdEditSparePart; },
             "This action will close the current project. Are you sure?"},
        };
    }
    // Opens the node's path and clicks the node.
    void showNode(const ShownNode& node)
    {
        for (const QString& parent : QString(node.opened).split(' ', Qt::SkipEmptyParts))
            if (!tree->Node(parent).Expanded())
                clickExpandSign(parent);
        clickNode(node.key);
    }
    static void keepChanges(test::ScriptedDialogs& dialogs, int answer)
    {
        dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, answer);
    }
    void pressCtrlSpace() { QTest::keyClick(main.windowHandle(), Qt::Key_Space, Qt::ControlModifier); }
    void pressAlt(Qt::Key key) { QTest::keyClick(main.windowHandle(), key, Qt::AltModifier); }
    // The window system gives the main window back its activation after a box.
    void activateMain()
    {
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    // Clicks into a box of digits and types the number over the one shown: Backspace over its digits (the box
    // takes digits and control keys only), then the new ones.
    void retypeNumber(QWidget* box, const QString& number)
    {
        const QString before = box->property("text").toString();
        clickAt(box, box->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), box);
        pressKey(Qt::Key_End);
        for (int i = 0; i < before.size(); ++i)
            pressKey(Qt::Key_Backspace);
        for (const QChar digit : number)
            QTest::keyClick(main.windowHandle(), digit.toLatin1());
        ASSERT_EQ(box->property("text").toString(), number);
    }
    // What the node's box stores, and the node highlighted with its stored record in the panel.
    void expectStoredAndShown(const ShownNode& node, const QString& stored, const QString& shown)
    {
        EXPECT_EQ(scalar(node.stored).toString(), stored);
        EXPECT_EQ(selectedKey(), shown);
        EXPECT_TRUE(tree->Node(shown).item()->isSelected());
        panelShowsHighlightedNode();
    }

    mdiMainForm main;
};

// A click into the tree's empty area leaves the node selected, and the panel keeps its changes without a
// question. The refresh that follows asks: changes kept are stored, changes dropped leave what is stored
// in view.
TEST_F(OverviewInMainWindowTest, ChangesKeptOverAClickIntoTheEmptyAreaAreAskedForAtTheRefresh)
{
    const auto refreshByF5 = [&] { pressKey(Qt::Key_F5); };
    const auto refreshFromAnotherWindow = [] { LoadedOverview()->RefreshTree(false); };
    const struct {
        const char* name;
        bool typedFirst;
        std::function<void()> refresh;
    } cases[] = {{"typed, clicked, F5", true, refreshByF5},
                 {"clicked, typed, F5", false, refreshByF5},
                 {"clicked, typed, another window's refresh", false, refreshFromAnotherWindow}};
    for (const auto& c : cases) {
        for (const int answer : {ui::vbYes, ui::vbNo}) {
            SCOPED_TRACE(std::string(c.name) + (answer == ui::vbYes ? ", Yes" : ", No"));
            db->execute("UPDATE SPIR SET SupplRef = 'R1', SPIRDescrip = 'Pumps' WHERE SPIRID = 1");
            clickNode("S1");
            const auto type = [&] {
                typeInto(overview->fraSpir->txtSupplierRef, "NEW");
                typeInto(overview->fraSpir->txtSpirDescription, "Valves");
            };
            test::ScriptedDialogs dialogs;
            if (c.typedFirst) {
                type();
                clickEmptyArea();
            } else {
                clickEmptyArea();
                type();
            }
            dialogs.verify();
            ASSERT_EQ(selectedKey(), "S1");
            EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), "NEW");
            dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, answer);
            c.refresh();
            dialogs.verify();
            EXPECT_EQ(scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = 1").toString(),
                      answer == ui::vbYes ? "NEW" : "R1");
            EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(),
                      scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = 1").toString());
            EXPECT_EQ(overview->fraSpir->txtSpirDescription->Text(),
                      scalar("SELECT SPIRDescrip FROM SPIR WHERE SPIRID = 1").toString());
            EXPECT_FALSE(overview->bDirty);
        }
    }
}

// F5 rebuilds the whole tree whatever the answer to its question: a SPIR that another program renamed
// shows its new name, and nodes opened before and not above the selected one are closed again. The SPIR
// clicked stays highlighted, and the panel shows it.
TEST_F(OverviewInMainWindowTest, F5RebuildsTheTreeWhateverTheAnswer)
{
    const struct {
        const char* name;
        int answer; // 0: nothing typed, no question
        const char* stored;
    } cases[] = {{"no question", 0, "R3"}, {"Yes", ui::vbYes, "NEW"}, {"No", ui::vbNo, "R3"}};
    int renames = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->execute("UPDATE SPIR SET SupplRef = 'R3' WHERE SPIRID = 3");
        clickExpandSign("S1");
        ASSERT_TRUE(tree->Node("S1").Expanded());
        clickNode("S3");
        test::ScriptedDialogs dialogs;
        if (c.answer)
            typeInto(overview->fraSpir->txtSupplierRef, "NEW");
        clickEmptyArea();
        dialogs.verify();
        const QString renamed = QString("Fans %1").arg(++renames);
        {
            test::HeldWriteLock anotherProgram(db->path(), test::HeldWriteLock::Reserved);
            anotherProgram.run(
                QString("UPDATE SPIR SET SPIRDescrip = '%1' WHERE SPIRID = 2").arg(renamed).toUtf8().constData());
            anotherProgram.commit();
        }
        if (c.answer)
            dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, c.answer);
        pressKey(Qt::Key_F5);
        dialogs.verify();
        EXPECT_EQ(tree->Node("S2").Text(), "R2 - " + renamed);
        EXPECT_FALSE(tree->Node("S1").Expanded());
        EXPECT_EQ(selectedKey(), "S3");
        EXPECT_EQ(scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = 3").toString(), c.stored);
        panelShowsHighlightedNode();
    }
}

// After F5 the panel shows the node the user had clicked, whatever its kind and whether it has
// children to open; a change typed then is stored in that node's record.
TEST_F(OverviewInMainWindowTest, F5ShowsTheClickedNodeInThePanel)
{
    const struct {
        const char* key;
        const char* opened; // the nodes opened to reach it
    } cases[] = {
        {"S3", ""},        // SPIR without equipment
        {"S2", ""},        // SPIR with equipment
        {"E20", "S2"},     // equipment without children
        {"E10", "S1"},     // equipment with sub-equipment and lines
        {"E12", "S1 E10"}, // sub-equipment
        {"A1", "S1 E10"},  // spare-part line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        for (const QString& parent : QString(c.opened).split(' ', Qt::SkipEmptyParts))
            if (!tree->Node(parent).Expanded())
                clickExpandSign(parent);
        clickNode(c.key);
        ASSERT_EQ(tree->SelectedItem().Key(), c.key);
        test::ScriptedDialogs dialogs;
        pressKey(Qt::Key_F5);
        EXPECT_EQ(tree->SelectedItem().Key(), c.key);
        panelShowsHighlightedNode();
    }
    // A change typed after the refresh goes to the SPIR shown.
    clickNode("S3");
    pressKey(Qt::Key_F5);
    typeInto(overview->fraSpir->txtSupplierRef, "NEW");
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    clickNode("S2");
    EXPECT_EQ(scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = 3").toString(), "NEW");
    EXPECT_EQ(scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = 1").toString(), "R1");
}

// Opening a node shows it with the window disabled, and so does F5 for the node it selects again: the
// tree keeps the focus, and the next key moves in the tree.
TEST_F(OverviewInMainWindowTest, TheTreeKeepsTheFocusOverTheOpeningOfItsNodes)
{
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"the expand sign", [&] { clickExpandSign("S1"); }},
        {"Right",
         [&] {
             clickNode("E10");
             pressKey(Qt::Key_Right);
         }},
        {"F5",
         [&] {
             clickNode("A1");
             pressKey(Qt::Key_F5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDialogs dialogs;
        c.act();
        EXPECT_EQ(QApplication::focusWidget(), tree);
    }
    const QString shown = selectedKey();
    pressKey(Qt::Key_Up);
    EXPECT_NE(selectedKey(), shown);
}

// After a click into the tree's empty area the node the panel shows stays selected and highlighted, and
// every command acts on it as without that click: OK stores the change typed, F5 shows it again with its
// path opened whatever the answer, Close asks as it does for it, and a command button's question saves
// into it.
TEST_F(OverviewInMainWindowTest, AClickIntoTheEmptyAreaLeavesTheCommandsOnTheShownNode)
{
    const std::vector<ShownNode> nodes = shownNodes();
    const struct {
        const char* name;
        bool typed;
        std::function<void(test::ScriptedDialogs&, QPushButton* command)> act;
        bool stored;
    } actions[] = {
        {"OK", true,
         [&](test::ScriptedDialogs&, QPushButton*) { clickAt(overview->cmdOK, overview->cmdOK->rect().center()); },
         true},
        {"F5", false, [&](test::ScriptedDialogs&, QPushButton*) { pressKey(Qt::Key_F5); }, false},
        {"F5, Yes", true,
         [&](test::ScriptedDialogs& dialogs, QPushButton*) {
             keepChanges(dialogs, ui::vbYes);
             pressKey(Qt::Key_F5);
         },
         true},
        {"F5, No", true,
         [&](test::ScriptedDialogs& dialogs, QPushButton*) {
             keepChanges(dialogs, ui::vbNo);
             pressKey(Qt::Key_F5);
         },
         false},
        {"command button, Yes", true,
         [&](test::ScriptedDialogs& dialogs, QPushButton* command) {
             dialogs.expectMsgBox("Do you want to save changes?", ui::vbYesNoCancel | ui::vbQuestion, ui::vbYes);
             clickAt(command, command->rect().center());
             ui::UnloadForms("mdi", {"mdiMainForm", "mdiOverview"});
         },
         true},
    };
    int typed = 0;
    for (const auto& node : nodes) {
        for (const auto& action : actions) {
            SCOPED_TRACE(std::string(node.key) + ", " + action.name);
            showNode(node);
            ASSERT_EQ(selectedKey(), node.key);
            const QString before = scalar(node.stored).toString();
            const QString text = QString("NEW%1").arg(++typed);
            test::ScriptedDialogs dialogs;
            if (action.typed)
                typeInto(node.box(), text);
            clickEmptyArea();
            EXPECT_EQ(selectedKey(), node.key);
            EXPECT_TRUE(tree->Node(node.key).item()->isSelected());
            action.act(dialogs, node.command());
            dialogs.verify();
            EXPECT_EQ(scalar(node.stored).toString(), action.stored ? text : before);
            EXPECT_FALSE(overview->bDirty);
            EXPECT_EQ(selectedKey(), node.key);
            for (const QString& parent : QString(node.opened).split(' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(tree->Node(parent).Expanded()) << parent.toStdString();
            panelShowsHighlightedNode();
        }
    }
    // Close asks for a line and an equipment; for a SPIR, last, it asks only to keep the changes, which go
    // into that SPIR.
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        SCOPED_TRACE(std::string(node->key) + ", Close");
        showNode(*node);
        const QString text = QString("NEW%1").arg(++typed);
        test::ScriptedDialogs dialogs;
        typeInto(node->box(), text);
        clickEmptyArea();
        if (node->closeQuestion)
            dialogs.expectMsgBox(node->closeQuestion, ui::vbYesNo | ui::vbInformation, ui::vbNo);
        else
            keepChanges(dialogs, ui::vbYes);
        clickAt(overview->cmdCancel, overview->cmdCancel->rect().center());
        dialogs.verify();
        if (node->closeQuestion) {
            ASSERT_TRUE(overview);
            EXPECT_EQ(selectedKey(), node->key);
            EXPECT_EQ(node->box()->property("text").toString(), text);
            // OK stores what the question left in the panel.
            clickAt(overview->cmdOK, overview->cmdOK->rect().center());
        } else {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(overview);
        }
        EXPECT_EQ(scalar(node->stored).toString(), text);
    }
}

// Ctrl+Space on the tree acts as Space: the question to keep the panel's changes, then the node's details. The node
// stays highlighted, and OK and F5 act on it.
TEST_F(OverviewInMainWindowTest, CtrlSpaceActsAsSpaceAndLeavesTheCommandsOnTheShownNode)
{
    // No answer: Ctrl+Space first, then a change typed and OK. Yes or No: a change typed, Ctrl+Space with the
    // tree's focus (from a click into its empty area) and its question, then F5.
    const int answers[] = {0, ui::vbYes, ui::vbNo};
    int typed = 0;
    for (const ShownNode& node : shownNodes()) {
        for (const int answer : answers) {
            SCOPED_TRACE(std::string(node.key) + (answer == 0 ? ", OK" : answer == ui::vbYes ? ", Yes" : ", No"));
            showNode(node);
            ASSERT_EQ(selectedKey(), node.key);
            const QString before = scalar(node.stored).toString();
            const QString text = QString("NEW%1").arg(++typed);
            test::ScriptedDialogs dialogs;
            if (answer == 0) {
                pressCtrlSpace();
                typeInto(node.box(), text);
                clickAt(overview->cmdOK, overview->cmdOK->rect().center());
            } else {
                typeInto(node.box(), text);
                clickEmptyArea();
                keepChanges(dialogs, answer);
                pressCtrlSpace();
                dialogs.verify();
                EXPECT_EQ(selectedKey(), node.key);
                pressKey(Qt::Key_F5);
            }
            dialogs.verify();
            expectStoredAndShown(node, answer == ui::vbNo ? before : text, node.key);
        }
    }
}

// Closing the node above the shown one, by its expand sign or by Left, selects the node closed, as the user sees
// it highlighted: the question to keep the panel's changes, then that node's details.
TEST_F(OverviewInMainWindowTest, ClosingTheNodeAboveTheShownOneShowsTheNodeClosed)
{
    const struct {
        const char* name;
        std::function<void()> close;
        const char* shown;
    } cases[] = {
        {"expand sign of the line's equipment", [&] { clickExpandSign("E10"); }, "E10"},
        {"Left on the line", [&] { pressKey(Qt::Key_Left); }, "S1"},
    };
    const ShownNode line = shownNodes().back();
    int typed = 0;
    for (const auto& c : cases) {
        for (const int answer : {ui::vbYes, ui::vbNo}) {
            SCOPED_TRACE(std::string(c.name) + (answer == ui::vbYes ? ", Yes" : ", No"));
            showNode(line);
            ASSERT_EQ(selectedKey(), line.key);
            const QString before = scalar(line.stored).toString();
            const QString text = QString("NEW%1").arg(++typed);
            typeInto(line.box(), text);
            clickEmptyArea();
            test::ScriptedDialogs dialogs;
            keepChanges(dialogs, answer);
            c.close();
            dialogs.verify();
            expectStoredAndShown(line, answer == ui::vbYes ? text : before, c.shown);
        }
    }
}

// The warning of Parts per unit comes when a click moves the focus out of the box: the box is modal, as the program
// shows it, and takes the mouse button's release. Once it is answered the click goes on, as a click goes on after any
// control's leaving: on another line's text or the expand sign of the line's equipment, the question to keep the
// changes and then the node clicked; on OK, the save of the line. The panel shows the node the tree highlights.
TEST_F(OverviewInMainWindowTest, TheClickThatBringsTheWarningOfPartsPerUnitGoesOnOnceItIsAnswered)
{
    const ShownNode line{"A1",
                         "S1 E10",
                         [&] { return overview->fraSpPart->txtSPPartPerUnit; },
                         "SELECT NoPartsEquip FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1",
                         nullptr,
                         nullptr};
    const struct {
        const char* name;
        std::function<QPoint()> at;
        const char* shown;
        bool asks;
    } cases[] = {
        {"another line's text", [&] { return nodeTextPoint("A2"); }, "A2", true},
        {"expand sign of the line's equipment", [&] { return expandSignPoint("E10"); }, "E10", true},
        {"OK", [&] { return overview->cmdOK->mapTo(&main, overview->cmdOK->rect().center()); }, "A1", false},
    };
    int typed = 2;
    for (const auto& c : cases) {
        for (const bool releasedAfterAnswer : {false, true}) {
            for (const int answer : c.asks ? std::vector<int>{ui::vbYes, ui::vbNo} : std::vector<int>{0}) {
                SCOPED_TRACE(std::string(c.name) +
                             (answer == ui::vbYes  ? ", Yes"
                              : answer == ui::vbNo ? ", No"
                                                   : "") +
                             (releasedAfterAnswer ? ", button up after Enter" : ""));
                // The window system gives the main window back its activation after a box.
                main.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
                showNode(line);
                ASSERT_EQ(selectedKey(), line.key);
                const QString before = scalar(line.stored).toString();
                const QString text = QString::number(++typed);
                retypeNumber(line.box(), text);
                const QPoint at = c.at();
                const auto release = [&] { QTest::mouseRelease(main.windowHandle(), Qt::LeftButton, {}, at); };
                test::ModalBoxes boxes;
                if (releasedAfterAnswer) {
                    // Enter answers the warning while the button is still down: until it comes up the line stays
                    // highlighted and shown with what was typed, and nothing is asked or stored.
                    boxes.expectEnter("Please reconsider your spare part advice");
                    QTest::mousePress(main.windowHandle(), Qt::LeftButton, {}, at);
                    ASSERT_TRUE(boxes.allAnswered());
                    EXPECT_EQ(selectedKey(), line.key);
                    EXPECT_EQ(line.box()->property("text").toString(), text);
                    EXPECT_EQ(scalar(line.stored).toString(), before);
                    if (answer)
                        boxes.expect("Do you want to keep the changes ?", answer);
                    release();
                } else {
                    boxes.expect("Please reconsider your spare part advice", ui::vbOK, release);
                    if (answer)
                        boxes.expect("Do you want to keep the changes ?", answer);
                    QTest::mousePress(main.windowHandle(), Qt::LeftButton, {}, at);
                }
                ASSERT_TRUE(boxes.allAnswered());
                expectStoredAndShown(line, answer == ui::vbNo ? before : text, c.shown);
            }
        }
    }
}

// The access key of a button that no other control or menu shares presses the button as a click on it: the
// warning of Parts per unit comes first, and once it is answered the button's Click goes on, with its question
// to save. Advice, whose key a hidden menu of the menu bar once shared, opens the advice screen. Alt+F, which
// the File menu shares with Find, opens the File menu: the box is not left, nothing is clicked.
TEST_F(OverviewInMainWindowTest, AnAccessKeyAfterPartsPerUnitClicksItsButtonOnceTheWarningIsAnswered)
{
    // The advice screen opens on a SPIR whose parts all have a price and a delivery time.
    db->execute("UPDATE SpareSuppl SET SupplDelivTime = 2 WHERE SpareSupplID = 21");
    const ShownNode line{"A1", "S1 E10", [&] { return overview->fraSpPart->txtSPPartPerUnit; },
                         "SELECT NoPartsEquip FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1", nullptr, nullptr};
    showNode(line);
    int typed = 2;
    for (const int answer : {ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answer == ui::vbYes ? "Alt+C, Yes" : "Alt+C, No");
        const QString before = scalar(line.stored).toString();
        const QString text = QString::number(++typed);
        retypeNumber(line.box(), text);
        test::ModalBoxes boxes;
        boxes.expectEnter("Please reconsider your spare part advice");
        boxes.expect("Do you want to save changes?", answer);
        pressAlt(Qt::Key_C);
        ASSERT_TRUE(boxes.allAnswered());
        EXPECT_EQ(scalar(line.stored).toString(), answer == ui::vbYes ? text : before);
        QWidget* advice = ui::findForm("mdiSpAdvice");
        ASSERT_TRUE(advice) << "the advice screen opens";
        delete OuterWindow(advice);
        activateMain();
        clickNode(line.key);
    }

    retypeNumber(line.box(), "7");
    test::ModalBoxes none; // any box fails the test
    pressAlt(Qt::Key_F);
    EXPECT_EQ(QApplication::activePopupWidget(), main.menu("mnuFile"));
    pressKey(Qt::Key_Escape);
    pressKey(Qt::Key_Escape);
    ASSERT_TRUE(none.allAnswered());
    EXPECT_TRUE(none.shown().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), line.box());
    EXPECT_FALSE(ui::findForm("mdiSearch"));
}

// A Supplier command chosen with the mouse while Parts per unit holds a number typed goes on behind the box's
// warning, as the commands give: Add/Manage Spare Parts opens the list, which takes the focus, so the warning
// comes, then asks to save and stores the line on Yes only; Add SPIR opens its window after the warning and
// asks nothing, the line keeping what was typed.
TEST_F(OverviewInMainWindowTest, ASupplierCommandChosenBehindTheWarningOfPartsPerUnitGoesOn)
{
    RegisterRecords(main);
    db->execute("INSERT INTO DEFAULTS (SupplierCompany) VALUES (1)");
    const ShownNode line{"A1", "S1 E10", [&] { return overview->fraSpPart->txtSPPartPerUnit; },
                         "SELECT NoPartsEquip FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1", nullptr, nullptr};
    const struct {
        const char* item;
        const char* window;
        int answer; // to the question to save, none when 0
    } cases[] = {
        {"mnuSpareParts", "mdiSpareList", ui::vbYes},
        {"mnuSpareParts", "mdiSpareList", ui::vbNo},
        {"mnuSPIR", "mdiSpir", 0},
    };
    showNode(line);
    int typed = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.answer == ui::vbYes ? ", Yes" : c.answer == ui::vbNo ? ", No" : ""));
        activateMain();
        const QString before = scalar(line.stored).toString();
        const QString text = QString::number(++typed);
        retypeNumber(line.box(), text);
        // Add SPIR stays enabled on a line the Find window showed.
        main.setMenuEnabled(QString::fromLatin1(c.item), true);
        test::ModalBoxes boxes;
        boxes.expect("Please reconsider your spare part advice", ui::vbOK);
        if (c.answer)
            boxes.expect("Do you want to save changes?", c.answer);
        test::ClickMenuItem(main, QStringLiteral("mnuOptions"), QString::fromLatin1(c.item));
        ASSERT_TRUE(boxes.allAnswered());
        EXPECT_EQ(scalar(line.stored).toString(), c.answer == ui::vbYes ? text : before);
        EXPECT_EQ(line.box()->property("text").toString(), text);
        EXPECT_EQ(overview->bDirty, c.answer == 0);
        QWidget* opened = ui::findForm(QString::fromLatin1(c.window));
        ASSERT_TRUE(opened) << c.window << " opens";
        delete OuterWindow(opened);
    }
}

// While a new unit row is pending, a click that moves the focus out of its cell is refused: the message asks to
// finish the row, the editor goes back to the cell, and once the message is answered the click is dropped whole,
// on another node as on OK. The equipment stays highlighted and shown with the row, and Confirm then stores it.
TEST_F(OverviewInMainWindowTest, AClickRefusedWhileANewUnitIsPendingIsDroppedOnceTheMessageIsAnswered)
{
    OverviewEquipmentPanel* panel = overview->fraEquipment;
    ui::FlexGrid* grid = panel->grdEquipSerNumbers;
    clickExpandSign("S2");
    clickNode("E20");
    typeNewUnit("SN-4", "D-44");
    const struct {
        const char* name;
        std::function<QPoint()> at;
    } cases[] = {
        {"another node's text", [&] { return nodeTextPoint("S1"); }},
        {"the expand sign of another node", [&] { return expandSignPoint("S1"); }},
        {"OK", [&] { return overview->cmdOK->mapTo(&main, overview->cmdOK->rect().center()); }},
    };
    test::ModalBoxes boxes; // any other box fails the test
    for (const auto& c : cases) {
        for (const bool releasedAfterAnswer : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (releasedAfterAnswer ? ", button up after Enter" : ""));
            // The window system gives the main window back its activation after a box.
            main.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
            ASSERT_EQ(QApplication::focusWidget(), panel->txtEquipSerNumbers);
            ASSERT_TRUE(boxes.clickBehind(main.windowHandle(), c.at(),
                                          "Finish the added row first by clicking [Confirm] or [Cancel].",
                                          releasedAfterAnswer));
            EXPECT_EQ(selectedKey(), "E20");
            EXPECT_FALSE(tree->Node("S1").Expanded());
            EXPECT_TRUE(panel->isVisibleTo(overview));
            EXPECT_EQ(panel->txtEquipModel->Text(), "F-1");
            EXPECT_TRUE(panel->cmdConfirmSerial->isVisibleTo(overview));
            EXPECT_EQ(grid->TextMatrix(1, 1) + "|" + grid->TextMatrix(1, 2), "SN-4|D-44");
            EXPECT_TRUE(overview->bDirty);
            EXPECT_EQ(test::CountRows(*db, "SerialSpirEquip WHERE SerialNumber = 'SN-4'"), 0);
        }
    }
    // The access key of Add sp. part is refused the same way: nothing is asked, stored or opened.
    activateMain();
    boxes.expectEnter("Finish the added row first by clicking [Confirm] or [Cancel].");
    pressAlt(Qt::Key_S);
    ASSERT_TRUE(boxes.allAnswered());
    activateMain();
    EXPECT_EQ(QApplication::focusWidget(), panel->txtEquipSerNumbers);
    EXPECT_FALSE(ui::findForm("mdiSpareList"));
    EXPECT_EQ(test::CountRows(*db, "SerialSpirEquip WHERE SerialNumber = 'SN-4'"), 0);
    clickAt(panel->cmdConfirmSerial, panel->cmdConfirmSerial->rect().center());
    EXPECT_EQ(test::CountRows(*db, "SerialSpirEquip WHERE SpirEquipID = 20 AND SerialNumber = 'SN-4' AND "
                                   "TAGNumber = 'D-44'"),
              1);
    EXPECT_FALSE(panel->cmdConfirmSerial->isVisibleTo(overview));
}

// The "..." beside the original manufacturer opens its editor on the name shown and waits until it closes; a
// second press while it is open uses the same editor. A rename saved there shows in the panel once the editor
// closes, and the panel counts as changed only when the name saved differs from the one it shows then: after the
// rename the next node is shown without a question.
TEST_F(OverviewInMainWindowTest, TheOriginalManufacturerButtonUsesItsOpenEditorAndARenameLeavesNoChange)
{
    db->execute("INSERT INTO OrigSpareManuf (CompanyName) VALUES ('SKF'), ('Old Name')");
    cdata().strProject = "Plant"; // the project the overview shows, as the start-up names it
    showNode(shownNodes().back());
    ASSERT_EQ(overview->fraSpPart->lblSPOrgManuName->text(), "SKF");
    QPushButton* button = overview->fraSpPart->CmdOrigManuf;
    const auto editors = [] {
        QList<QWidget*> open;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "mdiOrigManufacturer" && w->isVisible())
                open << w;
        return open;
    };
    // What the user does in the editor, once it is open: the press that opened it waits meanwhile.
    const auto onceEditorOpen = [&](std::function<void(QWidget*)> steps) {
        auto poll = std::make_shared<std::function<void(int)>>();
        *poll = [&editors, steps, poll](int tries) {
            if (!editors().isEmpty())
                steps(editors().constFirst());
            else if (tries > 0)
                QTimer::singleShot(10, [poll, tries] { (*poll)(tries - 1); });
        };
        QTimer::singleShot(0, [poll] { (*poll)(200); });
    };
    QPointer<QWidget> first;
    bool renamed = false;
    onceEditorOpen([&](QWidget* editor) {
        first = editor;
        EXPECT_EQ(editor->findChild<ui::TextBox*>("txtDescription")->Text(), "SKF");
        onceEditorOpen([&](QWidget* again) {
            if (editors() != QList<QWidget*>{first.data()}) {
                ADD_FAILURE() << "the second press opened " << editors().size() << " editors";
                for (QWidget* editor : editors())
                    editor->close();
                return;
            }
            auto* name = again->findChild<ui::TextBox*>("txtDescription");
            EXPECT_EQ(name->Text(), "SKF");
            typeInto(name, "SKF AB");
            auto* save = again->findChild<QPushButton*>("cmdOK");
            clickAt(save, save->rect().center());
            EXPECT_EQ(overview->fraSpPart->lblSPOrgManuName->text(), "SKF AB");
            ASSERT_EQ(save->text(), "Close");
            renamed = true;
            clickAt(save, save->rect().center());
        });
        clickAt(button, button->rect().center());
    });
    test::ScriptedDialogs dialogs;
    clickAt(button, button->rect().center());
    ASSERT_TRUE(renamed);
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_EQ(scalar("SELECT Manufact FROM SparePart WHERE SparePartID = 1").toString(), "SKF AB");
    EXPECT_EQ(overview->fraSpPart->lblSPOrgManuName->text(), "SKF AB");
    EXPECT_FALSE(overview->bDirty);
    clickNode("A2");
    dialogs.verify();
    EXPECT_EQ(selectedKey(), "A2");
    panelShowsHighlightedNode();
}

// After Ctrl+Space on an equipment the unit grid adds its units to that equipment. A unit is never stored on no
// equipment: with none to store under, Confirm refuses and the row stays pending.
TEST_F(OverviewInMainWindowTest, TheUnitGridAddsToTheEquipmentShownAfterCtrlSpace)
{
    OverviewEquipmentPanel* panel = overview->fraEquipment;
    ui::FlexGrid* grid = panel->grdEquipSerNumbers;
    const auto addUnit = [&](const QString& serial, const QString& tag) {
        typeNewUnit(serial, tag);
        clickAt(panel->cmdConfirmSerial, panel->cmdConfirmSerial->rect().center());
    };
    const auto units = [&] {
        return scalar("SELECT group_concat(SerialNumber || ' ' || TAGNumber, ', ') FROM (SELECT * FROM "
                      "SerialSpirEquip WHERE SpirEquipID = 20 ORDER BY SerialID)")
            .toString();
    };
    clickExpandSign("S2");
    clickNode("E20");
    pressCtrlSpace();
    ASSERT_EQ(selectedKey(), "E20");
    test::ScriptedDialogs dialogs;
    addUnit("SN-2", "FAN-2");
    dialogs.verify();
    EXPECT_EQ(units(), "F FAN-1, SN-2 FAN-2");
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 20").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 0").toInt(), 0);
    clickNode("E20");
    EXPECT_EQ(grid->Rows(), 3);

    // Without an equipment (a selection lost by other means than the user's): refused, nothing stored.
    tree->setSelectedItem(ui::TreeNode());
    dialogs.expectMsgBox("There is no equipment to add the unit to: select the equipment in the overview first.",
                         ui::vbInformation, ui::vbOK);
    addUnit("SN-3", "FAN-3");
    dialogs.verify();
    EXPECT_TRUE(panel->cmdConfirmSerial->isVisibleTo(overview));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SerialNumber = 'SN-3'").toInt(), 0);
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 20").toInt(), 2);
}

// Another program deletes the equipment while a new unit is typed into its grid: Confirm stores no unit
// under it and says that the equipment has been deleted. The row stays unstored, as after a failed store.
TEST_F(OverviewInMainWindowTest, ConfirmStoresNoUnitOnAnEquipmentAnotherProgramDeleted)
{
    OverviewEquipmentPanel* panel = overview->fraEquipment;
    clickExpandSign("S1");
    clickNode("E10");
    test::ScriptedDialogs dialogs;
    typeNewUnit("SN-4", "D-4");
    test::RunAsAnotherProgram(*db, {"DELETE FROM SerialSpirEquip WHERE SpirEquipID IN (10, 12)",
                                    "DELETE FROM SPARESPIREQUIP WHERE SPIREQUIPID IN (10, 12)",
                                    "DELETE FROM SPIREQUIP WHERE SPIREQUIPID IN (10, 12)"});
    dialogs.expectMsgBox("Equipment has been deleted, please try again", ui::vbInformation, ui::vbOK);
    clickAt(panel->cmdConfirmSerial, panel->cmdConfirmSerial->rect().center());
    dialogs.verify();
    EXPECT_EQ(test::CountRows(*db, "SerialSpirEquip WHERE SpirEquipID IN (10, 12) OR SerialNumber = 'SN-4'"), 0);
    EXPECT_EQ(test::CountRows(*db, "SPIREQUIP WHERE SPIREQUIPID IN (10, 12)"), 0);
    EXPECT_EQ(panel->grdEquipSerNumbers->TextMatrix(1, 0), "0");
    EXPECT_FALSE(panel->cmdConfirmSerial->isVisibleTo(overview));
}

// Another program deletes the record the panel shows (or the whole SPIR) while the user changes it: OK
// stores nothing, neither the record nor the SPIR's project texts, and says so; the panel keeps the
// changes typed.
TEST_F(OverviewInMainWindowTest, OKStoresNothingForARecordAnotherProgramDeleted)
{
    const QString updateFailed = "An error ocurred while updating the database, please try again";
    const QStringList deleteSpir1 = {"DELETE FROM SPARESPIREQUIP WHERE SPIREQUIPID IN (10, 12)",
                                     "DELETE FROM SerialSpirEquip WHERE SpirEquipID IN (10, 12)",
                                     "DELETE FROM SPIREQUIP WHERE SPIRID = 1",
                                     "DELETE FROM SpirSpare WHERE SPIRID = 1",
                                     "DELETE FROM HistSpir WHERE SPIRID = 1",
                                     "DELETE FROM SPIR WHERE SPIRID = 1"};
    const struct {
        const char* key;
        const char* opened;
        std::function<QWidget*()> box;
        QStringList deletes;
        QString message;
        QStringList gone; // tables and conditions that must find no row afterwards
    } cases[] = {
        {"S3",
         "",
         [&] { return overview->fraSpir->txtSupplierRef; },
         {"DELETE FROM HistSpir WHERE SPIRID = 3", "DELETE FROM SPIR WHERE SPIRID = 3"},
         updateFailed,
         {"SPIR WHERE SPIRID = 3", "HistSpir WHERE SPIRID = 3"}},
        {"E20",
         "S2",
         [&] { return overview->fraEquipment->txtEquipModel; },
         {"DELETE FROM SerialSpirEquip WHERE SpirEquipID = 20", "DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 20"},
         "Equipment has been deleted, please try again",
         {"SPIREQUIP WHERE SPIREQUIPID = 20", "SerialSpirEquip WHERE SpirEquipID = 20", "HistSpir WHERE SPIRID = 2"}},
        {"A1",
         "S1 E10",
         [&] { return overview->fraSpPart->txtSPDrawNo; },
         {"DELETE FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1"},
         updateFailed,
         {"SPARESPIREQUIP WHERE SpareSpirEquipID = 1"}},
        {"A2",
         "",
         [&] { return overview->fraSpPart->txtSPDrawNo; },
         deleteSpir1,
         updateFailed,
         {"SPARESPIREQUIP WHERE SpareSpirEquipID = 2", "HistSpir WHERE SPIRID = 1", "SPIR WHERE SPIRID = 1"}},
    };
    test::ScriptedDialogs dialogs;
    bool changesLeft = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The changes left on the record before are dropped when the user moves on.
        if (changesLeft)
            dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbNo);
        for (const QString& parent : QString(c.opened).split(' ', Qt::SkipEmptyParts))
            if (!tree->Node(parent).Expanded())
                clickExpandSign(parent);
        clickNode(c.key);
        dialogs.verify();
        ASSERT_EQ(selectedKey(), c.key);
        typeInto(c.box(), "NEW-9");
        test::RunAsAnotherProgram(*db, c.deletes);
        const QString history = test::Rows(*db, "SELECT * FROM HistSpir ORDER BY HistID").join('\n');
        dialogs.expectMsgBox(c.message, ui::vbInformation, ui::vbOK);
        clickAt(overview->cmdOK, overview->cmdOK->rect().center());
        dialogs.verify();
        for (const QString& gone : c.gone)
            EXPECT_EQ(test::CountRows(*db, gone), 0) << gone.toStdString();
        EXPECT_EQ(test::Rows(*db, "SELECT * FROM HistSpir ORDER BY HistID").join('\n'), history);
        EXPECT_EQ(qobject_cast<QLineEdit*>(c.box())->text(), "NEW-9");
        EXPECT_TRUE(overview->bDirty);
        changesLeft = true;
    }
}

// The equipment window shows the overview's node again after its first OK.
TEST_F(OverviewPanelsTest, EquipmentWindowAsksBeforeItShowsThePanelAgain)
{
    mdiEquipment* equipment = addEquipmentToSpir1();
    ASSERT_NE(equipment, nullptr);
    overview->fraSpir->txtSupplierRef->setText("NEW");
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbNo);
        equipment->firstStep->cmdOkfirst->click();
    }
    ui::UnloadForms("mdiEquipment");
    EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), "R1");
    EXPECT_FALSE(overview->bDirty);
}

// A bulk equipment is stored at the first OK: the SPIR is rebuilt and the overview's node shown again,
// one command with one question. Changes the check refuses stay, on their node.
TEST_F(OverviewPanelsTest, BulkEquipmentLeavesRefusedPanelChangesOnTheirNode)
{
    mdiEquipment* equipment = addEquipmentToSpir1();
    ASSERT_NE(equipment, nullptr);
    equipment->firstStep->chkBulk->setChecked(true);
    refuseSpirChangesWhile([&] { equipment->firstStep->cmdOkfirst->click(); });
}

// The copy windows add a SPIR, rebuild the tree and show the selected node: with changes the check
// refuses, the user is asked once, the tree is rebuilt around the node that holds them, and the next
// command asks again.
TEST_F(OverviewPanelsTest, RefusedChangesOfALineOutliveACommandOfSeveralRebuilds)
{
    click("A1");
    overview->fraSpPart->txtSPDrawNo->setText("D9");
    overview->fraSpPart->txtSPPartPerUnit->setText("");
    db->execute("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip) VALUES (3, 'P1', 'R3', 'Copy')");
    OverviewWindow& window = *LoadedOverview();
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        dialogs.expectMsgBox("The following field(s) are required or incorrect: \nParts per unit\n", ui::vbInformation,
                             ui::vbOK);
        window.InitSpirTreeView(false);
        window.RefreshTree(true);
        window.ShowOverviewDetails();
    }
    EXPECT_TRUE(tree->FindNode("S3"));
    EXPECT_EQ(tree->SelectedItem().Key(), "A1");
    EXPECT_TRUE(overview->fraSpPart->isVisibleTo(overview));
    EXPECT_EQ(overview->fraSpPart->txtSPDrawNo->Text(), "D9");
    EXPECT_TRUE(overview->bDirty);
    EXPECT_EQ(scalar("SELECT DrawNo FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1").toString(), "D1");

    QCoreApplication::processEvents(); // the command ends
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    window.ShowOverviewDetails();
    EXPECT_EQ(overview->fraSpPart->txtSPDrawNo->Text(), "D1");
    EXPECT_FALSE(overview->bDirty);
}

// The unit dialog stores a unit's numbers while the panel holds other changes of the equipment: the
// panel's save must not write the unit's old numbers over the new ones.
TEST_F(OverviewPanelsTest, UnitStoredFromTheDialogSurvivesThePanelSave)
{
    const struct {
        const char* model;
        bool saved;
    } cases[] = {{"P-200", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        db->execute("UPDATE SerialSpirEquip SET SerialNumber = 'S2', TAGNumber = 'B-2' WHERE SerialID = 1");
        db->execute("UPDATE SPIREQUIP SET EquipModel = 'P-100' WHERE SPIREQUIPID = 10");
        QCoreApplication::processEvents();
        click("E10");
        overview->fraEquipment->txtEquipModel->setText(c.model);
        {
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
            if (!c.saved)
                dialogs.expectMsgBox("The following field(s) are required or incorrect: \n\nEquipment description\n",
                                     ui::vbInformation, ui::vbOK);
            QString serial = "S9", tag = "T-9";
            qint32 id = 1;
            LoadedOverview()->Saveserials(serial, tag, id);
        }
        EXPECT_EQ(scalar("SELECT SerialNumber || '/' || TAGNumber FROM SerialSpirEquip WHERE SerialID = 1").toString(),
                  "S9/T-9");
        EXPECT_EQ(scalar("SELECT EquipModel FROM SPIREQUIP WHERE SPIREQUIPID = 10").toString(),
                  c.saved ? "P-200" : "P-100");
        EXPECT_TRUE(unitTags().contains("T-9")) << unitTags().join(',').toStdString();
        EXPECT_EQ(overview->bDirty, !c.saved);
        if (!c.saved) {
            // Completed, the kept changes are saved with the unit's new numbers.
            overview->fraEquipment->txtEquipModel->setText("P-300");
            EXPECT_TRUE(save("E10"));
            EXPECT_EQ(scalar("SELECT TAGNumber FROM SerialSpirEquip WHERE SerialID = 1").toString(), "T-9");
        }
    }
}

TEST_F(OverviewPanelsTest, FieldChecksListEveryFailingField)
{
    click("S1");
    for (ui::TextBox* box : {overview->fraSpir->txtSupplierRef, overview->fraSpir->txtSpirDescription,
                             overview->fraProject->txtOperatingCompany, overview->fraProject->txtProjectName,
                             overview->fraSpir->txtClientPurchaseordernumber})
        box->setText("");
    overview->fraSpir->cmbFocalPoint->setText("");
    overview->fraSpir->cmbEquipSupp->setListIndex(-1);
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("The following field(s) are required or incorrect: \nSupplier ref.\nFocal point name\n"
                         "Equipment supplier\nSPIR description\nCompany\nProjectname\n"
                         "Client Equipment Purchase Order\n",
                         ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(save("S1"));
    EXPECT_EQ(overview->focusWidget(), overview->fraSpir->txtClientPurchaseordernumber);
    EXPECT_EQ(scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = 1").toString(), "R1");

    // A key whose frame is not shown checks nothing.
    EXPECT_TRUE(overview->CheckOverviewFields("E10"));
    EXPECT_TRUE(overview->CheckOverviewFields("12"));

    overview->bDirty = false;
    overview->ShowOverviewDetails();
    overview->fraSpir->cmbFocalPoint->setText(QString(21, 'x'));
    dialogs.expectMsgBox("The following field(s) are required or incorrect: \nFocal point name (too long)\n",
                         ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(overview->CheckOverviewFields("S1"));
    overview->fraSpir->cmbFocalPoint->setText(QString(20, 'x'));
    EXPECT_TRUE(overview->CheckOverviewFields("S1"));

    overview->bDirty = false;
    click("A1");
    overview->fraSpPart->txtSPPartPerUnit->setText("0");
    overview->fraSpPart->txtSPPosNo->setText("");
    dialogs.expectMsgBox("The following field(s) are required or incorrect: \nParts per unit\nPos no.\nDraw no.\n",
                         ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(overview->CheckOverviewFields("A1"));
}

TEST_F(OverviewPanelsTest, EquipmentChecks)
{
    click("E10");
    overview->fraEquipment->txtEquipModel->setText("");
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("The following field(s) are required or incorrect: \n\nEquipment description\n",
                         ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(overview->CheckOverviewFields("E10"));

    // The model and type of sub-equipment in the same SPIR are taken; those of another SPIR are not.
    overview->fraEquipment->txtEquipModel->setText("Motor");
    overview->fraEquipment->txtEquipType->setText("M1");
    dialogs.expectMsgBox("The following field(s) are required or incorrect: \nModel no. and Type no. already exist.\n",
                         ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(overview->CheckOverviewFields("E10"));
    overview->fraEquipment->txtEquipModel->setText("F-1");
    overview->fraEquipment->txtEquipType->setText("T");
    EXPECT_TRUE(overview->CheckOverviewFields("E10"));

    db->execute("DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 10");
    dialogs.expectMsgBox("Equipment has been deleted, please try again", ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(overview->CheckOverviewFields("E10"));
}

TEST_F(OverviewPanelsTest, PartsPerUnitTakesDigitsAndAsksToReconsiderOnce)
{
    overview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(overview));
    click("A1");
    test::ScriptedDialogs dialogs;
    overview->fraSpPart->txtSPPartPerUnit->setText("");
    overview->fraSpPart->txtSPPartPerUnit->setFocus();
    QTest::keyClicks(overview->fraSpPart->txtSPPartPerUnit, "1a2");
    EXPECT_EQ(overview->fraSpPart->txtSPPartPerUnit->Text(), "12");
    dialogs.expectMsgBox("Please reconsider your spare part advice", ui::vbInformation, ui::vbOK);
    overview->fraSpPart->txtSPDrawNo->setFocus();
    dialogs.verify();
    EXPECT_TRUE(overview->bDirty);
    // Without typing, leaving the box again asks nothing.
    overview->fraSpPart->txtSPPartPerUnit->setFocus();
    overview->fraSpPart->txtSPDrawNo->setFocus();
}

TEST_F(OverviewPanelsTest, ContactPersonIsHeldToTwentyCharacters)
{
    click("S1");
    test::ScriptedDialogs dialogs;
    overview->fraSpir->cmbFocalPoint->setText(QString(21, 'x'));
    int key = 'Y';
    Q_EMIT overview->fraSpir->cmbFocalPoint->KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(overview->fraSpir->cmbFocalPoint->Text(), QString(20, 'x'));
    EXPECT_EQ(dialogs.beeps(), 1);
    key = 8; // Backspace still shortens a full text
    Q_EMIT overview->fraSpir->cmbFocalPoint->KeyDown(key, 0);
    EXPECT_EQ(key, 8);
    EXPECT_EQ(dialogs.beeps(), 1);
}

TEST_F(OverviewPanelsTest, UnitGridAddsConfirmsAndRevertsUnits)
{
    overview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(overview));
    ui::FlexGrid* grid = overview->fraEquipment->grdEquipSerNumbers;
    click("E20");
    overview->fraEquipment->cmdAddSerial_Click();
    EXPECT_EQ(grid->TextMatrix(1, 0), "0");
    EXPECT_EQ(overview->fraEquipment->txtEquipNumber->Text(), "2");
    EXPECT_TRUE(overview->fraEquipment->cmdConfirmSerial->isVisibleTo(overview));
    EXPECT_FALSE(overview->fraEquipment->cmdAddSerial->isEnabled());
    grid->setFocus(); // the editor writes back into the new row
    grid->setTextMatrix(1, 1, "SN-9");
    grid->setTextMatrix(1, 2, "FAN-2");
    overview->fraEquipment->cmdConfirmSerial_Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 20").toInt(), 2);
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 20").toInt(), 2);
    EXPECT_EQ(scalar("SELECT SerialNumber FROM SerialSpirEquip WHERE TAGNumber = 'FAN-2'").toString(), "SN-9");
    EXPECT_FALSE(overview->fraEquipment->cmdConfirmSerial->isVisibleTo(overview));
    EXPECT_TRUE(overview->fraEquipment->cmdAddSerial->isEnabled());
    EXPECT_FALSE(overview->bDirty);

    // An edited cell of a stored unit is written when the editor is left; "No" writes the snapshot back.
    click("E20");
    grid->setRow(1);
    grid->setCol(1);
    overview->fraEquipment->grdEquipSerNumbers_Click();
    ASSERT_TRUE(overview->fraEquipment->txtEquipSerNumbers->isVisible());
    const QString before = overview->fraEquipment->txtEquipSerNumbers->Text();
    overview->fraEquipment->txtEquipSerNumbers->setText("EDITED");
    grid->setFocus();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SerialNumber = 'EDITED'").toInt(), 1);
    EXPECT_TRUE(overview->bDirty);
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("Do you want to keep the changes ?", ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    tree->setSelectedItem(tree->Node("S2"));
    overview->SpirTreeView_Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SerialNumber = 'EDITED'").toInt(), 0);
    EXPECT_EQ(scalar(QString("SELECT COUNT(*) FROM SerialSpirEquip WHERE SerialNumber = '%1'").arg(before)).toInt(), 1);
}

TEST_F(OverviewPanelsTest, RefusedNewUnitStoresNothing)
{
    overview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(overview));
    ui::FlexGrid* grid = overview->fraEquipment->grdEquipSerNumbers;
    click("E10");
    overview->fraEquipment->cmdAddSerial_Click();
    grid->setFocus();
    grid->setTextMatrix(1, 2, QString(31, 'T')); // longer than the column takes
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("An error ocurred while updating the database, please try again", ui::vbInformation, ui::vbOK);
    overview->fraEquipment->cmdConfirmSerial_Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip").toInt(), 6);
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 10").toInt(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 0), "0");
    EXPECT_EQ(overview->fraEquipment->txtEquipNumber->Text(), "4");
}

TEST_F(OverviewPanelsTest, CancelDropsThePendingRowAndEnterEndsTheEdit)
{
    overview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(overview));
    ui::FlexGrid* grid = overview->fraEquipment->grdEquipSerNumbers;
    click("E20");
    overview->fraEquipment->cmdAddSerial_Click();
    QTest::keyClicks(overview->fraEquipment->txtEquipSerNumbers, "X-1");
    QTest::keyClick(overview->fraEquipment->txtEquipSerNumbers, Qt::Key_Return);
    EXPECT_FALSE(overview->fraEquipment->txtEquipSerNumbers->isVisible());
    EXPECT_EQ(grid->TextMatrix(1, 1), "X-1");

    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("Are you sure you want to delete X-1 :  ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    overview->fraEquipment->cmdCancelSerial_Click();
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 2), "FAN-1");
    EXPECT_EQ(overview->fraEquipment->txtEquipNumber->Text(), "1");
    EXPECT_FALSE(overview->fraEquipment->cmdConfirmSerial->isVisibleTo(overview));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 20").toInt(), 1);
}

TEST_F(OverviewPanelsTest, ConfirmSavesTheMainEquipmentBeforeMovingToItsSubEquipment)
{
    overview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(overview));
    ui::FlexGrid* grid = overview->fraEquipment->grdEquipSerNumbers;
    click("E10");
    overview->fraEquipment->txtEquipModel->setText("P-100 new");
    overview->fraEquipment->cmdAddSerial_Click();
    grid->setFocus();
    grid->setTextMatrix(1, 1, "S4");
    grid->setTextMatrix(1, 2, "D-4");
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("Please add serial and tagnumbers for this equipments' sub-equipment(s). "
                         "You are now directed to the first sub-equipment of this equipment.",
                         ui::vbInformation, ui::vbOK);
    overview->fraEquipment->cmdConfirmSerial_Click();
    EXPECT_EQ(tree->SelectedItem().Key(), "E12");
    EXPECT_EQ(overview->fraEquipment->txtEquipModel->Text(), "Motor");
    EXPECT_EQ(scalar("SELECT EquipModel FROM SPIREQUIP WHERE SPIREQUIPID = 10").toString(), "P-100 new");
    EXPECT_EQ(scalar("SELECT EquipModel FROM SPIREQUIP WHERE SPIREQUIPID = 12").toString(), "Motor");
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 10").toInt(), 4);
    // The new unit brings one unit of the sub-equipment, carrying its tag.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip s JOIN SerialSpirEquip p ON s.ParentID = p.SerialID "
                     "WHERE p.TAGNumber = 'D-4' AND s.SpirEquipID = 12 AND s.TAGNumber = 'D-4'")
                  .toInt(),
              1);
}

} // namespace

// Parts per unit typed over as people do: the number selected with Ctrl+A and a new one typed whose first digit
// is the old one's last. The box shows what was typed, and OK stores it.
TEST_F(OverviewInMainWindowTest, PartsPerUnitTypedOverItsSelectionIsStoredAsTyped)
{
    db->execute("UPDATE SPARESPIREQUIP SET NoPartsEquip = 15 WHERE SpareSpirEquipID = 1");
    const ShownNode line{"A1", "S1 E10", [&] { return overview->fraSpPart->txtSPPartPerUnit; },
                         "SELECT NoPartsEquip FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1", nullptr, nullptr};
    showNode(line);
    ui::TextBox* box = overview->fraSpPart->txtSPPartPerUnit;
    ASSERT_EQ(box->Text(), "15");
    test::ClickMiddle(box);
    ASSERT_EQ(QApplication::focusWidget(), box);
    test::PressCtrl(main.windowHandle(), 'A');
    QTest::keyClick(main.windowHandle(), '5');
    QTest::keyClick(main.windowHandle(), '2');
    EXPECT_EQ(box->Text(), "52");
    test::ModalBoxes boxes;
    boxes.expect("Please reconsider your spare part advice", ui::vbOK);
    pressKey(Qt::Key_Tab);
    ASSERT_TRUE(boxes.allAnswered());
    test::ClickMiddle(overview->cmdOK);
    EXPECT_EQ(scalar(line.stored).toString(), "52");
    EXPECT_EQ(box->Text(), "52");
}

// Alt and a letter that no menu or control answers types nothing into the drawing number, nor does Ctrl; what the
// German keyboard gives with AltGr is typed, whether it comes with the group switch or as Ctrl and Alt. OK stores
// what was typed.
TEST_F(OverviewInMainWindowTest, TheDrawingNumberTakesAltGrsCharactersAndNoAltOrCtrlKey)
{
    const ShownNode line{"A1", "S1 E10", [&] { return overview->fraSpPart->txtSPDrawNo; },
                         "SELECT DrawNo FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1", nullptr, nullptr};
    showNode(line);
    test::ClickMiddle(line.box());
    ASSERT_EQ(QApplication::focusWidget(), line.box());
    pressKey(Qt::Key_End);
    for (const char letter : {'z', 'q', 'y'})
        test::PressAlt(main.windowHandle(), letter);
    test::PressCtrl(main.windowHandle(), '1');
    test::TypeAltGr(main.windowHandle(), u'@', test::AltGr::GroupSwitch);
    test::TypeAltGr(main.windowHandle(), u'{', test::AltGr::CtrlAlt);
    EXPECT_EQ(overview->fraSpPart->txtSPDrawNo->Text(), "D1@{");
    test::ClickMiddle(overview->cmdOK);
    EXPECT_EQ(scalar(line.stored).toString(), "D1@{");
}

// A paste that Pos no. cuts at its seven characters is one step for Ctrl+Z, with Ctrl+V as with Edit > Paste: Ctrl+Z
// gives back the number as it stood before the paste.
TEST_F(OverviewInMainWindowTest, APasteCutShortByPosNoIsTakenBackWithCtrlZ)
{
    const ShownNode line{"A1", "S1 E10", [&] { return overview->fraSpPart->txtSPPosNo; },
                         "SELECT PosNo FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1", nullptr, nullptr};
    showNode(line);
    ui::TextBox* box = overview->fraSpPart->txtSPPosNo;
    for (const bool fromTheMenu : {false, true}) {
        SCOPED_TRACE(fromTheMenu ? "Edit > Paste" : "Ctrl+V");
        test::ClickMiddle(box);
        ASSERT_EQ(QApplication::focusWidget(), box);
        pressKey(Qt::Key_End);
        QApplication::clipboard()->setText("456789012");
        if (fromTheMenu)
            test::ClickMenuItem(main, "mnuEdit", "mnuEditPaste");
        else
            test::PressCtrl(main.windowHandle(), 'V');
        EXPECT_EQ(box->Text(), "3456789");
        test::PressCtrl(main.windowHandle(), 'Z');
        EXPECT_EQ(box->Text(), "3");
    }
}

// After Enter stored the line and gave the focus back to the drawing number, a paste from the Edit menu changes the
// box as typing does: leaving it cleans it again, and the line stores the cleaned number.
TEST_F(OverviewInMainWindowTest, ADrawingNumberPastedAfterEnterIsCleanedWhenLeft)
{
    const ShownNode line{"A1", "S1 E10", [&] { return overview->fraSpPart->txtSPDrawNo; },
                         "SELECT DrawNo FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1", nullptr, nullptr};
    showNode(line);
    test::ClickMiddle(line.box());
    pressKey(Qt::Key_End);
    QTest::keyClick(main.windowHandle(), '9');
    pressKey(Qt::Key_Return);
    EXPECT_EQ(scalar(line.stored).toString(), "D19");
    activateMain();
    ASSERT_EQ(QApplication::focusWidget(), line.box());
    QApplication::clipboard()->setText(";x");
    test::ClickMenuItem(main, "mnuEdit", "mnuEditPaste");
    ASSERT_EQ(overview->fraSpPart->txtSPDrawNo->Text(), "D19;x");
    test::ModalBoxes boxes;
    boxes.expect("Do you want to keep the changes ?", ui::vbYes);
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, nodeTextPoint("A2"));
    ASSERT_TRUE(boxes.allAnswered());
    EXPECT_EQ(scalar(line.stored).toString(), "D19x");
}

// Parts per unit stored with Enter: the warning, then OK stores the line and the focus is back in the box. A
// click on another line then shows that line without a word, as after a click on OK: the warning was given for
// the number stored, and the panel holds no change to keep.
TEST_F(OverviewInMainWindowTest, PartsPerUnitStoredWithEnterIsNotLeftAgainByTheNextClick)
{
    const ShownNode line{"A1", "S1 E10", [&] { return overview->fraSpPart->txtSPPartPerUnit; },
                         "SELECT NoPartsEquip FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1", nullptr, nullptr};
    showNode(line);
    retypeNumber(line.box(), "6");
    {
        test::ModalBoxes boxes;
        boxes.expectEnter("Please reconsider your spare part advice");
        pressKey(Qt::Key_Return);
        ASSERT_TRUE(boxes.allAnswered());
    }
    EXPECT_EQ(scalar(line.stored).toString(), "6");
    activateMain();
    ASSERT_EQ(QApplication::focusWidget(), line.box());
    test::ModalBoxes none; // any box fails the test
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, nodeTextPoint("A2"));
    ASSERT_TRUE(none.allAnswered());
    EXPECT_TRUE(none.shown().isEmpty());
    EXPECT_EQ(selectedKey(), "A2");
    EXPECT_EQ(overview->fraSpPart->txtSPPartPerUnit->Text(), "1");
    EXPECT_FALSE(overview->bDirty);
}

// Another user moves a copy of the database over the open one (a backup put back). A change typed into the
// SPIR panel or the spare-part panel and kept when the user clicks another node cannot be saved in the
// file the program opened, and trying again cannot help: the message says why, and the change stays on its
// node, unsaved, as often as the user tries.
TEST_F(OverviewInMainWindowTest, ASaveAfterAFileWasMovedOverTheDatabaseSaysSo)
{
    const QString path = db->path();
    const QString backup = QFileInfo(path).absolutePath() + "/Backup.mdb";
    ASSERT_TRUE(QFile::copy(path, backup));
    const QString failed =
        QString("An error ocurred while updating the database, please try again\n\n") + db::FileReplacedText(path);
    const std::vector<ShownNode> nodes = shownNodes();
    for (const ShownNode& node : {nodes[2], nodes[0]}) {
        SCOPED_TRACE(node.key);
        showNode(node);
        // Moved once the line's equipment is open: opening an equipment writes its units' numbers.
        if (QFile::exists(backup))
            ASSERT_EQ(::rename(QFile::encodeName(backup).constData(), QFile::encodeName(path).constData()), 0);
        const QString stored = scalar(node.stored).toString();
        typeInto(node.box(), "MOVED");
        for (int attempt = 0; attempt < 2; ++attempt) {
            test::ModalBoxes boxes;
            boxes.expect("Do you want to keep the changes ?", ui::vbYes).expect(failed, ui::vbOK);
            clickNode("S2");
            ASSERT_TRUE(boxes.allAnswered());
            activateMain();
        }
        EXPECT_EQ(selectedKey(), node.key);
        EXPECT_EQ(node.box()->property("text").toString(), "MOVED");
        EXPECT_EQ(scalar(node.stored).toString(), stored);
        EXPECT_EQ(test::Scalar(*db::Database::open(path), node.stored).toString(), stored);
        test::ModalBoxes boxes;
        boxes.expect("Do you want to keep the changes ?", ui::vbNo);
        clickNode("S2");
        ASSERT_TRUE(boxes.allAnswered());
        activateMain();
    }
}
