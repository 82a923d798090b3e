// The catalogue import's reading of a workbook: the header, the end of the data, the whole-file checks
// and the rows kept until they are written, worked out a row at a time as the import reads a large
// file, must give what the whole sheet gives (IsCatalogueHeader, CatalogueLastRow, CheckCatalogueFile,
// ReadCatalogueRow), a row's failure included. A workbook may be refused with Error 1004; anything
// else is a finding.

#include "FuzzSupport.h"
#include "WorkbookInput.h"
#include "platform/runtime/Error.h"
#include "platform/xl/SheetRows.h"
#include "platform/xl/Workbook.h"
#include "workbooks/CatalogueWorkbook.h"

#include <optional>

using namespace quorvel;

namespace {

bool sameRow(const CatalogueRow& a, const CatalogueRow& b)
{
    return a.line == b.line && a.description == b.description && a.manufacturer == b.manufacturer &&
           a.manufacturerPartNo == b.manufacturerPartNo && a.unit == b.unit && a.dimension == b.dimension &&
           a.hazardous == b.hazardous && a.shelfLife == b.shelfLife && a.supplierPartNo == b.supplierPartNo &&
           a.currency == b.currency && (a.price == b.price || (a.price != a.price && b.price != b.price)) &&
           a.companyName == b.companyName && a.userDef1 == b.userDef1 && a.deliveryWeeks == b.deliveryWeeks &&
           a.material == b.material && a.description.isNull() == b.description.isNull();
}

// The row as the whole sheet reads it, or the number of the error reading it raises.
std::optional<CatalogueRow> wholeRow(const xl::Worksheet& sheet, qint32 line, int& error)
{
    try {
        return ReadCatalogueRow(sheet, line);
    } catch (const runtime::Error& e) {
        error = e.number();
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    const QString path = fuzz::workbookFile(data, size);
    try {
        CatalogueScan scan;
        CatalogueRows rows;
        xl::ReadSheetRows(path, [&](const xl::Worksheet& sheet, int row) {
            if (scan.addRow(sheet, row))
                rows.add(sheet, row - CatalogueFirstRow + 1);
        });
        if (!scan.inOrder())
            return 0; // the import reads such a file whole
        auto book = xl::Workbook::Open(path);
        const xl::Worksheet& sheet = book->worksheet(1);
        if (scan.isHeader() != IsCatalogueHeader(sheet))
            fuzz::fail("header");
        if (scan.lastRow() != CatalogueLastRow(sheet))
            fuzz::fail("last row");
        const std::vector<CatalogueProblem> streamed = scan.problems();
        const std::vector<CatalogueProblem> whole = CheckCatalogueFile(sheet);
        if (streamed.size() != whole.size())
            fuzz::fail("number of problems");
        for (size_t i = 0; i < whole.size(); ++i)
            if (streamed[i].message != whole[i].message || streamed[i].logLine != whole[i].logLine)
                fuzz::fail("problem");
        for (qint32 line = 1; CatalogueSheetRow(line) <= scan.lastRow(); ++line) {
            if (rows.empty())
                fuzz::fail("a row missing");
            int wholeError = 0;
            const std::optional<CatalogueRow> expected = wholeRow(sheet, line, wholeError);
            try {
                const CatalogueRow kept = rows.takeFirst();
                if (!expected || !sameRow(kept, *expected))
                    fuzz::fail("row");
            } catch (const runtime::Error& e) {
                if (expected || e.number() != wholeError)
                    fuzz::fail("row error");
            }
        }
        if (!rows.empty())
            fuzz::fail("a row too many");
    } catch (const xl::Error& e) {
        if (e.number() != 1004)
            fuzz::fail("error");
    }
    return 0;
}
