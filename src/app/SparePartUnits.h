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

// Stores total as the SPIR line's TotalUnits of the SPIR and part of the given use.
void UpdateSpirSpareTotalUnits(qint32 spareSpirEquipId, qint32 total);

} // namespace quorvel
