/*
 * Tests the lookups over the company, currency and code tables, and the functions that add to
 * those tables or change a code wherever it is used. Each test inserts its own rows through the
 * fixture's database and then calls the store functions without any window. Common to the lookups
 * is that letter case does not matter, yet the text comes back as the table holds it. A missing
 * entry is answered by an empty optional or a null value, whereas adding a code that is already
 * there throws.
 */
#include "TablesFixture.h"
#include "platform/db/Error.h"
#include "tables/Tables.h"

using namespace quorvel;
using quorvel::test::StoreTest;

using ReferenceListsTest = StoreTest;

TEST_F(ReferenceListsTest, ACompanyIsFoundByItsCleanNameOrAddedOnce)
{
    const qint64 acme = addCompany(QStringLiteral("Acme BV"), QStringLiteral("J. Smith"));
    // The lookup goes by this column, so it is filled by hand with the form that "acme b.v." and
    // "ACME, B.V." both reduce to: capitals without blanks or punctuation.
    db->execute(QStringLiteral("UPDATE COMPANY SET CleanName = 'ACMEBV'"));
    EXPECT_EQ(FindCompanyByCleanName(*db, QStringLiteral("acme b.v.")), acme);
    EXPECT_EQ(FindOrAddCompany(*db, QStringLiteral("ACME, B.V.")), acme);

    EXPECT_FALSE(FindCompanyByCleanName(*db, QStringLiteral("Bolt & Co")));
    const qint32 bolt = FindOrAddCompany(*db, QStringLiteral("Bolt & Co"));
    // "Bolt & Co" and "BOLT CO" both reduce to BOLTCO, so the second call returns the row the
    // first one added and the table holds two companies, not three.
    EXPECT_EQ(FindOrAddCompany(*db, QStringLiteral("BOLT CO")), bolt);
    EXPECT_EQ(count(QStringLiteral("COMPANY")), 2);
    EXPECT_EQ(CompanyName(*db, bolt), QStringLiteral("Bolt & Co"));
    // A company added by name alone gets a dash as its contact, so it does not count as one
    // without a contact.
    EXPECT_EQ(CompanyFocalPoint(*db, bolt), QStringLiteral("-"));
}

TEST_F(ReferenceListsTest, AContactIsNoneForAMissingCompanyAndForOneWithoutAContact)
{
    const qint64 withContact = addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    const qint64 without = addCompany(QStringLiteral("Bolt"), QString());
    // NULL is written explicitly, because the rule under test concerns a contact that is NULL in
    // the database.
    db->execute(QStringLiteral("UPDATE COMPANY SET FocalPoint = NULL WHERE COMPANYID = ?"), {without});
    EXPECT_EQ(CompanyFocalPoint(*db, withContact), QStringLiteral("J. Smith"));
    EXPECT_EQ(CompanyFocalPoint(*db, without), std::nullopt);
    EXPECT_EQ(CompanyFocalPoint(*db, 999), std::nullopt);
    // A null id is answered like an unknown one, so callers may pass on an empty field as it is.
    EXPECT_EQ(CompanyFocalPoint(*db, QVariant()), std::nullopt);
    EXPECT_EQ(CompanyName(*db, 999), std::nullopt);

    const auto byContact = CompanyByFocalPoint(*db, QStringLiteral("j. smith"));
    ASSERT_TRUE(byContact);
    EXPECT_EQ(byContact->Name, QStringLiteral("Acme"));
    EXPECT_EQ(byContact->Address2, QString());
}

TEST_F(ReferenceListsTest, RatesAreByCodeAndNullForAnUnknownCurrency)
{
    db->execute(QStringLiteral("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE) VALUES ('xts', 'Test', 2.5)"));
    EXPECT_EQ(CurrencyRate(*db, QStringLiteral("XTS")).toDouble(), 2.5);
    EXPECT_TRUE(CurrencyRate(*db, QStringLiteral("QQQ")).isNull());
    const QHash<QString, QVariant> rates = CurrencyRates(*db);
    // QHash compares keys exactly, so the map must hold upper-case codes for the row stored as
    // 'xts' to be found here.
    EXPECT_EQ(rates.value(QStringLiteral("XTS")).toDouble(), 2.5);
    EXPECT_EQ(rates.size(), count(QStringLiteral("Currencie")));

    // Without a DEFAULTS row there is no default currency, which is a different answer from a
    // currency without a rate.
    EXPECT_FALSE(DefaultCurrencyRate(*db));
    db->execute(QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany, Currency) VALUES (0, 'XTS')"));
    const auto defaults = DefaultCurrencyRate(*db);
    ASSERT_TRUE(defaults);
    // The code is the one in the currency table, 'xts', not the 'XTS' written in DEFAULTS.
    EXPECT_EQ(defaults->isoCode, QStringLiteral("xts"));
    EXPECT_EQ(defaults->rate.toDouble(), 2.5);
}

// The same rules must hold for all seven lists, although they lie in different tables; int(list)
// in the messages tells which one failed.
TEST_F(ReferenceListsTest, CodesAreFoundAndAddedInEveryList)
{
    for (CodeList list : {CodeList::UnitsOfMeasure, CodeList::Currencies, CodeList::OriginalManufacturers,
                          CodeList::Classifications, CodeList::MaterialGroups, CodeList::PartIndicators,
                          CodeList::SparePartIndicators}) {
        const int before = CodeListEntries(*db, list).size();
        InsertCode(*db, list, QStringLiteral("Q"), QStringLiteral("It's new"));
        // Blanks around the value and its letter case are ignored when searching, and for the same
        // reason 'q' counts as a duplicate of 'Q' below.
        const auto found = FindCode(*db, list, QStringLiteral(" q "));
        ASSERT_TRUE(found) << int(list);
        EXPECT_EQ(found->code, QStringLiteral("Q"));
        EXPECT_EQ(CodeListCodes(*db, list).size(), before + 1);
        EXPECT_THROW(InsertCode(*db, list, QStringLiteral("q"), QString()), db::Error) << int(list);
    }
    EXPECT_EQ(FindCode(*db, CodeList::Currencies, QStringLiteral("Q"))->description, QStringLiteral("It's new"));
    // This list keeps no description, so the one passed in is dropped without an error.
    EXPECT_EQ(FindCode(*db, CodeList::OriginalManufacturers, QStringLiteral("Q"))->description, QString());
    // Stored as the program stores texts: a bar as a blank.
    InsertCode(*db, CodeList::UnitsOfMeasure, QStringLiteral("Q|Z"), QStringLiteral("a|b"));
    EXPECT_EQ(FindCode(*db, CodeList::UnitsOfMeasure, QStringLiteral("q z"))->description, QStringLiteral("a b"));
}

// A value names the code its text is, blanks around either and letter case aside; the code comes back
// as the list holds it.
TEST_F(ReferenceListsTest, AValueMatchesTheCodeItNames)
{
    // Entries with blanks, a tab and a letter outside ASCII show where the comparison stops: " kg
    // " is found by "KG", but a tab is not a blank, so "m" does not find "M\t" while "m\t" does. A
    // blank inside a value counts too, so "E A" is not EA.
    const QStringList codes{QStringLiteral("EA"), QStringLiteral(" kg "), QStringLiteral("M\t"), QStringLiteral("Ä")};
    const struct {
        const char* value;
        std::optional<QString> code;
    } cases[] = {
        {"EA", QStringLiteral("EA")}, {" ea  ", QStringLiteral("EA")}, {"KG", QStringLiteral(" kg ")},
        {"m\t", QStringLiteral("M\t")}, {"m", std::nullopt}, {"E A", std::nullopt},
        {"ä", QStringLiteral("Ä")}, {"", std::nullopt}, {"EAX", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchCode(QString::fromUtf8(c.value), codes), c.code) << c.value;
}

TEST_F(ReferenceListsTest, AnOriginalManufacturerIsRegisteredOnce)
{
    RegisterOriginalManufacturer(*db, QStringLiteral("Valve Works"));
    RegisterOriginalManufacturer(*db, QStringLiteral("VALVE WORKS"));
    // An empty name adds no row, and of the two spellings before it the first one stays.
    RegisterOriginalManufacturer(*db, QString());
    EXPECT_EQ(CodeListCodes(*db, CodeList::OriginalManufacturers), QStringList{QStringLiteral("Valve Works")});
}

TEST_F(ReferenceListsTest, AUnitUpdateMovesEveryUseOfTheOldCodeButLeavesTheUnitTable)
{
    db->execute(QStringLiteral("INSERT INTO Measure (MEASURECODE, DESCRIPTION) VALUES ('BOX', 'Box')"));
    db->execute(QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany, Currency, UnitOfMeasure) VALUES (0, 'USD', 'box')"));
    // Parts 1 and 2 get 'Box' and part 3 gets 'EA', so two rows have to change and one must not.
    for (int id : {1, 2, 3})
        db->execute(QStringLiteral("INSERT INTO SparePart (SparePartID, Measure) VALUES (?, ?)"),
                    QVariantList{id, id == 3 ? QStringLiteral("EA") : QStringLiteral("Box")});
    db->execute(QStringLiteral("INSERT INTO Temp_Report_2 (UOM) VALUES ('BOX')"));
    const int units = count(QStringLiteral("Measure"));

    // The second run finds no old code left and must give the same result, so repeating an update
    // does no harm.
    for (int run = 0; run < 2; ++run) {
        UpdateUoM(*db, QStringLiteral("Box"), QStringLiteral("BOX"), QStringLiteral("BX"));
        EXPECT_EQ(value(QStringLiteral("SELECT UnitOfMeasure FROM DEFAULTS")).toString(), QStringLiteral("BX"));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SparePart WHERE Measure = 'BX'")).toInt(), 2);
        EXPECT_EQ(value(QStringLiteral("SELECT Measure FROM SparePart WHERE SparePartID = 3")).toString(),
                  QStringLiteral("EA"));
        EXPECT_EQ(value(QStringLiteral("SELECT UOM FROM Temp_Report_2")).toString(), QStringLiteral("BX"));
    }
    // The number of units is unchanged: the new code BX is not added to the unit table by the
    // update.
    EXPECT_EQ(count(QStringLiteral("Measure")), units);
    // A code nothing uses changes no row.
    EXPECT_NO_THROW(UpdateUoM(*db, QStringLiteral("Drum"), QStringLiteral("DRM"), QStringLiteral("DR")));
}
