/*
 * Replaces one unit-of-measure code by another in the tables Defaults, SparePart and
 * Temp_Report_2.
 */
#include "tables/Tables.h"

#include "platform/db/Database.h"

namespace quorvel {

void UpdateUoM(db::Database& db, const QString& description, const QString& oldCode, const QString& newCode)
{
    Q_UNUSED(description);
    // Bound by position: the new code fills SET, the old one WHERE.
    const QVariantList codes{newCode, oldCode};
    db.execute(QStringLiteral("UPDATE Defaults SET UnitOfMeasure = ? WHERE UnitOfMeasure = ?"), codes);
    db.execute(QStringLiteral("UPDATE SparePart SET Measure = ?  WHERE Measure = ?"), codes);
    db.execute(QStringLiteral("UPDATE Temp_Report_2 SET UOM = ?  WHERE UOM = ?"), codes);
}

} // namespace quorvel
