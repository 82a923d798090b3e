/*
 * Keeps a choice between a SPIR and a parent equipment, with details of the chosen one read from
 * the database. fill loads both lists, reads mode and id from the tree key and selects the
 * matching entries. Choosing a parent equipment also looks up its order reference and moves the
 * SPIR list to the SPIR it belongs to. Both lists carry database ids as item data, which is how a
 * choice leads back to its row. The flag m_spirInfo decides whether a Click of the SPIR list reads
 * the SPIR's details.
 */
#include "records/EquipmentSelectionArea.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "records/EquipmentStore.h"
#include "records/Records.h"

#include <QLabel>
#include <QRadioButton>

namespace quorvel {

namespace {

// Finds the position of the entry that carries `id`: with ids 4, 9 and 12, looking for 9 gives 1.
// The first match wins; on -1 the callers leave the list's choice as it is.
int indexOf(const ui::ComboBox* list, qint32 id)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->ItemData(i) == id)
            return i;
    return -1;
}

} // namespace

EquipmentSelectionArea::EquipmentSelectionArea(QWidget* parent) : QWidget(parent)
{
    OptSpir = ui::named<QRadioButton>(this, "OptSpir", QStringLiteral("Add to SP&IR"));
    OptSpir->setChecked(true);
    optEquipment = ui::named<QRadioButton>(this, "optEquipment", QStringLiteral("Add to e&quipment"));
    cmbSpirDesc = ui::comboBox(this, "cmbSpirDesc", ui::ComboBox::DropdownList);
    cmbEqTag = ui::comboBox(this, "cmbEqTag", ui::ComboBox::DropdownList);
    // Matches the checked OptSpir: one list is open at a time, as the two option slots keep it.
    cmbEqTag->setEnabled(false);
    lblSpirSuppRef = ui::label(this, "lblSpirSuppRef");
    lblSpirRevision = ui::label(this, "lblSpirRevision");
    lblEqOrderref = ui::label(this, "lblEqOrderref");

    ui::FormGrid grid(this);
    grid.place(0, 0, OptSpir, 2);
    grid.add(1, 0, QStringLiteral("SPIR de&scrip.:"), cmbSpirDesc);
    grid.add(2, 0, QStringLiteral("Supplier ref.:"), lblSpirSuppRef);
    grid.add(3, 0, QStringLiteral("Revision:"), lblSpirRevision);
    grid.place(4, 0, optEquipment, 2);
    grid.add(5, 0, QStringLiteral("Model/Ty&pe:"), cmbEqTag);
    grid.add(6, 0, QStringLiteral("Eq. order ref.:"), lblEqOrderref);

    connect(OptSpir, &QRadioButton::clicked, this, &EquipmentSelectionArea::OptSpir_Click);
    connect(optEquipment, &QRadioButton::clicked, this, &EquipmentSelectionArea::optEquipment_Click);
    connect(cmbSpirDesc, &ui::ComboBox::Click, this, &EquipmentSelectionArea::cmbSpirDesc_Click);
    connect(cmbEqTag, &ui::ComboBox::Click, this, &EquipmentSelectionArea::cmbEqTag_Click);
}

void EquipmentSelectionArea::OptSpir_Click()
{
    // Needed when fill calls this slot directly; after a user's click the button is already
    // checked. setChecked emits no clicked, so the slot does not start itself, and Qt unchecks the
    // other button of the group.
    OptSpir->setChecked(true);
    cmbSpirDesc->setEnabled(true);
    cmbEqTag->setEnabled(false);
}

void EquipmentSelectionArea::optEquipment_Click()
{
    optEquipment->setChecked(true);
    cmbSpirDesc->setEnabled(false);
    cmbEqTag->setEnabled(true);
}

void EquipmentSelectionArea::cmbSpirDesc_Click()
{
    if (m_spirInfo)
        ReportErrors([&] { ShowSpirInfo(); });
}

void EquipmentSelectionArea::cmbEqTag_Click()
{
    ReportErrors([&] {
        // Set ahead of the early return below, so it holds even when no entry is chosen.
        m_spirInfo = true;
        if (!cmbEqTag->Text().isEmpty())
            FillEquipFromModel();
        const int index = cmbEqTag->ListIndex();
        if (index < 0)
            return;
        const std::optional<qint32> spirId = SpirOfEquipment(*cdata().dbCurrent, cmbEqTag->ItemData(index));
        // Without a stored SPIR the loop does not start, and the SPIR list keeps its choice, as it
        // does when no entry carries the id.
        for (int i = 0; spirId && i < cmbSpirDesc->ListCount(); ++i) {
            if (cmbSpirDesc->ItemData(i) == *spirId) {
                // Choosing the parent's SPIR here shows no SPIR information.
                m_spirInfo = false;
                // The cleared flag covers a Click raised while setListIndex runs, which would
                // otherwise reach ShowSpirInfo.
                cmbSpirDesc->setListIndex(i);
                m_spirInfo = true;
                break;
            }
        }
    });
}

void EquipmentSelectionArea::ShowSpirInfo()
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

void EquipmentSelectionArea::FillEquipFromModel()
{
    if (!OpenDB(cdata().strDbName, false))
        return;
    // The lookup goes by the entry's text, not its id, so it depends on the "model - type" form
    // that ReadEquipmentSelection builds.
    if (const std::optional<QString> orderRef = OrderRefOfSelection(*cdata().dbCurrent, cmbEqTag->Text()))
        lblEqOrderref->setText(*orderRef);
}

void EquipmentSelectionArea::fill(const QString& parentpart)
{
    db::Database& database = *cdata().dbCurrent;
    const EquipmentSelection selection = ReadEquipmentSelection(database);
    // Entries are appended and nothing is cleared first, so the lists are expected to be empty.
    // The id is attached right after AddItem, while NewIndex still names the new entry.
    for (const SelectionEntry& spir : selection.spirs) {
        cmbSpirDesc->AddItem(spir.text);
        cmbSpirDesc->setItemData(cmbSpirDesc->NewIndex(), spir.id);
    }
    for (const SelectionEntry& equipment : selection.equipment) {
        cmbEqTag->AddItem(equipment.text);
        cmbEqTag->setItemData(cmbEqTag->NewIndex(), equipment.id);
    }
    // "S12" and "E12" both give 12; a remainder that is not a number gives 0.
    const qint32 id = parentpart.mid(1).toInt();
    if (parentpart.contains(QLatin1Char('S'))) {
        OptSpir_Click();
        if (const int index = indexOf(cmbSpirDesc, id); index >= 0)
            cmbSpirDesc->setListIndex(index);
        // Called directly, because a Click of the SPIR list shows nothing while m_spirInfo still
        // has its initial false.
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
        // Another key, or an empty one, gives SPIR mode with no entry chosen here.
        OptSpir_Click();
    }
}

} // namespace quorvel
