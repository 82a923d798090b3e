#pragma once

#include "spareparts/SpareParts.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel {

enum class SparePartControl;

namespace db {
class Database;
class Workspace;
} // namespace db

// ---- Searching the catalogue -------------------------------------------------------------------

// Which of the two list windows searches: the spare-part list shows catalogue supplier records only
// (at most 601), the manage list every supplier record of the matching parts with its SPIR's order.
enum class SpareListKind { SpareList, Manage };

// The find fields as typed. Each filled field matches its column as a prefix; "*", "?", "#" and
// "[...]" in the text are the engine's wildcards, every other character ("%", "_", quotes) stands for
// itself.
struct SpareSearchCriteria {
    QString partNumber = {};
    QString description = {};
    QString originalPartNumber = {};
    QString manufacturer = {};
    QString supplier = {};
    QString articleNumber = {}; // manage list only: counts as filled, matches nothing

    bool isEmpty(SpareListKind kind) const;
};

// The condition part of a search: the WHERE text with its parameters, and the list column the new list
// is sorted on (that of the last filled field, -1 when none is filled).
struct SpareSearchConditions {
    QString where;
    QVariantList params;
    int sortColumn = -1;
};
SpareSearchConditions BuildSpareSearchConditions(SpareListKind kind, const SpareSearchCriteria& criteria);

// One supplier record found.
struct SpareListRow {
    QString companyName;
    qint32 sparePartId = 0;
    QString articleNumber; // laid into the article mask
    qint32 spareSupplId = 0;
    QString supplOrderNumb;
    QString spareDescr;
    QString manufactOrderNo;
    QString manufact;
    qint32 supplSpirId = 0;
    QString iconKey;
    // Spare list: the SupplRef of the record's SPIR; manage list: its purchase order ("" for Null).
    QString spirReference;
    bool spirFound = false;
};

// The most rows the spare-part list shows; more found gives the message to narrow the search.
inline constexpr int SpareListLimit = 600;
// The manage list asks whether to go on when it reaches this many rows.
inline constexpr int ManageListQuestionAt = 1000;

// The statement of a search with the given conditions.
QString SpareSearchSql(SpareListKind kind, const QString& where, bool showSupplRef);

// Runs the search: the spare-part list at most SpareListLimit + 1 rows, in part-number order. With
// showSupplRef the spare-part list also lists SPIR-bound records.
std::vector<SpareListRow> SearchSpareParts(db::Database& database, SpareListKind kind,
                                           const SpareSearchCriteria& criteria, bool showSupplRef = false);

// Empties the work table of the search result.
void ClearSearchResult(db::Database& database);
// Empties the work table and writes the first count rows (all for -1) into it, as they are, in one
// transaction; the manage list also writes the purchase order (" " when the record has no SPIR).
void WriteSearchResult(db::Workspace& workspace, SpareListKind kind, const std::vector<SpareListRow>& rows,
                       int count = -1);

// The clean keys shown in the hidden columns.
QString CleanKey(const QString& text);

// ---- Checking and saving a part ------------------------------------------------------------------

// How the editor was opened: a new part (New, Copy), an edit from the spare-part list, from the
// overview (price locked) or from the manage list (price locked, no duplicate check).
enum class SparePartMode : int { Edit = 0, New = 1, EditFromOverview = 4, EditFromManage = 10 };

// The editor's fields.
struct SparePartInput {
    SparePartMode mode = SparePartMode::New;
    QString sparePartId = QStringLiteral("0");  // txtSparePartID
    QString spareSupplId = QStringLiteral("0"); // txtSpareSuppl
    QString equipManuName;                      // cmbSPEquipManuName
    qint32 companyId = 0;                       // its item data (0 when no entry is chosen)
    QString equipManuPartNo;
    QString origManuf;
    QString origPartNo;
    QString description = {};
    QString unitOfMeasure;
    QString unitPrice; // as typed, in the user's locale
    QString currency;
    QString deliveryTime; // digits
    QString leadTimeType; // "Weeks", "Months", "Days"
    QString supplDate;    // the last price update, in the user's short date form
    QString dimension;
    QString material;
    QString hazardous;
    QString shelfLife;
    QString userDef1;
    QString userDef2;
};

// The controls a failed check names, for the focus.
enum class SparePartField {
    None,
    DeliveryTime,
    Currency,
    UnitPrice,
    UnitOfMeasure,
    Description,
    OrigManuf,
    OrigPartNo,
    EquipManuName,
    EquipManuPartNo,
};

struct SparePartCheck {
    QStringList problems; // in the order the message lists them (the last found first)
    SparePartField focus = SparePartField::None;
    bool ok() const { return problems.isEmpty(); }
    // "The following field(s) are required or incorrect: " with the problems, each on its own line.
    QString message() const;
};

inline const QString FieldsRequiredLead = QStringLiteral("The following field(s) are required or incorrect: ");

// The checks of the editor's OK; the duplicate checks compare the part numbers without regard to case.
SparePartCheck CheckSparePart(db::Database& database, const SparePartInput& input);

// Stores the part in one transaction: a new part with its catalogue supplier record (mode New), or the
// part, the supplier part number and company of all its supplier records and, in mode Edit, the price
// data of the edited record. A new original-manufacturer name is registered. Typed prices and dates
// are read in the user's locale. Ids of a new part come from the counters first. Raises the engine's
// error after rolling back; returns false when a counter gave no id (it has said so).
bool SaveSparePart(db::Database& database, db::Workspace& workspace, const SparePartInput& input);

// A date text in the user's short date form as a date; Null for an empty text. Raises 13 for a text
// that is no date.
QVariant ParseUserDate(const QString& text);

// What a new part starts with: the installation's supplier company (when it names a stored company
// with a name) and its unit of measure (when DEFAULTS has a row; Null when the row holds none).
struct NewPartDefaults {
    QString companyName;
    bool hasCompany = false;
    bool hasDefaults = false;
    QVariant unitOfMeasure;
};
NewPartDefaults ReadNewPartDefaults(db::Database& database);

// What the editor opens with: the installation's currency (Null when none) and whether the first
// user-defined field has a label; none without a DEFAULTS row.
struct EditorDefaults {
    QVariant currency;
    bool extraInfo = false;
};
std::optional<EditorDefaults> ReadEditorDefaults(db::Database& database);

// The fields the manage list's Copy puts on the editor, in order, read from the part, DEFAULTS and the
// supplier record (whose fields are left out when it does not exist). Empty when the part does not
// exist. The price is not copied.
std::vector<std::pair<SparePartControl, QString>> ManageCopyFields(db::Database& database, qint32 sparePartId,
                                                                   qint32 spareSupplId);

// ---- Adding a catalogue part to an equipment --------------------------------------------------

// The drawing number and addresses of the part line added last; none when there is no line.
struct LastLineTexts {
    QVariant drawNo;
    QVariant urlManufDraw;
    QVariant urlTechManual;
    QVariant urlTechSpec;
};
std::optional<LastLineTexts> ReadLastLineTexts(db::Database& database);

// The refusal of adding the chosen record of a part to an equipment (empty: it may be added).
QString AddToEquipmentRefusal(db::Database& database, qint32 equipmentId, qint32 sparePartId, qint32 rowSupplSpirId);
// The manage list's refusal: it compares the SPIR's own supplier record with the chosen one.
QString ManageAddToEquipmentRefusal(db::Database& database, qint32 equipmentId, qint32 sparePartId,
                                    qint32 rowSpareSupplId);

inline const QString AlreadyOnEquipmentMessage =
    QStringLiteral("This spare part is already part of the selected Equipment");
inline const QString SuppliedBySupplierMessage =
    QStringLiteral("This spare part is already supplied for the selected SPIR by supplier : ");
inline const QString SuppliedByAnotherMessage =
    QStringLiteral("This spare part is already supplied for the selected SPIR by another supplier.");

struct AddToEquipmentInput {
    qint32 equipmentId = 0;
    qint32 sparePartId = 0;
    qint32 spareSupplId = 0;
    QString partsPerUnit;
    QString drawNo;
    QString posNo;
    QString urlTechSpec;
    QString urlManufDraw;
    QString urlTechManual;
};

enum class AddToEquipmentResult { Added, SupplierRecordMissing };

// Writes the part's line on the equipment and, when the SPIR does not hold the part yet, the SPIR's copy
// of the chosen supplier record and the SPIR's line with its next item number, in one transaction.
// Raises the engine's error after rolling everything back: 3021 when the equipment or its SPIR is gone.
AddToEquipmentResult AddPartToEquipment(db::Database& database, db::Workspace& workspace,
                                        const AddToEquipmentInput& input);

// The new line of the part on the equipment (0 when none).
qint32 LineOfPartOnEquipment(db::Database& database, qint32 equipmentId, qint32 sparePartId);

// The problems of the add's fields, in check order: "Number of parts per unit", "Draw number",
// "Pos number".
QStringList AddToEquipmentProblems(const AddToEquipmentInput& input);

// ---- Deleting catalogue parts -----------------------------------------------------------------

inline const QString PartOfSpirMessage = QStringLiteral("You cannot delete a spare part that is part of a SPIR");

// True when an equipment line or a SPIR line refers to the part or to the supplier record.
bool SparePartInUse(db::Database& database, qint32 sparePartId, qint32 spareSupplId);

// Deletes the supplier record and, when it was the part's only one, the part, in one transaction.
void DeleteCatalogueRecord(db::Database& database, db::Workspace& workspace, qint32 sparePartId, qint32 spareSupplId);

} // namespace quorvel
