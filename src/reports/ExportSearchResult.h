#pragma once

#include <QString>

namespace quorvel {

// Writes the rows of one work table into a new workbook with a heading row and shows it as a preview:
// "S" the SPIR hits of the Find window, "E" its equipment units, "A" its spare-part lines, "M" and "M2"
// the spare-part list of the catalogue windows. Reports its own failures; another mode writes nothing.
void ExportSearchResult(const QString& mode);

} // namespace quorvel
