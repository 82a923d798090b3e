/*
 * Builds a Jet 3 file from the tables of a database, wholly in memory as 2048-byte pages, and
 * stores it at the end. WriteJetFile draws all page numbers from one Pages object, so a page can
 * point to another whose bytes are not made yet. Records are encoded by rowOf and Jet3Row and laid
 * into data pages by a Packer per table, while long notes go to a Packer shared by the whole file.
 * A table's usage map and definition follow once its data pages and row count are known, and the
 * catalog listing the definitions comes after the last table.
 */
#include "support/LegacyJetFile.h"

#include "platform/db/Database.h"
#include "platform/db/JetFile.h"
#include "platform/db/RowReader.h"
#include "platform/db/Schema.h"
#include "platform/db/Values.h"
#include "platform/sys/TextFile.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iconv.h>
#include <stdexcept>
#include <vector>

namespace quorvel::test {

namespace {

using db::FieldType;

constexpr int kPage = 2048;
constexpr int kRowsFrom = 10;                 // a data page's offsets, after its row count at 8
// With the 4-byte pointer to the next piece in front, a full piece is a row of 1904 bytes, which
// still fits on one page.
constexpr int kPiece = 1900;                  // the most of a long value one piece holds
constexpr int kInRow = 64;                    // a note up to this long stays in its row
constexpr int kMapBits = 128 * 8;             // pages a map of the first kind names
// The first 4 bytes of a map page are its own head, which leaves 2044 bytes of bits for 16352
// pages.
constexpr int kMapPageBits = (kPage - 4) * 8; // pages one map page names

template <typename T>
QByteArray le(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The file's pages; a page is taken (its number known) before its bytes are.
struct Pages {
    // A page's number is its index here, and times 2048 its offset in the file. An empty entry is
    // a page taken but not filled yet.
    std::vector<QByteArray> pages;

    quint32 take()
    {
        pages.emplace_back();
        return quint32(pages.size() - 1);
    }
    quint32 add(const QByteArray& page)
    {
        const quint32 number = take();
        pages.back() = page;
        return number;
    }
};

// Rows packed into data pages of one owner (a table's definition page, or "LVAL" for long values),
// each row's place known as it is added.
class Packer {
public:
    Packer(Pages& pages, QByteArray owner) : m_pages(pages), m_owner(std::move(owner)) {}
    // The last page is stored here if nobody flushed it, so the Pages object must outlive the
    // packer.
    ~Packer() { flush(); }

    // The row's pointer: its page's number above its number on the page.
    quint32 add(const QByteArray& row)
    {
        // Each row also costs 2 bytes for its offset, so the longest row that fits is 2036 bytes.
        // Rows are not split across pages.
        if (row.size() + 2 > kPage - kRowsFrom)
            throw std::runtime_error("a row longer than a page");
        // The row number has only the low byte of the pointer, hence the limit of 255 rows even
        // where room is left.
        if (!m_open || m_used + row.size() + 2 > kPage - kRowsFrom || m_rows.size() == 255)
            open();
        m_rows.append(row);
        m_used += row.size() + 2;
        // The third row on page 5 gets the pointer 0x502.
        return m_page << 8 | quint32(m_rows.size() - 1);
    }
    // Holds the page still open too, since a page is listed when it is taken; its bytes arrive
    // with the flush.
    const std::vector<quint32>& pages() const { return m_written; }

    void flush()
    {
        if (!m_open)
            return;
        QByteArray page(kPage, '\0');
        page[0] = 1;
        page[1] = 1;
        page.replace(4, 4, m_owner);
        page.replace(8, 2, le<quint16>(quint16(m_rows.size())));
        // Rows fill the page from its end downwards while their offsets grow from the front. Rows
        // of 100 and 50 bytes start at 1948 and 1898.
        int end = kPage;
        for (int i = 0; i < m_rows.size(); ++i) {
            end -= int(m_rows.at(i).size());
            page.replace(end, m_rows.at(i).size(), m_rows.at(i));
            page.replace(kRowsFrom + 2 * i, 2, le<quint16>(quint16(end)));
        }
        // The free bytes between the last offset and the lowest row: 1898 - 10 - 4 = 1884 for
        // those two rows.
        page.replace(2, 2, le<quint16>(quint16(end - kRowsFrom - 2 * m_rows.size())));
        m_pages.pages[m_page] = page;
        m_open = false;
    }

private:
    void open()
    {
        // Stores the full page before its rows are cleared; does nothing when no page is open.
        flush();
        m_page = m_pages.take();
        m_written.push_back(m_page);
        m_rows.clear();
        m_used = 0;
        m_open = true;
    }

    Pages& m_pages;
    QByteArray m_owner;
    bool m_open = false;
    quint32 m_page = 0;
    QList<QByteArray> m_rows;
    int m_used = 0;
    std::vector<quint32> m_written;
};

struct Column {
    QString name;
    int type;
    int size; // of a Text column, and of each fixed-length value
    bool fixed;
    // Counted from the start of the row's fixed part, after the column count byte.
    int fixedOffset = 0;
    // A variable column's place among the variable ones; for a fixed column, how many variable
    // ones precede it.
    int variableIndex = 0;
};

Column columnOf(const db::FieldDef& field)
{
    switch (field.type) {
    case FieldType::Text: return {field.name, 0x0a, field.size, false};
    case FieldType::Memo: return {field.name, 0x0c, 0, false};
    case FieldType::Byte: return {field.name, 0x02, 1, true};
    case FieldType::Integer: return {field.name, 0x03, 2, true};
    case FieldType::Long:
    case FieldType::AutoNumber: return {field.name, 0x04, 4, true};
    case FieldType::Single: return {field.name, 0x06, 4, true};
    case FieldType::Double: return {field.name, 0x07, 8, true};
    case FieldType::Currency: return {field.name, 0x05, 8, true};
    case FieldType::DateTime: return {field.name, 0x08, 8, true};
    // The size of 1 goes into the definition only: in a row the value is the column's presence bit
    // and takes no fixed bytes.
    case FieldType::YesNo: return {field.name, 0x01, 1, true};
    }
    throw std::runtime_error("a column of no known type");
}

// Days since 30 December 1899; a time of day before that date as a positive fraction of its day.
double daysOf(const QVariant& value)
{
    const QDateTime when = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(when.date());
    const double fraction = when.time().msecsSinceStartOfDay() / 86400000.0;
    // 06:00 on 29 December 1899 is day -1 with the fraction 0.25, stored as -1.25 and not as
    // -0.75.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

// A table's definition, over as many pages as it needs: its header on the first, the rest going on
// after the 8 bytes of each further page's own.
void writeDefinition(Pages& pages, quint32 first, quint32 rows, const std::vector<Column>& columns, quint32 usageMap,
                     int codePage)
{
    // The first 8 bytes only hold the place of the page head, which the loop at the end writes
    // anew for each page.
    QByteArray d(43, '\0');
    int variable = 0;
    for (const Column& c : columns)
        variable += c.fixed ? 0 : 1;
    d.replace(12, 4, le(rows));
    d[20] = 0x4e;
    d.replace(21, 2, le<quint16>(quint16(columns.size())));
    d.replace(23, 2, le<quint16>(quint16(variable)));
    d.replace(25, 2, le<quint16>(quint16(columns.size())));
    d.replace(35, 4, le(usageMap));
    d.replace(39, 4, le(usageMap));
    for (int i = 0; i < int(columns.size()); ++i) {
        const Column& c = columns.at(size_t(i));
        QByteArray entry(18, '\0');
        entry[0] = char(c.type);
        entry.replace(1, 2, le<quint16>(quint16(i)));
        entry.replace(3, 2, le<quint16>(quint16(c.variableIndex)));
        entry.replace(5, 2, le<quint16>(quint16(i)));
        if (c.type == 0x0a || c.type == 0x0c)
            entry.replace(7, 2, le<quint16>(0x409));
        entry[13] = char(c.fixed ? 0x03 : 0x02);
        entry.replace(14, 2, le<quint16>(quint16(c.fixedOffset)));
        entry.replace(16, 2, le<quint16>(quint16(c.type == 0x0c ? 0 : c.size)));
        d += entry;
    }
    for (const Column& c : columns) {
        // One byte of length goes before each name, counting encoded bytes and not characters.
        const QByteArray name = JetText(c.name, codePage);
        d += char(name.size()) + name;
    }
    d += le<quint16>(0xffff);
    // Set once everything is appended, as the length covers the columns, the names and the end
    // mark.
    d.replace(8, 4, le<quint32>(quint32(d.size())));
    quint32 page = first;
    for (qsizetype from = 8; from < d.size();) {
        QByteArray bytes = d.mid(0, 8);
        bytes[0] = 2;
        bytes[1] = 1;
        bytes[2] = 'V';
        bytes[3] = 'C';
        const qsizetype take = std::min<qsizetype>(kPage - 8, d.size() - from);
        bytes += d.mid(from, take);
        from += take;
        // The next page is taken before this one is stored, because this one holds its number; 0
        // ends the chain. A definition of 5000 bytes has 4992 after the head and takes pages of
        // 2040, 2040 and 912.
        const quint32 next = from < d.size() ? pages.take() : 0;
        bytes.replace(4, 4, le(next));
        pages.pages[page] = bytes.leftJustified(kPage, '\0');
        page = next;
    }
}

// A usage map naming the pages: in its row from the first page on where they lie within its reach,
// otherwise through map pages.
QByteArray usageMapOf(Pages& pages, std::vector<quint32> named)
{
    std::sort(named.begin(), named.end());
    // The first kind covers 1024 pages counted from the lowest one, so a span of 1023 still fits.
    // A table without rows gets an empty map starting at 0.
    if (named.empty() || named.back() - named.front() < quint32(kMapBits)) {
        const quint32 start = named.empty() ? 0 : named.front();
        QByteArray map = QByteArray(1, '\0') + le(start) + QByteArray(kMapBits / 8, '\0');
        // Pages 40 and 43 give start 40 and set bits 0 and 3, so the first byte of bits is 0x09.
        for (const quint32 p : named)
            map[5 + (p - start) / 8] = char(map.at(5 + (p - start) / 8) | 1 << ((p - start) % 8));
        return map;
    }
    QByteArray map = QByteArray(1, '\1') + QByteArray(kMapBits / 8, '\0');
    std::vector<QByteArray> mapPages(named.back() / kMapPageBits + 1);
    // The row has room for 32 map page numbers of 4 bytes, which reach 32 * 16352 = 523264 pages.
    if (mapPages.size() > size_t(kMapBits / 8 / 4))
        throw std::runtime_error("a table beyond the map's reach");
    for (const quint32 p : named) {
        QByteArray& bits = mapPages[p / kMapPageBits];
        if (bits.isEmpty())
            bits = QByteArray("\x05\x01\0\0", 4).leftJustified(kPage, '\0');
        // Page 20000 falls on the second map page at bit 3648, which is bit 0 of byte 460.
        const quint32 at = p % kMapPageBits;
        bits[4 + at / 8] = char(bits.at(4 + at / 8) | 1 << (at % 8));
    }
    // A map page that would name nothing is not made, and its pointer stays 0.
    for (size_t i = 0; i < mapPages.size(); ++i)
        if (!mapPages[i].isEmpty())
            map.replace(1 + 4 * qsizetype(i), 4, le(pages.add(mapPages[i])));
    return map;
}

// Encodes one record; values and present run parallel to columns. A null variable column still
// adds an empty value, so the later ones keep their variableIndex, and a null fixed column leaves
// zeros in its place.
QByteArray rowOf(const std::vector<Column>& columns, int fixedSize, const QList<QByteArray>& values,
                 const std::vector<bool>& present)
{
    QByteArray fixed(fixedSize, '\0');
    QList<QByteArray> variable;
    QList<int> flags;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (present[i])
            flags.append(int(i));
        const Column& c = columns[i];
        if (!c.fixed)
            variable.append(values.at(qsizetype(i)));
        else if (c.type != 0x01 && present[i])
            fixed.replace(c.fixedOffset, c.size, values.at(qsizetype(i)));
    }
    return Jet3Row(int(columns.size()), fixed, variable, flags);
}

// The 12 bytes of a note in its row, and the note where it lies: after them, on a page of long values,
// or there in pieces that each lead to the next.
QByteArray longValue(Packer& longValues, const QByteArray& value)
{
    // The top bits of the length tell where the note lies: 0x80000000 in the row itself,
    // 0x40000000 in a single row elsewhere, neither for a chain of pieces.
    if (value.size() <= kInRow)
        return le<quint32>(quint32(value.size()) | 0x80000000) + QByteArray(8, '\0') + value;
    if (value.size() <= kPiece)
        return le<quint32>(quint32(value.size()) | 0x40000000) + le(longValues.add(value)) + QByteArray(4, '\0');
    quint32 next = 0;
    // Written from the last piece to the first, so that the pointer to the next is known each
    // time. A note of 4000 bytes is cut at 3800, 1900 and 0; the - 1 keeps a length of exactly
    // 3800 from starting with an empty piece.
    for (qsizetype from = (value.size() - 1) / kPiece * kPiece; from >= 0; from -= kPiece)
        next = longValues.add(le(next) + value.mid(from, kPiece));
    return le<quint32>(quint32(value.size())) + le(next) + QByteArray(4, '\0');
}

} // namespace

QByteArray JetText(const QString& text, int codePage)
{
    if (codePage == 0)
        return sys::toWindows1252(text);
    const QByteArray name = "CP" + QByteArray::number(codePage);
    const iconv_t cd = iconv_open(name.constData(), "UTF-16LE");
    if (cd == iconv_t(-1))
        throw std::runtime_error("no such code page");
    QByteArray bytes(text.size() * 4, '\0');
    QString copy = text;
    char* in = reinterpret_cast<char*>(copy.data());
    char* out = bytes.data();
    size_t inLeft = size_t(text.size()) * 2, outLeft = size_t(bytes.size());
    // The second call, without input, writes out what a code page with shift states still holds
    // back.
    const bool done = iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1) &&
                      iconv(cd, nullptr, nullptr, &out, &outLeft) != size_t(-1);
    iconv_close(cd);
    if (!done)
        throw std::runtime_error("a character the code page lacks");
    bytes.truncate(out - bytes.constData());
    return bytes;
}

QByteArray JetHeaderPage(bool jet3, int codePage)
{
    QByteArray page(jet3 ? 2048 : 4096, '\0');
    page.replace(4, 15, "Standard Jet DB");
    page[0x14] = jet3 ? 0 : 1;
    // The masked part starts as the bare mask, which is how zeros look under an XOR mask. The code
    // page is therefore XORed in, not assigned: 1252 is 0x04e4, so 0xe4 goes to the first byte and
    // 0x04 to the second.
    page.replace(db::jet::kHeaderMaskedFrom, jet3 ? 126 : 128, db::jet::headerMask(jet3 ? 126 : 128));
    page[0x3c] = char(page.at(0x3c) ^ (codePage & 0xff));
    page[0x3d] = char(page.at(0x3d) ^ (codePage >> 8));
    return page;
}

// Lays out a row as column count, fixed part, variable values, their offsets backwards, jump
// marks, variable count and presence bits. Two columns with 4 fixed bytes and the value "abc" give
// 8 bytes of body, then the offsets 8 and 5, the count 1 and the bits 0x03: 12 bytes.
QByteArray Jet3Row(int columns, const QByteArray& fixed, const QList<QByteArray>& variable, const QList<int>& present)
{
    QByteArray flags((columns + 7) / 8, '\0');
    for (const int i : present)
        flags[i / 8] = char(flags.at(i / 8) | 1 << (i % 8));
    QByteArray body = QByteArray(1, char(columns)) + fixed;
    if (variable.isEmpty())
        return body + flags;
    std::vector<int> offsets;
    for (const QByteArray& v : variable) {
        offsets.push_back(int(body.size()));
        body += v;
    }
    // One offset more than there are values: the end of the last value, which gives its length.
    offsets.push_back(int(body.size()));
    qsizetype marks = 0;
    // The marks count towards the row length that decides their number, so the count is raised
    // until it agrees. With 3 offsets and 1 flag byte, a body of 251 needs no mark and one of 252
    // needs one.
    while ((body.size() + qsizetype(offsets.size()) + marks + 1 + flags.size() - 1) / 256 != marks)
        ++marks;
    QByteArray row = body;
    for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset)
        row += char(*offset & 0xff);
    // Offsets are stored as single bytes, and each mark names the first value at or past a further
    // 256. For the offsets 21, 200 and 300 the mark is 2, and 300 is stored as 44.
    for (qsizetype mark = marks; mark >= 1; --mark) {
        const auto first = std::find_if(offsets.begin(), offsets.end(), [&](int o) { return o >= 256 * mark; });
        row += char(first == offsets.end() ? 0xff : first - offsets.begin());
    }
    row += char(variable.size());
    return row + flags;
}

void WriteJetFile(const QString& source, const QString& jetPath, int codePage)
{
    auto db = db::Database::open(source, true);
    Pages pages;
    const QByteArray header = JetHeaderPage(true, codePage);
    pages.add(header);
    pages.add(QByteArray("\x01\x01", 2).leftJustified(kPage, '\0'));
    // Taken now so that the catalog's definition is page 2, though it can be written only after
    // all tables are.
    const quint32 catalogPage = pages.take();
    Packer maps(pages, QByteArray(4, '\0'));
    // Takes pages from the same Pages as the table's own packer, so a table's data pages need not
    // be consecutive.
    Packer longValues(pages, "LVAL");

    struct Object {
        quint32 page;
        QString name;
    };
    std::vector<Object> objects;
    for (const QString& table : db::tableNames(*db)) {
        const db::TableDef def = db::readTableDef(*db, table);
        std::vector<Column> columns;
        int fixedSize = 0, variableIndex = 0;
        for (const db::FieldDef& f : def.fields) {
            Column c = columnOf(f);
            if (c.fixed) {
                c.fixedOffset = fixedSize;
                c.variableIndex = variableIndex;
                // After a Long, a Yes/No and an Integer column both get offset 4, since the Yes/No
                // value needs no bytes.
                fixedSize += c.type == 0x01 ? 0 : c.size;
            } else {
                c.variableIndex = variableIndex++;
            }
            columns.push_back(c);
        }
        // The number is needed first, as the owner on each data page, while the definition itself
        // waits for the row count and the map.
        const quint32 definition = pages.take();
        quint32 rows = 0;
        std::vector<quint32> rowPages;
        {
            Packer data(pages, le(definition));
            // Values are read by position, so the order of the fields in the definition must be
            // that of the selected columns.
            for (db::RowReader r(*db, QStringLiteral("SELECT * FROM ") + db::quotedName(table) +
                                          QStringLiteral(" ORDER BY rowid"));
                 r.next(); ++rows) {
                QList<QByteArray> values;
                std::vector<bool> present;
                for (int i = 0; i < int(columns.size()); ++i) {
                    const Column& c = columns[size_t(i)];
                    const QVariant v = r.value(i);
                    // For Yes/No the bit is the value, so null and No are stored alike; an empty
                    // text counts as present, a null one does not.
                    present.push_back(c.type == 0x01 ? v.toLongLong() != 0 : !v.isNull());
                    QByteArray bytes;
                    if (!v.isNull()) {
                        switch (c.type) {
                        case 0x02: bytes = QByteArray(1, char(v.toInt())); break;
                        case 0x03: bytes = le<qint16>(qint16(v.toInt())); break;
                        case 0x04: bytes = le<qint32>(qint32(v.toLongLong())); break;
                        // Currency is a whole number of ten-thousandths: 12.34 becomes 123400.
                        case 0x05: bytes = le<qint64>(std::llround(v.toDouble() * 10000)); break;
                        case 0x06: bytes = le(std::bit_cast<quint32>(v.toFloat())); break;
                        case 0x07: bytes = le(std::bit_cast<quint64>(v.toDouble())); break;
                        case 0x08: bytes = le(std::bit_cast<quint64>(daysOf(v))); break;
                        case 0x0a: bytes = JetText(v.toString(), codePage); break;
                        case 0x0c: bytes = longValue(longValues, JetText(v.toString(), codePage)); break;
                        default: break;
                        }
                    }
                    values.append(bytes);
                }
                data.add(rowOf(columns, fixedSize, values, present));
            }
            data.flush();
            rowPages = data.pages();
        }
        const quint32 map = maps.add(usageMapOf(pages, rowPages));
        writeDefinition(pages, definition, rows, columns, map, codePage);
        objects.push_back({definition, table});
    }

    // The catalog: each table's definition page, its name, its kind (1, a table) and flags (0, a user's).
    const std::vector<Column> catalog = {
        {QStringLiteral("Id"), 0x04, 4, true, 0, 0},
        {QStringLiteral("Name"), 0x0a, 255, false, 0, 0},
        {QStringLiteral("Type"), 0x03, 2, true, 4, 1},
        {QStringLiteral("Flags"), 0x04, 4, true, 6, 1},
    };
    std::vector<quint32> catalogPages;
    {
        Packer rows(pages, le(catalogPage));
        // The fixed size of 10 is Id, Type and Flags: 4 + 2 + 4 bytes.
        for (const Object& o : objects)
            rows.add(rowOf(catalog, 10, {le(o.page), JetText(o.name, codePage), le<qint16>(1), le<qint32>(0)},
                           {true, true, true, true}));
        rows.flush();
        catalogPages = rows.pages();
    }
    const quint32 catalogMap = maps.add(usageMapOf(pages, catalogPages));
    writeDefinition(pages, catalogPage, quint32(objects.size()), catalog, catalogMap, codePage);
    // Both packers live until the function ends, so their last pages must be stored here or they
    // would reach the file as zeros.
    maps.flush();
    longValues.flush();

    QFile file(jetPath);
    // Opened only now, so an error while the pages are built leaves a file already at this path
    // untouched.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the file");
    // Each page, even an empty one, is written at full length, as its place in the file is its
    // number.
    for (const QByteArray& page : pages.pages)
        file.write(page.isEmpty() ? QByteArray(kPage, '\0') : page);
}

} // namespace quorvel::test
