// The SPIR list import's reading of a workbook: its header cell and its rows as the import takes
// them. A workbook is read or refused with Error 1004; every row value is at most its width, holds
// only printable ASCII without ";" and has no blanks around it. Anything else is a finding.

#include "FuzzSupport.h"
#include "WorkbookInput.h"
#include "app/ImportRun.h"
#include "platform/xl/Workbook.h"
#include "workbooks/SpirListImport.h"

using namespace quorvel;

namespace {

void check(const QString& value, int width)
{
    if (value.size() > width || value != value.trimmed())
        std::abort();
    for (QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == QLatin1Char(';'))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::checkFirstSheet(data, size, [](const xl::Worksheet& sheet) {
        (void)(CellText(sheet, 2, 3) == QLatin1String("Purch Order No"));
        for (qint32 r = 5; r < 5 + 500; ++r) {
            const std::optional<SpirListRow> row = ReadSpirListRow(sheet, r);
            if (!row)
                break;
            check(row->supplier, SpirListSupplierWidth);
            check(row->description, SpirListDescriptionWidth);
            check(row->purchaseOrder, SpirListPurchaseOrderWidth);
        }
    });
    return 0;
}
