/*
 * Checks the runtime's conversions between text, numbers and dates, and its string functions,
 * mostly by tables of inputs with the result each must give. A ScopedLocale puts one of two fixed
 * sets of separators and patterns in force, so results don't hang on the machine's own settings.
 * Failing calls run inside a lambda given to errorNumberOf, and the number it returns is compared
 * with the expected Error. CStr, CDbl and Format are held to the locale in force, while Val and
 * the stored-number functions must give the same under a point and a comma locale.
 */
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Locale.h"
#include "support/ErrorNumber.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorvel::runtime;
using quorvel::test::errorNumberOf;
using quorvel::test::ScopedLocale;

namespace {

// The order is decimal separator, thousands separator, short date pattern, time pattern, currency
// symbol. In these patterns M is the month and tt the AM/PM mark, unlike the format strings given
// to Format.
const LocaleValues english{QStringLiteral("."), QStringLiteral(","), QStringLiteral("M/d/yyyy"),
                           QStringLiteral("h:mm:ss tt"), QStringLiteral("$")};
// Point and comma swap roles against the English set, so a function that reads the wrong locale
// gives a different number or none, instead of passing by luck.
const LocaleValues german{QStringLiteral(","), QStringLiteral("."), QStringLiteral("dd.MM.yyyy"),
                          QStringLiteral("HH:mm:ss"), QStringLiteral("€")};

} // namespace

TEST(Val, ReadsTheLeadingNumberWithAPointOnly)
{
    // Reading stops at the first character that can't continue the number, but blanks between
    // digits are skipped: "1 2 3" is 123. D is an exponent mark like e, so "2D2" is 2 * 100, and
    // an exponent without digits is dropped. Hexadecimal of up to 16 bits is signed: &HFFFF is
    // 65535 - 65536 = -1, while &H10000 needs a 17th bit and stays 65536.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},          {"abc", 0},     {"12", 12},   {"  12.5kg", 12.5},   {"12,50", 12},  {"1 2 3", 123},
        {"\t-4.5", -4.5}, {"+7", 7},      {".5", 0.5},  {"-.25x", -0.25},     {"1e3", 1000},  {"2D2", 200},
        {"1e", 1},        {"1.2.3", 1.2}, {"--5", 0},   {"&HFF", 255},        {"&HFFFF", -1}, {"&H10000", 65536},
        {"&o17", 15},     {"&H", 0},      {"0030", 30}, {"1086.5;x", 1086.5}, {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
    // Too large for a double is an error, not infinity; too small, as 1e-400 in the table, is
    // quietly 0.
    EXPECT_EQ(errorNumberOf([] { Val(QStringLiteral("1e400")); }), Error::Overflow);
}

TEST(Val, IgnoresTheLocale)
{
    ScopedLocale de(german);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("1.5")), 1.5);
    // The comma ends the number even where it is the decimal separator, so text in the user's own
    // form loses its decimals here; CDbl is the one that reads it by the locale.
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("1,5")), 1.0);
}

TEST(CStr, WritesUpTo15SignificantDigitsWithTheLocaleSeparator)
{
    ScopedLocale en(english);
    // Rounding to 15 digits hides binary noise: 0.1 + 0.2 is held as 0.30000000000000004 and shows
    // as 0.3. Fifteen digits before the point are still written out, a sixteenth brings the
    // exponent form; at the small end 0.0001 is plain and 0.00001 is not. Negative zero loses its
    // sign.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1.23456 * 1000, "1234.56"},
        {0.1 + 0.2, "0.3"},
        {-2.5, "-2.5"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {1234567890123456, "1.23456789012346E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1234567.0, "1234567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStr(c.value), QString::fromUtf8(c.expected)) << c.expected;

    // Takes over from the English locale, which is still in scope; the two are destroyed in
    // reverse order, this one first.
    ScopedLocale de(german);
    EXPECT_EQ(CStr(1.23456 * 1000), QStringLiteral("1234,56"));
    // No thousands separators are written: grouping comes from a Format pattern.
    EXPECT_EQ(CStr(1234567.0), QStringLiteral("1234567"));
}

TEST(CStr, ConvertsDatabaseValues)
{
    ScopedLocale de(german);
    // The words for booleans stay English in each locale.
    EXPECT_EQ(CStr(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(CStr(QVariant(false)), QStringLiteral("False"));
    EXPECT_EQ(CStr(QVariant(qint64(42))), QStringLiteral("42"));
    EXPECT_EQ(CStr(QVariant(2.5)), QStringLiteral("2,5"));
    // A float has to be written at its own precision: widened to double, 0.1f is 0.10000000149...,
    // which 15 digits would show.
    EXPECT_EQ(CStr(QVariant(0.1f)), QStringLiteral("0,1"));
    EXPECT_EQ(CStr(QVariant(QStringLiteral("x "))), QStringLiteral("x "));
    EXPECT_EQ(CStr(QVariant(QDate(2024, 1, 5))), QStringLiteral("05.01.2024"));
    // A time of exactly midnight is left out, so the text is the same as that of a plain date.
    EXPECT_EQ(CStr(QVariant(QDateTime(QDate(2024, 1, 5), QTime(0, 0)))), QStringLiteral("05.01.2024"));
    EXPECT_EQ(CStr(QVariant(QDateTime(QDate(2024, 1, 5), QTime(14, 3, 9)))), QStringLiteral("05.01.2024 14:03:09"));
    // Null has no text, not even an empty one, so a caller must test for it first; Format gives an
    // empty string instead.
    EXPECT_EQ(errorNumberOf([] { CStr(QVariant()); }), Error::InvalidUseOfNull);
}

TEST(IsNumeric, FollowsTheLocale)
{
    // The value column counts only where numeric is true. A text may carry one sign, in front,
    // behind or as parentheses, so "(3)" is -3 but "(-3)" is refused. Grouping may go with an
    // exponent: "1,234e2" is 1234 * 100. Blanks around the number are ignored.
    const struct {
        const LocaleValues* locale;
        const char* text;
        bool numeric;
        double value;
    } cases[] = {
        {&english, "12", true, 12},         {&english, " 12.5 ", true, 12.5}, {&english, "1,234.5", true, 1234.5},
        {&english, "12,50", false, 0}, // separators only between groups of three digits
        {&english, "1,5", false, 0},        {&english, "1,234,567", true, 1234567}, {&english, "1234,567", false, 0},
        {&english, "1,2345", false, 0},     {&english, "1,,234", false, 0},  {&english, "1,234,", false, 0},
        {&english, "1,234e2", true, 123400}, {&german, "1.5", false, 0},     {&german, "12.345.678,9", true, 12345678.9},
        {&english, "-3", true, -3},         {&english, "3-", true, -3},       {&english, "(3)", true, -3},
        {&english, "$5", true, 5},          {&english, "-$5.5", true, -5.5},  {&english, "1e3", true, 1000},
        {&english, "&H1F", true, 31},       {&english, ".5", true, 0.5},      {&english, "5.", true, 5},
        {&english, "", false, 0},           {&english, "  ", false, 0},       {&english, ".", false, 0},
        {&english, "-", false, 0},          {&english, "1.2.3", false, 0},    {&english, "12a", false, 0},
        {&english, "1e", false, 0},         {&english, ",5", false, 0},       {&english, "&HZ", false, 0},
        {&english, "--3", false, 0},        {&english, "(-3)", false, 0},     {&german, "12,5", true, 12.5},
        {&german, "1.234,5", true, 1234.5}, {&german, "5 €", true, 5},
        {&german, "1,2,3", false, 0},
    };
    for (const auto& c : cases) {
        ScopedLocale scoped(*c.locale);
        const QVariant text(QString::fromUtf8(c.text));
        EXPECT_EQ(IsNumeric(text), c.numeric) << c.text;
        // The two functions must agree: what IsNumeric accepts CDbl reads, and what it refuses
        // raises TypeMismatch. Code that asks IsNumeric before converting relies on this.
        if (c.numeric)
            EXPECT_DOUBLE_EQ(CDbl(text), c.value) << c.text;
        else
            EXPECT_EQ(errorNumberOf([&] { CDbl(text); }), Error::TypeMismatch) << c.text;
    }
}

TEST(IsNumeric, OfOtherValues)
{
    EXPECT_TRUE(IsNumeric(QVariant(0)));
    EXPECT_TRUE(IsNumeric(QVariant(2.5)));
    EXPECT_TRUE(IsNumeric(QVariant(true)));
    EXPECT_FALSE(IsNumeric(QVariant()));
    EXPECT_FALSE(IsNumeric(QVariant(QDate(2024, 1, 5))));
    // Null has an error of its own, apart from the TypeMismatch of a text that is no number.
    EXPECT_EQ(errorNumberOf([] { CDbl(QVariant()); }), Error::InvalidUseOfNull);
    EXPECT_EQ(errorNumberOf([] { CDbl(QVariant(QStringLiteral("1e400"))); }), Error::Overflow);
    EXPECT_DOUBLE_EQ(CDbl(QVariant(QStringLiteral("1e-400"))), 0);
    // True is -1 as a number, not 1, and the integer conversions below give the same.
    EXPECT_DOUBLE_EQ(CDbl(QVariant(true)), -1);
}

TEST(Rounding, IsHalfToEvenWithOverflow)
{
    // A tie goes to the even neighbour, and the 16-bit range is checked after rounding. So 32767.4
    // fits as 32767, but 32767.5 becomes 32768 and overflows; -32768.5 becomes -32768 and fits,
    // while -32768.6 becomes -32769 and doesn't.
    const struct {
        double value;
        int expected; // 0x7fffffff: overflow for CInt
    } cintCases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {32767, 32767},
        {32767.4, 32767},
        {32767.5, 0x7fffffff},
        {-32768.5, -32768},
        {-32768.6, 0x7fffffff},
        {40000, 0x7fffffff},
    };
    for (const auto& c : cintCases) {
        // The mark lies outside the range of CInt, so it can't be mistaken for a real result.
        if (c.expected == 0x7fffffff)
            EXPECT_EQ(errorNumberOf([&] { CInt(c.value); }), Error::Overflow) << c.value;
        else
            EXPECT_EQ(CInt(c.value), c.expected) << c.value;
    }
    // The same rule at 32 bits: 2147483647.5 lies between an odd and an even number, goes up to
    // 2147483648 and overflows.
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_EQ(CLng(-2147483648.5), std::numeric_limits<qint32>::min());
    EXPECT_EQ(CLng(40000.5), 40000);
    EXPECT_EQ(errorNumberOf([] { CLng(2147483647.5); }), Error::Overflow);
    // NaN compares false with both limits, so a check that merely asks whether a value is too big
    // or too small would let it through.
    EXPECT_EQ(errorNumberOf([] { CLng(std::nan("")); }), Error::Overflow);

    ScopedLocale de(german);
    // Text is first read by the locale and then rounded like any double: "2,5" is 2.5, a tie that
    // goes to 2, and "3,5" goes to 4.
    EXPECT_EQ(CInt(QVariant(QStringLiteral("2,5"))), 2);
    EXPECT_EQ(CLng(QVariant(QStringLiteral("3,5"))), 4);
    EXPECT_EQ(CInt(QVariant(true)), -1);
    EXPECT_EQ(errorNumberOf([] { CInt(QVariant(QStringLiteral("x"))); }), Error::TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { CLng(QVariant()); }), Error::InvalidUseOfNull);
}

TEST(Rounding, RoundAndInt)
{
    // Ties go to even at the last kept decimal. 0.125 and 0.375 are exact in binary, so they are
    // true ties: 0.12 keeps its even 2, and 0.37 moves up to 0.38.
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-2.5, 0, -2},
        {0.125, 2, 0.12},
        {0.375, 2, 0.38},
        {2.345678, 2, 2.35},
        {1234.5678, 3, 1234.568},
        {7, 2, 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Round(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
    EXPECT_EQ(errorNumberOf([] { Round(1, -1); }), Error::InvalidProcedureCall);

    EXPECT_EQ(Int(2.7), 2);
    // Int goes down to the next whole number, not towards zero.
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Int(-2.0), -2);
}

TEST(Format, Numbers)
{
    // The pattern is written with point and comma in any locale; the output gets the locale's
    // separators. A 0 forces a digit and a # does not, so 0 in ".00" has nothing before the point.
    // Rounding goes by the decimal digits: 2.675 is held slightly below that value, yet must give
    // 2.68. It comes before grouping, so 999.999 becomes 1000 and then "1,000". The point inside
    // quotes is plain text and stays a point in German.
    const struct {
        double value;
        const char* format;
        const char* english;
        const char* german;
    } cases[] = {
        {7, "0", "7", "7"},
        {2.5, "0", "3", "3"}, // half away from zero, unlike CInt
        {-2.5, "0", "-3", "-3"},
        {7, "00", "07", "07"},
        {7, "000", "007", "007"},
        {42, "000", "042", "042"},
        {1234, "000", "1234", "1234"},
        {0, ".00", ".00", ",00"},
        {0.5, ".00", ".50", ",50"},
        {12.345, ".00", "12.35", "12,35"},
        {1234.5, ".00", "1234.50", "1234,50"},
        {0.25, "##0.00", "0.25", "0,25"},
        {1.5, "##0.00", "1.50", "1,50"},
        {12345.678, "##0.00", "12345.68", "12345,68"},
        {1234.5, "#########0.00", "1234.50", "1234,50"},
        {5, "#########0.", "5.", "5,"},
        {-0.456, "#########0.0", "-0.5", "-0,5"},
        {2.675, "0.00", "2.68", "2,68"},
        {1.005, "0.00", "1.01", "1,01"},
        {1234567.891, "#,##0.00", "1,234,567.89", "1.234.567,89"},
        {999.999, "#,##0", "1,000", "1.000"},
        {12, "#,##0", "12", "12"},
        {0.0001234, "0.000000", "0.000123", "0,000123"},
        {5, "0.0 kg", "5.0 kg", "5,0 kg"},
        {5, "\"No. \"0", "No. 5", "No. 5"},
        {2.345678, "0.0000000000", "2.3456780000", "2,3456780000"},
        {1e20, "0", "100000000000000000000", "100000000000000000000"},
    };
    for (const auto& c : cases) {
        {
            // The inner block ends the English locale before the German one starts.
            ScopedLocale en(english);
            EXPECT_EQ(Format(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.english))
                << c.value << " " << c.format;
        }
        ScopedLocale de(german);
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.german))
            << c.value << " " << c.format;
    }
}

TEST(Format, Dates)
{
    ScopedLocale de(german);
    const QDateTime when(QDate(2024, 1, 5), QTime(9, 3, 7));
    // mm is the month, but minutes after hh; nn is minutes. Letters match in either case, and
    // slashes, dashes and colons are copied as they stand, even where the locale's own date uses
    // points. "Short Date" is a name, not a pattern, and takes the locale's.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"yyyy/mm/dd", "2024/01/05"}, {"YYYY/MM/DD", "2024/01/05"}, {"yyyymmddhhnnss", "20240105090307"},
        {"dd-mm-yy", "05-01-24"},     {"d/m/yyyy", "5/1/2024"},     {"hh:mm:ss", "09:03:07"},
        {"Short Date", "05.01.2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(QVariant(when), QString::fromUtf8(c.format)), QString::fromUtf8(c.expected)) << c.format;
    // The year is padded to four digits, so texts in this form sort in date order.
    EXPECT_EQ(Format(QVariant(QDate(987, 12, 31)), QStringLiteral("yyyy/mm/dd")), QStringLiteral("0987/12/31"));

    ScopedLocale en(english);
    EXPECT_EQ(Format(QVariant(QDate(2024, 1, 5)), QStringLiteral("Short Date")), QStringLiteral("1/5/2024"));
    // The time pattern brings the 12-hour clock: hour 14 is written as 2 without padding, and tt
    // as PM.
    EXPECT_EQ(CStr(QVariant(QDateTime(QDate(2024, 1, 5), QTime(14, 3, 9)))), QStringLiteral("1/5/2024 2:03:09 PM"));
}

TEST(Format, OtherValues)
{
    ScopedLocale de(german);
    EXPECT_EQ(Format(QVariant(), QStringLiteral("0.00")), QString());
    // A text that is a number in the locale is read first and then formatted; one that isn't, as
    // in the next check, comes back unchanged.
    EXPECT_EQ(Format(QVariant(QStringLiteral("12,5")), QStringLiteral(".00")), QStringLiteral("12,50"));
    EXPECT_EQ(Format(QVariant(QStringLiteral("abc")), QStringLiteral(".00")), QStringLiteral("abc"));
    EXPECT_EQ(Format(QVariant(7), QStringLiteral("000")), QStringLiteral("007"));
}

TEST(Strings, TrimLeftRightMidInStr)
{
    // Spaces alone are cut. The tab stops the cut from the right, so it stays along with the space
    // before it.
    EXPECT_EQ(Trim(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
    EXPECT_EQ(LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
    // TrimView has to match Trim also where nothing is left, and for a null string.
    for (const QString& text : {QStringLiteral("  a b \t "), QStringLiteral("   "), QString()})
        EXPECT_EQ(TrimView(text), Trim(text)) << text.toStdString();
    EXPECT_EQ(Left(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    EXPECT_EQ(Right(QStringLiteral("abc"), 2), QStringLiteral("bc"));
    // Positions count from 1. A start beyond the end gives an empty string, while 0 is an error.
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), 4), QStringLiteral("def"));
    EXPECT_EQ(Mid(QStringLiteral("abc"), 7), QString());
    EXPECT_EQ(InStr(QStringLiteral("a;b;c"), QStringLiteral(";")), 2);
    // The result counts from the beginning of the text, not from the start position; 0 means not
    // found.
    EXPECT_EQ(InStr(3, QStringLiteral("a;b;c"), QStringLiteral(";")), 4);
    EXPECT_EQ(InStr(QStringLiteral("abc"), QStringLiteral("B")), 0);
    EXPECT_EQ(InStr(1, QStringLiteral("abc"), QStringLiteral("B"), Qt::CaseInsensitive), 2);
    // An empty search text is found right at the start position, unless that lies beyond the text,
    // as 4 does in "abc".
    EXPECT_EQ(InStr(2, QStringLiteral("abc"), QString()), 2);
    EXPECT_EQ(InStr(4, QStringLiteral("abc"), QString()), 0);
    EXPECT_EQ(Space(3), QStringLiteral("   "));
    EXPECT_EQ(errorNumberOf([] { Mid(QStringLiteral("abc"), 0); }), Error::InvalidProcedureCall);
    EXPECT_EQ(errorNumberOf([] { Left(QStringLiteral("abc"), -1); }), Error::InvalidProcedureCall);
}

TEST(StoredNumbers, ReadTheSameOnEveryDesktop)
{
    // A lone separator is the decimal one, whichever it is, so "1,500" is 1.5 and not 1500. One
    // that repeats separates groups: "1,234,567" is a whole number. Where both kinds occur the
    // last is the decimal separator, so "1.234,5" and "1,234.5" are equal. Groups must have three
    // digits, which rules out "1,2.5" and "1.234.5".
    const struct {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"0.5", true, 0.5},
        {"0,5", true, 0.5},
        {"-0,5", true, -0.5},
        {"1,5", true, 1.5},
        {"1,500", true, 1.5},
        {"1.500", true, 1.5},
        {"11.275", true, 11.275},
        {"11,275", true, 11.275},
        {"1234.5", true, 1234.5},
        {"1234,5", true, 1234.5},
        {"1.234,5", true, 1234.5},
        {"1,234.5", true, 1234.5},
        {"-1.234.567,25", true, -1234567.25},
        {"1,234,567.25", true, 1234567.25},
        {"1.234.567", true, 1234567},
        {"1,234,567", true, 1234567},
        {" -3 ", true, -3},
        {"+2", true, 2},
        {".5", true, 0.5},
        {"-.5", true, -0.5},
        {"5.", true, 5},
        {"1E3", true, 1000},
        {"1.5e-2", true, 0.015},
        {"1,5E3", true, 1500},
        {"3.00", true, 3},
        {"", false, 0},
        {"abc", false, 0},
        {".", false, 0},
        {",", false, 0},
        {"1e", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"0x10", false, 0},
        {"1.2.3", false, 0},
        {"1,2,3", false, 0},
        {"12,345,6", false, 0},
        {"1,2.5", false, 0},
        {"1.234,5,6", false, 0},
        {"1.234.5", false, 0},
        {"1,5 kg", false, 0},
    };
    // The same table runs under both locales with the same expected values, since a stored text
    // may have been written under another one.
    for (const LocaleValues* locale : {&english, &german}) {
        ScopedLocale scoped(*locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (locale == &german ? " de" : " en"));
            const QVariant text(QString::fromUtf8(c.text));
            const std::optional<double> read = ReadStoredNumber(text);
            EXPECT_EQ(read.has_value(), c.number);
            EXPECT_EQ(IsStoredNumber(text), c.number);
            if (c.number) {
                EXPECT_DOUBLE_EQ(*read, c.value);
                EXPECT_DOUBLE_EQ(StoredDbl(text), c.value);
            } else {
                EXPECT_EQ(errorNumberOf([&] { StoredDbl(text); }), Error::TypeMismatch);
            }
        }
    }
    // What is a number in the user's form only still reads so: a currency symbol, parentheses.
    {
        ScopedLocale scoped(german);
        // The fallback to the user's form depends on the locale, unlike the table above.
        // value_or(0) turns a refused text into 0, which fails the comparison.
        EXPECT_EQ(ReadStoredNumber(QStringLiteral("1,5 €")).value_or(0), 1.5);
        EXPECT_EQ(ReadStoredNumber(QStringLiteral("(1,5)")).value_or(0), -1.5);
    }
    {
        ScopedLocale scoped(english);
        EXPECT_EQ(ReadStoredNumber(QStringLiteral("$1.5")).value_or(0), 1.5);
    }
    ScopedLocale scoped(german);
    // ReadStoredNumber reports null as no value, where StoredDbl raises an error.
    EXPECT_FALSE(ReadStoredNumber(QVariant()).has_value());
    EXPECT_EQ(errorNumberOf([] { StoredDbl(QVariant()); }), Error::InvalidUseOfNull);
    EXPECT_EQ(errorNumberOf([] { StoredDbl(QVariant(QStringLiteral("1e400"))); }), Error::Overflow);
    // The comma form must reach the same overflow check, and not end as a text that is no number.
    EXPECT_EQ(errorNumberOf([] { StoredDbl(QVariant(QStringLiteral("1,5e400"))); }), Error::Overflow);
    EXPECT_DOUBLE_EQ(StoredDbl(QVariant(2.5)), 2.5);
    EXPECT_DOUBLE_EQ(StoredDbl(QVariant(7)), 7);
}

TEST(StoredNumbers, AreWrittenInThePointFormInEveryLocale)
{
    for (const LocaleValues* locale : {&english, &german}) {
        ScopedLocale scoped(*locale);
        EXPECT_EQ(StoredNumberText(0.5), QStringLiteral("0.5"));
        EXPECT_EQ(StoredNumberText(-1234.5), QStringLiteral("-1234.5"));
        EXPECT_EQ(StoredNumberText(3), QStringLiteral("3"));
        EXPECT_EQ(StoredNumberText(0.1 + 0.2), QStringLiteral("0.3"));
        EXPECT_EQ(StoredNumberText(1e20), QStringLiteral("1E+20"));
        // What is written must read back as the same number. 1e-7 takes the exponent form on the
        // way, and 123456789.125 has 12 digits, within the 15 that are kept.
        for (const double value : {0.5, 11.275, 1234.5, 1e-7, 123456789.125})
            EXPECT_DOUBLE_EQ(StoredDbl(QVariant(StoredNumberText(value))), value);
    }
    ScopedLocale scoped(german);
    // CStr keeps the comma for the same value, so it is no substitute for StoredNumberText where
    // the point form is needed.
    EXPECT_EQ(CStr(1234.5), QStringLiteral("1234,5"));
}
