/*
 * Supplies the regional settings used for conversions and formatting. locale() prefers the
 * override and otherwise uses system values read from the default QLocale on its first call
 * without one.
 */
#include "platform/runtime/Locale.h"

#include <QLocale>
#include <optional>

namespace quorvel::runtime {

namespace {

std::optional<LocaleValues>& overrideValues()
{
    static std::optional<LocaleValues> values;
    return values;
}

// Qt's time patterns: "ap"/"AP" for the day half, "t" for the time zone (which Windows patterns lack).
QString windowsTimePattern(QString qt)
{
    // The zone letter must go first: removed after the replacement, it would take the new "tt"
    // along. Trimming drops the blank it leaves.
    qt.remove(QLatin1Char('t'));
    qt.replace(QLatin1String("AP"), QLatin1String("tt"), Qt::CaseInsensitive);
    return qt.trimmed();
}

} // namespace

LocaleValues systemLocaleValues()
{
    return localeValues(QLocale());
}

LocaleValues localeValues(const QLocale& system)
{
    LocaleValues values;
    values.decimalSeparator = system.decimalPoint();
    values.thousandSeparator = system.groupSeparator();
    values.shortDateFormat = system.dateFormat(QLocale::ShortFormat);
    values.longTimeFormat = windowsTimePattern(system.timeFormat(QLocale::LongFormat));
    values.currencySymbol = system.currencySymbol(QLocale::CurrencySymbol);
    return values;
}

const LocaleValues& locale()
{
    if (overrideValues())
        return *overrideValues();
    // Read once and kept, so a later change of the default QLocale is not seen here.
    static const LocaleValues system = systemLocaleValues();
    return system;
}

void setLocaleOverride(const LocaleValues& values)
{
    overrideValues() = values;
}

void clearLocaleOverride()
{
    overrideValues().reset();
}

} // namespace quorvel::runtime
