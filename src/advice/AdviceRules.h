#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The rules of the stocking advice and of the supplier's quantities, apart from any window: which class
// a typed lead time, a typed penalty cost or a purchase cost falls in, the advice state and its text, and
// the checks of the typed quantities.
namespace quorvel {

// The consumption-box value that stands for "no consumption rate chosen": no advice is given.
inline constexpr int NoConsumptionRate = 100;
inline const QString SelectConsumptionRate = QStringLiteral("Select consumption rate");

// The advice state of four class values: 0 (no advice) when the consumption value is NoConsumptionRate,
// else the state of their sum (1 stock, 2 do not stock, 3 reconsider). Each value is taken as a 16-bit
// integer; a value outside that range raises run-time error 6.
int StockingAdviceState(int consumption, int leadTime, int purchaseCost, int penaltyCost);

// The sentence shown for a state: empty for 0, "Stock the item", "Do not stock the item", "Reconsider";
// a null text for any other value (the label keeps its text).
QString AdviceText(int state);

// A typed lead time or penalty cost is read in the user's form (as the screen fills its boxes, so
// 14.5 is one value on every desktop); a text that is no number there by its leading number (Val).

// The lead-time item a typed lead time in days falls in. Items of the form "[>]lower <= upper day..."
// take the value when lower <= value <= upper, the first such item wins; other items are passed over.
// When no item takes it the last item is chosen; -1 for an empty list.
int LeadTimeItemFor(const QStringList& items, const QString& typed);

// The penalty-cost item a typed penalty cost falls in: the first item that contains "above", or whose
// range "lower - upper" holds the value, whichever the walk meets first; -1 when none takes it.
int PenaltyCostItemFor(const QStringList& items, const QString& typed);

// The purchase-cost item of a cost: an item "> bound" takes a cost >= bound, an item "lower - upper" a
// cost inside it; the first in list order wins; -1 when none takes it.
int PurchaseCostItemFor(const QStringList& items, double cost);

// The purchase cost in US dollars: the whole number at or below price / exchangeRate (units of the
// currency per dollar). An exchange rate of 0 raises run-time error 11.
double PurchaseCost(double price, double exchangeRate);

// A supplier's quantity as typed in a box, in the user's form: a number not below 0, or nothing for
// any other text.
std::optional<double> ParseQuantity(const QString& text);

// One box of a field check: its text and the name the check message gives it.
struct CheckedField {
    QString text;
    QString name;
};
// The outcome of checking boxes in turn: each must be filled, numeric and not below 0.
struct FieldCheckResult {
    // The entries of the failing boxes, last checked first, each followed by a line feed.
    QString message;
    // The index of the last failing box in check order (the one that gets the focus), -1 when all pass.
    int focus = -1;
    bool failed() const { return focus >= 0; }
};
FieldCheckResult CheckFields(const QList<CheckedField>& fields);

// The message of failed field checks leads with this line.
inline const QString AdviceRequiredLead = QStringLiteral("The following field(s) are required: ");
// The name the field checks give the penalty cost box.
inline const QString PenaltyCostsField = QStringLiteral("Penalty costs");

} // namespace quorvel
