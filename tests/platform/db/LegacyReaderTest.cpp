#include "DbFixture.h"

#include "platform/db/Schema.h"
#include "support/WorkbookNumbers.h"

#include <QFile>
#include <QtEndian>

using namespace quorvel::db;
using quorvel::test::Rows;
using quorvel::test::Scalar;

namespace {

QString nwind()
{
    return QStringLiteral(QUORVEL_TEST_DATA "/legacy/nwind.mdb");
}

} // namespace

TEST(LegacyReader, ReadsEveryTableOfAJet3File)
{
    auto db = Database::open(nwind());
    EXPECT_TRUE(db->isLegacy());
    EXPECT_TRUE(db->isReadOnly());
    EXPECT_EQ(db->version(), QStringLiteral("3.0"));
    EXPECT_EQ(db->path(), nwind());

    const QList<QPair<QString, int>> tables = {
        {QStringLiteral("Order Details"), 2155}, {QStringLiteral("Orders"), 830},   {QStringLiteral("Products"), 77},
        {QStringLiteral("Shippers"), 3},         {QStringLiteral("Categories"), 8}, {QStringLiteral("Customers"), 91},
        {QStringLiteral("Employees"), 9},        {QStringLiteral("Suppliers"), 29},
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

// A row offset of a data page carries flags in its top bits (the library ignores the lookup flag
// 0x8000 and the unused 0x2000 when it reads the row). A row with such an offset reads as the same row,
// and nothing is read beyond the page. Page 79 of the fixture is the first data page of Customers.
TEST_F(DbTest, FlaggedRowOffsetsReadAsTheRowsTheyPointTo)
{
    QFile source(nwind());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    const qsizetype page = 79 * 2048;
    ASSERT_EQ(bytes.at(page), 1); // a data page
    const int rows = qFromLittleEndian<quint16>(bytes.constData() + page + 8);
    ASSERT_GT(rows, 2);
    for (int i = 0; i < rows; ++i) {
        char* offset = bytes.data() + page + 10 + 2 * i;
        qToLittleEndian<quint16>(qFromLittleEndian<quint16>(offset) | (i % 2 ? 0x8000 : 0x2000), offset);
    }
    QFile flagged(file(QStringLiteral("flagged.mdb")));
    ASSERT_TRUE(flagged.open(QIODevice::WriteOnly));
    flagged.write(bytes);
    flagged.close();

    const QString sql = QStringLiteral("SELECT * FROM Customers ORDER BY CustomerID");
    const QStringList intact = Rows(*Database::open(nwind()), sql);
    ASSERT_TRUE(intact.join(QLatin1Char('\n')).contains(QStringLiteral("<null>")));
    EXPECT_EQ(Rows(*Database::open(flagged.fileName()), sql), intact);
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
}
