/*
 * Adds equipment and its units under a SPIR or under another equipment, in two steps on a stacked
 * widget. The first step's OK checks the fields and either saves at once, for bulk equipment, or
 * lays out one grid row per unit and turns to the second step, whose OK saves. Saving looks up the
 * parent's place again, draws a new id, inserts the record and then updates the overview tree. The
 * parent key steers the whole window: it gives the place of the new equipment and decides between
 * main and sub-equipment mode. After a save the form is emptied and goes back to the first step
 * under the same parent.
 */
#include "records/mdiEquipment.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/RecordIdentity.h"
#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/EquipmentFirstStep.h"
#include "records/EquipmentHiddenFields.h"
#include "records/EquipmentSelectionArea.h"
#include "records/EquipmentUnitsFrame.h"
#include "records/Records.h"
#include "records/RecordsForms.h"
#include "records/RecordsLog.h"
#include "records/SpirStore.h"
#include "records/TagChecks.h"
#include "tables/Tables.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int kWidth = 8850;
constexpr int kFirstStepHeight = 4280;
constexpr int kGridStepHeight = 5555;
constexpr int kHeightAfterSave = 4250;
// A larger number of unit rows ends layoutGridRows with an overflow error before the grid is
// filled.
constexpr int kMaxGridRows = 32767;

const QString kBuildSpirFirst = QStringLiteral("Please build a SPIR first before adding an equipment");
const QString kBuiltSpirFirst = QStringLiteral("Please built a SPIR first before adding an equipment");

} // namespace

mdiEquipment* OpenEquipmentWindow(const QString& parentpart)
{
    // One equipment window exists at a time through this function. An open one comes forward with
    // its own parent key, and the key passed in is dropped.
    if (auto* open = qobject_cast<mdiEquipment*>(ui::findForm(QStringLiteral("mdiEquipment"), Qt::CaseSensitive))) {
        ui::activateForm(open);
        return open;
    }
    auto* form = new mdiEquipment;
    form->parentpart = parentpart;
    // The load is called by hand, after the parent key is set and before the window is shown. The
    // focus choice below also depends on it, because the load may preselect a manufacturer.
    form->Form_Load();
    ShowRecordsWindow(form);
    CenterForm(form);
    // With a manufacturer already filled in, typing can start at the model.
    if (!form->firstStep->cmbEquipManuf->Text().isEmpty())
        form->firstStep->txtEquipModel->setFocus();
    else
        form->firstStep->cmbEquipManuf->setFocus();
    return form;
}

mdiEquipment::mdiEquipment(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiEquipment"));
    setWindowTitle(QStringLiteral("Equipment"));

    m_steps = new QStackedWidget(this);
    firstStep = new EquipmentFirstStep(m_steps);
    fraSerialGrid = new EquipmentUnitsFrame(m_steps);
    selectionArea = new EquipmentSelectionArea(firstStep);
    // Hidden, but still in use: cmdOkfirst_Click reads its controls to decide whether a model must
    // be chosen.
    selectionArea->hide();
    hiddenFields = new EquipmentHiddenFields(firstStep);
    hiddenFields->hide();

    // The order of these two calls fixes the page indexes that showGridStep uses: 0 for the
    // fields, 1 for the unit grid.
    m_steps->addWidget(firstStep);
    m_steps->addWidget(fraSerialGrid);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(m_steps);

    connect(firstStep->cmdOkfirst, &QPushButton::clicked, this, &mdiEquipment::cmdOkfirst_Click);
    connect(firstStep->cmdCancel, &QPushButton::clicked, this, &mdiEquipment::cmdCancel_Click);
    connect(fraSerialGrid->cmdOK, &QPushButton::clicked, this, &mdiEquipment::cmdOK_Click);
    connect(fraSerialGrid->cmdGoBack, &QPushButton::clicked, this, &mdiEquipment::cmdGoBack_Click);

    // This object must exist before showGridStep, which gives it the buttons of the visible step.
    m_roles = new ui::ButtonRoles(this);
    showGridStep(false);
    resize(ui::twipsToPixels(kWidth), ui::twipsToPixels(kFirstStepHeight));
}

bool mdiEquipment::subEquipment() const
{
    // Worked out from the key at each call, so the mode follows parentpart and no separate flag
    // has to be kept in step with it.
    return OverviewKey::parse(parentpart).isEquipment();
}

void mdiEquipment::showGridStep(bool show)
{
    m_steps->setCurrentIndex(show ? 1 : 0);
    // The default and cancel buttons change together with the page; otherwise the keys would still
    // act on buttons of the page that is now hidden.
    m_roles->setDefaultButton(show ? fraSerialGrid->cmdOK : firstStep->cmdOkfirst);
    m_roles->setCancelButton(show ? fraSerialGrid->cmdGoBack : firstStep->cmdCancel);
    if (show)
        fraSerialGrid->enter();
}

void mdiEquipment::Form_Load()
{
    ReportErrors([&] {
        CApplication& app = cdata();
        if (OpenDB(app.strDbName, false)) {
            // Without a key from the opener, the overview's selected node becomes the parent. If
            // no overview is loaded the key stays empty, and cmdOkfirst_Click refuses to go on.
            // This has to come before the calls to subEquipment(), which read the key.
            if (parentpart.isEmpty()) {
                if (OverviewWindow* overview = LoadedOverview())
                    parentpart = overview->selectedKey().format();
            }
            if (subEquipment()) {
                setWindowTitle(QStringLiteral("Sub-equipment"));
                firstStep->lblNoOfUnits->setText(QStringLiteral("&No. of units per main equipment:"));
            }
            m_place = PlaceOfNewEquipment(*app.dbCurrent, parentpart);
            selectionArea->fill(parentpart);
            ui::ComboBox* manufacturers = firstStep->cmbEquipManuf;
            for (const SupplierChoice& company : SupplierChoices(*app.dbCurrent)) {
                manufacturers->AddItem(company.name);
                // The company id travels with its list entry, at the index where the entry was
                // just added. The preselection below and SaveEquipment work with this id and not
                // with the name.
                manufacturers->setItemData(manufacturers->NewIndex(), company.id);
            }
            hiddenFields->lblPenCosts->setText(DefaultCurrency(*app.dbCurrent).value_or(QString()));
        }
        // Runs even when the database could not be opened, so the unit grid still gets its
        // columns.
        fraSerialGrid->layoutColumns(subEquipment());
        if (m_place) {
            // The manufacturer starts as the SPIR's equipment supplier, the very company the SPIR names.
            if (const auto companyId = SpirEquipmentSupplier(*cdata().dbCurrent, m_place->spirId)) {
                ui::ComboBox* manufacturers = firstStep->cmbEquipManuf;
                // The search compares ids, so companies with equal names are not mixed up. If the
                // supplier is not in the list, this loop selects nothing.
                for (int i = 0; i < manufacturers->ListCount(); ++i) {
                    if (manufacturers->ItemData(i) == *companyId) {
                        manufacturers->setListIndex(i);
                        break;
                    }
                }
            }
        }
    });
}

bool mdiEquipment::CheckFields()
{
    // Starts as false, so a check that ends in an error counts as failed.
    bool ok = false;
    ReportErrors([&] {
        const EquipmentFirstStep& f = *firstStep;
        const EquipmentFieldFaults faults = CheckEquipmentFields(f.txtNumOfUnits->Text(), f.txtEquipType->Text(),
                                                                 f.txtEquipModel->Text(), f.cmbEquipManuf->Text());
        ok = faults.ok();
        if (ok)
            return;
        // The message covers the failing fields together, but the focus can go to one: the last in
        // the list. With type and manufacturer failing in that order, the manufacturer gets it. A
        // failed check must therefore list at least one field.
        switch (faults.failing.last()) {
        case EquipmentField::NumberOfUnits: f.txtNumOfUnits->setFocus(); break;
        case EquipmentField::Type: f.txtEquipType->setFocus(); break;
        case EquipmentField::Model: f.txtEquipModel->setFocus(); break;
        case EquipmentField::Manufacturer: f.cmbEquipManuf->setFocus(); break;
        }
        ui::MsgBox(EquipmentFaultMessage(faults), ui::vbInformation);
    });
    return ok;
}

void mdiEquipment::cmdOkfirst_Click()
{
    ReportErrors([&] {
        if (selectionArea->cmbEqTag->Text().isEmpty() && selectionArea->optEquipment->isChecked()) {
            ui::MsgBox(QStringLiteral("Please select Model/Type for equipment.\nIf there is nothing to select, "
                                      "please select add to SPIR."),
                       ui::vbInformation);
            return;
        }
        ui::WaitCursor wait;
        QString selectedKey;
        // Passing this test is what allows m_place to be dereferenced below and in layoutGridRows.
        if (parentpart.isEmpty() || !m_place) {
            wait.normal();
            ui::MsgBox(kBuildSpirFirst, ui::vbInformation);
            return;
        }
        OverviewWindow* overview = LoadedOverview();
        // The selection is kept as key text, not as a node, because a bulk save rebuilds the
        // SPIR's part of the tree before the node is looked up again.
        if (overview)
            selectedKey = overview->selectedKey().format();
        if (!CheckFields())
            return;
        // Applies to main equipment only; a sub-equipment may repeat a model and type that the
        // SPIR already has.
        if (!subEquipment() &&
            EquipmentModelTypeExists(*cdata().dbCurrent, m_place->spirId, firstStep->txtEquipModel->Text(),
                                     firstStep->txtEquipType->Text())) {
            wait.normal();
            ui::MsgBox(QStringLiteral("The selected SPIR already contains an equipment of this model and type"),
                       ui::vbInformation);
            return;
        }
        if (firstStep->chkBulk->isChecked()) {
            // Bulk equipment skips the unit grid and is saved straight from the first step, by the
            // same handler as the second step's OK.
            cmdOK_Click();
        } else {
            if (!layoutGridRows())
                return;
            showGridStep(true);
            SizeWindowTwips(this, kWidth, kGridStepHeight);
            WidenForAllCols(this, *fraSerialGrid->grdSerialGrid);
            CenterForm(this);
        }
        wait.normal();
        // After a bulk save the tree stands on the new equipment; it goes back to where it was.
        if ((overview = LoadedOverview())) {
            ui::TreeView* tree = overview->SpirTreeView();
            // A key that is no longer in the tree gives an empty node, and the selection is then
            // left alone.
            if (ui::TreeNode node = tree ? tree->FindNode(selectedKey) : ui::TreeNode())
                node.setSelected(true);
            overview->ShowOverviewDetails();
        }
    });
}

bool mdiEquipment::layoutGridRows()
{
    const QString serial = firstStep->txtEquipSerial->Text();
    const QString tag = firstStep->txtEquipTag->Text();
    const int perUnit = runtime::CInt(runtime::Val(firstStep->txtNumOfUnits->Text()));
    // Stays empty for main equipment, whose units have no parent units to be spread over.
    QList<ParentUnit> parents;
    if (subEquipment())
        parents = ParentUnits(*cdata().dbCurrent, m_place->parentEquipId);
    // For sub-equipment the number typed counts per parent unit: 3 units under 4 parent units give
    // 12 rows. The product is taken in 64 bits, so a large one cannot wrap around before it is
    // compared with the limit.
    const qint64 total = subEquipment() ? qint64(perUnit) * parents.size() : perUnit;
    // 32767 rows still pass and 32768 do not. The error leaves through the caller's ReportErrors,
    // so the window stays on the first step.
    if (total > kMaxGridRows)
        throw runtime::Error(runtime::Error::Overflow);
    fraSerialGrid->layoutRows(LayoutUnitRows(parents, subEquipment(), perUnit, serial, tag), subEquipment(),
                              !serial.isEmpty(), !tag.isEmpty());
    return true;
}

void mdiEquipment::cmdCancel_Click()
{
    ReportErrors([&] { ui::UnloadForm(this); });
}

bool mdiEquipment::SaveEquipment()
{
    // The ids and the flag live outside the guarded step because the tree update needs them after
    // it. An error or an early return leaves stored false, and the caller then keeps the form as
    // it is.
    qint32 equipId = 0;
    qint32 spirId = 0;
    bool stored = false;
    ReportErrors([&] {
        if (!CheckFields())
            return;
        const EquipmentFirstStep& f = *firstStep;
        ui::FlexGrid& grid = *fraSerialGrid->grdSerialGrid;
        const bool bulk = f.chkBulk->isChecked();
        // Row 0 is the header, so a grid with one row has no units to check. Duplicates are looked
        // for after the tag numbers themselves have passed.
        if (!bulk && grid.Rows() > 1 &&
            !(CheckTagNumbers(grid, 2) &&
              CheckDuplicateTags(grid, 2, QStringLiteral(" Tag Number not unique"), true, false)))
            return;
        if (parentpart.isEmpty()) {
            ui::MsgBox(kBuiltSpirFirst, ui::vbInformation);
            return;
        }
        CApplication& app = cdata();
        // The SPIR is the one of the parent row as it is stored now.
        m_place = PlaceOfNewEquipment(*app.dbCurrent, parentpart);
        // The parent may have gone since the window was loaded, so the fresh lookup is tested
        // before it is used.
        if (!m_place) {
            ui::MsgBox(EquipmentWriteFailedMessage, ui::vbInformation);
            return;
        }
        NewEquipment equipment;
        equipment.spirId = m_place->spirId;
        equipment.parentEquipId = m_place->parentEquipId;
        equipment.numberOfUnits = f.txtNumOfUnits->Text();
        equipment.model = f.txtEquipModel->Text();
        equipment.type = f.txtEquipType->Text();
        equipment.documentName = f.txtDocumentName->Text();
        equipment.objectType = hiddenFields->txtObjectType->Text();
        const int manufacturer = f.cmbEquipManuf->ListIndex();
        // With no list entry selected the index is negative, and the manufacturer id is then 0.
        equipment.manufacturerId = manufacturer >= 0 ? f.cmbEquipManuf->ItemData(manufacturer) : 0;
        equipment.bulk = bulk;
        equipment.bulkSerial = f.txtEquipSerial->Text();
        equipment.bulkTag = f.txtEquipTag->Text();
        equipment.units = fraSerialGrid->units();
        // A counter that failed has said so; nothing is stored under id 0.
        equipId = GetNextSpirEquipID();
        if (equipId <= 0)
            return;
        // A failing insert becomes a false result with a message. The typed values stay in the
        // form, ready for another attempt.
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
    // Without a loaded overview there is no tree to update, and the save still counts as done.
    if (!overview)
        return;
    // Equipment 42 gets the tree key "E42", under which the rebuilt node is then found.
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
        // After a failed save nothing is cleared, so the user can correct the entries and press OK
        // again.
        if (!SaveEquipment())
            return;
        ResetEquipmentForm();
        SizeWindowTwips(this, kWidth, kHeightAfterSave);
        // The next equipment starts from an empty grid, so its defaults fill every row.
        fraSerialGrid->grdSerialGrid->setRows(1);
    });
}

void mdiEquipment::cmdGoBack_Click()
{
    ReportErrors([&] {
        // Only the page changes: the fields of the first step keep their text. Pressing its OK
        // lays out the unit rows again.
        showGridStep(false);
        SizeWindowTwips(this, kWidth, kFirstStepHeight);
        CenterForm(this);
    });
}

void mdiEquipment::ResetEquipmentForm()
{
    firstStep->clear();
    fraSerialGrid->txtGridEntry->setText(QString());
    hiddenFields->clear();
    // The first step has to be in front before its model box is given the focus.
    showGridStep(false);
    firstStep->txtEquipModel->setFocus();
}

} // namespace quorvel
