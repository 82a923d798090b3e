/*
 * Checks that tables declared as TableDef values turn into a database that enforces the
 * declaration, reads back as the same declaration, and survives later changes to its fields and
 * indexes. Before each test the fixture creates two linked tables, Company and Person, on the
 * connection that DbTest provides. The tests then alter them through the schema calls or plain SQL
 * and judge the outcome by error numbers, queries and a fresh readTableDef. errorOf turns a raised
 * error into its number and gives 0 when the call succeeds, so one comparison covers both refusals
 * and successes.
 */
#include "DbFixture.h"

#include "platform/db/Schema.h"
#include "platform/db/Workspace.h"

using namespace quorvel::db;

namespace {

// The referenced side of the pair. After name and type, a field lists its size, whether it is
// required, its default and whether it accepts zero-length text, so Code holds up to 4 characters,
// is optional, has no default and refuses ''. An index lists its columns, then unique, then
// primary. Tests address fields and indexes by position, so a reordering here breaks them.
TableDef company()
{
    return TableDef{QStringLiteral("Company"),
                    {{QStringLiteral("CompanyId"), FieldType::Long},
                     {QStringLiteral("Name"), FieldType::Text, 5, true},
                     {QStringLiteral("Code"), FieldType::Text, 4, false, QVariant(), false},
                     {QStringLiteral("Active"), FieldType::YesNo},
                     {QStringLiteral("Rate"), FieldType::Double, 0, false, 1.5}},
                    {{QStringLiteral("PrimaryKey"), {QStringLiteral("CompanyId")}, true, true},
                     {QStringLiteral("Name"), {QStringLiteral("Name")}, false, false}},
                    {}};
}

// The referencing side: its CompanyId must match a Company row. It declares no index, not even on
// the AutoNumber, and a later test relies on "PrimaryKey" being absent here.
TableDef person()
{
    return TableDef{QStringLiteral("Person"),
                    {{QStringLiteral("PersonId"), FieldType::AutoNumber},
                     {QStringLiteral("CompanyId"), FieldType::Long},
                     {QStringLiteral("Remark"), FieldType::Memo}},
                    {},
                    {{{QStringLiteral("CompanyId")}, QStringLiteral("Company"), {QStringLiteral("CompanyId")}}}};
}

class SchemaTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Person's foreign key names Company, so Company is created first.
        createTable(*db, company());
        createTable(*db, person());
    }
};

} // namespace

TEST_F(SchemaTest, DeclaredRulesAreEnforcedWithTheirErrors)
{
    db->execute(QStringLiteral("INSERT INTO Company (CompanyId, Name, Code) VALUES (1, 'ACME', 'A')"));
    struct Case {
        const char* sql;
        int error;
    };
    // The cases run in order on the same tables and build on each other. Company 1 can't be
    // deleted or renumbered because the seventh case has just given it a Person row. The
    // renumbering comes while Company has a single row; with two, setting both to 5 would also
    // collide on the primary key. 'acme' is accepted last because the Name index isn't unique. An
    // error of 0 means the statement must succeed.
    const Case cases[] = {
        {"INSERT INTO Company (CompanyId, Name) VALUES (2, 'TOOLONG')", err::FieldTooSmall},
        {"INSERT INTO Company (CompanyId, Name) VALUES (1, 'B')", err::DuplicateKey},
        {"INSERT INTO Company (CompanyId) VALUES (3)", err::FieldRequired},
        {"INSERT INTO Company (Name) VALUES ('B')", err::FieldRequired},
        {"INSERT INTO Company (CompanyId, Name, Code) VALUES (4, 'B', '')", err::ZeroLengthString},
        {"INSERT INTO Person (CompanyId) VALUES (99)", err::RelatedRecordRequired},
        {"INSERT INTO Person (CompanyId) VALUES (1)", 0},
        {"DELETE FROM Company WHERE CompanyId = 1", err::RecordReferenced},
        {"UPDATE Company SET CompanyId = 5", err::RecordReferenced},
        {"UPDATE Person SET CompanyId = 5", err::RelatedRecordRequired},
        {"INSERT INTO Company (CompanyId, Name) VALUES (6, 'acme')", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { db->execute(QString::fromLatin1(c.sql)); }), c.error) << c.sql;
    try {
        db->execute(QStringLiteral("DELETE FROM Company"));
    } catch (const Error& e) {
        EXPECT_EQ(
            e.description(),
            QStringLiteral("The record cannot be deleted or changed because table 'Person' includes related records."));
    }
    // Text compares without regard to case; a new Yes/No is No; defaults apply.
    Recordset rs = db->openRecordset(QStringLiteral("SELECT Active, Rate FROM Company WHERE Name = 'acme'"));
    // Both 'ACME' and 'acme' match, yet the count covers only the rows visited so far: 1 after
    // opening, 2 once moveLast has reached the end.
    EXPECT_EQ(rs.recordCount(), 1);
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 2);
    // Neither insert named Active or Rate, so these values hold whichever of the two rows comes
    // last.
    EXPECT_EQ(rs.field(0).toInt(), 0);
    EXPECT_DOUBLE_EQ(rs.field(1).toDouble(), 1.5);
}

TEST_F(SchemaTest, ProbesIgnoreCaseAndMissingTableRaises)
{
    EXPECT_TRUE(tableExists(*db, QStringLiteral("COMPANY")));
    EXPECT_FALSE(tableExists(*db, QStringLiteral("Nothing")));
    EXPECT_TRUE(fieldExists(*db, QStringLiteral("company"), QStringLiteral("name")));
    // Differs from the call above only in the case-sensitive flag: 'name' no longer matches the
    // declared 'Name'. The table is still found as 'company', since a missing table would raise.
    EXPECT_FALSE(fieldExists(*db, QStringLiteral("company"), QStringLiteral("name"), Qt::CaseSensitive));
    EXPECT_TRUE(indexExists(*db, QStringLiteral("Company"), QStringLiteral("primarykey")));
    EXPECT_FALSE(indexExists(*db, QStringLiteral("Person"), QStringLiteral("PrimaryKey")));
    // Asking for a field of a missing table raises, whereas tableExists simply answers false.
    EXPECT_EQ(errorOf([&] { fieldExists(*db, QStringLiteral("Nothing"), QStringLiteral("x")); }), err::TableNotFound);
    EXPECT_EQ(tableNames(*db), (QStringList{QStringLiteral("Company"), QStringLiteral("Person")}));
    EXPECT_EQ(errorOf([&] { createTable(*db, company()); }), err::TableExists);
}

TEST_F(SchemaTest, ReadTableDefGivesBackTheDeclaration)
{
    const TableDef def = readTableDef(*db, QStringLiteral("company"));
    const TableDef want = company();
    // An assertion rather than an expectation, because the loop indexes both lists by the same
    // position.
    ASSERT_EQ(def.fields.size(), want.fields.size());
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        const FieldDef& w = want.fields[i];
        EXPECT_EQ(f.name, w.name);
        EXPECT_EQ(f.type, w.type) << f.name.toStdString();
        EXPECT_EQ(f.size, w.size) << f.name.toStdString();
        EXPECT_EQ(f.allowZeroLength, w.allowZeroLength) << f.name.toStdString();
        EXPECT_EQ(f.defaultValue, w.defaultValue) << f.name.toStdString();
    }
    // Checked apart from the loop, which leaves required out: CompanyId is declared without it but
    // reads back as required.
    EXPECT_TRUE(def.fields[0].required) << "a primary key field is required";
    ASSERT_EQ(def.indexes.size(), 2);
    EXPECT_EQ(def.indexes[0].name, QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(def.indexes[0].primary);
    EXPECT_FALSE(def.indexes[1].unique);
    const TableDef p = readTableDef(*db, QStringLiteral("Person"));
    EXPECT_EQ(p.fields[0].type, FieldType::AutoNumber);
    EXPECT_EQ(p.fields[2].type, FieldType::Memo);
    ASSERT_EQ(p.foreignKeys.size(), 1);
    EXPECT_EQ(p.foreignKeys[0].refTable, QStringLiteral("Company"));
    EXPECT_EQ(p.foreignKeys[0].fields, QStringList{QStringLiteral("CompanyId")});

    // Columns added by SQL text in Jet's words read back as Jet types.
    db->execute(QStringLiteral("ALTER TABLE Person ADD COLUMN DrawNo char(12)"));
    db->execute(QStringLiteral("ALTER TABLE Person ADD COLUMN Version Long"));
    // Added columns go to the end, so after PersonId, CompanyId and Remark they are fields 3 and
    // 4.
    const TableDef q = readTableDef(*db, QStringLiteral("Person"));
    EXPECT_EQ(q.fields[3].type, FieldType::Text);
    EXPECT_EQ(q.fields[3].size, 12);
    EXPECT_EQ(q.fields[4].type, FieldType::Long);
}

TEST_F(SchemaTest, AddFieldAndIndexes)
{
    addField(*db, QStringLiteral("Person"), {QStringLiteral("Phone"), FieldType::Text, 25});
    // Table and field differ in case from the existing ones and the type is new, yet the name
    // alone makes it a duplicate.
    EXPECT_EQ(errorOf([&] {
                  addField(*db, QStringLiteral("person"), {QStringLiteral("PHONE"), FieldType::Long});
              }),
              err::FieldExists);
    createIndex(*db, QStringLiteral("Person"), {QStringLiteral("Phone"), {QStringLiteral("Phone")}, true});
    EXPECT_EQ(errorOf([&] {
                  // The clash is on the index name, ignoring case; indexing another column doesn't
                  // avoid it.
                  createIndex(*db, QStringLiteral("Person"), {QStringLiteral("phone"), {QStringLiteral("Remark")}});
              }),
              err::IndexExists);
    // Index names belong to their table: another table may use the same name.
    createIndex(*db, QStringLiteral("Company"), {QStringLiteral("Phone"), {QStringLiteral("Code")}});
    // Gives the Person rows below a company to refer to, so that only the unique Phone index can
    // refuse them.
    db->execute(QStringLiteral("INSERT INTO Company (CompanyId, Name) VALUES (1, 'A')"));
    db->execute(QStringLiteral("INSERT INTO Person (CompanyId, Phone) VALUES (1, '123')"));
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO Person (CompanyId, Phone) VALUES (1, '123')")); }),
              err::DuplicateKey);
    dropIndex(*db, QStringLiteral("person"), QStringLiteral("PHONE"));
    EXPECT_EQ(errorOf([&] { dropIndex(*db, QStringLiteral("Person"), QStringLiteral("Phone")); }), err::NoSuchIndex);
    // The very insert refused above now passes, which shows that the unique rule went with the
    // index.
    db->execute(QStringLiteral("INSERT INTO Person (CompanyId, Phone) VALUES (1, '123')"));
    EXPECT_TRUE(indexExists(*db, QStringLiteral("Company"), QStringLiteral("Phone")));
}

TEST_F(SchemaTest, AlterFieldRebuildsKeepingRowsIndexesKeysAndCounter)
{
    // Key 2 is stored before key 1, so a rebuild that copied rows in key order would be noticed
    // below.
    db->execute(QStringLiteral("INSERT INTO Company (CompanyId, Name) VALUES (2, 'B'), (1, 'A')"));
    db->execute(QStringLiteral("INSERT INTO Person (CompanyId) VALUES (2), (1), (2)"));
    // Removes the highest number, leaving 2 as the largest PersonId while the counter stands at 3.
    // A counter derived from the remaining rows would hand out 3 again.
    db->execute(QStringLiteral("DELETE FROM Person WHERE PersonId = 3"));

    // The whole field definition is passed, not just the change: the size goes from 5 to 30 and
    // required is repeated.
    alterField(*db, QStringLiteral("company"), {QStringLiteral("Name"), FieldType::Text, 30, true});
    alterField(*db, QStringLiteral("Person"),
               {QStringLiteral("Remark"), FieldType::Text, 40, false, QStringLiteral("-")});

    const TableDef c = readTableDef(*db, QStringLiteral("Company"));
    EXPECT_EQ(c.fields[1].size, 30);
    EXPECT_EQ(c.indexes.size(), 2);
    // 23 characters, too long for the old size but within the new one.
    db->execute(QStringLiteral("INSERT INTO Company (CompanyId, Name) VALUES (3, 'a name longer than five')"));
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO Company (CompanyId, Name) VALUES (3, 'x')")); }),
              err::DuplicateKey);
    // Stored order and the references survive.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT group_concat(CompanyId) FROM (SELECT CompanyId FROM Company ORDER BY rowid)"))
            .toString(),
        QStringLiteral("2,1,3"));
    // Person 2 still refers to company 1, so the reference must hold after both tables were
    // altered.
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("DELETE FROM Company WHERE CompanyId = 1")); }),
              err::RecordReferenced);
    EXPECT_EQ(readTableDef(*db, QStringLiteral("Person")).foreignKeys.size(), 1);
    // The AutoNumber counter is not reset: 3 stays used up.
    db->execute(QStringLiteral("INSERT INTO Person (CompanyId) VALUES (1)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT max(PersonId) FROM Person")).toInt(), 4);
    // The insert left Remark out, so the value comes from the default that alterField introduced.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Remark FROM Person WHERE PersonId = 4")).toString(), QStringLiteral("-"));
    // Enforcement is a per-connection setting in SQLite, and it must still be on after the
    // alterations.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
}

TEST_F(SchemaTest, AlterFieldInsideATransactionAndFailedAlterChangeNothing)
{
    db->execute(QStringLiteral("INSERT INTO Company (CompanyId, Name) VALUES (1, 'ABCDE')"));
    db->execute(QStringLiteral("INSERT INTO Person (CompanyId) VALUES (1)"));
    // Narrowing below the stored text is refused and leaves the table as it was.
    EXPECT_EQ(errorOf([&] {
                  // 'ABCDE' has 5 characters and can't fit into 3.
                  alterField(*db, QStringLiteral("Company"), {QStringLiteral("Name"), FieldType::Text, 3});
              }),
              err::FieldTooSmall);
    EXPECT_EQ(readTableDef(*db, QStringLiteral("Company")).fields[1].size, 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Company")).toString(), QStringLiteral("ABCDE"));

    // The workspace works on the same connection as alterField, so the alteration runs inside the
    // transaction opened here and is kept by its commit.
    Workspace ws(db);
    ws.beginTrans();
    alterField(*db, QStringLiteral("Company"), {QStringLiteral("Name"), FieldType::Text, 10});
    ws.commitTrans();
    EXPECT_EQ(readTableDef(*db, QStringLiteral("Company")).fields[1].size, 10);
    // The Person row refers to the altered table and must not be lost with the change.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 1);
}
