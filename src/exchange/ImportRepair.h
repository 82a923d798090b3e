#pragma once

#include "app/SparePartUnits.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The units of an imported SPIR brought into a consistent state around the import's writes.
namespace quorvel {

struct EquipmentIdMap;
class SupplierImportStore;

namespace db {
class Database;
}

// Deletes every unit of every equipment of the SPIR (before an overwrite). Runs in the caller's
// transaction; a refused statement raises db::Error.
void VerwijderSerials(db::Database& database, qint32 spirId);

// Clears the file unit ids that an earlier import may have left on units. Run before an import
// writes units.
void ClearImportedUnitIds(db::Database& database);

// Recounts NumberUnits of every equipment of the SPIR from its units: the units, divided by the
// distinct parent units when they have any (half to even); then the total units of the SPIR's lines.
// Returns the lines whose totals could not be counted (shown by the caller). Raises on a refused
// statement; runs in the caller's transaction.
QList<UncountedPart> UpdateNumberOfUnits(db::Database& database, qint32 spirId);

// Turns the file parent unit ids of the SPIR's units into the ids of the units that carry them as file
// unit id; a parent no unit of the SPIR carries becomes Null. Then clears the SPIR's file unit ids.
void ResolveSerialParents(db::Database& database, qint32 spirId);

// For a file whose units carry no parents: hangs each parentless unit of every sub-equipment of the
// SPIR under the first unit of its parent equipment and a copy of it under each further unit, depth
// first from every main equipment. An equipment is visited once, so a cycle of parents ends.
void UpdateRelations(db::Database& database, qint32 spirId);
void UpdateEquipRelations(db::Database& database, qint32 equipId);

// The database equipment that a line of an exchange file names. Main equipment (its parent is itself)
// is the SPIR's first of the line's model and type; sub-equipment the one of them under the parent the
// map gives (an id is reserved for a parent whose lines come later). Equipment not found takes the id
// the map holds for it or a new one. Found equipment takes over an id reserved for it: what hangs under
// that id moves under it. The map learns the pairs.
struct ImportedEquipment {
    qint32 id = 0;
    qint32 parentId = 0;
    bool stored = false; // found among the SPIR's equipment
};
// What the lookups of a SPIR's lines found: while a run reads a SPIR's lines, only the rows it adds
// and the parents it moves change which equipment a lookup finds (its updates keep model, type, SPIR
// and parent), and both forget what was found.
class FoundEquipmentMemory {
public:
    void clear() { m_found.clear(); }

private:
    friend ImportedEquipment ResolveImportedEquipment(SupplierImportStore&, qint32, EquipmentIdMap&,
                                                      FoundEquipmentMemory&, qint32, qint32, const QString&,
                                                      const QString&);
    struct Found {
        qint32 id = 0;
        qint32 parentEquip = 0;
    };
    QHash<QString, Found> m_found;
};
ImportedEquipment ResolveImportedEquipment(SupplierImportStore& store, qint32 spirId, EquipmentIdMap& map,
                                           FoundEquipmentMemory& memory, qint32 fileEquipId, qint32 fileParentEquipId,
                                           const QString& model, const QString& type);

// A unit as an exchange file brings it: file unit ids of 0 are none (SupplierImportStore looks it up
// and adds it).
struct ImportedUnit {
    QString serialNumber;
    QString tagNumber;
    QString operatorEquipNumber;
    qint32 fileUnitId = 0;
    qint32 fileParentUnitId = 0;
};

// The units of bulk equipment carry no serial or tag number, so an import writes one for each line of
// the equipment that names the supplier part number and manufacturer of the equipment's first line.
// The marker holds the equipment, part number and manufacturer of that first line for the whole run.
class BulkUnitMarker {
public:
    // For every line before its unit is looked at. True when the line's unit is a bulk unit to write;
    // a line of other equipment only starts the marker when it is the run's first.
    bool addsBulkUnit(bool bulk, qint32 fileEquipId, const QString& supplierPartNo, const QString& manufacturer);

private:
    struct Line {
        qint32 fileEquipId = 0;
        QString supplierPartNo;
        QString manufacturer;
    };
    std::optional<Line> m_first;
};

} // namespace quorvel
