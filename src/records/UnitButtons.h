#pragma once

#include <QtGlobal>
#include <optional>

namespace quorvel::db {
class Database;
}

namespace quorvel {

class OverviewWindow;

// The loaded overview; raises run-time error 91 when it is not loaded.
OverviewWindow& TheOverview();

// What the unit buttons need to know of the equipment shown in the overview.
struct UnitEquipment {
    qint32 id = 0;
    qint32 parentEquip = 0;
    qint32 numberUnits = 0;
    bool bulk = false;
    bool isMain() const { return parentEquip == id; }
};
std::optional<UnitEquipment> ReadUnitEquipment(db::Database& database, qint32 equipId);

// The "+" unit button on a sub-equipment selected in the overview: a bulk item gains a unit under every
// parent unit at once and the overview moves on to its first sub-equipment, if any; any other
// sub-equipment opens the units dialog to add.
void AddSubEquipmentUnit(const UnitEquipment& equipment);

// The "--" unit button on a sub-equipment selected in the overview: a bulk item loses a unit under every
// parent unit at once; any other opens the units dialog to delete. The overview shows the node again.
void DeleteSubEquipmentUnit(const UnitEquipment& equipment);

// After units were added to equipment `equipId` (the selected node, when there is one): when it has
// sub-equipment, tells the user to number their units and selects the first of them in the overview.
void DirectToFirstSubEquipment(qint32 equipId);

// Shows the overview's selected node again, keeping pending changes of its panel without asking.
void RedisplayOverview();

} // namespace quorvel
