#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace quorvel::db {
class Database;
class Recordset;
class Workspace;
} // namespace quorvel::db

// What the overview's detail panel writes: each save runs every statement in one transaction of the
// workspace and throws db::Error, with nothing written, when the database refuses one of them.
namespace quorvel {

// A typed whole number: optional blanks around optional sign and digits, within 32 bits.
std::optional<qint32> WholeNumber(const QString& text);

// The client project and operating company of the shown node's SPIR (HistSpir).
struct ProjectFrameInput {
    QString projectName;
    QString operatingCompany;
};

struct SpirPanelInput {
    qint32 supplierId = 0; // COMPANYID of the selected supplier; 0 when none is selected
    QString focalPoint;
    QString supplierRef;
    QString description;
    QString remarks;
    QString purchaseOrder;
    QString plant;   // written only when not empty
    QString plantNo; // written only when not empty
};

// One row of the unit grid: the unit id as the grid holds it ("0" or empty for a row not stored).
struct UnitGridRow {
    QString serialId;
    QString serialNumber;
    QString tagNumber;
    QString operatorEquipNumber;
};

struct EquipmentPanelInput {
    QString numberOfUnits; // as shown; not a whole number of 0 or more: the number of unit rows
    int unitRows = 0;
    QString model;
    QString type;
    QString documentName;
    QString objectType;
    bool bulk = false;
    qint32 manufacturerId = 0; // COMPANYID of the selected manufacturer; 0 leaves the stored one
    QList<UnitGridRow> units;
};

struct SparePartLineInput {
    QString partsPerUnit; // a whole number
    QString drawNo;
    QString posNo;
    QString urlTechSpec;
    QString urlManufDraw;
    QString urlTechManual;
    QString materialGroup; // "code - description"; empty leaves the part's material group
    QString manufacturer;  // the original manufacturer's name; empty leaves it
};

// The HistSpir row of the SPIR: made (dated today) when the SPIR has none, else every row updated.
// Each save raises 3021, with nothing written, when the record it writes or its SPIR is gone.
void SaveProjectFrame(db::Database& database, db::Workspace& workspace, qint32 spirId,
                      const ProjectFrameInput& project);
void SaveSpirPanel(db::Database& database, db::Workspace& workspace, qint32 spirId, const ProjectFrameInput& project,
                   const SpirPanelInput& input);
void SaveEquipmentPanel(db::Database& database, db::Workspace& workspace, qint32 spirId, qint32 equipId,
                        const ProjectFrameInput& project, const EquipmentPanelInput& input);
void SaveSparePartLine(db::Database& database, db::Workspace& workspace, qint32 spirId, qint32 lineId,
                       const ProjectFrameInput& project, const SparePartLineInput& input);

// The material group code of a combo entry "code - description"; empty when the text has no "-".
QString MaterialGroupCode(const QString& entry);

// Stores the number of units of an equipment when it differs from the stored one (a Null stays).
// Returns true when it wrote.
bool RepairNumberUnits(db::Database& database, db::Workspace& workspace, qint32 equipId, qint32 units);

// Writes serial number, tag number and functional location of stored units, in one transaction.
void UpdateUnits(db::Database& database, db::Workspace& workspace, const QList<UnitGridRow>& units);

// Stores the unit grid's new unit of a main equipment with the units of every sub-equipment below it
// and the equipment's number of units (the units now stored), in one transaction. Returns the new
// unit's id; none, with nothing stored, when the equipment is gone.
std::optional<qint32> StoreNewUnit(db::Database& database, db::Workspace& workspace, qint32 equipId,
                                   const UnitGridRow& unit);

// ---- What the detail panels read ----

// The stored contact of a SPIR's supplier; nullopt when the row is gone.
std::optional<QString> SpirFocalPoint(db::Database& database, qint32 spirId);
// The client project and operating company shown above a SPIR's panels: its HistSpir row's, or the
// project's when that row names none. nullopt when the SPIR has no HistSpir row.
std::optional<ProjectFrameInput> ProjectTextsOfSpir(db::Database& database, qint32 spirId);
// The rows the panels show, by id (SELECT *): empty when gone.
db::Recordset SpirRecord(db::Database& database, qint32 spirId);
db::Recordset EquipmentRecord(db::Database& database, qint32 equipId);
db::Recordset SparePartLineRecord(db::Database& database, qint32 lineId);
db::Recordset SparePartRecord(db::Database& database, const QVariant& partId);
db::Recordset SpareSupplierRecord(db::Database& database, const QVariant& supplierId);

struct SpirPlantTexts {
    QString plant;
    QString plantNo;
};
std::optional<SpirPlantTexts> SpirPlant(db::Database& database, qint32 spirId);
std::optional<QString> ObjectTypeText(db::Database& database, const QVariant& objectType);
// The units of an equipment: SerialID, SerialNumber, TAGNumber, OperatorEquipNumber and the tag of the
// parent unit, ordered by tag number and then by the parent's tag.
db::Recordset EquipmentUnits(db::Database& database, qint32 equipId);
// The SPIR's own supplier record (SpirSpare.SupplierID) of a spare-part line's part.
std::optional<QVariant> LineSupplierId(db::Database& database, qint32 lineId);

// The captions of the two user-defined part fields (DEFAULTS); nullopt without a DEFAULTS row.
struct UserDefLabels {
    QString first;
    QString second;
};
std::optional<UserDefLabels> UserDefinedLabels(db::Database& database);

// What the overview's commands read and clear.

// Runs one delete of the cascade (a SPIR, an equipment, a spare part) in one transaction of the
// workspace: committed when it returns true, rolled back when it returns false (it has reported its
// failure) or raises db::Error, which goes on to the caller.
bool RunCascadeDelete(db::Workspace& workspace, const std::function<bool()>& cascade);

// True when a project is stored.
bool AnyProjectStored(db::Database& database);

// The description of a SPIR (Null read as ""); none when the SPIR is not stored.
std::optional<QString> SpirDescription(db::Database& database, qint32 spirId);

// True when the SPIR has its project information (a HistSpir row).
bool SpirHasHistory(db::Database& database, qint32 spirId);

// The project information of a SPIR: its references, and its HistSpir row when it has one (Null fields
// stay Null) with the description of its currency when the currency is stored.
struct SpirHistoryInfo {
    QVariant date;
    QVariant oldRevision;
    QVariant currency;
    std::optional<QString> currencyDescription;
    QVariant exchangeRate;
    QVariant priceAdjustment;
    QVariant remark;
};
struct SpirProjectInfo {
    QString supplierRef;
    QString description;
    QVariant purchaseOrder;
    std::optional<SpirHistoryInfo> history;
};
// None when the SPIR is not stored.
std::optional<SpirProjectInfo> ReadSpirProjectInfo(db::Database& database, qint32 spirId);

// A spare-part line: the part it uses and the equipment it lies on.
struct StoredSparePartLine {
    qint32 sparePartId = 0;
    qint32 equipId = 0;
};
std::optional<StoredSparePartLine> ReadSparePartLine(db::Database& database, qint32 lineId);

// The SPIR of the equipment a spare-part line lies on; none when the line or its equipment is not stored.
std::optional<qint32> SpirOfSparePartLine(db::Database& database, qint32 lineId);

// The description of a spare part (Null read as ""); none when the part is not stored.
std::optional<QString> SparePartDescription(db::Database& database, qint32 sparePartId);

// The uses of a spare part on the equipment of a SPIR, counted up to 2.
int PartUsesInSpir(db::Database& database, qint32 sparePartId, qint32 spirId);

// True when deleting an equipment of the SPIR may call for a new advice: a part that the SPIR's lines
// hold is used on an equipment of the SPIR.
bool EquipmentDeleteTouchesAdvice(db::Database& database, qint32 spirId);

inline const QString UpdateFailedMessage =
    QStringLiteral("An error ocurred while updating the database, please try again");
inline const QString EquipmentDeletedMessage = QStringLiteral("Equipment has been deleted, please try again");

} // namespace quorvel
