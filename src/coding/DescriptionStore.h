#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// The two modes of the description window: one row per spare-part line (its SPIR-specific
// description) or one row per equipment (its bill-of-material title).
enum class DescWindowMode { SparePartDescriptions = 1, BomTitles = 2 };

// The spare-part lines of a SPIR as (item number, stored description); none without lines.
std::optional<QList<QStringList>> ReadDescriptionRows(db::Database& db, qint32 spirId);
// The equipment of a SPIR in id order as (kind, stored title, ParentID, ChildID, SubChildID, SPIREQUIPID);
// none without equipment.
std::optional<QList<QStringList>> ReadBomTitleRows(db::Database& db, qint32 spirId);

// The project's options "Include Abbreviated Name" and "Descriptions in Capitals".
struct DescriptionOptions {
    bool abbreviatedName = false;
    bool capitals = false;
};
std::optional<DescriptionOptions> ReadDescriptionOptions(db::Database& db, const QString& projectCode);
void SaveDescriptionOptions(db::Database& db, const QString& projectCode, const DescriptionOptions& options);

// Stores one row's text as typed, in a transaction of its own: the description of the SPIR's line with
// this item number, or the title of the SPIR's equipment with this id. A failure rolls back and raises.
void SaveDescriptionText(db::Database& db, db::Workspace& wsp, DescWindowMode mode, qint32 spirId, const QString& key,
                         const QString& text);

// The three spare-part composing buttons.
enum class SparePress { Description, SubSupplier, Manufacturer };

// What a spare-part press reads per line: its item number, the value it appends and (for the
// sub-supplier press) the bare part number.
struct PressRecord {
    QString item;
    QString value;
    QString partNumber;
};
// The records of a spare-part press, the value with the abbreviated name of the line's own
// manufacturer appended when asked.
QList<PressRecord> ReadSparePressRecords(db::Database& db, qint32 spirId, SparePress press, bool withAbbreviation);

// The records of a title press for an equipment field ("Object type", "Manuf full name", "Manuf Abbrev
// name", "Manuf. Eqpt description", "Manuf Model/ Type No."), keyed by SPIREQUIPID. An unknown name
// raises runtime error 5.
QList<PressRecord> ReadEquipmentFieldRecords(db::Database& db, qint32 spirId, const QString& fieldName);

} // namespace quorvel
