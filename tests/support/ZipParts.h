/*
 * Builds a zip archive in one pass over the parts: each part's local header and body go to the
 * output while its directory entry collects in a second buffer, which is appended after the last
 * part and followed by the end record. WorkbookParts gives the part list of a one-sheet workbook,
 * with SheetXml wrapping its rows, and ZipOf turns such a list into bytes. A test can change a
 * part between those two calls, for example to deflate it or to misstate its size.
 */
#pragma once

// Builds a zip package in memory from named parts (stored or deflated), for readers' tests and
// fuzz targets: every size and offset can be given a value of the test's choosing.

#include <QByteArray>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

namespace quorvel::test {

struct ZipPart {
    std::string name;
    QByteArray data;
    bool deflate = false;
    // Written in place of the true uncompressed size when set.
    std::int64_t declaredSize = -1;
};

inline QByteArray ZipOf(const std::vector<ZipPart>& parts)
{
    // Low byte first, as zip wants it: 0x1234 goes out as 34 12. Higher bits are dropped, so a
    // longer name length or part count is cut to 16 bits.
    auto put16 = [](QByteArray& b, std::uint32_t v) {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    };
    auto put32 = [&](QByteArray& b, std::uint32_t v) {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    };
    QByteArray out, dir;
    for (const ZipPart& p : parts) {
        QByteArray body = p.data;
        if (p.deflate) {
            z_stream z{};
            // Negative window bits make zlib write a raw deflate stream without its own header and
            // checksum, which is what method 8 means in a zip.
            deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            // deflateBound gives the largest size the result can have, so a single deflate call
            // with Z_FINISH is enough; the buffer is cut to total_out afterwards.
            body.resize(qsizetype(deflateBound(&z, uLong(p.data.size()))));
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p.data.constData()));
            z.avail_in = uInt(p.data.size());
            z.next_out = reinterpret_cast<Bytef*>(body.data());
            z.avail_out = uInt(body.size());
            deflate(&z, Z_FINISH);
            body.resize(qsizetype(z.total_out));
            deflateEnd(&z);
        }
        // The checksum covers the uncompressed data, whatever the method or the declared size.
        const std::uint32_t crc =
            std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(p.data.constData()), uInt(p.data.size())));
        // Zero counts as a declared size; a negative value stands for the true one.
        const std::uint32_t size = p.declaredSize >= 0 ? std::uint32_t(p.declaredSize) : std::uint32_t(p.data.size());
        // Taken before the local header is appended, because the directory entry must point at
        // that header.
        const std::uint32_t offset = std::uint32_t(out.size());
        const std::uint16_t method = p.deflate ? 8 : 0;
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, method);
        put32(out, 0);
        put32(out, crc);
        put32(out, std::uint32_t(body.size()));
        put32(out, size);
        put16(out, std::uint32_t(p.name.size()));
        put16(out, 0);
        out.append(p.name.data(), qsizetype(p.name.size()));
        out.append(body);
        put32(dir, 0x02014b50);
        put16(dir, 20);
        put16(dir, 20);
        put16(dir, 0);
        put16(dir, method);
        put32(dir, 0);
        put32(dir, crc);
        put32(dir, std::uint32_t(body.size()));
        put32(dir, size);
        put16(dir, std::uint32_t(p.name.size()));
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, 0);
        put32(dir, 0);
        put32(dir, offset);
        dir.append(p.name.data(), qsizetype(p.name.size()));
    }
    const std::uint32_t dirOffset = std::uint32_t(out.size());
    out.append(dir);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, std::uint32_t(parts.size()));
    put16(out, std::uint32_t(parts.size()));
    put32(out, std::uint32_t(dir.size()));
    put32(out, dirOffset);
    put16(out, 0);
    return out;
}

// The parts of a one-sheet workbook around the sheet's XML (and shared texts, when given).
inline std::vector<ZipPart> WorkbookParts(const QByteArray& sheetXml, const QByteArray& sharedStrings = {})
{
    std::vector<ZipPart> parts{
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheetXml}};
    // Without shared texts the package has no such part at all, rather than an empty one.
    if (!sharedStrings.isEmpty())
        parts.push_back({"xl/sharedStrings.xml", sharedStrings});
    return parts;
}

// A sheet's XML around the rows of its sheetData.
inline QByteArray SheetXml(const QByteArray& rows)
{
    // The rows go in as they are, so the caller escapes any text in them.
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows +
           "</sheetData></worksheet>";
}

} // namespace quorvel::test
