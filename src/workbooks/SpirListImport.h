#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace quorvel::xl {
class Worksheet;
}

namespace quorvel {

// The widths of the values of a SPIR list row.
constexpr int SpirListSupplierWidth = 20;
constexpr int SpirListDescriptionWidth = 40;
constexpr int SpirListPurchaseOrderWidth = 18;

// A cell or an answer as the SPIR list import takes it: its first width characters, trimmed, each "|"
// a blank, cleaned and trimmed ("@#@#" read as ";", which the cleaning drops).
QString SpirListValue(const QString& text, int width);

// One data row (from row 5) of a SPIR list: supplier (A), description (B) and purchase order (C), each
// "-" for an empty cell, else as SpirListValue.
struct SpirListRow {
    QString supplier;
    QString description;
    QString purchaseOrder;
};
// The row, or none when its A is empty (the list has ended).
std::optional<SpirListRow> ReadSpirListRow(const xl::Worksheet& sheet, qint32 row);

// Reads a SPIR list workbook (C2 "Purch Order No", data from row 5) into new SPIRs of the current
// project, each with its supplier company (found by its clean name, or added). Asks for a purchase
// order that is empty or used in the project and for an empty description; "Abort import?" stops.
// Each row is stored whole. Writes the import log beside the workbook. True when the rows were read to
// their end; false for a refused workbook, a stop or an error (the rows stored before stay).
bool StartImportSpirList(const QString& path);

// Data > Import SPIR List.
void mnuDataImportEquipment_Click();

} // namespace quorvel
