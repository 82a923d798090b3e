#pragma once

#include <QString>
#include <functional>

namespace quorvel::xl {

class Worksheet;

// Reads the first worksheet of a workbook file row by row, holding one row at a time: `row` is called
// for each row the file holds, in the file's order, with a sheet that holds that row's cells alone
// (with the sheet's column settings). A .xls file is read whole first, and every row from 1 to its
// last goes out, those it leaves out too; so is a sheet with a cell whose address lies outside the row
// that holds it, found once some rows went out (they go out again, from row 1). Throws the errors
// Workbook::Open throws, also for a fault found after rows went out; what `row` throws passes as it
// is.
void ReadSheetRows(const QString& path, const std::function<void(const Worksheet& sheet, int row)>& row);

} // namespace quorvel::xl
