#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace quorvel::xl {

class Error;
class Workbook;
class Worksheet;

// Writes the workbook as .xlsx to a temporary file beside the path and moves it into place,
// so a failure leaves nothing at the path. Throws Error 1004; 61 for a full disk; 75 where something
// in the way or another write of the file keeps it from being written, its description naming that.
void WriteXlsx(const Workbook& book, const QString& path);
// Fill an empty workbook from a file; throw Error 1004 for a corrupt or protected file (every
// malformed file ends in CorruptFile's error).
void ReadXlsx(const QString& path, Workbook& book);
void ReadXls(const QString& path, Workbook& book);
// The first worksheet's rows one at a time, as ReadSheetRows hands them out. Stops at a cell whose
// address lies outside the row that holds it: such a sheet must be read whole.
enum class RowsRead { Done, NoWorksheet, NeedsWholeSheet };
RowsRead ReadXlsxRows(const QString& path, const std::function<void(const Worksheet&, int)>& row);
Error CorruptFile(const QString& path);
// The natural size of a picture in points, as Excel shows it inserted; false for no picture.
bool PictureNaturalSize(const QByteArray& data, double& width, double& height);

} // namespace quorvel::xl
