/*
 * Converts the prices of the current SPIR to another currency. The menu entry opens one window,
 * whose Form_Load fills the list with currency codes from the database; choosing one shows its
 * description. OK demands a choice and a confirmation, converts the SPIR found through the
 * overview's selection, then refreshes the overview's details and closes. A refusal or a failed
 * conversion leaves the window open.
 */
#include "spareparts/mdiCurrency.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/Twips.h"
#include "spareparts/OverviewContext.h"
#include "spareparts/PricingStore.h"
#include "tables/Tables.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

// An open window is brought forward as it is, without loading again: Form_Load appends to the
// list, so a second run would show the codes twice. A new one is shown first because Form_Load
// resizes its outer window.
void mnuCurrency_Click()
{
    if (QWidget* open = ui::findForm(QStringLiteral("mdiCurrency"))) {
        ui::activateForm(open);
        return;
    }
    auto* form = new mdiCurrency;
    ShowMdiChild(form);
    form->Form_Load();
}

mdiCurrency::mdiCurrency(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiCurrency"));
    setWindowTitle(QStringLiteral("Currency conversion"));

    Label1 = ui::label(this, "Label1", QStringLiteral("Convert prices in the current SPIR"));
    cmbCurrency = ui::comboBox(this, "cmbCurrency", ui::ComboBox::DropdownList);
    Label2 = ui::label(this, "Label2", QStringLiteral("Convert prices to:"), cmbCurrency);
    lblDesc = ui::label(this, "lblDesc");
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    // Neither Enter nor Escape presses a button: the prices are converted with OK only.
    new ui::ButtonRoles(this);

    auto* choice = new QGridLayout;
    ui::FormGrid form(choice);
    form.add(0, 0, Label2, cmbCurrency);
    ui::showCharacters(cmbCurrency, 3); // an ISO code
    form.place(1, 1, lblDesc);
    choice->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(choice);
    layout->addStretch(1);
    layout->addLayout(buttons);
    ui::setTabOrder({cmbCurrency, cmdOK, cmdCancel});

    connect(cmbCurrency, &ui::ComboBox::Click, this, &mdiCurrency::cmbCurrency_Click);
    connect(cmdOK, &QPushButton::clicked, this, &mdiCurrency::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiCurrency::cmdCancel_Click);
}

void mdiCurrency::Form_Load()
{
    ReportErrors([&] {
        OuterWindow(this)->resize(ui::twipsToPixels(5000), ui::twipsToPixels(2600));
        for (const QString& code : CurrencyCodes(*cdata().dbCurrent))
            cmbCurrency->AddItem(code);
    });
}

void mdiCurrency::cmbCurrency_Click()
{
    ReportErrors([&] { lblDesc->setText(NullToString(CurrencyDescription(*cdata().dbCurrent, cmbCurrency->Text()))); });
}

void mdiCurrency::cmdOK_Click()
{
    if (cmbCurrency->ListIndex() < 0) {
        ui::MsgBox(SelectCurrencyMessage, ui::vbExclamation);
        return;
    }
    if (ui::MsgBox(ConvertCurrencyQuestion, ui::vbYesNo | ui::vbQuestion) == ui::vbNo)
        return;
    // The selection is read now, not when the window opened, so the conversion applies to the node
    // selected in the overview once the question is answered.
    const bool converted = ReportErrorsWith(
        [](int, const QString&) { ui::MsgBox(PricingWriteFailedMessage, ui::vbInformation); },
        [&] { ConvertSpirCurrency(*cdata().wspCurrent, ReadOverviewContext().selectedKey, cmbCurrency->Text()); });
    // After an error the chosen currency stays on screen for another attempt.
    if (!converted)
        return;
    ui::MsgBox(CurrencyConvertedMessage, ui::vbInformation);
    // The prices are already converted here, so the refresh has its own error handling: a failure
    // in it must not bring up the write-failed message.
    ReportErrors([&] {
        if (OverviewWindow* overview = LoadedOverview())
            overview->ShowOverviewDetails();
    });
    close();
}

void mdiCurrency::cmdCancel_Click()
{
    close();
}

} // namespace quorvel
