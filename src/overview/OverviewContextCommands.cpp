// The commands of the overview tree's context menu and of the unit grid's context menu.
#include "overview/frmPopUpMenu.h"

#include "app/CApplication.h"
#include "app/CascadeDeletes.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/WriteFailure.h"
#include "overview/OverviewEquipmentPanel.h"
#include "overview/OverviewLog.h"
#include "overview/OverviewSelection.h"
#include "overview/OverviewSparePartPanel.h"
#include "overview/OverviewSpirPanel.h"
#include "overview/OverviewStore.h"
#include "overview/OverviewTargets.h"
#include "overview/OverviewTree.h"
#include "overview/mdiOverview.h"
#include "platform/db/Error.h"
#include "platform/db/RequireRow.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"
#include "spareparts/SpareParts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quorvel {

namespace {

db::Database& database()
{
    return *cdata().dbCurrent;
}

const QString kWriteFailed = QStringLiteral("An error ocurred while writing data to the database, please try again");

// Runs one delete of the cascade in a transaction of the session's workspace. A failed step (reported
// by the cascade itself once everything is rolled back) or a refused statement rolls everything back
// and is reported; false then.
template <class Delete>
bool deleteInTransaction(Delete&& cascade)
{
    // Set only when the cascade returns normally, so an exception on the way leaves it false and
    // the caller keeps its tree and panel as they are.
    bool done = false;
    std::optional<QString> failure;
    try {
        failure = WriteFailure<db::Error>(lcOverview(), kWriteFailed,
                                          [&] { done = RunCascadeDelete(*cdata().wspCurrent, cascade); });
    } catch (const MessageAfterRollback& message) {
        // The message is captured by copy, so the callable does not depend on the exception
        // object, which ends with this handler.
        ShowAfterRollback([message] { message.show(); });
    }
    if (done)
        return true;
    // The delete command runs under an hourglass, so the pointer goes back to normal before the
    // box waits for an answer. A cascade that returned false without a failure text falls back to
    // the general one.
    ui::setMousePointer(ui::MousePointer::Default);
    ui::MsgBox(failure.value_or(kWriteFailed), ui::vbInformation);
    return false;
}

} // namespace

// Shared frame for the add commands. The key is taken before the question about unsaved changes,
// so the command works on the node that was selected when it was chosen, even if answering moves
// the selection. Without a selected node no question is asked, because the condition stops at the
// empty key. The wait cursor is handed on so that the command can lift it before showing a
// message.
void RunAddCommand(const std::function<void(const OverviewKey& key, ui::WaitCursor& wait)>& command)
{
    mdiOverview* overview = LoadedOverviewWindow();
    if (!overview)
        return;
    ui::WaitCursor wait;
    ReportErrors([&] {
        const OverviewKey key = overview->selectedKey();
        if (key && overview->SaveChangesQuestion())
            command(key, wait);
    });
}

void frmPopUpMenu::mnuTVAddSppart_Click()
{
    RunAddCommand([](const OverviewKey& key, ui::WaitCursor& wait) {
        // Parts are added to an equipment: on any other node the list opens without one.
        if (!key.isEquipment()) {
            OpenSpareList(QString());
            return;
        }
        const qint32 id = key.id();
        const std::optional<qint32> spirId = SpirOfEquipment(database(), id);
        // An equipment for which no SPIR is found ends the command without a message.
        if (!spirId)
            return;
        // The check covers the whole SPIR, not just the selected equipment: one equipment lacking
        // its units blocks adding parts to all the others in it.
        if (SpirHasEquipmentWithoutUnits(database(), *spirId)) {
            wait.normal();
            ui::MsgBox(QStringLiteral("Not all equipments of this SPIR have a number of units and an equipment "
                                      "order ref."),
                       ui::vbInformation);
            return;
        }
        // The result is ignored on purpose here: whether or not the list was already loaded, the
        // next call still has to pass it the equipment.
        FocusLoadedWindow(QStringLiteral("mdiSpareList"));
        OpenSpareList(QString::number(id));
    });
}

void frmPopUpMenu::mnuTVAdvice_Click()
{
    mdiOverview* overview = LoadedOverviewWindow();
    if (!overview)
        return;
    ui::WaitCursor wait;
    ReportErrors([&] {
        if (const OverviewKey key = overview->selectedKey())
            OpenAdvice(0, key.id(), 0);
    });
}

void frmPopUpMenu::mnuCopySpir_Click()
{
    ReportErrors([&] {
        // A copy window that is already loaded is just brought forward. The selection is then not
        // read, so that window is not given another SPIR.
        if (FocusLoadedWindow(QStringLiteral("mdiCopySPIR")))
            return;
        mdiOverview* overview = LoadedOverviewWindow();
        if (!overview)
            return;
        if (const OverviewKey key = overview->selectedKey())
            OpenCopySPIR(key.format());
    });
}

void frmPopUpMenu::mnuCopyEquipment_Click()
{
    ReportErrors([&] {
        if (!FocusLoadedWindow(QStringLiteral("mdiCopyEquipment")))
            OpenCopyEquipment();
    });
}

// Deletes the selected SPIR, equipment or spare part line. It first asks what happens to the
// parts, then asks for confirmation with the record's name, runs the cascade in one transaction,
// and touches the tree and panel only after that succeeded. A refused delete leaves the whole
// lambda, so the refresh at the end is skipped; answering No to the confirmation still reaches it.
void frmPopUpMenu::mnuTVDelete_Click()
{
    mdiOverview* overview = LoadedOverviewWindow();
    if (!overview)
        return;
    ui::TreeView& tree = *overview->SpirTreeView();
    ReportErrors([&] {
        const OverviewKey selected = overview->selectedKey();
        if (!selected)
            return;
        // The text form is kept because it is needed after the delete, to drop the record's edits
        // and to find its node.
        const QString key = selected.format();

        QString keepCaption, deleteCaption;
        if (selected.isEquipment()) {
            keepCaption = QStringLiteral("Delete spare part(s) from Equipment only, but keep in Parts List.");
            deleteCaption = QStringLiteral("Delete spare part(s) from Equipment and delete from Parts List.");
        } else if (selected.isSparePartLine()) {
            keepCaption = QStringLiteral("Delete spare part from SPIR only, but keep in Parts List.");
            deleteCaption = QStringLiteral("Delete spare part from SPIR and delete from Parts List.");
        }
        // An answer of 0 cancels, 2 also removes the parts from the Parts List, and the remaining
        // answers keep them there.
        const short answer = AskHowToRemoveSpareParts(overview, keepCaption, deleteCaption);
        if (answer == 0)
            return;
        const bool removeFromCatalogue = answer == 2;

        ui::setMousePointer(ui::MousePointer::Hourglass);
        if (OpenDB(cdata().strDbName, false)) {
            const qint32 id = selected.id();
            if (selected.isSpir()) {
                const QString description = db::requireRow(SpirDescription(database(), id));
                if (ui::MsgBox(QStringLiteral("Are you sure you want to delete the SPIR '") + description +
                                   QStringLiteral("' ?"),
                               ui::vbYesNo | ui::vbQuestion) == ui::vbYes) {
                    if (!deleteInTransaction([&] { return DeleteSpir(id, removeFromCatalogue); }))
                        return;
                    // This has to come before the panel is shown again below: ShowOverviewDetails
                    // first settles unsaved changes, and these would belong to a record that no
                    // longer exists.
                    overview->forgetEditsOfDeleted(key);
                    tree.RemoveNode(tree.Node(key));
                    overview->fraSpir->hide();
                    overview->cmdAddEquipment->hide();
                    overview->cmdOK->setEnabled(false);
                    // With the last SPIR gone the buttons that need one are hidden here; the
                    // frames and the remaining menu items follow in the shared block at the end.
                    if (tree.topLevelItemCount() == 0) {
                        SetMenuItemEnabled(QStringLiteral("mnuSparePartAdvice"), false);
                        for (QPushButton* b : {overview->cmdFind, overview->cmdCodeSpPart, overview->cmdCreatePartsDesc,
                                               overview->cmdEquipDetails})
                            b->hide();
                    }
                }
            } else if (selected.isEquipment()) {
                const StoredEquipment equipment = db::requireRow(ReadEquipment(database(), id));
                // The SPIR is taken from the stored row, so the advice check does not depend on
                // how the tree is arranged.
                const qint32 spirId = equipment.spirId;
                if (ui::MsgBox(QStringLiteral("Are you sure you want to delete the equipment '") + equipment.model +
                                   QStringLiteral(" - ") + equipment.type + QStringLiteral("' ? "),
                               ui::vbYesNo | ui::vbQuestion) == ui::vbYes) {
                    if (EquipmentDeleteTouchesAdvice(database(), spirId))
                        ui::MsgBox(QStringLiteral("Warning ! - An equipment has been deleted from this spir. "
                                                  "It may be necessary to reconsider the advice"),
                                   ui::vbExclamation);
                    if (!deleteInTransaction([&] { return DeleteEquipment(id, removeFromCatalogue, 0); }))
                        return;
                    overview->forgetEditsOfDeleted(key);
                    cdata().overviewTreeChanged = true;
                    tree.RemoveNode(tree.Node(key));
                    overview->fraEquipment->hide();
                    for (QPushButton* b :
                         {overview->cmdAddSparepart, overview->cmdEquipDetails, overview->cmdCreatePartsDesc})
                        b->hide();
                }
            } else if (selected.isSparePartLine()) {
                // A spare part node needs its SPIR as well, because the delete and the count of
                // uses are both limited to that SPIR.
                const OverviewKey spir = overview->selectedSpir();
                if (!spir)
                    return;
                int spirId = spir.id();
                // The node's id is that of the line, not of the part. The line row supplies the
                // part and the equipment, which the cascade takes as separate arguments.
                const StoredSparePartLine line = db::requireRow(ReadSparePartLine(database(), id));
                const qint32 sparePartId = line.sparePartId;
                const qint32 spirEquipId = line.equipId;
                const QString description = db::requireRow(SparePartDescription(database(), sparePartId));
                if (ui::MsgBox(QStringLiteral("Are you sure you want to delete the spare part '") + description +
                                   QStringLiteral("' ? "),
                               ui::vbYesNo | ui::vbQuestion) == ui::vbYes) {
                    // Counted before the delete, while this line still exists. With 2 uses one is
                    // left afterwards and the user is asked to reconsider the advice; with 1 the
                    // part is gone from the SPIR and the tree is marked as changed instead.
                    const int uses = PartUsesInSpir(database(), sparePartId, spirId);
                    if (!deleteInTransaction(
                            [&] { return DeleteSparePart(sparePartId, spirEquipId, spirId, removeFromCatalogue); }))
                        return;
                    overview->forgetEditsOfDeleted(key);
                    if (uses >= 2)
                        ui::MsgBox(QStringLiteral("Warning ! - A sparepart has been deleted from this spir.\r\n"
                                                  "Please reconsider spare parts advice."),
                                   ui::vbInformation);
                    else
                        cdata().overviewTreeChanged = true;
                    // The SPIR's branch is built anew here, where the other two cases remove a
                    // single node.
                    overview->buildOneSpir(spirId, QString());
                    overview->fraSpPart->hide();
                    overview->cmdAdvice->hide();
                }
            }
        }

        if (tree.topLevelItemCount() == 0) {
            // The list type is spelled out because the three frames have different classes, and a
            // plain braced list cannot settle on their common base by itself.
            for (QGroupBox* f :
                 std::initializer_list<QGroupBox*>{overview->fraEquipment, overview->fraSpir, overview->fraSpPart})
                f->hide();
            for (const char* item : {"mnuEquipment", "mnuOptionCopyEquipment", "mnuOptionCopySPIR", "mnuOptionDelete"})
                SetMenuItemEnabled(QString::fromLatin1(item), false);
        } else {
            overview->UpdateSpirIcons(0);
            overview->ShowOverviewDetails();
        }
    });
    // Stands outside the lambda so that each early return inside it, such as a refused delete,
    // still restores the pointer.
    ui::setMousePointer(ui::MousePointer::Default);
}

void frmPopUpMenu::mnuSerialAdd_Click()
{
    mdiOverview* overview = LoadedOverviewWindow();
    if (!overview)
        return;
    ReportErrors([&] {
        auto* grid = overview->fraEquipment->grdEquipSerNumbers;
        if (!grid)
            return;
        // Row 0 is the heading, so a grid with 3 rows shows 2 units. It grows to 4 rows, the new
        // unit is row 3, and the number box goes up by one with it.
        grid->setRows(grid->Rows() + 1);
        overview->fraEquipment->txtEquipNumber->setText(
            QString::number(runtime::Val(overview->fraEquipment->txtEquipNumber->text()) + 1));
        overview->fraEquipment->cmdDeleteSerial->setEnabled(HasSerialRows(*grid));
        const int row = grid->Rows() - 1;
        grid->setRow(row);
        // A grid that had no rows at all now has just row 0, the heading, and there is no unit to
        // edit.
        if (row >= 1)
            overview->fraEquipment->openUnitNumberDialog();
    });
}

// Removes the current row of the unit grid. Column 0 holds the stored id, and "0" there marks a
// row not stored yet. A new row is dropped from the grid and the unit count rewritten; a stored
// one is deleted in the database and the panel is read again.
void frmPopUpMenu::mnuSerialDelete_Click()
{
    mdiOverview* overview = LoadedOverviewWindow();
    if (!overview)
        return;
    ui::WaitCursor wait;
    ReportErrors([&] {
        auto* grid = overview->fraEquipment->grdEquipSerNumbers;
        if (!grid)
            return;
        wait.normal();
        const int row = grid->Row();
        // A current row outside the grid's units gives no id instead of reading a cell that does
        // not exist.
        const QString serial = row > 0 && row < grid->Rows() ? grid->TextMatrix(row, 0).trimmed() : QString();
        const bool newRow = serial == QLatin1String("0");
        // A row not stored yet is no unit: dropping it leaves the stored ones, however few.
        if (!newRow && IsLastSerialRow(*grid))
            return;
        if (row == 0)
            return;
        // A new row still empty goes without a question.
        const bool empty = grid->TextMatrix(row, 1).trimmed().isEmpty() && grid->TextMatrix(row, 2).trimmed().isEmpty();
        // A stored row and a new row with something typed in it both need a Yes; any other answer
        // leaves the grid untouched.
        if (!(newRow && empty) &&
            ui::MsgBox(QStringLiteral("Are you sure you want to delete ") + grid->TextMatrix(row, 1) +
                           QStringLiteral(" : ") + grid->TextMatrix(row, 2) + QStringLiteral(" ?"),
                       ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return;
        const qint32 equipmentId = overview->selectedKey().id();
        if (newRow) {
            grid->RemoveItem(row);
            // The heading is not a unit: 4 rows left after the removal mean 3 units, which is the
            // number stored and shown.
            const int units = grid->Rows() - 1;
            SetNumberOfUnits(database(), equipmentId, units);
            overview->fraEquipment->txtEquipNumber->setText(QString::number(units));
            overview->fraEquipment->setUnitButtonsAtRest();
            return;
        }
        bool numeric = false;
        const qint32 serialId = serial.toInt(&numeric);
        // An id that is not a whole number stops the command before anything is written, and
        // ReportErrors deals with the error.
        if (!numeric)
            throw runtime::Error(runtime::Error::TypeMismatch);
        if (const auto failure = WriteFailure<db::Error>(lcOverview(), UpdateFailedMessage, [&] {
                DeleteSubUnits(database(), *cdata().wspCurrent, equipmentId, {serialId});
            })) {
            ui::MsgBox(*failure, ui::vbInformation);
            return;
        }
        overview->fraEquipment->setUnitButtonsAtRest();
        // The row is not taken out of the grid by hand; reading the equipment again brings grid
        // and count in line with the database.
        overview->ShowOverviewDetails();
        overview->bMessageDisplayed = false;
    });
}

} // namespace quorvel
