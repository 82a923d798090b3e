#pragma once

#include "records/Records.h"

#include <QtGlobal>

namespace quorvel {

// After units were added to equipment `equipId` (the selected node, when there is one): when it has
// sub-equipment, tells the user to number their units and selects the first of them in the overview.
void DirectToFirstSubEquipment(qint32 equipId);

// Shows the overview's selected node again, keeping pending changes of its panel without asking.
void RedisplayOverview();

} // namespace quorvel
