#include "records/mdiEquipment.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/RecordIdentity.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/GridEditor.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"
#include "records/RecordsForms.h"
#include "records/RecordsLog.h"
#include "records/SpirStore.h"
#include "records/TagChecks.h"
#include "records/mdiEquipNumbers.h"
#include "tables/Tables.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QColor kParentTagColour(212, 208, 200);
const QColor kWhite(255, 255, 255);
constexpr int kWidth = 8850;
constexpr int kFirstStepHeight = 4280;
constexpr int kGridStepHeight = 5555;
constexpr int kHeightAfterSave = 4250;
constexpr int kColumnWidth = 1725;
constexpr int kMaxGridRows = 32767;

const QString kBuildSpirFirst = QStringLiteral("Please build a SPIR first before adding an equipment");
const QString kBuiltSpirFirst = QStringLiteral("Please built a SPIR first before adding an equipment");

// Digits and the control codes below 20 (Backspace, Enter, Ctrl+C) pass; every other key is dropped.
void DigitsOnly(int& keyAscii)
{
    if (keyAscii >= 20 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
}

} // namespace

mdiEquipment* OpenEquipmentWindow(const QString& parentpart)
{
    if (auto* open = qobject_cast<mdiEquipment*>(ui::findForm(QStringLiteral("mdiEquipment"), Qt::CaseSensitive))) {
        ui::activateForm(open);
        return open;
    }
    auto* form = new mdiEquipment;
    form->parentpart = parentpart;
    form->Form_Load();
    ShowRecordsWindow(form);
    CenterForm(form);
    if (!form->cmbEquipManuf->Text().isEmpty())
        form->txtEquipModel->setFocus();
    else
        form->cmbEquipManuf->setFocus();
    return form;
}

mdiEquipment::mdiEquipment(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiEquipment"));
    setWindowTitle(QStringLiteral("Equipment"));

    m_steps = new QStackedWidget(this);
    m_firstStep = new QWidget(m_steps);
    cmbEquipManuf = ui::comboBox(m_firstStep, "cmbEquipManuf", ui::ComboBox::DropdownList);
    txtEquipModel = ui::textBox(m_firstStep, "txtEquipModel", 40);
    txtEquipType = new ui::MultiLineTextBox(m_firstStep);
    txtEquipType->setObjectName(QStringLiteral("txtEquipType"));
    txtEquipType->setMaxLength(72);
    txtEquipType->setTabChangesFocus(true);
    CleanOnLeave(txtEquipType);
    txtNumOfUnits = ui::textBox(m_firstStep, "txtNumOfUnits", 4);
    connect(txtNumOfUnits, &ui::TextBox::KeyPress, this, DigitsOnly);
    chkBulk = new QCheckBox(m_firstStep);
    chkBulk->setObjectName(QStringLiteral("chkBulk"));
    auto* defaults = new QGroupBox(QStringLiteral("Default values"), m_firstStep);
    txtEquipSerial = ui::textBox(defaults, "txtEquipSerial", 30);
    txtEquipTag = ui::textBox(defaults, "txtEquipTag", 30);
    txtDocumentName = ui::textBox(m_firstStep, "txtDocumentName", 250);
    CleanOnLeave({txtEquipModel, txtEquipSerial, txtEquipTag});
    cmdOkfirst = ui::button(m_firstStep, "cmdOkfirst", QStringLiteral("OK"));
    cmdCancel = ui::button(m_firstStep, "cmdCancel", QStringLiteral("Cancel"));
    lblNoOfUnits = ui::caption(m_firstStep, QStringLiteral("&Number of units:"), txtNumOfUnits);
    lblNoOfUnits->setObjectName(QStringLiteral("lblNoOfUnits"));

    auto* defaultsLayout = new QGridLayout(defaults);
    defaultsLayout->addWidget(ui::caption(defaults, QStringLiteral("Manuf. Serial num&ber:"), txtEquipSerial), 0, 0);
    defaultsLayout->addWidget(txtEquipSerial, 0, 1);
    defaultsLayout->addWidget(ui::caption(defaults, QStringLiteral("Ta&g number:"), txtEquipTag), 1, 0);
    defaultsLayout->addWidget(txtEquipTag, 1, 1);
    defaultsLayout->setColumnStretch(1, 1);

    auto* fields = new QGridLayout(m_firstStep);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setVerticalSpacing(4);
    fields->addWidget(ui::caption(m_firstStep, QStringLiteral("Eq&uipment manuf.:"), cmbEquipManuf), 0, 0);
    fields->addWidget(cmbEquipManuf, 0, 1, 1, 3);
    fields->addWidget(ui::caption(m_firstStep, QStringLiteral("Equipment &Descr.:"), txtEquipModel), 1, 0);
    fields->addWidget(txtEquipModel, 1, 1, 1, 3);
    fields->addWidget(ui::caption(m_firstStep, QStringLiteral("Manuf. Model/T&ype No.:"), txtEquipType), 2, 0,
                      Qt::AlignTop);
    fields->addWidget(txtEquipType, 2, 1, 1, 3);
    fields->addWidget(lblNoOfUnits, 3, 0);
    fields->addWidget(txtNumOfUnits, 3, 1);
    fields->addWidget(ui::caption(m_firstStep, QStringLiteral("&Bulk item:"), chkBulk), 3, 2, Qt::AlignRight);
    fields->addWidget(chkBulk, 3, 3);
    fields->addWidget(defaults, 4, 0, 1, 4);
    fields->addWidget(ui::caption(m_firstStep, QStringLiteral("Ot&her documents submitted:"), txtDocumentName), 5, 0);
    fields->addWidget(txtDocumentName, 5, 1, 1, 3);
    auto* firstButtons = new QVBoxLayout;
    firstButtons->addWidget(cmdOkfirst);
    firstButtons->addWidget(cmdCancel);
    firstButtons->addStretch();
    fields->addLayout(firstButtons, 0, 4, 6, 1);
    fields->setColumnStretch(3, 1);
    fields->setRowStretch(6, 1);
    const int line = txtEquipModel->sizeHint().height();
    txtEquipType->setFixedHeight(line * 2);
    txtNumOfUnits->setFixedWidth(line * 3);

    buildGridStep();
    buildHiddenControls();

    m_steps->addWidget(m_firstStep);
    m_steps->addWidget(fraSerialGrid);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(m_steps);

    ui::setTabOrder({cmbEquipManuf, txtEquipModel, txtEquipType, txtNumOfUnits, chkBulk, txtEquipSerial, txtEquipTag,
                     txtDocumentName, cmdOkfirst, cmdCancel});
    cmbEquipManuf->setBackColor(ui::RequiredFieldColour);
    txtEquipModel->setBackColor(ui::RequiredFieldColour);
    txtEquipType->setBackColor(ui::RequiredFieldColour);
    txtNumOfUnits->setBackColor(ui::RequiredFieldColour);
    txtEquipSerial->setBackColor(ui::RequiredFieldColour);
    txtEquipTag->setBackColor(ui::RequiredFieldColour);

    connect(cmdOkfirst, &QPushButton::clicked, this, &mdiEquipment::cmdOkfirst_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiEquipment::cmdCancel_Click);
    connect(chkBulk, &QCheckBox::toggled, this, &mdiEquipment::chkBulk_Click);
    connect(cmdOK, &QPushButton::clicked, this, &mdiEquipment::cmdOK_Click);
    connect(cmdGoBack, &QPushButton::clicked, this, &mdiEquipment::cmdGoBack_Click);
    connect(grdSerialGrid, &ui::FlexGrid::Click, this, &mdiEquipment::grdSerialGrid_Click);
    connect(grdSerialGrid, &ui::FlexGrid::KeyDown, this, &mdiEquipment::grdSerialGrid_KeyDown);

    m_roles = new ui::ButtonRoles(this);
    showGridStep(false);
    resize(ui::twipsToPixels(kWidth), ui::twipsToPixels(kFirstStepHeight));
}

// The controls the window carries but never shows: the selection area (SPIR, parent equipment and mode,
// which all follow parentpart), the object type, the order reference and the advisor's fields.
void mdiEquipment::buildHiddenControls()
{
    m_hidden = new QWidget(m_firstStep);
    m_hidden->hide();
    OptSpir = ui::named<QRadioButton>(m_hidden, "OptSpir", QStringLiteral("Add to SP&IR"));
    OptSpir->setChecked(true);
    optEquipment = ui::named<QRadioButton>(m_hidden, "optEquipment", QStringLiteral("Add to e&quipment"));
    cmbSpirDesc = ui::comboBox(m_hidden, "cmbSpirDesc", ui::ComboBox::DropdownList);
    cmbEqTag = ui::comboBox(m_hidden, "cmbEqTag", ui::ComboBox::DropdownList);
    cmbEqTag->setEnabled(false);
    lblSpirSuppRef = ui::label(m_hidden, "lblSpirSuppRef");
    lblSpirRevision = ui::label(m_hidden, "lblSpirRevision");
    lblEqOrderref = ui::label(m_hidden, "lblEqOrderref");

    txtObjectType = ui::textBox(m_hidden, "txtObjectType", 250);
    txtObjectType->setEnabled(false);
    lblObjType = ui::label(m_hidden, "lblObjType", QStringLiteral("O&bject Type:"), txtObjectType);
    lblObjectType = ui::label(m_hidden, "lblObjectType");
    cmdObjectType = ui::button(m_hidden, "cmdObjectType", QStringLiteral("..."));
    cmdObjectType->setToolTip(QStringLiteral("Open the Manufacturer and Supplier screen"));
    txtEquipOrderRef = ui::textBox(m_hidden, "txtEquipOrderRef", 10);
    Label32 = ui::label(m_hidden, "Label32", QStringLiteral("&Equipment order ref.:"), txtEquipOrderRef);

    frmAdvisor = ui::frame(m_hidden, "frmAdvisor", QStringLiteral("Advisor"));
    txtUnitNo = ui::textBox(frmAdvisor, "txtUnitNo", 10);
    txtEquipNo = ui::textBox(frmAdvisor, "txtEquipNo", 18);
    cmbClassif = ui::comboBox(frmAdvisor, "cmbClassif", ui::ComboBox::DropdownList);
    txtPenaltyCosts = ui::textBox(frmAdvisor, "txtPenaltyCosts", 8);
    txtPenaltyCosts->setText(QStringLiteral("0"));
    lblPenCosts = ui::label(frmAdvisor, "lblPenCosts");
    ui::FormGrid advisor(frmAdvisor);
    advisor.addRow(ui::caption(frmAdvisor, QStringLiteral("P&lant unit code:"), txtUnitNo), txtUnitNo);
    advisor.addRow(ui::caption(frmAdvisor, QStringLiteral("&Operator equipment no.:"), txtEquipNo), txtEquipNo);
    advisor.addRow(ui::caption(frmAdvisor, QStringLiteral("&Classification:"), cmbClassif), cmbClassif);
    advisor.addRow(QStringLiteral("&Penalty cost/day:"), ui::controlRow({txtPenaltyCosts, lblPenCosts}),
                   txtPenaltyCosts);

    ui::FormGrid hidden(m_hidden);
    hidden.place(0, 0, OptSpir, 2);
    hidden.add(1, 0, QStringLiteral("SPIR de&scrip.:"), cmbSpirDesc);
    hidden.add(2, 0, QStringLiteral("Supplier ref.:"), lblSpirSuppRef);
    hidden.add(3, 0, QStringLiteral("Revision:"), lblSpirRevision);
    hidden.place(4, 0, optEquipment, 2);
    hidden.add(5, 0, QStringLiteral("Model/Ty&pe:"), cmbEqTag);
    hidden.add(6, 0, QStringLiteral("Eq. order ref.:"), lblEqOrderref);
    hidden.add(7, 0, lblObjType, txtObjectType);
    hidden.place(7, 2, ui::controlRow({cmdObjectType, lblObjectType}));
    hidden.add(8, 0, Label32, txtEquipOrderRef);
    hidden.place(9, 0, frmAdvisor, 3);

    CleanOnLeave({txtEquipOrderRef});
    connect(txtPenaltyCosts, &ui::TextBox::KeyPress, this, DigitsOnly);
    connect(OptSpir, &QRadioButton::clicked, this, &mdiEquipment::OptSpir_Click);
    connect(optEquipment, &QRadioButton::clicked, this, &mdiEquipment::optEquipment_Click);
    connect(cmbSpirDesc, &ui::ComboBox::Click, this, &mdiEquipment::cmbSpirDesc_Click);
    connect(cmbEqTag, &ui::ComboBox::Click, this, &mdiEquipment::cmbEqTag_Click);
    connect(cmdObjectType, &QPushButton::clicked, this, &mdiEquipment::cmdObjectType_Click);
}

void mdiEquipment::OptSpir_Click()
{
    OptSpir->setChecked(true);
    cmbSpirDesc->setEnabled(true);
    cmbEqTag->setEnabled(false);
}

void mdiEquipment::optEquipment_Click()
{
    optEquipment->setChecked(true);
    cmbSpirDesc->setEnabled(false);
    cmbEqTag->setEnabled(true);
}

void mdiEquipment::cmbSpirDesc_Click()
{
    if (m_spirInfo)
        ReportErrors([&] { ShowSpirInfo(); });
}

// The object-type pick for the equipment's type box (the box and its button stay hidden).
void mdiEquipment::cmdObjectType_Click()
{
    ReportErrors(
        [&] { OpenAbbreviationList(QStringLiteral("ObjEquipment"), ObjectTypeBoxPick(txtObjectType, lblObjectType)); });
}

void mdiEquipment::cmbEqTag_Click()
{
    ReportErrors([&] {
        m_spirInfo = true;
        if (!cmbEqTag->Text().isEmpty())
            FillEquipFromModel();
        const int index = cmbEqTag->ListIndex();
        if (index < 0)
            return;
        const std::optional<qint32> spirId = SpirOfEquipment(*cdata().dbCurrent, cmbEqTag->ItemData(index));
        for (int i = 0; spirId && i < cmbSpirDesc->ListCount(); ++i) {
            if (cmbSpirDesc->ItemData(i) == *spirId) {
                // Choosing the parent's SPIR here shows no SPIR information.
                m_spirInfo = false;
                cmbSpirDesc->setListIndex(i);
                m_spirInfo = true;
                break;
            }
        }
    });
}

void mdiEquipment::ShowSpirInfo()
{
    const int index = cmbSpirDesc->ListIndex();
    if (index < 0 || !OpenDB(cdata().strDbName, false))
        return;
    if (const std::optional<SpirInfo> info = ReadSpirInfo(*cdata().dbCurrent, cmbSpirDesc->ItemData(index))) {
        if (!info->revision.isEmpty())
            lblSpirRevision->setText(info->revision);
        lblSpirSuppRef->setText(info->supplierRef);
    }
}

void mdiEquipment::FillEquipFromModel()
{
    if (!OpenDB(cdata().strDbName, false))
        return;
    if (const std::optional<QString> orderRef = OrderRefOfSelection(*cdata().dbCurrent, cmbEqTag->Text()))
        lblEqOrderref->setText(*orderRef);
}

void mdiEquipment::fillSelection()
{
    db::Database& database = *cdata().dbCurrent;
    const EquipmentSelection selection = ReadEquipmentSelection(database);
    for (const SelectionEntry& spir : selection.spirs) {
        cmbSpirDesc->AddItem(spir.text);
        cmbSpirDesc->setItemData(cmbSpirDesc->NewIndex(), spir.id);
    }
    for (const SelectionEntry& equipment : selection.equipment) {
        cmbEqTag->AddItem(equipment.text);
        cmbEqTag->setItemData(cmbEqTag->NewIndex(), equipment.id);
    }
    const auto indexOf = [](const ui::ComboBox* list, qint32 id) {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->ItemData(i) == id)
                return i;
        return -1;
    };
    const qint32 id = parentpart.mid(1).toInt();
    if (parentpart.contains(QLatin1Char('S'))) {
        OptSpir_Click();
        if (const int index = indexOf(cmbSpirDesc, id); index >= 0)
            cmbSpirDesc->setListIndex(index);
        ShowSpirInfo();
    } else if (parentpart.contains(QLatin1Char('E'))) {
        optEquipment_Click();
        if (const int index = indexOf(cmbEqTag, id); index >= 0)
            cmbEqTag->setListIndex(index);
        FillEquipFromModel();
        if (const std::optional<qint32> spirId = SpirOfEquipment(database, id)) {
            if (const int index = indexOf(cmbSpirDesc, *spirId); index >= 0)
                cmbSpirDesc->setListIndex(index);
        }
    } else {
        OptSpir_Click();
    }
}

// The second step: the units grid with its cell editor and its OK and Cancel.
void mdiEquipment::buildGridStep()
{
    fraSerialGrid = new QGroupBox(m_steps);
    fraSerialGrid->setObjectName(QStringLiteral("fraSerialGrid"));
    grdSerialGrid = new ui::FlexGrid(fraSerialGrid);
    grdSerialGrid->setObjectName(QStringLiteral("grdSerialGrid"));
    grdSerialGrid->setToolTip(QStringLiteral("Double click to edit data"));
    txtGridEntry = ui::textBox(fraSerialGrid, "txtGridEntry", 30);
    cmdOK = ui::button(fraSerialGrid, "cmdOK", QStringLiteral("OK"));
    cmdGoBack = ui::button(fraSerialGrid, "cmdGoBack", QStringLiteral("Cancel"));
    auto* gridLayout = new QHBoxLayout(fraSerialGrid);
    gridLayout->addWidget(grdSerialGrid, 1);
    auto* gridButtons = new QVBoxLayout;
    gridButtons->addWidget(cmdOK);
    gridButtons->addWidget(cmdGoBack);
    gridButtons->addStretch();
    gridLayout->addLayout(gridButtons);
    m_editor = new ui::GridEditor(grdSerialGrid, txtGridEntry);
    m_editor->clean = [](const QString& text) { return CleanText(text); };
    connect(txtGridEntry, &ui::TextBox::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            grdSerialGrid->setFocus();
        }
    });
    // Enter on a unit opens its number dialog, and in the cell editor it ends the edit.
    ui::keepEnter({grdSerialGrid, txtGridEntry});
}

bool mdiEquipment::subEquipment() const
{
    return OverviewKey::parse(parentpart).isEquipment();
}

void mdiEquipment::showGridStep(bool show)
{
    m_steps->setCurrentIndex(show ? 1 : 0);
    m_roles->setDefaultButton(show ? cmdOK : cmdOkfirst);
    m_roles->setCancelButton(show ? cmdGoBack : cmdCancel);
    if (show) {
        // The units step starts on the first unit, so that Enter there opens the unit number dialog.
        if (grdSerialGrid->Rows() > 1 && grdSerialGrid->Row() < 1) {
            grdSerialGrid->setRow(1);
            grdSerialGrid->setCol(1);
        }
        grdSerialGrid->setFocus();
    }
}

void mdiEquipment::Form_Load()
{
    ReportErrors([&] {
        CApplication& app = cdata();
        if (OpenDB(app.strDbName, false)) {
            if (parentpart.isEmpty()) {
                if (OverviewWindow* overview = LoadedOverview())
                    parentpart = overview->selectedKey().format();
            }
            if (subEquipment()) {
                setWindowTitle(QStringLiteral("Sub-equipment"));
                lblNoOfUnits->setText(QStringLiteral("&No. of units per main equipment:"));
            }
            m_place = PlaceOfNewEquipment(*app.dbCurrent, parentpart);
            fillSelection();
            for (const SupplierChoice& company : SupplierChoices(*app.dbCurrent)) {
                cmbEquipManuf->AddItem(company.name);
                cmbEquipManuf->setItemData(cmbEquipManuf->NewIndex(), company.id);
            }
            lblPenCosts->setText(DefaultCurrency(*app.dbCurrent).value_or(QString()));
        }
        layoutGridColumns();
        if (m_place) {
            // The manufacturer starts as the SPIR's equipment supplier, the very company the SPIR names.
            if (const auto companyId = SpirEquipmentSupplier(*cdata().dbCurrent, m_place->spirId)) {
                for (int i = 0; i < cmbEquipManuf->ListCount(); ++i) {
                    if (cmbEquipManuf->ItemData(i) == *companyId) {
                        cmbEquipManuf->setListIndex(i);
                        break;
                    }
                }
            }
        }
    });
}

void mdiEquipment::layoutGridColumns()
{
    grdSerialGrid->setFixedRows(0);
    grdSerialGrid->setRows(0);
    if (subEquipment()) {
        grdSerialGrid->setCols(5);
        grdSerialGrid->setFormatString(QStringLiteral(" \tManuf. Serial Number\tTagnumber\tParentTAG"));
        grdSerialGrid->setColWidth(3, kColumnWidth);
        grdSerialGrid->setColWidth(4, 0);
    } else {
        grdSerialGrid->setCols(4);
        grdSerialGrid->setFormatString(QStringLiteral(" \tManuf. Serial Number\tTagnumber"));
        grdSerialGrid->setColWidth(3, 0);
    }
    grdSerialGrid->setRows(2);
    grdSerialGrid->setFixedRows(1);
    grdSerialGrid->setColWidth(0, 0);
    grdSerialGrid->setColWidth(1, kColumnWidth);
    grdSerialGrid->setColWidth(2, kColumnWidth);
    grdSerialGrid->setRows(1);
}

bool mdiEquipment::CheckFields()
{
    bool ok = false;
    ReportErrors([&] {
        const EquipmentFieldFaults faults = CheckEquipmentFields(txtNumOfUnits->Text(), txtEquipType->Text(),
                                                                 txtEquipModel->Text(), cmbEquipManuf->Text());
        ok = faults.ok();
        if (ok)
            return;
        switch (faults.failing.last()) {
        case EquipmentField::NumberOfUnits: txtNumOfUnits->setFocus(); break;
        case EquipmentField::Type: txtEquipType->setFocus(); break;
        case EquipmentField::Model: txtEquipModel->setFocus(); break;
        case EquipmentField::Manufacturer: cmbEquipManuf->setFocus(); break;
        }
        ui::MsgBox(EquipmentFaultMessage(faults), ui::vbInformation);
    });
    return ok;
}

void mdiEquipment::cmdOkfirst_Click()
{
    ReportErrors([&] {
        if (cmbEqTag->Text().isEmpty() && optEquipment->isChecked()) {
            ui::MsgBox(QStringLiteral("Please select Model/Type for equipment.\nIf there is nothing to select, "
                                      "please select add to SPIR."),
                       ui::vbInformation);
            return;
        }
        ui::WaitCursor wait;
        QString selectedKey;
        if (parentpart.isEmpty() || !m_place) {
            wait.normal();
            ui::MsgBox(kBuildSpirFirst, ui::vbInformation);
            return;
        }
        OverviewWindow* overview = LoadedOverview();
        if (overview)
            selectedKey = overview->selectedKey().format();
        if (!CheckFields())
            return;
        if (!subEquipment() && EquipmentModelTypeExists(*cdata().dbCurrent, m_place->spirId, txtEquipModel->Text(),
                                                        txtEquipType->Text())) {
            wait.normal();
            ui::MsgBox(QStringLiteral("The selected SPIR already contains an equipment of this model and type"),
                       ui::vbInformation);
            return;
        }
        if (chkBulk->isChecked()) {
            cmdOK_Click();
        } else {
            if (!layoutGridRows())
                return;
            showGridStep(true);
            SizeWindowTwips(this, kWidth, kGridStepHeight);
            WidenForAllCols(this, *grdSerialGrid);
            CenterForm(this);
        }
        wait.normal();
        // After a bulk save the tree stands on the new equipment; it goes back to where it was.
        if ((overview = LoadedOverview())) {
            ui::TreeView* tree = overview->SpirTreeView();
            if (ui::TreeNode node = tree ? tree->FindNode(selectedKey) : ui::TreeNode())
                node.setSelected(true);
            overview->ShowOverviewDetails();
        }
    });
}

bool mdiEquipment::layoutGridRows()
{
    const int perUnit = runtime::CInt(runtime::Val(txtNumOfUnits->Text()));
    QList<ParentUnit> parents;
    if (subEquipment())
        parents = ParentUnits(*cdata().dbCurrent, m_place->parentEquipId);
    const qint64 total = subEquipment() ? qint64(perUnit) * parents.size() : perUnit;
    if (total > kMaxGridRows)
        throw runtime::Error(runtime::Error::Overflow);
    const QList<UnitRow> rows =
        LayoutUnitRows(parents, subEquipment(), perUnit, txtEquipSerial->Text(), txtEquipTag->Text());
    // The typed cells stay when the number of rows is the same as before.
    if (grdSerialGrid->Rows() != rows.size() + 1) {
        grdSerialGrid->setRows(int(rows.size()) + 1);
        for (int row = 1; row <= rows.size(); ++row) {
            if (!txtEquipSerial->Text().isEmpty())
                grdSerialGrid->setTextMatrix(row, 1, rows.at(row - 1).serialNumber);
            if (!txtEquipTag->Text().isEmpty())
                grdSerialGrid->setTextMatrix(row, 2, rows.at(row - 1).tagNumber);
        }
    }
    if (subEquipment()) {
        const int row = grdSerialGrid->Row();
        const int col = grdSerialGrid->Col();
        for (int r = 1; r <= rows.size(); ++r) {
            grdSerialGrid->setTextMatrix(r, 3, rows.at(r - 1).operatorEquipNumber);
            grdSerialGrid->setRow(r);
            grdSerialGrid->setCol(3);
            grdSerialGrid->setCellBackColor(kParentTagColour);
        }
        if (grdSerialGrid->Rows() > 1) {
            grdSerialGrid->setRow(std::min(row, grdSerialGrid->Rows() - 1));
            grdSerialGrid->setCol(col);
        }
    }
    grdSerialGrid->fitColWidths();
    return true;
}

void mdiEquipment::chkBulk_Click()
{
    ReportErrors([&] {
        if (chkBulk->isChecked()) {
            txtEquipSerial->setText(QStringLiteral("-"));
            txtEquipTag->setText(QStringLiteral("-"));
            txtEquipSerial->setBackColor(kWhite);
            txtEquipTag->setBackColor(kWhite);
        } else {
            txtEquipSerial->setBackColor(ui::RequiredFieldColour);
            txtEquipTag->setBackColor(ui::RequiredFieldColour);
        }
    });
}

void mdiEquipment::cmdCancel_Click()
{
    ReportErrors([&] { ui::UnloadForm(this); });
}

void mdiEquipment::grdSerialGrid_Click()
{
    ReportErrors([&] {
        const int col = grdSerialGrid->Col();
        if (col >= 4 || col > grdSerialGrid->Cols() - 2 || grdSerialGrid->Row() < 1)
            return;
        m_editor->open(col == 3 ? 40 : 30);
    });
}

void mdiEquipment::grdSerialGrid_KeyDown(int& keyCode, int)
{
    if (keyCode != 13)
        return;
    keyCode = 0;
    ReportErrors([&] {
        if (grdSerialGrid->Row() < 1 || grdSerialGrid->Row() >= grdSerialGrid->Rows())
            return;
        mdiEquipNumbers dialog(this);
        dialog.row = grdSerialGrid->Row();
        dialog.Grid = grdSerialGrid;
        dialog.exec();
    });
}

bool mdiEquipment::SaveEquipment()
{
    qint32 equipId = 0;
    qint32 spirId = 0;
    bool stored = false;
    ReportErrors([&] {
        if (!CheckFields())
            return;
        const bool bulk = chkBulk->isChecked();
        if (!bulk && grdSerialGrid->Rows() > 1 &&
            !(CheckTagNumbers(*grdSerialGrid, 2) &&
              CheckDuplicateTags(*grdSerialGrid, 2, QStringLiteral(" Tag Number not unique"), true, false)))
            return;
        if (parentpart.isEmpty()) {
            ui::MsgBox(kBuiltSpirFirst, ui::vbInformation);
            return;
        }
        CApplication& app = cdata();
        // The SPIR is the one of the parent row as it is stored now.
        m_place = PlaceOfNewEquipment(*app.dbCurrent, parentpart);
        if (!m_place) {
            ui::MsgBox(EquipmentWriteFailedMessage, ui::vbInformation);
            return;
        }
        NewEquipment equipment;
        equipment.spirId = m_place->spirId;
        equipment.parentEquipId = m_place->parentEquipId;
        equipment.numberOfUnits = txtNumOfUnits->Text();
        equipment.model = txtEquipModel->Text();
        equipment.type = txtEquipType->Text();
        equipment.documentName = txtDocumentName->Text();
        equipment.objectType = txtObjectType->Text();
        const int manufacturer = cmbEquipManuf->ListIndex();
        equipment.manufacturerId = manufacturer >= 0 ? cmbEquipManuf->ItemData(manufacturer) : 0;
        equipment.bulk = bulk;
        equipment.bulkSerial = txtEquipSerial->Text();
        equipment.bulkTag = txtEquipTag->Text();
        for (int row = 1; row < grdSerialGrid->Rows(); ++row)
            equipment.units.append({grdSerialGrid->TextMatrix(row, 1), grdSerialGrid->TextMatrix(row, 2),
                                    grdSerialGrid->TextMatrix(row, 3)});
        // A counter that failed has said so; nothing is stored under id 0.
        equipId = GetNextSpirEquipID();
        if (equipId <= 0)
            return;
        if (!IgnoreErrors(lcRecords(), [&] { InsertEquipment(*app.dbCurrent, *app.wspCurrent, equipId, equipment); })) {
            ui::MsgBox(EquipmentWriteFailedMessage, ui::vbInformation);
            return;
        }
        spirId = m_place->spirId;
        stored = true;
    });
    if (!stored)
        return false;
    // Committed: the save is done, whatever the tree does.
    ReportErrors([&] { updateTreeAfterSave(spirId, equipId); });
    return true;
}

void mdiEquipment::updateTreeAfterSave(qint32 spirId, qint32 equipId)
{
    OverviewWindow* overview = LoadedOverview();
    if (!overview)
        return;
    const QString key = QStringLiteral("E") + QString::number(equipId);
    int spir = spirId;
    // Selects and shows the new node, unless the overview's panel keeps changes of its own node.
    overview->buildOneSpir(spir, key);
    overview->UpdateTreeKey(key);
}

void mdiEquipment::cmdOK_Click()
{
    ReportErrors([&] {
        ui::WaitCursor wait;
        if (!SaveEquipment())
            return;
        ResetEquipmentForm();
        SizeWindowTwips(this, kWidth, kHeightAfterSave);
        // The next equipment starts from an empty grid, so its defaults fill every row.
        grdSerialGrid->setRows(1);
    });
}

void mdiEquipment::cmdGoBack_Click()
{
    ReportErrors([&] {
        showGridStep(false);
        SizeWindowTwips(this, kWidth, kFirstStepHeight);
        CenterForm(this);
    });
}

void mdiEquipment::ResetEquipmentForm()
{
    for (ui::TextBox* box : {txtEquipModel, txtNumOfUnits, txtEquipSerial, txtEquipTag, txtDocumentName, txtGridEntry,
                             txtObjectType, txtEquipOrderRef, txtUnitNo, txtEquipNo, txtPenaltyCosts})
        box->setText(QString());
    txtEquipType->setText(QString());
    chkBulk->setChecked(false);
    cmbClassif->setListIndex(-1);
    lblPenCosts->clear();
    showGridStep(false);
    txtEquipModel->setFocus();
    txtPenaltyCosts->setText(QStringLiteral("0"));
}

} // namespace quorvel
