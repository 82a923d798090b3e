#pragma once

// What the records subsystem offers the other subsystems: the windows they open, the equipment and unit
// operations of the stores, the tag checks of the unit grids and the loaders of the spare-part window.
// Other subsystems include this header only.

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <optional>

class QWidget;

namespace quorvel {

namespace db {
class Database;
class Recordset;
class Workspace;
} // namespace db

namespace ui {
class FlexGrid;
}

class mdiEquipment;

// --- Windows ---

// Opens the equipment window for the tree key "S" + SPIRID (main equipment of that SPIR) or
// "E" + SPIREQUIPID (sub-equipment of that equipment), and puts the focus in the model box when a
// manufacturer is shown, else in the manufacturer list. An open equipment window is only brought
// forward: its parent stays what it was. Returns the window.
mdiEquipment* OpenEquipmentWindow(const QString& parentpart);

// The overview's Copy SPIR command: brings a loaded copy window forward, otherwise opens one for the
// node key (the selected node's key, letter included).
void OpenCopySPIR(const QString& key);

// The overview's Copy Equipment command: brings a loaded copy window forward; otherwise opens one for the
// equipment selected in the overview, or says that an equipment must be selected.
void OpenCopyEquipment();

// The unit-number dialog (mdiEquipNumbers) on a row of a unit grid, shown modally; serialId is the stored
// unit's SerialID (0 for none).
void ShowUnitNumbers(QWidget* parent, ui::FlexGrid* grid, int row, qint32 serialId);

// --- Equipment ---

// An equipment's model or type as every window stores and compares it: a "|" read as a blank, then
// trimmed.
QString EquipmentText(const QString& text);

// True when the SPIR already holds an equipment with this model and type, other than excludeEquipId,
// compared as the saves store them (EquipmentText; letter case aside).
bool EquipmentModelTypeExists(db::Database& database, qint32 spirId, const QString& model, const QString& type,
                              qint32 excludeEquipId = 0);

// The SPIR an equipment belongs to; none when the equipment is not stored.
std::optional<qint32> SpirOfEquipment(db::Database& database, qint32 equipId);

// An equipment as the windows that name it read it (Null texts read as "").
struct StoredEquipment {
    qint32 spirId = 0;
    qint32 parentEquipId = 0; // the equipment itself for main equipment
    QString model;
    QString type;
};
std::optional<StoredEquipment> ReadEquipment(db::Database& database, qint32 equipId);

// True when an equipment of the SPIR has no units and no equipment order reference: such a SPIR takes
// no spare parts and no advice until its units are given.
bool SpirHasEquipmentWithoutUnits(db::Database& database, qint32 spirId);

// --- Units ---

// What the unit buttons need to know of the equipment shown in the overview.
struct UnitEquipment {
    qint32 id = 0;
    qint32 parentEquip = 0;
    qint32 numberUnits = 0;
    bool bulk = false;
    bool isMain() const { return parentEquip == id; }
};
std::optional<UnitEquipment> ReadUnitEquipment(db::Database& database, qint32 equipId);

// The "+" unit button on a sub-equipment selected in the overview: a bulk item gains a unit under every
// parent unit at once and the overview moves on to its first sub-equipment, if any; any other
// sub-equipment opens the units dialog to add.
void AddSubEquipmentUnit(const UnitEquipment& equipment);

// The "--" unit button on a sub-equipment selected in the overview: a bulk item loses a unit under every
// parent unit at once; any other opens the units dialog to delete. The overview shows the node again.
void DeleteSubEquipmentUnit(const UnitEquipment& equipment);

// Creates under each of the new units `newUnitIds` of equipment `equipId` the units of every
// sub-equipment below it, at every depth: NumberUnits units per parent unit, serial and tag "-" for a
// bulk item, else an empty serial and `parentTag` as tag. Runs in the caller's transaction; a refused
// statement throws db::Error for the caller to roll back.
void ToevoegenSerial(db::Database& database, qint32 equipId, const QList<qint32>& newUnitIds, const QString& parentTag);

// The first sub-equipment of `equipId` (by id), 0 when it has none.
qint32 FirstSubEquipment(db::Database& database, qint32 equipId);

// Stores the number of units of an equipment. Runs in the caller's transaction, if any.
void SetNumberOfUnits(db::Database& database, qint32 equipId, qint32 units);

// The store of the unit number dialog: updates the serial and tag of unit `serialId` when it is stored,
// otherwise adds a unit (trimmed texts) to equipment `equipId`, with the units of its sub-equipment below
// it, and raises its NumberUnits by one. One transaction of its own; throws db::Error with nothing
// written when the database refuses a statement or the equipment to add to is gone (3021).
void StoreSerial(db::Database& database, db::Workspace& workspace, qint32 equipId, qint32 serialId,
                 const QString& serial, const QString& tag);

// Deletes units of sub-equipment `equipId` with everything below them and lowers its NumberUnits by one,
// in one transaction. Throws db::Error with nothing written.
void DeleteSubUnits(db::Database& database, db::Workspace& workspace, qint32 equipId, const QList<qint32>& unitIds);

// A stored unit's serial and tag number (Null read as "") and the equipment it belongs to.
struct StoredUnit {
    qint32 equipId = 0;
    QString serial;
    QString tag;
};
std::optional<StoredUnit> ReadUnit(db::Database& database, qint32 serialId);

// Writes the serial and tag number of unit `serialId`. Unit texts are stored as every unit write stores
// them: a "|" as a blank (SqlStoredText).
void WriteUnitSerialTag(db::Database& database, qint32 serialId, const QString& serial, const QString& tag);

// Writes the serial, tag number and functional location of unit `serialId` as given. Runs in the
// caller's transaction, if any.
void WriteUnitNumbers(db::Database& database, qint32 serialId, const QString& serial, const QString& tag,
                      const QString& location);

// Adds a unit, under no parent unit, to equipment `equipId` with the texts as given and returns its id.
// Its sub-equipment gets no units (ToevoegenSerial does that). Runs in the caller's transaction, if any.
qint32 AddUnit(db::Database& database, qint32 equipId, const QString& serial, const QString& tag,
               const QString& location);

// Stores as the number of units of a main equipment the units stored for it; sub-equipment, whose number
// counts the units per parent unit, is left as it is. Runs in the caller's transaction, if any.
void CountMainEquipmentUnits(db::Database& database, qint32 equipId);

// Sets the bulk indicator of equipment `equipId` from its units and returns it: bulk when a unit has a
// serial or tag number of fewer than three characters (a missing one does not count) or when two units
// share a serial number (missing serial numbers count as one shared value).
bool RecomputeBulkIndicator(db::Database& database, qint32 equipId);

// --- Tag checks of the unit grids ---
// Row 0 is the header, rows 1 to Rows-1 the units, column 1 the serial number and column 2 the tag number.

// The message that the last unit of an equipment cannot be deleted.
void ShowLastSerialMessage();
// True when the overview's unit grid shows exactly one unit; the message that the last unit cannot be
// deleted has then been shown.
bool IsLastSerialRow(const ui::FlexGrid& grid);
// True when the overview's unit grid shows at least one unit.
bool HasSerialRows(const ui::FlexGrid& grid);

// Checks every tag number for its length and puts "-" into every blank serial cell. Invalid tags are
// listed in one message whose last line tells that the change is dropped (closingMode 1) or asks for a
// correction (closingMode 2). Leaves the grid's current cell on column 2 of the last row.
bool CheckTagNumbers(ui::FlexGrid& grid, int closingMode);

// Checks that no trimmed tag number of column tagColumn occurs twice (case counts). With duplicates and
// showList the correction list opens on the grid (the overview's unit grid) and its OK accepts them;
// otherwise "ERROR: " + messageText refuses them, or "WARNING: " + messageText lets the user accept
// them with OK. Puts the grid's current cell back where it was.
bool CheckDuplicateTags(ui::FlexGrid& grid, int tagColumn, const QString& messageText, bool isError, bool showList);

// --- Loaders of the spare-part window ---

// The controls of the spare-part window that the loaders fill.
enum class SparePartControl {
    txtSPDescription,
    cmbOrigManuf,
    txtSPOrgManuPartNo,
    cmbUnitOfMes,
    txtDimension,
    txtMaterial,
    txtHazardous,
    txtShelfLife,
    txtUserDef1,
    txtUserDef2,
    txtSPUnitPrice,
    txtSPEquipManuPartNo,
    cmbSPEquipManuName,
    txtSPDeliveryTime,
    cmbLeadTime,
    cmbCurrency,
    txtSupplDate,
};

// What the loaders need of the spare-part window: setting a control's text (a text box's text, a combo
// box's text) as a user's edit would, so that the control's own change handling runs.
class SparePartFieldsTarget {
public:
    virtual ~SparePartFieldsTarget() = default;
    virtual void setControlText(SparePartControl control, const QString& text) = 0;
};

// Puts the catalogue fields of spare part `sparePartId` on the window, trimmed: description, original
// manufacturer, its part number and unit of measure always; dimension, material, hazardous and shelf
// life only when they hold a text; the user-defined fields only when they hold a text and DEFAULTS gives
// their label. A Null among the fields set always shows as the empty text. A control left out keeps its text. Returns
// the part's recordset positioned on the part (at its end when the part does not exist, then nothing is set); none
// after an error, which has been shown ("number: description").
std::optional<db::Recordset> LoadSparePartFields(SparePartFieldsTarget& window, qint32 sparePartId);

// Puts the fields of the first supplier record the query selects on the window: price, delivery time,
// supplier part number, company name, currency and date (the user's short date form), each empty for Null,
// and the lead-time unit (unchanged when Null). Shows "Sparepart Supplier not found" when the query finds none.
void LoadSparePartSupplier(SparePartFieldsTarget& window, const QString& sql, const QVariantList& params = {});
// The same for the supplier record of this id.
void LoadSparePartSupplierRecord(SparePartFieldsTarget& window, qint32 spareSupplId);

inline const QString SparePartSupplierNotFoundMessage = QStringLiteral("Sparepart Supplier not found");

} // namespace quorvel
