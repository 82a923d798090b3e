#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quorvel::db {
class Database;
class Recordset;
} // namespace quorvel::db

namespace quorvel {

// The SPIRs of the project (SPIRID, PURCHASEORDER, SUPPLREF, SPIRDESCRIP), by purchase order.
db::Recordset OpenProjectSpirs(db::Database& database, const QString& projectCode);

// One row per unit of every equipment of the SPIRs, under the serial and tag number workbook's eight
// headers: "SupplRef - SPIRDescrip", model, type, unit key, serial, tag, functional location and the
// parent unit's tag; ordered by purchase order and description, model, type, serial, tag, parent tag.
db::Recordset OpenSerialTagUnits(db::Database& database, const QList<qint32>& spirIds);

// The tag number and functional location of a unit (Null read as ""); none when the unit is not stored.
struct StoredUnitLocation {
    QString tag;
    QString location;
};
std::optional<StoredUnitLocation> ReadUnitLocation(db::Database& database, qint32 serialId);
// Writes the tag number and functional location of the unit; its serial number stays.
void WriteUnitTagLocation(db::Database& database, qint32 serialId, const QString& tag, const QString& location);

} // namespace quorvel
