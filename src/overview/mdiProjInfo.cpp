#include "overview/mdiProjInfo.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "overview/OverviewSelection.h"
#include "overview/mdiOverview.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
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

    auto label = [this](QLabel*& l, const char* name, const char* caption) {
        return l = ui::label(this, name, QString::fromLatin1(caption));
    };
    auto value = [this](QLabel*& l, const char* name) {
        l = ui::label(this, name);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto* grid = new QGridLayout;
    // The units stand right after their values; the free space is at the right.
    grid->setColumnStretch(3, 1);
    grid->addWidget(label(Label1, "Label1", "Date exported:"), 0, 0);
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
    grid->setRowStretch(6, 1);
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
        OuterWindow(this)->resize(ui::twipsToPixels(7400), ui::twipsToPixels(4535));
        CenterForm(this);

        mdiOverview* overview = LoadedOverviewWindow();
        if (!overview)
            throw runtime::Error(91);
        const qint32 id = KeyId(SelectedKey(*overview->SpirTreeView()));
        db::Database& database = *cdata().dbCurrent;
        auto spir = database.openRecordset(
            QStringLiteral("SELECT SPIRDescrip,SPIRID,PURCHASEORDER,SupplRef FROM SPIR WHERE SPIRID = ?"), {id});
        if (spir.eof())
            return;
        setWindowTitle(NullToString(spir["SupplRef"]) + QStringLiteral(" information - [") +
                       NullToString(spir["SPIRDESCRIP"]) + QStringLiteral("]"));
        auto history =
            database.openRecordset(QStringLiteral("SELECT * FROM HISTSPIR WHERE SPIRID = ?"), {spir["SPIRID"]});
        if (history.eof())
            return;
        auto show = [](QLabel* label, const QVariant& value) {
            if (!value.isNull())
                label->setText(runtime::CStr(value));
        };
        show(lblDateExported, history["dDATE"]);
        show(lblOldRevision, history["OldRevision"]);
        const QVariant currency = history["Hist_Currency"];
        if (!currency.isNull()) {
            auto description = database.openRecordset(
                QStringLiteral("SELECT DESCRIPTION FROM CURRENCIE WHERE ISOCODE = ?"), {currency.toString()});
            lblCurrency->setText(description.eof() ? currency.toString()
                                                   : currency.toString() + QStringLiteral(" - ") +
                                                         NullToString(description["Description"]));
        }
        show(lblCurrExchange, history["Hist_ExchangeRate"]);
        show(lblPriceadjust2, history["Price_adjustment"]);
        show(lblPurchaseorder, spir["PurchaseOrder"]);
        show(lblRemarks, history["Remark"]);
    });
}

void mdiProjInfo::cmdClose_Click()
{
    ui::UnloadForm(this);
}

} // namespace quorvel
