// The unit grid of the equipment panel: its in-place editor, Add/Confirm/Cancel/Delete, the snapshot
// taken once per edit cycle and the revert when the user drops the panel's changes.
#include "app/ReportErrors.h"
#include "overview/OverviewLog.h"
#include "overview/OverviewStore.h"
#include "overview/frmPopUpMenu.h"
#include "overview/mdiOverview.h"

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
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

namespace quorvel {

namespace {

const QString kTagsNotUnique = QStringLiteral(" Tag numbers are not unique");

} // namespace

void mdiOverview::connectUnitGrid()
{
    txtEquipSerNumbers->setSelectAllOnFocus(true);
    // Enter ends the cell edit and, in the grid, opens the unit number dialog, rather than pressing OK.
    ui::keepEnter({txtEquipSerNumbers, grdEquipSerNumbers});
    connect(grdEquipSerNumbers, &ui::FlexGrid::Click, this,
            [this] { ReportErrors([&] { grdEquipSerNumbers_Click(); }); });
    connect(grdEquipSerNumbers, &ui::FlexGrid::DblClick, this,
            [this] { ReportErrors([&] { grdEquipSerNumbers_DblClick(); }); });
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
    connect(txtEquipSerNumbers, &ui::TextBox::LostFocus, this,
            [this] { ReportErrors([&] { txtEquipSerNumbers_LostFocus(); }); });
    connect(cmdAddSerial, &QPushButton::clicked, this, [this] { ReportErrors([&] { cmdAddSerial_Click(); }); });
    connect(cmdConfirmSerial, &QPushButton::clicked, this, [this] { cmdConfirmSerial_Click(); });
    connect(cmdCancelSerial, &QPushButton::clicked, this, [this] { ReportErrors([&] { cmdCancelSerial_Click(); }); });
    connect(cmdDeleteSerial, &QPushButton::clicked, this, [this] { ReportErrors([&] { cmdDeleteSerial_Click(); }); });
}

bool mdiOverview::unitRowPending() const
{
    return cmdConfirmSerial->isVisibleTo(fraEquipment);
}

void mdiOverview::setUnitButtonsAtRest()
{
    cmdDeleteSerial->setEnabled(true);
    cmdAddSerial->setEnabled(true);
    cmdConfirmSerial->hide();
    cmdCancelSerial->hide();
}

void mdiOverview::grdEquipSerNumbers_Click()
{
    const int col = grdEquipSerNumbers->Col();
    const int row = grdEquipSerNumbers->Row();
    if (col >= 4 || col < 1 || row < 1 || row >= grdEquipSerNumbers->Rows())
        return;
    nSerEditRow = row;
    nSerEditCol = col;
    m_serEditKey = m_panelKey;
    m_serEditId = grdEquipSerNumbers->TextMatrix(row, 0);
    txtEquipSerNumbers->setMaxLength(col == 3 ? 40 : 30);
    txtEquipSerNumbers->setText(CleanText(grdEquipSerNumbers->TextMatrix(row, col)));
    const QPoint origin = grdEquipSerNumbers->mapTo(txtEquipSerNumbers->parentWidget(), QPoint());
    ui::moveTwips(txtEquipSerNumbers, ui::pixelsToTwips(origin.x()) + grdEquipSerNumbers->ColPos(col),
                  ui::pixelsToTwips(origin.y()) + grdEquipSerNumbers->RowPos(row) - 36,
                  grdEquipSerNumbers->ColPos(col + 1 < grdEquipSerNumbers->Cols() ? col + 1 : col) -
                      grdEquipSerNumbers->ColPos(col) + 20,
                  grdEquipSerNumbers->RowHeight(row) + 36);
    txtEquipSerNumbers->show();
    txtEquipSerNumbers->raise();
    txtEquipSerNumbers->setFocus(Qt::OtherFocusReason);
}

void mdiOverview::txtEquipSerNumbers_GotFocus()
{
    txtEquipSerNumbers->selectAll();
    if (blnInvoerOK)
        cWaardeOud = CleanText(txtEquipSerNumbers->Text());
    blnInvoerOK = true;
    SaveEquipGrid();
}

void mdiOverview::txtEquipSerNumbers_KeyPress(int& keyAscii)
{
    bDirty = true;
    if (keyAscii == 13) {
        keyAscii = 0;
        grdEquipSerNumbers->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (grdEquipSerNumbers->TextMatrix(nSerEditRow, nSerEditCol) != txtEquipSerNumbers->Text())
        grdEquipSerNumbers->setTextMatrix(nSerEditRow, nSerEditCol, txtEquipSerNumbers->Text());
}

void mdiOverview::closeUnitEditor()
{
    txtEquipSerNumbers->hide(); // hidden first: its leave then writes nothing
    txtEquipSerNumbers->setText(QString());
}

void mdiOverview::txtEquipSerNumbers_LostFocus()
{
    if (!txtEquipSerNumbers->isVisible())
        return;
    // The edit belongs to the row and node it was opened on; when these are gone it goes with them.
    if (m_panelKey != m_serEditKey || nSerEditRow >= grdEquipSerNumbers->Rows() ||
        grdEquipSerNumbers->TextMatrix(nSerEditRow, 0) != m_serEditId) {
        closeUnitEditor();
        return;
    }
    cWaardeNieuw = CleanText(txtEquipSerNumbers->Text());
    if (txtEquipSerNumbers->Text() != grdEquipSerNumbers->TextMatrix(nSerEditRow, nSerEditCol)) {
        bDirty = true;
        grdEquipSerNumbers->setTextMatrix(nSerEditRow, nSerEditCol, cWaardeNieuw);
    }
    txtEquipSerNumbers->setText(QString());
    txtEquipSerNumbers->hide();

    if (unitRowPending()) {
        // A new row is finished with Confirm or Cancel (or "+"), not left for another row or control.
        QWidget* focus = QApplication::focusWidget();
        bool accepted = grdEquipSerNumbers->Row() == nSerEditRow;
        if (accepted) {
            if (auto* b = qobject_cast<QPushButton*>(focus))
                accepted = b->text() == QLatin1String("Con&firm") || b->text() == QLatin1String("&Cancel") ||
                           b->text() == QLatin1String("+");
            else
                accepted = qobject_cast<ui::FlexGrid*>(focus) != nullptr;
        }
        if (!accepted) {
            blnInvoerOK = false;
            ui::MsgBox(QStringLiteral("Finish the added row first by clicking [Confirm] or [Cancel]."),
                       ui::vbInformation);
            grdEquipSerNumbers->setRow(nSerEditRow);
            grdEquipSerNumbers->setCol(nSerEditCol);
            grdEquipSerNumbers_Click();
        }
        return;
    }
    if (cWaardeOud == cWaardeNieuw || !database())
        return;
    if (!IgnoreErrors<db::Error>(lcOverview(), [&] {
            db::Workspace workspace(database());
            UpdateUnits(
                *database(), workspace,
                {{grdEquipSerNumbers->TextMatrix(nSerEditRow, 0), grdEquipSerNumbers->TextMatrix(nSerEditRow, 1),
                  grdEquipSerNumbers->TextMatrix(nSerEditRow, 2), grdEquipSerNumbers->TextMatrix(nSerEditRow, 3)}});
        })) {
        ui::MsgBox(UpdateFailedMessage, ui::vbInformation);
    }
}

void mdiOverview::cmdAddSerial_Click()
{
    const ui::TreeNode selected = m_treeView->SelectedItem();
    strSerAddKey = selected ? selected.Key() : QString();
    if (!chkBulkItem->isChecked()) {
        if (!CheckTagNumbers(*grdEquipSerNumbers, 2))
            return;
        if (!CheckDuplicateTags(*grdEquipSerNumbers, 2, kTagsNotUnique, true, false))
            return;
    }
    bDirty = true;
    grdEquipSerNumbers->AddItem(QStringLiteral("0\t\t\t\t\t"), 1);
    txtEquipNumber->setText(QString::number(WholeNumber(txtEquipNumber->Text()).value_or(0) + 1));
    cmdDeleteSerial->setEnabled(false);
    cmdAddSerial->setEnabled(false);
    cmdConfirmSerial->show();
    cmdCancelSerial->show();
    grdEquipSerNumbers->setRow(1);
    grdEquipSerNumbers->setCol(1);
    grdEquipSerNumbers_Click();
}

void mdiOverview::cmdConfirmSerial_Click()
{
    bool refused = false;
    ReportErrors([&] {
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
        const ui::TreeNode selected = m_treeView->SelectedItem();
        const QString key = !strSerAddKey.isEmpty() ? strSerAddKey : (selected ? selected.Key() : QString());
        const qint32 equipId = key.mid(1).toInt();
        qint32 newId = 0;
        if (!IgnoreErrors<db::Error>(lcOverview(), [&] {
                db::Workspace workspace(database());
                newId = StoreNewUnit(*database(), workspace, equipId,
                                     {QString(), grdEquipSerNumbers->TextMatrix(1, 1),
                                      grdEquipSerNumbers->TextMatrix(1, 2), grdEquipSerNumbers->TextMatrix(1, 3)});
            })) {
            ui::MsgBox(UpdateFailedMessage, ui::vbInformation);
            setUnitButtonsAtRest();
            return;
        }
        // The new unit shows its id, so that the panel's save writes it with the rest.
        grdEquipSerNumbers->setTextMatrix(1, 0, QString::number(newId));

        // The panel of the equipment the row was added to is checked and saved while it is shown.
        if (CheckOverviewFields(key)) {
            bool ok = true;
            SaveOverviewDetails(key, ok);
            if (ok)
                bDirty = false;
        }

        const db::Recordset subs = database()->openRecordset(
            QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE ParentEquip = ? AND SPIREQUIPID <> ? "
                           "ORDER BY SPIREQUIPID"),
            {equipId, equipId});
        if (!subs.eof()) {
            ui::MsgBox(QStringLiteral("Please add serial and tagnumbers for this equipments' sub-equipment(s). "
                                      "You are now directed to the first sub-equipment of this equipment."),
                       ui::vbInformation);
            const ui::TreeNode parent = m_treeView->FindNode(key);
            if (parent && parent.Children() == 1 && parent.Child().Key().startsWith(QLatin1String("dummy"))) {
                m_treeView->RemoveNode(parent.Child());
                m_tree->ExpandNode(QString::number(spirIdOfKey(key)), key);
            }
            ui::TreeNode sub = m_treeView->FindNode(QStringLiteral("E") + NullToString(subs.field(0)).trimmed());
            if (sub) {
                sub.EnsureVisible();
                m_treeView->setSelectedItem(sub);
                blnVragenBevestiging = false;
                SpirTreeView_Click();
                blnVragenBevestiging = true;
            }
        }
        blnGrdEqpSerNr = false;
        SaveEquipGrid();
        const ui::TreeNode now = m_treeView->SelectedItem();
        if (!strSerAddKey.isEmpty() && now && now.Key() != strSerAddKey)
            ShowOverviewDetails();
    });
    if (!refused)
        setUnitButtonsAtRest();
}

void mdiOverview::cmdCancelSerial_Click()
{
    cmdDeleteSerial_Click();
    const ui::TreeNode selected = m_treeView->SelectedItem();
    if (!strSerAddKey.isEmpty() && selected && selected.Key() != strSerAddKey)
        ShowOverviewDetails();
}

void mdiOverview::cmdDeleteSerial_Click()
{
    frmPopUpMenu::instance()->mnuSerialDelete->trigger();
    if (!bMessageDisplayed) {
        bMessageDisplayed = true;
        bDirty = true;
        blnGrdEqpSerNr = false;
        SaveEquipGrid();
    }
}

void mdiOverview::SaveEquipGrid()
{
    if (blnGrdEqpSerNr)
        return;
    arrSerSnapshot.clear();
    for (int row = 1; row < grdEquipSerNumbers->Rows(); ++row)
        arrSerSnapshot.append({grdEquipSerNumbers->TextMatrix(row, 0), grdEquipSerNumbers->TextMatrix(row, 1),
                               grdEquipSerNumbers->TextMatrix(row, 2), grdEquipSerNumbers->TextMatrix(row, 3)});
    blnGrdEqpSerNr = true;
}

void mdiOverview::DoNotSaveGrdEquipSerNr()
{
    if (!database())
        return;
    // One unit at a time: a refused row stops the revert, the rows before it stay written back.
    for (const UnitGridRow& unit : std::as_const(arrSerSnapshot)) {
        if (!IgnoreErrors<db::Error>(lcOverview(), [&] {
                db::Workspace workspace(database());
                UpdateUnits(*database(), workspace, {unit});
            })) {
            ui::MsgBox(UpdateFailedMessage, ui::vbInformation);
            return;
        }
    }
}

void mdiOverview::openUnitNumberDialog()
{
    if (QWidget* open = ui::findForm(QStringLiteral("mdiEquipNumbers"))) {
        ui::activateForm(open);
        return;
    }
    const int row = grdEquipSerNumbers->Row();
    if (row < 1 || row >= grdEquipSerNumbers->Rows())
        return;
    grdEquipSerNumbers->setCol(0);
    ShowUnitNumbers(this, grdEquipSerNumbers, row, WholeNumber(grdEquipSerNumbers->Text()).value_or(0));
    if (QWidget* main = ui::findForm(QStringLiteral("mdiMainForm")))
        ui::activateForm(main);
}

void mdiOverview::grdEquipSerNumbers_DblClick()
{
    openUnitNumberDialog();
}

void mdiOverview::grdEquipSerNumbers_MouseDown(int button)
{
    if (button != 2 || !database())
        return;
    const ui::TreeNode selected = m_treeView->SelectedItem();
    if (!selected)
        return;
    const qint32 equipId = selected.Key().mid(1).toInt();
    const db::Recordset equip =
        database()->openRecordset(QStringLiteral("SELECT ParentEquip FROM SPIREQUIP WHERE SPIREQUIPID = ?"), {equipId});
    if (!equip.eof() && equip.field(0).toInt() == equipId)
        frmPopUpMenu::instance()->mnuSerialEdit->popup(QCursor::pos());
}

} // namespace quorvel
