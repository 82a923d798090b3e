#include "platform/runtime/NumberText.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Locale.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace quorvel::runtime {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0xA0) || c == QChar(0x202F);
}

// A text without its leading and trailing blanks, read from left to right.
class Reader {
public:
    explicit Reader(const QString& text)
    {
        qsizetype first = 0;
        qsizetype end = text.size();
        while (first < end && isBlank(text.at(first)))
            ++first;
        while (end > first && isBlank(text.at(end - 1)))
            --end;
        m_text = text.mid(first, end - first);
    }

    bool empty() const { return m_text.isEmpty(); }
    bool atEnd() const { return m_at >= m_text.size(); }
    QChar current() const { return m_text.at(m_at); }
    bool digitAt(qsizetype at) const
    {
        return at < m_text.size() && m_text.at(at).isDigit() && m_text.at(at).unicode() < 128;
    }
    bool atDigit() const { return digitAt(m_at); }
    bool atSign() const { return !atEnd() && (current() == u'-' || current() == u'+'); }
    bool atOneOf(QLatin1StringView letters) const { return !atEnd() && letters.contains(current()); }
    QStringView rest() const { return QStringView(m_text).mid(m_at); }

    // Consumes the token when it stands here.
    bool take(QStringView token)
    {
        if (token.isEmpty() || !rest().startsWith(token))
            return false;
        m_at += token.size();
        return true;
    }
    // Copies the ASCII digits that stand here; false when none does.
    bool takeDigits(std::string& ascii)
    {
        const qsizetype start = m_at;
        while (atDigit())
            ascii.push_back(char(m_text.at(m_at++).unicode()));
        return m_at > start;
    }
    void skip(qsizetype count = 1) { m_at += count; }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(current()))
            ++m_at;
    }
    qsizetype position() const { return m_at; }
    void moveTo(qsizetype at) { m_at = at; }

private:
    QString m_text;
    qsizetype m_at = 0;
};

// What may stand around the digits of a number in the user's form, each at most once.
struct Affixes {
    bool parentheses = false;
    bool sign = false;
    bool negative = false;
    bool currency = false;

    bool takeSign(Reader& r)
    {
        if (sign || !r.atSign())
            return false;
        negative = r.current() == u'-';
        sign = true;
        r.skip();
        return true;
    }
    bool takeCurrency(Reader& r, const QString& symbol)
    {
        if (currency || !r.take(symbol))
            return false;
        currency = true;
        return true;
    }
};

// "&H" or "&O" and digits of that radix; nothing when the text is not written so.
std::optional<NumberParse> readRadixNumber(const Reader& r, double& result)
{
    const QStringView s = r.rest();
    if (s.size() <= 2 || s.at(0) != u'&')
        return std::nullopt;
    const QChar kind = s.at(1).toUpper();
    if (kind != u'H' && kind != u'O')
        return std::nullopt;
    bool ok = false;
    try {
        result = radixValue(s.mid(2).toString().toStdString(), kind == u'H' ? 16 : 8, &ok);
    } catch (const Error&) {
        return NumberParse::Overflow;
    }
    return ok ? NumberParse::Ok : NumberParse::NotANumber;
}

// The leading part: "(", a sign and the currency symbol, in any order; "(" only first.
void readLeadingPart(Reader& r, const QString& currency, Affixes& affixes)
{
    for (;;) {
        r.skipBlanks();
        if (!affixes.parentheses && !affixes.sign && !affixes.currency && r.take(u"("))
            affixes.parentheses = true;
        else if (!affixes.takeSign(r) && !affixes.takeCurrency(r, currency))
            return;
    }
}

// Grouping separators stand between groups of three digits only: "1,5" in a locale whose decimal
// separator is "." is no number (never 15).
class Grouping {
public:
    void digit() { ++m_digits; }
    // A group ends at a separator (another group follows), at the decimal separator or at the end.
    void endGroup(bool another)
    {
        if (m_grouped ? m_digits != 3 : (another && m_digits > 3))
            m_ok = false;
        m_grouped = m_grouped || another;
        m_digits = 0;
    }
    bool ok() const { return m_ok; }

private:
    bool m_grouped = false;
    int m_digits = 0;
    bool m_ok = true;
};

// A grouping separator with a digit after it; a blank separator stands for any blank.
bool takeGroupSeparator(Reader& r, const QString& thousands)
{
    if (thousands.isEmpty())
        return false;
    const qsizetype start = r.position();
    if (!r.take(thousands)) {
        if (!isBlank(thousands.at(0)) || !isBlank(r.current()))
            return false;
        r.skip();
    }
    if (r.atDigit())
        return true;
    r.moveTo(start);
    return false;
}

// The digits with the user's grouping and decimal separator, copied to ascii in the point form.
// False without a digit or with a misplaced grouping separator.
bool readGroupedDigits(Reader& r, const LocaleValues& loc, std::string& ascii)
{
    Grouping grouping;
    bool digits = false;
    bool point = false;
    while (!r.atEnd()) {
        if (r.atDigit()) {
            ascii.push_back(char(r.current().unicode()));
            r.skip();
            digits = true;
            if (!point)
                grouping.digit();
        } else if (!point && r.take(loc.decimalSeparator)) {
            grouping.endGroup(false);
            ascii.push_back('.');
            point = true;
        } else if (!point && digits && takeGroupSeparator(r, loc.thousandSeparator)) {
            grouping.endGroup(true);
        } else {
            break;
        }
    }
    if (!point)
        grouping.endGroup(false);
    return digits && grouping.ok();
}

// An exponent: one of the letters, a sign, digits; copied to ascii as "e". False for a letter
// without digits after it; true when no letter stands here.
bool readExponent(Reader& r, QLatin1StringView letters, std::string& ascii)
{
    if (!r.atOneOf(letters))
        return true;
    const qsizetype start = r.position();
    std::string exponent = "e";
    r.skip();
    if (r.atSign()) {
        exponent.push_back(char(r.current().unicode()));
        r.skip();
    }
    if (!r.takeDigits(exponent)) {
        r.moveTo(start);
        return false;
    }
    ascii += exponent;
    return true;
}

// The trailing part: the currency symbol and a sign in any order, then ")" when "(" led; false
// when the parentheses do not close or close around a sign.
bool readTrailingPart(Reader& r, const QString& currency, Affixes& affixes)
{
    for (;;) {
        r.skipBlanks();
        if (!affixes.takeCurrency(r, currency) && !affixes.takeSign(r))
            break;
    }
    if (!affixes.parentheses)
        return true;
    if (affixes.sign || !r.take(u")"))
        return false;
    affixes.negative = true;
    r.skipBlanks();
    return true;
}

NumberParse signedResult(const std::string& ascii, bool negative, double& result)
{
    double value = 0;
    const NumberParse read = readAsciiNumber(ascii, value);
    if (read != NumberParse::Ok)
        return read;
    result = value == 0 ? 0.0 : (negative ? -value : value);
    return NumberParse::Ok;
}

} // namespace

double radixValue(const std::string& digits, int radix, bool* ok)
{
    unsigned long long value = 0;
    size_t count = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
        if (value > 0xFFFFFFFFull)
            throw Error(Error::Overflow);
        ++count;
    }
    if (ok)
        *ok = count > 0 && count == digits.size();
    if (value <= 0xFFFF)
        return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

NumberParse parseLocaleNumber(const QString& text, double& result)
{
    const LocaleValues& loc = locale();
    Reader r(text);
    if (r.empty())
        return NumberParse::NotANumber;
    if (const std::optional<NumberParse> radix = readRadixNumber(r, result))
        return *radix;
    Affixes affixes;
    std::string ascii;
    readLeadingPart(r, loc.currencySymbol, affixes);
    if (!readGroupedDigits(r, loc, ascii) || !readExponent(r, QLatin1StringView("EeDd"), ascii) ||
        !readTrailingPart(r, loc.currencySymbol, affixes) || !r.atEnd())
        return NumberParse::NotANumber;
    return signedResult(ascii, affixes.negative, result);
}

NumberParse parsePointNumber(const QString& text, double& result)
{
    Reader r(text);
    Affixes affixes;
    affixes.takeSign(r);
    std::string ascii = "0"; // ".5" reads as "0.5"
    bool digits = r.takeDigits(ascii);
    if (r.take(u".")) {
        ascii.push_back('.');
        digits = r.takeDigits(ascii) || digits;
    }
    if (!digits || !readExponent(r, QLatin1StringView("eE"), ascii) || !r.atEnd())
        return NumberParse::NotANumber;
    return signedResult(ascii, affixes.negative, result);
}

NumberParse parseSeparatedNumber(const QString& text, double& result)
{
    Reader r(text);
    Affixes affixes;
    affixes.takeSign(r);
    std::string digits;       // every digit, in order
    QList<qsizetype> runs{0}; // the number of digits before, between and after the separators
    QString separators;
    while (!r.atEnd()) {
        if (r.atDigit()) {
            digits.push_back(char(r.current().unicode()));
            ++runs.last();
        } else if (r.current() == u',' || r.current() == u'.') {
            separators.append(r.current());
            runs.append(0);
        } else {
            break;
        }
        r.skip();
    }
    if (separators.isEmpty())
        return NumberParse::NotANumber;
    // The last separator is the decimal one when it stands once; one kind standing more than once
    // groups a whole number.
    const QChar last = separators.back();
    const bool decimal = separators.count(last) == 1;
    if (!decimal && separators.count(last) != separators.size())
        return NumberParse::NotANumber;
    const qsizetype groups = decimal ? separators.size() - 1 : separators.size();
    if (runs.first() == 0 || (decimal && runs.last() == 0))
        return NumberParse::NotANumber;
    if (groups > 0) {
        if (runs.first() > 3)
            return NumberParse::NotANumber;
        for (qsizetype i = 1; i <= groups; ++i)
            if (runs.at(i) != 3)
                return NumberParse::NotANumber;
    }
    std::string ascii = digits;
    if (decimal)
        ascii.insert(ascii.size() - size_t(runs.last()), 1, '.');
    if (!readExponent(r, QLatin1StringView("eE"), ascii) || !r.atEnd())
        return NumberParse::NotANumber;
    return signedResult(ascii, affixes.negative, result);
}

NumberParse readAsciiNumber(const std::string& ascii, double& result)
{
    double value = 0;
    const auto [last, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large is an overflow; too small reads as 0.
        const size_t e = ascii.find_first_of("eE");
        const std::string mantissa = ascii.substr(0, e);
        const int exponent = e == std::string::npos ? 0 : std::atoi(ascii.c_str() + e + 1);
        const size_t first = mantissa.find_first_of("123456789");
        const size_t point = std::min(mantissa.find('.'), mantissa.size());
        const long magnitude = long(point) - long(first) + exponent;
        if (first != std::string::npos && magnitude > 0)
            return NumberParse::Overflow;
        result = 0;
        return NumberParse::Ok;
    }
    if (ec != std::errc() || last != ascii.data() + ascii.size())
        return NumberParse::NotANumber;
    result = value == 0 ? 0.0 : value;
    return NumberParse::Ok;
}

DecimalDigits decimalDigits(double value)
{
    DecimalDigits number;
    number.negative = value < 0;
    if (value == 0 || !std::isfinite(value))
        return number;
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits.push_back(text[i]);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    number.digits = digits;
    number.pointPosition = std::atoi(text.c_str() + e + 1) + 1;
    return number;
}

void roundDecimals(DecimalDigits& number, int decimals)
{
    const int keep = number.pointPosition + decimals; // digits that stay
    if (keep >= int(number.digits.size()))
        return;
    if (keep < 0) {
        number.digits.clear();
        return;
    }
    const bool up = number.digits[size_t(keep)] >= '5';
    number.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && number.digits[size_t(i)] == '9')
            number.digits[size_t(i--)] = '0';
        if (i >= 0) {
            ++number.digits[size_t(i)];
        } else {
            number.digits.insert(number.digits.begin(), '1');
            ++number.pointPosition;
        }
    }
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
}

} // namespace quorvel::runtime
