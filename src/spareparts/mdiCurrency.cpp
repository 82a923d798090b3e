#include "spareparts/mdiCurrency.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/Twips.h"
#include "spareparts/OverviewContext.h"
#include "spareparts/PricingStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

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

    Label1 = new QLabel(QStringLiteral("Convert prices in the current SPIR"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cmbCurrency = new ui::ComboBox(this, ui::ComboBox::DropdownList);
    cmbCurrency->setObjectName(QStringLiteral("cmbCurrency"));
    Label2 = new QLabel(QStringLiteral("Convert prices to:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(cmbCurrency);
    lblDesc = new QLabel(this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* choice = new QGridLayout;
    choice->addWidget(Label2, 0, 0);
    choice->addWidget(cmbCurrency, 0, 1);
    choice->addWidget(lblDesc, 1, 1);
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
    ReportErrors([&] {
        lblDesc->setText(NullToString(CurrencyDescription(*cdata().dbCurrent, cmbCurrency->Text())));
    });
}

void mdiCurrency::cmdOK_Click()
{
    if (cmbCurrency->ListIndex() < 0) {
        ui::MsgBox(SelectCurrencyMessage, ui::vbExclamation);
        return;
    }
    if (ui::MsgBox(ConvertCurrencyQuestion, ui::vbYesNo | ui::vbQuestion) == ui::vbNo)
        return;
    const bool converted = ReportErrorsWith(
        [](int, const QString&) { ui::MsgBox(PricingWriteFailedMessage, ui::vbInformation); },
        [&] { ConvertSpirCurrency(*cdata().wspCurrent, ReadOverviewContext().selectedKey, cmbCurrency->Text()); });
    if (!converted)
        return;
    ui::MsgBox(CurrencyConvertedMessage, ui::vbInformation);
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
