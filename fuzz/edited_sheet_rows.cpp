// The spare-part information and serial and tag number imports' reading of an edited workbook, row by
// row from row 3 as the imports take them. A workbook may be refused with Error 1004 and a key cell may
// raise the run-time's conversion errors (an id beyond a Long), which the imports report for the row.
// A row's supplier quantities are empty or a number in the point form that reads back as itself;
// anything else is a finding.

#include "FuzzSupport.h"
#include "WorkbookInput.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/xl/Workbook.h"
#include "workbooks/SerialTagNumbers.h"
#include "workbooks/SparePartInformation.h"

#include <cmath>

using namespace quorvel;

namespace {

void checkQuantity(const QString& stored)
{
    if (stored.isEmpty())
        return;
    const std::optional<double> number = runtime::ReadStoredNumber(QVariant(stored));
    if (!number || !std::isfinite(*number) || runtime::StoredNumberText(*number) != stored ||
        stored.contains(QLatin1Char(',')))
        fuzz::fail("quantity");
}

bool conversionError(const runtime::Error& e)
{
    return e.number() == runtime::Error::Overflow || e.number() == runtime::Error::TypeMismatch;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::checkFirstSheet(data, size, [](const xl::Worksheet& sheet) {
        bool partsEnded = false;
        bool tagsEnded = false;
        for (qint32 row = 3; row < 3 + 500 && !(partsEnded && tagsEnded); ++row) {
            if (!partsEnded) {
                try {
                    const SpInfoSheetRow read = ReadSparePartInformationRow(sheet, row);
                    partsEnded = read.end || !read.notNumericKey.isEmpty();
                    checkQuantity(read.data.supplCom);
                    checkQuantity(read.data.supplInit);
                    checkQuantity(read.data.supplNorm);
                } catch (const runtime::Error& e) {
                    if (!conversionError(e))
                        fuzz::fail("spare-part information row error");
                }
            }
            if (!tagsEnded) {
                try {
                    tagsEnded = ReadTagSheetRow(sheet, row).keyText.isEmpty();
                } catch (const runtime::Error& e) {
                    if (!conversionError(e))
                        fuzz::fail("serial and tag row error");
                }
            }
        }
    });
    return 0;
}
