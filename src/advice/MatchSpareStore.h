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

// A supplier record found by a search. A record bound to a SPIR (spirId not 0) carries the image key of
// the SPIR line that uses it.
struct MatchHit {
    qint32 sparePartId = 0;
    qint32 spareSupplId = 0;
    QString companyName, articleNo, description, supplierPartNo, originalPartNo, manufacturer, userDef2, minimalStock;
    qint32 spirId = 0;
    QString lineImage;
};

// A search condition over SparePart, SpareSuppl and Company, its values bound in order.
struct MatchCondition {
    QString text;
    QVariantList values;
};
// The catalogue supplier records that may duplicate a part with these keys: the supplier key or the
// original key of the record equals one of the part's keys; the supplier key alone when the part has
// no original key.
MatchCondition DuplicateCondition(const PartKeys& keys);

// The search by both keys (at most 601 hits, by part id) when the part has an original key, else by the
// supplier key alone (at most 1001 hits, by supplier part number). bothKeys tells which ran.
QList<MatchHit> SearchDuplicates(db::Database& db, const PartKeys& keys, bool* bothKeys = nullptr);
// The search with a caller's condition: at most 1001 supplier records, by supplier part number, each
// with the line of a SPIR that uses it.
QList<MatchHit> RequeryDuplicates(db::Database& db, const MatchCondition& condition);

// The SPIR line chosen for a listed part: the only line of the part, or the one of the window's SPIR,
// or the one whose supplier record is spareSupplId + 1; none (spirId 0) otherwise.
struct MatchSpirLine {
    qint32 spirId = 0;
    QString purchaseOrder;
};
MatchSpirLine ChooseSpirLine(db::Database& db, qint32 sparePartId, qint32 windowSpirId, qint32 spareSupplId);
// The line a hit is shown with: the SPIR its supplier record is bound to, else the line chosen as above.
MatchSpirLine HitSpirLine(db::Database& db, const MatchHit& hit, qint32 windowSpirId);

// The article mask of the defaults ("###############" without a row).
QString MatchArticleMask(db::Database& db);

// Clears the duplicate flag of the SPIR's line of the part and returns the line's image key after it
// ("SPAREPART" when the line is not stored).
QString ClearDuplicateFlag(db::Database& db, qint32 spirId, qint32 sparePartId);

} // namespace quorvel
