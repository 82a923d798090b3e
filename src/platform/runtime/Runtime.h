#pragma once

// The conversions and string functions of the VB run-time, with its exact results.
// Failures raise runtime::Error with the run-time error number (6 Overflow, 13 Type mismatch,
// 94 Invalid use of Null, 5 Invalid procedure call or argument).
// A QVariant is a database value: an invalid or null QVariant is Null.

#include "platform/runtime/Error.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace quorvel::runtime {

// --- Numbers -------------------------------------------------------------------------------

// The number at the start of the text: blanks, tabs and line feeds are skipped everywhere, "." is
// the only decimal separator, an exponent (E or D) and the prefixes &H and &O are read; reading
// stops at the first character that cannot continue the number; no number gives 0.
double Val(QStringView text);
inline double Val(const QString& text)
{
    return Val(QStringView(text));
}

// True when the value converts to a number: a number, a Boolean, or a text in the user's number
// format (separators, currency symbol, sign or parentheses, exponent, &H). Null, dates and "" are not.
bool IsNumeric(const QVariant& value);

// The value as a Double; a text is read in the user's number format. Null raises 94, a text that is
// no number 13, a number beyond the Double range 6.
double CDbl(const QVariant& value);

// Round half to even to a whole number; outside -32768..32767 (CInt) or the 32-bit range (CLng)
// raises 6. A QVariant is converted as by CDbl first; True is -1.
int CInt(double value);
int CInt(const QVariant& value);
qint32 CLng(double value);
qint32 CLng(const QVariant& value);

// Round half to even to the given number of decimals (0 to 22; otherwise raises 5).
double Round(double value, int decimals = 0);

// The largest whole number not above the value (Int(-2.5) is -3).
double Int(double value);

// --- Numbers kept as text ------------------------------------------------------------------
// A number the program stores as text (a quantity column, a work-table row) or that a file holds is
// written in the point form ("-1234.5": "." before the decimals, no grouping). Older versions wrote
// it with the decimal separator of the desktop they ran on, and a database moves between desktops,
// so it is read the same whatever the user's locale: a single "," or "." among digits is the decimal
// separator ("0,5", "1,500" and "1.5" are 0.5, 1.5 and 1.5), and of "," and "." together the last
// one ("1.234,5" and "1,234.5" are 1234.5). Only a text that is no number so is read in the user's
// form (a currency symbol, parentheses). What the user types goes through CDbl.

// The value as a Double: a number as it is, a text as above. None for Null, "" and a text that is no
// number.
std::optional<double> ReadStoredNumber(const QVariant& value);

// As ReadStoredNumber, raising as CDbl does: Null 94, a text that is no number 13, beyond the Double
// range 6.
double StoredDbl(const QVariant& value);

// True when ReadStoredNumber reads the value as a number.
bool IsStoredNumber(const QVariant& value);

// The point form of a number, with CStr's 15 significant digits: what is stored as text.
QString StoredNumberText(double value);

// --- Text of values ------------------------------------------------------------------------

// A Double as text: up to 15 significant digits, the user's decimal separator, no grouping,
// "E+15" form from 1E15 on and below 1E-4 (1.23456 * 1000 gives "1234.56").
QString CStr(double value);

// Any value as text: Boolean "True"/"False", whole numbers as digits, a Single with up to 7
// significant digits, a date in the user's short date form (with the long time when it has a time
// of day), text as it is. Null raises 94.
QString CStr(const QVariant& value);

// The value as it is; Null raises 94, as a value put into a variable of a fixed type does.
QVariant NotNull(const QVariant& value);

// The value formatted by a format text:
//  - numbers: digit placeholders "0" (always a digit) and "#" (a digit when needed), "." (the
//    user's decimal separator), "," among the integer placeholders (the user's thousands separator),
//    other characters as they stand ("0", "00", ".00", "##0.00", "#,##0", "#########0.");
//    rounded half away from zero on the number's 15 significant digits;
//  - dates: yyyy, yy, m, mm, mmm, mmmm, d, dd, ddd, dddd, h, hh, n, nn, s, ss (m after h is the
//    minute); "/" and ":" are written as they stand ("yyyy/mm/dd", "yyyymmddhhnnss");
//  - the named format "Short Date": the user's short date form.
// Null gives ""; a text that is a number is formatted as one, any other text is returned as it is.
QString Format(double value, const QString& format);
QString Format(const QVariant& value, const QString& format);

// A date and time laid into a Windows date/time pattern (the locale's short date and long time).
QString FormatDatePattern(const QDateTime& value, const QString& pattern);

// --- Dates in the user's short form --------------------------------------------------------
// What CStr, Format "Short Date" and every date box write, and what reads a box's date back: the
// two are one rule, so a date written in any locale reads back as the same date.

// The user's short date pattern with the year widened to four digits where it has one or two: a
// two-digit year cannot be read back to its century.
QString ShortDatePattern();

// The years 0 to 99 of a date typed or read with a short year: 00 to 29 are 20xx, 30 to 99 19xx.
int FullYear(int year);

// The date of a text in the user's short date form: as ShortDatePattern writes it (month and day names
// in the locale's words, any letter case, a short month name with or without its closing point, a
// short year), or as three numbers in the pattern's order joined by one of the pattern's separators,
// or with a four-digit year first joined by "/", "-" or ".". None for any other text and for a day or
// month out of range (never rolled over into another date).
std::optional<QDate> ReadShortDate(const QString& text);

// --- Strings -------------------------------------------------------------------------------

// Trim, LTrim, RTrim remove blanks (spaces) only, not tabs or line breaks.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);
// The part of the text that Trim keeps, without a copy.
QStringView TrimView(QStringView text);

// Left, Right and Mid count from 1 like VB; a length beyond the text takes what there is.
// A negative length, or a start below 1 for Mid, raises 5. Mid without a length takes the rest.
QString Left(const QString& text, int length);
QString Right(const QString& text, int length);
QString Mid(const QString& text, int start, int length = -1);

// The position (from 1) of find in text at or after start, 0 when absent; an empty find gives start
// when start is within the text. A start below 1 raises 5.
int InStr(const QString& text, const QString& find, Qt::CaseSensitivity cs = Qt::CaseSensitive);
int InStr(int start, const QString& text, const QString& find, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// A text of count blanks.
QString Space(int count);

} // namespace quorvel::runtime
