#pragma once

#include "records/Records.h"
#include "records/UnitStore.h"

#include <QList>
#include <QString>
#include <optional>

namespace quorvel::db {
class Database;
class Workspace;
} // namespace quorvel::db

namespace quorvel {

// The required fields of the equipment window, in the order the checks visit them.
enum class EquipmentField { NumberOfUnits, Type, Model, Manufacturer };

struct EquipmentFieldFaults {
    QString text;                  // the failing names, last check first, one per line
    QList<EquipmentField> failing; // in check order: the last one takes the focus
    bool ok() const { return failing.isEmpty(); }
};

EquipmentFieldFaults CheckEquipmentFields(const QString& numberOfUnits, const QString& type, const QString& model,
                                          const QString& manufacturer);
QString EquipmentFaultMessage(const EquipmentFieldFaults& faults);

// The SPIR's equipment supplier (EquipmSuppl); none when the SPIR is not stored or names none.
std::optional<qint32> SpirEquipmentSupplier(db::Database& database, qint32 spirId);

// An equipment of a SPIR as a list offers it.
struct EquipmentChoice {
    qint32 id = 0;
    QString model;
    QString type;
};
// The equipment of a SPIR, main and sub-equipment, by model.
QList<EquipmentChoice> EquipmentChoices(db::Database& database, qint32 spirId);

// What the equipment window's selection area lists: every SPIR in stored order, and the equipment of each
// SPIR in stored order, SPIR by SPIR ("model - type").
struct SelectionEntry {
    qint32 id = 0;
    QString text;
};
struct EquipmentSelection {
    QList<SelectionEntry> spirs;
    QList<SelectionEntry> equipment;
};
EquipmentSelection ReadEquipmentSelection(db::Database& database);

// The revision (empty when Null) and supplier reference of a SPIR; none when the SPIR is not stored.
struct SpirInfo {
    QString revision;
    QString supplierRef;
};
std::optional<SpirInfo> ReadSpirInfo(db::Database& database, qint32 spirId);

// The order reference of the first equipment whose model and type a selection-area text ("model - type")
// names; none for a text without " - " or when no equipment matches.
std::optional<QString> OrderRefOfSelection(db::Database& database, const QString& selectionText);

// Where a new equipment goes, from the tree key it was opened for: "S" + SPIRID gives main equipment of
// that SPIR, "E" + SPIREQUIPID sub-equipment in the SPIR of that parent equipment. None for any other
// key (a spare-part line's "A" key too) and for one that names no stored SPIR or equipment.
struct EquipmentPlace {
    qint32 spirId = 0;
    qint32 parentEquipId = 0; // 0 for main equipment
};
std::optional<EquipmentPlace> PlaceOfNewEquipment(db::Database& database, const QString& parentpart);

// One unit of an equipment as the units grid holds it.
struct UnitRow {
    QString serialNumber;
    QString tagNumber;
    QString operatorEquipNumber; // for sub-equipment the parent unit's tag, unless edited
};

// The units of a parent equipment that sub-equipment units hang under, in the one order that the grid
// layout and the save share (ascending SerialID).
QList<ParentUnit> ParentUnits(db::Database& database, qint32 parentEquipId);

// The rows of the units grid for a new equipment: main equipment gets `count` rows, sub-equipment `count`
// rows per unit of its parent, each with its parent's tag in the location column. The defaults enter the
// cells with a leading blank, as typed defaults do.
QList<UnitRow> LayoutUnitRows(const QList<ParentUnit>& parentUnits, bool subEquipment, int count,
                              const QString& defaultSerial, const QString& defaultTag);

struct NewEquipment {
    qint32 spirId = 0;
    qint32 parentEquipId = 0; // 0 for main equipment (it becomes its own parent)
    QString numberOfUnits;    // as typed: the number of units, per parent unit for sub-equipment
    QString model;
    QString type;
    QString documentName;
    QString objectType;
    qint32 manufacturerId = 0;
    bool bulk = false;
    QString bulkSerial; // every unit's serial and tag of a bulk item
    QString bulkTag;
    QList<UnitRow> units; // grid rows 1..N of a non-bulk item
};

// Stores the equipment with its units in one transaction of the workspace under the id `equipId`.
// Throws db::Error when a statement is refused, the grid lacks a row, or the SPIR or the parent
// equipment is gone (3021); nothing of the equipment then remains. An id of 0 or below writes nothing
// and returns false.
bool InsertEquipment(db::Database& database, db::Workspace& workspace, qint32 equipId, const NewEquipment& equipment);

inline const QString EquipmentWriteFailedMessage =
    QStringLiteral("An error ocurred while writing Equipment data to database, please try again");

} // namespace quorvel
