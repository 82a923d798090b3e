/*
 * Turns typed texts and class lists into the numbers, list positions and messages behind a
 * stocking advice. Class bounds are not stored as numbers here: they are read from the item texts
 * at each lookup, so the wording of the items decides which class a value falls in. The functions
 * keep no state and touch no window; failures come back as -1, an empty optional or a run-time
 * error.
 */
#include "advice/AdviceRules.h"

#include "advice/Advice.h"
#include "app/WindowHelpers.h"
#include "platform/runtime/Runtime.h"

#include <cmath>

namespace quorvel {

namespace {

double numberOf(const QString& text)
{
    return runtime::Val(text);
}

// A box's number, as the program fills it and the user types it: in the user's form; a text that is
// no number there by the number it begins with.
double typedNumber(const QString& text)
{
    return runtime::IsNumeric(QVariant(text)) ? runtime::CDbl(QVariant(text)) : numberOf(text);
}

// The lower and upper bound around the first separator; nothing when the text lacks it.
std::optional<std::pair<double, double>> rangeAround(const QString& text, const QString& separator)
{
    // Text after the upper number does no harm, as Val stops there: "100 - 500 USD" gives 100 and
    // 500.
    const int at = text.indexOf(separator);
    if (at < 0)
        return std::nullopt;
    return std::make_pair(numberOf(text.left(at).trimmed()), numberOf(text.mid(at + separator.size()).trimmed()));
}

} // namespace

int StockingAdviceState(int consumption, int leadTime, int purchaseCost, int penaltyCost)
{
    // Tested before the conversions, so without a consumption rate the other three values are not
    // range-checked.
    if (consumption == NoConsumptionRate)
        return 0;
    // CInt raises the overflow error before the cast to qint16 could silently cut the value.
    auto toShort = [](int value) { return qint16(runtime::CInt(double(value))); };
    return GetAdviceState(toShort(consumption), toShort(leadTime), toShort(purchaseCost), toShort(penaltyCost));
}

QString AdviceText(int state)
{
    switch (state) {
    // Empty but not null: ShowAdviceText tests isNull, so state 0 clears the label while an
    // unknown state leaves it alone.
    case 0: return QStringLiteral("");
    case 1: return QStringLiteral("Stock the item");
    case 2: return QStringLiteral("Do not stock the item");
    case 3: return QStringLiteral("Reconsider");
    default: return QString();
    }
}

int LeadTimeItemFor(const QStringList& items, const QString& typed)
{
    const double value = typedNumber(typed);
    for (int i = 0; i < items.size(); ++i) {
        const QString& item = items.at(i);
        const int at = item.indexOf(QLatin1String("<="));
        if (at < 0)
            continue;
        // For "> 30 <= 60 days" this leaves 30, and the upper part below is cut to 60, so a typed
        // 45 falls in the item. Both bounds count as inside, so 30 goes to an earlier "0 <= 30
        // days" if there is one.
        QString lower = item.left(at).trimmed();
        if (lower.contains(QLatin1Char('>')))
            lower = lower.mid(1);
        QString upper = item.mid(at + 2).trimmed();
        const int day = upper.indexOf(QLatin1String("day"));
        if (day >= 0)
            upper = upper.left(day).trimmed();
        if (numberOf(lower) <= value && value <= numberOf(upper))
            return i;
    }
    return int(items.size()) - 1;
}

int PenaltyCostItemFor(const QStringList& items, const QString& typed)
{
    const double value = typedNumber(typed);
    for (int i = 0; i < items.size(); ++i) {
        // Such an item takes whatever value reaches it, even a low one, so it has to stand after
        // the ranges. Without it, 100.5 fits neither "0 - 100" nor "101 - 500" and gives -1.
        if (items.at(i).contains(QLatin1String("above")))
            return i;
        const auto range = rangeAround(items.at(i), QStringLiteral("-"));
        if (range && range->first <= value && value <= range->second)
            return i;
    }
    return -1;
}

int PurchaseCostItemFor(const QStringList& items, double cost)
{
    for (int i = 0; i < items.size(); ++i) {
        const QString& item = items.at(i);
        if (item.contains(QLatin1Char('>'))) {
            // The bound itself counts: "> 5000" takes 5000 unless an earlier range already holds
            // it.
            if (cost >= numberOf(item.mid(1).trimmed()))
                return i;
            continue;
        }
        const auto range = rangeAround(item, QStringLiteral("-"));
        if (range && range->first <= cost && cost <= range->second)
            return i;
    }
    return -1;
}

double PurchaseCost(double price, double exchangeRate)
{
    // Division of doubles would give infinity instead of an error, hence the explicit throw.
    if (exchangeRate == 0)
        throw runtime::Error(runtime::Error::DivisionByZero);
    // Rounds down, so 250 at a rate of 0.8 gives 312, not 312.5; a whole cost cannot fall between
    // classes such as "0 - 312" and "313 - 500".
    return std::floor(price / exchangeRate);
}

std::optional<double> ParseQuantity(const QString& text)
{
    // There is no fallback to the leading number here, unlike typedNumber: a quantity that is only
    // partly a number is refused.
    if (!runtime::IsNumeric(QVariant(text)))
        return std::nullopt;
    const double quantity = runtime::CDbl(QVariant(text));
    if (quantity < 0)
        return std::nullopt;
    return quantity;
}

FieldCheckResult CheckFields(const QList<CheckedField>& fields)
{
    FieldCheckResult result;
    for (int i = 0; i < fields.size(); ++i) {
        const CheckedField& field = fields.at(i);
        QString entry;
        if (field.text.isEmpty())
            entry = field.name;
        else if (!runtime::IsNumeric(field.text))
            entry = field.name + QStringLiteral(" must be numeric");
        else if (runtime::CDbl(field.text) < 0)
            entry = field.name + QStringLiteral(" must be positive");
        else
            continue;
        // Prepending puts the last failure on top: an empty "Penalty costs" followed by a "Lead
        // time" of "abc" gives "Lead time must be numeric", then "Penalty costs", with focus 1.
        result.message.prepend(entry + QLatin1Char('\n'));
        result.focus = i;
    }
    return result;
}

std::optional<QString> PenaltyCostRefusal(const QString& typed)
{
    // Zero passes; an empty optional means the typed cost is accepted.
    const FieldCheckResult result = CheckFields({{typed, PenaltyCostsField}});
    if (!result.failed())
        return std::nullopt;
    return AdviceRequiredLead + QLatin1Char('\n') + result.message;
}

} // namespace quorvel
