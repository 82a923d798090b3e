/*
 * Opens the price change window for part 1 and checks what it shows, what OK stores in the two
 * supplier records and what it hands back to the spare-part editor. Record 1 is the catalogue side
 * and record 2 the SPIR side, each read back as one joined text. A typical test registers a
 * FakeEditor, opens the window, types into its boxes and clicks OK, then looks at the records and
 * the editor's fields. The tree selection made in SetUp decides which SPIR the window works on.
 */
#include "spareparts/PricingFixture.h"

#include "app/mdiMainForm.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TextBox.h"
#include "spareparts/PricingStore.h"
#include "spareparts/SpareParts.h"
#include "spareparts/mdiChangeSparePrice.h"
#include "spareparts/mdiCurrency.h"
#include "spareparts/mdiSparePart.h"
#include "support/ScriptedDialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace quorvel::test {
namespace {

// Stands in for the spare-part editor: its price fields as texts.
class FakeEditor : public QWidget, public SparePriceEditor {
public:
    // The window is opened with a part id alone, so it has to find its editor through the forms
    // registry; the object name is the one under which the real editor is looked up too.
    explicit FakeEditor(int mode) : mode(mode)
    {
        setObjectName(QStringLiteral("mdiSparePart"));
        ui::registerForm(this);
    }
    int priceEditorMode() const override { return mode; }
    QString priceFieldText(PriceField field) const override { return fields.value(field); }
    void setPriceFieldText(PriceField field, const QString& text) override { fields[field] = text; }

    // Decides which side the saved values come from: the tests expect the SPIR side with 4 and the
    // catalogue side with 0.
    int mode;
    QMap<PriceField, QString> fields;
};

class PriceChangeWindowTest : public PricingWindowTest {
protected:
    void SetUp() override
    {
        // The base builds the records and the tree first, as the line needs equipment 101 and its
        // node E101 to hang from. Selecting A1 then leads up through E101 and E100 to S10, which
        // makes SPIR 10 the window's SPIR side.
        PricingWindowTest::SetUp();
        addLine(1, 101, QStringLiteral("D-1"));
        overview->select(QStringLiteral("A1"));
    }
    // The editor on SPIR 10's record of part 1, as the overview opens it.
    void openEditor(int mode = 4)
    {
        editor = std::make_unique<FakeEditor>(mode);
        // The same values as record 2, with the price as a bare "50": a "50.00" seen later has
        // come through the window's formatting.
        editor->fields = {{PriceField::txtSPUnitPrice, "50"},
                          {PriceField::cmbCurrency, "EUR"},
                          {PriceField::txtSPDeliveryTime, "3"},
                          {PriceField::cmbLeadTime, "Weeks"},
                          {PriceField::txtSupplDate, "1/2/2020"}};
    }
    mdiChangeSparePrice* open()
    {
        OpenChangeSparePrice(1);
        return loaded<mdiChangeSparePrice>("mdiChangeSparePrice");
    }
    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }

    // Destroyed with the fixture, after TearDown has unloaded the price window that uses it.
    std::unique_ptr<FakeEditor> editor;
};

TEST_F(PriceChangeWindowTest, ShowsTheEditorsSpirRecordBesideTheCatalogueRecord)
{
    openEditor();
    mdiChangeSparePrice* form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Change spare part price");
    EXPECT_EQ(form->fraSpir->title(), "SPIR [R10 - Pumps] spare part:");
    EXPECT_EQ(form->txtSpirSparePrice->Text(), "50.00");
    EXPECT_EQ(form->lblSpirSparePrice->text(), "EUR");
    EXPECT_EQ(form->txtSpirSpareDeliveryTime->Text(), "3");
    EXPECT_EQ(form->cmbSpirSpareLeadTime->Text(), "Weeks");
    EXPECT_EQ(form->txtOrgSparePrice->Text(), "100.00");
    EXPECT_EQ(form->lblOrgSpareCurrency->text(), "EUR");
    EXPECT_EQ(form->txtOrgSpareDeliveryTime->Text(), "2");
    EXPECT_EQ(form->cmbOrgSpareDelTime->Text(), "Days");

    // Showing the prices with two decimals is no change: OK writes nothing.
    form->cmdOK->click();
    EXPECT_FALSE(loaded<mdiChangeSparePrice>("mdiChangeSparePrice"));
    EXPECT_EQ(record(1), "100|2|Days|2020-01-01");
    EXPECT_EQ(record(2), "50|3|Weeks|2020-01-02");
}

TEST_F(PriceChangeWindowTest, ASpirSideChangeWritesOnlyTheSpirRecordAndRefreshesTheEditor)
{
    openEditor(4);
    mdiChangeSparePrice* form = open();
    form->txtSpirSpareDeliveryTime->setText(QStringLiteral("5"));
    form->cmbSpirSpareLeadTime->setText(QStringLiteral("Months"));
    form->cmdOK->click();

    EXPECT_FALSE(loaded<mdiChangeSparePrice>("mdiChangeSparePrice"));
    EXPECT_EQ(record(2), "50|5|Months|" + today());
    EXPECT_EQ(record(1), "100|2|Days|2020-01-01");
    EXPECT_EQ(editor->fields[PriceField::txtSPDeliveryTime], "5");
    // The whole side goes to the editor, not just what was changed: its price was "50" and is now
    // the window's "50.00".
    EXPECT_EQ(editor->fields[PriceField::txtSPUnitPrice], "50.00");
    EXPECT_EQ(editor->fields[PriceField::cmbLeadTime], "Months");
    EXPECT_EQ(editor->fields[PriceField::txtSupplDate],
              runtime::Format(QVariant(QDate::currentDate()), QStringLiteral("Short Date")));
}

TEST_F(PriceChangeWindowTest, AnEditorOnTheCatalogueRecordTakesTheCatalogueSide)
{
    openEditor(0);
    mdiChangeSparePrice* form = open();
    form->txtOrgSparePrice->setText(QStringLiteral("120.5"));
    form->cmbOrgSpareDelTime->setText(QStringLiteral("Weeks"));
    form->cmdOK->click();

    EXPECT_EQ(record(1), "120.5|2|Weeks|" + today());
    EXPECT_EQ(record(2), "50|3|Weeks|2020-01-02");
    // The text arrives as typed, without a second decimal, since the window formats prices when it
    // is activated and not on OK.
    EXPECT_EQ(editor->fields[PriceField::txtSPUnitPrice], "120.5");
    EXPECT_EQ(editor->fields[PriceField::txtSPDeliveryTime], "2");
    // The catalogue side leaves the editor's unit alone.
    EXPECT_EQ(editor->fields[PriceField::cmbLeadTime], "Weeks");
    EXPECT_NE(editor->fields[PriceField::txtSupplDate], "1/2/2020");
}

TEST_F(PriceChangeWindowTest, AFailedSaveKeepsTheWindowOpenAndTheEditorAsItWas)
{
    openEditor(4);
    mdiChangeSparePrice* form = open();
    // Both sides are changed here and just the SPIR side is bad, so record 1 keeping its 100 shows
    // that the valid 99 is not stored alone.
    form->txtOrgSparePrice->setText(QStringLiteral("99"));
    form->txtSpirSpareDeliveryTime->setText(QString());
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(PricingWriteFailedMessage, ui::vbInformation, ui::vbOK);
        form->cmdOK->click();
    }
    EXPECT_EQ(loaded<mdiChangeSparePrice>("mdiChangeSparePrice"), form);
    EXPECT_EQ(form->txtOrgSparePrice->Text(), "99");
    EXPECT_EQ(record(1), "100|2|Days|2020-01-01");
    EXPECT_EQ(record(2), "50|3|Weeks|2020-01-02");
    EXPECT_EQ(editor->fields[PriceField::txtSPDeliveryTime], "3");
    EXPECT_EQ(editor->fields[PriceField::txtSupplDate], "1/2/2020");

    // A price that is no number is reported as such and writes nothing either.
    form->txtSpirSpareDeliveryTime->setText(QStringLiteral("3"));
    form->txtOrgSparePrice->setText(QStringLiteral("9.9.9"));
    {
        ScriptedDialogs dialogs;
        // The two failures are told apart: an empty delivery time gives the general write message
        // as information, a malformed price the type mismatch as a critical one.
        dialogs.expectMsgBox(QStringLiteral("Error 13 : Type mismatch"), ui::vbCritical, ui::vbOK);
        form->cmdOK->click();
    }
    EXPECT_EQ(loaded<mdiChangeSparePrice>("mdiChangeSparePrice"), form);
    EXPECT_EQ(record(1), "100|2|Days|2020-01-01");
}

TEST_F(PriceChangeWindowTest, BoxesTakeOnlyTheCharactersOfTheirValues)
{
    openEditor();
    mdiChangeSparePrice* form = open();
    form->txtSpirSpareDeliveryTime->clear();
    // The colon comes right after the 9 in the character table, so it catches a digit check whose
    // upper bound is one too far.
    QTest::keyClicks(form->txtSpirSpareDeliveryTime, QStringLiteral("1:a2"));
    EXPECT_EQ(form->txtSpirSpareDeliveryTime->Text(), "12");
    QTest::keyClick(form->txtSpirSpareDeliveryTime, Qt::Key_Backspace);
    EXPECT_EQ(form->txtSpirSpareDeliveryTime->Text(), "1");
    form->txtOrgSparePrice->clear();
    // The filter judges single characters, not the number: both separators stay while x and the
    // minus go, which leaves "1,2.5" although that is no well-formed price.
    QTest::keyClicks(form->txtOrgSparePrice, QStringLiteral("1,2x.5-"));
    EXPECT_EQ(form->txtOrgSparePrice->Text(), "1,2.5");
}

TEST_F(PriceChangeWindowTest, ActivatingTheWindowAgainShowsThePricesWithTwoDecimals)
{
    mdiMainForm main;
    main.show();
    openEditor();
    mdiChangeSparePrice* form = open();
    form->txtSpirSparePrice->setText(QStringLiteral("12.5"));
    mnuCurrency_Click();
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget()->objectName(), "mdiCurrency");
    EXPECT_EQ(form->txtSpirSparePrice->Text(), "12.5");
    // The form's parent is the subwindow that wraps it in the MDI area, and that is what has to be
    // activated. Coming back is what turns 12.5 into 12.50; losing the activation left the text
    // alone.
    main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
    EXPECT_EQ(form->txtSpirSparePrice->Text(), "12.50");
    EXPECT_EQ(form->txtOrgSparePrice->Text(), "100.00");
}

TEST_F(PriceChangeWindowTest, TheSparePartEditorsEditButtonOpensItAndTakesTheSavedValues)
{
    db().execute(QStringLiteral("UPDATE SparePart SET Manufact = 'Maker', ManufactOrderNo = 'M-1', Measure = 'EA' "
                                "WHERE SparePartID = 1"));
    db().execute(QStringLiteral("UPDATE SpareSuppl SET SupplOrderNumb = 'S-1' WHERE SpareSupplID = 2"));
    ASSERT_TRUE(ShowSparePartEditor(1, 10));
    auto* sparePart = qobject_cast<mdiSparePart*>(ui::findForm("mdiSparePart"));
    ASSERT_TRUE(sparePart);
    sparePart->cmdEdit->click();
    mdiChangeSparePrice* form = loaded<mdiChangeSparePrice>("mdiChangeSparePrice");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->txtSpirSparePrice->Text(), "50.00");
    EXPECT_EQ(form->txtSpirSpareDeliveryTime->Text(), "3");
    EXPECT_EQ(form->txtOrgSparePrice->Text(), "100.00");

    form->txtSpirSparePrice->setText(QStringLiteral("61"));
    form->cmdOK->click();
    EXPECT_EQ(record(2), "61|3|Weeks|" + today());
    EXPECT_EQ(sparePart->txtSPUnitPrice->Text(), "61");
    EXPECT_EQ(sparePart->txtSupplDate->Text(),
              runtime::Format(QVariant(QDate::currentDate()), QStringLiteral("Short Date")));
    // TearDown's list of forms lacks the editor, so it has to be unloaded here or it would stay
    // registered for later tests.
    ui::UnloadForm(sparePart);
}

TEST_F(PriceChangeWindowTest, WithoutASpirAboveTheSelectionOnlyTheCatalogueSideCanChange)
{
    // An empty node clears the selection SetUp made on A1, which leaves no S node to take a SPIR
    // from. No editor is registered either, so OK must also work without one to refresh.
    overview->tree->setSelectedItem(ui::TreeNode());
    mdiChangeSparePrice* form = open();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->fraSpir->isEnabled());
    EXPECT_TRUE(form->fraSparePart->isEnabled());
    form->txtOrgSpareDeliveryTime->setText(QStringLiteral("9"));
    form->cmdOK->click();
    EXPECT_EQ(record(1), "100|9|Days|" + today());
    EXPECT_EQ(record(2), "50|3|Weeks|2020-01-02");
}

} // namespace
} // namespace quorvel::test
