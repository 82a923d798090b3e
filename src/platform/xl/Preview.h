#pragma once

#include <QString>

namespace quorvel::xl {

class Workbook;

// Shows a finished workbook: saves it into the folder under the name (with the workbook
// extension added), makes the name its caption and opens the file with the desktop's
// spreadsheet program. Returns the saved file's path.
// Throws Error 1004 when the save fails (nothing is opened then) or when the desktop has no
// program to show the file.
QString Preview(Workbook& book, const QString& folder, const QString& name);
// The same in the program's work folder.
QString Preview(Workbook& book, const QString& name);

} // namespace quorvel::xl
