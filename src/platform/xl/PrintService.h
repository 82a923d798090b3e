#pragma once

#include <QString>

namespace quorvel::xl {

// The number of a printing failure (no program to print with, or the print did not run).
inline constexpr int xlErrPrinter = 482;

// Prints saved workbook files on the default printer. The program's service hands them to
// LibreOffice Calc ("soffice --headless -p"); tests put a recording one in its place.
class PrintService {
public:
    virtual ~PrintService() = default;
    // Prints the file `copies` times, each copy whole (collated). Throws Error xlErrPrinter when
    // it cannot be printed.
    virtual void print(const QString& path, int copies, bool collate) = 0;
};

// The service in use: the one last installed, else LibreOffice Calc's.
PrintService& printService();
// Puts a service in place and returns the one it replaces; nullptr brings back LibreOffice Calc's.
PrintService* setPrintService(PrintService* service);

} // namespace quorvel::xl
