/*
 * Converts values between numbers, dates and text, and cuts and searches strings, raising Error
 * where a rule is broken. A QVariant read as a number goes through readValue, which sorts it by
 * type and hands a text to the reader it was given: parseLocaleNumber for the user's format,
 * readStoredText for stored text. CDbl and StoredDbl raise on a bad outcome through valueOrRaise,
 * while IsNumeric and ReadStoredNumber only report it. In the other direction StoredNumberText
 * writes the point form, and CStr puts the user's decimal separator into it.
 */
#include "platform/runtime/Runtime.h"

#include "platform/runtime/Locale.h"
#include "platform/runtime/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvel::runtime {

namespace {

bool isNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

bool isWholeNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

bool isNumberType(int typeId)
{
    return isWholeNumberType(typeId) || typeId == QMetaType::Double || typeId == QMetaType::Float;
}

double parseAsciiNumber(const std::string& ascii)
{
    double result = 0;
    if (readAsciiNumber(ascii, result) == NumberParse::Overflow)
        throw Error(Error::Overflow);
    return result;
}

double roundToWhole(double value, double low, double high)
{
    // NaN has to be caught here: it compares false with both limits below, so it would pass the
    // range test and reach the callers' integer casts.
    if (!std::isfinite(value))
        throw Error(Error::Overflow);
    const double rounded = std::nearbyint(value); // the default rounding mode: half to even
    // The limits are tested after rounding: for CInt, 32767.4 becomes 32767 and passes, while
    // 32767.5 goes to the even 32768 and raises.
    if (rounded < low || rounded > high)
        throw Error(Error::Overflow);
    return rounded;
}

} // namespace

double Val(QStringView text)
{
    std::string s;
    s.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        // A character beyond ASCII becomes 0x7F, which no test below accepts, so it ends the
        // number. Cut down to its low byte, U+0131 would turn into the digit "1".
        s.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x7f');
    }
    // The prefix must come first, without a sign: "-&H10" goes on to the decimal reading, which
    // finds no digit after the sign and gives 0.
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o'))
        return radixValue(s.substr(2), s[1] == 'H' || s[1] == 'h' ? 16 : 8, nullptr);

    std::string number;
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-')
            number.push_back('-');
        ++i;
    }
    // Set by a digit on either side of the point, so ".5" is a number while "-" and "." give 0.
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        number.push_back(s[i++]);
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        number.push_back(s[i++]);
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            number.push_back(s[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // The exponent is gathered apart and joined only once a digit follows, so "12E+" is still 12.
    // D is written as "e" for the parser: "1D3" becomes "1e3".
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::string exponent = "e";
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+'))
            exponent.push_back(s[j++]);
        if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
                exponent.push_back(s[j++]);
            number += exponent;
        }
    }
    return parseAsciiNumber(number);
}

namespace {

using TextReader = NumberParse (*)(const QString&, double&);

// A value as a number: True is -1, a number is itself, a text is read by readText; Null and any
// other value are no number.
NumberParse readValue(const QVariant& value, TextReader readText, double& result)
{
    if (isNull(value))
        return NumberParse::NotANumber;
    const int type = value.typeId();
    if (type == QMetaType::Bool) {
        result = value.toBool() ? -1.0 : 0.0;
        return NumberParse::Ok;
    }
    if (isNumberType(type)) {
        result = value.toDouble();
        return NumberParse::Ok;
    }
    if (type != QMetaType::QString && type != QMetaType::QByteArray && type != QMetaType::QChar)
        return NumberParse::NotANumber;
    return readText(value.toString(), result);
}

// As readValue, raising: Null 94, no number 13, beyond the Double range 6.
double valueOrRaise(const QVariant& value, TextReader readText)
{
    // Null is tested here too because readValue reports it as NotANumber, which would raise 13 in
    // place of 94.
    if (isNull(value))
        throw Error(Error::InvalidUseOfNull);
    double result = 0;
    switch (readValue(value, readText, result)) {
    case NumberParse::Ok: return result;
    case NumberParse::Overflow: throw Error(Error::Overflow);
    case NumberParse::NotANumber: break;
    }
    throw Error(Error::TypeMismatch);
}

// The point form first, then a decimal comma or digits grouped by either separator, whatever the
// user's own locale; the user's form only for a text that is no number in these forms.
NumberParse readStoredText(const QString& text, double& result)
{
    // Only NotANumber passes the text on to the next reader. An Overflow is final, so a number
    // that is too large is not read again under another rule.
    for (const TextReader read : {parsePointNumber, parseSeparatedNumber}) {
        const NumberParse parse = read(text, result);
        if (parse != NumberParse::NotANumber)
            return parse;
    }
    return parseLocaleNumber(text, result);
}

} // namespace

bool IsNumeric(const QVariant& value)
{
    // The same reader as in CDbl, and an Overflow counts as not numeric, so a value that passes
    // here is one CDbl converts without raising.
    double ignored = 0;
    return readValue(value, parseLocaleNumber, ignored) == NumberParse::Ok;
}

double CDbl(const QVariant& value)
{
    return valueOrRaise(value, parseLocaleNumber);
}

int CInt(double value)
{
    return int(roundToWhole(value, -32768.0, 32767.0));
}

int CInt(const QVariant& value)
{
    return CInt(CDbl(value));
}

qint32 CLng(double value)
{
    // A double holds both 32-bit limits exactly, so the range test is exact and the cast cannot
    // overflow.
    return qint32(
        roundToWhole(value, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max())));
}

qint32 CLng(const QVariant& value)
{
    return CLng(CDbl(value));
}

double Round(double value, int decimals)
{
    if (decimals < 0 || decimals > 22)
        throw Error(Error::InvalidProcedureCall);
    if (!std::isfinite(value))
        return value;
    if (decimals == 0)
        return std::nearbyint(value);
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // From this size on a double has no fraction left to round, so the value is returned
    // untouched; a scaling that overflows to infinity leaves the same way.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) // 2^52: already whole
        return value;
    // Round(0.125, 2) scales to 12.5, which goes to the even 12 and gives 0.12.
    return std::nearbyint(scaled) / scale;
}

double Int(double value)
{
    return std::floor(value);
}

QString CStr(double value)
{
    // The point form has no grouping and at most one ".", so the replacement touches nothing but
    // the decimal separator.
    return StoredNumberText(value).replace(QLatin1Char('.'), locale().decimalSeparator);
}

std::optional<double> ReadStoredNumber(const QVariant& value)
{
    double result = 0;
    // An overflow gives none as well, where StoredDbl raises 6 for it.
    if (readValue(value, readStoredText, result) != NumberParse::Ok)
        return std::nullopt;
    return result;
}

double StoredDbl(const QVariant& value)
{
    return valueOrRaise(value, readStoredText);
}

bool IsStoredNumber(const QVariant& value)
{
    return ReadStoredNumber(value).has_value();
}

QString StoredNumberText(double value)
{
    // Negative zero equals 0 and so loses its sign here; infinities and NaN are written as "0"
    // too.
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    char buffer[64];
    // Fifteen digits drop the noise of binary fractions: 0.1 + 0.2 gives "0.3". The general form
    // turns to an exponent at 1E15, while 1E14 is still written out in full. to_chars adds no
    // terminating zero, so the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer, int(result.ptr - buffer)).replace(QLatin1Char('e'), QLatin1Char('E'));
}

QVariant NotNull(const QVariant& value)
{
    if (isNull(value))
        throw Error(Error::InvalidUseOfNull);
    return value;
}

QString CStr(const QVariant& value)
{
    if (isNull(value))
        throw Error(Error::InvalidUseOfNull);
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: return CStr(value.toDouble());
    // Written from the float itself: widened to a double and given 15 digits, 0.1 would show as
    // 0.100000001490116.
    case QMetaType::Float: {
        char buffer[32];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value.toFloat(), std::chars_format::general, 7);
        QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
        text.replace(QLatin1Char('e'), QLatin1Char('E'));
        return value.toFloat() == 0 ? QStringLiteral("0") : text.replace(QLatin1Char('.'), locale().decimalSeparator);
    }
    case QMetaType::QDate: return FormatDatePattern(QDateTime(value.toDate(), QTime(0, 0)), ShortDatePattern());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        QString text = FormatDatePattern(dt, ShortDatePattern());
        // Midnight is left out, so a QDateTime at 00:00:00 has the same text as its bare date.
        if (dt.time() != QTime(0, 0))
            text += QLatin1Char(' ') + FormatDatePattern(dt, locale().longTimeFormat);
        return text;
    }
    default:
        if (isWholeNumberType(value.typeId()))
            return value.toString();
        return value.toString();
    }
}

QString Trim(const QString& text)
{
    return RTrim(LTrim(text));
}

QString LTrim(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return text.mid(i);
}

QString RTrim(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}

// The view points into the caller's characters, so it must not outlive them.
QStringView TrimView(QStringView text)
{
    while (text.startsWith(u' '))
        text = text.mid(1);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString Left(const QString& text, int length)
{
    // QString::left takes a negative length as the whole text, so it has to be refused before the
    // call.
    if (length < 0)
        throw Error(Error::InvalidProcedureCall);
    return text.left(length);
}

QString Right(const QString& text, int length)
{
    if (length < 0)
        throw Error(Error::InvalidProcedureCall);
    return text.right(length);
}

QString Mid(const QString& text, int start, int length)
{
    if (start < 1 || length < -1)
        throw Error(Error::InvalidProcedureCall);
    // VB positions start at 1 and Qt's at 0: Mid("abcd", 2, 2) reads from index 1 and gives "bc".
    return length == -1 ? text.mid(start - 1) : text.mid(start - 1, length);
}

int InStr(const QString& text, const QString& find, Qt::CaseSensitivity cs)
{
    return InStr(1, text, find, cs);
}

int InStr(int start, const QString& text, const QString& find, Qt::CaseSensitivity cs)
{
    if (start < 1)
        throw Error(Error::InvalidProcedureCall);
    // Tested before the empty find, so an empty find in an empty text gives 0, not 1.
    if (start > text.size())
        return 0;
    if (find.isEmpty())
        return start;
    // indexOf gives -1 when find is absent, so the added 1 yields both the position from 1 and the
    // 0 for absent.
    return int(text.indexOf(find, start - 1, cs)) + 1;
}

QString Space(int count)
{
    if (count < 0)
        throw Error(Error::InvalidProcedureCall);
    return QString(count, QLatin1Char(' '));
}

} // namespace quorvel::runtime
