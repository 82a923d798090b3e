#pragma once

#include <QString>

class QLocale;

namespace quorvel::runtime {

// The user's regional settings that the conversions and the program read.
// Date and time patterns use the Windows pattern letters: d, dd, M, MM, MMM, MMMM, y, yy, yyyy for
// dates; H, HH (24-hour), h, hh (12-hour), m, mm, s, ss, tt (AM/PM) for times; text in '...'.
struct LocaleValues {
    QString decimalSeparator;  // "."
    QString thousandSeparator; // ","
    QString shortDateFormat;   // "M/d/yyyy"
    QString longTimeFormat;    // "h:mm:ss tt"
    QString currencySymbol;    // "$"
};

// The values in force: those set by setLocaleOverride, else the system locale's (QLocale()).
const LocaleValues& locale();

// Replaces the system locale's values until clearLocaleOverride (tests, and nothing else).
void setLocaleOverride(const LocaleValues& values);
void clearLocaleOverride();

// The system locale's values, read from QLocale (the default locale).
LocaleValues systemLocaleValues();

// The values of a given locale.
LocaleValues localeValues(const QLocale& locale);

} // namespace quorvel::runtime
