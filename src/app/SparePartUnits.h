#pragma once

#include <QtGlobal>

namespace quorvel {

namespace db {
class Recordset;
}

// The number of pieces of a spare part in a SPIR: over every use of the part on an equipment of the
// SPIR, the parts per unit times the units of the equipment and of each parent up to the main
// equipment. 0 on failure (shown) and when the part has no use in the SPIR.
qint32 GetSparePartUnits(qint32 sparePartId, qint32 spirId);

// The same total for the part of the given use. units gets the unit count of the equipment of the
// last use read, spare 0. Returns the part's uses, positioned at the first; on failure (shown) the
// outputs keep their values and false is returned.
bool GetLinkUnits(qint32 spirId, qint32 spareSpirEquipId, qint32& total, qint32& units, qint32& spare,
                  db::Recordset* uses = nullptr);

// The pieces of a part on one equipment of a SPIR: partsPerUnit times the units of the equipment and of
// each parent up to the main equipment; ownUnits gets the equipment's own units. The walk up stops at
// an equipment already visited or a parent that is not stored. Raises the no-current-record error when
// the equipment is not stored in the SPIR, 94 for units that are Null and 6 beyond 32 bits.
qint32 GetEquipmentPieces(qint32 spirEquipId, qint32 spirId, qint32 partsPerUnit, qint32& ownUnits);

// Stores total as the SPIR line's TotalUnits of the SPIR and part of the given use.
void UpdateSpirSpareTotalUnits(qint32 spareSpirEquipId, qint32 total);

// Stores the total units of every line of the SPIR that is used on its equipment, as GetLinkUnits and
// UpdateSpirSpareTotalUnits store them use after use (a use whose count fails shows its error and
// stores nothing), with the SPIR's equipment and uses read once.
void UpdateSpirTotalUnits(qint32 spirId);

} // namespace quorvel
