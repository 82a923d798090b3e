// The unit grid of the equipment panel: its in-place editor, Add/Confirm/Cancel/Delete, the snapshot
// taken once per edit cycle and the revert when the user drops the panel's changes.
#include "overview/OverviewEquipmentPanel.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/WriteFailure.h"
#include "overview/OverviewLog.h"
#include "overview/frmPopUpMenu.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "records/Records.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

namespace quorvel {

namespace {

// Used by both Add and Confirm, so that their refusals read the same.
const QString kTagsNotUnique = QStringLiteral(" Tag numbers are not unique");

} // namespace

// The editor is one text box laid over the current cell. A click opens it, typing is copied into
// the cell, and losing focus cleans and stores the text.
void OverviewEquipmentPanel::connectUnitGrid()
{
    txtEquipSerNumbers->setSelectAllOnFocus(true);
    // Enter ends the cell edit and, in the grid, opens the unit number dialog, rather than pressing OK; Escape
    // in the cell's editor presses nothing.
    ui::keepCellEditorKeys({txtEquipSerNumbers});
    ui::keepEnter({grdEquipSerNumbers});
    ui::onCellClick(grdEquipSerNumbers, this, [this] { ReportErrors([&] { grdEquipSerNumbers_Click(); }); });
    ui::onCellDblClick(grdEquipSerNumbers, this, [this] { ReportErrors([&] { grdEquipSerNumbers_DblClick(); }); });
    // 13 is the key code of Enter.
    connect(grdEquipSerNumbers, &ui::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        ReportErrors([&] {
            if (keyCode == 13)
                openUnitNumberDialog();
        });
    });
    connect(grdEquipSerNumbers, &ui::FlexGrid::MouseDown, this,
            [this](int button, int, float, float) { ReportErrors([&] { grdEquipSerNumbers_MouseDown(button); }); });
    connect(txtEquipSerNumbers, &ui::TextBox::GotFocus, this,
            [this] { ReportErrors([&] { txtEquipSerNumbers_GotFocus(); }); });
    connect(txtEquipSerNumbers, &ui::TextBox::KeyPress, this,
            [this](int& keyAscii) { ReportErrors([&] { txtEquipSerNumbers_KeyPress(keyAscii); }); });
    // The cell follows the editor as the user changes its text, so that a save while the editor is still
    // open finds the whole text in the cell.
    connect(txtEquipSerNumbers, &QLineEdit::textEdited, this, [this] { ReportErrors([&] { copyEditorToCell(); }); });
    connect(txtEquipSerNumbers, &ui::TextBox::LostFocus, this,
            [this] { ReportErrors([&] { txtEquipSerNumbers_LostFocus(); }); });
    connect(cmdAddSerial, &QPushButton::clicked, this, [this] { ReportErrors([&] { cmdAddSerial_Click(); }); });
    // Not wrapped here as the others are: the slot calls ReportErrors itself and puts the buttons
    // back after that returns.
    connect(cmdConfirmSerial, &QPushButton::clicked, this, [this] { cmdConfirmSerial_Click(); });
    connect(cmdCancelSerial, &QPushButton::clicked, this, [this] { ReportErrors([&] { cmdCancelSerial_Click(); }); });
    connect(cmdDeleteSerial, &QPushButton::clicked, this, [this] { ReportErrors([&] { cmdDeleteSerial_Click(); }); });
}

bool OverviewEquipmentPanel::unitRowPending() const
{
    // The Confirm button's own visibility is the record of a pending row. isVisibleTo ignores
    // whether the panel is on screen; isVisible would lose the pending state whenever the panel is
    // hidden.
    return cmdConfirmSerial->isVisibleTo(this);
}

// Hiding Confirm also ends the pending state that unitRowPending reads, so call this only when the
// added row is settled or given up.
void OverviewEquipmentPanel::setUnitButtonsAtRest()
{
    cmdDeleteSerial->setEnabled(true);
    cmdAddSerial->setEnabled(true);
    cmdConfirmSerial->hide();
    cmdCancelSerial->hide();
}

// In twips. Zero-width columns are skipped to find out whether col is the last one shown: with six
// columns of which 4 and 5 have no width, col 3 runs next up to 6 and takes the branch to the
// right edge.
int OverviewEquipmentPanel::editorWidth(int col) const
{
    const ui::FlexGrid& grid = *grdEquipSerNumbers;
    int next = col + 1;
    while (next < grid.Cols() && grid.ColWidth(next) == 0)
        ++next;
    // The last shown column reaches the grid's right edge, and so does its editor.
    if (next == grid.Cols()) {
        const QWidget* viewport = grid.viewport();
        return ui::pixelsToTwips(viewport->x() + viewport->width()) - grid.ColPos(col);
    }
    // The extra 20 twips overlap the next column: with columns starting at 300 and 1500 the editor
    // is 1220 wide.
    return grid.ColPos(col + 1) - grid.ColPos(col) + 20;
}

// Also called directly by Add, Confirm and the leave handler. It works on the grid's current cell,
// so they set row and column first.
void OverviewEquipmentPanel::grdEquipSerNumbers_Click()
{
    const int col = grdEquipSerNumbers->Col();
    const int row = grdEquipSerNumbers->Row();
    // Columns 1 to 3 can be edited; column 0 holds the unit's id and row 0 is the heading.
    if (col >= 4 || col < 1 || row < 1 || row >= grdEquipSerNumbers->Rows())
        return;
    // Where the edit belongs. The leave handler compares the node key and the id with what is
    // shown by then, since the grid may have been refilled meanwhile.
    nSerEditRow = row;
    nSerEditCol = col;
    m_serEditKey = m_host.panelKey();
    m_serEditId = grdEquipSerNumbers->TextMatrix(row, 0);
    // The limit comes before the text, because a line edit cuts its text to the limit in force: a
    // 40-character value of column 3 would lose its end under a limit of 30.
    txtEquipSerNumbers->setMaxLength(col == 3 ? 40 : 30);
    txtEquipSerNumbers->setText(CleanText(grdEquipSerNumbers->TextMatrix(row, col)));
    const QPoint origin = grdEquipSerNumbers->mapTo(txtEquipSerNumbers->parentWidget(), QPoint());
    // Starts 36 twips above the row and is 36 taller, so the lower edges meet: a row at 500 with
    // height 240 gives 464 to 740. The grid's origin is added because the editor is placed in its
    // parent's coordinates.
    ui::moveTwips(txtEquipSerNumbers, ui::pixelsToTwips(origin.x()) + grdEquipSerNumbers->ColPos(col),
                  ui::pixelsToTwips(origin.y()) + grdEquipSerNumbers->RowPos(row) - 36, editorWidth(col),
                  grdEquipSerNumbers->RowHeight(row) + 36);
    txtEquipSerNumbers->show();
    txtEquipSerNumbers->raise();
    // Focus comes last: the focus handler reads the text as the old value, and a hidden widget
    // cannot take focus.
    txtEquipSerNumbers->setFocus(Qt::OtherFocusReason);
}

void OverviewEquipmentPanel::txtEquipSerNumbers_GotFocus()
{
    txtEquipSerNumbers->selectAll();
    // After a refused leave or Confirm the flag is false, and the old value from before that edit
    // is kept. Otherwise the text just refused would become the value to compare with. The flag
    // counts for one focus only.
    if (blnInvoerOK)
        cWaardeOud = CleanText(txtEquipSerNumbers->Text());
    blnInvoerOK = true;
    SaveEquipGrid();
}

void OverviewEquipmentPanel::txtEquipSerNumbers_KeyPress(int& keyAscii)
{
    markEdited();
    if (keyAscii == 13) {
        keyAscii = 0;
        // Moving the focus is what commits the edit: the editor's leave handler does the cleaning
        // and storing.
        grdEquipSerNumbers->setFocus(Qt::OtherFocusReason);
    }
}

void OverviewEquipmentPanel::copyEditorToCell()
{
    // An edit that leaves the cell's text as it was does not mark the panel as changed. The text
    // is copied raw; cleaning waits until the editor is left.
    if (grdEquipSerNumbers->TextMatrix(nSerEditRow, nSerEditCol) == txtEquipSerNumbers->Text())
        return;
    markEdited();
    grdEquipSerNumbers->setTextMatrix(nSerEditRow, nSerEditCol, txtEquipSerNumbers->Text());
}

void OverviewEquipmentPanel::closeUnitEditor()
{
    txtEquipSerNumbers->hide(); // hidden first: its leave then writes nothing
    txtEquipSerNumbers->setText(QString());
}

// Ends an edit in one of three ways: it is dropped when its row or node is gone, kept in the grid
// when the row is still pending, or written to the database for a stored unit. The row count must
// be tested before the id is read, as the remembered row may no longer exist.
void OverviewEquipmentPanel::txtEquipSerNumbers_LostFocus()
{
    if (!txtEquipSerNumbers->isVisible())
        return;
    // The edit belongs to the row and node it was opened on; when these are gone it goes with them.
    if (m_host.panelKey() != m_serEditKey || nSerEditRow >= grdEquipSerNumbers->Rows() ||
        grdEquipSerNumbers->TextMatrix(nSerEditRow, 0) != m_serEditId) {
        closeUnitEditor();
        return;
    }
    cWaardeNieuw = CleanText(txtEquipSerNumbers->Text());
    // The cell already holds what was typed; the edit still goes back cleaned, and the column takes it.
    if (txtEquipSerNumbers->isModified() ||
        txtEquipSerNumbers->Text() != grdEquipSerNumbers->TextMatrix(nSerEditRow, nSerEditCol)) {
        markEdited();
        grdEquipSerNumbers->setTextMatrix(nSerEditRow, nSerEditCol, cWaardeNieuw);
        grdEquipSerNumbers->fitColWidth(nSerEditCol);
    }
    txtEquipSerNumbers->setText(QString());
    txtEquipSerNumbers->hide();

    // A pending row returns from this block without a database write; Confirm is what stores it.
    if (unitRowPending()) {
        // A new row is finished with Confirm or Cancel (or "+"), not left for another row or control.
        QWidget* focus = QApplication::focusWidget();
        bool accepted = grdEquipSerNumbers->Row() == nSerEditRow;
        if (accepted) {
            // The buttons are recognised by caption, ampersand included, so a changed caption must
            // be changed here too. With no focused widget in the application both casts give null
            // and the leave is refused.
            if (auto* b = qobject_cast<QPushButton*>(focus))
                accepted = b->text() == QLatin1String("Con&firm") || b->text() == QLatin1String("&Cancel") ||
                           b->text() == QLatin1String("+");
            else
                accepted = qobject_cast<ui::FlexGrid*>(focus) != nullptr;
        }
        if (!accepted) {
            // Must be cleared before the editor reopens below, because its focus handler reads the
            // flag.
            blnInvoerOK = false;
            ui::MsgBox(QStringLiteral("Finish the added row first by clicking [Confirm] or [Cancel]."),
                       ui::vbInformation);
            grdEquipSerNumbers->setRow(nSerEditRow);
            grdEquipSerNumbers->setCol(nSerEditCol);
            grdEquipSerNumbers_Click();
        }
        return;
    }
    // Both values are cleaned, so a difference that cleaning removes causes no write.
    if (cWaardeOud == cWaardeNieuw || !cdata().dbCurrent)
        return;
    // The row is read back from the grid, which is why the cell had to be updated first. After a
    // failure the grid keeps the typed text.
    if (const auto failure = WriteFailure<db::Error>(lcOverview(), UpdateFailedMessage, [&] {
            UpdateUnits(*cdata().dbCurrent, *cdata().wspCurrent, {unitRow(nSerEditRow)});
        }))
        ui::MsgBox(*failure, ui::vbInformation);
}

void OverviewEquipmentPanel::cmdAddSerial_Click()
{
    // Confirm and Cancel work on this equipment even if another node is selected by then.
    strSerAddKey = m_host.selectedKey().format();
    if (!chkBulkItem->isChecked()) {
        if (!CheckTagNumbers(*grdEquipSerNumbers, 2))
            return;
        if (!CheckDuplicateTags(*grdEquipSerNumbers, 2, kTagsNotUnique, true, false))
            return;
    }
    markEdited();
    // The new unit goes directly below the heading, and Confirm reads it from row 1. Id 0 marks it
    // as not stored yet.
    grdEquipSerNumbers->AddItem(QStringLiteral("0\t\t\t\t\t"), 1);
    // A count of 3 becomes 4; text that is not a whole number counts as 0 and becomes 1.
    txtEquipNumber->setText(QString::number(WholeNumber(txtEquipNumber->Text()).value_or(0) + 1));
    cmdDeleteSerial->setEnabled(false);
    cmdAddSerial->setEnabled(false);
    cmdConfirmSerial->show();
    cmdCancelSerial->show();
    grdEquipSerNumbers->setRow(1);
    grdEquipSerNumbers->setCol(1);
    grdEquipSerNumbers_Click();
}

// The order matters: check the tags, store the unit, put its id in the grid, save the panel, then
// move on to a sub-equipment. The refused flag leaves Confirm and Cancel on show, so that the user
// can correct the row or drop it.
void OverviewEquipmentPanel::cmdConfirmSerial_Click()
{
    bool refused = false;
    ReportErrors([&] {
        const QString key = !strSerAddKey.isEmpty() ? strSerAddKey : m_host.selectedKey().format();
        if (!OverviewKey::parse(key).isEquipment()) {
            // A unit is stored on an equipment or not at all; the row stays pending for Cancel.
            refused = true;
            ui::MsgBox(QStringLiteral("There is no equipment to add the unit to: select the equipment in the "
                                      "overview first."),
                       ui::vbInformation);
            return;
        }
        if (!chkBulkItem->isChecked()) {
            if (!CheckTagNumbers(*grdEquipSerNumbers, 1) ||
                !CheckDuplicateTags(*grdEquipSerNumbers, 2, kTagsNotUnique, true, false)) {
                // The row stays pending, with the editor on the cell last edited.
                refused = true;
                blnInvoerOK = false;
                grdEquipSerNumbers->setRow(nSerEditRow);
                grdEquipSerNumbers->setCol(nSerEditCol);
                grdEquipSerNumbers_Click();
                return;
            }
        }
        const qint32 equipId = OverviewKey::parse(key).id();
        // Stays empty without a failure when the equipment no longer exists, so both outcomes are
        // tested separately below.
        std::optional<qint32> newId;
        if (const auto failure = WriteFailure<db::Error>(lcOverview(), UpdateFailedMessage, [&] {
                newId = StoreNewUnit(*cdata().dbCurrent, *cdata().wspCurrent, equipId,
                                     {QString(), grdEquipSerNumbers->TextMatrix(1, 1),
                                      grdEquipSerNumbers->TextMatrix(1, 2), grdEquipSerNumbers->TextMatrix(1, 3)});
            })) {
            ui::MsgBox(*failure, ui::vbInformation);
            setUnitButtonsAtRest();
            return;
        }
        if (!newId) {
            // Another program has deleted the equipment: the row stays as a failed store leaves it.
            ui::MsgBox(EquipmentDeletedMessage, ui::vbInformation);
            setUnitButtonsAtRest();
            return;
        }
        // The new unit shows its id, so that the panel's save writes it with the rest.
        grdEquipSerNumbers->setTextMatrix(1, 0, QString::number(*newId));

        // The panel of the equipment the row was added to is checked and saved while it is shown.
        if (m_host.CheckOverviewFields(key)) {
            // The save reports through this reference, and the panel stays marked as changed
            // unless it is still true afterwards.
            bool ok = true;
            m_host.SaveOverviewDetails(key, ok);
            if (ok)
                m_host.setDirty(false);
        }

        // 0 means there is no sub-equipment. Otherwise the selection moves, so the code below asks
        // for the selected key again.
        if (const qint32 sub = FirstSubEquipment(*cdata().dbCurrent, equipId)) {
            ui::MsgBox(QStringLiteral("Please add serial and tagnumbers for this equipments' sub-equipment(s). "
                                      "You are now directed to the first sub-equipment of this equipment."),
                       ui::vbInformation);
            m_host.showSubEquipment(key, sub);
        }
        // Clearing the flag makes the next call take a fresh snapshot. A later revert then goes
        // back to the rows as they stand after the confirm.
        blnGrdEqpSerNr = false;
        SaveEquipGrid();
        const OverviewKey now = m_host.selectedKey();
        // The details are filled again only when the selection has left the equipment the row was
        // added to.
        if (!strSerAddKey.isEmpty() && now && now.format() != strSerAddKey)
            m_host.ShowOverviewDetails();
    });
    if (!refused)
        setUnitButtonsAtRest();
}

// Drops the pending row the same way as Delete, then refreshes the details if another node has
// been selected since Add.
void OverviewEquipmentPanel::cmdCancelSerial_Click()
{
    cmdDeleteSerial_Click();
    const OverviewKey selected = m_host.selectedKey();
    if (!strSerAddKey.isEmpty() && selected && selected.format() != strSerAddKey)
        m_host.ShowOverviewDetails();
}

void OverviewEquipmentPanel::cmdDeleteSerial_Click()
{
    // The button and the popup menu share this action. It runs to its end before the lines below,
    // so a snapshot taken there sees the grid after it.
    frmPopUpMenu::instance()->mnuSerialDelete->trigger();
    // Happens on the first deletion while the advice note is not shown yet. The flag is cleared
    // because SaveEquipGrid would otherwise keep the older snapshot.
    if (!m_host.adviceNoteShown()) {
        m_host.setAdviceNoteShown(true);
        markEdited();
        blnGrdEqpSerNr = false;
        SaveEquipGrid();
    }
}

// The first call of a cycle wins. If a cell goes from 100 to 101 and then to 102, the second focus
// finds the flag set, and the snapshot still holds 100. Code that needs a new snapshot clears the
// flag first.
void OverviewEquipmentPanel::SaveEquipGrid()
{
    if (blnGrdEqpSerNr)
        return;
    arrSerSnapshot = unitGridRows();
    blnGrdEqpSerNr = true;
}

// Edited cells are written as soon as the editor is left, so dropping the changes means writing
// the snapshot's values back to the database.
void OverviewEquipmentPanel::DoNotSaveGrdEquipSerNr()
{
    if (!cdata().dbCurrent)
        return;
    // One unit at a time: a refused row stops the revert, the rows before it stay written back.
    for (const UnitGridRow& unit : std::as_const(arrSerSnapshot)) {
        if (const auto failure = WriteFailure<db::Error>(lcOverview(), UpdateFailedMessage, [&] {
                UpdateUnits(*cdata().dbCurrent, *cdata().wspCurrent, {unit});
            })) {
            ui::MsgBox(*failure, ui::vbInformation);
            return;
        }
    }
}

// Without a snapshot there is nothing to revert. The flag is cleared even when a refused row
// stopped the revert, so the next edit begins a new cycle. The grid itself is not refilled here.
void OverviewEquipmentPanel::dropUnitEdits()
{
    if (blnGrdEqpSerNr) {
        DoNotSaveGrdEquipSerNr();
        blnGrdEqpSerNr = false;
    }
}

void OverviewEquipmentPanel::openUnitNumberDialog()
{
    // One dialog at a time: an open one is brought forward and keeps its own unit, whatever row is
    // current now.
    if (QWidget* open = ui::findForm(QStringLiteral("mdiEquipNumbers"))) {
        ui::activateForm(open);
        return;
    }
    const int row = grdEquipSerNumbers->Row();
    if (row < 1 || row >= grdEquipSerNumbers->Rows())
        return;
    // Text() gives the current cell, so moving to column 0 makes the next line read the unit's id;
    // 0 is passed when that is not a whole number.
    grdEquipSerNumbers->setCol(0);
    ShowUnitNumbers(this, grdEquipSerNumbers, row, WholeNumber(grdEquipSerNumbers->Text()).value_or(0));
    if (QWidget* main = ui::findForm(QStringLiteral("mdiMainForm")))
        ui::activateForm(main);
}

void OverviewEquipmentPanel::grdEquipSerNumbers_DblClick()
{
    openUnitNumberDialog();
}

void OverviewEquipmentPanel::grdEquipSerNumbers_MouseDown(int button)
{
    // 2 is the right mouse button.
    if (button != 2 || !cdata().dbCurrent)
        return;
    const OverviewKey selected = m_host.selectedKey();
    if (!selected)
        return;
    // The equipment is read from the database at each right click, and the menu appears for main
    // equipment only.
    const std::optional<UnitEquipment> equip = ReadUnitEquipment(*cdata().dbCurrent, selected.id());
    if (equip && equip->isMain())
        frmPopUpMenu::instance()->mnuSerialEdit->popup(QCursor::pos());
}

} // namespace quorvel
