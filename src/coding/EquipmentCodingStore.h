#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// The columns of the equipment coding grid.
namespace equipcol {
inline constexpr int Description = 0, Type = 1, ObjectType = 2, ObjectText = 3, UnitNo = 4, Classification = 5,
                     PenaltyCost = 6, Id = 7, ParentKey = 8, ChildKey = 9, SubChildKey = 10;
inline constexpr int Count = 11;
} // namespace equipcol

// The grid rows of the SPIR's equipment in id order: 11 cells each, the description led by its level
// prefix, a stored penalty cost that is a number in the user's form, the three tree-order keys last.
QList<QStringList> ReadEquipmentCodingRows(db::Database& db, qint32 spirId);

// The object types (code, text) in text order.
QList<std::pair<QString, QString>> ReadObjectTypes(db::Database& db);
// The classification descriptions in the table's order.
QStringList ReadClassifications(db::Database& db);
// The object type's text for a code, or the code for a text; none when the list has no such entry.
std::optional<QString> ObjectTextOfType(db::Database& db, const QString& code);
std::optional<QString> ObjectTypeOfText(db::Database& db, const QString& text);

// Writes a grid row's object type, plant unit code, penalty cost and (when the description names a
// classification) its classification code to its equipment, in a transaction of its own; a penalty
// cost that is a number in the user's form is kept in the point form, any other text as it stands.
// A row without an equipment id is skipped. A failure rolls the row back and raises.
void SaveEquipmentCodingRow(db::Database& db, db::Workspace& wsp, const QStringList& cells);

} // namespace quorvel
