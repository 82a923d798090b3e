#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// Dates, numbers and the user's regional settings: dates to the storage text "yyyy/mm/dd" and back to
// the user's short date form, the recognition of the date order of import files, and numbers written
// with a point as decimal separator.
namespace quorvel {

// Windows locale item numbers that GetLocaleValue knows.
enum LocaleItem : int {
    LOCALE_SLIST = 12,      // list separator
    LOCALE_SDECIMAL = 14,   // decimal separator
    LOCALE_STHOUSAND = 15,  // thousands separator
    LOCALE_SCURRENCY = 20,  // currency symbol
    LOCALE_SSHORTDATE = 31, // short date pattern
};

// The stored date order of import dates ("yyyy/MM/dd", "dd/MM/yy", "MM-DD-YYYY", ...); the empty text
// forgets it, so that the next date is recognised afresh. Every import clears it when it starts, so
// that one file's order is not applied to the next file.
void SetDateFormat(const QString& order);
QString GetDateFormat();

// The storage date text of a date text from an import file. Without a stored order the order is
// recognised from the first date (and stored); a text that gives no date in the recognised order asks
// the user through frmInvalidDateFormat. Returns "" for a text without delimiters or after an error
// message, and "<invalid>" when the user cancelled or the text gives no date in the chosen order.
QString ParseDateText(const QString& text);

// The storage date text ("yyyy/mm/dd") of a date, a date text or a database value; "" for Null or "".
// A text the locale does not read as a date goes through ParseDateText; one that still gives no date
// shows the type-mismatch message and returns "". The format argument is accepted and not used.
QString FormatDateYMD(const QVariant& value, const QString& format = QString());

// "" for ""; a text the locale reads as a date in the user's short date form; any other text through
// ParseDateText and FormatDateYMD (the storage form).
QString FormatDateForDisplay(const QString& text);

// The number with exactly `decimals` digits after a point, at least one digit before it and no
// thousands separators (with 0 decimals the text ends with ".").
QString FormatNumberText(double value, int decimals);
// The number FormatNumberText writes, read back: the value rounded to `decimals` places as Format
// rounds it (half away from zero, from its 15 significant digits). For numbers read by the hundred
// thousand, such as the prices of an exchange file.
double RoundedNumber(double value, int decimals);

// The value cut to at most ten decimals by way of its text in the user's locale, then rounded to two
// decimals (half away from zero).
double ToLocaleNumber(double value);

QString GetDecimalSeparator();
QString GetThousandSeparator();
QString GetCurrencySymbol();
QString GetShortDateFormat();
// Any of the locale items above; "" for an item that is not known.
QString GetLocaleValue(int item);

} // namespace quorvel
