#pragma once

// Fuzz input as a workbook file. An input that starts as a zip or a compound file (.xls) is written
// as it stands; any other input is taken as the parts of a one-sheet .xlsx, separated by the byte
// 0x1E: the sheet, the shared texts, the styles, the workbook and its relations, so that the fuzzer
// works on the XML itself.

#include "FuzzSupport.h"
#include "platform/xl/Workbook.h"
#include "support/ZipParts.h"

#include <algorithm>

namespace quorvel::fuzz {

inline QByteArray workbookPackage(const QByteArray& input)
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

// The scratch workbook file of the input.
inline QString workbookFile(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool asIs = input.startsWith("PK\x03\x04") || input.startsWith("\xD0\xCF\x11\xE0");
    const QByteArray bytes = asIs ? input : workbookPackage(input);
    return scratchFile(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                       QStringLiteral("xlsx"));
}

// Opens the input as a workbook and hands its first sheet to check. A workbook refused with Error 1004
// is passed over; any other workbook error is a finding.
template <typename Check>
void checkFirstSheet(const uint8_t* data, size_t size, Check check)
{
    quiet();
    const QString path = workbookFile(data, size);
    try {
        auto book = xl::Workbook::Open(path);
        check(book->worksheet(1));
    } catch (const xl::Error& e) {
        if (e.number() != 1004)
            fail("workbook error");
    }
}

} // namespace quorvel::fuzz
