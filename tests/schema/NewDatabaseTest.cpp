/*
 * Checks a freshly created database and its template against what the rest of the program relies
 * on: seed rows, column defaults, text widths, references between tables, key comparison and the
 * indexes used by lookups. The fixture gives each test its own new database, so a test may insert
 * and delete without clearing up for the next. Refusals are compared by engine error number
 * through ErrorOf, where 0 means that the statement went through. The template is opened
 * separately, because it differs in the tables and rows it holds.
 */
#include "schema/NewDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "schema/SchemaTables.h"
#include "schema/SeedRows.h"
#include "support/ErrorNumber.h"
#include "support/Queries.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::CountRows;
using quorvel::test::Scalar;

namespace {

// The engine error number a statement raises; 0 when it goes through.
int ErrorOf(db::Database& database, const QString& sql)
{
    return test::errorNumberOf<db::Error>([&] { database.execute(sql); });
}

class NewDatabaseTest : public test::TestDatabaseTest {
protected:
    // The installation belongs to the base class, which is constructed first, so it is ready when
    // this initializer opens the database.
    std::shared_ptr<db::Database> database = installation.open();
};

TEST_F(NewDatabaseTest, IsConsistentAndHoldsTheVersionAndTheOneRowTables)
{
    EXPECT_EQ(Scalar(*database, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    // The check returns one row for each broken reference, so an empty result means that all seed
    // rows name existing rows.
    EXPECT_TRUE(database->openRecordset("PRAGMA foreign_key_check").eof());
    for (const db::TableDef& table : SchemaTables())
        EXPECT_TRUE(db::tableExists(*database, table.name)) << table.name.toStdString();

    EXPECT_EQ(CountRows(*database, "Defaults_dbVersion"), 1);
    EXPECT_EQ(Scalar(*database, "SELECT dbVersion FROM Defaults_dbVersion").toInt(), SchemaVersion);
    // DEFAULTS starts without a row, unlike the one-row tables around it.
    EXPECT_EQ(CountRows(*database, "DEFAULTS"), 0);
    EXPECT_EQ(
        Scalar(*database, "SELECT SpirId + SpirEquipID + SparePartID + PrintID + SupplId FROM Rec_Config_ID").toInt(),
        0);
    EXPECT_EQ(CountRows(*database, "Rec_Config_ID"), 1);
    db::Recordset grid = database->openRecordset("SELECT * FROM SetGridfrmCodeSpParts");
    ASSERT_FALSE(grid.eof());
    // The loop below takes in every column of the row, so a column added to this table needs -1 as
    // its starting value and a new count here.
    EXPECT_EQ(grid.fieldCount(), 11);
    for (int i = 0; i < grid.fieldCount(); ++i)
        EXPECT_EQ(grid.field(i).toInt(), -1) << grid.fieldName(i).toStdString();
    EXPECT_EQ(Scalar(*database, "SELECT ProjectName FROM Project WHERE ProjectCode = '@@@@'").toString(),
              QStringLiteral("Administrator"));
    EXPECT_EQ(Scalar(*database, "SELECT Description FROM Material WHERE GroupCode = '.'").toString(),
              QStringLiteral("."));
}

TEST_F(NewDatabaseTest, BringsTheCodesTheUpgradeWouldAdd)
{
    // Table and column names cannot be bound as parameters, so they are put into the text, while
    // the code itself is bound.
    const auto has = [&](const QString& table, const QString& column, const char* code) {
        return CountRows(*database, QStringLiteral("%1 WHERE %2 = ?").arg(table, column), {QString::fromLatin1(code)}) >
               0;
    };
    for (const char* code : {"BX", "DR", "EA", "RO", "TNE"})
        EXPECT_TRUE(has("Measure", "MEASURECODE", code)) << code;
    // The old spellings must be gone, not merely joined by the new ones.
    for (const char* retired : {"BOX", "DRM", "PC", "ROL", "TON"})
        EXPECT_FALSE(has("Measure", "MEASURECODE", retired)) << retired;
    for (const char* code :
         {"USD", "EUR", "AED", "ANG", "ARS", "BGN", "BRL", "CDF", "CSD", "CZK", "MXN", "PLN", "RON", "RUB"}) {
        const QVariant rate =
            Scalar(*database, QStringLiteral("SELECT EXCHANGERATE FROM Currencie WHERE ISOCODE = '%1'").arg(code));
        // A rate of 0 would be useless as a divisor when a price is turned into dollars.
        EXPECT_GT(rate.toDouble(), 0.0) << code;
    }
    // The dollar is the unit of the other rates, so its own rate has to be exactly 1.
    EXPECT_EQ(Scalar(*database, "SELECT EXCHANGERATE FROM Currencie WHERE ISOCODE = 'USD'").toDouble(), 1.0);
    EXPECT_EQ(Scalar(*database, "SELECT Description FROM Currencie WHERE ISOCODE = 'USD'").toString(),
              QStringLiteral("US.DOLLAR"));
}

// The advice screen reads the class texts by their form; a seed it cannot read would break the advice.
TEST_F(NewDatabaseTest, ClassRowsAreInTheFormsTheAdviceReads)
{
    // Takes the second column of each row by position. Since the queries use SELECT *, the text
    // column has to stay second in these tables.
    const auto texts = [&](const QString& sql) {
        QStringList list;
        for (db::Recordset rs = database->openRecordset(sql); !rs.eof(); rs.moveNext())
            list << rs.field(1).toString();
        return list;
    };
    const QStringList lead = texts("SELECT * FROM LEADTIME ORDER BY [INDEX] ASC");
    ASSERT_GE(lead.size(), 2);
    // The word "day" must come after the "<=", as the search for it starts there: "<= 30 days"
    // passes, "30 days <=" does not.
    for (const QString& t : lead)
        EXPECT_TRUE(t.contains("<=") && t.mid(t.indexOf("<=")).contains("day")) << t.toStdString();

    const QStringList penalty = texts("SELECT * FROM PENALTYCOST ORDER BY [INDEX] ASC");
    ASSERT_GE(penalty.size(), 2);
    // In ascending order the open class must be the last one. The classes before it must be ranges
    // with a dash, such as "100 - 500", and must not contain "above".
    EXPECT_TRUE(penalty.last().contains("above"));
    for (const QString& t : penalty.mid(0, penalty.size() - 1))
        EXPECT_TRUE(t.contains('-') && !t.contains("above")) << t.toStdString();

    const QStringList purchase = texts("SELECT * FROM PURCHASECOST ORDER BY [INDEX] DESC");
    ASSERT_GE(purchase.size(), 2);
    // Here the open class is marked by a leading ">" instead of a word; any other text needs the
    // dash of a range.
    for (const QString& t : purchase)
        EXPECT_TRUE(t.startsWith('>') || t.contains('-')) << t.toStdString();

    const QStringList rates = texts("SELECT * FROM CONSUMPTIONRATE ORDER BY CR_INDEX DESC");
    ASSERT_GE(rates.size(), 2);
    // Index 100 has to stay free in the seed rows.
    EXPECT_TRUE(database->openRecordset("SELECT * FROM CONSUMPTIONRATE WHERE cr_INDEX = 100").eof());
}

TEST_F(NewDatabaseTest, RowsInsertedWithoutAColumnTakeItsDefault)
{
    // The project goes in first because the SPIR names it, and the engine refuses a reference to a
    // missing row.
    database->execute("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')");
    database->execute("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (2, '####')");
    database->execute("INSERT INTO SpareSuppl (SpareSupplID, SparePartID) VALUES (1, 1)");
    database->execute("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID) VALUES (1, 2)");
    database->execute("INSERT INTO DEFAULTS (dbVersion) VALUES (11)");
    EXPECT_EQ(Scalar(*database, "SELECT LastRevision FROM SPIR").toString(), QStringLiteral("0.00"));
    EXPECT_EQ(Scalar(*database, "SELECT SpareItems FROM SPIR").toInt(), 0);
    EXPECT_EQ(Scalar(*database, "SELECT ExportProgressControl FROM SPIR").toInt(), 0);
    EXPECT_EQ(Scalar(*database, "SELECT SupplSpirID FROM SpareSuppl"), QVariant(0));
    EXPECT_EQ(Scalar(*database, "SELECT CheckField FROM SPIREQUIP").toInt(), 0);
    // toInt() gives 0 for Null as well, so only this line tells a stored default of 0 from an
    // empty column.
    EXPECT_FALSE(Scalar(*database, "SELECT CheckField FROM SPIREQUIP").isNull());
    // Both heights default to 4455. If either were Null the SQL sum would be Null too, and would
    // read as 0 instead of 8910.
    EXPECT_EQ(Scalar(*database, "SELECT AbbHeight + ObjHeight FROM Project WHERE ProjectCode = '####'").toInt(),
              2 * 4455);
    EXPECT_EQ(Scalar(*database, "SELECT ObjButton3 FROM DEFAULTS").toString(), QStringLiteral("Manuf Model/ Type No."));
    EXPECT_TRUE(Scalar(*database, "SELECT MinimalStock FROM SparePart").isNull());
}

// Rows that others name, and the statement that names them.
struct Reference {
    const char* parent;   // delete statement of the named row
    const char* children; // statements that make rows naming it
};

// Each case makes one row that names a parent, sees the delete of the parent refused, and removes
// the naming row again. The parents stay until the closing loop, so several cases can share one,
// as three do with company 7.
TEST_F(NewDatabaseTest, TheEngineRefusesToDeleteARowThatOthersName)
{
    // The currencies, measures and consumption rate used below come with the new database; only
    // these parents have to be added.
    database->execute("INSERT INTO COMPANY (COMPANYID, Name) VALUES (7, 'Maker')");
    database->execute("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('0001', 'Plant')");
    database->execute("INSERT INTO Classif (CLASSIFCODE) VALUES ('C1')");
    database->execute("INSERT INTO TypeIndicator ([INDEX]) VALUES ('T1')");
    database->execute("INSERT INTO PartIndicator (SIGNIFCODE) VALUES ('P1')");
    database->execute("INSERT INTO Material (GROUPCODE) VALUES ('M1')");

    const Reference cases[] = {
        {"DELETE FROM Project WHERE ProjectCode = '0001'", "INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, '0001')"},
        {"DELETE FROM COMPANY WHERE COMPANYID = 7", "INSERT INTO SPIR (SPIRID, EquipmSuppl) VALUES (2, 7)"},
        {"DELETE FROM COMPANY WHERE COMPANYID = 7", "INSERT INTO SPIREQUIP (SPIREQUIPID, EquipManuf) VALUES (1, 7)"},
        {"DELETE FROM COMPANY WHERE COMPANYID = 7", "INSERT INTO SpareSuppl (SpareSupplID, CompanyID) VALUES (1, 7)"},
        {"DELETE FROM Currencie WHERE ISOCODE = 'EUR'", "INSERT INTO SPIR (SPIRID, OrgCurrency) VALUES (3, 'EUR')"},
        {"DELETE FROM Currencie WHERE ISOCODE = 'EUR'",
         "INSERT INTO HistSpir (SPIRID, Hist_Currency) VALUES (1, 'EUR')"},
        {"DELETE FROM Currencie WHERE ISOCODE = 'EUR'",
         "INSERT INTO SpareSuppl (SpareSupplID, Currency) VALUES (2, 'EUR')"},
        {"DELETE FROM Currencie WHERE ISOCODE = 'EUR'", "INSERT INTO DEFAULTS (Currency) VALUES ('EUR')"},
        {"DELETE FROM Measure WHERE MEASURECODE = 'EA'",
         "INSERT INTO SparePart (SparePartID, Measure) VALUES (2, 'EA')"},
        {"DELETE FROM Measure WHERE MEASURECODE = 'EA'", "INSERT INTO DEFAULTS (UnitOfMeasure) VALUES ('EA')"},
        {"DELETE FROM Material WHERE GROUPCODE = 'M1'",
         "INSERT INTO SparePart (SparePartID, Material) VALUES (3, 'M1')"},
        {"DELETE FROM Classif WHERE CLASSIFCODE = 'C1'",
         "INSERT INTO SPIREQUIP (SPIREQUIPID, ClassifCode) VALUES (2, 'C1')"},
        {"DELETE FROM TypeIndicator WHERE [INDEX] = 'T1'",
         "INSERT INTO SparePart (SparePartID, TypeIndicator) VALUES (4, 'T1')"},
        {"DELETE FROM PartIndicator WHERE SIGNIFCODE = 'P1'",
         "INSERT INTO SPARESPIREQUIP (SPIREQUIPID, PartIndic) VALUES (1, 'P1')"},
        {"DELETE FROM CONSUMPTIONRATE WHERE cr_INDEX = 1",
         "INSERT INTO SPARESPIREQUIP (SPIREQUIPID, ConsumsRate) VALUES (1, '1')"},
    };
    for (const Reference& c : cases) {
        const QString children = QString::fromLatin1(c.children);
        // The third word of the statement is the table: "INSERT INTO SPIR (SPIRID, ..." gives
        // "SPIR".
        const QString table = children.section(' ', 2, 2);
        // Emptying the table first makes sure that the new row is the only one in it and that its
        // key is free.
        database->execute(QStringLiteral("DELETE FROM %1").arg(table));
        database->execute(children);
        EXPECT_EQ(ErrorOf(*database, c.parent), db::err::RecordReferenced) << c.children;
        // Without this the row would go on naming its parent, and a later case with the same
        // parent could be refused for the wrong reason.
        database->execute(QStringLiteral("DELETE FROM %1").arg(table));
    }
    // Nothing names them any more: now they go.
    for (const Reference& c : cases)
        EXPECT_EQ(ErrorOf(*database, c.parent), 0) << c.parent;
}

TEST_F(NewDatabaseTest, RefusesATextLongerThanItsColumn)
{
    // The code column is four characters wide, so five are refused and the next line's four are
    // accepted.
    EXPECT_EQ(ErrorOf(*database, "INSERT INTO Measure (MEASURECODE) VALUES ('ABCDE')"), db::err::FieldTooSmall);
    EXPECT_EQ(ErrorOf(*database, "INSERT INTO Measure (MEASURECODE) VALUES ('ABCD')"), 0);
    database->execute("INSERT INTO Project (ProjectCode) VALUES ('####')");
    // Eleven characters are one step too many for a reference that holds at most ten.
    EXPECT_EQ(ErrorOf(*database, "INSERT INTO SPIR (SPIRID, SupplRef) VALUES (1, '12345678901')"),
              db::err::FieldTooSmall);
    // The width also binds an update, not just an insert; this name has 25 characters.
    EXPECT_EQ(ErrorOf(*database, "UPDATE Project SET ProjectName = '1234567890123456789012345'"),
              db::err::FieldTooSmall);
}

TEST_F(NewDatabaseTest, TextKeysCompareWithoutRegardToCase)
{
    EXPECT_EQ(ErrorOf(*database, "INSERT INTO Currencie (ISOCODE) VALUES ('usd')"), db::err::DuplicateKey);
    // The search ignores case but returns the spelling that was stored.
    EXPECT_EQ(Scalar(*database, "SELECT ISOCODE FROM Currencie WHERE ISOCODE = 'usd'").toString(),
              QStringLiteral("USD"));
    // A reference written in another case names the same row.
    database->execute("INSERT INTO SpareSuppl (SpareSupplID, Currency) VALUES (1, 'usd')");
    // The row was named as 'usd' and is deleted as 'USD'. If the reference took case into account,
    // this delete would go through and leave the supplier row without its currency.
    EXPECT_EQ(ErrorOf(*database, "DELETE FROM Currencie WHERE ISOCODE = 'USD'"), db::err::RecordReferenced);
    database->execute("INSERT INTO OrigSpareManuf (CompanyName) VALUES ('Acme')");
    EXPECT_EQ(ErrorOf(*database, "INSERT INTO OrigSpareManuf (CompanyName) VALUES ('ACME')"), db::err::DuplicateKey);
}

TEST_F(NewDatabaseTest, RefusesToOverwriteAFile)
{
    QFile before(installation.path());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The content is kept in memory, so that the comparison at the end finds even a partial
    // overwrite.
    const QByteArray bytes = before.readAll();
    // Closed before the attempt, so that the refusal comes from the file being there and not from
    // an open connection.
    database->close();
    try {
        CreateNewDatabase(installation.path());
        // Reached only if no error was thrown; without it a silent overwrite would get past the
        // catch block.
        FAIL() << "an existing database was overwritten";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::err::DatabaseExists);
    }
    QFile after(installation.path());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

// The template is a separate database file in the same folder as the installed one.
TEST_F(NewDatabaseTest, TheTemplateHasEveryTableButTheVersionTable)
{
    const auto templ = db::Database::open(installation.filePath(TemplateDatabaseFileName()));
    EXPECT_FALSE(db::tableExists(*templ, "Defaults_dbVersion"));
    // The tables the conversion of old files fills, in its order.
    for (const char* table :
         {"TypeIndicator",  "Classif",        "Company",         "ConsumptionRate", "Currencie",      "Defaults",
          "project",        "Spir",           "HistSpir",        "LeadTime",        "Material",       "Measure",
          "OrigSpareManuf", "PartIndicator",  "Person",          "PenaltyCost",     "PurchaseCost",   "Rec_Config_ID",
          "Secure_Advisor", "SpirEquip",      "SerialSpirEquip", "SparePart",       "SpareSpirEquip", "SpareSuppl",
          "SpirSpare",      "StockProposFrm", "Temp_Report_1",   "Temp_Report_2"})
        EXPECT_TRUE(db::tableExists(*templ, table)) << table;
    for (const db::TableDef& table : SchemaTables()) {
        // Tables that number their own rows must be empty here, so that rows copied in later meet
        // no seed row with the same number. Tables with other keys are not checked for rows.
        if (HasAutoNumberKey(table)) {
            EXPECT_EQ(CountRows(*templ, u'[' + table.name + u']'), 0) << table.name.toStdString();
        }
    }
    EXPECT_EQ(CountRows(*templ, "SetGridfrmCodeSpParts"), 1);
    EXPECT_EQ(Scalar(*templ, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

// A part names its original manufacturer by text only: the imports write the part first, and the
// manufacturers' window renames and deletes manufacturers under their parts.
TEST_F(NewDatabaseTest, APartNamesItsOriginalManufacturerByTextOnly)
{
    // The part is written while no manufacturer of that name exists, which an enforced reference
    // would refuse.
    EXPECT_EQ(ErrorOf(*database, "INSERT INTO SparePart (SparePartID, Manufact) VALUES (1, 'Orig')"), 0);
    EXPECT_EQ(ErrorOf(*database, "INSERT INTO OrigSpareManuf (CompanyName) VALUES ('Orig')"), 0);
    EXPECT_EQ(ErrorOf(*database, "UPDATE OrigSpareManuf SET CompanyName = 'Original'"), 0);
    EXPECT_EQ(ErrorOf(*database, "DELETE FROM OrigSpareManuf"), 0);
    // After the rename and the delete the part still has its old text: neither change is carried
    // over to it.
    EXPECT_EQ(Scalar(*database, "SELECT Manufact FROM SparePart").toString(), QStringLiteral("Orig"));
}

// The imports' lookups search on their selective index from the first row on, where an empty
// database leaves the planner to guess between it and a column that many rows share.
TEST_F(NewDatabaseTest, LookupsOfTheImportsSearchOnTheirSelectiveIndex)
{
    // The values need not suit the columns they are bound to, because only the query plan is asked
    // for and no lookup is carried out.
    const QVariantList threeKeys{QStringLiteral("A"), 1, QStringLiteral("B")};
    // The supplier import's checks of a part number stored on other parts, or on the SPIR's own.
    const QString partNumberCheck =
        QStringLiteral("SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON SparePart.SparePartID = "
                       "SpareSuppl.SparePartID WHERE SparePart.ManufactOrderNoClean = ? AND SpareSuppl.SupplSpirID ");
    // The first two entries hold the same conditions in a different order and expect the same
    // index, so the choice must not hang on how a query is written.
    const struct {
        QString sql;
        const char* index;
        QVariantList params;
    } lookups[] = {
        {QStringLiteral("SELECT SpareSupplID FROM SpareSuppl WHERE SupplOrderNumbClean = ? AND CompanyID = ? AND "
                        "SupplSpirID = ?"),
         "SpareSuppl.SupplOrderNumbClean", threeKeys},
        {QStringLiteral("SELECT SpareSupplID FROM SpareSuppl WHERE CompanyID = ? AND SupplSpirID = ? AND "
                        "SupplOrderNumbClean = ?"),
         "SpareSuppl.SupplOrderNumbClean", threeKeys},
        {QStringLiteral("SELECT SparePartID FROM SparePart WHERE Measure = ? AND ManufactClean = ? AND "
                        "ManufactOrderNoClean = ?"),
         "SparePart.ManufactClean_ManufactOrderNoClean", threeKeys},
        {partNumberCheck + QStringLiteral("<> ?"), "SparePart.ManufactOrderNoClean", {QStringLiteral("A"), 1}},
        {partNumberCheck + QStringLiteral("= ?"), "SparePart.ManufactOrderNoClean", {QStringLiteral("A"), 1}},
        {QStringLiteral("SELECT SPIREQUIPID, ParentEquip FROM SPIREQUIP WHERE SPIRID = ? AND EquipModel = ? AND "
                        "EquipType = ? ORDER BY SPIREQUIPID"),
         "SPIREQUIP.SPIRID_EquipModel_EquipType",
         {1, QStringLiteral("A"), QStringLiteral("B")}},
        // The parent of an imported unit, by the number the file gave it.
        {QStringLiteral("SELECT p.SerialID FROM SerialSpirEquip p WHERE p.SerialID_Temp = ? AND p.SpirEquipID IN "
                        "(SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ?) ORDER BY p.SerialID LIMIT 1"),
         "SerialSpirEquip.SerialID_Temp", {1, 1}},
    };
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(lookup.sql.toStdString());
        // EXPLAIN QUERY PLAN returns the steps as rows; they are joined into one text because a
        // lookup with a join or a subquery has several.
        const QString plan =
            test::Rows(*database, QStringLiteral("EXPLAIN QUERY PLAN ") + lookup.sql, lookup.params).join(u'\n');
        // The bracket after the name matters: SQLite adds the searched columns there, as in "USING
        // INDEX name (column=?)". A full scan in index order has no bracket and fails, and so does
        // a longer index name that merely begins the same way.
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX %1 (").arg(QLatin1String(lookup.index))))
            << plan.toStdString();
    }
}

} // namespace
