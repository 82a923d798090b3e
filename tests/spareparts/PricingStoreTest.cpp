/*
 * Calls the store functions for prices and currencies directly, with no window in between, and
 * reads the records back. A price change names a part, a SPIR and up to two typed sides, catalogue
 * first; a conversion takes a tree key, finds its SPIR and rewrites the price and currency of that
 * SPIR's supplier records. Both work as a whole or not at all, so the failure tests look for
 * prices that changed although the call threw.
 */
#include "spareparts/PricingFixture.h"

#include "platform/db/Error.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "spareparts/PricingStore.h"
#include "tables/Tables.h"
#include "support/ErrorNumber.h"
#include "support/Queries.h"
#include "support/ScopedLocale.h"

namespace quorvel::test {
namespace {

class PricingStoreTest : public PricingFixture {
protected:
    static db::Workspace& workspace() { return *cdata().wspCurrent; }
};

TEST_F(PricingStoreTest, PriceChangeWritesOnlyTheChangedSideWithTodaysDate)
{
    ScopedLocale locale{QLocale::c()}; // the prices are typed as "55.5"
    const QDate today(2026, 12, 14);
    // nullopt means the side was not changed and is left unwritten. Blanks around the unit are
    // trimmed before it is stored.
    SavePriceChange(workspace(), 1, 10, std::nullopt, TypedPrice{"55.5", "4", " Months "}, today);
    EXPECT_EQ(record(2), "55.5|4|Months|2026-12-14");
    EXPECT_EQ(record(1), "100|2|Days|2020-01-01");
    // Part 1 in SPIR 20: it was seeded without delivery time, unit and date, hence the empty
    // fields.
    EXPECT_EQ(record(4), "70|||");

    SavePriceChange(workspace(), 1, 10, TypedPrice{"99", "1", "Weeks"}, std::nullopt, today);
    EXPECT_EQ(record(1), "99|1|Weeks|2026-12-14");
}

TEST_F(PricingStoreTest, TypedPricesAreReadInTheUsersLocaleAndRoundedToCents)
{
    struct Case {
        const char* decimal;
        const char* thousands;
        const char* typed;
        double stored;
    } cases[] = {
        {",", ".", "12,5", 12.5},
        {",", ".", "1234,565", 1234.57},
        {".", ",", "12.345", 12.35},
        {".", ",", "7", 7},
    };
    for (const Case& c : cases) {
        // With a comma as decimal sign "1234,565" is 1234.565 and is stored as 1234.57; with a
        // point "12.345" becomes 12.35. The half cent goes up both times.
        ScopedLocale locale({c.decimal, c.thousands, "d-M-yyyy", "H:mm:ss", "EUR"});
        WriteSupplierPrice(db(), 1, 10, TypedPrice{c.typed, "3", "Weeks"}, QDate(2026, 1, 1));
        EXPECT_DOUBLE_EQ(scalar("SELECT SupplPrice FROM SpareSuppl WHERE SpareSupplID = 2").toDouble(), c.stored)
            << c.typed;
    }
}

TEST_F(PricingStoreTest, AFailingSideUndoesTheWholePriceChange)
{
    // An empty delivery time or a price that is no number is no value to store.
    for (const TypedPrice& bad : {TypedPrice{"60", "", "Days"}, TypedPrice{"6.0.0", "1", "Days"}}) {
        // The catalogue side is valid in both rounds and would store 1 by itself, so an unchanged
        // record 1 shows that the bad SPIR side takes it down too.
        EXPECT_THROW(SavePriceChange(workspace(), 1, 10, TypedPrice{"1", "1", "Days"}, bad, QDate(2026, 1, 1)),
                     runtime::Error);
        EXPECT_EQ(record(1), "100|2|Days|2020-01-01");
        EXPECT_EQ(record(2), "50|3|Weeks|2020-01-02");
        EXPECT_EQ(db().transactionLevel(), 0);
    }
}

// The SPIR deleted by another program while the window was open: its record's price is not stored, and
// neither is the catalogue's of the same change.
TEST_F(PricingStoreTest, APriceChangeOfADeletedSpirStoresNothing)
{
    RunAsAnotherProgram(db(), {"DELETE FROM SPIR WHERE SPIRID = 10"});
    EXPECT_EQ(errorNumberOf<db::Error>([&] {
                  SavePriceChange(workspace(), 1, 10, TypedPrice{"1", "1", "Days"}, TypedPrice{"2", "2", "Days"},
                                  QDate(2026, 1, 1));
              }),
              db::err::NoCurrentRecord);
    EXPECT_EQ(record(1), "100|2|Days|2020-01-01");
    // Record 2 outlives its SPIR here, so the refusal rests on the missing SPIR and not on a
    // missing supplier record.
    EXPECT_EQ(record(2), "50|3|Weeks|2020-01-02");
    EXPECT_EQ(db().transactionLevel(), 0);
}

TEST_F(PricingStoreTest, ConversionChangesEverySupplierRecordOfTheNodesSpir)
{
    // Gives key A7 a stored line to start from: it hangs on equipment 101, which belongs to SPIR
    // 10.
    db().execute(QStringLiteral("INSERT INTO SPARESPIREQUIP (SpareSpirEquipID, SPIREQUIPID, SparePartID) "
                                "VALUES (7, 101, 2)"));
    for (const char* key : {"S10", "E101", "A7"}) {
        // A round leaves both records in GBP, so the prices are put back for the next key to start
        // from the same amounts.
        db().execute(QStringLiteral("UPDATE SpareSuppl SET SupplPrice = 50, Currency = 'EUR' WHERE SpareSupplID = 2"));
        db().execute(
            QStringLiteral("UPDATE SpareSuppl SET SupplPrice = 10.006, Currency = 'USD' WHERE SpareSupplID = 3"));
        EXPECT_EQ(ConvertSpirCurrency(workspace(), QString::fromLatin1(key), QStringLiteral("GBP")), 2) << key;
        // 50 EUR at 0.69 per dollar is 72.46... dollars, at 0.48 pounds per dollar 34.78 pounds.
        EXPECT_DOUBLE_EQ(scalar("SELECT SupplPrice FROM SpareSuppl WHERE SpareSupplID = 2").toDouble(), 34.78);
        // 10.006 dollars at 0.48 give 4.80288, stored as 4.80. The raw number is compared because
        // price() rounds to two decimals itself and would hide a price stored unrounded.
        EXPECT_DOUBLE_EQ(scalar("SELECT SupplPrice FROM SpareSuppl WHERE SpareSupplID = 3").toDouble(), 4.8);
        EXPECT_EQ(price(2), "34.78 GBP");
        EXPECT_EQ(price(3), "4.80 GBP");
        // The catalogue's record and the other SPIR's keep their prices.
        EXPECT_EQ(price(1), "100.00 EUR");
        EXPECT_EQ(price(4), "70.00 EUR");
    }
}

TEST_F(PricingStoreTest, RecordsAlreadyInTheTargetCurrencyAreOnlyRounded)
{
    db().execute(QStringLiteral("UPDATE SpareSuppl SET SupplPrice = 10.456 WHERE SpareSupplID = 3"));
    ConvertSpirCurrency(workspace(), QStringLiteral("S10"), QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(scalar("SELECT SupplPrice FROM SpareSuppl WHERE SpareSupplID = 3").toDouble(), 10.46);
    EXPECT_EQ(price(2), "72.46 USD");
}

TEST_F(PricingStoreTest, AnyRecordThatCannotBeConvertedLeavesEveryPriceAsItWas)
{
    struct Case {
        const char* what;
        const char* setUp;
        const char* key;
        const char* target;
    } cases[] = {
        {"rate 0 of a record's currency", "UPDATE Currencie SET ExchangeRate = 0 WHERE ISOCODE = 'EUR'", "S10", "USD"},
        {"Null rate of a record's currency", "UPDATE Currencie SET ExchangeRate = NULL WHERE ISOCODE = 'EUR'", "S10",
         "USD"},
        {"rate 0 of the target", "UPDATE Currencie SET ExchangeRate = 0 WHERE ISOCODE = 'GBP'", "S10", "GBP"},
        {"record without currency", "UPDATE SpareSuppl SET Currency = NULL WHERE SpareSupplID = 2", "S10", "USD"},
        {"record without price", "UPDATE SpareSuppl SET SupplPrice = NULL WHERE SpareSupplID = 2", "S10", "USD"},
        {"overflowing price", "UPDATE SpareSuppl SET SupplPrice = 1e308 WHERE SpareSupplID = 2", "S10", "JPY"},
        {"unknown target", "", "S10", "XXX"},
        {"SPIR not stored", "", "S99", "USD"},
        {"equipment not stored", "", "E999", "USD"},
        {"node of no SPIR", "", "P1", "USD"},
    };
    for (const Case& c : cases) {
        db::TransactionGuard attempt(workspace());
        if (*c.setUp)
            db().execute(QString::fromLatin1(c.setUp));
        // Taken after the set-up, as some cases change record 2 themselves; a Null price reads as
        // 0.00 here and a Null currency as an empty text.
        const QString before = price(2) + u'/' + price(3);
        // For the overflow, 1e308 is already close to the largest double, about 1.8e308, and the
        // conversion to yen runs past it.
        EXPECT_ANY_THROW(ConvertSpirCurrency(workspace(), QString::fromLatin1(c.key), QString::fromLatin1(c.target)))
            << c.what;
        EXPECT_EQ(price(2) + u'/' + price(3), before) << c.what;
        // The set-up is undone with the attempt.
    }
}

TEST_F(PricingStoreTest, ASpirWithoutSupplierRecordsConvertsNothing)
{
    // Record 4 is all SPIR 20 has. The SPIR itself stays stored, which makes this an empty
    // conversion with count 0 and not the error that S99 gives.
    db().execute(QStringLiteral("DELETE FROM SpareSuppl WHERE SupplSpirID = 20"));
    EXPECT_EQ(ConvertSpirCurrency(workspace(), QStringLiteral("S20"), QStringLiteral("USD")), 0);
    EXPECT_EQ(price(1), "100.00 EUR");
}

TEST_F(PricingStoreTest, CurrencyCodesInTableOrderAndAnEmptyTableRefused)
{
    const QStringList codes = CurrencyCodes(db());
    ASSERT_GE(codes.size(), 3);
    EXPECT_EQ(codes.mid(0, 3), QStringList({"USD", "EUR", "GBP"}));
    EXPECT_EQ(CurrencyDescription(db(), QStringLiteral("gbp")).toString(), "POUND STERLING");

    // The supplier records go first because their currency codes refer to the rows of Currencie.
    db().execute(QStringLiteral("DELETE FROM SpareSuppl"));
    db().execute(QStringLiteral("DELETE FROM Currencie"));
    try {
        CurrencyCodes(db());
        ADD_FAILURE() << "an empty table gave codes";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::err::NoCurrentRecord);
    }
}

} // namespace
} // namespace quorvel::test
