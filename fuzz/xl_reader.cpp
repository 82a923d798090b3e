// The workbook reader on any bytes. An input that starts as a zip or a compound file (.xls) is
// read as it stands; any other input is taken as the parts of a one-sheet .xlsx, separated by the byte 0x1E:
// the sheet, the shared texts, the styles, the workbook and its relations, so that
// the fuzzer works on the XML itself. The reader must read the file or refuse it with Error 1004;
// anything else (a crash, another exception, a sanitizer's report) is a finding.

#include "FuzzSupport.h"
#include "platform/xl/Workbook.h"
#include "support/ZipParts.h"

using namespace quorvel;

namespace {

QByteArray packageOf(const QByteArray& input)
{
    static const char* const names[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml",
                                        "xl/workbook.xml", "xl/_rels/workbook.xml.rels"};
    std::vector<test::ZipPart> parts = test::WorkbookParts({});
    const QList<QByteArray> pieces = input.split('\x1e');
    for (qsizetype i = 0; i < pieces.size() && i < 5; ++i) {
        const std::string name = names[i];
        const auto it = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.name == name; });
        if (it != parts.end())
            it->data = pieces[i];
        else
            parts.push_back({name, pieces[i]});
    }
    return test::ZipOf(parts);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool asIs = input.startsWith("PK\x03\x04") || input.startsWith("\xD0\xCF\x11\xE0");
    const QByteArray bytes = asIs ? input : packageOf(input);
    const QString path = fuzz::scratchFile(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                                           QStringLiteral("xlsx"));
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
    return 0;
}
