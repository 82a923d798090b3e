// The checks of the detail panel's fields before a save.
#include "overview/OverviewFieldChecks.h"
#include "app/ReportErrors.h"
#include "overview/OverviewStore.h"
#include "overview/mdiOverview.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "records/Records.h"

#include <QCheckBox>
#include <QGroupBox>

namespace quorvel {

QString PurchaseOrderFault(const QString& purchaseOrder)
{
    if (purchaseOrder.isEmpty())
        return QStringLiteral("Client Equipment Purchase Order\n");
    if (CleanCode(purchaseOrder).size() < 5)
        return QStringLiteral("Enter the Client Equipment Purchase Order no. (min. 5 characters)\n"
                              "If several SPIRs have the same Purchase Order no., the no. should read:\n"
                              "e.g. 12345678a, 12345678b, 12345678c etc.\n");
    static const QString illegal = QStringLiteral("`~!@#$%^&*()+=:';{}][<>?,./|\\\"");
    for (QChar c : illegal)
        if (purchaseOrder.contains(c))
            return QStringLiteral("Purchase Order contains illegal characters\n");
    return QString();
}

bool PartsPerUnitFaulty(const QString& partsPerUnit)
{
    return partsPerUnit.isEmpty() || runtime::Val(partsPerUnit) <= 0;
}

bool mdiOverview::CheckOverviewFields(const QString& key)
{
    bool passed = false;
    ReportErrors([&] { passed = checkShownPanel(key); });
    return passed;
}

bool mdiOverview::checkShownPanel(const QString& key)
{
    QString faults;
    auto fail = [&faults](QWidget* control, const QString& entry) {
        control->setFocus(Qt::OtherFocusReason);
        faults += entry;
    };
    if (key.contains(u'S') && fraSpir->isVisibleTo(this)) {
        if (txtSupplierRef->Text().isEmpty())
            fail(txtSupplierRef, QStringLiteral("Supplier ref.\n"));
        if (cmbFocalPoint->Text().isEmpty())
            fail(cmbFocalPoint, QStringLiteral("Focal point name\n"));
        else if (cmbFocalPoint->Text().size() > 20)
            fail(cmbFocalPoint, QStringLiteral("Focal point name (too long)\n"));
        if (cmbEquipSupp->Text().isEmpty())
            fail(cmbEquipSupp, QStringLiteral("Equipment supplier\n"));
        if (txtSpirDescription->Text().isEmpty())
            fail(txtSpirDescription, QStringLiteral("SPIR description\n"));
        if (txtOperatingCompany->Text().isEmpty())
            fail(txtOperatingCompany, QStringLiteral("Company\n"));
        if (txtProjectName->Text().isEmpty())
            fail(txtProjectName, QStringLiteral("Projectname\n"));
        const QString poFault = PurchaseOrderFault(txtClientPurchaseordernumber->Text());
        if (!poFault.isEmpty())
            fail(txtClientPurchaseordernumber, poFault);
    } else if (key.contains(u'E') && fraEquipment->isVisibleTo(this)) {
        if (!chkBulkItem->isChecked()) {
            // The tag check moves the grid's current cell; an edit in progress keeps its row.
            const int row = grdEquipSerNumbers->Row();
            const int col = grdEquipSerNumbers->Col();
            const bool tagsValid = CheckTagNumbers(*grdEquipSerNumbers, 2);
            grdEquipSerNumbers->setRow(row);
            grdEquipSerNumbers->setCol(col);
            if (!tagsValid)
                return false;
            if (!CheckDuplicateTags(*grdEquipSerNumbers, 2, QStringLiteral(" Tag numbers are not unique"), true, true))
                return false;
        }
        if (txtEquipModel->Text().isEmpty()) {
            fail(txtEquipModel, QStringLiteral("Equipment description\n"));
            faults.prepend(u'\n');
        } else {
            const qint32 equipId = key.mid(1).toInt();
            const db::Recordset equip = database()->openRecordset(
                QStringLiteral("SELECT SPIRID FROM SPIREQUIP WHERE SPIREQUIPID = ?"), {equipId});
            if (equip.eof()) {
                ui::MsgBox(QStringLiteral("Equipment has been deleted, please try again"), ui::vbInformation);
                return false;
            }
            if (EquipmentModelTypeExists(*database(), equip.field(0).toInt(), txtEquipModel->Text(),
                                         txtEquipType->Text(), equipId))
                fail(txtEquipModel, QStringLiteral("Model no. and Type no. already exist.\n"));
        }
        if (cmbEquipManuf->Text().isEmpty())
            fail(cmbEquipManuf, QStringLiteral("Equipment manufacturer\n"));
    } else if (key.contains(u'A') && fraSpPart->isVisibleTo(this)) {
        if (PartsPerUnitFaulty(txtSPPartPerUnit->Text()))
            fail(txtSPPartPerUnit, QStringLiteral("Parts per unit\n"));
        if (txtSPPosNo->Text().isEmpty())
            fail(txtSPPosNo, QStringLiteral("Pos no.\n"));
        if (txtSPDrawNo->Text().isEmpty() || txtSPPosNo->Text().isEmpty())
            fail(txtSPDrawNo, QStringLiteral("Draw no.\n"));
    }
    if (faults.isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("The following field(s) are required or incorrect: \n") + faults, ui::vbInformation);
    return false;
}

} // namespace quorvel
