#include "platform/db/Statement.h"
#include "DbFixture.h"
#include "platform/db/Workspace.h"

#include <QDate>

using namespace quorvel::db;

namespace {

class StatementTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db->execute(QStringLiteral(
            "CREATE TABLE Parent (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "Name VARCHAR(8) COLLATE NOCASE NOT NULL CONSTRAINT \"Name.size\" CHECK (length(Name) <= 8), "
            "Made DATE, Done INTEGER, Price REAL)"));
        db->execute(QStringLiteral("CREATE TABLE Child (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "ParentId INTEGER REFERENCES Parent (Id))"));
        db->execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('one'), ('two')"));
        db->execute(QStringLiteral("INSERT INTO Child (ParentId) VALUES (1)"));
    }

    // The error a call raises, as its number and description; "none" when it raises none.
    static QString failure(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const Error& e) {
            return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
        }
        return QStringLiteral("none");
    }

    // The stored rows of a table, each value with the engine's type.
    QStringList rows(const QString& table)
    {
        QStringList all;
        for (Recordset rs =
                 db->openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY Id"));
             !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << QStringLiteral("%1:%2").arg(QString::fromLatin1(rs.field(i).typeName()), rs.field(i).toString());
            all << row.join(u',');
        }
        return all;
    }
};

} // namespace

// Each kind of value is stored as Database::execute stores it from a list of variants, and read back
// as a recordset reads it.
TEST_F(StatementTest, BindsAndReadsValuesAsTheRecordsetPathDoes)
{
    const QString insert = QStringLiteral("INSERT INTO Parent (Name, Made, Done, Price) VALUES (?, ?, ?, ?)");
    db->execute(insert, {QStringLiteral("Müller"), QDate(2024, 5, 6), true, 12.5});
    db->execute(insert, {QString(), QVariant(), false, 3});
    Statement typed(*db, insert);
    typed.bind(1, QStringLiteral("Müller")).bind(2, QVariant(QDate(2024, 5, 6))).bind(3, QVariant(true)).bind(4, 12.5);
    EXPECT_EQ(typed.execute(), 1);
    EXPECT_EQ(db->recordsAffected(), 1);
    typed.bind(1, QString()).bindNull(2).bind(3, QVariant(false)).bind(4, 3);
    typed.execute();
    const QStringList stored = rows(QStringLiteral("Parent"));
    ASSERT_EQ(stored.size(), 6);
    for (int i = 2; i < 4; ++i)
        EXPECT_EQ(stored[i + 2].section(u',', 1), stored[i].section(u',', 1)) << "row " << i;

    Statement read(*db, QStringLiteral("SELECT Name, Made, Done, Price, Id FROM Parent WHERE Id = ?"));
    const Recordset expected = db->openRecordset(read.sql(), {qint64(5)});
    const auto values = [](const Statement& row) {
        QVariantList all;
        for (int i = 0; i < row.columnCount(); ++i)
            all << row.value(i);
        return all;
    };
    EXPECT_EQ(
        read.bind(1, qint64(5)).first(values),
        (QVariantList{expected.field(0), expected.field(1), expected.field(2), expected.field(3), expected.field(4)}));
    EXPECT_EQ(read.bind(1, 5).first([](const Statement& row) {
        return QStringLiteral("%1 %2 %3 %4").arg(row.text(0)).arg(row.integer(2)).arg(row.number(3)).arg(row.isNull(1));
    }),
              QStringLiteral("Müller -1 12.5 0"));
    EXPECT_FALSE(read.bind(1, 99).first(values)) << "no row";
    EXPECT_EQ(read.bind(1, 6).first([](const Statement& row) {
        return QVariantList{row.isNull(1), row.value(1).isNull(), row.text(1).isNull(), row.value(0)};
    }),
              (QVariantList{true, true, true, QStringLiteral("")}))
        << "a null text binds as \"\", as a variant of it does";

    // Runs again and again; a query's rows counted up to a limit; Jet's LIKE.
    Statement like(*db, QStringLiteral("SELECT Id FROM Parent WHERE Name LIKE ?"));
    EXPECT_EQ(like.bind(1, QStringLiteral("m*")).count(), 2);
    EXPECT_EQ(like.bind(1, QStringLiteral("*")).count(), 6);
    EXPECT_EQ(like.bind(1, QStringLiteral("*")).count(2), 2);
    EXPECT_TRUE(like.bind(1, QStringLiteral("T?O")).exists());
    EXPECT_FALSE(like.bind(1, QStringLiteral("x*")).exists());
    EXPECT_EQ(Statement(*db, QStringLiteral("SELECT 1")).execute(), 0) << "a query changes no rows";
}

// Each run stores the texts bound for it, placeholder by placeholder, also when the strings they were
// bound from are gone and the placeholder held a longer, a shorter or a non-ASCII text before, and
// whole where a text holds a NUL.
TEST_F(StatementTest, StoresTheTextsBoundForEachRun)
{
    db->execute(QStringLiteral("CREATE TABLE Pair (Id INTEGER PRIMARY KEY, A TEXT, B TEXT)"));
    Statement add(*db, QStringLiteral("INSERT INTO Pair (A, B) VALUES (?, ?)"));
    const QList<std::pair<QString, QString>> runs{
        {QStringLiteral("a much longer first text"), QStringLiteral("b")},
        {QStringLiteral("short"), QStringLiteral("Pumpen für Öl – Straße")},
        {QString(), QStringLiteral("ä")},
        {QStringLiteral("Zürich"), QString(200, u'x') + QStringLiteral("€")},
        {QStringLiteral("same"), QStringLiteral("same")},
        {QString::fromUtf16(u"held\0whole", 10), QStringLiteral("Öl") + QChar(0) + QStringLiteral("too")},
    };
    for (const auto& [a, b] : runs) {
        // Bound from copies that are gone, and overwritten, before the run.
        add.bind(1, QString(a)).bind(2, QVariant(QString(b)));
        const QString scratch = QString(300, u'#');
        ASSERT_EQ(add.execute(), 1) << scratch.size();
    }
    QStringList expected;
    for (const auto& [a, b] : runs)
        expected << a + u'|' + b;
    QStringList stored;
    for (Recordset rs = db->openRecordset(QStringLiteral("SELECT A, B FROM Pair ORDER BY Id")); !rs.eof();
         rs.moveNext())
        stored << rs.field(0).toString() + u'|' + rs.field(1).toString();
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT count(*) FROM Pair WHERE A IS NULL")).field(0).toInt(), 0)
        << "a null text is stored as \"\"";
}

// A bind while the statement runs (from a rows() handler) is refused before it touches what the run
// reads: the rows keep the text bound before the run, whether the new text would have fitted the
// placeholder's buffer or needed a larger one; afterwards the statement runs with new values.
TEST_F(StatementTest, ABindWhileRunningLeavesTheRunsTextAlone)
{
    Statement read(*db, QStringLiteral("SELECT ?, Name FROM Parent ORDER BY Id"));
    const QString refusedInt = failure([&] {
        read.bind(1, QStringLiteral("x")).rows([&](const Statement&) { read.bind(1, 5); });
    });
    ASSERT_NE(refusedInt, QStringLiteral("none"));
    const struct {
        const char* name;
        QString before, during;
    } cases[] = {
        {"same length", QStringLiteral("a"), QStringLiteral("Z")},
        {"shorter", QStringLiteral("abc"), QStringLiteral("Z")},
        {"grows the buffer", QString(20, u'a'), QString(1000, u'Z')},
        {"not ASCII", QStringLiteral("ä"), QStringLiteral("Ö")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList seen, refusals;
        read.bind(1, c.before).rows([&](const Statement& row) {
            seen << row.text(0);
            refusals << failure([&] { read.bind(1, c.during); }) << failure([&] { read.bind(1, QVariant(7)); });
        });
        EXPECT_EQ(seen.join(u',').toStdString(), QStringList({c.before, c.before}).join(u',').toStdString());
        EXPECT_EQ(refusals, QStringList(4, refusedInt)) << "a text or a variant, refused as any bind while it runs";
        EXPECT_EQ(read.bind(1, c.during).first([](const Statement& row) { return row.text(0); }), c.during);
    }
}

// A refused run raises the db::Error that Database::execute raises for the same statement and values,
// changes nothing, and leaves the statement ready for the next run, whose values are bound anew.
TEST_F(StatementTest, RaisesWhatExecuteRaises)
{
    const QString addParent = QStringLiteral("INSERT INTO Parent (Id, Name) VALUES (?, ?)");
    struct Case {
        const char* name;
        QString sql;
        QVariantList values;
        int number;
    } cases[] = {
        {"duplicate key", addParent, {1, QStringLiteral("again")}, err::DuplicateKey},
        {"text too long", addParent, {9, QStringLiteral("much too long")}, err::FieldTooSmall},
        {"required value", addParent, {9, QVariant()}, err::FieldRequired},
        {"missing parent", QStringLiteral("INSERT INTO Child (ParentId) VALUES (?)"), {42}, err::RelatedRecordRequired},
        {"referenced row", QStringLiteral("DELETE FROM Parent WHERE Id = ?"), {1}, err::RecordReferenced},
        {"referenced key changed",
         QStringLiteral("UPDATE Parent SET Id = ? WHERE Id = ?"),
         {7, 1},
         err::RecordReferenced},
        {"too few values", addParent, {9}, err::TooFewParameters},
    };
    const QStringList before = rows(QStringLiteral("Parent")) + rows(QStringLiteral("Child"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString byExecute = failure([&] { db->execute(c.sql, c.values); });
        EXPECT_TRUE(byExecute.startsWith(QString::number(c.number) + u' ')) << byExecute.toStdString();
        Statement statement(*db, c.sql);
        const QString byStatement = failure([&] {
            for (int i = 0; i < c.values.size(); ++i)
                statement.bind(i + 1, c.values[i]);
            statement.execute();
        });
        EXPECT_EQ(byStatement, byExecute);
        EXPECT_EQ(rows(QStringLiteral("Parent")) + rows(QStringLiteral("Child")), before);
    }

    // After a refused run every value is bound again: one left out is too few.
    Statement add(*db, addParent);
    EXPECT_NE(failure([&] { add.bind(1, 1).bind(2, QStringLiteral("again")).execute(); }), QStringLiteral("none"));
    EXPECT_EQ(errorOf([&] { add.bind(1, 3).execute(); }), err::TooFewParameters);
    EXPECT_EQ(errorOf([&] { add.bind(3, 3); }), err::TooFewParameters) << "a placeholder the text lacks";
    EXPECT_EQ(add.bind(1, 3).bind(2, QStringLiteral("three")).execute(), 1);

    // A text the engine refuses is refused when it is prepared, as execute refuses it.
    const QString unknownColumn = QStringLiteral("INSERT INTO Parent (Nothing) VALUES (?)");
    EXPECT_EQ(failure([&] { Statement(*db, unknownColumn); }), failure([&] { db->execute(unknownColumn, {1}); }));
    EXPECT_EQ(errorOf([&] { Statement(*db, QStringLiteral("  -- nothing")); }), err::SyntaxError);

    // A closed database takes no run.
    Statement count(*db, QStringLiteral("SELECT count(*) FROM Parent"));
    db->close();
    EXPECT_EQ(errorOf([&] { count.exists(); }), err::ObjectInvalid);
}

// A number an adding recordset took and has not written to its sequence yet is written before a
// statement runs, so that a row the statement adds takes the next one.
TEST_F(StatementTest, SeesTheAutoNumbersARecordsetTook)
{
    Workspace ws(db);
    Statement add(*db, QStringLiteral("INSERT INTO Parent (Name) VALUES (?)"));
    Recordset rs = db->openRecordset(QStringLiteral("Parent"));
    ws.beginTrans();
    rs.addNew();
    rs.setField(QStringLiteral("Name"), QStringLiteral("three"));
    rs.update();
    rs.addNew();
    EXPECT_EQ(rs.field(QStringLiteral("Id")).toInt(), 4);
    add.bind(1, QStringLiteral("five")).execute();
    rs.setField(QStringLiteral("Name"), QStringLiteral("four"));
    rs.update();
    ws.commitTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Id FROM Parent WHERE Name = 'five'")).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Id FROM Parent WHERE Name = 'four'")).toInt(), 4);
}
