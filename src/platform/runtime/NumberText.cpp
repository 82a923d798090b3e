#include "platform/runtime/NumberText.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Locale.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quorvel::runtime {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0xA0) || c == QChar(0x202F);
}

// Consumes `token` at position i when it stands there.
bool take(const QString& text, qsizetype& i, const QString& token)
{
    if (token.isEmpty() || !QStringView(text).mid(i).startsWith(token))
        return false;
    i += token.size();
    return true;
}

void skipBlanks(const QString& text, qsizetype& i)
{
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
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
    const QString& decimal = loc.decimalSeparator;
    const QString& thousands = loc.thousandSeparator;
    const QString& currency = loc.currencySymbol;

    qsizetype i = 0;
    skipBlanks(text, i);
    qsizetype end = text.size();
    while (end > i && isBlank(text.at(end - 1)))
        --end;
    const QString s = text.mid(i, end - i);
    if (s.isEmpty())
        return NumberParse::NotANumber;

    if (s.size() > 2 && s.at(0) == u'&') {
        const QChar kind = s.at(1).toUpper();
        if (kind == u'H' || kind == u'O') {
            bool ok = false;
            try {
                result = radixValue(s.mid(2).toStdString(), kind == u'H' ? 16 : 8, &ok);
            } catch (const Error&) {
                return NumberParse::Overflow;
            }
            return ok ? NumberParse::Ok : NumberParse::NotANumber;
        }
    }

    qsizetype p = 0;
    bool negative = false;
    bool parentheses = false;
    bool signSeen = false;
    bool currencySeen = false;
    // Leading part: "(", a sign, the currency symbol, in any order, each once.
    for (;;) {
        skipBlanks(s, p);
        if (!parentheses && !signSeen && !currencySeen && take(s, p, QStringLiteral("("))) {
            parentheses = true;
        } else if (!signSeen && p < s.size() && (s.at(p) == u'-' || s.at(p) == u'+')) {
            negative = s.at(p) == u'-';
            signSeen = true;
            ++p;
        } else if (!currencySeen && take(s, p, currency)) {
            currencySeen = true;
        } else {
            break;
        }
    }

    std::string ascii;
    bool digits = false;
    bool point = false;
    // Grouping separators stand between groups of three digits only: "1,5" in a locale whose decimal
    // separator is "." is no number (never 15).
    bool grouped = false;
    int groupDigits = 0;
    bool groupsOk = true;
    const auto endOfGroup = [&](bool another) {
        if (grouped ? groupDigits != 3 : (another && groupDigits > 3))
            groupsOk = false;
        grouped = grouped || another;
        groupDigits = 0;
    };
    const auto isAsciiDigit = [&](qsizetype at) {
        return at < s.size() && s.at(at).isDigit() && s.at(at).unicode() < 128;
    };
    while (p < s.size()) {
        const QChar c = s.at(p);
        qsizetype next = p;
        if (isAsciiDigit(p)) {
            ascii.push_back(char(c.unicode()));
            digits = true;
            groupDigits += point ? 0 : 1;
            ++p;
        } else if (!point && take(s, p, decimal)) {
            endOfGroup(false);
            ascii.push_back('.');
            point = true;
        } else if (!point && digits && !thousands.isEmpty() &&
                   (take(s, next, thousands) || (isBlank(thousands.at(0)) && isBlank(c) && ++next)) &&
                   isAsciiDigit(next)) {
            endOfGroup(true);
            p = next;
        } else {
            break;
        }
    }
    if (!point)
        endOfGroup(false);
    if (!digits || !groupsOk)
        return NumberParse::NotANumber;
    if (p < s.size() && QStringLiteral("EeDd").contains(s.at(p))) {
        qsizetype q = p + 1;
        std::string exponent = "e";
        if (q < s.size() && (s.at(q) == u'-' || s.at(q) == u'+'))
            exponent.push_back(char(s.at(q++).unicode()));
        bool expDigits = false;
        while (q < s.size() && s.at(q).isDigit() && s.at(q).unicode() < 128) {
            exponent.push_back(char(s.at(q++).unicode()));
            expDigits = true;
        }
        if (!expDigits)
            return NumberParse::NotANumber;
        ascii += exponent;
        p = q;
    }
    // Trailing part: the currency symbol, a sign, ")".
    for (;;) {
        skipBlanks(s, p);
        if (!currencySeen && take(s, p, currency)) {
            currencySeen = true;
        } else if (!signSeen && p < s.size() && (s.at(p) == u'-' || s.at(p) == u'+')) {
            negative = s.at(p) == u'-';
            signSeen = true;
            ++p;
        } else {
            break;
        }
    }
    if (parentheses) {
        if (signSeen || !take(s, p, QStringLiteral(")")))
            return NumberParse::NotANumber;
        negative = true;
        skipBlanks(s, p);
    }
    if (p != s.size())
        return NumberParse::NotANumber;

    double value = 0;
    const NumberParse read = readAsciiNumber(ascii, value);
    if (read != NumberParse::Ok)
        return read;
    result = value == 0 ? 0.0 : (negative ? -value : value);
    return NumberParse::Ok;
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
