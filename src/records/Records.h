#pragma once

// What the records subsystem offers the other subsystems: the windows they open, the equipment and unit
// operations of the stores and the tag checks. Other subsystems include this header only.

#include "records/EquipmentStore.h"
#include "records/SparePartLoaders.h"
#include "records/TagChecks.h"
#include "records/UnitButtons.h"
#include "records/UnitStore.h"

#include <QString>
#include <QtGlobal>

class QWidget;

namespace quorvel {

namespace ui {
class FlexGrid;
}

class mdiEquipment;

// Opens the equipment window for the tree key "S" + SPIRID (main equipment of that SPIR) or
// "E" + SPIREQUIPID (sub-equipment of that equipment), and puts the focus in the model box when a
// manufacturer is shown, else in the manufacturer list. An open equipment window is only brought
// forward: its parent stays what it was. Returns the window.
mdiEquipment* OpenEquipmentWindow(const QString& parentpart);

// The overview's Copy SPIR command: brings a loaded copy window forward, otherwise opens one for the
// node key (the selected node's key, letter included).
void OpenCopySPIR(const QString& key);

// The overview's Copy Equipment command: brings a loaded copy window forward; otherwise opens one for the
// equipment selected in the overview, or says that an equipment must be selected.
void OpenCopyEquipment();

// The unit-number dialog (mdiEquipNumbers) on a row of a unit grid, shown modally; serialId is the stored
// unit's SerialID (0 for none).
void ShowUnitNumbers(QWidget* parent, ui::FlexGrid* grid, int row, qint32 serialId);

} // namespace quorvel
