#pragma once

#include "workbooks/CatalogueWorkbook.h"

namespace quorvel {

class ImportLog;

namespace db {
class Database;
}

// The unit and currency codes rows of a catalogue workbook must equal: every Measure and Currencie
// code, read once per import.
CatalogueCodes ReadCatalogueCodes(db::Database& database);

// Writes one accepted row into the catalogue: finds the supplier company by its clean key (or adds
// it), finds the catalogue's own supplier record of the part (SupplSpirID 0) by the supplier's
// part-number key and company and brings it and its part up to the row, or else finds the part by
// its manufacturer keys (or adds it, with its original manufacturer) and adds the supplier record.
// Each stored value the row changes gets its change line in the log. Every statement raises on
// failure; the caller runs the row in a transaction of its own.
void WriteCatalogueRow(db::Database& database, const CatalogueRow& row, ImportLog& log);

} // namespace quorvel
