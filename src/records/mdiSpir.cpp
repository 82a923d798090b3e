#include "records/mdiSpir.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/RecordIdentity.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/RecordsForms.h"
#include "records/SpirStore.h"
#include "records/mdiEquipment.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The title of the OK handler's and the load's error messages.
const QString kSpaceTitle = QStringLiteral(" Quorvel");

constexpr int kAdvisorMaxLength = 18;

ui::ComboBox* NewCombo(QWidget* parent, const char* name, ui::ComboBox::Style style)
{
    auto* combo = new ui::ComboBox(parent, style);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

} // namespace

mdiSpir::mdiSpir(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiSpir"));
    setWindowTitle(QStringLiteral("Add SPIR"));

    txtProjectName = MakeTextBox(this, "txtProjectName", 0);
    cmbEquipSupp = NewCombo(this, "cmbEquipSupp", ui::ComboBox::DropdownList);
    cmbFocalPoint = NewCombo(this, "cmbFocalPoint", ui::ComboBox::Dropdown);
    txtSupplierRef = MakeTextBox(this, "txtSupplierRef", 10);
    txtPlant = MakeTextBox(this, "txtPlant", 15);
    txtPlantNo = MakeTextBox(this, "txtPlantNo", 10);
    txtClientEquipmentPurchaseorder = MakeTextBox(this, "txtClientEquipmentPurchaseorder", 18);
    txtRemarks = new ui::MultiLineTextBox(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setMaxLength(135);
    txtRemarks->setTabChangesFocus(true);
    connect(txtRemarks, &ui::MultiLineTextBox::LostFocus, this, [this] {
        txtRemarks->setText(CleanText(txtRemarks->Text()));
    });
    txtOperatingCompany = MakeTextBox(this, "txtOperatingCompany", 0);
    txtSpirDescription = MakeTextBox(this, "txtSpirDescription", 18);
    lblDateSubmitted = new QLabel(this);
    lblDateSubmitted->setObjectName(QStringLiteral("lblDateSubmitted"));
    cmdOK = MakeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("Cancel"));

    frmAdvisor = new QGroupBox(QStringLiteral("Advisor"), this);
    frmAdvisor->setObjectName(QStringLiteral("frmAdvisor"));
    txtSpirNo = MakeTextBox(frmAdvisor, "txtSpirNo", 10);
    cmbSpPArtAdvisor = NewCombo(frmAdvisor, "cmbSpPArtAdvisor", ui::ComboBox::Dropdown);
    txtPurchaseOrder = MakeTextBox(frmAdvisor, "txtPurchaseOrder", 18);
    lblProject = new QLabel(this);
    lblProject->setObjectName(QStringLiteral("lblProject"));
    lblOpCo = new QLabel(this);
    lblOpCo->setObjectName(QStringLiteral("lblOpCo"));

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    auto place = [&](const QString& caption, QWidget* field, int row, int column, int span = 1) {
        grid->addWidget(MakeLabel(this, caption, field), row, column);
        grid->addWidget(field, row, column + 1, 1, span);
    };
    place(QStringLiteral("Pro&ject name:"), txtProjectName, 0, 0);
    place(QStringLiteral("E&quipment supplier:"), cmbEquipSupp, 1, 0);
    place(QStringLiteral("&Contact person (suppl):"), cmbFocalPoint, 2, 0);
    place(QStringLiteral("S&upplier ref:"), txtSupplierRef, 3, 0);
    place(QStringLiteral("P&lant:"), txtPlant, 4, 0);
    place(QStringLiteral("&Plant number:"), txtPlantNo, 5, 0);
    place(QStringLiteral("Client Eqpt Purc&h. Order:"), txtClientEquipmentPurchaseorder, 6, 0);
    place(QStringLiteral("Co&mmercial conditions:"), txtRemarks, 7, 0, 3);
    place(QStringLiteral("Compan&y:"), txtOperatingCompany, 0, 2);
    place(QStringLiteral("&SPIR description:"), txtSpirDescription, 1, 2);
    grid->addWidget(MakeLabel(this, QStringLiteral("&Date submitted:"), lblDateSubmitted), 2, 2);
    grid->addWidget(lblDateSubmitted, 2, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 4, 8, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(7, 1);
    txtRemarks->setMinimumHeight(txtProjectName->sizeHint().height() * 2);

    SetTabOrder({txtProjectName, cmbEquipSupp, cmbFocalPoint, txtSupplierRef, txtPlant, txtPlantNo,
                 txtClientEquipmentPurchaseorder, txtRemarks, txtOperatingCompany, txtSpirDescription, cmdOK,
                 cmdCancel});
    for (QWidget* box : std::initializer_list<QWidget*>{txtProjectName, txtSupplierRef, txtClientEquipmentPurchaseorder,
                                                         txtOperatingCompany, txtSpirDescription})
        static_cast<ui::TextBox*>(box)->setBackColor(ui::RequiredFieldColour);
    cmbEquipSupp->setBackColor(ui::RequiredFieldColour);
    cmbFocalPoint->setBackColor(ui::RequiredFieldColour);
    txtRemarks->setBackColor(ui::RequiredFieldColour);

    connect(cmdOK, &QPushButton::clicked, this, &mdiSpir::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiSpir::cmdCancel_Click);
    connect(cmbEquipSupp, &ui::ComboBox::Click, this, &mdiSpir::cmbEquipSupp_Click);
    connect(cmbFocalPoint, &ui::ComboBox::KeyDown, this, [this](int& keyCode, int) {
        try {
            limitLength(cmbFocalPoint, FocalPointMaxLength, keyCode);
        } catch (const std::exception& e) {
            ShowUnexpectedError(e);
        }
    });
    connect(cmbSpPArtAdvisor, &ui::ComboBox::KeyDown, this,
            [this](int& keyCode, int) { limitLength(cmbSpPArtAdvisor, kAdvisorMaxLength, keyCode); });

    frmAdvisor->hide();
    lblProject->hide();
    lblOpCo->hide();
    resize(ui::twipsToPixels(9920), ui::twipsToPixels(4235));
}

void mdiSpir::open()
{
    if (QWidget* loaded = ui::findForm(QStringLiteral("mdiSpir"), Qt::CaseSensitive)) {
        ui::activateForm(loaded);
        return;
    }
    auto* form = new mdiSpir;
    if (!form->Form_Load()) {
        delete form;
        return;
    }
    ShowRecordsWindow(form);
    CenterForm(form);
    form->txtProjectName->setFocus();
}

void mdiSpir::keyPressEvent(QKeyEvent* event)
{
    if (!PressDialogButton(event->key(), cmdOK, cmdCancel))
        QWidget::keyPressEvent(event);
}

void mdiSpir::limitLength(ui::ComboBox* combo, int limit, int& keyCode)
{
    // Keys that delete, move, leave or answer a button pass, and so does typing over a selection, so a
    // full name can still be corrected.
    static const QList<int> passing = {8, 9, 13, 16, 17, 18, 27, 35, 36, 37, 38, 39, 40, 46};
    if (combo->Text().size() < limit || passing.contains(keyCode) || combo->SelLength() > 0)
        return;
    ui::Beep();
    combo->setText(combo->Text().left(limit));
    combo->setSelStart(limit);
    keyCode = 0;
}

bool mdiSpir::Form_Load()
{
    try {
        FillCompanyCombo();
        lblDateSubmitted->setText(runtime::Format(QVariant(QDate::currentDate()), QStringLiteral("Short Date")));
        CApplication& app = cdata();
        if (!OpenDB(app.strDbName, false))
            return true;
        const db::Recordset defaults = app.dbCurrent->openRecordset(QStringLiteral("SELECT * FROM Defaults"));
        if (defaults.eof())
            return false;
        // The default supplier is chosen by its id, also when another company has the same name.
        const QVariant supplier = defaults.field(QStringLiteral("SupplierCompany"));
        if (!NullToString(supplier).isEmpty()) {
            const db::Recordset company = app.dbCurrent->openRecordset(
                QStringLiteral("SELECT COMPANYID FROM COMPANY WHERE [CompanyID] = ?"), {supplier});
            if (!company.eof()) {
                for (int i = 0; i < cmbEquipSupp->ListCount(); ++i) {
                    if (cmbEquipSupp->ItemData(i) == company.field(0).toInt()) {
                        cmbEquipSupp->setListIndex(i);
                        break;
                    }
                }
            }
        }
        const QString focalPoint = NullToString(defaults.field(QStringLiteral("FocalPointName")));
        if (!focalPoint.isEmpty())
            cmbFocalPoint->setText(focalPoint);
        const db::Recordset project = app.dbCurrent->openRecordset(
            QStringLiteral("SELECT * FROM PROJECT WHERE [PROJECTNAME] = ?"), {app.strProject});
        if (!project.eof()) {
            lblProject->setText(NullToString(project.field(QStringLiteral("ProjectCode"))) + QStringLiteral(" - ")
                                + NullToString(project.field(QStringLiteral("ProjectName"))));
            lblOpCo->setText(NullToString(project.field(QStringLiteral("Operating"))));
        }
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, kSpaceTitle);
    }
    return true;
}

void mdiSpir::FillCompanyCombo()
{
    try {
        CApplication& app = cdata();
        if (!OpenDB(app.strDbName, false))
            return;
        db::Recordset rs = app.dbCurrent->openRecordset(QStringLiteral("SELECT * FROM Company ORDER BY NAME ASC, COMPANYID"));
        for (; !rs.eof(); rs.moveNext()) {
            cmbEquipSupp->AddItem(NullToString(rs.field(QStringLiteral("NAME"))));
            cmbEquipSupp->setItemData(cmbEquipSupp->NewIndex(), rs.field(QStringLiteral("COMPANYID")).toInt());
            cmbFocalPoint->AddItem(NullToString(rs.field(QStringLiteral("FocalPoint"))));
        }
    } catch (const std::exception& e) {
        ShowUnexpectedError(e);
    }
}

void mdiSpir::SpAdvisorRequery()
{
    try {
        cmbSpPArtAdvisor->Clear();
        db::Recordset rs =
            cdata().dbCurrent->openRecordset(QStringLiteral("SELECT PERSONSNAME FROM PERSON ORDER BY PERSONSNAME"));
        for (; !rs.eof(); rs.moveNext())
            cmbSpPArtAdvisor->AddItem(NullToString(rs.field(0)));
    } catch (const std::exception& e) {
        ShowUnexpectedError(e);
    }
}

void mdiSpir::cmbEquipSupp_Click()
{
    try {
        const int index = cmbEquipSupp->ListIndex();
        if (index < 0)
            return;
        const db::Recordset rs = cdata().dbCurrent->openRecordset(
            QStringLiteral("SELECT FOCALPOINT FROM COMPANY WHERE COMPANYID = ?"), {cmbEquipSupp->ItemData(index)});
        if (!IsNull(rs.field(0)))
            cmbFocalPoint->setText(rs.field(0).toString());
    } catch (const std::exception& e) {
        ShowUnexpectedError(e);
    }
}

NewSpirInput mdiSpir::input() const
{
    NewSpirInput in;
    in.projectName = txtProjectName->Text();
    in.supplierName = cmbEquipSupp->Text();
    const int index = cmbEquipSupp->ListIndex();
    in.supplierId = index >= 0 ? cmbEquipSupp->ItemData(index) : 0;
    in.focalPoint = cmbFocalPoint->Text();
    in.supplierRef = txtSupplierRef->Text();
    in.plant = txtPlant->Text();
    in.plantNo = txtPlantNo->Text();
    in.purchaseOrder = txtClientEquipmentPurchaseorder->Text();
    in.remarks = txtRemarks->Text();
    in.operatingCompany = txtOperatingCompany->Text();
    in.description = txtSpirDescription->Text();
    return in;
}

bool mdiSpir::CheckFields()
{
    try {
        const SpirFieldFaults faults = CheckSpirFields(input());
        if (faults.ok())
            return true;
        QWidget* control = nullptr;
        switch (faults.failing.last()) {
        case SpirField::PurchaseOrder: control = txtClientEquipmentPurchaseorder; break;
        case SpirField::Remarks: control = txtRemarks; break;
        case SpirField::Description: control = txtSpirDescription; break;
        case SpirField::OperatingCompany: control = txtOperatingCompany; break;
        case SpirField::SupplierRef: control = txtSupplierRef; break;
        case SpirField::FocalPoint: control = cmbFocalPoint; break;
        case SpirField::Supplier: control = cmbEquipSupp; break;
        case SpirField::ProjectName: control = txtProjectName; break;
        }
        control->setFocus();
        ui::MsgBox(SpirFaultMessage(faults), ui::vbInformation);
        return false;
    } catch (const std::exception& e) {
        ShowUnexpectedError(e);
        return false;
    }
}

void mdiSpir::cmdOK_Click()
{
    ui::WaitCursor wait;
    qint32 spirId = 0;
    try {
        if (!CheckFields())
            return;
        // A counter that failed has said so; nothing is stored under id 0.
        spirId = GetNextSpirID();
        if (spirId <= 0)
            return;
        CApplication& app = cdata();
        try {
            InsertSpir(*app.dbCurrent, *app.wspCurrent, spirId, app.strProjectCode, input(), QDate::currentDate());
        } catch (const std::exception&) {
            wait.normal();
            ui::MsgBox(SpirWriteFailedMessage, ui::vbInformation);
            return;
        }
    } catch (const std::exception& e) {
        wait.normal();
        ShowUnexpectedError(e, kSpaceTitle);
        if (OverviewWindow* overview = LoadedOverview())
            overview->ShowOverviewDetails();
        return;
    }
    finishAfterSave(spirId);
}

// The SPIR is committed: the window's work is done whatever happens next, so it closes and a second
// OK cannot store the SPIR again. A failure from here on is reported on its own.
void mdiSpir::finishAfterSave(qint32 spirId)
{
    const QString key = QStringLiteral("S") + QString::number(spirId);
    try {
        if (OverviewWindow* overview = LoadedOverview()) {
            overview->RefreshTree(true);
            if (ui::TreeView* tree = overview->SpirTreeView())
                tree->Node(key).setSelected(true);
        }
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, kSpaceTitle);
    }
    try {
        OpenEquipmentWindow(key);
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, kSpaceTitle);
    }
    ui::UnloadForm(this);
    ui::setMousePointer(ui::MousePointer::Default);
    try {
        if (OverviewWindow* overview = LoadedOverview())
            overview->ShowOverviewDetails();
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, kSpaceTitle);
    }
}

void mdiSpir::cmdCancel_Click()
{
    try {
        ui::UnloadForm(this);
    } catch (const std::exception& e) {
        ShowUnexpectedError(e);
    }
}

void mnuSPIR_Click()
{
    try {
        mdiSpir::open();
    } catch (const std::exception& e) {
        ShowUnexpectedError(e);
    }
}

} // namespace quorvel
