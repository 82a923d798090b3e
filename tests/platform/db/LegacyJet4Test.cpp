#include "DbFixture.h"
#include "support/LegacyJetFile.h"

#include <QFile>
#include <QtEndian>
#include <bit>
#include <vector>

using namespace quorvel::db;

// A Jet 4 file made by the test, as the format lays one out: pages of 4096 bytes; a data page keeps its
// row count at 12, its rows' offsets from 14; a table's definition its row count at 16, its column
// counts at 41 to 45, its usage map's row at 55 and its columns (25 bytes each, then their names in
// UCS-2) from 63; a row keeps its column count, the offsets of its variable-length values and their
// count in two bytes each; text is UCS-2, or compressed after the marker FF FE. The library that reads
// the tables' definitions reads this file's rows, with its own reading of rows, to the same values, but
// for Binary (Null to it), dates before 1900 and times that round to midnight (which it gets wrong), a
// Single (given with digits the Single does not hold) and a GUID (written in another form).
namespace {

constexpr int kPage = 4096;

template <typename T>
QByteArray le(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray ucs2(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += le<quint16>(c.unicode());
    return bytes;
}

// Runs of characters below 256 one byte each, a zero byte switching to two bytes a character and back.
QByteArray compressed(const QString& text)
{
    QByteArray bytes("\xff\xfe");
    bool narrow = true;
    for (const QChar c : text) {
        if ((c.unicode() < 256) != narrow) {
            bytes += '\0';
            narrow = !narrow;
        }
        bytes += narrow ? QByteArray(1, char(c.unicode())) : ucs2(c);
    }
    return bytes;
}

struct Column {
    const char* name;
    int type;
    int size;
    bool fixed;
};

// A table's definition, without indexes: a Decimal column with precision 18 and scale 4.
QByteArray definitionPage(quint32 rows, const std::vector<Column>& columns, quint32 usageMap)
{
    QByteArray page(63, '\0');
    page[0] = 2;
    page[1] = 1;
    int variable = 0;
    for (const Column& c : columns)
        variable += c.fixed ? 0 : 1;
    page.replace(16, 4, le(rows));
    page[40] = 0x4e;
    page.replace(41, 2, le<quint16>(quint16(columns.size())));
    page.replace(43, 2, le<quint16>(quint16(variable)));
    page.replace(45, 2, le<quint16>(quint16(columns.size())));
    page.replace(55, 4, le(usageMap));
    page.replace(59, 4, le(usageMap));
    int fixedOffset = 0;
    int variableIndex = 0;
    for (int i = 0; i < int(columns.size()); ++i) {
        const Column& c = columns.at(size_t(i));
        QByteArray entry(25, '\0');
        entry[0] = char(c.type);
        entry.replace(5, 2, le<quint16>(quint16(i)));
        entry.replace(7, 2, le<quint16>(quint16(c.fixed ? 0 : variableIndex++)));
        entry.replace(9, 2, le<quint16>(quint16(i)));
        if (c.type == 0x10) {
            entry[11] = 18;
            entry[12] = 4;
        }
        entry[15] = char(c.fixed ? 0x03 : 0x02);
        entry.replace(21, 2, le<quint16>(quint16(c.fixed ? fixedOffset : 0)));
        entry.replace(23, 2, le<quint16>(quint16(c.size)));
        if (c.fixed && c.type != 0x01)
            fixedOffset += c.size;
        page += entry;
    }
    for (const Column& c : columns) {
        const QByteArray name = ucs2(QString::fromLatin1(c.name));
        page += le<quint16>(quint16(name.size())) + name;
    }
    page += le<quint16>(0xffff);
    page.replace(8, 4, le<quint32>(quint32(page.size())));
    page.replace(2, 2, le<quint16>(quint16(kPage - page.size() - 8)));
    return page.leftJustified(kPage, '\0');
}

// A row: its column count, its fixed-length part, its variable-length values (a null QByteArray for
// Null); from the end backwards its null flags, the count of values, their offsets and their end's.
QByteArray row(int columns, const QByteArray& fixed, const QList<QByteArray>& variable, const QList<int>& present)
{
    QByteArray bytes = le<quint16>(quint16(columns)) + fixed;
    std::vector<quint16> offsets;
    for (const QByteArray& v : variable) {
        offsets.push_back(quint16(bytes.size()));
        bytes += v;
    }
    offsets.push_back(quint16(bytes.size()));
    for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset)
        bytes += le(*offset);
    bytes += le<quint16>(quint16(variable.size()));
    QByteArray flags((columns + 7) / 8, '\0');
    for (const int i : present)
        flags[i / 8] = char(flags.at(i / 8) | 1 << (i % 8));
    return bytes + flags;
}

QByteArray dataPage(const QByteArray& owner, const QList<QByteArray>& rows)
{
    QByteArray page(kPage, '\0');
    page[0] = 1;
    page[1] = 1;
    page.replace(4, 4, owner);
    page.replace(12, 2, le<quint16>(quint16(rows.size())));
    int end = kPage;
    for (int i = 0; i < rows.size(); ++i) {
        end -= int(rows.at(i).size());
        page.replace(end, rows.at(i).size(), rows.at(i));
        page.replace(14 + 2 * i, 2, le<quint16>(quint16(end)));
    }
    page.replace(2, 2, le<quint16>(quint16(end - 14 - 2 * rows.size())));
    return page;
}

// A usage map of the first kind: the pages from page 0, one bit each.
QByteArray usageMap(const QList<int>& pages)
{
    QByteArray map(1 + 4 + 64, '\0');
    for (const int p : pages)
        map[5 + p / 8] = char(map.at(5 + p / 8) | 1 << (p % 8));
    return map;
}

const std::vector<Column> kColumns = {
    {"Yes", 0x01, 1, true},   {"Small", 0x02, 1, true}, {"Int", 0x03, 2, true},    {"Lng", 0x04, 4, true},
    {"Money", 0x05, 8, true}, {"Sng", 0x06, 4, true},   {"Dbl", 0x07, 8, true},    {"When", 0x08, 8, true},
    {"Guid", 0x0f, 16, true}, {"Dec", 0x10, 17, true},  {"Txt", 0x0a, 100, false}, {"Bin", 0x09, 255, false},
    {"Note", 0x0c, 0, false}, {"Ole", 0x0b, 0, false},
};

// A row's value of each column: Null as a null QByteArray, Yes/No as "1" or "".
using Values = QList<QByteArray>;

// A Decimal value: its sign, then its digits as a number of 128 bits in four words, the highest first.
QByteArray decimal(bool negative, quint64 high, quint64 low)
{
    return QByteArray(1, negative ? char(0x80) : '\0') + le<quint32>(quint32(high >> 32)) + le<quint32>(quint32(high)) +
           le<quint32>(quint32(low >> 32)) + le<quint32>(quint32(low));
}

struct Jet4File {
    std::vector<QByteArray> pages = {quorvel::test::JetHeaderPage(false), dataPage(QByteArray(4, '\0'), {})};

    int append(const QByteArray& page)
    {
        pages.push_back(page);
        return int(pages.size()) - 1;
    }

    // The 12 bytes of a long value in a row, and the value where it lies: after them, on a page of long
    // values, or there in pieces of 3000 bytes that each lead to the next.
    QByteArray longValue(const QByteArray& value, char where)
    {
        if (where == 'r')
            return le<quint32>(quint32(value.size()) | 0x80000000) + QByteArray(8, '\0') + value;
        if (where == '1')
            return le<quint32>(quint32(value.size()) | 0x40000000) +
                   le<quint32>(quint32(append(dataPage("LVAL", {value}))) << 8) + QByteArray(4, '\0');
        quint32 next = 0;
        for (qsizetype from = (value.size() - 1) / 3000 * 3000; from >= 0; from -= 3000)
            next = quint32(append(dataPage("LVAL", {le(next) + value.mid(from, 3000)}))) << 8;
        return le<quint32>(quint32(value.size())) + le(next) + QByteArray(4, '\0');
    }

    // The file of one table, "All types", with these rows.
    QByteArray bytes(const QList<Values>& rows)
    {
        QList<QByteArray> userRows;
        for (const Values& values : rows) {
            QByteArray fixed;
            QList<QByteArray> variable;
            QList<int> present;
            for (int i = 0; i < int(kColumns.size()); ++i) {
                const Column& c = kColumns.at(size_t(i));
                const QByteArray& v = values.at(i);
                if (!v.isNull() && (c.type != 0x01 || !v.isEmpty()))
                    present.append(i);
                if (c.type == 0x01)
                    continue;
                if (c.fixed)
                    fixed += v.isNull() ? QByteArray(c.size, '\0') : v;
                else
                    variable.append(v);
            }
            userRows.append(row(int(kColumns.size()), fixed, variable, present));
        }
        const std::vector<Column> catalog = {
            {"Id", 0x04, 4, true}, {"Name", 0x0a, 510, false}, {"Type", 0x03, 2, true}, {"Flags", 0x04, 4, true}};
        const auto object = [](quint32 id, const QString& name, quint32 flags) {
            return row(4, le(id) + le<qint16>(1) + le(flags), {compressed(name)}, {0, 1, 2, 3});
        };
        QByteArray file = pages.at(0) + pages.at(1);
        file += definitionPage(1, catalog, 3u << 8);                                   // 2
        file += dataPage(QByteArray(4, '\0'), {usageMap({4}), usageMap({6})});         // 3
        file += dataPage(le<quint32>(2), {object(5, QStringLiteral("All types"), 0)}); // 4
        file += definitionPage(quint32(userRows.size()), kColumns, 3u << 8 | 1);       // 5
        file += dataPage(le<quint32>(5), userRows);                                    // 6
        for (size_t p = 7; p < pages.size(); ++p)
            file += pages.at(p);
        return file;
    }

    Jet4File() { pages.resize(7); }
};

} // namespace

// Every type of the format, from a Jet 4 file: Yes/No, Byte, Integer, Long, Currency, Single, Double,
// Date/Time, GUID, Decimal, Text (compressed and not), Binary, Memo and OLE object (in the row, on a
// page of their own, in pieces), and Null.
TEST_F(DbTest, EveryTypeOfAJet4FileIsReadAsItIsKept)
{
    Jet4File jet;
    const QByteArray guid = QByteArray::fromHex("78563412bc9af0de123456789abcdef0");
    const QString note = QStringLiteral("Long note line. ").repeated(400);
    QByteArray picture;
    for (int i = 0; i < 40 * 256; ++i)
        picture += char(i);
    const QList<Values> rows = {
        {"1", "\x07", le<qint16>(-12), le<qint32>(123456), le<qint64>(127500), le(std::bit_cast<quint32>(0.15f)),
         le(std::bit_cast<quint64>(1.0 / 3)), le(std::bit_cast<quint64>(36526.5)), guid,
         decimal(true, 0, 123456789012345678), compressed(QStringLiteral("Grüße aus Köln € 12,50")),
         QByteArray("\x00\x01\xfe\xff", 4), jet.longValue(compressed(QStringLiteral("Kurz")), 'r'),
         jet.longValue("\x01\x02\x03", '1')},
        {"", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {"1", "\xff", le<qint16>(32767), le<qint32>(-1), le<qint64>(-5), le(std::bit_cast<quint32>(3.4e38f)),
         le(std::bit_cast<quint64>(-1e-300)), le(std::bit_cast<quint64>(-1.25)), QByteArray(16, '\0'),
         decimal(false, 1, 5), ucs2(QStringLiteral("Plain ∑ text")), "", jet.longValue(ucs2(note), 'p'),
         jet.longValue(picture, 'p')},
        {"",
         QByteArray(1, '\0'),
         le<qint16>(0),
         le<qint32>(0),
         le<qint64>(0),
         le<quint32>(0),
         le<quint64>(0),
         le(std::bit_cast<quint64>(0.99999999)),
         QByteArray(16, '\0'),
         decimal(false, 0, 0),
         compressed({}),
         {},
         jet.longValue(compressed(QStringLiteral("Ä").repeated(2000)), '1'),
         {}},
    };
    QFile file(this->file(QStringLiteral("jet4.mdb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jet.bytes(rows));
    file.close();

    auto db = Database::open(file.fileName());
    EXPECT_EQ(db->version(), QStringLiteral("4.0"));
    const QList<QVariantList> expected = {
        {-1, 7, -12, 123456, 12.75, 0.15, 1.0 / 3, "'2000-01-01 12:00:00'", "{12345678-9ABC-DEF0-1234-56789ABCDEF0}",
         -12345678901234.5678, "Grüße aus Köln € 12,50", "0001FEFF", "Kurz", "010203"},
        {0, {}, {}, {}, {}, {}, {}, "NULL", {}, {}, {}, {}, {}, {}},
        {-1, 255, 32767, -1, -0.0005, 3.4e38, -1e-300, "'1899-12-29 06:00:00'",
         "{00000000-0000-0000-0000-000000000000}", 1844674407370955.1621, "Plain ∑ text", "", note,
         QString::fromLatin1(picture.toHex().toUpper())},
        {0,
         0,
         0,
         0,
         0.0,
         0.0,
         0.0,
         "'1899-12-31'",
         "{00000000-0000-0000-0000-000000000000}",
         0.0,
         "",
         {},
         QStringLiteral("Ä").repeated(2000),
         {}},
    };
    Recordset rs = db->openRecordset(
        QStringLiteral("SELECT Yes, Small, Int, Lng, Money, Sng, Dbl, quote([When]), Guid, Dec, Txt, "
                       "CASE WHEN Bin IS NULL THEN NULL ELSE hex(Bin) END, Note, "
                       "CASE WHEN Ole IS NULL THEN NULL ELSE hex(Ole) END FROM [All types] ORDER BY rowid"));
    for (const QVariantList& values : expected) {
        ASSERT_FALSE(rs.eof());
        for (int i = 0; i < values.size(); ++i) {
            const QVariant read = rs.field(i);
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(rs.absolutePosition()).arg(rs.fieldName(i)).toStdString());
            if (!values.at(i).isValid())
                EXPECT_TRUE(read.isNull()) << read.toString().toStdString();
            else if (values.at(i).typeId() == QMetaType::Double)
                EXPECT_EQ(read.toDouble(), values.at(i).toDouble());
            else
                EXPECT_EQ(read.toString().toStdString(), values.at(i).toString().toStdString());
        }
        rs.moveNext();
    }
    EXPECT_TRUE(rs.eof());

    // UCS-2 text of an odd number of bytes; a note on a page beyond the file's end.
    const QList<QPair<int, QByteArray>> damages = {
        {10, QByteArray("a\0b", 3)},
        {12, le<quint32>(5 | 0x40000000) + le<quint32>(999u << 8) + QByteArray(4, '\0')},
    };
    for (const auto& [column, damaged] : damages) {
        Jet4File broken;
        QList<Values> changed = rows.mid(1, 1);
        changed[0][column] = damaged;
        QFile f(this->file(QStringLiteral("broken.mdb")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(broken.bytes(changed));
        f.close();
        EXPECT_EQ(errorOf([&] { Database::open(f.fileName()); }), err::CorruptFile);
    }
}
