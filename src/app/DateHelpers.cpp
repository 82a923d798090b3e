#include "app/DateHelpers.h"

#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/frmInvalidDateFormat.h"
#include "platform/runtime/Locale.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowPlacement.h"

#include <QGroupBox>
#include <array>
#include <cmath>
#include <cstdint>

namespace quorvel {

namespace {

const QString kInvalid = QStringLiteral("<invalid>");

QString& storedOrder()
{
    static QString order;
    return order;
}

enum class Field { Day, Month, Year };
using FieldOrder = std::array<Field, 3>;

// The order of day, month and year that an order text names ("dd/MM/yy", "MM-DD-YYYY", ...): the places
// of the first d, m and y, compared without regard to case.
std::optional<FieldOrder> fieldOrder(const QString& order)
{
    const QString lower = order.toLower();
    std::array<std::pair<qsizetype, Field>, 3> places{
        {{lower.indexOf(u'd'), Field::Day}, {lower.indexOf(u'm'), Field::Month}, {lower.indexOf(u'y'), Field::Year}}};
    for (const auto& place : places) {
        if (place.first < 0)
            return std::nullopt;
    }
    std::sort(places.begin(), places.end());
    return FieldOrder{places[0].second, places[1].second, places[2].second};
}

// The calendar date of three numeric parts in the given order; an invalid QDate when a month or day is
// out of range (never rolled over into another date). A part that is no number raises 13 or 6.
QDate dateFromParts(const QStringList& parts, const FieldOrder& order)
{
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const int value = runtime::CInt(QVariant(parts.at(i)));
        switch (order[i]) {
        case Field::Day: day = value; break;
        case Field::Month: month = value; break;
        case Field::Year: year = runtime::FullYear(value); break;
        }
    }
    if (year < 100 || year > 9999)
        return {};
    return QDate(year, month, day);
}

enum class Split { Ok, NoDelimiter, WrongCount };

// Splits a date text at its delimiter, the first character that is not a digit, which must occur
// exactly twice.
Split splitDateText(const QString& text, QStringList& parts)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128)
        ++at;
    if (at == text.size())
        return Split::NoDelimiter;
    const QChar delimiter = text.at(at);
    if (text.count(delimiter) != 2)
        return Split::WrongCount;
    parts = text.split(delimiter);
    return Split::Ok;
}

QString storageText(const QDate& date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Runs a conversion that returns its result; after an error, shown with its number and text, the result
// is what it holds then (the conversion may have set it on the way).
template <class T, class Convert>
T converted(T& result, Convert&& convert)
{
    ReportErrors([&] { result = convert(); });
    return result;
}

// Asks the user for the date order of the text; false (after the message) when none was chosen.
bool askDateOrder(const QString& text)
{
    frmInvalidDateFormat dialog(ui::ownerWindow());
    dialog.fraInvalidDate->setTitle(text);
    dialog.exec();
    if (storedOrder().isEmpty()) {
        ui::MsgBox(QStringLiteral("Error: Invalid dateformat encountered. Import aborted"), ui::vbCritical);
        return false;
    }
    return true;
}

// The order a first date shows: where its four-digit year stands.
QString recognisedOrder(const QStringList& parts)
{
    if (parts.at(0).size() == 4)
        return QStringLiteral("yyyy/MM/dd");
    if (parts.at(1).size() == 4)
        return QStringLiteral("dd/yyyy/MM");
    if (parts.at(2).size() == 4)
        return QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("dd/MM/yy");
}

// The storage text of an import date text; a text that ParseDateText cannot turn into a date raises a
// type mismatch (its result, "" or "<invalid>", is not parsed a second time).
QString parsedStorageText(const QString& text)
{
    if (const auto date = runtime::ReadShortDate(ParseDateText(text)))
        return storageText(*date);
    throw runtime::Error(runtime::Error::TypeMismatch);
}

} // namespace

void SetDateFormat(const QString& order)
{
    storedOrder() = order;
}

QString GetDateFormat()
{
    return storedOrder();
}

QString ParseDateText(const QString& text)
{
    QString result;
    return converted(result, [&]() -> QString {
        bool asked = false;
        if (storedOrder().isEmpty()) {
            QStringList parts;
            const Split split = splitDateText(text, parts);
            if (split == Split::NoDelimiter)
                return {};
            if (split == Split::WrongCount) {
                ui::MsgBox(QStringLiteral("Error - invalid date - insufficient delimeters"), ui::vbOKOnly);
                return {};
            }
            const QString order = recognisedOrder(parts);
            const QDate date = dateFromParts(parts, *fieldOrder(order));
            result = date.isValid() ? storageText(date) : kInvalid;
            storedOrder() = order;
            if (date.isValid())
                return result;
            if (!askDateOrder(text))
                return result;
            asked = true;
        }
        // Read the text in the stored order. A text that gives no date in it is not recognised: the user
        // is asked once for the order.
        for (;;) {
            QStringList parts;
            const std::optional<FieldOrder> order = fieldOrder(storedOrder());
            if (splitDateText(text, parts) != Split::Ok || !order)
                throw runtime::Error(runtime::Error::TypeMismatch);
            const QDate date = dateFromParts(parts, *order);
            if (date.isValid())
                return storageText(date);
            result = kInvalid;
            if (asked || !askDateOrder(text))
                return result;
            asked = true;
        }
    });
}

QString FormatDateYMD(const QVariant& value, const QString& /*format*/)
{
    QString result;
    return converted(result, [&]() -> QString {
        if (IsNull(value))
            return {};
        if (value.typeId() == QMetaType::QDate)
            return storageText(value.toDate());
        if (value.typeId() == QMetaType::QDateTime)
            return storageText(value.toDateTime().date());
        const QString text = value.toString();
        if (text.isEmpty())
            return {};
        if (const auto date = runtime::ReadShortDate(text))
            return storageText(*date);
        return parsedStorageText(text);
    });
}

QString FormatDateForDisplay(const QString& text)
{
    QString result;
    return converted(result, [&]() -> QString {
        if (text.isEmpty())
            return {};
        if (const auto date = runtime::ReadShortDate(text))
            return runtime::Format(QVariant(*date), QStringLiteral("Short Date"));
        return parsedStorageText(text);
    });
}

QString FormatNumberText(double value, int decimals)
{
    QString result;
    return converted(result, [&]() -> QString {
        const QString text =
            runtime::Format(value, QStringLiteral("#########0.") + QString(std::max(decimals, 0), u'0'));
        return ReplaceText(text, GetDecimalSeparator(), QStringLiteral("."));
    });
}

double RoundedNumber(double value, int decimals)
{
    // FormatNumberText writes a sign, the whole digits (at least one), the user's decimal separator
    // and `decimals` digits, and then puts a point in place of the separator. Written here as that text
    // with the point, unless a separator of another form could make the replacement touch more.
    const QString separator = GetDecimalSeparator();
    const bool plainSeparator = separator.size() == 1 && !separator[0].isDigit() && separator[0] != u'-' &&
                                !separator[0].isLetter() && !separator[0].isSpace();
    runtime::DecimalDigits number = runtime::decimalDigits(value);
    runtime::roundDecimals(number, decimals);
    if (!plainSeparator || decimals < 1 || decimals > 15 || !std::isfinite(value) || number.pointPosition > 30)
        return FormatNumberText(value, decimals).toDouble();
    char16_t text[64];
    qsizetype length = 0;
    if (value < 0)
        text[length++] = u'-';
    const auto digit = [&](int position) {
        return position >= 0 && position < int(number.digits.size()) ? char16_t(number.digits[size_t(position)]) : u'0';
    };
    if (number.pointPosition <= 0)
        text[length++] = u'0';
    // The digits as one whole number: below 2^53 it and the power of ten are exact doubles, and their
    // quotient is the double nearest to the text, as reading the text gives it.
    constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t whole = 0;
    bool exact = true;
    const auto take = [&](char16_t c) {
        text[length++] = c;
        if (whole > (std::uint64_t(1) << 53) / 10)
            exact = false;
        whole = whole * 10 + (c - u'0');
    };
    for (int position = 0; position < number.pointPosition; ++position)
        take(digit(position));
    text[length++] = u'.';
    for (int position = number.pointPosition; position < number.pointPosition + decimals; ++position)
        take(digit(position));
    if (exact && whole <= (std::uint64_t(1) << 53)) {
        const double magnitude = double(whole) / powers[decimals];
        return value < 0 ? -magnitude : magnitude;
    }
    return QStringView(text, length).toDouble();
}

double ToLocaleNumber(double value)
{
    double result = 0;
    return converted(result, [&]() -> double {
        const qsizetype digits = runtime::CStr(value).size();
        const QString text = runtime::Format(value, QStringLiteral("0.") + QString(digits, u'0'));
        const QString separator = GetDecimalSeparator();
        if (separator.size() != 1)
            ui::MsgBox(QStringLiteral("Fatal error occured. Could not retrieve decimal separator."), ui::vbCritical);
        const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
        const QString cut = at < 0 ? text : text.left(at + separator.size()) + text.mid(at + separator.size(), 10);
        const double number = runtime::CDbl(QVariant(cut));
        return runtime::CDbl(QVariant(runtime::Format(number, QStringLiteral("0.00"))));
    });
}

QString GetDecimalSeparator()
{
    return runtime::locale().decimalSeparator;
}

QString GetThousandSeparator()
{
    return runtime::locale().thousandSeparator;
}

QString GetCurrencySymbol()
{
    return runtime::locale().currencySymbol;
}

QString GetShortDateFormat()
{
    return runtime::locale().shortDateFormat;
}

QString GetLocaleValue(int item)
{
    switch (item) {
    case LOCALE_SLIST:
        // Where the comma is the decimal separator, lists are separated by semicolons.
        return GetDecimalSeparator() == QStringLiteral(",") ? QStringLiteral(";") : QStringLiteral(",");
    case LOCALE_SDECIMAL: return GetDecimalSeparator();
    case LOCALE_STHOUSAND: return GetThousandSeparator();
    case LOCALE_SCURRENCY: return GetCurrencySymbol();
    case LOCALE_SSHORTDATE: return GetShortDateFormat();
    default: return {};
    }
}

} // namespace quorvel
