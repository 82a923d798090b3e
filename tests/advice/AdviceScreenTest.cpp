#include "advice/Advice.h"
#include "advice/AdviceAdvisorFrame.h"
#include "advice/AdviceFixture.h"
#include "advice/AdviceRules.h"
#include "advice/AdviceStockingPanel.h"
#include "advice/mdiSpAdvice.h"
#include "app/mdiMainForm.h"
#include "platform/ui/ControlWidth.h"
#include "support/FakeOverview.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/WholeControls.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace quorvel;

namespace {

// The overview, recording the icon updates the advice screen asks for.
class RecordingOverview : public test::FakeOverview {
public:
    void UpdateSpirIcons(int spirId) override { calls << QStringLiteral("UpdateSpirIcons %1").arg(spirId); }
};

const QString required = QStringLiteral("The following field(s) are required: \n");

class AdviceScreen : public test::AdviceFixture {
protected:
    void SetUp() override
    {
        AdviceFixture::SetUp();
        overview = new RecordingOverview;
        overview->tree->Add(QStringLiteral("S1"), QStringLiteral("REF1 - Pumps"));
        overview->select(QStringLiteral("S1"));
    }
    void TearDown() override
    {
        if (window) {
            window->bDirty = false;
            delete window.data();
        }
        delete overview;
    }
    // Opens the screen on SPIR 1 with part 5 chosen, as the Supplier menu does.
    mdiSpAdvice& open(qint32 part = 5)
    {
        ShowSpareAdvice(1, 0, part);
        window = qobject_cast<mdiSpAdvice*>(ui::findForm(QStringLiteral("mdiSpAdvice")));
        EXPECT_TRUE(window);
        return *window;
    }
    void typeQuantities(const char* commissioning, const char* initial, const char* normal)
    {
        window->txtSupCommis->setText(QString::fromLatin1(commissioning));
        window->txtSupInitial->setText(QString::fromLatin1(initial));
        window->txtSupNormOper->setText(QString::fromLatin1(normal));
    }
    QString grid(int row, int col) const { return window->fraStockingAdvice->grdAdvice->TextMatrix(row, col); }

    test::ScriptedDialogs dialogs;
    RecordingOverview* overview = nullptr;
    QPointer<mdiSpAdvice> window;
};

} // namespace

TEST_F(AdviceScreen, OpeningShowsTheSpirsPartsAndTheChosenPartsTotals)
{
    // The screen shows prices in the user's number format ("12.5").
    test::ScopedLocale locale{QLocale::c()};
    exec("UPDATE SpirSpare SET SupplCom = '4' WHERE SparePartID = 5");
    mdiSpAdvice& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Spare part advice - [") + cdata().strProject + u']');
    EXPECT_EQ(w.cmbSpirDescription->Text(), QStringLiteral("Pumps - REF1"));
    EXPECT_EQ(w.lblSupplRef->text(), QStringLiteral("REF1"));
    EXPECT_TRUE(w.cmdStockAdvice->isEnabled());

    // One node per part, its equipment lines beneath in order of text; the first of them is shown.
    ASSERT_EQ(w.SpTreeview->Count(), 5);
    const ui::TreeNode seal = w.SpTreeview->Node(QStringLiteral("A5"));
    EXPECT_EQ(seal.Text(), QStringLiteral("07 - Seal"));
    EXPECT_EQ(seal.Children(), 2);
    EXPECT_EQ(seal.Child().Text(), QStringLiteral("B-1 - Bearing set"));
    EXPECT_EQ(w.SparePartNo, seal12);

    EXPECT_EQ(w.lblSpDescription->text(), QStringLiteral("Seal"));
    EXPECT_EQ(w.lblEQmanName->text(), QStringLiteral("Acme"));
    EXPECT_EQ(w.lblSpUnitPrice->text(), QStringLiteral("12.5"));
    EXPECT_EQ(w.txtSupCommis->Text(), QStringLiteral("4"));
    EXPECT_FALSE(w.bDirty);
    EXPECT_FALSE(w.fraSupplier->isHidden());

    // Totals: 2 per unit on the 3 pumps, 1 per unit on 4 bearing sets of 2 motors of 3 pumps.
    ASSERT_EQ(w.grdSparePartSup->Rows(), 3);
    EXPECT_EQ(w.grdSparePartSup->TextMatrix(1, 3), QStringLiteral(" 3"));
    EXPECT_EQ(w.grdSparePartSup->TextMatrix(1, 5), QStringLiteral(" 6"));
    EXPECT_EQ(w.grdSparePartSup->TextMatrix(2, 5), QStringLiteral(" 24"));
    EXPECT_EQ(w.lblTotalsparesSup->text(), QStringLiteral("30"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TotalUnits FROM SpirSpare WHERE SparePartID = 5")).toInt(), 30);

    // Clicking an equipment line changes nothing.
    w.SpTreeview->setSelectedItem(seal.Child());
    w.SpTreeview_Click();
    EXPECT_EQ(w.SparePartNo, seal12);
}

TEST_F(AdviceScreen, ARefusedSpirLeavesTheTreeEmptyAndStockAdviceDisabled)
{
    exec("UPDATE SPIREQUIP SET NumberUnits = 0, EquipOrderRef = '' WHERE SPIREQUIPID = 12");
    dialogs.expectMsgBox(
        QStringLiteral("Not all equipments of this SPIR have \na number of units and an equipment order ref."),
        ui::vbInformation, ui::vbOK);
    mdiSpAdvice& w = open();
    EXPECT_EQ(w.SpTreeview->Count(), 0);
    EXPECT_FALSE(w.cmdStockAdvice->isEnabled());
    EXPECT_TRUE(w.fraSupplier->isHidden());
}

TEST_F(AdviceScreen, QuantitiesAreCheckedThenSavedWithTheAdvisedIcons)
{
    mdiSpAdvice& w = open();
    typeQuantities("1", "1", "1");
    typeQuantities("", "", "");
    EXPECT_TRUE(w.bDirty);
    dialogs.expectMsgBox(required + QStringLiteral("Commissioning value\nInitial value\nNormal operating value\n"),
                         ui::vbInformation, ui::vbOK);
    w.cmdOK_Click();
    EXPECT_TRUE(window);

    typeQuantities("1", "", "0");
    dialogs.expectMsgBox(required + QStringLiteral("Initial value\n"), ui::vbInformation, ui::vbOK);
    w.cmdOK_Click();
    EXPECT_EQ(spirLine(5), QStringLiteral("|||0"));

    // Letters and signs typed into a box are dropped, but count as a change.
    w.bDirty = false;
    int key = '-';
    Q_EMIT w.txtSupInitial->KeyPress(key);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(w.bDirty);

    typeQuantities("1", "2", "0");
    w.cmdOK_Click();
    EXPECT_EQ(spirLine(5), QStringLiteral("1|2|0|-1"));
    EXPECT_EQ(overview->calls.filter(QStringLiteral("Icons")), QStringList{QStringLiteral("UpdateSpirIcons 0")});
    EXPECT_TRUE(overview->calls.contains(QStringLiteral("RefreshTree")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window); // OK closed the screen
}

// A stored quantity with decimals shows in the user's form and goes back in the point form, whichever
// form it was stored in.
TEST_F(AdviceScreen, QuantitiesWithDecimalsShowInTheUsersFormAndSaveInThePointForm)
{
    const struct {
        QLocale locale;
        const char* stored;
        const char* shown;
    } cases[] = {
        {QLocale::c(), "0.5", "0.5"},
        {QLocale(QLocale::German, QLocale::Germany), "0.5", "0,5"},
        {QLocale(QLocale::German, QLocale::Germany), "0,5", "0,5"},
    };
    for (const auto& c : cases) {
        const test::ScopedLocale locale(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.stored);
        database().execute(QStringLiteral("UPDATE SpirSpare SET SupplCom = ?, SupplInit = '1', SupplNorm = '2', "
                                          "Status = 0 WHERE SparePartID = 5"),
                           {QString::fromLatin1(c.stored)});
        mdiSpAdvice& w = open();
        EXPECT_EQ(w.txtSupCommis->Text(), QString::fromLatin1(c.shown));
        w.bDirty = true;
        w.cmdOK_Click();
        EXPECT_EQ(spirLine(5), QStringLiteral("0.5|1|2|-1"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(window); // saved and closed
    }
}

TEST_F(AdviceScreen, ChoosingAnotherPartSavesTheQuantitiesAndMarksTheNode)
{
    mdiSpAdvice& w = open();
    // The overview shows both lines of the part in the SPIR and the other part's line.
    auto overviewLine = [&](qint32 line) { return overview->tree->FindNode(QStringLiteral("A%1").arg(line)); };
    for (const qint32 line : {seal10, seal12, bearing11})
        overview->tree->Add(QStringLiteral("S1"), ui::TreeView::tvwChild, QStringLiteral("A%1").arg(line), QString(),
                            QStringLiteral("SPAREPART_RECEIVED"));
    typeQuantities("3", "0", "5");
    w.SpTreeview->setSelectedItem(w.SpTreeview->Node(QStringLiteral("A6")));
    w.SpTreeview_Click();
    EXPECT_EQ(spirLine(5), QStringLiteral("3|0|5|-1"));
    EXPECT_EQ(overviewLine(seal10).Image(), QStringLiteral("SPAREPART_ADVICE"));
    EXPECT_EQ(overviewLine(seal12).Image(), QStringLiteral("SPAREPART_ADVICE"));
    EXPECT_EQ(overviewLine(bearing11).Image(), QStringLiteral("SPAREPART_RECEIVED"));
    EXPECT_EQ(w.SpTreeview->Node(QStringLiteral("A5")).Image(), QStringLiteral("SPAREPART_ADVICE"));
    EXPECT_EQ(w.SpTreeview->Node(QStringLiteral("A6")).Image(), QStringLiteral("SPAREPART_RECEIVED"));
    EXPECT_EQ(w.SparePartNo, bearing11);
    EXPECT_EQ(overview->selectedKey().format(), QStringLiteral("S1"));
    EXPECT_EQ(w.txtSupCommis->Text(), QString());
    EXPECT_FALSE(w.bDirty);
}

TEST_F(AdviceScreen, ArrowKeysAskToKeepTheChanges)
{
    mdiSpAdvice& w = open();
    const ui::TreeNode bearing = w.SpTreeview->Node(QStringLiteral("A6"));
    int down = 40;

    // No: the edits are dropped and the next part is shown.
    typeQuantities("7", "7", "7");
    w.SpTreeview->setSelectedItem(bearing);
    dialogs.expectMsgBox(AdviceKeepChangesQuestion, ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    w.SpTreeview_KeyUp(down, 0);
    EXPECT_EQ(spirLine(5), QStringLiteral("|||0"));
    EXPECT_EQ(w.SparePartNo, bearing11);

    // Yes with a value that is no number: nothing is stored, the edits and the part stay.
    typeQuantities("1", "1x", "1");
    w.SpTreeview->setSelectedItem(w.SpTreeview->Node(QStringLiteral("A5")));
    dialogs.expectMsgBox(AdviceKeepChangesQuestion, ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    dialogs.expectMsgBox(QStringLiteral("An error ocurred while updating the database,please try again"),
                         ui::vbInformation, ui::vbOK);
    w.SpTreeview_KeyUp(down, 0);
    EXPECT_EQ(spirLine(6), QStringLiteral("|||0"));
    EXPECT_TRUE(w.bDirty);
    EXPECT_EQ(w.SpTreeview->SelectedItem().Key(), QStringLiteral("A6"));
    EXPECT_EQ(w.SparePartNo, bearing11);

    // Yes: saved without the field checks.
    typeQuantities("1", "2", "3");
    w.SpTreeview->setSelectedItem(w.SpTreeview->Node(QStringLiteral("A5")));
    dialogs.expectMsgBox(AdviceKeepChangesQuestion, ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    w.SpTreeview_KeyUp(down, 0);
    EXPECT_EQ(spirLine(6), QStringLiteral("1|2|3|-1"));
    EXPECT_EQ(w.SparePartNo, seal12);
}

// A refused check leaves the focus on the topmost failing box, also once its message box has closed and
// the window is active again; coming to the window from elsewhere gives the tree the focus.
TEST_F(AdviceScreen, ARefusedCheckLeavesTheFocusOnTheTopmostFailingBox)
{
    mdiSpAdvice& w = open();
    auto activateAfter = [&](bool messageBox) {
        QDialog box;
        box.setModal(true);
        if (messageBox)
            box.show();
        QEvent away(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&w, &away);
        box.hide();
        QEvent back(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &back);
    };

    typeQuantities("1", "", "x");
    dialogs.expectMsgBox(required + QStringLiteral("Initial value\nNormal operating value must be numeric\n"),
                         ui::vbInformation, ui::vbOK);
    w.cmdOK_Click();
    activateAfter(true);
    EXPECT_EQ(w.focusWidget(), w.txtSupInitial);
    activateAfter(false);
    EXPECT_EQ(w.focusWidget(), w.SpTreeview);

    // The stocking panel: the lead time stands above the penalty cost.
    typeQuantities("1", "1", "1");
    w.cmdStockAdvice_Click();
    ASSERT_FALSE(w.fraStockingAdvice->isHidden());
    w.fraStockingAdvice->txtLeadTime->setText(QString());
    w.fraStockingAdvice->txtPenaltyCosts->setText(QString());
    dialogs.expectMsgBox(required + QStringLiteral("Lead time\nPenalty costs\n"), ui::vbInformation, ui::vbOK);
    w.cmdOK_Click();
    activateAfter(true);
    EXPECT_EQ(w.focusWidget(), w.fraStockingAdvice->txtLeadTime);
}

TEST_F(AdviceScreen, StockingAdviceFromTheFourClassesAndItsSave)
{
    mdiSpAdvice& w = open();
    w.SparePartNo = seal10;
    w.cmdStockAdvice_Click();
    ASSERT_FALSE(w.fraStockingAdvice->isHidden());
    EXPECT_TRUE(w.cmdStockAdvice->isHidden());

    // The part's lead time (21 days), price (12.5 USD) and the pump's penalty (500) chose their classes.
    EXPECT_EQ(w.fraStockingAdvice->cmbLdtimeval->Text(), QStringLiteral(">14 <= 60 days"));
    EXPECT_EQ(w.fraStockingAdvice->cmbPurcostsval->Text(), QStringLiteral("0 - 100"));
    EXPECT_EQ(w.fraStockingAdvice->cmbPencostsval->Text(), QStringLiteral("100 - 1000"));
    EXPECT_EQ(w.fraStockingAdvice->cmbCrate->Text(), SelectConsumptionRate);
    EXPECT_EQ(w.fraStockingAdvice->lblAdvice->text(), QString());
    ASSERT_EQ(w.fraStockingAdvice->grdAdvice->Rows(), 3);
    EXPECT_EQ(grid(1, 3), QStringLiteral("500 "));
    EXPECT_EQ(grid(1, 4), QStringLiteral("-"));
    EXPECT_EQ(w.fraStockingAdvice->grdAdvice->Row(), 1);

    // More than 5 per year (2) + lead 0 + purchase 1 + penalty 0: stock.
    w.fraStockingAdvice->cmbCrate->setText(QStringLiteral("More than 5 per year"));
    EXPECT_EQ(w.fraStockingAdvice->lblAdvice->text(), QStringLiteral("Stock the item"));
    EXPECT_EQ(grid(1, 4), QStringLiteral("More than 5 per year "));
    EXPECT_EQ(grid(1, 5), QStringLiteral("Y"));

    // Less than 1 per 5 years (-2) with a penalty of 50 (-1): do not stock, "-" through the penalty box
    // and "N" through the lead-time box.
    w.fraStockingAdvice->cmbCrate->setText(QStringLiteral("Less than 1 per 5 years"));
    w.fraStockingAdvice->txtPenaltyCosts->setText(QStringLiteral("50"));
    EXPECT_EQ(w.fraStockingAdvice->lblAdvice->text(), QStringLiteral("Do not stock the item"));
    EXPECT_EQ(grid(1, 5), QStringLiteral("-"));
    EXPECT_EQ(grid(1, 3), QStringLiteral("50 "));
    // A lead time of "0" (-1) is a lead time like any other and leaves the penalty class (500: 0) alone.
    w.fraStockingAdvice->txtPenaltyCosts->setText(QStringLiteral("500"));
    EXPECT_EQ(grid(1, 5), QStringLiteral("R"));
    w.fraStockingAdvice->txtLeadTime->setText(QStringLiteral("0"));
    EXPECT_EQ(w.fraStockingAdvice->cmbLdtimeval->Text(), QStringLiteral("0 <= 14 days"));
    EXPECT_EQ(w.fraStockingAdvice->cmbPencostsval->Text(), QStringLiteral("100 - 1000"));
    EXPECT_EQ(grid(1, 5), QStringLiteral("N"));

    // Another row: its own penalty and no class; the click alone is no change.
    w.fraStockingAdvice->txtLeadTime->setText(QStringLiteral("30"));
    w.fraStockingAdvice->grdAdvice->setRow(2);
    w.fraStockingAdvice->grdAdvice_Click();
    EXPECT_EQ(w.SparePartNo, seal12);
    EXPECT_EQ(w.fraStockingAdvice->cmbCrate->Text(), SelectConsumptionRate);
    w.fraStockingAdvice->txtPenaltyCosts->setText(QStringLiteral("20000"));
    w.fraStockingAdvice->cmbCrate->setText(QStringLiteral("1 - 5 per year"));
    EXPECT_EQ(grid(2, 5), QStringLiteral("Y"));

    w.cmdOK_Click();
    EXPECT_TRUE(w.fraStockingAdvice->isHidden());
    EXPECT_FALSE(w.cmdStockAdvice->isHidden());
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ConsumsRate FROM SPARESPIREQUIP WHERE SpareSpirEquipID = ?"), {seal10}).toInt(),
        -2);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ConsumsRate FROM SPARESPIREQUIP WHERE SpareSpirEquipID = ?"), {seal12}).toInt(),
        1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PenaltyCost FROM SPIREQUIP WHERE SPIREQUIPID = 10")),
              QVariant(QStringLiteral("500")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PenaltyCost FROM SPIREQUIP WHERE SPIREQUIPID = 12")),
              QVariant(QStringLiteral("20000")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LeadTime FROM SpareSuppl WHERE SpareSupplID = 50")).toDouble(), 30);
    EXPECT_TRUE(window);
}

TEST_F(AdviceScreen, ReopenedPanelLettersEachRowFromItsOwnClass)
{
    exec("UPDATE SPARESPIREQUIP SET ConsumsRate = 2 WHERE SPIREQUIPID = 10");
    exec("UPDATE SPARESPIREQUIP SET ConsumsRate = -2 WHERE SPIREQUIPID = 12");
    exec("UPDATE SPIREQUIP SET PenaltyCost = '5000' WHERE SPIREQUIPID = 12");
    mdiSpAdvice& w = open();
    w.cmdStockAdvice_Click();
    ASSERT_EQ(w.fraStockingAdvice->grdAdvice->Rows(), 3);
    EXPECT_EQ(grid(0, 5), QStringLiteral("Advice"));
    // Pump: 2 + 0 + 1 + 0 stock; bearing set: -2 + 0 + 1 + 1 reconsider.
    EXPECT_EQ(grid(1, 4), QStringLiteral(" More than 5 per year"));
    EXPECT_EQ(grid(1, 5), QStringLiteral("Y"));
    EXPECT_EQ(grid(2, 5), QStringLiteral("R"));
    // The shown line is the bearing set's: its class is loaded into the panel.
    EXPECT_EQ(w.fraStockingAdvice->grdAdvice->Row(), 2);
    EXPECT_EQ(w.fraStockingAdvice->cmbCrate->Text(), QStringLiteral("Less than 1 per 5 years"));
    EXPECT_EQ(w.fraStockingAdvice->lblAdvice->text(), QStringLiteral("Reconsider"));
}

// A click on a row of the stocking grid, then Space: the grid keeps the focus and the key presses
// nothing. The clicked row has no penalty costs, which the screen's OK would ask for.
TEST_F(AdviceScreen, SpaceAfterAClickOnTheStockingGridPressesNothing)
{
    mdiMainForm main;
    main.resize(1280, 900);
    main.show();
    mdiSpAdvice& w = open();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const auto clickAt = [&](QWidget* widget, const QPoint& at) {
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&main, at));
        QApplication::processEvents();
    };
    clickAt(w.cmdStockAdvice, w.cmdStockAdvice->rect().center());
    ASSERT_FALSE(w.fraStockingAdvice->isHidden());
    ui::FlexGrid* grid = w.fraStockingAdvice->grdAdvice;
    ASSERT_EQ(grid->Rows(), 3);

    const int row = 2, col = 1;
    clickAt(grid, QRect(ui::twipsToPixels(grid->ColPos(col)), ui::twipsToPixels(grid->RowPos(row)),
                        ui::twipsToPixels(grid->ColWidth(col)), ui::twipsToPixels(grid->RowHeight(row)))
                      .center());
    EXPECT_EQ(w.SparePartNo, seal12);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_FALSE(w.fraStockingAdvice->isHidden());
    EXPECT_TRUE(w.cmdStockAdvice->isHidden());
    EXPECT_EQ(grid->Row(), row);
}

TEST_F(AdviceScreen, CancelAsksBeforeDroppingChangesAndClosingAlwaysRefreshesTheOverview)
{
    mdiSpAdvice& w = open();
    w.cmdStockAdvice_Click();
    w.fraStockingAdvice->txtLeadTime->setText(QStringLiteral("100"));
    dialogs.expectMsgBox(AdviceStockChangedQuestion, ui::vbYesNoCancel | ui::vbQuestion, ui::vbCancel);
    w.cmdCancel_Click();
    EXPECT_FALSE(w.fraStockingAdvice->isHidden());
    dialogs.expectMsgBox(AdviceStockChangedQuestion, ui::vbYesNoCancel | ui::vbQuestion, ui::vbNo);
    w.cmdCancel_Click();
    EXPECT_TRUE(w.fraStockingAdvice->isHidden());
    EXPECT_EQ(scalar(QStringLiteral("SELECT LeadTime FROM SpareSuppl WHERE SpareSupplID = 50")).toDouble(), 21);

    typeQuantities("1", "1", "1");
    dialogs.expectMsgBox(AdviceSaveChangedQuestion, ui::vbYesNoCancel | ui::vbQuestion, ui::vbCancel);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(overview->calls.contains(QStringLiteral("RefreshTree")));
    overview->calls.clear();
    dialogs.expectMsgBox(AdviceSaveChangedQuestion, ui::vbYesNoCancel | ui::vbQuestion, ui::vbNo);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(overview->calls.contains(QStringLiteral("RefreshTree")));
    EXPECT_EQ(spirLine(5), QStringLiteral("|||0"));
}

// The column captions show whole, and so do the manufacturers' names as long as their columns hold,
// with the frames on the right and the window grown for them.
TEST_F(AdviceScreen, CaptionsAndManufacturerNamesShowWhole)
{
    const QString supplier = QStringLiteral("INTERNATIONAL PUMPS & VALVES L");
    const QString maker = QStringLiteral("Worldwide Mechanical Seals Ltd");
    exec("UPDATE COMPANY SET Name = 'INTERNATIONAL PUMPS & VALVES L' WHERE COMPANYID = 3");
    exec("UPDATE SparePart SET Manufact = 'Worldwide Mechanical Seals Ltd' WHERE SparePartID = 5");
    mdiSpAdvice& w = open();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.lblEQmanName->text(), supplier);
    const struct {
        QWidget* control;
        QString text;
    } cases[] = {
        {w.lblEQmanName, supplier}, {w.lblEQmanName, QString(30, QLatin1Char('X'))},
        {w.lblOrgmanName, maker},   {w.lblOrgmanName, QString(30, QLatin1Char('X'))},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ui::showsWhole(c.control, c.text)) << c.control->objectName().toStdString();
    for (QWidget* frame : {static_cast<QWidget*>(w.fraSupplier), static_cast<QWidget*>(w.fraAdvisor)}) {
        w.fraSupplier->setVisible(frame == w.fraSupplier);
        w.fraAdvisor->setVisible(frame == w.fraAdvisor);
        QCoreApplication::processEvents();
        // The captions and values, and every control's edges.
        QStringList cut = test::CutControls(&w);
        cut.removeIf([](const QString& fault) {
            return !fault.startsWith(QStringLiteral("label ")) && !fault.startsWith(QStringLiteral("lbl")) &&
                   !fault.contains(QStringLiteral("past the edge"));
        });
        EXPECT_EQ(cut, QStringList()) << frame->objectName().toStdString();
    }
    // The column captions above the advisor's and supplier's quantities stand apart.
    const QList<QLabel*> captions = w.fraAdvisor->Frame4->findChildren<QLabel*>();
    for (const QLabel* a : captions)
        for (const QLabel* b : captions)
            if (a != b && a->isVisibleTo(w.fraAdvisor) && b->isVisibleTo(w.fraAdvisor)) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->text().toStdString() << " / " << b->text().toStdString();
            }
    w.fraAdvisor->hide();
}

// A part whose uses lack their parts per unit is counted once per showing: one message, whatever the
// number of uses, and its stored total stays.
TEST_F(AdviceScreen, APartWithoutPartsPerUnitIsToldOnceAndKeepsItsTotal)
{
    exec("UPDATE SPARESPIREQUIP SET NoPartsEquip = NULL WHERE SparePartID = 5");
    exec("UPDATE SpirSpare SET TotalUnits = 40 WHERE SparePartID = 5");
    dialogs.expectMsgBox(QStringLiteral("Error 94 : Invalid use of Null"), ui::vbCritical, ui::vbOK);
    mdiSpAdvice& w = open();
    dialogs.verify();
    EXPECT_EQ(w.lblTotalsparesSup->text(), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT TotalUnits FROM SpirSpare WHERE SparePartID = 5")).toInt(), 40);
}
