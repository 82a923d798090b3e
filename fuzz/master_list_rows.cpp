// The manufacturer-list and object-type imports' reading of a workbook: the header check, the rows as
// both passes take them and the questions of both scans against a small stored list. A workbook is
// read or refused with Error 1004; every cell read is clean (no blanks at its end, only printable ASCII
// without "$" and ";"), and every question names a row that was read and begins with "Row " and its number.
// Anything else is a finding.

#include "FuzzSupport.h"
#include "WorkbookInput.h"
#include "platform/xl/Workbook.h"
#include "workbooks/ManufacturerListImport.h"
#include "workbooks/ObjectTypeImport.h"

using namespace quorvel;

namespace {

void checkCell(const QString& value)
{
    if (!value.isEmpty() && value.back() == QLatin1Char(' '))
        std::abort();
    for (QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == QLatin1Char('$') || c == QLatin1Char(';'))
            std::abort();
}

void checkQuestions(const std::vector<ImportQuestion>& questions, size_t rows)
{
    for (const ImportQuestion& q : questions) {
        if (q.row < kFirstListRow || size_t(q.row - kFirstListRow) >= rows)
            std::abort();
        if (!q.text.startsWith(RowText(q.row) + QLatin1Char(' ')))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::checkFirstSheet(data, size, [](const xl::Worksheet& sheet) {
        (void)ListHeaderIs(sheet, {QStringLiteral("MFR CODE"), QStringLiteral("MANUFACTURER NAME"),
                                   QStringLiteral("ABBREV. MFR NAME")});
        const std::vector<QStringList> rows = ReadListRows(sheet, 3);
        if (rows.size() < 2)
            std::abort();
        for (const QStringList& cells : rows) {
            if (cells.size() != 3)
                std::abort();
            for (const QString& cell : cells)
                checkCell(cell);
        }
        const std::vector<StoredManufacturer> manufacturers = {{QStringLiteral("A"), QStringLiteral("a"), QString()},
                                                               {QStringLiteral("1"), QString(), QString()}};
        checkQuestions(ManufacturerListQuestions(rows, manufacturers), rows.size());
        const std::vector<StoredObjectType> types = {{QStringLiteral("A"), QStringLiteral("a")},
                                                     {QStringLiteral("1"), QString()}};
        checkQuestions(ObjectTypeQuestions(ReadListRows(sheet, 2), types), rows.size());
    });
    return 0;
}
