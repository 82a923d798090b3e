/*
 * Checks the functions that list, find, insert, update and delete rows of the code tables, and the
 * helpers that judge an entry and filter the keys typed for a number. A CodeTableConfig names the
 * table and its columns, so the same store calls serve each table. The store tests work on the
 * fixture's database and workspace and confirm the outcome through the grid lines, a new lookup or
 * plain SQL. The ConfigFields tests are driven by rows of cases and touch no database.
 */
#include "tables/ConfigTableStore.h"
#include "TablesFixture.h"
#include "platform/db/Error.h"
#include "support/ScopedLocale.h"

using namespace quorvel;
using quorvel::test::StoreTest;

using ConfigTableStoreTest = StoreTest;

TEST_F(ConfigTableStoreTest, EveryConfigurationReadsItsTable)
{
    for (CodeTable table : {CodeTable::Classification, CodeTable::Currency, CodeTable::MaterialGroup,
                            CodeTable::PartIndicator, CodeTable::SparePartIndicator, CodeTable::UnitsOfMeasure}) {
        const CodeTableConfig& config = codeTableConfig(table);
        // Each table gets a row of its own, so that the comparison has something to count.
        db->execute(QStringLiteral("INSERT INTO [") + config.TableName + QStringLiteral("] ([") + config.CodeField +
                    QStringLiteral("], [") + config.DescField + QStringLiteral("]) VALUES ('ZZ', 'Probe')"));
        const int rows = count(config.TableName);
        ASSERT_GT(rows, 0) << config.TableDesc.toStdString();
        // One grid line per stored row: the listing must neither drop a row nor add a caption
        // line.
        EXPECT_EQ(ConfigGridItems(*db, config).size(), rows) << config.TableDesc.toStdString();
        // filter() matches part of a line, so this finds the probe row by its description and
        // shows that the configured description column is the one listed.
        EXPECT_EQ(ConfigGridItems(*db, config).filter(QStringLiteral("Probe")).size(), 1)
            << config.TableDesc.toStdString();
    }
}

TEST_F(ConfigTableStoreTest, AddEditAndDeleteAnIndicatorWhoseCodeColumnIsAReservedWord)
{
    const CodeTableConfig& config = codeTableConfig(CodeTable::SparePartIndicator);
    // An apostrophe in both texts would end an SQL string early if they were pasted into the
    // statement as they are.
    InsertConfigRecord(*db, *wsp, config, QStringLiteral("O'"), QStringLiteral("Owner's part"));
    // The blanks around the code must not stop the lookup from finding the stored O'.
    auto record = FindConfigRecord(*db, config, QStringLiteral(" O' "));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->description.toString(), QStringLiteral("Owner's part"));

    UpdateConfigRecord(*db, *wsp, config, *record, QStringLiteral("Changed"), QString(), QDate(2026, 1, 2));
    // A grid line starts with a blank cell, then code and description, parted by tabs and each led
    // by a space. The rate and date arguments leave no trace here, since this table lists neither.
    EXPECT_EQ(ConfigGridItems(*db, config), QStringList{QStringLiteral(" \t O'\t Changed")});

    EXPECT_TRUE(DeleteConfigRecord(*db, config, QStringLiteral("O'")));
    // Deleting a code that is no longer there is not an error; the result only says that nothing
    // was removed.
    EXPECT_FALSE(DeleteConfigRecord(*db, config, QStringLiteral("O'")));
    EXPECT_TRUE(ConfigGridItems(*db, config).isEmpty());
}

TEST_F(ConfigTableStoreTest, AnAddedCodeThatExistsIsRefusedByTheEngineAndRolledBack)
{
    const CodeTableConfig& config = codeTableConfig(CodeTable::MaterialGroup);
    // The group "." is there before the test adds anything, which makes the next insert a
    // duplicate.
    EXPECT_TRUE(FindConfigRecord(*db, config, QStringLiteral(".")));
    EXPECT_THROW(InsertConfigRecord(*db, *wsp, config, QStringLiteral("."), QStringLiteral("x")), db::Error);
    // A transaction left open by the failed insert would show here as a level above 0.
    EXPECT_EQ(wsp->level(), 0);
}

TEST_F(ConfigTableStoreTest, CurrencyEditStoresTheRateAsANumberAndStampsTheDate)
{
    // With a decimal comma and day-first dates, text and stored value differ, so a conversion that
    // ignored the locale would show up below.
    test::ScopedLocale locale({",", ".", "d-M-yyyy", "H:mm:ss", "EUR"});
    const CodeTableConfig& config = codeTableConfig(CodeTable::Currency);
    db->execute(QStringLiteral("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE) VALUES ('XTS', 'Test', 2)"));
    auto record = FindConfigRecord(*db, config, QStringLiteral("XTS"));
    ASSERT_TRUE(record);

    // The same rate re-confirmed still stamps the date.
    UpdateConfigRecord(*db, *wsp, config, *record, QStringLiteral("Test"), QStringLiteral("2,00"), QDate(2026, 3, 4));
    EXPECT_EQ(value(QStringLiteral("SELECT CURRENCYDATE FROM Currencie WHERE ISOCODE = 'XTS'")).toDate(),
              QDate(2026, 3, 4));

    // The record passed is still the one found before the first update.
    UpdateConfigRecord(*db, *wsp, config, *record, QStringLiteral("Test"), QStringLiteral("1,25"), QDate(2026, 3, 5));
    EXPECT_EQ(value(QStringLiteral("SELECT EXCHANGERATE FROM Currencie WHERE ISOCODE = 'XTS'")).toDouble(), 1.25);
    // value(0) yields an empty string when no line matches; splitting that gives a single cell, so
    // the size check below stops the test before cells 3 and 4 are read.
    const QStringList cells =
        ConfigGridItems(*db, config).filter(QStringLiteral("XTS")).value(0).split(QLatin1Char('\t'));
    ASSERT_EQ(cells.size(), 5);
    EXPECT_EQ(cells[3], QStringLiteral(" 1,25"));
    EXPECT_EQ(cells[4], QStringLiteral(" 5-3-2026"));
}

TEST_F(ConfigTableStoreTest, DeleteOfACodeInUseIsRefused)
{
    const CodeTableConfig& config = codeTableConfig(CodeTable::MaterialGroup);
    InsertConfigRecord(*db, *wsp, config, QStringLiteral("VALVES"), QStringLiteral("Valves"));
    db->execute(QStringLiteral("INSERT INTO SparePart (SparePartID, Material) VALUES (1, 'VALVES')"));
    // Caught by hand because the error's number is checked as well as its type; FAIL() is reached
    // only if nothing was thrown.
    try {
        DeleteConfigRecord(*db, config, QStringLiteral("VALVES"));
        FAIL() << "the delete went through";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), 3200);
    }
    EXPECT_TRUE(FindConfigRecord(*db, config, QStringLiteral("VALVES")));
}

TEST(ConfigFields, ProblemsListTheTopmostFieldFirst)
{
    struct Case {
        CodeTable table;
        const char* code;
        const char* description;
        const char* extra;
        // Expected message: one line per problem, each ended by a newline, in the order of the
        // fields on the window. An empty rate gives two lines, "Rate" as missing and "Invalid
        // rate" as no number.
        const char* list;
        ConfigField focus;
    };
    const Case cases[] = {
        {CodeTable::MaterialGroup, "V", "Valves", "", "", ConfigField::None},
        {CodeTable::Classification, "", "", "", "Code\nDescription\n", ConfigField::Code},
        {CodeTable::MaterialGroup, "", "", "", "Material Group\nDescription\n", ConfigField::Code},
        {CodeTable::Classification, "12", "Pumps", "", "Code cannot be numeric\n", ConfigField::Code},
        {CodeTable::Classification, "P1", "Pumps", "", "", ConfigField::None},
        {CodeTable::Currency, "EUR", "Euro", "0.9", "", ConfigField::None},
        {CodeTable::Currency, "EUR", "Euro", "-1", "Invalid rate\n", ConfigField::Extra},
        {CodeTable::Currency, "EUR", "Euro", "1a", "Invalid rate\n", ConfigField::Extra},
        {CodeTable::Currency, "EUR", "Euro", "", "Rate\nInvalid rate\n", ConfigField::Extra},
        {CodeTable::Currency, "", "", "x", "ISOCode\nDescription\nInvalid rate\n", ConfigField::Code},
    };
    test::ScopedLocale locale({".", ",", "M/d/yyyy", "h:mm:ss tt", "$"});
    for (const Case& c : cases) {
        // Left unset on purpose of the check: the function has to assign it in each case,
        // including None when there is no problem.
        ConfigField focus;
        EXPECT_EQ(ConfigFieldProblems(codeTableConfig(c.table), QString::fromLatin1(c.code),
                                      QString::fromLatin1(c.description), QString::fromLatin1(c.extra), focus),
                  QString::fromLatin1(c.list))
            << c.code << "/" << c.extra;
        EXPECT_EQ(focus, c.focus) << c.code << "/" << c.extra;
    }
}

TEST(ConfigFields, RateKeyFilter)
{
    struct Case {
        const char* text;
        int selStart;
        int selLength;
        // Either '.' or ',' counts as the separator: "1.2" refuses a comma because it already has
        // a point.
        char key;
        bool accepted;
        const char* after; // the text once the selection is removed
    };
    const Case cases[] = {
        {"12", 2, 0, '3', true, "12"},
        {"12", 2, 0, 'a', false, "12"},
        {"12", 2, 0, '-', false, "12"},
        {"12", 2, 0, '.', true, "12"},
        {"1.2", 3, 0, ',', false, "1.2"},       // a second separator
        {"123456", 6, 0, '.', false, "123456"}, // caret after the fifth character
        {"12345", 5, 0, ',', true, "12345"},
        {"1.1234567891", 12, 0, '5', false, "1.1234567891"}, // ten decimals already
        {"1.123456789", 11, 0, '5', true, "1.123456789"},
        {"12345678901234567890", 20, 0, '1', false, "12345678901234567890"},
        {"12.5", 0, 2, 'x', false, ".5"}, // the selection goes first, whatever the key
        {"12", 1, 0, '\b', true, "12"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        int selStart = c.selStart;
        // 20 limits the length and 10 the decimals: "1.123456789" has nine decimals and takes
        // another 5, while "1.1234567891" has ten and refuses it. The text is changed in place,
        // but only by removing the selection; an accepted key is not inserted, so "12" plus '3'
        // stays "12".
        const int result = FilterNumericKey(text, selStart, c.selLength, c.key, 20, 10);
        EXPECT_EQ(result != 0, c.accepted) << c.text << " + " << c.key;
        EXPECT_EQ(text, QString::fromLatin1(c.after)) << c.text;
    }
}
