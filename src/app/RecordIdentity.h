#pragma once

#include <QString>

namespace quorvel {

// New keys from the counter table Rec_Config_ID; 0 when no number could be handed out.
qint32 GetNextSpirEquipID();
qint32 GetNextSparePartID();
qint32 GetNextSpirID();
qint32 GetNextSupplID();
qint32 GetNextPrintJobID();

// Item number of a new line of a SPIR: the highest in use plus one; 0 on failure.
qint32 GetNextSpirItemNo(qint32 spirId, const QString& projectCode = QString());

// Inserts the counter row, each counter at the highest id in use (1 for an empty table).
void InitRecConfigID();

} // namespace quorvel
