/*
 * Parses a zip archive held in memory and hands out the bytes of its entries. The constructor
 * finds the end record, walks the central directory and fills m_entries; read then looks a name up
 * there, follows the entry to its local header and copies or inflates the data. Offsets and
 * lengths are checked before the bytes they point to are touched, and a failed check throws
 * through corrupt. m_inflated carries the total across reads, so one read can use up what a later
 * one may inflate.
 */
#include "platform/xl/ZipPackage.h"

#include <zlib.h>

namespace quorvel::xl {

namespace {

// Deflate gives at most about 1032 bytes for one compressed byte.
constexpr std::uint64_t kMaxRatio = 1032;
constexpr std::uint32_t kEndSignature = 0x06054b50, kCentralSignature = 0x02014b50, kLocalSignature = 0x04034b50;

[[noreturn]] void corrupt(const char* what)
{
    throw ZipPackage::ZipError(what);
}

// Little-endian fields at an offset that was checked against the buffer.
std::uint16_t u16(const QByteArray& d, qsizetype at)
{
    // Goes through uint8_t because a plain char may be signed: a byte of 0xff would widen to -1
    // and overwrite the high byte.
    return std::uint16_t(std::uint8_t(d[at]) | std::uint8_t(d[at + 1]) << 8);
}

std::uint32_t u32(const QByteArray& d, qsizetype at)
{
    return std::uint32_t(u16(d, at)) | std::uint32_t(u16(d, at + 2)) << 16;
}

void need(const QByteArray& d, std::uint64_t at, std::uint64_t length)
{
    // Subtracting instead of adding cannot wrap, as the first test ensures at <= size. With 100
    // bytes, at 90 and length 20, 20 > 10 throws.
    if (at > std::uint64_t(d.size()) || length > std::uint64_t(d.size()) - at)
        corrupt("a zip record lies outside the file");
}

} // namespace

ZipPackage::ZipPackage(const QByteArray& data) : m_data(data)
{
    // The end record lies in the last 22 bytes plus a comment of up to 65535.
    qsizetype end = -1;
    // Starts 22 bytes before the end so the fixed fields read below are in range. A shorter file
    // gives a negative start and no search.
    for (qsizetype at = m_data.size() - 22; at >= 0 && at >= m_data.size() - 22 - 65535; --at)
        if (u32(m_data, at) == kEndSignature) {
            end = at;
            break;
        }
    if (end < 0)
        corrupt("no end of the central directory");
    const std::uint64_t dirSize = u32(m_data, end + 12), dirOffset = u32(m_data, end + 16);
    if (dirOffset + dirSize > std::uint64_t(end))
        corrupt("the central directory lies outside the file");
    std::uint64_t at = dirOffset;
    const std::uint64_t dirEnd = dirOffset + dirSize;
    while (at < dirEnd) {
        need(m_data, at, 46);
        const qsizetype p = qsizetype(at);
        if (u32(m_data, p) != kCentralSignature)
            corrupt("a bad central directory entry");
        Entry e;
        e.flags = u16(m_data, p + 8);
        e.method = u16(m_data, p + 10);
        e.compressed = u32(m_data, p + 20);
        e.size = u32(m_data, p + 24);
        const std::uint64_t nameLength = u16(m_data, p + 28), extra = u16(m_data, p + 30),
                            comment = u16(m_data, p + 32);
        e.localOffset = u32(m_data, p + 42);
        if (at + 46 + nameLength + extra + comment > dirEnd)
            corrupt("a central directory entry overruns the directory");
        // emplace keeps the first entry when a name occurs twice.
        m_entries.emplace(std::string(m_data.constData() + p + 46, size_t(nameLength)), e);
        at += 46 + nameLength + extra + comment;
    }
}

std::vector<std::string> ZipPackage::names() const
{
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& [name, entry] : m_entries)
        names.push_back(name);
    return names;
}

std::uint64_t ZipPackage::size(const std::string& name) const
{
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? 0 : it->second.size;
}

std::string ZipPackage::read(const std::string& name)
{
    std::string out;
    read(name, [&](const char* bytes, size_t size) { out.append(bytes, size); });
    return out;
}

void ZipPackage::read(const std::string& name, const std::function<void(const char*, size_t)>& sink)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return;
    const Entry& e = it->second;
    if (e.flags & 1)
        corrupt("an encrypted entry");
    need(m_data, e.localOffset, 30);
    const qsizetype local = qsizetype(e.localOffset);
    if (u32(m_data, local) != kLocalSignature)
        corrupt("a bad local entry header");
    // The name and extra lengths come from the local header, since they may differ from the
    // central directory's.
    const std::uint64_t start = std::uint64_t(e.localOffset) + 30 + u16(m_data, local + 26) + u16(m_data, local + 28);
    need(m_data, start, e.compressed);
    const char* in = m_data.constData() + start;

    // m_inflated never exceeds kMaxInflated, so the subtraction cannot wrap.
    if (e.size > kMaxInflated - m_inflated)
        corrupt("the package inflates beyond the limit");
    if (e.method == 0) {
        if (e.size != e.compressed)
            corrupt("a stored entry whose sizes differ");
        m_inflated += e.size;
        if (e.size > 0)
            sink(in, e.size);
        return;
    }
    if (e.method != 8)
        corrupt("an entry of an unknown compression method");
    // For 10 compressed bytes the bound is 10 * 1032 + 1024 = 11344.
    if (e.size > std::uint64_t(e.compressed) * kMaxRatio + 1024)
        corrupt("an entry declares more than its compressed bytes can give");
    // Negative window bits select raw deflate data, without a zlib header.
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        corrupt("no inflater");
    // Frees the inflater on every exit, including a throw from corrupt or the sink.
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    z.avail_in = e.compressed;
    // The pieces go out as they inflate; a stream that gives more than it declares, or less, is
    // refused (one byte past the declared size is enough to tell).
    std::string piece(size_t(std::min<std::uint64_t>(std::uint64_t(e.size) + 1, 256 * 1024)), '\0');
    int rc = Z_OK;
    do {
        // The buffer is reused each round, so the sink must finish with the bytes before it
        // returns. An entry of 300000 bytes goes out as 262144, then 37856.
        z.next_out = reinterpret_cast<Bytef*>(piece.data());
        z.avail_out = uInt(piece.size());
        const uLong before = z.total_out;
        rc = inflate(&z, Z_NO_FLUSH);
        // Tested before the sink is called, so surplus bytes are never passed on.
        if (z.total_out > e.size)
            corrupt("an entry does not inflate to its declared size");
        if (z.total_out > before)
            sink(piece.data(), size_t(z.total_out - before));
    } while (rc == Z_OK && z.total_out < std::uint64_t(e.size) + 1 && (z.avail_in > 0 || z.avail_out == 0));
    // Input that runs out early also ends the loop, but without Z_STREAM_END.
    if (rc != Z_STREAM_END || z.total_out != e.size)
        corrupt("an entry does not inflate to its declared size");
    m_inflated += e.size;
}

} // namespace quorvel::xl
