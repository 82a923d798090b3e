/*
 * Checks that SavingsParameters returns 21 texts for a SPIR: its currency code, that currency's
 * exchange rate, and blanks for the rest.
 */
#include "app/CApplication.h"
#include "exchange/ExchangeStore.h"
#include "platform/db/Database.h"
#include "support/ScopedLocale.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

TEST(SavingsParametersTest, TheSpirsCurrencyAndItsRateOrEmptyTexts)
{
    TestSession session;
    ScopedLocale locale{QLocale::c()}; // the rate is handed on as text in the user's number format
    db::Database& db = *cdata().dbCurrent;
    db.execute(QStringLiteral("INSERT INTO Currencie (ISOCODE, EXCHANGERATE) VALUES ('XXA', 2.5)"));
    db.execute(QStringLiteral("INSERT INTO HistSpir (SPIRID, Hist_Currency) VALUES (1, 'XXA'), (2, NULL)"));
    const struct {
        qint32 spir;
        QString currency, rate;
    } cases[] = {{1, "XXA", "2.5"}, {2, "", ""}, {3, "", ""}};
    // SPIR 2 has a history row without a currency and SPIR 3 has no history row; both give empty
    // texts.
    for (const auto& c : cases) {
        const QStringList parameters = SavingsParameters(db, c.spir);
        ASSERT_EQ(parameters.size(), 21);
        EXPECT_EQ(parameters[0], c.currency) << c.spir;
        EXPECT_EQ(parameters[1], c.rate) << c.spir;
        // QStringList(19) is a list of 19 empty strings, which with the first two makes 21.
        EXPECT_EQ(parameters.mid(2), QStringList(19)) << c.spir;
    }
}

} // namespace
} // namespace quorvel::test
