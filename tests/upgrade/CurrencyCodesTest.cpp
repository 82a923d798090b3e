/*
 * Checks two ways of moving a currency code through the tables that refer to it. A replacement
 * swaps the code and leaves the amounts alone, while a conversion also recalculates the prices
 * from an old and a new exchange rate. The fixture gives each test the same rows in DEM, next to
 * rows in XXX that show whether a change reaches further than the code it was asked for. The tests
 * then call the function and read the tables back.
 */
#include "UpgradeFixture.h"

#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "support/ScopedLocale.h"
#include "upgrade/Upgrade.h"

namespace quorvel::test {
namespace {

class CurrencyCodesTest : public UpgradeFixture {
protected:
    void SetUp() override
    {
        useVersion(15);
        exec("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE, CURRENCYDATE) VALUES ('DEM', 'MARK', 2.0, '2001-12-31')");
        exec("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE) VALUES ('XXX', 'OTHER', 3.0)");
        exec("UPDATE Currencie SET EXCHANGERATE = 1.0 WHERE ISOCODE = 'EUR'");
        exec("UPDATE DEFAULTS SET Currency = 'DEM'");
        exec("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')");
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, OrgCurrency) VALUES (1, '####', 'PO1', 'DEM')");
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, OrgCurrency) VALUES (2, '####', 'PO2', 'XXX')");
        exec("INSERT INTO HistSpir (SPIRID, Hist_Currency, Hist_ExchangeRate) VALUES (1, 'DEM', 1.9)");
        exec("INSERT INTO HistSpir (SPIRID, Hist_Currency, Hist_ExchangeRate) VALUES (2, 'XXX', 3.5)");
        exec("INSERT INTO SparePart (SparePartID) VALUES (1)");
        exec("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplPrice, Currency) VALUES (1, 1, 10.0, 'DEM')");
        // A missing price takes a different path in each operation: a replacement leaves it null,
        // a conversion stores 0.
        exec("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplPrice, Currency) VALUES (2, 1, NULL, 'DEM')");
        exec("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplPrice, Currency) VALUES (3, 1, 7.0, 'XXX')");
        // The totals 9 and 11 are chosen for the rounding test. Halved they give 4.5 and 5.5,
        // which become 4 and 6 when halves go to the even number; rounding halves up would give 5
        // and 6.
        exec("INSERT INTO Temp_Report_2 (PrintID2, Currency, UnitPrice, TotalPrice, TotalSparePrice) "
             "VALUES (1, 'DEM', '3', '9', '9')");
        exec("INSERT INTO Temp_Report_2 (PrintID2, Currency, UnitPrice, TotalPrice, TotalSparePrice) "
             "VALUES (2, 'DEM', NULL, NULL, '11')");
    }
    // With a comma as decimal sign, a number formatted in the user's form on its way into the
    // database would show up in the results.
    const runtime::LocaleValues decimalComma{",", ".", "d-M-yyyy", "H:mm:ss", "EUR"};
};

TEST_F(CurrencyCodesTest, ReplaceMovesEveryReferenceAndAddsTheTypedCode)
{
    ScopedLocale locale(decimalComma);
    // The apostrophe would end an SQL string early if the name were pasted in unescaped.
    ReplaceCurrencyCode("DEM", "NEW", "NEW'S NAME", 1.95583, QDate(2002, 1, 1));

    EXPECT_EQ(Rows(database(), "SELECT ISOCODE, DESCRIPTION, typeof(EXCHANGERATE), EXCHANGERATE, CURRENCYDATE "
                               "FROM Currencie WHERE ISOCODE IN ('DEM', 'NEW') ORDER BY ISOCODE"),
              QStringList({"DEM|MARK|real|2|2001-12-31", "NEW|NEW'S NAME|real|1.95583|2002-01-01"}));
    EXPECT_EQ(scalar("SELECT Currency FROM DEFAULTS").toString(), "NEW");
    EXPECT_EQ(Rows(database(), "SELECT OrgCurrency FROM SPIR ORDER BY SPIRID"), QStringList({"NEW", "XXX"}));
    // The historical rate stays at 1.9, because a replacement changes the code and not the figures
    // recorded with it.
    EXPECT_EQ(Rows(database(), "SELECT Hist_Currency, Hist_ExchangeRate FROM HistSpir ORDER BY SPIRID"),
              QStringList({"NEW|1.9", "XXX|3.5"}));
    EXPECT_EQ(Rows(database(), "SELECT Currency, SupplPrice FROM SpareSuppl ORDER BY SpareSupplID"),
              QStringList({"NEW|10", "NEW|<null>", "XXX|7"}));
    EXPECT_EQ(CountRows(database(), "Temp_Report_2 WHERE Currency = 'NEW'"), 2);

    // A code already there keeps its own row.
    ReplaceCurrencyCode("XXX", "NEW", "ignored", 9.0, QDate(2020, 1, 1));
    EXPECT_EQ(Rows(database(), "SELECT DESCRIPTION, EXCHANGERATE FROM Currencie WHERE ISOCODE = 'NEW'"),
              QStringList({"NEW'S NAME|1.95583"}));
    // Rows 1 and 2 came over from DEM in the first call, and row 3 follows from XXX in the second.
    EXPECT_EQ(CountRows(database(), "SpareSuppl WHERE Currency = 'NEW'"), 3);
}

TEST_F(CurrencyCodesTest, ConvertRepricesThroughTheDollarRoundingHalfToEven)
{
    ScopedLocale locale(decimalComma);
    // An amount is divided by the old rate and multiplied by the new one, so a price of 10 becomes
    // 10 / 2 * 1 = 5.
    ConvertCurrency("DEM", 2.0, "EUR", 1.0);

    EXPECT_EQ(scalar("SELECT Currency FROM DEFAULTS").toString(), "EUR");
    EXPECT_EQ(Rows(database(), "SELECT Currency, typeof(SupplPrice), SupplPrice FROM SpareSuppl ORDER BY SpareSupplID"),
              QStringList({"EUR|real|5", "EUR|real|0", "XXX|real|7"}));
    EXPECT_EQ(Rows(database(), "SELECT OrgCurrency FROM SPIR ORDER BY SPIRID"), QStringList({"EUR", "XXX"}));
    // Unlike a replacement, a conversion also overwrites the historical rate: 1.9 gives way to the
    // new rate 1.
    EXPECT_EQ(Rows(database(), "SELECT Hist_Currency, Hist_ExchangeRate FROM HistSpir ORDER BY SPIRID"),
              QStringList({"EUR|1", "XXX|3.5"}));
    // The report rows keep their amounts as text in the point form, whatever the user's form.
    EXPECT_EQ(Rows(database(), "SELECT Currency, UnitPrice, TotalPrice, TotalSparePrice FROM Temp_Report_2 "
                               "ORDER BY PrintID2"),
              QStringList({"EUR|1.5|4.5|4", "EUR|0|0|6"}));
    // The old currency keeps its own row; only the references to it move.
    EXPECT_EQ(CountRows(database(), "Currencie WHERE ISOCODE = 'DEM'"), 1);
}

TEST_F(CurrencyCodesTest, AFailedConversionChangesNothing)
{
    // The old rate is the divisor, so zero makes the repricing fail. The default currency and the
    // first price must then both still be in DEM.
    EXPECT_THROW(ConvertCurrency("DEM", 0.0, "EUR", 1.0), runtime::Error);
    EXPECT_EQ(scalar("SELECT Currency FROM DEFAULTS").toString(), "DEM");
    EXPECT_EQ(Rows(database(), "SELECT Currency, SupplPrice FROM SpareSuppl WHERE SpareSupplID = 1"),
              QStringList({"DEM|10"}));

    // A code used by the defaults alone needs no division.
    exec("UPDATE SPIR SET OrgCurrency = 'XXX'");
    // Together with the update above, these deletions leave the defaults as the last place that
    // holds DEM, so no amount has to be divided by the zero rate.
    exec("DELETE FROM HistSpir");
    exec("DELETE FROM SpareSuppl");
    exec("DELETE FROM Temp_Report_2");
    ConvertCurrency("DEM", 0.0, "EUR", 1.0);
    EXPECT_EQ(scalar("SELECT Currency FROM DEFAULTS").toString(), "EUR");
}

} // namespace
} // namespace quorvel::test
