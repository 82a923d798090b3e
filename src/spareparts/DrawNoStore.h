#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace quorvel::db {
class Database;
class Workspace;
} // namespace quorvel::db

// The statements behind the change of a drawing number on the spare-part lines of a SPIR or of one
// equipment.
namespace quorvel {

// A look-up of spare-part lines: its statement and the values bound to it.
struct DrawNoLookUp {
    QString sql;
    QVariantList params;
};

// The look-up of the lines (SpareSpirEquipID) of SPIR spirId whose drawing number equals drawNo.
DrawNoLookUp GetSpirDrawNoParts(qint32 spirId, const QString& drawNo);
// The same for the lines of equipment equipId of SPIR spirId.
DrawNoLookUp GetEquipDrawNoParts(qint32 spirId, qint32 equipId, const QString& drawNo);

// The line ids a look-up finds, in stored order.
QList<qint32> DrawNoLines(db::Database& database, const DrawNoLookUp& lookUp);

// Gives one line the drawing number in a transaction of its own; a refused update is rolled back
// and raises.
void UpdateLineDrawNo(db::Workspace& workspace, qint32 lineId, const QString& drawNo);

} // namespace quorvel
