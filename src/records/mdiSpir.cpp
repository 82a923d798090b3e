/*
 * Lets the user enter a new SPIR in a child window, checks the input and stores it under a freshly
 * drawn number. open() reuses a loaded window or builds one, fills it through Form_Load and drops
 * it again when the default values are missing. On OK, input() gathers the controls into a
 * NewSpirInput, which feeds both CheckFields and the insert. Once the insert has succeeded,
 * finishAfterSave refreshes the overview, opens the equipment window and unloads this one.
 * Database work goes through the shared dbCurrent of cdata(), which Form_Load opens with OpenDB
 * before the handlers rely on it.
 */
#include "records/mdiSpir.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/RecordIdentity.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"
#include "records/RecordsForms.h"
#include "records/RecordsLog.h"
#include "records/SpirStore.h"
#include "records/mdiEquipment.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The title of the OK handler's and the load's error messages.
const QString kSpaceTitle = QStringLiteral(" Quorvel");

constexpr int kAdvisorMaxLength = 18;
// These three only set how wide a box is drawn, through showCharacters; they put no limit on what
// can be typed.
constexpr int kProjectLength = 24;  // HistSpir.Hist_Project
constexpr int kSupplierLength = 30; // COMPANY.Name
constexpr int kCompanyLength = 20;  // HistSpir.Hist_Oper_Company

} // namespace

// buildFields has to run first: the button roles and the connections use its control pointers,
// which are null until then, as is the advisor combo until buildAdvisorFrame has run. The object
// name is what open() searches for, case included, to find a window that is already loaded.
mdiSpir::mdiSpir(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiSpir"));
    setWindowTitle(QStringLiteral("Add SPIR"));
    buildFields();
    buildAdvisorFrame();
    new ui::ButtonRoles(this, cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &mdiSpir::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiSpir::cmdCancel_Click);
    connect(cmbEquipSupp, &ui::ComboBox::Click, this, &mdiSpir::cmbEquipSupp_Click);
    connect(cmbFocalPoint, &ui::ComboBox::KeyDown, this, [this](int& keyCode, int) {
        ReportErrors([&] { limitLength(cmbFocalPoint, FocalPointMaxLength, keyCode); });
    });
    connect(cmbSpPArtAdvisor, &ui::ComboBox::KeyDown, this,
            [this](int& keyCode, int) { limitLength(cmbSpPArtAdvisor, kAdvisorMaxLength, keyCode); });
    // Takes the larger, in each direction, of the design size in twips and what the layout needs.
    // At 15 twips to a pixel the design size is about 661 by 282 pixels.
    resize(QSize(ui::twipsToPixels(9920), ui::twipsToPixels(4235)).expandedTo(minimumSizeHint()));
}

void mdiSpir::buildFields()
{
    txtProjectName = ui::textBox(this, "txtProjectName");
    cmbEquipSupp = ui::comboBox(this, "cmbEquipSupp", ui::ComboBox::DropdownList);
    cmbFocalPoint = ui::comboBox(this, "cmbFocalPoint", ui::ComboBox::Dropdown);
    txtSupplierRef = ui::textBox(this, "txtSupplierRef", 10);
    txtPlant = ui::textBox(this, "txtPlant", 15);
    txtPlantNo = ui::textBox(this, "txtPlantNo", 10);
    txtClientEquipmentPurchaseorder = ui::textBox(this, "txtClientEquipmentPurchaseorder", 18);
    txtRemarks = ui::named<ui::MultiLineTextBox>(this, "txtRemarks");
    txtRemarks->setMaxLength(135);
    // Tab moves on to the next field instead of being typed into the remarks, so the tab order set
    // below also works from here.
    txtRemarks->setTabChangesFocus(true);
    txtOperatingCompany = ui::textBox(this, "txtOperatingCompany");
    txtSpirDescription = ui::textBox(this, "txtSpirDescription", 18);
    lblDateSubmitted = ui::label(this, "lblDateSubmitted");
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    CleanOnLeave({txtProjectName, txtSupplierRef, txtPlant, txtPlantNo, txtClientEquipmentPurchaseorder,
                  txtOperatingCompany, txtSpirDescription});
    CleanOnLeave(txtRemarks);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    ui::FormGrid form(grid);
    form.add(0, 0, QStringLiteral("Pro&ject name:"), txtProjectName);
    form.add(1, 0, QStringLiteral("E&quipment supplier:"), cmbEquipSupp);
    form.add(2, 0, QStringLiteral("&Contact person (suppl):"), cmbFocalPoint);
    form.add(3, 0, QStringLiteral("S&upplier ref:"), txtSupplierRef);
    form.add(4, 0, QStringLiteral("P&lant:"), txtPlant);
    form.add(5, 0, QStringLiteral("&Plant number:"), txtPlantNo);
    form.add(6, 0, QStringLiteral("Client Eqpt Purc&h. Order:"), txtClientEquipmentPurchaseorder);
    form.add(7, 0, QStringLiteral("Co&mmercial conditions:"), txtRemarks, 3);
    form.add(0, 2, QStringLiteral("Compan&y:"), txtOperatingCompany);
    form.add(1, 2, QStringLiteral("&SPIR description:"), txtSpirDescription);
    form.add(2, 2, QStringLiteral("&Date submitted:"), lblDateSubmitted);
    // The buttons span rows 0 to 7, the whole height of the form. The fields stand in columns 1
    // and 3, which share the spare width, and row 7 with the remarks takes the spare height.
    grid->addLayout(ui::buttonColumn({cmdOK, cmdCancel}), 0, 4, 8, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(7, 1);
    txtRemarks->setMinimumHeight(txtProjectName->sizeHint().height() * 2);
    // Each box shows whole what its column holds (the form gives those with a length theirs); the
    // window grows as they need.
    ui::showCharacters(txtProjectName, kProjectLength);
    ui::showCharacters(cmbEquipSupp, kSupplierLength);
    ui::showCharacters(cmbFocalPoint, FocalPointMaxLength);
    ui::showCharacters(txtOperatingCompany, kCompanyLength);

    // Focus runs down the left column, then the right one, then to the buttons; a field added to
    // the grid has to be listed here to get its place in that order.
    ui::setTabOrder({txtProjectName, cmbEquipSupp, cmbFocalPoint, txtSupplierRef, txtPlant, txtPlantNo,
                     txtClientEquipmentPurchaseorder, txtRemarks, txtOperatingCompany, txtSpirDescription, cmdOK,
                     cmdCancel});
    // The coloured controls are the same eight that CheckFields can send the focus to; the plant
    // and its number stay plain because no fault is handled for them. Keep the two sets in step.
    for (ui::TextBox* box :
         {txtProjectName, txtSupplierRef, txtClientEquipmentPurchaseorder, txtOperatingCompany, txtSpirDescription})
        box->setBackColor(ui::RequiredFieldColour);
    cmbEquipSupp->setBackColor(ui::RequiredFieldColour);
    cmbFocalPoint->setBackColor(ui::RequiredFieldColour);
    txtRemarks->setBackColor(ui::RequiredFieldColour);
}

// The advisor's fields and the session's project, hidden: nothing saves them.
void mdiSpir::buildAdvisorFrame()
{
    frmAdvisor = ui::frame(this, "frmAdvisor", QStringLiteral("Advisor"));
    txtSpirNo = ui::textBox(frmAdvisor, "txtSpirNo", 10);
    cmbSpPArtAdvisor = ui::comboBox(frmAdvisor, "cmbSpPArtAdvisor", ui::ComboBox::Dropdown);
    txtPurchaseOrder = ui::textBox(frmAdvisor, "txtPurchaseOrder", 18);
    CleanOnLeave({txtSpirNo, txtPurchaseOrder});
    lblProject = ui::label(this, "lblProject");
    lblOpCo = ui::label(this, "lblOpCo");
    // The boxes and the combo are children of the frame and disappear with it; the two labels
    // belong to the window and need hiding one by one.
    frmAdvisor->hide();
    lblProject->hide();
    lblOpCo->hide();
}

void mdiSpir::open()
{
    if (QWidget* loaded = ui::findForm(QStringLiteral("mdiSpir"), Qt::CaseSensitive)) {
        ui::activateForm(loaded);
        return;
    }
    // The form has no parent yet, so a load that returns false must delete it here. Loading comes
    // before showing, which keeps a window without default values from appearing at all.
    auto* form = new mdiSpir;
    if (!form->Form_Load()) {
        delete form;
        return;
    }
    ShowRecordsWindow(form);
    CenterForm(form);
    form->txtProjectName->setFocus();
}

// Guards an editable combo as a key goes down. With limit 18 and 18 characters in the box, a
// letter beeps, the caret goes to position 18 and keyCode, passed by reference, becomes 0 so that
// the key is dropped; with 17 characters it passes. A text that got longer in another way, say 20
// characters, is cut to 18 at the next key outside the passing list, unless some text is selected.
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

// Returns false only when the default values are missing. A database that does not open, or an
// error that is reported, leaves keep true, so the window still appears with whatever was filled
// by then.
bool mdiSpir::Form_Load()
{
    bool keep = true;
    ReportErrorsTitled(kSpaceTitle, [&] {
        FillCompanyCombo();
        lblDateSubmitted->setText(runtime::Format(QVariant(QDate::currentDate()), QStringLiteral("Short Date")));
        CApplication& app = cdata();
        if (!OpenDB(app.strDbName, false))
            return;
        const auto defaults = ReadNewSpirDefaults(*app.dbCurrent);
        if (!defaults) {
            keep = false;
            return;
        }
        // The default supplier is found by the id stored with each item, so FillCompanyCombo must
        // have run before. An id that no item carries selects nothing.
        if (defaults->supplierId) {
            for (int i = 0; i < cmbEquipSupp->ListCount(); ++i) {
                if (cmbEquipSupp->ItemData(i) == *defaults->supplierId) {
                    cmbEquipSupp->setListIndex(i);
                    break;
                }
            }
        }
        // Set after the supplier, so the default contact wins over one that selecting the supplier
        // may have put in. An empty default leaves the box as it is.
        if (!defaults->focalPoint.isEmpty())
            cmbFocalPoint->setText(defaults->focalPoint);
        if (const auto project = ProjectCaptionOf(*app.dbCurrent, app.strProject)) {
            lblProject->setText(project->project);
            lblOpCo->setText(project->operating);
        }
    });
    return keep;
}

// Catches its own errors, so Form_Load carries on with the defaults even when the list stays empty
// or incomplete.
void mdiSpir::FillCompanyCombo()
{
    ReportErrors([&] {
        CApplication& app = cdata();
        if (!OpenDB(app.strDbName, false))
            return;
        for (const SupplierChoice& company : SupplierChoices(*app.dbCurrent)) {
            cmbEquipSupp->AddItem(company.name);
            // NewIndex is the position of the item just added, so the id has to be attached before
            // the next AddItem. cmbEquipSupp_Click and input() read it back as the supplier's key.
            cmbEquipSupp->setItemData(cmbEquipSupp->NewIndex(), company.id);
            cmbFocalPoint->AddItem(company.focalPoint);
        }
    });
}

// Empties the list before the query runs, so a failing query leaves it empty. It does not call
// OpenDB and needs dbCurrent to be open already.
void mdiSpir::SpAdvisorRequery()
{
    ReportErrors([&] {
        cmbSpPArtAdvisor->Clear();
        for (const QString& name : AdvisorNames(*cdata().dbCurrent))
            cmbSpPArtAdvisor->AddItem(name);
    });
}

void mdiSpir::cmbEquipSupp_Click()
{
    ReportErrors([&] {
        const int index = cmbEquipSupp->ListIndex();
        if (index < 0)
            return;
        // Without a result the contact person stays as it is; a result replaces what was typed
        // there.
        if (const auto focalPoint = CompanyFocalPoint(*cdata().dbCurrent, cmbEquipSupp->ItemData(index)))
            cmbFocalPoint->setText(*focalPoint);
    });
}

// Reads the controls as they stand at the call; cmdOK_Click uses it once for the check and again
// for the insert. The supplier goes along as name and id, with id 0 when no list item is selected.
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

// ok stays false when the check itself throws, so an error cannot let the input through. The focus
// goes to the last entry of failing, while SpirFaultMessage gets the whole result.
bool mdiSpir::CheckFields()
{
    bool ok = false;
    ReportErrors([&] {
        const SpirFieldFaults faults = CheckSpirFields(input());
        ok = faults.ok();
        if (ok)
            return;
        QWidget* control = nullptr;
        // A new SpirField needs a case here: control starts as null and is used right after the
        // switch.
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
    });
    return ok;
}

// Checks, draws the number and inserts, in that order, so refused input draws no number.
void mdiSpir::cmdOK_Click()
{
    qint32 spirId = 0;
    bool stored = false;
    const bool ran = ReportErrorsTitled(kSpaceTitle, [&] {
        ui::WaitCursor wait;
        if (!CheckFields())
            return;
        // A counter that failed has said so; nothing is stored under id 0.
        spirId = GetNextSpirID();
        if (spirId <= 0)
            return;
        CApplication& app = cdata();
        // A failed insert is swallowed here and answered with the message below, so ran stays true
        // and the window keeps its input. Another OK then draws a new number.
        stored = IgnoreErrors(lcRecords(), [&] {
            InsertSpir(*app.dbCurrent, *app.wspCurrent, spirId, app.strProjectCode, input(), QDate::currentDate());
        });
        if (!stored) {
            wait.normal();
            ui::MsgBox(SpirWriteFailedMessage, ui::vbInformation);
        }
    });
    // ran is false when an error got as far as the outer report; the overview then shows its
    // details again and the window stays open.
    if (!ran) {
        if (OverviewWindow* overview = LoadedOverview())
            overview->ShowOverviewDetails();
        return;
    }
    // The first wait cursor ended with the lambda above, so the follow-up work needs its own.
    if (stored) {
        ui::WaitCursor wait;
        finishAfterSave(spirId);
    }
}

// The SPIR is committed: the window's work is done whatever happens next, so it closes and a second
// OK cannot store the SPIR again. A failure from here on is reported on its own.
void mdiSpir::finishAfterSave(qint32 spirId)
{
    // The tree and the equipment window take the same key, the letter S and the id: id 42 gives
    // "S42".
    const QString key = QStringLiteral("S") + QString::number(spirId);
    // Each step has its own report, so a failure in one does not keep the next from running. The
    // tree is refreshed first because the new SPIR's node must be there before it can be selected.
    ReportErrorsTitled(kSpaceTitle, [&] {
        if (OverviewWindow* overview = LoadedOverview()) {
            overview->RefreshTree(true);
            if (ui::TreeView* tree = overview->SpirTreeView())
                tree->Node(key).setSelected(true);
        }
    });
    ReportErrorsTitled(kSpaceTitle, [&] { OpenEquipmentWindow(key); });
    // Nothing after this call uses a member of the window, and that has to stay so.
    ui::UnloadForm(this);
    ui::setMousePointer(ui::MousePointer::Default);
    ReportErrorsTitled(kSpaceTitle, [&] {
        if (OverviewWindow* overview = LoadedOverview())
            overview->ShowOverviewDetails();
    });
}

void mdiSpir::cmdCancel_Click()
{
    ReportErrors([&] { ui::UnloadForm(this); });
}

void mnuSPIR_Click()
{
    ReportErrors([] { mdiSpir::open(); });
}

} // namespace quorvel
