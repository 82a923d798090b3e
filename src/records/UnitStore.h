#pragma once

#include "records/Records.h"

#include <QList>
#include <QString>
#include <optional>

namespace quorvel::db {
class Database;
class Workspace;
} // namespace quorvel::db

namespace quorvel {

// Deletes the units `unitIds` and every unit that hangs below them. Runs in the caller's transaction.
void VerwijderenSerials(db::Database& database, const QList<qint32>& unitIds);

// The numbers of one listed unit as the correction list writes them back.
struct UnitNumbers {
    qint32 serialId = 0; // 0: not stored yet, nothing to write
    QString serial;
    QString tag;
    QString location; // OperatorEquipNumber
};

// Writes the serial, tag and functional location of every listed unit, in one transaction of its own;
// throws db::Error with nothing written when the database refuses a statement.
void UpdateUnitNumbers(db::Database& database, db::Workspace& workspace, const QList<UnitNumbers>& units);

// The units of equipment `equipId` with the tag of the unit they hang under, by parent tag and serial.
struct ListedUnit {
    qint32 serialId = 0;
    QString serial;
    QString tag;
    QString location;
    QString parentTag;
};
QList<ListedUnit> ReadUnitsWithParentTag(db::Database& database, qint32 equipId);

// The parent units under which equipment `equipId` has units: id and tag of each parent unit.
struct ParentUnit {
    qint32 serialId = 0;
    QString tag;
};
QList<ParentUnit> ReadParentUnits(db::Database& database, qint32 equipId);

// A row of the sub-equipment units dialog: a listed unit to update (serialId not 0) or a new unit to add
// under parent unit `parentId` (serialId 0).
struct SubUnitRow {
    qint32 serialId = 0;
    QString serial;
    QString tag;
    QString location;
    qint32 parentId = 0;
};

// Stores the rows of the units dialog of sub-equipment `equipId` in one transaction: listed units get
// their numbers, new units are added with the units of their own sub-equipment below them, and when at
// least one unit was added NumberUnits goes up by one. Throws db::Error with nothing written, 3021 when
// the equipment or a parent unit of a new unit is gone.
void StoreSubUnits(db::Database& database, db::Workspace& workspace, qint32 equipId, const QList<SubUnitRow>& rows);

// The number of units of the parent equipment of sub-equipment `equipId`: the product of the NumberUnits
// of every equipment above it up to the main equipment. Raises 3021 when an equipment is missing.
qint32 CountParentUnits(db::Database& database, qint32 equipId);

// A bulk sub-equipment gains one unit ("-", "-") under every unit of its parent equipment, each with the
// units of its own sub-equipment, and NumberUnits goes up by one; one transaction, throws db::Error
// (3021 when the equipment or its parent equipment is gone).
void AddBulkUnits(db::Database& database, db::Workspace& workspace, qint32 equipId, qint32 parentEquipId);

// A bulk sub-equipment loses its last unit under every parent unit, with everything below it; NumberUnits
// goes down by one unless it is 0. One transaction; throws db::Error with nothing deleted.
void DeleteBulkUnits(db::Database& database, db::Workspace& workspace, qint32 equipId);

} // namespace quorvel
