#include "advice/AdviceRules.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The range texts the class tables come with.
const QStringList leadTimes{QStringLiteral("0 <= 14 days"), QStringLiteral(">14 <= 60 days"),
                            QStringLiteral(">60 <= 180 days"), QStringLiteral(">180 <= 9999 days")};
const QStringList penaltyCosts{QStringLiteral("0 - 100"), QStringLiteral("100 - 1000"), QStringLiteral("1000 - 10000"),
                               QStringLiteral("10000 and above")};
const QStringList purchaseCosts{QStringLiteral("0 - 100"), QStringLiteral("100 - 1000"), QStringLiteral("1000 - 10000"),
                                QStringLiteral("> 10000")};

} // namespace

TEST(AdviceRules, StateAndTextOfEverySumAroundTheThresholds)
{
    struct Case {
        int consumption, lead, purchase, penalty;
        int state;
        const char* text;
    };
    const Case cases[] = {
        {100, 2, 2, 2, 0, ""}, // no consumption rate: no advice, whatever the rest
        {100, -2, -2, -2, 0, ""},
        {2, 2, 1, 2, 1, "Stock the item"},         // sum 7
        {2, 0, 0, 0, 1, "Stock the item"},         // sum 2: the lowest that stocks
        {1, 0, 0, 0, 3, "Reconsider"},             // sum 1
        {0, 0, 0, 0, 3, "Reconsider"},             // sum 0
        {-1, 1, -1, 0, 3, "Reconsider"},           // sum -1
        {-2, 0, 0, 0, 2, "Do not stock the item"}, // sum -2: the highest that does not stock
        {-2, -1, -2, -1, 2, "Do not stock the item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.consumption << " " << c.lead << " " << c.purchase << " " << c.penalty);
        const int state = StockingAdviceState(c.consumption, c.lead, c.purchase, c.penalty);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(AdviceText(state), QString::fromLatin1(c.text));
    }
    EXPECT_TRUE(AdviceText(7).isNull());
}

TEST(AdviceRules, AClassValueBeyondSixteenBitsIsAnOverflow)
{
    try {
        StockingAdviceState(40000, 0, 0, 0);
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.number(), 6);
    }
    // A sum beyond 16 bits is reported by the shared rule and gives no advice.
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 6 : Overflow"), ui::vbCritical, ui::vbOK);
    EXPECT_EQ(StockingAdviceState(30000, 3000, 0, 0), 0);
}

TEST(AdviceRules, LeadTimeClassOfATypedLeadTime)
{
    struct Case {
        const char* typed;
        int item;
    };
    const Case cases[] = {
        {"0", 0},        {"00", 0},   {"0.0", 0},   {"", 0},   {"14", 0}, // a shared bound goes to the earlier class
        {"14.5", 1},     {"15", 1},   {"60", 1},    {"61", 2}, {"180", 2},
        {"181", 3},      {"9999", 3}, {"10000", 3}, // above every range: the last item
        {" 20 days", 1},                            // read by its leading number
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadTimeItemFor(leadTimes, QString::fromLatin1(c.typed)), c.item) << c.typed;

    // Items without "<=" are passed over; with none matching the last item is still chosen.
    const QStringList odd{QStringLiteral("short"), QStringLiteral("5 <= 10 days"), QStringLiteral("long")};
    EXPECT_EQ(LeadTimeItemFor(odd, QStringLiteral("7")), 1);
    EXPECT_EQ(LeadTimeItemFor(odd, QStringLiteral("1")), 2);
    EXPECT_EQ(LeadTimeItemFor({}, QStringLiteral("1")), -1);
}

TEST(AdviceRules, PenaltyCostClassOfATypedPenaltyCost)
{
    struct Case {
        const char* typed;
        int item;
    };
    const Case cases[] = {
        {"0", 0}, {"100", 0}, {"101", 1}, {"1000", 1}, {"9999", 2}, {"10000", 2}, {"10001", 3}, {"12abc", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenaltyCostItemFor(penaltyCosts, QString::fromLatin1(c.typed)), c.item) << c.typed;

    // "above" wins as soon as the walk reaches it, even before a later range that holds the value.
    const QStringList aboveFirst{QStringLiteral("0 - 10"), QStringLiteral("500 and above"), QStringLiteral("10 - 100")};
    EXPECT_EQ(PenaltyCostItemFor(aboveFirst, QStringLiteral("50")), 1);
    // A value no item takes keeps the class.
    const QStringList closed{QStringLiteral("0 - 100"), QStringLiteral("plain")};
    EXPECT_EQ(PenaltyCostItemFor(closed, QStringLiteral("500")), -1);
}

// The screen fills its boxes in the user's form (CStr); a lead time or penalty cost with decimals
// falls in the same class on a desktop with a decimal point and on one with a decimal comma.
TEST(AdviceRules, ClassesOfABoxFilledInTheUsersFormAreTheSameOnEveryDesktop)
{
    const struct {
        double value;
        int leadTime, penaltyCost;
    } cases[] = {{14.5, 1, 0}, {60.5, 2, 0}, {100.5, 2, 1}, {1000.5, 3, 2}};
    for (const QLocale& desktop : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        const test::ScopedLocale locale(desktop);
        for (const auto& c : cases) {
            const QString box = runtime::CStr(c.value);
            SCOPED_TRACE(box.toStdString());
            EXPECT_EQ(LeadTimeItemFor(leadTimes, box), c.leadTime);
            EXPECT_EQ(PenaltyCostItemFor(penaltyCosts, box), c.penaltyCost);
        }
        EXPECT_EQ(PenaltyCostItemFor(penaltyCosts, desktop == QLocale::c() ? "1,500" : "1.500"), 2);
    }
}

TEST(AdviceRules, PurchaseCostAndItsClass)
{
    EXPECT_EQ(PurchaseCost(99.99, 1), 99);
    EXPECT_EQ(PurchaseCost(-0.5, 1), -1);
    EXPECT_EQ(PurchaseCost(300, 1.5), 200);
    EXPECT_THROW(PurchaseCost(5, 0), runtime::Error);

    struct Case {
        double cost;
        int item;
    };
    const Case cases[] = {{0, 0}, {100, 0}, {101, 1}, {1000, 1}, {10000, 2}, {10001, 3}, {-1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(PurchaseCostItemFor(purchaseCosts, c.cost), c.item) << c.cost;
}

TEST(AdviceRules, QuantitiesAreNumbersNotBelowZeroInTheUsersForm)
{
    const struct {
        QLocale locale;
        const char* typed;
        std::optional<double> quantity;
    } cases[] = {
        {QLocale::c(), "0", 0},          {QLocale::c(), "007", 7},   {QLocale::c(), " 12 ", 12},
        {QLocale::c(), "1.5", 1.5},      {QLocale::c(), "1,5", {}},  {QLocale::c(), "-1", {}},
        {QLocale::c(), "", {}},          {QLocale::c(), "12a", {}},  {QLocale::c(), "0; DROP TABLE SpirSpare", {}},
        {QLocale(QLocale::German), "1,5", 1.5},   {QLocale(QLocale::German), "1.5", {}}, {QLocale(QLocale::German), "1.000", 1000},
    };
    for (const auto& c : cases) {
        const test::ScopedLocale locale(c.locale);
        EXPECT_EQ(ParseQuantity(QString::fromLatin1(c.typed)), c.quantity) << c.typed;
    }
}

TEST(AdviceRules, FieldChecksListFailuresInScreenOrderAndFocusTheTopmost)
{
    auto check = [](const char* normal, const char* initial, const char* commissioning) {
        return CheckFields({{QString::fromLatin1(normal), QStringLiteral("Normal operating value")},
                            {QString::fromLatin1(initial), QStringLiteral("Initial value")},
                            {QString::fromLatin1(commissioning), QStringLiteral("Commissioning value")}});
    };
    FieldCheckResult all = check("", "", "");
    EXPECT_EQ(all.message, QStringLiteral("Commissioning value\nInitial value\nNormal operating value\n"));
    EXPECT_EQ(all.focus, 2);

    FieldCheckResult initial = check("1", "", "0");
    EXPECT_EQ(initial.message, QStringLiteral("Initial value\n"));
    EXPECT_EQ(initial.focus, 1);

    FieldCheckResult mixed = check("-3", "abc", "2");
    EXPECT_EQ(mixed.message,
              QStringLiteral("Initial value must be numeric\nNormal operating value must be positive\n"));
    EXPECT_EQ(mixed.focus, 1);

    EXPECT_FALSE(check("0", "0", "5").failed());
}
