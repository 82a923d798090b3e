/*
 * Lets the user pick a destination for one equipment and copies it there with everything below it.
 * Loading the window fixes the source key from the overview's selection and fills the SPIR list;
 * choosing a SPIR fills the equipment list, where the blank first entry stands for the SPIR
 * itself. OK runs copy(), which checks the records and writes the copy in one transaction and,
 * after the commit, has refreshOverview close the window and rebuild the tree. The ids travel as
 * item data of the combo boxes, so equal texts do no harm.
 */
#include "records/mdiCopyEquipment.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "platform/db/Workspace.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/EquipmentCopy.h"
#include "records/EquipmentStore.h"
#include "records/Records.h"
#include "records/RecordsForms.h"
#include "records/SpirStore.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Without a loaded overview this gives an empty node, which isEquipmentNode rejects, so callers
// need no separate test for the window.
ui::TreeNode SelectedNode()
{
    OverviewWindow* overview = LoadedOverview();
    return overview ? overview->selectedNode() : ui::TreeNode();
}

// The node itself is tested first because an empty node has no key to parse.
bool isEquipmentNode(const ui::TreeNode& node)
{
    return node && OverviewKey::parse(node.Key()).isEquipment();
}

void Inform(const QString& text)
{
    ui::MsgBox(text, ui::vbInformation);
}

} // namespace

mdiCopyEquipment::mdiCopyEquipment(QWidget* parent) : RecordsWindow(parent)
{
    setObjectName(QStringLiteral("mdiCopyEquipment"));
    setWindowTitle(QStringLiteral("Copy equipment "));

    Label3 = ui::label(this, "Label3", QStringLiteral("Select the destination SPIR and Equipment to copy to:"));

    Frame2 = ui::frame(this, "Frame2", QStringLiteral("Original Equipment"));
    Label4 = ui::label(Frame2, "Label4", QStringLiteral("Selected Equipment:"));
    txtOriginalEquipment = ui::textBox(Frame2, "txtOriginalEquipment");
    // The source is shown for information; it cannot be changed in this window.
    txtOriginalEquipment->setEnabled(false);

    Frame1 = ui::frame(this, "Frame1", QStringLiteral("Destination"));
    // The combo boxes are created before their labels because each label takes its box as an
    // argument.
    cmbSPIR = ui::comboBox(Frame1, "cmbSPIR", ui::ComboBox::DropdownList);
    Label1 = ui::label(Frame1, "Label1", QStringLiteral("Target &SPIR:"), cmbSPIR);
    cmbEquipment = ui::comboBox(Frame1, "cmbEquipment", ui::ComboBox::DropdownList);
    Label2 = ui::label(Frame1, "Label2", QStringLiteral("Target E&quipment:"), cmbEquipment);

    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    // OK stays off until cmbSPIR_Click has seen a chosen SPIR.
    cmdOK->setEnabled(false);
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));

    const int labelWidth = ui::twipsToPixels(1575);
    auto* original = new QHBoxLayout(Frame2);
    Label4->setMinimumWidth(labelWidth);
    original->addWidget(Label4);
    original->addWidget(txtOriginalEquipment, 1);
    auto* destination = new QGridLayout(Frame1);
    Label1->setMinimumWidth(labelWidth);
    destination->addWidget(Label1, 0, 0);
    destination->addWidget(cmbSPIR, 0, 1);
    destination->addWidget(Label2, 1, 0);
    destination->addWidget(cmbEquipment, 1, 1);
    destination->setColumnStretch(1, 1);
    destination->setVerticalSpacing(ui::twipsToPixels(285));
    // The equipment and SPIR texts (model, type, description and references) show whole up to the
    // longest a box is made for.
    ui::showLongestValues({txtOriginalEquipment, cmbSPIR, cmbEquipment});

    auto* left = new QVBoxLayout;
    left->setSpacing(ui::twipsToPixels(180));
    left->addWidget(Label3);
    left->addWidget(Frame2);
    left->addWidget(Frame1);
    left->addStretch(1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdOK, cmdCancel}) {
        button->setMinimumWidth(ui::twipsToPixels(1095));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(ui::twipsToPixels(240));
    layout->addLayout(buttons);

    connect(cmbSPIR, &ui::ComboBox::Click, this, &mdiCopyEquipment::cmbSPIR_Click);
    connect(cmdOK, &QPushButton::clicked, this, &mdiCopyEquipment::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiCopyEquipment::cmdCancel_Click);
    new ui::ButtonRoles(this, cmdOK, cmdCancel);
    resize(ui::twipsToPixels(7445), ui::twipsToPixels(4125));
}

// Reads the selection once and keeps its key, so a later click in the overview does not change
// what is copied. When the selected node is no equipment the key stays empty, no SPIR is looked up
// for it, and copy() refuses with a message.
void mdiCopyEquipment::Form_Load()
{
    ReportErrors([&] {
        SizeWindowTwips(this, 7445, 4125);
        const ui::TreeNode node = SelectedNode();
        if (isEquipmentNode(node)) {
            m_sourceKey = node.Key();
            txtOriginalEquipment->setText(node.Text());
        }
        const std::optional<qint32> spirId =
            m_sourceKey.isEmpty() ? std::nullopt
                                  : SpirOfEquipment(*cdata().dbCurrent, OverviewKey::parse(m_sourceKey).id());
        // 0 stands for no known SPIR, either because there is no source or because its SPIR was
        // not found.
        FillSpirCombo(spirId.value_or(0));
    });
}

void mdiCopyEquipment::FillSpirCombo(qint32 spirId)
{
    int preselect = -1;
    for (const SpirChoice& spir : SpirChoices(*cdata().dbCurrent)) {
        cmbSPIR->AddItem(spir.supplierRef + QStringLiteral(" - ") + spir.description);
        // NewIndex is the place where the last item went, so the id lands on the right entry
        // wherever the list put it. copy() and cmbSPIR_Click read the id back from there.
        cmbSPIR->setItemData(cmbSPIR->NewIndex(), spir.id);
        if (spir.id == spirId && preselect < 0)
            preselect = cmbSPIR->NewIndex();
    }
    // Disabled before the preselection, not after it, so that a Click raised by setting the index
    // can enable the box again.
    cmbEquipment->setEnabled(false);
    // The equipment's own SPIR, found by its id: SPIRs with equal texts are told apart.
    if (preselect >= 0)
        cmbSPIR->setListIndex(preselect);
}

// Rebuilds the equipment list from scratch for the chosen SPIR, so a target picked under another
// SPIR cannot stay selected. With no SPIR chosen, both the list and OK are switched off.
void mdiCopyEquipment::cmbSPIR_Click()
{
    ReportErrors([&] {
        cmbEquipment->Clear();
        const int index = cmbSPIR->ListIndex();
        if (index < 0) {
            cmdOK->setEnabled(false);
            cmbEquipment->setEnabled(false);
            return;
        }
        if (OpenDB(cdata().strDbName, false)) {
            // The blank entry at index 0 lets the user go back to copying into the SPIR as main
            // equipment after having picked a target equipment.
            cmbEquipment->AddItem(QString());
            cmbEquipment->setItemData(cmbEquipment->NewIndex(), 0);
            for (const EquipmentChoice& equipment : EquipmentChoices(*cdata().dbCurrent, cmbSPIR->ItemData(index))) {
                cmbEquipment->AddItem(equipment.model + QStringLiteral(" | ") + equipment.type);
                cmbEquipment->setItemData(cmbEquipment->NewIndex(), equipment.id);
            }
        }
        // Long model and type texts stay readable in the open list.
        cmbEquipment->view()->setMinimumWidth(cmbEquipment->view()->sizeHintForColumn(0));
        cmdOK->setEnabled(true);
        cmbEquipment->setEnabled(true);
    });
}

void mdiCopyEquipment::cmdCancel_Click()
{
    close();
}

void mdiCopyEquipment::cmdOK_Click()
{
    ReportErrors([&] { copy(); });
}

// Works in three stages: the choices in the window are tested first, without a transaction; then
// the stored records are checked and copied inside one; messages and the refresh come last. A
// refusal returns without closing the window, so the user can choose another destination.
void mdiCopyEquipment::copy()
{
    db::Database& database = *cdata().dbCurrent;
    if (m_sourceKey.isEmpty()) {
        Inform(CopyEquipmentSelectMessage);
        return;
    }
    if (cmbSPIR->Text().isEmpty() || cmbSPIR->ListIndex() < 0) {
        Inform(CopyEquipmentNoSpirMessage);
        return;
    }
    ui::WaitCursor wait;
    const qint32 sourceId = OverviewKey::parse(m_sourceKey).id();
    const qint32 spirId = cmbSPIR->ItemData(cmbSPIR->ListIndex());
    const int equipmentIndex = cmbEquipment->ListIndex();
    // Index -1 (nothing picked) and index 0 (the blank entry) both give 0, which means a copy into
    // the SPIR; from index 1 on, the item's equipment id is the destination.
    const qint32 destinationId = equipmentIndex > 0 ? cmbEquipment->ItemData(equipmentIndex) : 0;
    // An empty refusal together with copied false means that CopyEquipmentTree itself returned
    // false; in that case no message is shown here.
    QString refusal;
    bool copied = false;
    {
        // The records are checked under the write lock that the copy is written with: a record that
        // another program deletes while the copy waits for the lock is refused as one deleted before.
        db::TransactionGuard transaction(*cdata().wspCurrent);
        // The checks run from existence to position, and the first that fails sets the message.
        // For source 12 under parent 5, a destination that lies within 12 is refused because the
        // equipment would end up inside itself, and destination 5 is refused because 12 already
        // hangs there.
        const std::optional<StoredEquipment> source = ReadEquipment(database, sourceId);
        if (!source)
            refusal = CopyEquipmentSourceGoneMessage;
        else if (!SpirStored(database, spirId))
            refusal = CopyEquipmentSpirGoneMessage;
        else if (destinationId == 0) {
            // The model and type come from the record just read, not from the text shown in the
            // window, so a change made since the window opened counts. This test applies to a copy
            // into a SPIR; a copy under an equipment has the position checks instead.
            if (EquipmentModelTypeExists(database, spirId, source->model, source->type))
                refusal = CopyEquipmentInSpirMessage;
            else
                copied = CopyEquipmentTree(OverviewKey(OverviewKey::Spir, source->spirId).format(),
                                           OverviewKey(OverviewKey::Spir, spirId).format(), sourceId);
        } else if (!SpirOfEquipment(database, destinationId))
            refusal = CopyEquipmentTargetGoneMessage;
        else if (EquipmentLiesWithin(database, destinationId, sourceId))
            refusal = ContainsParentMessage;
        else if (source->parentEquipId == destinationId)
            refusal = CopyEquipmentUnderParentMessage;
        else
            copied = CopyEquipmentTree(OverviewKey(OverviewKey::Equipment, source->parentEquipId).format(),
                                       OverviewKey(OverviewKey::Equipment, destinationId).format(), sourceId);
        // A refused or failed copy leaves the block without a commit.
        if (copied)
            transaction.commit();
    }
    // The lock is let go before a message shows.
    if (!copied) {
        // The wait pointer is taken back before a message box, which needs the user's answer.
        wait.normal();
        if (!refusal.isEmpty())
            Inform(refusal);
        return;
    }
    // A copy under another equipment has its serial and tag numbers left empty, so the user is
    // told to expect that. The copy is already committed when this shows.
    if (destinationId != 0) {
        wait.normal();
        Inform(CopyEquipmentEmptyUnitsMessage);
    }
    refreshOverview();
}

// Node handles are not carried across the rebuild; the way to the source is remembered as keys and
// looked up again in the new tree. Reading the path and the expanded state must therefore come
// before InitSpirTreeView.
void mdiCopyEquipment::refreshOverview()
{
    OverviewWindow* overview = LoadedOverview();
    ui::TreeView* tree = overview ? overview->SpirTreeView() : nullptr;
    // The path from the SPIR node down to the source equipment, and whether the source was open.
    QStringList path;
    bool expanded = false;
    if (tree) {
        ui::TreeNode node = tree->FindNode(m_sourceKey);
        expanded = node && node.Expanded();
        // Climbing from the source and prepending puts the topmost key first: a source under a
        // main equipment gives SPIR, main equipment, source.
        for (; node; node = node.Parent())
            path.prepend(node.Key());
    }
    if (overview)
        overview->InitSpirTreeView(false);
    // m_sourceKey is still read after this call, so closing must not destroy the window object at
    // once. The window closes even when there is no overview to refresh.
    close();
    if (!overview)
        return;
    overview->RefreshTree(true);
    // Goes down one level at a time, opening each node before looking for the next. If a key is no
    // longer found, the walk stops and the last node found stays selected.
    for (const QString& key : std::as_const(path)) {
        ui::TreeNode node = tree->FindNode(key);
        if (!node)
            break;
        tree->setSelectedItem(node);
        node.setExpanded(true);
    }
    // The walk has opened the source as well, so it gets back the state it had before the rebuild.
    if (ui::TreeNode source = tree->FindNode(m_sourceKey))
        source.setExpanded(expanded);
    // Selecting from code leaves the panel on the node the refresh showed; show the selected one.
    overview->ShowOverviewDetails();
    // After a copy into a SPIR, copy() has not yet taken back its wait pointer when it calls this
    // method.
    ui::setMousePointer(ui::MousePointer::Default);
}

// Keeps to one copy window at a time. A window already open is brought forward before the
// selection is looked at, so it keeps the source it was loaded with.
void OpenCopyEquipment()
{
    if (QWidget* open = ui::findForm(QStringLiteral("mdiCopyEquipment"))) {
        ui::activateForm(open);
        return;
    }
    const ui::TreeNode node = SelectedNode();
    // Tested here so that no window is created without a source; Form_Load then reads the
    // selection again for itself.
    if (!isEquipmentNode(node)) {
        Inform(CopyEquipmentSelectMessage);
        return;
    }
    ShowRecordsWindow(new mdiCopyEquipment);
}

} // namespace quorvel
