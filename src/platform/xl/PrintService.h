#pragma once

#include <QString>

namespace quorvel::xl {

// The number of a printing failure (no program to print with, or the print did not run).
inline constexpr int xlErrPrinter = 482;

// Prints saved workbook files on the default printer. The program's service has LibreOffice Calc lay
// the workbook out as a PDF file and hands that to the print system (CUPS, "lp"); tests put a
// recording one in its place.
class PrintService {
public:
    virtual ~PrintService() = default;
    // Hands the file to the printer, `copies` times, each copy whole when collated. Returns only once
    // the print system took the job; throws Error xlErrPrinter, saying why, when it did not (nothing
    // is printed then).
    virtual void print(const QString& path, int copies, bool collate) = 0;
};

// The service in use: the one last installed, else LibreOffice Calc's.
PrintService& printService();
// Puts a service in place and returns the one it replaces; nullptr brings back LibreOffice Calc's.
PrintService* setPrintService(PrintService* service);

} // namespace quorvel::xl
