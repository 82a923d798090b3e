#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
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

// A line of a SPIR whose part's pieces could not be counted, and why ("A use without parts per unit").
struct UncountedPart {
    qint32 sparePartId = 0;
    QVariant itemNo; // the line's item number
    QString description;
    QString reason;
};

// The pieces of each part used on the SPIR's equipment, counted as GetSparePartUnits counts one part,
// with the SPIR's equipment and uses read once. A part whose count fails has no total; when it has a
// line in the SPIR, that line is listed among the uncounted, in the order of the item numbers. Shows
// nothing.
struct SpirTotalUnits {
    QHash<qint32, qint32> totals;
    QList<UncountedPart> uncounted;
};
SpirTotalUnits CountSpirTotalUnits(qint32 spirId);

// Stores the total units of every line of the SPIR whose part is used on its equipment. The lines
// whose count fails keep their stored total and are returned; nothing is shown.
QList<UncountedPart> UpdateSpirTotalUnits(qint32 spirId);

// The one message about the lines whose totals could not be counted: how many, then each reason with
// its parts ("    Item 007 - Seal"), ten parts at the most; a longer list ends with how many more and
// `whereListed` (" The import log lists them all.").
QString UncountedPartsMessage(const QList<UncountedPart>& parts, const QString& whereListed = QString());
// The same for a log, with every part.
QStringList UncountedPartsLog(const QList<UncountedPart>& parts);

} // namespace quorvel
