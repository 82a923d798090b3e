#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace quorvel::db {
class Database;
class Workspace;
} // namespace quorvel::db

namespace quorvel {

// Creates under each of the new units `newUnitIds` of equipment `equipId` the units of every
// sub-equipment below it, at every depth: NumberUnits units per parent unit, serial and tag "-" for a
// bulk item, else an empty serial and `parentTag` as tag. Runs in the caller's transaction; a refused
// statement throws db::Error for the caller to roll back.
void ToevoegenSerial(db::Database& database, qint32 equipId, const QList<qint32>& newUnitIds, const QString& parentTag);

// Stores the number of units of an equipment. Runs in the caller's transaction, if any.
void SetNumberOfUnits(db::Database& database, qint32 equipId, qint32 units);

// Deletes the units `unitIds` and every unit that hangs below them. Runs in the caller's transaction.
void VerwijderenSerials(db::Database& database, const QList<qint32>& unitIds);

// The store of the unit number dialog: updates the serial and tag of unit `serialId` when it is stored,
// otherwise adds a unit (trimmed texts) to equipment `equipId`, with the units of its sub-equipment below
// it, and raises its NumberUnits by one. One transaction of its own; throws db::Error with nothing
// written when the database refuses a statement.
void StoreSerial(db::Database& database, db::Workspace& workspace, qint32 equipId, qint32 serialId,
                 const QString& serial, const QString& tag);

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
// least one unit was added NumberUnits goes up by one. Throws db::Error with nothing written.
void StoreSubUnits(db::Database& database, db::Workspace& workspace, qint32 equipId, const QList<SubUnitRow>& rows);

// Deletes units of sub-equipment `equipId` with everything below them and lowers its NumberUnits by one,
// in one transaction. Throws db::Error with nothing written.
void DeleteSubUnits(db::Database& database, db::Workspace& workspace, qint32 equipId, const QList<qint32>& unitIds);

// The number of units of the parent equipment of sub-equipment `equipId`: the product of the NumberUnits
// of every equipment above it up to the main equipment. Raises 3021 when an equipment is missing.
qint32 CountParentUnits(db::Database& database, qint32 equipId);

// A bulk sub-equipment gains one unit ("-", "-") under every unit of its parent equipment, each with the
// units of its own sub-equipment, and NumberUnits goes up by one; one transaction, throws db::Error.
void AddBulkUnits(db::Database& database, db::Workspace& workspace, qint32 equipId, qint32 parentEquipId);

// A bulk sub-equipment loses its last unit under every parent unit, with everything below it; NumberUnits
// goes down by one unless it is 0. One transaction; throws db::Error with nothing deleted.
void DeleteBulkUnits(db::Database& database, db::Workspace& workspace, qint32 equipId);

// The first sub-equipment of `equipId` (by id), 0 when it has none.
qint32 FirstSubEquipment(db::Database& database, qint32 equipId);

// A stored unit's serial and tag number (Null read as "") and the equipment it belongs to.
struct StoredUnit {
    qint32 equipId = 0;
    QString serial;
    QString tag;
};
std::optional<StoredUnit> ReadUnit(db::Database& database, qint32 serialId);

// Writes the serial and tag number of unit `serialId`.
void WriteUnitSerialTag(db::Database& database, qint32 serialId, const QString& serial, const QString& tag);

// Sets the bulk indicator of equipment `equipId` from its units and returns it: bulk when a unit has a
// serial or tag number of fewer than three characters (a missing one does not count) or when two units
// share a serial number (missing serial numbers count as one shared value).
bool RecomputeBulkIndicator(db::Database& database, qint32 equipId);

} // namespace quorvel
