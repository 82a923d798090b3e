/*
 * Decides whether the lengths an .xls file declares hold true before another reader relies on
 * them. Container follows the sector chains of the compound file and copies out the workbook
 * stream; checkRecords splits that stream into records and walks those with texts or dimensions;
 * RecordText moves through a text, across continuation records where they are given. The first
 * mismatch ends the whole check with false. Bytes only views memory, so the file and the copied
 * stream must outlive the objects that read them.
 */
#include "platform/xl/XlsCheck.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel::xl {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE, kFree = 0xFFFFFFFF;

// A view that owns nothing. u16 and u32 read little-endian values without a bounds check, so has()
// must cover the range first.
struct Bytes {
    const unsigned char* data = nullptr;
    size_t size = 0;
    // Subtracts instead of adding, because at + length could wrap around and pass.
    bool has(size_t at, size_t length) const { return at <= size && length <= size - at; }
    std::uint16_t u16(size_t at) const { return std::uint16_t(data[at] | data[at + 1] << 8); }
    std::uint32_t u32(size_t at) const { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; }
};

// The compound file: its sectors, allocation table and the streams of its directory.
class Container {
public:
    explicit Container(const QByteArray& file)
        : m_file{reinterpret_cast<const unsigned char*>(file.constData()), size_t(file.size())}
    {
    }

    // The workbook stream ("Workbook", or "Book" in older files); nothing when the container is unsound.
    std::optional<std::vector<unsigned char>> workbookStream()
    {
        // These 512 bytes cover every later header read: the last of the 109 table entries in
        // readFat ends at 76 + 436 = 512.
        if (!m_file.has(0, 512) || m_file.u16(0x1C) != 0xFFFE)
            return std::nullopt;
        const unsigned shift = m_file.u16(0x1E);
        if ((shift != 9 && shift != 12) || m_file.u16(0x20) != 6)
            return std::nullopt;
        // 9 gives sectors of 512 bytes, 12 gives 4096. This must be set before readFat or chain
        // computes an offset.
        m_sector = size_t(1) << shift;
        if (!readFat())
            return std::nullopt;
        const auto directory = chain(m_file.u32(0x30), std::nullopt);
        if (!directory)
            return std::nullopt;
        std::optional<std::vector<unsigned char>> root, workbook;
        for (size_t at = 0; at + 128 <= directory->size(); at += 128) {
            const unsigned char* e = directory->data() + at;
            const Bytes entry{e, 128};
            const unsigned type = e[0x42];
            const unsigned nameBytes = entry.u16(0x40);
            // A name longer than its field: the legacy reader would convert the bytes past it.
            if (nameBytes > 64)
                return std::nullopt;
            if (type == 0)
                continue;
            QString name;
            // The byte count includes the closing null character, which is left out: "Workbook"
            // has 18 bytes, so i runs from 0 to 14 and yields 8 characters.
            for (unsigned i = 0; i + 3 < nameBytes; i += 2)
                name += QChar(entry.u16(i));
            const std::uint32_t start = entry.u32(0x74), size = entry.u32(0x78);
            // The root's stream holds the small streams, so it has to be loaded before a small
            // workbook entry is met.
            if (type == 5) {
                root = chain(start, size);
                if (!root)
                    return std::nullopt;
            } else if (type == 2 && (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0 ||
                                     name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0)) {
                // Streams below the header's cutoff are stored in 64-byte pieces inside the root's
                // stream, with a table of their own.
                if (size < m_file.u32(0x38)) {
                    if (!root || !readMiniFat())
                        return std::nullopt;
                    workbook = miniChain(*root, start, size);
                } else {
                    workbook = chain(start, size);
                }
                if (!workbook)
                    return std::nullopt;
            }
        }
        return workbook;
    }

private:
    bool readFat()
    {
        std::vector<std::uint32_t> fatSectors;
        for (size_t i = 0; i < 109; ++i) {
            const std::uint32_t s = m_file.u32(0x4C + 4 * i);
            if (s != kFree)
                fatSectors.push_back(s);
        }
        std::uint32_t difat = m_file.u32(0x44);
        // The declared count limits the steps, and the test on fatSectors stops a list that loops:
        // a file can't hold more table sectors than it has sectors.
        for (std::uint32_t n = m_file.u32(0x48); n > 0 && difat != kEndOfChain && difat != kFree; --n) {
            // The header takes the place of one sector, so sector 0 starts at m_sector.
            const size_t at = (size_t(difat) + 1) * m_sector;
            if (!m_file.has(at, m_sector) || fatSectors.size() > m_file.size / m_sector)
                return false;
            // The last entry of the sector is left out, as it links to the next sector of this
            // list: 512 bytes give 127 table sectors and one link.
            for (size_t i = 0; i + 1 < m_sector / 4; ++i) {
                const std::uint32_t s = m_file.u32(at + 4 * i);
                if (s != kFree)
                    fatSectors.push_back(s);
            }
            difat = m_file.u32(at + m_sector - 4);
        }
        for (const std::uint32_t s : fatSectors) {
            const size_t at = (size_t(s) + 1) * m_sector;
            if (!m_file.has(at, m_sector))
                return false;
            // The sectors are appended in list order, so that m_fat[s] is the sector that follows
            // s.
            for (size_t i = 0; i < m_sector / 4; ++i)
                m_fat.push_back(m_file.u32(at + 4 * i));
        }
        return true;
    }

    bool readMiniFat()
    {
        // Read once and kept, so a second small entry doesn't append the table again.
        if (!m_miniFat.empty())
            return true;
        const auto table = chain(m_file.u32(0x3C), std::nullopt);
        if (!table)
            return false;
        const Bytes b{table->data(), table->size()};
        for (size_t at = 0; at + 4 <= b.size; at += 4)
            m_miniFat.push_back(b.u32(at));
        return !m_miniFat.empty();
    }

    // The sectors of a chain, to `size` bytes when given (to the chain's end otherwise); nothing
    // for a chain that leaves the file or the table, loops, or ends short.
    std::optional<std::vector<unsigned char>> chain(std::uint32_t start, std::optional<std::uint32_t> size) const
    {
        std::vector<unsigned char> out;
        size_t steps = 0;
        for (std::uint32_t s = start; s != kEndOfChain; s = m_fat[s]) {
            // Enough sectors are read once the size is covered: 1000 bytes take two sectors of
            // 512, and the 1024 bytes are cut to 1000 below. A size of 0 reads none.
            if (size && out.size() >= *size)
                break;
            const size_t at = (size_t(s) + 1) * m_sector;
            // A chain without a loop visits each sector at most once, so more steps than table
            // entries mean a loop. The range test also has to precede the loop's own m_fat[s].
            if (s >= m_fat.size() || ++steps > m_fat.size() || !m_file.has(at, m_sector))
                return std::nullopt;
            out.insert(out.end(), m_file.data + at, m_file.data + at + m_sector);
        }
        if (size) {
            if (out.size() < *size)
                return std::nullopt;
            out.resize(*size);
        }
        return out;
    }

    std::optional<std::vector<unsigned char>> miniChain(const std::vector<unsigned char>& ministream,
                                                        std::uint32_t start, std::uint32_t size) const
    {
        std::vector<unsigned char> out;
        size_t steps = 0;
        // Unlike chain, offsets here have no header to step over, and meeting the end marker
        // before the size is reached is a failure. 100 bytes take two pieces, 128 bytes, cut to
        // 100.
        for (std::uint32_t s = start; out.size() < size; s = m_miniFat[s]) {
            const size_t at = size_t(s) * 64;
            if (s == kEndOfChain || s >= m_miniFat.size() || ++steps > m_miniFat.size() ||
                at + 64 > ministream.size())
                return std::nullopt;
            out.insert(out.end(), ministream.begin() + qsizetype(at), ministream.begin() + qsizetype(at + 64));
        }
        out.resize(size);
        return out;
    }

    Bytes m_file;
    size_t m_sector = 512;
    std::vector<std::uint32_t> m_fat, m_miniFat;
};

// A record's data with its continuations, read as the reader reads texts that run on into them.
class RecordText {
public:
    explicit RecordText(std::vector<Bytes> parts) : m_parts(std::move(parts)) {}

    bool skip(size_t n)
    {
        while (n > 0) {
            if (m_part >= m_parts.size())
                return false;
            const size_t here = std::min(n, m_parts[m_part].size - m_at);
            m_at += here;
            n -= here;
            // With no part left this moves past the end, and the next round returns false. A skip
            // that ends exactly at a part's end stays there.
            if (m_at == m_parts[m_part].size && n > 0)
                next(false);
        }
        return true;
    }
    std::optional<unsigned> byte()
    {
        // The move to the next part waits until a byte is needed, so chars can still see the
        // boundary and read the flag there.
        if (m_part < m_parts.size() && m_at == m_parts[m_part].size)
            next(false);
        if (m_part >= m_parts.size() || m_at >= m_parts[m_part].size)
            return std::nullopt;
        return m_parts[m_part].data[m_at++];
    }
    std::optional<unsigned> u16()
    {
        // Two declarators are evaluated in order, low byte first; as operands of one expression
        // their order would be open.
        const auto lo = byte(), hi = byte();
        return lo && hi ? std::optional<unsigned>(*lo | *hi << 8) : std::nullopt;
    }
    std::optional<std::uint32_t> u32()
    {
        const auto lo = u16(), hi = u16();
        return lo && hi ? std::optional<std::uint32_t>(*lo | std::uint32_t(*hi) << 16) : std::nullopt;
    }
    // The characters of a BIFF8 text; a continuation starts with its own flag of the character size.
    bool chars(size_t count, bool wide)
    {
        while (count > 0) {
            if (m_part >= m_parts.size())
                return false;
            // With 10 wide characters due and 8 bytes left, 4 are taken here; the next part's
            // first byte then sets the width for the other 6.
            if (m_at == m_parts[m_part].size) {
                if (!next(true))
                    return false;
                const auto flags = byte();
                if (!flags)
                    return false;
                wide = *flags & 1;
                continue;
            }
            const size_t width = wide ? 2 : 1;
            // Rounds down to whole characters: 5 bytes at width 2 give 2 characters, and the odd
            // byte makes the next round fail.
            const size_t here = std::min(count, (m_parts[m_part].size - m_at) / width);
            if (here == 0)
                return false; // half a character before the record's end
            m_at += here * width;
            count -= here;
        }
        return true;
    }
    // A whole BIFF8 text: its length (one or two bytes), flags, runs and extension.
    bool text(bool longLength)
    {
        const auto length = longLength ? u16() : byte();
        const auto flags = byte();
        if (!length || !flags)
            return false;
        size_t runs = 0, ext = 0;
        if (*flags & 0x08) {
            const auto n = u16();
            if (!n)
                return false;
            runs = *n;
        }
        if (*flags & 0x04) {
            const auto n = u32();
            if (!n)
                return false;
            ext = *n;
        }
        // The counts come before the characters, the data they count after them: 3 wide characters
        // with 2 runs take 6 bytes, then 8, then the extension.
        return chars(*length, *flags & 1) && skip(4 * runs) && skip(ext);
    }

private:
    // Returns false when no part is left. With mustExist the position stays; without it, it moves
    // past the end, which the callers test for.
    bool next(bool mustExist)
    {
        if (m_part + 1 >= m_parts.size()) {
            if (!mustExist)
                m_part = m_parts.size();
            return false;
        }
        ++m_part;
        m_at = 0;
        return true;
    }

    std::vector<Bytes> m_parts;
    size_t m_part = 0, m_at = 0;
};

constexpr unsigned kBof = 0x0809, kBoundSheet = 0x0085, kLabel = 0x0204, kRString = 0x00D6, kString = 0x0207,
                   kFormat = 0x041E, kSst = 0x00FC, kContinue = 0x003C, kDimensions = 0x0200;

// 65536 rows of 256 columns.
constexpr std::uint64_t kCellsOfASheet = std::uint64_t(65536) * 256;

bool checkRecords(const std::vector<unsigned char>& stream)
{
    struct Record {
        unsigned type;
        Bytes data;
    };
    // All records are split first, since the shared texts need to look ahead to their
    // continuations.
    std::vector<Record> records;
    for (size_t at = 0; at + 4 <= stream.size();) {
        const unsigned type = stream[at] | stream[at + 1] << 8;
        const size_t length = stream[at + 2] | stream[at + 3] << 8;
        if (length > 8224 || at + 4 + length > stream.size())
            return false;
        records.push_back({type, {stream.data() + at + 4, length}});
        at += 4 + length;
    }
    bool biff8 = true;
    bool dimensioned = false; // the substream since the last BOF has its dimensions
    std::uint64_t declaredCells = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        const Bytes& d = r.data;
        switch (r.type) {
        case kBof:
            // Each BOF sets the layout for the records after it; one too short to hold a version
            // keeps the former layout.
            if (d.size >= 2)
                biff8 = d.u16(0) == 0x0600;
            dimensioned = false;
            break;
        // The reader sets memory aside here for every cell from A1 to the last one the sheet
        // declares, dropping the cells it read before. All sheets together may declare the cells of
        // one whole sheet.
        case kDimensions:
            if (dimensioned || !d.has(0, biff8 ? 12 : 8))
                return false;
            dimensioned = true;
            // The product stays below 2^48, so 64 bits can't overflow, and the sum is tested after
            // each sheet. 1000 rows by 10 columns add 10000 of the 16777216 allowed.
            declaredCells += biff8 ? std::uint64_t(d.u32(4)) * d.u16(10) : std::uint64_t(d.u16(2)) * d.u16(6);
            if (declaredCells > kCellsOfASheet)
                return false;
            break;
        case kBoundSheet:
            if (!d.has(0, 7))
                return false;
            // The older layout has a length byte at 6 and one byte per character from 7. The newer
            // one has flags as well, so RecordText walks it, with this record as its only part.
            if (biff8 ? !RecordText({Bytes{d.data + 6, d.size - 6}}).text(false) : !d.has(7, d.data[6]))
                return false;
            break;
        case kLabel:
        case kRString:
            if (!d.has(0, 8))
                return false;
            if (biff8 ? !RecordText({Bytes{d.data + 6, d.size - 6}}).text(true) : !d.has(8, d.u16(6)))
                return false;
            break;
        case kString:
            if (!d.has(0, 2))
                return false;
            if (biff8 ? !RecordText({d}).text(true) : !d.has(2, d.u16(0)))
                return false;
            break;
        case kFormat:
            if (!d.has(0, 3))
                return false;
            if (biff8 ? !RecordText({Bytes{d.data + 2, d.size - 2}}).text(true) : !d.has(3, d.data[2]))
                return false;
            break;
        case kSst: {
            if (!d.has(0, 8))
                return false;
            std::vector<Bytes> parts{Bytes{d.data + 8, d.size - 8}};
            // The continuations are only gathered here; the outer loop meets them again and passes
            // over them by default.
            for (size_t j = i + 1; j < records.size() && records[j].type == kContinue; ++j)
                parts.push_back(records[j].data);
            RecordText texts(std::move(parts));
            // A huge count can't keep this running: each text uses up at least 3 bytes, two of
            // length and one of flags, so the loop fails when the parts run out.
            for (std::uint32_t n = d.u32(4); n > 0; --n)
                if (!texts.text(true))
                    return false;
            break;
        }
        default: break;
        }
    }
    return true;
}

} // namespace

bool LegacyWorkbookIsSound(const QByteArray& file)
{
    Container container(file);
    const auto stream = container.workbookStream();
    // A missing stream gives false before checkRecords runs.
    return stream && checkRecords(*stream);
}

} // namespace quorvel::xl
