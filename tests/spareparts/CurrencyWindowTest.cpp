/*
 * Drives the currency conversion window from the menu command to the prices in the database. A
 * test selects a node in the overview, opens the window, chooses a currency and clicks OK, with
 * the message boxes and their answers queued beforehand because they appear during the click.
 * Afterwards it compares the stored prices, whether the window is still loaded and whether the
 * overview was asked to show its details again.
 */
#include "spareparts/PricingFixture.h"

#include "app/mdiMainForm.h"
#include "platform/ui/ComboBox.h"
#include "spareparts/PricingStore.h"
#include "spareparts/SparePartsRegistration.h"
#include "spareparts/mdiCurrency.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace quorvel::test {
namespace {

class CurrencyWindowTest : public PricingWindowTest {
protected:
    mdiCurrency* open()
    {
        mnuCurrency_Click();
        return loaded<mdiCurrency>("mdiCurrency");
    }
    static void choose(mdiCurrency* form, const QString& code)
    {
        form->cmbCurrency->setListIndex(form->cmbCurrency->findText(code));
    }
};

TEST_F(CurrencyWindowTest, TheMenuCommandOpensOneWindowWithTheCurrencies)
{
    mdiMainForm main;
    RegisterSpareParts(main);
    main.menuItem(QStringLiteral("mnuCurrency"))->trigger();
    main.menuItem(QStringLiteral("mnuCurrency"))->trigger();
    int windows = 0;
    // Adds one for each loaded form of that name, so a second window opened by the second trigger
    // would give 2.
    for (QWidget* form : ui::loadedForms())
        windows += form->objectName() == "mdiCurrency";
    EXPECT_EQ(windows, 1);

    auto* form = loaded<mdiCurrency>("mdiCurrency");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Currency conversion");
    // Nothing is chosen at first, which is what makes the refusal without a currency possible.
    EXPECT_EQ(form->cmbCurrency->ListIndex(), -1);
    EXPECT_EQ(form->cmbCurrency->List(0), "USD");
    EXPECT_EQ(form->cmbCurrency->List(2), "GBP");
    choose(form, "GBP");
    EXPECT_EQ(form->lblDesc->text(), "POUND STERLING");
    ui::UnloadForm(form);
}

TEST_F(CurrencyWindowTest, RefusesWithoutACurrencyAndAsksBeforeConverting)
{
    overview->select(QStringLiteral("S10"));
    mdiCurrency* form = open();
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(SelectCurrencyMessage, ui::vbExclamation, ui::vbOK);
        form->cmdOK->click();
        choose(form, "USD");
        dialogs.expectMsgBox(ConvertCurrencyQuestion, ui::vbYesNo | ui::vbQuestion, ui::vbNo);
        form->cmdOK->click();
    }
    // Neither the refusal nor the answer No may close the window: the same instance must still be
    // loaded, with the price as it was.
    EXPECT_EQ(loaded<mdiCurrency>("mdiCurrency"), form);
    EXPECT_EQ(price(2), "50.00 EUR");
}

TEST_F(CurrencyWindowTest, ConvertsTheSpirAboveTheSelectionAndShowsItAgain)
{
    addLine(7, 101, QStringLiteral("D-1"));
    // The selection is a line, not the SPIR; the conversion has to find the SPIR above it.
    overview->select(QStringLiteral("A7"));
    mdiCurrency* form = open();
    choose(form, "USD");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(ConvertCurrencyQuestion, ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        dialogs.expectMsgBox(CurrencyConvertedMessage, ui::vbInformation, ui::vbOK);
        form->cmdOK->click();
    }
    // Record 2 goes from 50.00 EUR to 72.46 USD. Record 3 is in USD already and keeps its amount,
    // and records 1 and 4 are left alone.
    EXPECT_EQ(price(2), "72.46 USD");
    EXPECT_EQ(price(3), "10.00 USD");
    EXPECT_EQ(price(1), "100.00 EUR");
    EXPECT_EQ(price(4), "70.00 EUR");
    EXPECT_TRUE(overview->calls.contains("ShowOverviewDetails A7"));
    EXPECT_FALSE(loaded<mdiCurrency>("mdiCurrency"));
}

TEST_F(CurrencyWindowTest, AFailedConversionIsRolledBackAndTheWindowStays)
{
    // A price without a currency cannot be converted, so the conversion fails on record 3. Record
    // 2 must then have its old price back, whichever of the two was handled first.
    db().execute(QStringLiteral("UPDATE SpareSuppl SET Currency = NULL WHERE SpareSupplID = 3"));
    overview->select(QStringLiteral("E100"));
    mdiCurrency* form = open();
    choose(form, "USD");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(ConvertCurrencyQuestion, ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        dialogs.expectMsgBox(PricingWriteFailedMessage, ui::vbInformation, ui::vbOK);
        form->cmdOK->click();
    }
    EXPECT_EQ(price(2), "50.00 EUR");
    EXPECT_EQ(loaded<mdiCurrency>("mdiCurrency"), form);
    // The overview is shown again only after a conversion that succeeded.
    EXPECT_TRUE(overview->calls.isEmpty());
}

TEST_F(CurrencyWindowTest, AnEmptyCurrencyTableIsReportedWhileLoading)
{
    db().execute(QStringLiteral("DELETE FROM SpareSuppl"));
    db().execute(QStringLiteral("DELETE FROM Currencie"));
    ScriptedDialogs dialogs;
    // Queued before open(), since the error is raised while the window loads. The window still
    // comes up, with an empty list.
    dialogs.expectMsgBox(QStringLiteral("Error 3021 : No current record."), ui::vbCritical, ui::vbOK);
    mdiCurrency* form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->cmbCurrency->ListCount(), 0);
}

} // namespace
} // namespace quorvel::test
