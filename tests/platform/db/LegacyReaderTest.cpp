#include "DbFixture.h"

#include "platform/db/LegacyReader.h"
#include "platform/db/Schema.h"
#include "platform/db/Values.h"
#include "platform/sys/TextFile.h"
#include "support/LegacyJetFile.h"
#include "support/LegacyReadingSeam.h"
#include "support/WorkbookNumbers.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <functional>
#include <limits>

using namespace quorvel::db;
using quorvel::test::Rows;
using quorvel::test::Scalar;

namespace {

QString nwind()
{
    return QStringLiteral(QUORVEL_TEST_DATA "/legacy/nwind.mdb");
}

// The bytes of the Jet 3 fixture, changed by a test: pages of 2048 bytes, numbers little-endian.
// A data page holds its row count at 8 and its rows' offsets from 10, rows stored from the page's end;
// a table's definition its row count at 12, its usage map's row at 35, its index count at 31 and its
// columns of 18 bytes after the indexes.
struct JetBytes {
    static constexpr int kPage = 2048;
    QByteArray bytes;

    JetBytes()
    {
        QFile source(nwind());
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        bytes = source.readAll();
    }

    int pages() const { return int(bytes.size() / kPage); }
    char* at(int page, int offset) { return bytes.data() + qsizetype(page) * kPage + offset; }
    const char* at(int page, int offset) const { return bytes.constData() + qsizetype(page) * kPage + offset; }
    quint16 u16(int page, int offset) const { return qFromLittleEndian<quint16>(at(page, offset)); }
    quint32 u32(int page, int offset) const { return qFromLittleEndian<quint32>(at(page, offset)); }
    void set16(int page, int offset, quint16 value) { qToLittleEndian(value, at(page, offset)); }
    void set32(int page, int offset, quint32 value) { qToLittleEndian(value, at(page, offset)); }

    // Where a row of a data page starts and ends in its page.
    int rowStart(int page, int row) const { return u16(page, 10 + 2 * row) & 0x1fff; }
    int rowEnd(int page, int row) const { return row == 0 ? kPage : rowStart(page, row - 1); }
    // The type byte of a column of a table definition.
    int columnEntry(int table, int column) const { return 43 + 8 * int(u32(table, 31)) + 18 * column; }
    // Where the value of a variable-length column lies in a row of fewer than 256 bytes: its offset is
    // kept before the row's count of such values and its null flags.
    int variableValue(int page, int row, int index) const
    {
        const int start = rowStart(page, row), end = rowEnd(page, row);
        const int flags = (quint8(*at(page, start)) + 7) / 8;
        return start + quint8(*at(page, end - flags - 2 - index));
    }

    // A page of the given type and owner appended, holding the rows; its number.
    int appendPage(char type, const QByteArray& owner, const QList<QByteArray>& rows)
    {
        QByteArray page(kPage, '\0');
        page[0] = type;
        page[1] = 1;
        page.replace(4, 4, owner);
        qToLittleEndian<quint16>(quint16(rows.size()), page.data() + 8);
        int end = kPage;
        for (int i = 0; i < rows.size(); ++i) {
            end -= int(rows.at(i).size());
            page.replace(end, rows.at(i).size(), rows.at(i));
            qToLittleEndian<quint16>(quint16(end), page.data() + 10 + 2 * i);
        }
        qToLittleEndian<quint16>(quint16(end - 10 - 2 * rows.size()), page.data() + 2);
        bytes.append(page);
        return pages() - 1;
    }

    // A long value kept on pages of their own, in pieces that each lead to the next: the 12 bytes a
    // row holds for it.
    QByteArray appendLongValue(const QByteArray& value)
    {
        constexpr qsizetype kPiece = 2000;
        quint32 next = 0;
        for (qsizetype from = (value.size() - 1) / kPiece * kPiece; from >= 0; from -= kPiece) {
            QByteArray piece(4, '\0');
            qToLittleEndian(next, piece.data());
            next = quint32(appendPage(1, "LVAL", {piece + value.mid(from, kPiece)})) << 8;
        }
        QByteArray header(12, '\0');
        qToLittleEndian(quint32(value.size()), header.data());
        qToLittleEndian(next, header.data() + 4);
        return header;
    }

    // A row of a table whose columns all have variable-length values (as those of Customers): a null
    // QByteArray for Null.
    static QByteArray variableRow(const QList<QByteArray>& values)
    {
        QList<int> present;
        for (int i = 0; i < values.size(); ++i)
            if (!values.at(i).isNull())
                present.append(i);
        return quorvel::test::Jet3Row(int(values.size()), {}, values, present);
    }

    QString write(const QString& path) const
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Writes the bytes over those of the file at the path, which stays the same file.
    void writeInPlace(const QString& path) const
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_EQ(file.size(), bytes.size());
        EXPECT_EQ(file.write(bytes), bytes.size());
    }

    // Customers (definition on page 77) with the places of its first two columns' values swapped, so that
    // its definition with the fixture's rows reads each of the two as the other.
    static JetBytes withCustomersSwapped()
    {
        JetBytes jet;
        const int first = jet.columnEntry(77, 0) + 3, second = jet.columnEntry(77, 1) + 3;
        const quint16 place = jet.u16(77, first);
        jet.set16(77, first, jet.u16(77, second));
        jet.set16(77, second, place);
        return jet;
    }
};

// Every value of every table, exactly: numbers with all their digits, bytes as hex.
QStringList contents(Database& db)
{
    QStringList lines;
    for (const QString& table : tableNames(db)) {
        lines.append(QStringLiteral("table ") + table);
        for (Recordset rs =
                 db.openRecordset(QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] ORDER BY rowid"));
             !rs.eof(); rs.moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.field(i);
                if (v.isNull())
                    fields.append(QStringLiteral("<null>"));
                else if (v.typeId() == QMetaType::Double)
                    fields.append(QString::number(v.toDouble(), 'g', 17));
                else if (v.typeId() == QMetaType::QByteArray)
                    fields.append(QStringLiteral("0x") + QString::fromLatin1(v.toByteArray().toHex()));
                else
                    fields.append(v.toString());
            }
            lines.append(fields.join(QLatin1Char('|')));
        }
    }
    return lines;
}

// The file is refused as damaged, the message naming it.
void expectRefused(const QString& path)
{
    try {
        Database::open(path);
        ADD_FAILURE() << "read " << path.toStdString();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::CorruptFile) << path.toStdString();
        EXPECT_TRUE(e.description().contains(QLatin1Char('\'') + path + QLatin1Char('\'')))
            << e.description().toStdString();
    }
}

} // namespace

TEST(LegacyReader, ReadsEveryTableOfAJet3File)
{
    auto db = Database::open(nwind());
    EXPECT_TRUE(db->isLegacy());
    EXPECT_TRUE(db->isReadOnly());
    EXPECT_EQ(db->version(), QStringLiteral("3.0"));
    EXPECT_EQ(db->path(), nwind());

    // In the catalog's order.
    const QList<QPair<QString, int>> tables = {
        {QStringLiteral("Categories"), 8},       {QStringLiteral("Customers"), 91}, {QStringLiteral("Employees"), 9},
        {QStringLiteral("Order Details"), 2155}, {QStringLiteral("Orders"), 830},   {QStringLiteral("Products"), 77},
        {QStringLiteral("Shippers"), 3},         {QStringLiteral("Suppliers"), 29},
    };
    QStringList names;
    for (const auto& [name, rows] : tables) {
        names.append(name);
        Recordset rs = db->openRecordset(QLatin1Char('[') + name + QLatin1Char(']'));
        rs.moveLast();
        EXPECT_EQ(rs.recordCount(), rows) << name.toStdString();
    }
    EXPECT_EQ(tableNames(*db), names);
}

TEST(LegacyReader, ValuesKeepTheirTypes)
{
    auto db = Database::open(nwind());
    // Text with accents, dates, currency.
    Recordset order = db->openRecordset(QStringLiteral("SELECT * FROM Orders WHERE OrderID = 10330"));
    EXPECT_TRUE(order.field(QStringLiteral("ShipAddress"))
                    .toString()
                    .startsWith(QStringLiteral("Carrera 52 con Ave. Bolívar #6")))
        << order.field(QStringLiteral("ShipAddress")).toString().toStdString();
    EXPECT_EQ(order.field(QStringLiteral("OrderDate")), QVariant(QDate(1994, 11, 16)));
    EXPECT_EQ(order.field(QStringLiteral("Freight")), QVariant(12.75));
    EXPECT_EQ(readTableDef(*db, QStringLiteral("Orders")).field(QStringLiteral("Freight"))->type, FieldType::Currency);
    // Yes/No as -1 and 0; Null apart from empty text; Jet LIKE on the copy.
    EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT count(*) FROM Products WHERE Discontinued <> 0")).toInt(),
              Scalar(*db, QStringLiteral("SELECT count(*) FROM Products WHERE Discontinued = -1")).toInt());
    EXPECT_GT(Scalar(*db, QStringLiteral("SELECT count(*) FROM Products WHERE Discontinued = -1")).toInt(), 0);
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT Region FROM Customers WHERE CustomerID = 'ALFKI'")),
              QStringList{QStringLiteral("<null>")});
    EXPECT_EQ(
        Scalar(*db, QStringLiteral("SELECT count(*) FROM Customers WHERE CompanyName LIKE 'a*'")).toInt(),
        Scalar(*db, QStringLiteral("SELECT count(*) FROM Customers WHERE substr(CompanyName, 1, 1) IN ('A', 'a')"))
            .toInt());
    // Memo and text widths read back for the conversion.
    const TableDef employees = readTableDef(*db, QStringLiteral("Employees"));
    EXPECT_EQ(employees.field(QStringLiteral("Notes"))->type, FieldType::Memo);
    EXPECT_EQ(employees.field(QStringLiteral("LastName"))->type, FieldType::Text);
    EXPECT_EQ(employees.field(QStringLiteral("LastName"))->size, 20);
    EXPECT_EQ(employees.field(QStringLiteral("BirthDate"))->type, FieldType::DateTime);
    // Opened read-only: nothing can be written.
    int error = 0;
    try {
        db->execute(QStringLiteral("DELETE FROM Shippers"));
    } catch (const Error& e) {
        error = e.number();
    }
    EXPECT_EQ(error, err::ReadOnlyDatabase);
}

// The library hands Single and Double fields out as text the C library prints: in a locale with a
// decimal comma the fractions must come across all the same.
TEST(LegacyReader, FractionsComeAcrossUnderADecimalCommaLocale)
{
    const QString sql = QStringLiteral("SELECT sum(Discount), count(*) FROM [Order Details] WHERE Discount <> 0 AND "
                                       "Discount <> CAST(Discount AS INTEGER)");
    const QStringList inC = Rows(*Database::open(nwind()), sql);
    ASSERT_NE(inC, QStringList{QStringLiteral("<null>|0")});
    quorvel::test::ScopedCNumericLocale comma(quorvel::test::kCommaLocale);
    if (!comma.ok())
        GTEST_SKIP() << quorvel::test::kCommaLocaleMissing;
    EXPECT_EQ(Rows(*Database::open(nwind()), sql), inC);
}

TEST_F(DbTest, DamagedJetFilesAreRefused)
{
    QFile source(nwind());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    auto write = [&](const QString& name, const QByteArray& content) {
        QFile f(file(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    };
    const QString cut = write(QStringLiteral("cut.mdb"), bytes.left(bytes.size() / 2 + 100));
    const QString headerOnly = write(QStringLiteral("header.mdb"), bytes.left(2048));
    // Page 77 defines Customers: a column count whose definitions run past the page.
    QByteArray columns = bytes;
    qToLittleEndian<quint16>(0x400, columns.data() + 77 * 2048 + 25);
    const QString unreadableColumns = write(QStringLiteral("columns.mdb"), columns);
    // The message names the file, whichever table of it is damaged.
    for (const QString& path : {cut, headerOnly, unreadableColumns}) {
        try {
            Database::open(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::CorruptFile) << path.toStdString();
            EXPECT_TRUE(e.description().contains(QLatin1Char('\'') + path + QLatin1Char('\'')))
                << e.description().toStdString();
        }
    }
}

// The offset of a row on a data page carries flags in its top bits: 0x8000 a deleted row (its bytes
// stay), 0x4000 a row moved to another page (it holds the row and page it went to, where that row is
// marked deleted so that it is read once), 0x2000 none the reader knows. A table reads the rows it holds,
// as many as its definition counts; anything else is a damaged file. Page 79 of the fixture is the first
// data page of Customers (table definition on page 77).
TEST_F(DbTest, RowsDeletedOrMovedAreReadAsTheTableHoldsThem)
{
    const int customers = 77, page = 79, row = 3;
    const QStringList intact = contents(*Database::open(nwind()));
    const auto flag = [&](JetBytes& jet, int r, quint16 bits) {
        jet.set16(page, 10 + 2 * r, jet.u16(page, 10 + 2 * r) | bits);
    };
    // The row moved to a page appended: its place holds the row and page it went to.
    const auto move = [&](JetBytes& jet, const QByteArray& owner, quint32 to) {
        const QByteArray bytes(jet.at(page, jet.rowStart(page, row)), jet.rowEnd(page, row) - jet.rowStart(page, row));
        const int moved = jet.appendPage(1, owner, {bytes});
        jet.set16(moved, 10, jet.u16(moved, 10) | 0x8000);
        jet.set32(page, jet.rowStart(page, row), to ? to : quint32(moved) << 8);
        flag(jet, row, 0x4000);
    };
    QByteArray customersPage(4, '\0');
    qToLittleEndian<quint32>(customers, customersPage.data());
    QByteArray ordersPage(4, '\0');
    qToLittleEndian<quint32>(449, ordersPage.data());

    JetBytes unknownFlag;
    for (int r = 0; r < unknownFlag.u16(page, 8); ++r)
        flag(unknownFlag, r, 0x2000);
    EXPECT_EQ(contents(*Database::open(unknownFlag.write(file("unknown.mdb")))), intact);

    JetBytes moved;
    move(moved, customersPage, 0);
    EXPECT_EQ(contents(*Database::open(moved.write(file("moved.mdb")))), intact);

    JetBytes deleted;
    flag(deleted, row, 0x8000);
    deleted.set32(customers, 12, deleted.u32(customers, 12) - 1);
    QStringList withoutRow = intact;
    const QString customerId = QString::fromLatin1(deleted.at(page, deleted.variableValue(page, row, 0)), 5);
    ASSERT_EQ(withoutRow.removeIf([&](const QString& line) { return line.startsWith(customerId + QLatin1Char('|')); }),
              1);
    EXPECT_EQ(contents(*Database::open(deleted.write(file("deleted.mdb")))), withoutRow);

    // Deleted, yet counted; moved onto itself; moved to another table's page; moved onto a live row of
    // its own table (which it would be read as, twice, the count still matching); two rows moved to
    // one place.
    JetBytes counted;
    flag(counted, row, 0x8000);
    expectRefused(counted.write(file("counted.mdb")));
    JetBytes loop;
    move(loop, customersPage, quint32(page) << 8 | row);
    expectRefused(loop.write(file("loop.mdb")));
    JetBytes elsewhere;
    move(elsewhere, ordersPage, 0);
    expectRefused(elsewhere.write(file("elsewhere.mdb")));
    JetBytes ontoLive;
    const int last = ontoLive.u16(page, 8) - 1;
    ontoLive.set32(page, ontoLive.rowStart(page, 0), quint32(page) << 8 | quint32(last));
    flag(ontoLive, 0, 0x4000);
    expectRefused(ontoLive.write(file("onto live.mdb")));
    JetBytes twice;
    move(twice, customersPage, 0);
    twice.set32(page, twice.rowStart(page, row + 1), quint32(twice.pages() - 1) << 8);
    flag(twice, row + 1, 0x4000);
    expectRefused(twice.write(file("twice.mdb")));
}

// A table's definition keeps a count of its rows, which a writer that was stopped leaves behind (0, or
// fewer than it wrote): the rows its pages hold are read. A count above them is rows lost: refused.
// The definitions of Customers (91 rows) and of the catalog lie on pages 77 and 2.
TEST_F(DbTest, ARowCountBelowTheRowsReadIsNoDamage)
{
    const QStringList intact = contents(*Database::open(nwind()));
    const struct {
        int table;
        quint32 count;
        bool read;
    } cases[] = {{77, 0, true}, {77, 90, true}, {2, 0, true}, {77, 92, false}};
    for (const auto& c : cases) {
        JetBytes jet;
        ASSERT_EQ(jet.u32(77, 12), 91u);
        jet.set32(c.table, 12, c.count);
        const QString path = jet.write(file(QStringLiteral("count %1 %2.mdb").arg(c.table).arg(c.count)));
        SCOPED_TRACE(path.toStdString());
        if (c.read)
            EXPECT_EQ(contents(*Database::open(path)), intact);
        else
            expectRefused(path);
    }
}

// A Jet 3 file keeps its text in the code page its header names (0 stands for the ANSI code page,
// read as Windows-1252): the values of Text and Memo columns (a note long enough for a page of its
// own) and the names of tables and columns are read as they were written. The Vietnamese page writes a
// letter with two marks as a letter and a mark, read back as the one character. A code page the
// program cannot read is refused, the message naming it.
TEST_F(DbTest, Jet3TextIsReadInTheCodePageOfItsHeader)
{
    const struct {
        int codePage;
        QString table, column, text;
    } cases[] = {
        {1251, QStringLiteral("Насосы"), QStringLiteral("Описание"), QStringLiteral("Насос центробежный №2, «Ёлка»")},
        {1250, QStringLiteral("Čerpadla"), QStringLiteral("Popis výrobku"),
         QStringLiteral("Pompa odśrodkowa Łódź, Győr")},
        {1253, QStringLiteral("Αντλίες"), QStringLiteral("Περιγραφή"), QStringLiteral("Αντλία ΐΰ, €")},
        {1258, QStringLiteral("Máy bơm"), QStringLiteral("Mô tả"), QStringLiteral("Máy bơm ly tâm, Việt Nam")},
        {0, QStringLiteral("Pumpen"), QStringLiteral("Größe"), QStringLiteral("Kreiselpumpe für Öl, 12,50 €")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const QString note = QStringList(8, c.text).join(QStringLiteral("\r\n"));
        const QString source = file(QStringLiteral("source%1.mdb").arg(c.codePage));
        {
            auto written = Database::create(source);
            createTable(*written, TableDef{c.table,
                                           {FieldDef{c.column, FieldType::Text, 50},
                                            FieldDef{QStringLiteral("Note"), FieldType::Memo}},
                                           {},
                                           {}});
            written->execute(QStringLiteral("INSERT INTO ") + quotedName(c.table) + QStringLiteral(" VALUES (?, ?)"),
                             {c.text, note});
        }
        const QString jet = file(QStringLiteral("text%1.mdb").arg(c.codePage));
        quorvel::test::WriteJetFile(source, jet, c.codePage);
        auto read = Database::open(jet);
        EXPECT_EQ(tableNames(*read), QStringList{c.table});
        EXPECT_EQ(readTableDef(*read, c.table).fields.value(0).name, c.column);
        EXPECT_EQ(Rows(*read, QStringLiteral("SELECT * FROM ") + quotedName(c.table)),
                  QStringList{c.text + QLatin1Char('|') + note});
    }

    // The fixture's header names 1252; 932 in its place.
    JetBytes jet;
    jet.set16(0, 0x3c, quint16(jet.u16(0, 0x3c) ^ 1252 ^ 932));
    const QString path = jet.write(file(QStringLiteral("932.mdb")));
    try {
        Database::open(path);
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::UnrecognizedFormat);
        EXPECT_EQ(e.description(), QStringLiteral("Unrecognized database format '") + path +
                                       QStringLiteral("'. Its text is in the code page 932, which this program "
                                                      "cannot read."));
    }
}

// A table may be named as SQLite names its own ("sqlite_x" is a valid Jet name): it is none of the
// program's and is left out; every other table reads as it is. The catalog row of Shippers lies on
// page 22, its name at 189.
TEST_F(DbTest, ATableNamedAsTheEnginesOwnIsLeftOut)
{
    JetBytes jet;
    ASSERT_EQ(QByteArray(jet.at(22, 189), 8), QByteArrayLiteral("Shippers"));
    std::memcpy(jet.at(22, 189), "sqlite_x", 8);
    auto read = Database::open(jet.write(file(QStringLiteral("sqlite.mdb"))));
    auto intact = Database::open(nwind());
    QStringList tables = tableNames(*intact);
    tables.removeOne(QStringLiteral("Shippers"));
    EXPECT_EQ(tableNames(*read), tables);
    for (const QString& table : tables) {
        const QString sql = QStringLiteral("SELECT * FROM ") + quotedName(table) + QStringLiteral(" ORDER BY rowid");
        EXPECT_EQ(Rows(*read, sql), Rows(*intact, sql)) << table.toStdString();
    }
}

// A note (a memo) longer than its row lies on pages of its own, in pieces that each lead to the next.
// Notes of 16383 and 16384 bytes and one of 40560 bytes, with characters outside ASCII, read whole.
// Page 108 holds the rows of Employees, whose note is the 13th of their variable-length values.
TEST_F(DbTest, LongNotesReadWhole)
{
    JetBytes jet;
    const int employees = 108;
    QStringList notes;
    for (const int length : {16383, 16384, 40560}) {
        QByteArray text;
        for (int line = 1; text.size() < length; ++line)
            text += "Line " + QByteArray::number(line) +
                    ": Gr\xfc\xdf"
                    "e aus K\xf6ln, \x80 12,50\r\n";
        text.truncate(length);
        notes.append(quorvel::sys::fromWindows1252(text));
        const QByteArray header = jet.appendLongValue(text);
        std::memcpy(jet.at(employees, jet.variableValue(employees, int(notes.size()) - 1, 12)), header.constData(),
                    size_t(header.size()));
    }
    auto db = Database::open(jet.write(file("notes.mdb")));
    const QStringList read =
        Rows(*db, QStringLiteral("SELECT Notes FROM Employees WHERE EmployeeID <= 3 ORDER BY EmployeeID"));
    ASSERT_EQ(read.size(), notes.size());
    for (int i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(read.at(i).size(), notes.at(i).size());
        EXPECT_TRUE(read.at(i) == notes.at(i)) << i;
    }
    // The rest of the table as it was.
    const QString rest = QStringLiteral("SELECT EmployeeID, LastName, Photo, ReportsTo FROM Employees ORDER BY rowid");
    EXPECT_EQ(Rows(*db, rest), Rows(*Database::open(nwind()), rest));
}

// A row longer than 256 bytes keeps, for the offsets of its values beyond each 256 bytes, the number of
// the first value there. Rows of Customers (table definition on page 77, its usage map's bits from page
// 0 in the row it names) of 255 to 1400 bytes, a long value placed first, in the middle and last, read
// whole: those of a page appended, named by the map and counted by the table.
TEST_F(DbTest, RowsLongerThan256BytesReadWhole)
{
    JetBytes jet;
    const int customers = 77;
    QList<QByteArray> rows;
    QStringList expected;
    for (const int longValue : {1, 4, 10})
        for (const int length : {255, 256, 300, 511, 512, 700, 1400}) {
            QList<QByteArray> values = {"X" + QByteArray::number(rows.size()).rightJustified(4, '0'),
                                        "Caf\xe9 Nr. " + QByteArray::number(length),
                                        "Contact",
                                        QByteArray(),
                                        "",
                                        "City",
                                        QByteArray(),
                                        "12345",
                                        "Country",
                                        "Phone",
                                        QByteArray()};
            values[longValue] += QByteArray(length - JetBytes::variableRow(values).size(), 'a');
            // Where the marks the row needs take up the last byte of the length asked for.
            while (JetBytes::variableRow(values).size() > length)
                values[longValue].chop(1);
            rows.append(JetBytes::variableRow(values));
            QStringList fields;
            for (const QByteArray& v : values)
                fields.append(v.isNull() ? QStringLiteral("<null>") : quorvel::sys::fromWindows1252(v));
            expected.append(fields.join(QLatin1Char('|')));
        }
    const quint32 map = jet.u32(customers, 35);
    char* bits = jet.at(int(map >> 8), jet.rowStart(int(map >> 8), int(map & 0xff))) + 5;
    QByteArray customersPage(4, '\0');
    qToLittleEndian<quint32>(customers, customersPage.data());
    for (qsizetype from = 0, to = 0; from < rows.size(); from = to) {
        qsizetype bytes = 0;
        for (to = from; to < rows.size() && bytes + rows.at(to).size() + 2 < JetBytes::kPage - 10; ++to)
            bytes += rows.at(to).size() + 2;
        const int page = jet.appendPage(1, customersPage, rows.mid(from, to - from));
        bits[page / 8] = char(bits[page / 8] | 1 << (page % 8));
    }
    jet.set32(customers, 12, jet.u32(customers, 12) + quint32(rows.size()));

    auto db = Database::open(jet.write(file(QStringLiteral("long rows.mdb"))));
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT * FROM Customers WHERE CustomerID LIKE 'X*' ORDER BY rowid")), expected);
    const QString rest = QStringLiteral("SELECT * FROM Customers WHERE CustomerID NOT LIKE 'X*' ORDER BY rowid");
    EXPECT_EQ(Rows(*db, rest), Rows(*Database::open(nwind()), rest));
}

// A table of 120 columns with long names, whose definition goes on over several pages, reads with
// every column and value (the file written from a database of the same table).
TEST_F(DbTest, ATableWhoseDefinitionTakesSeveralPagesReadsWhole)
{
    TableDef wide{QStringLiteral("Wide"), {}, {}, {}};
    QVariantList values;
    for (int i = 0; i < 120; ++i) {
        FieldDef field{QStringLiteral("A column with quite a long name, number %1").arg(i)};
        const FieldType types[] = {FieldType::Long, FieldType::Text, FieldType::Double, FieldType::DateTime};
        field.type = types[i % 4];
        field.size = field.type == FieldType::Text ? 20 : 0;
        const QVariant kinds[] = {i * 1000, QStringLiteral("Wert %1 für ä").arg(i), i / 8.0,
                                  QDateTime(QDate(2001, 2, i % 28 + 1), QTime(10, i % 60))};
        values.append(kinds[i % 4]);
        wide.fields.append(field);
    }
    createTable(*db, wide);
    const QString insert =
        QStringLiteral("INSERT INTO Wide VALUES (%1)").arg(QStringList(120, QStringLiteral("?")).join(','));
    db->execute(insert, values);
    db->execute(insert, QVariantList(120));
    db->close();

    const QString jet = file(QStringLiteral("wide.mdb"));
    quorvel::test::WriteJetFile(file(QStringLiteral("test.mdb")), jet);
    JetBytes bytes;
    QFile written(jet);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    bytes.bytes = written.readAll();
    int continued = 0;
    for (int page = 0; page < bytes.pages(); ++page)
        continued += *bytes.at(page, 0) == 2 && bytes.u32(page, 4) != 0 ? 1 : 0;
    ASSERT_GE(continued, 2);

    const QString sql = QStringLiteral("SELECT * FROM Wide ORDER BY rowid");
    EXPECT_EQ(Rows(*Database::open(jet), sql), Rows(*Database::open(file(QStringLiteral("test.mdb"))), sql));
    EXPECT_EQ(readTableDef(*Database::open(jet), QStringLiteral("Wide")).fields.size(), 120);
}

// A date is kept as the days since 30 December 1899, its time of day as the fraction (of a date before
// it, as a positive fraction of its day), and read to the second. A date Jet cannot hold (before the
// year 100, after 9999, not a number) is a damaged file. A Single is read as the shortest number that
// gives it back (as it was typed), Currency to its ten-thousandths. Page 108 holds the rows of
// Employees, whose birth date lies at 4 in their fixed-length part, after their column count; page 417
// rows of Order Details, whose price (Currency) lies at 8, the discount (Single) at 18.
TEST_F(DbTest, ValuesAreReadAsTheirTypesKeepThem)
{
    const int employees = 108, details = 417;
    const QList<QPair<double, QString>> dates = {
        {36526.5, QStringLiteral("2000-01-01 12:00:00")},
        {-1.25, QStringLiteral("1899-12-29 06:00:00")},
        {1.0 / 3, QStringLiteral("1899-12-30 08:00:00")},
        {0.99999999, QStringLiteral("1899-12-31")},
        {-0.5, QStringLiteral("1899-12-30 12:00:00")},
        {-657434, QStringLiteral("0100-01-01")},
        {2958465.99998, QStringLiteral("9999-12-31 23:59:58")},
        {35000.000001, QStringLiteral("1995-10-28")},
        {2958465.9999999, QStringLiteral("9999-12-31 23:59:59")},
    };
    const QList<QPair<qint64, double>> prices = {
        {-10000, -1.0},
        {1, 0.0001},
        {std::numeric_limits<qint64>::min(), -922337203685477.5808},
    };
    JetBytes jet;
    const auto birthDate = [&](JetBytes& bytes, int row) {
        return bytes.at(employees, bytes.rowStart(employees, row) + 5);
    };
    for (int row = 0; row < dates.size(); ++row)
        qToLittleEndian(dates.at(row).first, birthDate(jet, row));
    for (int row = 0; row < prices.size(); ++row)
        qToLittleEndian(prices.at(row).first, jet.at(details, jet.rowStart(details, row) + 9));
    qToLittleEndian(0.1f, jet.at(details, jet.rowStart(details, 0) + 19));
    auto db = Database::open(jet.write(file(QStringLiteral("values.mdb"))));

    QStringList expected;
    for (const auto& [days, text] : dates)
        expected.append(QLatin1Char('\'') + text + QLatin1Char('\''));
    EXPECT_EQ(
        Rows(*db, QStringLiteral("SELECT quote(BirthDate) FROM Employees ORDER BY rowid LIMIT %1").arg(dates.size()))
            .join(QLatin1Char(','))
            .toStdString(),
        expected.join(QLatin1Char(',')).toStdString());
    Recordset rs = db->openRecordset(QStringLiteral("SELECT UnitPrice, Discount FROM [Order Details] ORDER BY rowid"));
    for (const auto& [units, price] : prices) {
        EXPECT_EQ(rs.field(0).toDouble(), price) << units;
        rs.moveNext();
    }
    rs.moveFirst();
    EXPECT_EQ(rs.field(1).toDouble(), 0.1);

    for (const double refused : {-657435.5, 2958466.0, std::numeric_limits<double>::quiet_NaN()}) {
        JetBytes damaged;
        qToLittleEndian(refused, birthDate(damaged, 0));
        expectRefused(damaged.write(file(QStringLiteral("date.mdb"))));
    }
}

// A Binary column keeps up to 255 bytes in the row itself. Two text columns of Suppliers made Binary
// (their type 0x0a changed to 0x09 on the table's definition, page 550), one with Nulls, read as the
// bytes the rows hold.
TEST_F(DbTest, BinaryColumnsReadTheBytesOfTheirRows)
{
    JetBytes jet;
    const int suppliers = 550;
    for (const int column : {1, 10}) { // CompanyName, Fax
        char* type = jet.at(suppliers, jet.columnEntry(suppliers, column));
        ASSERT_EQ(*type, 0x0a);
        *type = 0x09;
    }
    QStringList expected;
    for (Recordset rs = Database::open(nwind())->openRecordset(
             QStringLiteral("SELECT CompanyName, Fax FROM Suppliers ORDER BY SupplierID"));
         !rs.eof(); rs.moveNext()) {
        const auto hex = [](const QVariant& v) {
            return v.isNull() ? QStringLiteral("null")
                              : QStringLiteral("blob ") +
                                    QString::fromLatin1(quorvel::sys::toWindows1252(v.toString()).toHex().toUpper());
        };
        expected.append(hex(rs.field(0)) + QLatin1Char('|') + hex(rs.field(1)));
    }
    ASSERT_TRUE(expected.join(QString()).contains(QStringLiteral("E9"))); // "é" outside ASCII
    ASSERT_TRUE(expected.join(QString()).contains(QStringLiteral("|null")));
    auto db = Database::open(jet.write(file("binary.mdb")));
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT typeof(CompanyName) || ' ' || hex(CompanyName), "
                                       "CASE WHEN Fax IS NULL THEN 'null' ELSE typeof(Fax) || ' ' || hex(Fax) END "
                                       "FROM Suppliers ORDER BY SupplierID")),
              expected);
}

// A copy stopped short (as on a full disk) ends at a page boundary. Cut anywhere, the file is refused
// as damaged or, where the pages lost hold nothing that its tables need, read whole.
TEST_F(DbTest, FilesCutAtAPageBoundaryAreRefusedOrReadWhole)
{
    const JetBytes jet;
    const QStringList whole = contents(*Database::open(nwind()));
    std::vector<int> cuts = {9, 583, jet.pages() - 1};
    for (int pages = 2; pages < jet.pages(); pages += 23)
        cuts.push_back(pages);
    for (const int pages : cuts) {
        const QString path = file(QStringLiteral("cut%1.mdb").arg(pages));
        QFile cut(path);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(jet.bytes.left(qsizetype(pages) * JetBytes::kPage));
        cut.close();
        try {
            auto db = Database::open(path);
            EXPECT_TRUE(contents(*db) == whole) << pages << " pages: " << tableNames(*db).join(", ").toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::CorruptFile) << pages;
        }
    }
}

// A table's usage map names the pages that hold its rows: in the map's row (kind 0) from a first page
// on, one bit a page, or (kind 1, as larger files have them) through map pages of their own, each naming
// 16352 pages from its place in the list. A map that leaves out a page of rows, names another table's
// page or a page beyond the file's end, starts at another page or is of no known kind is refused; the
// same pages named through a map page read whole. The map of Orders (table definition on page 449) is
// of kind 0 from page 0.
TEST_F(DbTest, TablesAreReadWholeThroughTheirUsageMaps)
{
    const int orders = 449;
    const auto mapOf = [&](JetBytes& jet) {
        const quint32 pointer = jet.u32(orders, 35);
        const int page = int(pointer >> 8);
        return std::make_pair(jet.at(page, jet.rowStart(page, int(pointer & 0xff))),
                              jet.rowEnd(page, int(pointer & 0xff)) - jet.rowStart(page, int(pointer & 0xff)));
    };
    const auto bit = [](char* map, int page) -> char& { return map[5 + page / 8]; };
    const JetBytes intact;
    const QList<QPair<const char*, std::function<void(char*)>>> damages = {
        {"a page of rows left out", [&](char* map) { bit(map, 451) = char(bit(map, 451) & ~(1 << (451 % 8))); }},
        {"a page of Customers", [&](char* map) { bit(map, 79) = char(bit(map, 79) | 1 << (79 % 8)); }},
        {"a page beyond the end", [&](char* map) { bit(map, 1000) = char(bit(map, 1000) | 1 << (1000 % 8)); }},
        {"another first page", [&](char* map) { qToLittleEndian<quint32>(8, map + 1); }},
        {"an unknown kind", [&](char* map) { map[0] = 2; }},
    };
    for (const auto& [what, damage] : damages) {
        JetBytes jet;
        auto [map, size] = mapOf(jet);
        ASSERT_EQ(map[0], 0);
        ASSERT_EQ(qFromLittleEndian<quint32>(map + 1), 0u);
        damage(map);
        SCOPED_TRACE(what);
        expectRefused(jet.write(file(QStringLiteral("map.mdb"))));
    }

    JetBytes jet;
    auto [map, size] = mapOf(jet);
    QByteArray mapPage(JetBytes::kPage, '\0');
    mapPage[0] = 5;
    mapPage[1] = 1;
    mapPage.replace(4, size - 5, QByteArray(map + 5, size - 5));
    std::memset(map, 0, size_t(size));
    map[0] = 1;
    qToLittleEndian<quint32>(quint32(jet.pages()), map + 1);
    jet.bytes.append(mapPage);
    EXPECT_EQ(contents(*Database::open(jet.write(file(QStringLiteral("kind1.mdb"))))),
              contents(*Database::open(nwind())));
}

// The catalog of a Jet file holds each object's properties beside its name and pages; the reader
// needs none of them. A table's properties whose first record (the property names) gives its length
// as 0 (the library's own reading of the catalog never ends on it) leave every table read as it is.
// At 0x16a84a the fixture holds a table's properties: "KKD", then that record's length and kind.
TEST_F(DbTest, PropertiesOfTheCatalogAreNotRead)
{
    QFile source(nwind());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    const qsizetype properties = 0x16a84a;
    ASSERT_EQ(bytes.mid(properties, 4), QByteArrayLiteral("KKD\0"));
    ASSERT_EQ(qFromLittleEndian<quint16>(bytes.constData() + properties + 8), 0x80);
    qToLittleEndian<quint32>(0, bytes.data() + properties + 4);
    QFile damaged(file(QStringLiteral("properties.mdb")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
    damaged.close();

    auto intact = Database::open(nwind());
    auto read = Database::open(damaged.fileName());
    ASSERT_EQ(tableNames(*read), tableNames(*intact));
    for (const QString& table : tableNames(*intact)) {
        const QString sql = QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] ORDER BY rowid");
        EXPECT_EQ(Rows(*read, sql), Rows(*intact, sql)) << table.toStdString();
    }
}

// A long value (a picture) lies on pages of its own, each piece of it giving the page and row of the
// next. Page 161 of the fixture holds one such piece, which leads on to page 162; leading back to itself,
// the chain never ends. The file is refused as damaged, and nothing is read without end.
TEST_F(DbTest, ALongValueWhosePagesLeadBackIntoThemselvesIsRefused)
{
    QFile source(nwind());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    const qsizetype page = 161 * 2048;
    ASSERT_EQ(bytes.mid(page + 4, 4), QByteArrayLiteral("LVAL"));
    ASSERT_EQ(qFromLittleEndian<quint16>(bytes.constData() + page + 8), 1);
    const qsizetype next = page + qFromLittleEndian<quint16>(bytes.constData() + page + 10);
    ASSERT_EQ(qFromLittleEndian<quint32>(bytes.constData() + next), 162u << 8);
    qToLittleEndian<quint32>(161u << 8, bytes.data() + next);
    QFile looped(file(QStringLiteral("looped.mdb")));
    ASSERT_TRUE(looped.open(QIODevice::WriteOnly));
    looped.write(bytes);
    looped.close();

    try {
        Database::open(looped.fileName());
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::CorruptFile);
        EXPECT_TRUE(e.description().contains(looped.fileName())) << e.description().toStdString();
    }

    // Two notes (of Employees, page 108) that lie in the same place: each value has pieces of its own, and
    // values that share them could come to more than the file holds.
    JetBytes shared;
    const int employees = 108;
    std::memcpy(shared.at(employees, shared.variableValue(employees, 1, 12)),
                shared.at(employees, shared.variableValue(employees, 0, 12)), 12);
    expectRefused(shared.write(file(QStringLiteral("shared.mdb"))));
}

namespace {

// The contents of the Jet file at the path as a reading of it alone gives them.
QStringList contentsOf(const QString& path)
{
    return contents(*Database::open(path));
}

} // namespace

// A reading opens the file once and reads all of it through that descriptor, the library that reads the
// tables' definitions too: another file put at the name (renamed over it) at any moment of the reading
// leaves the reading with the first file whole, never the rows of one with the definitions of the other.
// The open's reading then no longer stands for the file at the name.
TEST_F(DbTest, AReadingReadsOneFileWhateverIsPutAtItsNameMeanwhile)
{
    const JetBytes first;
    const JetBytes second = JetBytes::withCustomersSwapped();
    const QStringList expected = contentsOf(first.write(file(QStringLiteral("first.mdb"))));
    ASSERT_NE(contentsOf(second.write(file(QStringLiteral("second.mdb")))), expected);
    for (const char* at : {"opened", "definitions", "read"}) {
        const QString path = first.write(file(QStringLiteral("%1.mdb").arg(QLatin1String(at))));
        const QString other = second.write(file(QStringLiteral("other.mdb")));
        int renamed = 0;
        const quorvel::db::testing::LegacyReadingMoments moments([&](const char* now) {
            if (renamed == 0 && std::strcmp(now, at) == 0)
                renamed += std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0;
        });
        const auto db = Database::open(path);
        EXPECT_EQ(renamed, 1) << at;
        EXPECT_EQ(contents(*db), expected) << at;
        EXPECT_FALSE(db->legacyFileUnchanged()) << at;
    }
}

// A file written in place while it is read (the same file, other bytes of the same size) is read again
// from its start, and nothing of what was read before is kept; a file written at every reading is refused
// as in use by another program, the message naming it. (Each reading begins once the step of the file's
// times is over, so that every write shows.)
TEST_F(DbTest, AFileWrittenWhileItIsReadIsReadAgainOrRefused)
{
    const JetBytes first;
    const JetBytes second = JetBytes::withCustomersSwapped();
    const QStringList expected = contentsOf(second.write(file(QStringLiteral("second.mdb"))));
    const auto read = [&](const QString& path) {
        const auto target = Database::create(path + QStringLiteral(".read"));
        readJetFile(path, target->handle(), DoubtfulTimes::WaitOut);
        return target;
    };
    for (const char* at : {"opened", "definitions", "read"}) {
        const QString path = first.write(file(QStringLiteral("%1.mdb").arg(QLatin1String(at))));
        int written = 0;
        const quorvel::db::testing::LegacyReadingMoments moments([&](const char* now) {
            if (written == 0 && std::strcmp(now, at) == 0) {
                second.writeInPlace(path);
                ++written;
            }
        });
        EXPECT_EQ(contents(*read(path)), expected) << at;
        EXPECT_EQ(written, 1) << at;
    }

    const QString path = first.write(file(QStringLiteral("always.mdb")));
    int written = 0;
    const quorvel::db::testing::LegacyReadingMoments moments([&](const char* now) {
        if (std::strcmp(now, "definitions") == 0)
            (written++ % 2 == 0 ? second : first).writeInPlace(path);
    });
    try {
        read(path);
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::CannotUseFile);
        EXPECT_EQ(e.description(), QStringLiteral("Could not use '%1'; file already in use. It changed each time it "
                                                  "was read: another program is writing it. Try again once that "
                                                  "program is done with it.")
                                       .arg(path));
    }
    EXPECT_EQ(written, 3);
}

// A file rewritten while it is read, by a writer that leaves it damaged in the middle of each reading and
// whole again at its start, changed each time it was read: that is what its refusal says, never that the
// file is damaged, also where the writes fall within one step of the file's times (the stamp then the same
// before and after a reading).
TEST_F(DbTest, AFileRewrittenWhileItIsReadIsNotTakenForDamaged)
{
    const JetBytes whole;
    JetBytes damaged;
    damaged.set16(77, 25, 0x400); // Customers' columns run past their page
    for (int round = 0; round < 20; ++round) {
        const QString path = whole.write(file(QStringLiteral("rewritten%1.mdb").arg(round)));
        const quorvel::db::testing::LegacyReadingMoments moments([&](const char* now) {
            if (std::strcmp(now, "opened") == 0)
                whole.writeInPlace(path);
            else if (std::strcmp(now, "definitions") == 0)
                damaged.writeInPlace(path);
        });
        try {
            Database::open(path);
            ADD_FAILURE() << "read";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::CannotUseFile) << round << ": " << e.description().toStdString();
        }
    }
}

// A file whose times lie ahead of the clock (a share whose server's clock runs ahead, a time set by hand)
// may be written without a change of its times showing: its open's reading does not stand for it, and a
// conversion reads it again.
TEST_F(DbTest, AFileWhoseTimesLieAheadIsNotTakenAsUnchanged)
{
    const QString path = JetBytes().write(file(QStringLiteral("ahead.mdb")));
    QFile ahead(path);
    ASSERT_TRUE(ahead.open(QIODevice::ReadWrite));
    ASSERT_TRUE(ahead.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    ahead.close();
    EXPECT_FALSE(Database::open(path)->legacyFileUnchanged());
    EXPECT_TRUE(Database::open(nwind())->legacyFileUnchanged());
}

// Each column of a table has a place of its own in the table's rows: its null flag (the column's number),
// a variable-length value (the definition's count of them at 23 of page 77 for Customers, each column's
// place at 3 of its entry), or bytes of the fixed-length part (at 14 of its entry, its flags at 13, its
// length at 16; Orders, page 449); and its type (byte 0 of its entry) agrees with its length and flags. A
// definition that gives two columns one place, a value a place its rows do not have, or a type its own
// length or flags deny (a damaged type byte) is damage: refused, never read with one column's values
// under another, as Null, or as another type. A count of variable-length values that falls behind the
// rows' own (a writer stopped as it added a column) is no damage: the rows read whole.
TEST_F(DbTest, ATableDefinitionThatContradictsItselfIsRefused)
{
    const int customers = 77, orders = 449;
    // The entry of the first column of Orders of the type.
    const auto entryOf = [&](const JetBytes& jet, char type) {
        for (int c = 0; c < jet.u16(orders, 25); ++c)
            if (*jet.at(orders, jet.columnEntry(orders, c)) == type)
                return jet.columnEntry(orders, c);
        ADD_FAILURE() << "no column of type " << int(type);
        return 0;
    };
    const QList<std::pair<const char*, std::function<void(JetBytes&)>>> damages = {
        {"a date made Boolean", [&](JetBytes& jet) { *jet.at(orders, entryOf(jet, 0x08)) = 0x01; }},
        {"a date made Long", [&](JetBytes& jet) { *jet.at(orders, entryOf(jet, 0x08)) = 0x04; }},
        {"a Long made Boolean", [&](JetBytes& jet) { *jet.at(orders, entryOf(jet, 0x04)) = 0x01; }},
        {"a Long made variable", [&](JetBytes& jet) { *jet.at(orders, entryOf(jet, 0x04) + 13) &= ~1; }},
        {"a column number twice",
         [&](JetBytes& jet) {
             *jet.at(customers, jet.columnEntry(customers, 1) + 1) = *jet.at(customers, jet.columnEntry(customers, 0) + 1);
         }},
        {"a variable place beyond the count",
         [&](JetBytes& jet) { jet.set16(customers, jet.columnEntry(customers, 2) + 3, jet.u16(customers, 23)); }},
        {"a variable place twice",
         [&](JetBytes& jet) {
             jet.set16(customers, jet.columnEntry(customers, 2) + 3, jet.u16(customers, jet.columnEntry(customers, 1) + 3));
         }},
        {"fixed-length values that overlap",
         [&](JetBytes& jet) {
             QList<int> fixed; // the entries of the fixed-length columns other than Yes/No
             for (int c = 0; c < jet.u16(orders, 25); ++c)
                 if ((*jet.at(orders, jet.columnEntry(orders, c) + 13) & 1) && *jet.at(orders, jet.columnEntry(orders, c)) != 1)
                     fixed.append(jet.columnEntry(orders, c));
             ASSERT_GE(fixed.size(), 2);
             jet.set16(orders, fixed.at(1) + 14, quint16(jet.u16(orders, fixed.at(0) + 14) + 1));
         }},
    };
    for (const auto& [name, damage] : damages) {
        JetBytes jet;
        damage(jet);
        expectRefused(jet.write(file(QStringLiteral("%1.mdb").arg(QLatin1String(name)))));
    }

    JetBytes shortCount;
    shortCount.set16(customers, 23, quint16(shortCount.u16(customers, 23) - 1));
    EXPECT_EQ(contentsOf(shortCount.write(file(QStringLiteral("short count.mdb")))),
              contentsOf(JetBytes().write(file(QStringLiteral("whole.mdb")))));
}
