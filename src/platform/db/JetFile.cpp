#include "platform/db/JetFile.h"

#include "platform/db/Error.h"
#include "platform/sys/SharedFolder.h"

#include <QDate>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::db::jet {

namespace {

quint16 u16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Page kinds, the first byte of a page.
constexpr char kDataPage = 0x01;
constexpr char kDefinitionPage = 0x02;
constexpr char kUsageMapPage = 0x05;
// A data page of long values keeps this in place of its table's definition page.
constexpr char kLongValues[] = "LVAL";

// The flags of a row's offset on its data page: a deleted row keeps its bytes; a moved row holds the
// row and page it went to, whose offset is marked deleted so that a walk of the pages reads it once.
constexpr quint16 kDeleted = 0x8000;
constexpr quint16 kMoved = 0x4000;
constexpr quint16 kOffset = 0x1fff;

// The kinds of a long value, in the top bits of its length: kept in the row after its 12 bytes, on one
// page of long values, or in pieces on such pages that each lead to the next.
constexpr quint32 kLongValueKind = 0xC0000000;
constexpr quint32 kInRow = 0x80000000;
constexpr quint32 kOnePage = 0x40000000;
constexpr quint32 kPieces = 0;
constexpr int kLongValueHeader = 12;

// Days of a date: from 30 December 1899 (a date before it keeps its time of day as a positive fraction);
// the first and last day Jet takes, 1 January 100 and 31 December 9999.
constexpr double kFirstDay = -657434;
constexpr double kLastDay = 2958465;

// The size of a value a fixed-length column keeps, by type; 0 for those kept apart (Yes/No in the row's
// null flags) or of their column's size.
int fixedSize(int type)
{
    switch (type) {
    case Byte: return 1;
    case Integer: return 2;
    case Long:
    case Single: return 4;
    case Currency:
    case Double:
    case DateTime: return 8;
    case Guid: return 16;
    case Numeric: return 17;
    default: return 0;
    }
}

// A number given as its decimal digits, read as the nearest double.
double decimal(bool negative, const QByteArray& digits, int scale)
{
    QByteArray text = digits.rightJustified(scale + 1, '0');
    if (scale > 0)
        text.insert(text.size() - scale, '.');
    if (negative)
        text.prepend('-');
    return text.toDouble();
}

// The code page of a Jet 3 file: 2 bytes at 0x3C of its first page, under the header's mask.
int headerCodePage(const QByteArray& header)
{
    constexpr int kCodePageAt = 0x3C;
    const QByteArray mask = headerMask(kCodePageAt - kHeaderMaskedFrom + 2);
    const auto at = [&](int i) {
        return quint8(header.at(kCodePageAt + i) ^ mask.at(kCodePageAt - kHeaderMaskedFrom + i));
    };
    return at(0) | at(1) << 8;
}

QByteArray digitsOf(unsigned __int128 value)
{
    QByteArray digits;
    do {
        digits.prepend(char('0' + int(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

} // namespace

QByteArray headerMask(int length)
{
    const quint8 key[] = {0xc7, 0xda, 0x39, 0x6b};
    quint8 s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) % 256;
        std::swap(s[i], s[j]);
    }
    QByteArray mask(length, '\0');
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) % 256;
        j = (j + s[i]) % 256;
        std::swap(s[i], s[j]);
        mask[n] = char(s[(s[i] + s[j]) % 256]);
    }
    return mask;
}

// A table's definition page: its own count of rows, the most columns a row may have, how many
// variable-length values its rows keep, and where its usage map lies.
struct File::Definition {
    quint32 page = 0;
    quint32 rows = 0;
    int maxColumns = 0;
    int variableColumns = 0;
    quint32 usageMap = 0;
};

// A row split into its parts: the column count it was written with, its null flags, its fixed-length
// part and the bounds of each variable-length value (the last bound the end of the last value).
struct File::Row {
    QByteArray bytes;
    int columns = 0;
    qsizetype nullFlags = 0;
    qsizetype fixedStart = 0;
    qsizetype fixedEnd = 0;
    std::vector<qsizetype> bounds;

    bool has(int rowIndex) const
    {
        return rowIndex < columns && (quint8(bytes.at(nullFlags + rowIndex / 8)) >> (rowIndex % 8) & 1) != 0;
    }
};

File::File(int fd, const QString& path, bool jet3)
    : m_fd(fd), m_path(path), m_jet3(jet3), m_pageSize(jet3 ? 2048 : 4096), m_rowCountAt(jet3 ? 8 : 12)
{
    struct stat file;
    if (::fstat(fd, &file) != 0)
        damaged();
    const qint64 size = file.st_size;
    if (size < 2 * m_pageSize || size % m_pageSize != 0 || size / m_pageSize > 0xFFFFFF)
        damaged();
    m_pageCount = quint32(size / m_pageSize);
    if (!jet3)
        return;
    // Jet 3 text is in the code page the header names: 0 is the ANSI code page of Windows, which the
    // program takes as Windows-1252 (as its exchange files and logs).
    const int number = headerCodePage(page(0));
    m_codePage = sys::CodePage::windows(number == 0 ? 1252 : number);
    if (!m_codePage)
        throw Error(
            err::UnrecognizedFormat,
            errorText(err::UnrecognizedFormat, m_path) +
                QStringLiteral(" Its text is in the code page %1, which this program cannot read.").arg(number));
}

void File::damaged() const
{
    throw Error(err::CorruptFile, errorText(err::CorruptFile, m_path));
}

QByteArray File::page(quint32 number)
{
    if (number >= m_pageCount)
        damaged();
    QByteArray bytes(m_pageSize, '\0');
    for (int got = 0; got < m_pageSize;) {
        const int more = sys::RetryingOnSignal([&] {
            return int(::pread(m_fd, bytes.data() + got, size_t(m_pageSize - got), off_t(number) * m_pageSize + got));
        });
        if (more <= 0)
            damaged();
        got += more;
    }
    return bytes;
}

File::Definition File::definition(quint32 number)
{
    const QByteArray first = page(number);
    // A definition longer than its page goes on on further pages, which must all be there.
    std::set<quint32> seen{number};
    for (QByteArray at = first;;) {
        if (at.at(0) != kDefinitionPage)
            damaged();
        const quint32 next = u32(at, 4);
        if (next == 0)
            break;
        if (!seen.insert(next).second)
            damaged();
        at = page(next);
    }
    Definition d;
    d.page = number;
    d.rows = u32(first, m_jet3 ? 12 : 16);
    d.maxColumns = u16(first, m_jet3 ? 21 : 41);
    d.variableColumns = u16(first, m_jet3 ? 23 : 43);
    d.usageMap = u32(first, m_jet3 ? 35 : 55);
    return d;
}

void File::checkDefinition(quint32 page)
{
    usageMap(definition(page));
}

// A definition: its header, an entry for each of its real indexes, one for each column, then the columns'
// names, each after its length (one byte in Jet 3, two in Jet 4); further pages go on after their own 8
// bytes.
std::vector<ColumnName> File::columnNames(quint32 number)
{
    QByteArray bytes = page(number);
    if (bytes.at(0) != kDefinitionPage)
        damaged();
    std::set<quint32> seen{number};
    quint32 next = u32(bytes, 4);
    const auto need = [&](qint64 size) {
        while (bytes.size() < size) {
            if (next == 0 || !seen.insert(next).second)
                damaged();
            const QByteArray more = page(next);
            if (more.at(0) != kDefinitionPage)
                damaged();
            next = u32(more, 4);
            bytes.append(more.constData() + 8, m_pageSize - 8);
        }
    };
    const int entrySize = m_jet3 ? 18 : 25;
    std::vector<ColumnName> names(u16(bytes, m_jet3 ? 25 : 45));
    qint64 at = (m_jet3 ? 43 : 63) + qint64(u32(bytes, m_jet3 ? 31 : 51)) * (m_jet3 ? 8 : 12);
    if (at + qint64(names.size()) * entrySize > qint64(m_pageCount) * m_pageSize)
        damaged();
    need(at + qint64(names.size()) * entrySize);
    for (ColumnName& column : names) {
        column.type = quint8(bytes.at(at));
        column.number = quint8(bytes.at(at + (m_jet3 ? 1 : 5)));
        column.size = u16(bytes, at + (m_jet3 ? 16 : 23));
        at += entrySize;
    }
    for (ColumnName& column : names) {
        need(at + (m_jet3 ? 1 : 2));
        const int length = m_jet3 ? quint8(bytes.at(at)) : u16(bytes, at);
        at += m_jet3 ? 1 : 2;
        need(at + length);
        column.name = text(bytes.mid(at, length));
        at += length;
    }
    return names;
}

// The pages a table's usage map names, in page order.
std::vector<quint32> File::usageMap(const Definition& definition)
{
    const QByteArray holder = page(definition.usageMap >> 8);
    if (holder.at(0) != kDataPage)
        damaged();
    const QByteArray map = rowBytes(holder, int(definition.usageMap & 0xff), false);
    std::vector<quint32> pages;
    const auto take = [&](const QByteArray& bits, qsizetype from, quint64 firstPage) {
        for (qsizetype i = from; i < bits.size(); ++i)
            for (int bit = 0; bit < 8; ++bit)
                if (quint8(bits.at(i)) >> bit & 1) {
                    const quint64 p = firstPage + quint64(i - from) * 8 + quint64(bit);
                    if (p >= m_pageCount)
                        damaged();
                    pages.push_back(quint32(p));
                }
    };
    if (map.isEmpty())
        damaged();
    switch (map.at(0)) {
    case 0: // the bits in the map's row, from a first page on
        if (map.size() < 5)
            damaged();
        take(map, 5, u32(map, 1));
        break;
    case 1: { // the bits on map pages, each naming the pages of its place in the list
        const quint64 perPage = quint64(m_pageSize - 4) * 8;
        for (qsizetype at = 1, place = 0; at + 4 <= map.size(); at += 4, ++place) {
            const quint32 mapPage = u32(map, at);
            if (mapPage == 0)
                continue;
            const QByteArray bits = page(mapPage);
            if (bits.at(0) != kUsageMapPage)
                damaged();
            take(bits, 4, quint64(place) * perPage);
        }
        break;
    }
    default: damaged();
    }
    return pages;
}

// The bytes of a row of a data page, within the page and clear of its list of offsets. followFlags:
// a deleted row gives nothing, a moved row the row it leads to.
QByteArray File::rowBytes(const QByteArray& page, int row, bool followFlags)
{
    const int rows = u16(page, m_rowCountAt);
    const int listEnd = m_rowCountAt + 2 + 2 * rows;
    if (row >= rows || listEnd > m_pageSize)
        damaged();
    const quint16 offset = u16(page, m_rowCountAt + 2 + 2 * row);
    if (followFlags && (offset & kDeleted))
        return {};
    const int start = offset & kOffset;
    const int end = row == 0 ? m_pageSize : u16(page, m_rowCountAt + 2 * row) & kOffset;
    if (start < listEnd || start >= end || end > m_pageSize)
        damaged();
    const QByteArray bytes = page.mid(start, end - start);
    if (followFlags && (offset & kMoved)) {
        if (bytes.size() < 4)
            damaged();
        return movedRow(u32(bytes, 0), u32(page, 4));
    }
    return bytes;
}

// The row a moved row leads to: on a data page of the same table, where it may have moved on again.
// Each row a move leads to is marked deleted (so that a walk of the pages passes it over) and is the
// target of that one move: a pointer to any other row, or to a target already reached, is damage.
QByteArray File::movedRow(quint32 pointer, quint32 table)
{
    for (;;) {
        if (!m_moveTargets.insert(pointer).second)
            damaged();
        const QByteArray at = page(pointer >> 8);
        if (at.at(0) != kDataPage || u32(at, 4) != table)
            damaged();
        const int row = int(pointer & 0xff);
        const QByteArray bytes = rowBytes(at, row, false);
        const quint16 flags = u16(at, m_rowCountAt + 2 + 2 * row);
        if (!(flags & kDeleted))
            damaged();
        if (!(flags & kMoved))
            return bytes;
        if (bytes.size() < 4)
            damaged();
        pointer = u32(bytes, 0);
    }
}

// Splits a row: its column count first (one byte in Jet 3, two in Jet 4), its null flags last, one bit
// a column. Before the flags, in a table with variable-length columns: their count and, from the end
// backwards, the offset of each value and that of the end of the last. In Jet 3 the offsets are single
// bytes: a row longer than 256 bytes keeps, between them and the count, one byte for each 256 bytes
// after the first, the number of the first value at or beyond that mark (the last of them may stand
// unused), and each offset has 256 added for each mark its value is at or beyond.
File::Row File::split(const QByteArray& bytes, const Definition& definition, bool variable)
{
    Row row;
    row.bytes = bytes;
    const qsizetype n = bytes.size();
    const int wide = m_jet3 ? 1 : 2;
    if (n < wide)
        damaged();
    row.columns = m_jet3 ? quint8(bytes.at(0)) : u16(bytes, 0);
    if (row.columns > definition.maxColumns)
        damaged();
    const qsizetype flags = (row.columns + 7) / 8;
    row.nullFlags = n - flags;
    row.fixedStart = wide;
    if (row.nullFlags < row.fixedStart)
        damaged();
    if (!variable) {
        row.fixedEnd = row.nullFlags;
        return row;
    }
    const qsizetype countAt = row.nullFlags - wide;
    if (countAt < row.fixedStart)
        damaged();
    const int count = m_jet3 ? quint8(bytes.at(countAt)) : u16(bytes, countAt);
    if (count > definition.maxColumns)
        damaged();
    if (m_jet3) {
        const qsizetype marks = (n - 1) / 256;
        const qsizetype endAt = countAt - marks - 1 - count; // where the end's offset is kept
        if (endAt < row.fixedStart)
            damaged();
        // The marks a value can reach: those before the end's own offset.
        const qsizetype used = endAt / 256;
        if (used > marks)
            damaged();
        for (int i = 0; i <= count; ++i) {
            qsizetype offset = quint8(bytes.at(countAt - marks - 1 - i));
            for (qsizetype m = 0; m < used; ++m)
                if (quint8(bytes.at(countAt - 1 - m)) <= i)
                    offset += 256;
            row.bounds.push_back(offset);
        }
        if (row.bounds.back() > endAt)
            damaged();
    } else {
        const qsizetype endAt = countAt - 2 * (count + 1);
        if (endAt < row.fixedStart)
            damaged();
        for (int i = 0; i <= count; ++i)
            row.bounds.push_back(u16(bytes, countAt - 2 * (i + 1)));
        if (row.bounds.back() > endAt)
            damaged();
    }
    for (size_t i = 1; i < row.bounds.size(); ++i)
        if (row.bounds[i] < row.bounds[i - 1])
            damaged();
    row.fixedEnd = row.bounds.front();
    if (row.fixedEnd < row.fixedStart)
        damaged();
    return row;
}

QVariant File::value(const Column& column, const Row& row)
{
    if (column.rowIndex >= row.columns)
        return column.type == Boolean ? QVariant(qint64(0)) : QVariant();
    const bool present = row.has(column.rowIndex);
    if (column.type == Boolean)
        return qint64(present ? -1 : 0);
    const int size = fixedSize(column.type);
    QByteArray field;
    if (column.fixed) {
        const int length = size ? size : column.size;
        if (column.type == Memo || column.type == LongBinary || length <= 0 || column.fixedOffset < 0 ||
            row.fixedStart + column.fixedOffset + length > row.fixedEnd)
            damaged();
        if (!present)
            return {};
        field = row.bytes.mid(row.fixedStart + column.fixedOffset, length);
    } else {
        if (column.variableIndex < 0)
            damaged();
        if (!present)
            return {};
        // A value that its null flag says is there, in a place the row lacks, is lost.
        if (size_t(column.variableIndex) + 1 >= row.bounds.size())
            damaged();
        const qsizetype from = row.bounds[size_t(column.variableIndex)];
        field = row.bytes.mid(from, row.bounds[size_t(column.variableIndex) + 1] - from);
        if (size && field.size() != size)
            damaged();
    }
    const char* v = field.constData();
    switch (column.type) {
    case Byte: return qint64(quint8(v[0]));
    case Integer: return qint64(qFromLittleEndian<qint16>(v));
    case Long: return qint64(qFromLittleEndian<qint32>(v));
    case Currency: {
        // Ten-thousandths, read through their decimal digits as the nearest double.
        const qint64 units = qFromLittleEndian<qint64>(v);
        const auto magnitude = units < 0 ? 0 - quint64(units) : quint64(units);
        return decimal(units < 0, digitsOf(magnitude), 4);
    }
    case Single: {
        // The shortest decimal that gives the same Single: the number as it was typed.
        const float f = std::bit_cast<float>(qFromLittleEndian<quint32>(v));
        if (!std::isfinite(f))
            damaged();
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, f).ptr;
        return QByteArray(text, end - text).toDouble();
    }
    case Double: {
        const double d = std::bit_cast<double>(qFromLittleEndian<quint64>(v));
        if (!std::isfinite(d))
            damaged();
        return d;
    }
    case DateTime: {
        const double days = std::bit_cast<double>(qFromLittleEndian<quint64>(v));
        if (!(days > kFirstDay - 1 && days < kLastDay + 1))
            damaged();
        const double whole = std::trunc(days);
        qint64 seconds = std::llround(std::fabs(days - whole) * 86400);
        QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
        // Rounded up to the next day; the last second of the last day stays on that day.
        if (seconds >= 86400 && whole >= kLastDay) {
            seconds = 86399;
        } else if (seconds >= 86400) {
            seconds -= 86400;
            date = date.addDays(1);
        }
        QString text = QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
        if (seconds != 0)
            text +=
                QString::asprintf(" %02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
        return text;
    }
    case Guid:
        return QString::asprintf("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", qFromLittleEndian<quint32>(v),
                                 qFromLittleEndian<quint16>(v + 4), qFromLittleEndian<quint16>(v + 6), quint8(v[8]),
                                 quint8(v[9]), quint8(v[10]), quint8(v[11]), quint8(v[12]), quint8(v[13]),
                                 quint8(v[14]), quint8(v[15]));
    case Numeric: {
        // A sign byte, then the digits as a 128-bit number in four 32-bit words, the highest first.
        if ((v[0] & 0x7f) != 0 || column.scale < 0 || column.scale > 38)
            damaged();
        unsigned __int128 magnitude = 0;
        for (int word = 0; word < 4; ++word)
            magnitude = magnitude << 32 | qFromLittleEndian<quint32>(v + 1 + 4 * word);
        return decimal((v[0] & 0x80) != 0, digitsOf(magnitude), column.scale);
    }
    case Text: return text(field);
    case Binary: return field;
    case Memo: return text(longValue(field));
    case LongBinary: return longValue(field);
    default: damaged();
    }
}

// A long value: the 12 bytes of its row give its length and kind, and where it lies.
QByteArray File::longValue(const QByteArray& field)
{
    if (field.isEmpty())
        return QByteArray("");
    if (field.size() < kLongValueHeader)
        damaged();
    const quint32 word = u32(field, 0);
    const qint64 length = word & ~kLongValueKind;
    if (length > qint64(m_pageCount) * m_pageSize)
        damaged();
    const quint32 pointer = u32(field, 4);
    switch (word & kLongValueKind) {
    case kInRow:
        if (field.size() - kLongValueHeader != length)
            damaged();
        return field.mid(kLongValueHeader);
    case kOnePage: {
        QByteArray value = longValuePiece(pointer);
        if (value.size() != length)
            damaged();
        return value;
    }
    case kPieces: {
        QByteArray value;
        value.reserve(length);
        for (quint32 next = pointer; next != 0;) {
            const QByteArray piece = longValuePiece(next);
            if (piece.size() < 4 || value.size() + piece.size() - 4 > length)
                damaged();
            next = u32(piece, 0);
            value.append(piece.constData() + 4, piece.size() - 4);
        }
        if (value.size() != length)
            damaged();
        return value;
    }
    default: damaged();
    }
}

// A piece of a long value: a row of a page of long values that no other value of the file has used (a
// value's pieces that lead back into themselves, or values sharing pieces, are a damaged file; the
// values read then come to no more than the file holds).
QByteArray File::longValuePiece(quint32 pointer)
{
    if (!m_longValuePieces.insert(pointer).second)
        damaged();
    const QByteArray at = page(pointer >> 8);
    if (at.at(0) != kDataPage || at.mid(4, 4) != kLongValues)
        damaged();
    return rowBytes(at, int(pointer & 0xff), false);
}

QString File::text(const QByteArray& bytes) const
{
    if (m_jet3)
        return m_codePage->decode(bytes);
    QString decoded;
    if (!decodeJet4Text(bytes, decoded))
        damaged();
    return decoded;
}

bool File::decodeJet4Text(const QByteArray& bytes, QString& text)
{
    text.clear();
    const auto wide = [&](qsizetype from, qsizetype to) {
        if ((to - from) % 2 != 0)
            return false;
        for (qsizetype i = from; i < to; i += 2)
            text.append(QChar(u16(bytes, i)));
        return true;
    };
    if (!bytes.startsWith("\xff\xfe"))
        return wide(0, bytes.size());
    bool compressed = true;
    qsizetype from = 2;
    for (qsizetype i = 2; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes.at(i) != 0)
            continue;
        if (compressed) {
            for (qsizetype k = from; k < i; ++k)
                text.append(QChar(quint8(bytes.at(k))));
        } else if (!wide(from, i)) {
            return false;
        }
        compressed = !compressed;
        from = i + 1;
    }
    return true;
}

// Each column of a table has a place of its own in the table's rows: a null flag among those a row may
// have, a variable-length value, or bytes of the rows' fixed-length part that no other column uses; and a
// column of a type of one length is a fixed-length column of that length (Yes/No, in its flag alone, of
// none, or of the byte some writers give it). A definition that gives two columns one place, a column a
// place its rows do not have, or a type its own length and kind deny (a damaged type byte) contradicts
// itself: its values would be read as another column's, as Null in every row, or as another type. Whether
// a row has a column's variable-length place is for the row to show (value()): a table's count of them
// may fall behind its rows.
void File::checkPlaces(const Definition& definition, const std::vector<Column>& columns) const
{
    std::set<int> flags, variable;
    std::vector<std::pair<int, int>> fixed;
    for (const Column& column : columns) {
        if (column.rowIndex < 0 || column.rowIndex >= definition.maxColumns || !flags.insert(column.rowIndex).second)
            damaged();
        if (column.type == Boolean ? !column.fixed || column.size > 1
                                   : fixedSize(column.type) && (!column.fixed || column.size != fixedSize(column.type)))
            damaged();
        if (column.type == Boolean)
            continue; // in its null flag alone
        if (!column.fixed) {
            if (column.variableIndex < 0 || !variable.insert(column.variableIndex).second)
                damaged();
        } else if (const int length = fixedSize(column.type) ? fixedSize(column.type) : column.size; length > 0) {
            fixed.emplace_back(column.fixedOffset, column.fixedOffset + length);
        }
    }
    std::sort(fixed.begin(), fixed.end());
    for (size_t i = 1; i < fixed.size(); ++i)
        if (fixed[i].first < fixed[i - 1].second)
            damaged();
}

void File::forEachRow(const Table& table, const std::function<void(const QVariantList&)>& row)
{
    const Definition d = definition(table.definitionPage);
    checkPlaces(d, table.columns);
    // Rows keep variable-length values where the table counts them or a column has one.
    const bool variable = d.variableColumns > 0 ||
                          std::any_of(table.columns.begin(), table.columns.end(),
                                      [](const Column& c) { return !c.fixed && c.type != Boolean; });
    quint64 count = 0;
    QVariantList values;
    for (const quint32 number : usageMap(d)) {
        const QByteArray at = page(number);
        // The pages of a table's long values may share its map.
        if (at.at(0) == kDataPage && at.mid(4, 4) == kLongValues)
            continue;
        if (at.at(0) != kDataPage || u32(at, 4) != d.page)
            damaged();
        const int rows = u16(at, m_rowCountAt);
        for (int r = 0; r < rows; ++r) {
            const QByteArray bytes = rowBytes(at, r, true);
            if (bytes.isNull())
                continue;
            ++count;
            const Row split = this->split(bytes, d, variable);
            values.clear();
            for (const Column& column : table.columns)
                values.append(value(column, split));
            row(values);
        }
    }
    // The count a definition keeps falls behind its rows where the writer was stopped (0, or fewer than
    // it wrote); rows fewer than it counts are rows lost.
    if (count < d.rows)
        damaged();
}

} // namespace quorvel::db::jet
