#pragma once

#include <QString>

namespace quorvel {

// Imports a spare-part catalogue workbook (.xlsx or .xls) into the catalogue, with the progress
// window and the import log beside the workbook (recorded as the last import log). True when the
// import ran to its end; false when the workbook was refused, the checks over the whole file found a
// problem or an error stopped it, each after its own message. Rows are written each in a transaction
// of their own: a row that fails leaves nothing, the rows before it stay. The caller sets the
// hourglass; the import sets the pointer back on every ending. After a run that returns true the
// progress window stays open for the caller to close.
bool StartImportSpareParts(QString& fileName);

} // namespace quorvel
