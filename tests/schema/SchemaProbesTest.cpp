/*
 * Goes through the schema declaration and tries each text width and each non-cascading reference
 * on a real database, so a newly declared field or table is tested without a new case. sampleValue
 * supplies filler for required fields and insertRow builds the statement around the values under
 * test. Both tests empty the tables before they insert, and switch reference checks off while
 * filler rows go in, because filler seldom names an existing row.
 */
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "schema/SchemaTables.h"
#include "support/ErrorNumber.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

// Probes of a new database driven by the schema declaration: what it declares, the engine enforces.
namespace quorvel::test {
namespace {

// Only the default branch, which serves the numeric types, uses n. Text is a single "x", so it
// fits any width, and dates and yes/no values are fixed.
QVariant sampleValue(const db::FieldDef& f, int n)
{
    switch (f.type) {
    case db::FieldType::Text: return QString(qMin(f.size > 0 ? f.size : 1, 1), QLatin1Char('x'));
    case db::FieldType::Memo: return QStringLiteral("x");
    case db::FieldType::DateTime: return QStringLiteral("2020-01-01");
    case db::FieldType::YesNo: return 0;
    default: return n;
    }
}

// Inserts a row into the table with the given values and every other required field filled.
void insertRow(db::Database& database, const db::TableDef& table, QVariantMap values, int n = 1)
{
    // Automatic numbers are left to the engine. The name test is case-sensitive, so the caller's
    // keys must be spelled as in the declaration, or a required column would be added twice.
    for (const db::FieldDef& f : table.fields) {
        if (f.required && f.type != db::FieldType::AutoNumber && !values.contains(f.name))
            values.insert(f.name, sampleValue(f, n));
    }
    QStringList columns, marks;
    QVariantList params;
    // One pass fills all three lists, so each mark stays in step with its column and value.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << QLatin1Char('[') + it.key() + QLatin1Char(']');
        marks << QStringLiteral("?");
        params << it.value();
    }
    database.execute(QStringLiteral("INSERT INTO [") + table.name + QStringLiteral("] (") +
                         columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) +
                         QLatin1Char(')'),
                     params);
}

TEST(SchemaProbes, EveryTextFieldTakesItsWidthAndRefusesOneCharacterMore)
{
    TestDatabase installation;
    auto database = installation.open();
    // Gives up safety on a power failure for speed, which costs nothing in a database that is
    // thrown away.
    database->execute(QStringLiteral("PRAGMA synchronous = OFF"));
    database->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    int probed = 0;
    for (const db::TableDef& table : SchemaTables()) {
        for (const db::FieldDef& f : table.fields) {
            if (f.type != db::FieldType::Text || f.size <= 0)
                continue;
            const std::string where = QString(table.name + QLatin1Char('.') + f.name).toStdString();
            // Filler is the same each time, so a row left over, from the seed or the last probe,
            // could cause a duplicate key error in place of the expected result.
            database->execute(QStringLiteral("DELETE FROM [") + table.name + QLatin1Char(']'));
            EXPECT_EQ(errorNumberOf<db::Error>([&] {
                          insertRow(*database, table, {{f.name, QString(f.size, QLatin1Char('w'))}});
                      }),
                      0)
                << where;
            database->execute(QStringLiteral("DELETE FROM [") + table.name + QLatin1Char(']'));
            // A field of size 4 has just taken "wwww"; now "wwwww" must be refused.
            EXPECT_EQ(errorNumberOf<db::Error>([&] {
                          insertRow(*database, table, {{f.name, QString(f.size + 1, QLatin1Char('w'))}});
                      }),
                      db::err::FieldTooSmall)
                << where;
            ++probed;
        }
    }
    // Guards against a pass without work, such as an empty table list or widths that are no longer
    // declared.
    EXPECT_GT(probed, 100);
}

TEST(SchemaProbes, EveryReferenceRefusesTheDeleteOfAReferencedRow)
{
    TestDatabase installation;
    auto database = installation.open();
    database->execute(QStringLiteral("PRAGMA synchronous = OFF"));
    int probed = 0;
    for (const db::TableDef& table : SchemaTables()) {
        for (const db::ForeignKeyDef& reference : table.foreignKeys) {
            // With a cascade the delete succeeds and takes the children along, so there is no
            // refusal to expect.
            if (reference.cascadeDelete)
                continue;
            const db::TableDef* parent = SchemaTable(reference.refTable);
            // Has to stop the test, since parent is dereferenced right below.
            ASSERT_NE(parent, nullptr) << reference.refTable.toStdString();
            const std::string where = QString(table.name + QStringLiteral(" -> ") + parent->name).toStdString();
            database->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
            database->execute(QStringLiteral("DELETE FROM [") + table.name + QLatin1Char(']'));
            database->execute(QStringLiteral("DELETE FROM [") + parent->name + QLatin1Char(']'));
            QVariantMap parentKey, childKey;
            // A key may span several columns: refFields[i] in the parent pairs with fields[i] in
            // the child, and both get the same value.
            for (qsizetype i = 0; i < reference.refFields.size(); ++i) {
                const db::FieldDef* key = parent->field(reference.refFields[i]);
                ASSERT_NE(key, nullptr) << where;
                const QVariant value = sampleValue(*key, 7);
                parentKey.insert(key->name, value);
                childKey.insert(reference.fields[i], value);
            }
            insertRow(*database, *parent, parentKey, 7);
            // The child's key columns repeat the parent's values; 8 only goes into its other
            // required numbers.
            insertRow(*database, table, childKey, 8);
            // Switching the checks on does not test rows already stored, so the filler stays and
            // only the delete below is judged.
            database->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
            EXPECT_EQ(errorNumberOf<db::Error>([&] {
                          database->execute(QStringLiteral("DELETE FROM [") + parent->name + QLatin1Char(']'));
                      }),
                      db::err::RecordReferenced)
                << where;
            ++probed;
        }
    }
    database->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    EXPECT_GT(probed, 0);
}

} // namespace
} // namespace quorvel::test
