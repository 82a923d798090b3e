/*
 * Builds a window of captions and read-only values, and fills it from the database for the node
 * selected in the overview. The constructor only creates and lays out the labels; the first show
 * event runs Form_Load, which asks the loaded overview window for the selected id and reads that
 * record. The overview must therefore be loaded before this window is shown. Nothing is written
 * back, and a missing record or a Null value leaves its label blank.
 */
#include "overview/mdiProjInfo.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "overview/OverviewSelection.h"
#include "overview/OverviewStore.h"
#include "overview/mdiOverview.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

mdiProjInfo::mdiProjInfo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiProjInfo"));
    setWindowTitle(QStringLiteral("Project information"));

    // Takes the member pointer by reference, so one call inside addWidget both sets the member and
    // hands over the label.
    auto label = [this](QLabel*& l, const char* name, const char* caption) {
        return l = ui::label(this, name, QString::fromLatin1(caption));
    };
    auto value = [this](QLabel*& l, const char* name) {
        l = ui::label(this, name);
        // Lets the user mark a value and copy it; the captions get no such flag here.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto* grid = new QGridLayout;
    // The units stand right after their values; the free space is at the right.
    grid->setColumnStretch(3, 1);
    grid->addWidget(label(Label1, "Label1", "Date exported:"), 0, 0);
    // A value without a unit spans columns 1 to 3. The exchange rate and the price adjustment take
    // only column 1, as their units stand in column 2.
    grid->addWidget(value(lblDateExported, "lblDateExported"), 0, 1, 1, 3);
    grid->addWidget(label(Label3, "Label3", "Old revision:"), 1, 0);
    grid->addWidget(value(lblOldRevision, "lblOldRevision"), 1, 1, 1, 3);
    grid->addWidget(label(Label4, "Label4", "Currency:"), 2, 0);
    grid->addWidget(value(lblCurrency, "lblCurrency"), 2, 1, 1, 3);
    grid->addWidget(label(Label5, "Label5", "Currency exchange rate:"), 3, 0);
    grid->addWidget(value(lblCurrExchange, "lblCurrExchange"), 3, 1);
    grid->addWidget(label(lblVSUSDOLLAR, "lblVSUSDOLLAR", "Versus U.S.Dollar"), 3, 2);
    grid->addWidget(label(lblPriceAdjust1, "lblPriceAdjust1", "Price adjustment:"), 4, 0);
    grid->addWidget(value(lblPriceadjust2, "lblPriceadjust2"), 4, 1);
    grid->addWidget(label(lblPriceAdjust3, "lblPriceAdjust3", "%"), 4, 2);
    grid->addWidget(label(lblPurchaseOrderlabel, "lblPurchaseOrderlabel", "Purchase order no:"), 5, 0);
    grid->addWidget(value(lblPurchaseorder, "lblPurchaseorder"), 5, 1, 1, 3);
    grid->addWidget(label(Label2, "Label2", "Remarks:"), 6, 0, Qt::AlignTop);
    grid->addWidget(value(lblRemarks, "lblRemarks"), 6, 1, 1, 3);
    lblRemarks->setWordWrap(true);
    lblRemarks->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The remarks row takes the spare height, so a long wrapped remark gets the room.
    grid->setRowStretch(6, 1);
    // These five stay hidden until Form_Load shows them, which it does before it reads anything.
    for (QLabel* hidden : {lblPriceAdjust1, lblPriceadjust2, lblPriceAdjust3, lblPurchaseOrderlabel, lblPurchaseorder})
        hidden->hide();

    cmdClose = ui::button(this, "cmdClose", QStringLiteral("Close"));
    connect(cmdClose, &QPushButton::clicked, this, &mdiProjInfo::cmdClose_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    // Every opening loads the window afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::registerForm(this);
}

void mdiProjInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        // Set before the load, so that a show event arriving while Form_Load runs, or a later one
        // after the window was hidden, does not load again.
        m_loaded = true;
        Form_Load();
    }
}

void mdiProjInfo::Form_Load()
{
    ReportErrors([&] {
        for (QLabel* shown :
             {lblPriceAdjust1, lblPriceadjust2, lblPriceAdjust3, lblPurchaseOrderlabel, lblPurchaseorder})
            shown->show();
        // A twip is 1/1440 inch: at 96 dpi this is about 493 by 302 pixels.
        OuterWindow(this)->resize(ui::twipsToPixels(7400), ui::twipsToPixels(4535));
        CenterForm(this);

        mdiOverview* overview = LoadedOverviewWindow();
        if (!overview)
            throw runtime::Error(runtime::Error::ObjectVariableNotSet);
        const qint32 id = overview->selectedKey().id();
        const std::optional<SpirProjectInfo> spir = ReadSpirProjectInfo(*cdata().dbCurrent, id);
        // Leaves only the lambda: the window stays open with its first title and blank values.
        if (!spir)
            return;
        // A reference A12 with the description Pumps gives "A12 information - [Pumps]".
        setWindowTitle(spir->supplierRef + QStringLiteral(" information - [") + spir->description +
                       QStringLiteral("]"));
        // Without a history only the title is filled; the purchase order stays blank too, although
        // it comes from spir itself.
        if (!spir->history)
            return;
        const SpirHistoryInfo& history = *spir->history;
        // Tests for Null, not for zero: an exchange rate of 0 is still written.
        auto show = [](QLabel* label, const QVariant& value) {
            if (!value.isNull())
                label->setText(runtime::CStr(value));
        };
        show(lblDateExported, history.date);
        show(lblOldRevision, history.oldRevision);
        if (!history.currency.isNull()) {
            const QString currency = history.currency.toString();
            // USD with the description US Dollar gives "USD - US Dollar"; without a description
            // the code stands alone.
            lblCurrency->setText(history.currencyDescription
                                     ? currency + QStringLiteral(" - ") + *history.currencyDescription
                                     : currency);
        }
        show(lblCurrExchange, history.exchangeRate);
        show(lblPriceadjust2, history.priceAdjustment);
        show(lblPurchaseorder, spir->purchaseOrder);
        show(lblRemarks, history.remark);
    });
}

void mdiProjInfo::cmdClose_Click()
{
    ui::UnloadForm(this);
}

} // namespace quorvel
