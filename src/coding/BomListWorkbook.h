#pragma once

#include "coding/DescriptionStore.h"

#include <QList>
#include <QStringList>

namespace quorvel {

// The bill-of-material list of a SPIR as a workbook shown from the work folder: the parts list
// ("Item No.", "Spare Parts Description" of every line from the database, by item number) or the
// equipment list ("Item", "Equipment Description": the caller's rows in their order). Named
// "BoM_Parts_List_" or "BoM_Equipments_List_", the purchase order (by the work-file key rule) and the
// time stamp. Failures, a failed save among them, are told to the user. Returns the file shown, empty
// after a failure.
QString ExportBoMList(qint32 spirId, DescWindowMode mode, const QList<QStringList>& equipmentRows = {});

} // namespace quorvel
