// The overview's unit procedures: the store of the unit number dialog and the "+" and "--" unit
// buttons of the equipment panel.

#include "overview/OverviewEquipmentPanel.h"
#include "overview/mdiOverview.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/WriteFailure.h"
#include "overview/OverviewLog.h"
#include "overview/OverviewStore.h"
#include "platform/db/Error.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "records/Records.h"

#include <QPushButton>

namespace quorvel {

void mdiOverview::Saveserials(QString& serial, QString& tag, qint32& serialid)
{
    ReportErrors([&] {
        // The panel's changes are settled before the unit is stored: saving its unit rows afterwards
        // would write their old numbers over the new ones.
        const bool keep = !panelMayChange();
        const OverviewKey selected = selectedKey();
        const qint32 equipId = selected.isEquipment() ? selected.id() : 0;
        if (const auto failure = WriteFailure<db::Error>(
                lcOverview(), QStringLiteral("an error ocurred while updating the database"),
                [&] { StoreSerial(*cdata().dbCurrent, *cdata().wspCurrent, equipId, serialid, serial, tag); })) {
            ui::MsgBox(*failure, ui::vbInformation);
            return;
        }
        // The panel that keeps its changes is not filled again: the unit's row takes the stored numbers.
        ui::FlexGrid* units = fraEquipment->grdEquipSerNumbers;
        for (int row = 1; keep && serialid != 0 && row < units->Rows(); ++row) {
            if (WholeNumber(units->TextMatrix(row, 0)) == serialid) {
                units->setTextMatrix(row, 1, serial);
                units->setTextMatrix(row, 2, tag);
            }
        }
        if (!bMessageDisplayed) {
            ui::MsgBox(QStringLiteral("Please reconsider your spare part advice"), ui::vbInformation);
            bMessageDisplayed = true;
        }
        ShowOverviewDetails();
    });
}

void OverviewEquipmentPanel::cmdUnitAdd_Click()
{
    ReportErrorsIn("cmdUnitAdd_Click", [&] {
        const OverviewKey selected = m_host.selectedKey();
        if (!selected)
            return;
        if (cmdAddSerial->isEnabled())
            strSerAddKey = selected.format();
        qint32 equipId = selected.id();
        if (unitRowPending()) {
            // A new row of a main equipment waits: it is confirmed first.
            if (!strSerAddKey.isEmpty())
                equipId = OverviewKey::parse(strSerAddKey).id();
            cmdConfirmSerial_Click();
            const OverviewKey now = m_host.selectedKey();
            if (!strSerAddKey.isEmpty() && now.format() != strSerAddKey)
                return; // the confirm moved on to a sub-equipment
        }
        const std::optional<UnitEquipment> equipment = ReadUnitEquipment(*cdata().dbCurrent, equipId);
        if (!equipment)
            return;
        if (equipment->isMain()) {
            cmdAddSerial->setEnabled(false);
            cmdAddSerial_Click();
            return;
        }
        AddSubEquipmentUnit(*equipment);
    });
}

void OverviewEquipmentPanel::cmdUnitDelete_Click()
{
    ReportErrorsIn("cmdUnitDelete_Click", [&] {
        const std::optional<qint32> shown = WholeNumber(txtEquipNumber->Text());
        if (!shown)
            throw runtime::Error(runtime::Error::TypeMismatch, QStringLiteral("Type mismatch"));
        if (*shown == 1) {
            ShowLastSerialMessage();
            return;
        }
        const OverviewKey selected = m_host.selectedKey();
        if (!selected)
            return;
        const std::optional<UnitEquipment> equipment = ReadUnitEquipment(*cdata().dbCurrent, selected.id());
        if (!equipment)
            return;
        if (equipment->isMain()) {
            cmdDeleteSerial_Click();
            return;
        }
        DeleteSubEquipmentUnit(*equipment);
    });
}

} // namespace quorvel
