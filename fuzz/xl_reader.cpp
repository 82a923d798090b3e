// The workbook reader on any bytes. An input that starts as a zip or a compound file (.xls) is
// read as it stands; any other input is taken as the parts of a one-sheet .xlsx, separated by the byte 0x1E:
// the sheet, the shared texts, the styles, the workbook and its relations, so that
// the fuzzer works on the XML itself. The reader must read the file or refuse it with Error 1004,
// whole and row by row (as the catalogue import reads); anything else (a crash, another exception, a
// sanitizer's report) is a finding.

#include "FuzzSupport.h"
#include "WorkbookInput.h"
#include "platform/xl/SheetRows.h"
#include "platform/xl/Workbook.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    const QString path = fuzz::workbookFile(data, size);
    try {
        auto book = xl::Workbook::Open(path);
        // What the importers do with a sheet they opened.
        for (int i = 1; i <= book->worksheetCount(); ++i) {
            xl::Worksheet& s = book->worksheet(i);
            const int rows = std::min(s.lastRow(), 200), cols = std::min(s.lastColumn(), 50);
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= cols; ++c)
                    (void)s.range(r, c, r, c).value().toString();
            (void)s.usedRange().address();
        }
    } catch (const xl::Error& e) {
        if (e.number() != 1004)
            std::abort();
    }
    try {
        xl::ReadSheetRows(path, [](const xl::Worksheet& sheet, int row) {
            for (int c = 1, cols = std::min(sheet.lastColumn(), 50); c <= cols; ++c)
                (void)sheet.value(row, c).toString();
        });
    } catch (const xl::Error& e) {
        if (e.number() != 1004)
            std::abort();
    }
    return 0;
}
