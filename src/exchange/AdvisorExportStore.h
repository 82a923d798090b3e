#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace quorvel::db {
class Database;
class Recordset;
} // namespace quorvel::db

// What the advisor export reads (the advisor import looks up manufacturer codes and object types here
// too). It only reads.
namespace quorvel {

// The SPIR with its supplier company (columns "Company_" + the company column, "Company_SupplierCode")
// and the plant fields of its first history row: every SPIR column, "Hist_Plant_No" and "Hist_Plant".
// No row for an unknown SPIR.
db::Recordset AdvisorSpirRow(db::Database& database, qint32 spirId);

// The five status lines of the SPIR's first progress-control row; none without a row.
std::optional<std::array<QVariant, 5>> ProgressStatusLines(db::Database& database, qint32 spirId);

// The name of the SPIR's project and the SPIR's original currency. A SPIR whose project is not stored
// raises db::Error 3021.
struct SpirProject {
    QVariant projectName;
    QVariant orgCurrency;
};
SpirProject AdvisorSpirProject(db::Database& database, qint32 spirId);

// The object type row of a code; none without a row.
struct ObjectTypeEntry {
    QVariant type;
    QVariant text;
};
std::optional<ObjectTypeEntry> ObjectTypeOf(db::Database& database, const QString& code);

// The manufacturer code of an original manufacturer; none when the name is not stored.
std::optional<QVariant> OriginalManufacturerCode(db::Database& database, const QString& name);

// One row per combination of an equipment's units and part uses, equipment (main and sub alike) in id
// order, then units and part uses in id order. Columns: the SPIREQUIP columns, the unit's columns as
// "Unit_" + column (OperatorEquipNumber, SerialNumber, TAGNumber, SerialID, ParentID), the part use's as
// "Use_" + column (SparePartID, NoPartsEquip, DrawNo, PosNo, CheckField, PartIndic, URLTechSpec,
// URLManufDraw, URLTechManual) and the equipment manufacturer's as "Manuf_" + company column.
db::Recordset AdvisorLineRows(db::Database& database, qint32 spirId);

// The part with its supplier record bound to the SPIR, its line in the SPIR and that record's company
// ("Supplier_" + company column); the first row is the one exported. No row when the part has no
// supplier record bound to the SPIR, no line in the SPIR or the record's company is missing.
db::Recordset AdvisorPartRow(db::Database& database, qint32 spirId, qint32 sparePartId);

} // namespace quorvel
