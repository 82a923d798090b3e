#pragma once

// Reading and writing the digits of numbers, shared by the conversions and Format.

#include <QString>
#include <string>

namespace quorvel::runtime {

enum class NumberParse { Ok, NotANumber, Overflow };

// A text in the user's number format as CDbl and IsNumeric read it.
NumberParse parseLocaleNumber(const QString& text, double& result);

// A number in the point form: [blanks][sign]digits[.digits][(e|E)[sign]digits][blanks], or with
// digits after the point only; the way numbers are kept as text and written in files.
NumberParse parsePointNumber(const QString& text, double& result);

// A number written with "," or "." between its whole part and its decimals, whichever the desktop
// that wrote it used: [blanks][sign]digits[(e|E)[sign]digits][blanks] with separators among the
// digits. A separator that stands once and last, with digits on both sides, is the decimal separator
// ("0,5", "1,500" and "1.5" are 0.5, 1.5 and 1.5); separators of the other kind before it, or of one
// kind only standing more than once, group the whole part by three ("1.234,5" and "1,234.5" are
// 1234.5, "1.234.567" is 1234567). Any other text is no number here.
NumberParse parseSeparatedNumber(const QString& text, double& result);

// A number written as [-]digits[.digits][e[+-]digits].
NumberParse readAsciiNumber(const std::string& ascii, double& result);

// The value of the leading digits of the given radix (16 or 8) as VB reads &H and &O: up to
// 16 bits is a signed 16-bit number, up to 32 bits a signed 32-bit number, more raises 6.
// With ok given, every character must be a digit and there must be one: *ok tells whether so.
double radixValue(const std::string& digits, int radix, bool* ok);

// The decimal digits of a number, rounded to 15 significant digits:
// value = 0.<digits> * 10^pointPosition, digits without leading zeros ("" for 0).
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int pointPosition = 0;
};
DecimalDigits decimalDigits(double value);

// Rounds half away from zero so that at most `decimals` digits follow the point.
void roundDecimals(DecimalDigits& number, int decimals);

} // namespace quorvel::runtime
