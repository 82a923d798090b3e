// The checks of the detail panel's fields before a save.
#include "overview/OverviewFieldChecks.h"

#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "overview/OverviewEquipmentPanel.h"
#include "overview/OverviewSparePartPanel.h"
#include "overview/OverviewSpirPanel.h"
#include "overview/mdiOverview.h"
#include "platform/runtime/Runtime.h"

namespace quorvel {

// The first rule that fails gives the entry, so the faults are not added up. The length counts
// after cleaning: "AB-12" has five characters but four letters and digits, and fails.
QString PurchaseOrderFault(const QString& purchaseOrder)
{
    if (purchaseOrder.isEmpty())
        return QStringLiteral("Client Equipment Purchase Order\n");
    if (CleanCode(purchaseOrder).size() < 5)
        return QStringLiteral("Enter the Client Equipment Purchase Order no. (min. 5 characters)\n"
                              "If several SPIRs have the same Purchase Order no., the no. should read:\n"
                              "e.g. 12345678a, 12345678b, 12345678c etc.\n");
    // Space, hyphen and underscore are not in this list, so "AB-1234" passes.
    static const QString illegal = QStringLiteral("`~!@#$%^&*()+=:';{}][<>?,./|\\\"");
    for (QChar c : illegal)
        if (purchaseOrder.contains(c))
            return QStringLiteral("Purchase Order contains illegal characters\n");
    return QString();
}

bool PartsPerUnitFaulty(const QString& partsPerUnit)
{
    // Val reads the leading number: "2 pcs" gives 2 and passes, "abc" gives 0 and is faulty.
    return partsPerUnit.isEmpty() || runtime::Val(partsPerUnit) <= 0;
}

bool mdiOverview::CheckOverviewFields(const QString& key)
{
    // Starts as false so that an error during the check counts as not passed.
    bool passed = false;
    ReportErrors([&] { passed = checkShownPanel(key); });
    return passed;
}

bool mdiOverview::checkShownPanel(const QString& key)
{
    const OverviewKey node = OverviewKey::parse(key);
    const qint32 id = node.id();
    // isVisibleTo ignores whether the window itself is showing. Nodes without a matching visible
    // panel reach the end and pass unchecked.
    if (node.isSpir() && fraSpir->isVisibleTo(this))
        return fraSpir->check(id);
    if (node.isEquipment() && fraEquipment->isVisibleTo(this))
        return fraEquipment->check(id);
    if (node.isSparePartLine() && fraSpPart->isVisibleTo(this))
        return fraSpPart->check(id);
    return true;
}

} // namespace quorvel
