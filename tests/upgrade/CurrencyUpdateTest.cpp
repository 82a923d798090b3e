/*
 * Runs the import of exchange rates from an Excel workbook against a session's database and checks
 * both the stored rates and the messages shown. Each test has the fixture build a workbook, queues
 * the dialogs it expects with their answers, calls the update and then compares the currency rows.
 * The expectations must be queued before the call, since the update asks its questions while it
 * runs. The cases cover matching by code or description, dates that decide which rate wins, files
 * that are refused, and retired currencies still in use.
 */
#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/xl/Workbook.h"
#include "support/Queries.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"
#include "upgrade/CurrencyUpdate.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// The date is selected along with the rate, so that a row which was touched but kept the same rate
// still shows as a difference. The fixed order lets the tests compare whole lists.
const QString kCurrencies = "SELECT ISOCODE, DESCRIPTION, EXCHANGERATE, CURRENCYDATE FROM Currencie ORDER BY ISOCODE";

class CurrencyUpdateTest : public ::testing::Test {
protected:
    // Cuts the table down to five known currencies, all dated before the workbook's 1 March 2024.
    // Without the common date, whether a rate is taken would depend on the dates the database came
    // with.
    void SetUp() override
    {
        exec("DELETE FROM Currencie WHERE ISOCODE NOT IN ('USD', 'EUR', 'GBP', 'JPY', 'CDF')");
        exec("UPDATE Currencie SET CURRENCYDATE = '2020-01-01'");
    }
    // A failing statement is reported with its SQL text, but the test goes on after it.
    void exec(const QString& sql) { EXPECT_NO_THROW(cdata().dbCurrent->execute(sql)) << sql.toStdString(); }
    QStringList rows(const QString& sql) { return Rows(*cdata().dbCurrent, sql); }

    // A rate workbook dated 1 March 2024 with the rows given (code, description, rate text).
    QString workbook(const QList<QStringList>& rows, const QStringList& header = {"SWIFT CODE", "CURRENCY",
                                                                                  "EXCHANGE RATE"})
    {
        // Row 1 holds the headers in columns 1 to 3 and the file's date in column 4. The data
        // starts in row 2, so the entry at index 1 is the one that messages call row 3. Rates are
        // written as text, which lets a test control their exact form.
        auto book = xl::Workbook::Add();
        xl::Worksheet& sheet = book->worksheet(1);
        for (int c = 0; c < header.size(); ++c)
            sheet.setCellValue(1, c + 1, header.at(c));
        sheet.setCellValue(1, 4, QDate(2024, 3, 1));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                sheet.setCellValue(r + 2, c + 1, rows.at(r).at(c));
        // The name is fixed, so a second workbook in the same test takes the path of the first.
        // Build one only when the previous one has been used.
        const QString path = session.filePath("rates.xlsx");
        book->saveAs(path);
        return path;
    }

    TestSession session;
    ScriptedDialogs dialogs;
};

TEST_F(CurrencyUpdateTest, RatesAreLoadedByCodeAndByDescription)
{
    // The file's separators need not be the user's.
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    // Each row takes its own route. EUR is found by its code. NZD has no row of its own but shares
    // its description with JPY, so JPY gets the rate 2 and a new NZD row is added. XXX matches
    // neither way and is reported. The comma in 1,234.5678 separates thousands, even though German
    // uses it as the decimal sign. The headers are accepted in mixed case.
    const QString path = workbook({{"EUR", "EURO", "0.9234"},
                                   {"GBP", "BRITISH POUND", "1,234.5678"},
                                   {"NZD", "JAPANESE YEN", "2.0000"},
                                   {"XXX", "MARTIAN DOLLAR", "1.0000"}},
                                  {"Swift Code", "currency", "Exchange Rate"});
    // Currencies that the file does not mention are listed by description and code, and they keep
    // their old rate and date.
    dialogs.expectMsgBox("The exchange rate(s) US.DOLLAR, USD, CONGO DEMOCRATIC FR, CDF have not been updated.",
                         ui::vbCritical, ui::vbOK);
    dialogs.expectMsgBox("The currencie(s) XXX have not been updated, since they are not present in the database. "
                         "Check if the ISOcode(s) and the description(s) in the excel file are identical to the one in "
                         "the database.",
                         ui::vbCritical, ui::vbOK);
    EXPECT_TRUE(StartUpdateCurrencies(path));
    EXPECT_EQ(rows(kCurrencies), QStringList({"CDF|CONGO DEMOCRATIC FR|560|2020-01-01", "EUR|EURO|0.9234|2024-03-01",
                                              "GBP|BRITISH POUND|1234.5678|2024-03-01",
                                              "JPY|JAPANESE YEN|2|2024-03-01", "NZD|JAPANESE YEN|2|2024-03-01",
                                              "USD|US.DOLLAR|1|2020-01-01"}));
}

// A currency dated after the file keeps its rate; one without a date takes it.
TEST_F(CurrencyUpdateTest, ANewerRateStays)
{
    exec("UPDATE Currencie SET CURRENCYDATE = '2025-01-01' WHERE ISOCODE = 'EUR'");
    exec("UPDATE Currencie SET CURRENCYDATE = NULL WHERE ISOCODE = 'GBP'");
    // EUR is not in this list although its rate was not taken: the list names the currencies
    // absent from the file, not those with a newer date.
    dialogs.expectMsgBox("The exchange rate(s) US.DOLLAR, USD, JAPANESE YEN, JPY, CONGO DEMOCRATIC FR, CDF have not "
                         "been updated.",
                         ui::vbCritical, ui::vbOK);
    EXPECT_TRUE(StartUpdateCurrencies(workbook({{"EUR", "EURO", "0.9234"}, {"GBP", "POUND STERLING", "0.7000"}})));
    EXPECT_EQ(rows("SELECT ISOCODE, EXCHANGERATE, CURRENCYDATE FROM Currencie WHERE ISOCODE IN ('EUR', 'GBP') "
                   "ORDER BY ISOCODE"),
              QStringList({"EUR|0.69|2025-01-01", "GBP|0.7|2024-03-01"}));
}

TEST_F(CurrencyUpdateTest, ABadFileChangesNothing)
{
    const QStringList before = rows(kCurrencies);
    // The results differ by kind of failure: a wrong header gives a warning and false, a bad rate
    // gives an error message and true. True therefore does not mean that rates were loaded. The
    // rate must also have the expected form: 0.9 is refused here, while 0.9000 is accepted in the
    // test below.
    const struct {
        QList<QStringList> rows;
        QStringList header;
        QString message;
        int icon;
        bool result;
    } cases[] = {
        {{{"EUR", "EURO", "0.9234"}}, {"SWIFT CODE", "CURRENCY", ""},
         "Row 1 in import file is corrupt (wrong header)", ui::vbExclamation, false},
        {{{"EUR", "EURO", "0.9234"}, {"GBP", "POUND STERLING", "0.0000"}}, {"SWIFT CODE", "CURRENCY", "EXCHANGE RATE"},
         "Error 13 in StartUpdateCurrencies: Row 3 in import file has no valid exchange rate (\"0.0000\")",
         ui::vbCritical, true},
        {{{"EUR", "EURO", "0.9"}}, {"SWIFT CODE", "CURRENCY", "EXCHANGE RATE"},
         "Error 13 in StartUpdateCurrencies: Row 2 in import file has no valid exchange rate (\"0.9\")", ui::vbCritical,
         true},
        {{{"JPY", "JAPANESE YEN", "12345.6789"}}, {"SWIFT CODE", "CURRENCY", "EXCHANGE RATE"},
         "Error 13 in StartUpdateCurrencies: Row 2 in import file has no valid exchange rate (\"12345.6789\")",
         ui::vbCritical, true},
        {{{"EUR", "EURO", "n/a"}}, {"SWIFT CODE", "CURRENCY", "EXCHANGE RATE"},
         "Error 13 in StartUpdateCurrencies: Row 2 in import file has no valid exchange rate (\"n/a\")", ui::vbCritical,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        dialogs.expectMsgBox(c.message, c.icon, ui::vbOK);
        EXPECT_EQ(StartUpdateCurrencies(workbook(c.rows, c.header)), c.result);
        dialogs.verify();
        // In the second case the EUR row before the bad one is valid, so this also shows that no
        // rate is kept from a file that fails further down.
        EXPECT_EQ(rows(kCurrencies), before);
    }
}

TEST_F(CurrencyUpdateTest, ARetiredCurrencyStillInUseStopsTheUpdate)
{
    // The questions show the rate in the user's number format ("0.9").
    test::ScopedLocale locale{QLocale::c()};
    exec("INSERT INTO Currencie (ISOCODE, DESCRIPTION, EXCHANGERATE, CURRENCYDATE) "
         "VALUES ('FRF', 'FRENCH FRANC', 6.5, '2001-01-01')");
    // The order number and the description reappear in the questions as "PO1 - Pump", which is how
    // the user recognises the SPIR.
    exec("INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, SPIRDescrip, OrgCurrency) "
         "VALUES (1, '@@@@', 'PO1', 'Pump', 'FRF')");
    // The history refers to the same SPIR but holds its own currency, so it is asked about
    // separately and can be answered differently.
    exec("INSERT INTO HistSpir (HistID, SPIRID, Hist_Currency, Hist_ExchangeRate) VALUES (1, 1, 'FRF', 6.5)");
    const QStringList before = rows(kCurrencies);

    // Without a euro rate in the file nothing is converted.
    dialogs.expectMsgBox("The import file holds no exchange rate for EUR, so the currency FRENCH FRANC cannot be "
                         "converted into it. The exchange rates of the currencies have not been updated.",
                         ui::vbCritical, ui::vbOK);
    EXPECT_TRUE(StartUpdateCurrencies(workbook({{"GBP", "POUND STERLING", "0.7000"}})));
    dialogs.verify();
    EXPECT_EQ(rows("SELECT OrgCurrency FROM SPIR"), QStringList({"FRF"}));

    // The SPIR's currency is converted, the history's is not: the update stops, no rate is loaded.
    dialogs.expectMsgBox("The SPIR(s) PO1 - Pump contain the (original) currency FRENCH FRANC. This currency doesn't "
                         "exist anymore. Do you want to convert this currency into EUR with exchangerate 0.9?",
                         ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    // The file's 0.9000 appears as 0.9, since the question shows the number and not the text of
    // the cell.
    dialogs.expectMsgBox("The SPIR(s) PO1 - Pump contain(s) the (historical) currency FRENCH FRANC. This currency "
                         "doesn't exist anymore. Do you want to convert this currency into EUR with exchangerate 0.9?",
                         ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    dialogs.expectMsgBox("The exchange rates of the currencies cannot be updated if the database still contains old "
                         "exchange rates.",
                         ui::vbOKOnly, ui::vbOK);
    EXPECT_TRUE(StartUpdateCurrencies(workbook({{"EUR", "EURO", "0.9000"}})));
    // Refusing the second question does not undo the first answer: the SPIR stays in EUR while its
    // history remains in FRF.
    EXPECT_EQ(rows("SELECT OrgCurrency FROM SPIR"), QStringList({"EUR"}));
    EXPECT_EQ(rows("SELECT Hist_Currency FROM HistSpir"), QStringList({"FRF"}));
    EXPECT_EQ(rows(kCurrencies), before);

    // The defaults in the retired currency refuse the update.
    exec("INSERT INTO DEFAULTS (Currency) VALUES ('FRF')");
    // The history still holds FRF at this point, yet this is the one message expected: the
    // defaults stop the update before any question about the history is asked.
    dialogs.expectMsgBox("Your default values contains the currency FRENCH FRANC. This currency doesn't exist anymore. "
                         "The exchange rates of the currencies cannot be updated untill you convert this currency into "
                         "EUR.",
                         ui::vbCritical, ui::vbOK);
    EXPECT_TRUE(StartUpdateCurrencies(workbook({{"EUR", "EURO", "0.9000"}})));
    EXPECT_EQ(rows(kCurrencies), before);
}

} // namespace
} // namespace quorvel::test
