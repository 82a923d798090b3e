#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace quorvel::db {
class Database;
}

// What the duplicate-matching window reads and writes: the catalogue supplier records that share a
// clean part-number key with a part, the SPIR line each listed part is used on, and the duplicate flag
// of a SPIR line.
namespace quorvel {

// The part's clean keys: its original manufacturer's part number (Null when none) and the supplier
// part number of its first supplier record (Null when none).
struct PartKeys {
    QVariant original;
    QVariant supplier;
};
PartKeys ReadPartKeys(db::Database& db, qint32 sparePartId);

// A catalogue supplier record found by the search.
struct MatchHit {
    qint32 sparePartId = 0;
    qint32 spareSupplId = 0;
    QString companyName, articleNo, description, supplierPartNo, originalPartNo, manufacturer, userDef2, minimalStock;
};
// The search by both keys (at most 601 hits, by part id) when the part has an original key, else by the
// supplier key alone (at most 1001 hits, by supplier part number). bothKeys tells which ran.
QList<MatchHit> SearchDuplicates(db::Database& db, const PartKeys& keys, bool* bothKeys = nullptr);

// The SPIR line chosen for a listed part: the only line of the part, or the one of the window's SPIR,
// or the one whose supplier record is spareSupplId + 1; none (spirId 0) otherwise.
struct MatchSpirLine {
    qint32 spirId = 0;
    QString purchaseOrder;
};
MatchSpirLine ChooseSpirLine(db::Database& db, qint32 sparePartId, qint32 windowSpirId, qint32 spareSupplId);

// The article mask of the defaults ("###############" without a row).
QString MatchArticleMask(db::Database& db);

// Clears the duplicate flag of the SPIR's line of the part and returns the line's image key after it
// ("SPAREPART" when the line is not stored).
QString ClearDuplicateFlag(db::Database& db, qint32 spirId, qint32 sparePartId);

} // namespace quorvel
