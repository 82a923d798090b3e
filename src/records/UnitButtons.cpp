/*
 * Carries out the buttons that add and delete units of a sub-equipment. Bulk equipment is changed
 * directly in the database, while other equipment goes to a dialog. Both handlers count the parent
 * units first and run inside ReportErrorsIn, which receives the errors that the database step does
 * not handle itself. The overview window supplies the selection, and cdata() the database and
 * workspace.
 */
#include "records/UnitButtons.h"

#include "app/CApplication.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"
#include "records/RecordsLog.h"
#include "records/UnitStore.h"
#include "records/mdiOverviewUnits.h"

namespace quorvel {

namespace {

// Opens the units dialog in the given mode on the selected sub-equipment.
void ShowUnitsDialog(const UnitEquipment& equipment, qint32 parentUnits, bool add)
{
    // Set before the dialog is created, because the dialog itself is handed only the equipment,
    // the count and a title.
    TheOverview().blnAddDelete = add;
    mdiOverviewUnits dialog;
    dialog.nEquipmentID = equipment.id;
    dialog.nAantalSerials = qint16(parentUnits);
    dialog.setWindowTitle(add ? QStringLiteral("Add tag numbers to current equipment")
                              : QStringLiteral("Delete %1 tag numbers from current equipment").arg(parentUnits));
    dialog.exec();
}

} // namespace

// Reuses the tree's click handler with the confirmation flag off for this one call; it goes back
// on for the user's own clicks.
void RedisplayOverview()
{
    OverviewWindow& window = TheOverview();
    window.blnVragenBevestiging = false;
    window.SpirTreeView_Click();
    window.blnVragenBevestiging = true;
}

void DirectToFirstSubEquipment(qint32 equipId)
{
    OverviewWindow& overview = TheOverview();
    ui::TreeView& tree = *overview.SpirTreeView();
    ui::TreeNode node = overview.selectedNode();
    const qint32 selected = node ? overview.selectedKey().id() : equipId;
    const qint32 sub = FirstSubEquipment(*cdata().dbCurrent, selected);
    if (sub == 0)
        return;
    ui::MsgBox(QStringLiteral("Please add serial and tagnumbers for this equipments' sub-equipment(s). "
                              "You are now directed to the first sub-equipment of this equipment."),
               ui::vbInformation);
    if (node)
        node.setExpanded(true); // builds the sub-equipment's node
    // Searched only after the expansion above, which may have created the node; when there is
    // none, the selection stays.
    if (ui::TreeNode subNode = tree.FindNode(QStringLiteral("E%1").arg(sub)))
        tree.setSelectedItem(subNode);
}

void AddSubEquipmentUnit(const UnitEquipment& equipment)
{
    ReportErrorsIn("cmdUnitAdd_Click", [&] {
        // Only the dialog uses the number, but a missing row or a loop in the parent chain throws
        // here for bulk equipment too, before anything is written.
        const qint32 parentUnits = CountParentUnits(*cdata().dbCurrent, equipment.id);
        if (!equipment.bulk) {
            ShowUnitsDialog(equipment, parentUnits, true);
            return;
        }
        ui::WaitCursor wait;
        // Only db::Error gets the button's own message; other errors go on to ReportErrorsIn.
        // AddBulkUnits is one transaction, so a new try starts from unchanged data.
        if (!IgnoreErrors<db::Error>(lcRecords(), [&] {
                AddBulkUnits(*cdata().dbCurrent, *cdata().wspCurrent, equipment.id, equipment.parentEquip);
            })) {
            wait.normal();
            ui::MsgBox(
                QStringLiteral("An error ocurred while updating the database in cmdUnitAdd_Click, please try again"),
                ui::vbInformation);
            return;
        }
        // The normal pointer must be back before the next call, which can open a message box.
        wait.normal();
        DirectToFirstSubEquipment(equipment.id);
        RedisplayOverview();
    });
}

// Both the bulk and the dialog path end in RedisplayOverview; a failed bulk delete returns before
// it and leaves the display as it was.
void DeleteSubEquipmentUnit(const UnitEquipment& equipment)
{
    ReportErrorsIn("cmdUnitDelete_Click", [&] {
        const qint32 parentUnits = CountParentUnits(*cdata().dbCurrent, equipment.id);
        if (equipment.bulk) {
            ui::WaitCursor wait;
            if (!IgnoreErrors<db::Error>(
                    lcRecords(), [&] { DeleteBulkUnits(*cdata().dbCurrent, *cdata().wspCurrent, equipment.id); })) {
                wait.normal();
                ui::MsgBox(QStringLiteral("An error ocurred while updating the database in cmdUnitDelete_Click, "
                                          "please try again"),
                           ui::vbInformation);
                return;
            }
        } else {
            ShowUnitsDialog(equipment, parentUnits, false);
        }
        RedisplayOverview();
    });
}

} // namespace quorvel
