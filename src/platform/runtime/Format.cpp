/*
 * Turns numbers and dates into text by VB-style format strings. The variant Format chooses the
 * path by the type it holds: dates go to formatDate, numbers and numeric strings to formatNumber,
 * and other values come back as plain or empty text. formatNumber lays out the digits from
 * decimalDigits and roundDecimals with the separators of locale(). formatDate reads Format's own
 * codes and hands short dates to FormatDatePattern, which reads the Windows letters, where case
 * matters. Month and day names come from the default QLocale, so setLocaleOverride does not change
 * them.
 */
#include "platform/runtime/Locale.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/Runtime.h"

#include <QLocale>

namespace quorvel::runtime {

namespace {

// Quoted text ("...") and a character after a backslash are literals of a format: takes the one at
// position i into `literal` and moves i to its last character.
bool takeLiteral(const QString& format, qsizetype& i, QString& literal)
{
    const QChar c = format.at(i);
    if (c == u'"') {
        // An unclosed quote takes the rest of the format. The position then equals the size, which
        // ends the caller's loop after its own increment.
        const qsizetype close = format.indexOf(u'"', i + 1);
        const qsizetype stop = close < 0 ? format.size() : close;
        literal = format.mid(i + 1, stop - i - 1);
        i = stop;
        return true;
    }
    if (c == u'\\' && i + 1 < format.size()) {
        literal = format.at(++i);
        return true;
    }
    return false;
}

bool isNumberPlaceholder(QChar c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// The format split into literal text before the digit placeholders, the placeholders, and after.
struct NumberFormat {
    QString prefix;
    QString pattern;
    QString suffix;
};

// Only one run becomes the pattern. In "0-0" the first 0 is the pattern and "-0" is plain suffix
// text; a lone point or comma before the pattern is prefix text.
NumberFormat splitNumberFormat(const QString& format)
{
    NumberFormat parts;
    for (qsizetype i = 0; i < format.size(); ++i) {
        QString literal;
        if (!takeLiteral(format, i, literal)) {
            qsizetype end = i;
            while (end < format.size() && isNumberPlaceholder(format.at(end)))
                ++end;
            literal = end > i ? format.mid(i, end - i) : QString(format.at(i));
            // When no placeholder stands here, end - 1 is i - 1; the max keeps i in place, since
            // stepping back would read the same character forever.
            i = std::max(i, end - 1);
            // A run of placeholders is the pattern when it is the first to hold a digit placeholder.
            if (parts.pattern.isEmpty() && (literal.contains(u'0') || literal.contains(u'#'))) {
                parts.pattern = literal;
                continue;
            }
        }
        (parts.pattern.isEmpty() ? parts.prefix : parts.suffix) += literal;
    }
    return parts;
}

QString formatNumber(double value, const QString& format)
{
    const NumberFormat parts = splitNumberFormat(format);
    // Without a digit placeholder the value's digits are not shown, only its minus sign and the
    // literal text.
    if (parts.pattern.isEmpty())
        return (value < 0 ? QStringLiteral("-") : QString()) + parts.prefix + parts.suffix;

    const qsizetype point = parts.pattern.indexOf(u'.');
    const QString intPattern = point < 0 ? parts.pattern : parts.pattern.left(point);
    const QString fracPattern = point < 0 ? QString() : parts.pattern.mid(point + 1);
    // Each placeholder from the first 0 on demands a digit, commas aside: "#,##0" needs one,
    // "0,000" needs four.
    const qsizetype firstZero = intPattern.indexOf(u'0');
    int minIntDigits = 0;
    if (firstZero >= 0)
        for (qsizetype i = firstZero; i < intPattern.size(); ++i)
            minIntDigits += intPattern.at(i) != u',';
    const bool grouping = intPattern.contains(u',');
    const int minFrac = int(fracPattern.count(u'0'));
    const int maxFrac = int(fracPattern.count(u'0') + fracPattern.count(u'#'));

    // Rounding comes before the split into whole and decimal digits because a carry can move the
    // point: 9.995 at two decimals becomes digits "1" with pointPosition 2, which is 10.
    DecimalDigits number = decimalDigits(value);
    roundDecimals(number, maxFrac);

    std::string intDigits;
    std::string fracDigits;
    const int n = int(number.digits.size());
    // Digits before pointPosition are whole ones, and missing ones are zeros: 1200 is kept as "12"
    // with pointPosition 4 and gives "1200".
    for (int i = 0; i < std::max(n, number.pointPosition); ++i) {
        const char d = i < n ? number.digits[size_t(i)] : '0';
        (i < number.pointPosition ? intDigits : fracDigits).push_back(d);
    }
    // A negative pointPosition counts the zeros right after the point: 0.05 is "5" with -1 and
    // gives the decimals "05".
    if (number.pointPosition < 0)
        fracDigits.insert(0, size_t(-number.pointPosition), '0');
    if (int(intDigits.size()) < minIntDigits)
        intDigits.insert(0, size_t(minIntDigits - int(intDigits.size())), '0');
    while (int(fracDigits.size()) < minFrac)
        fracDigits.push_back('0');
    // Drops the zeros that only # placeholders allow, and also those left by a value rounded away:
    // 0.000001 under "0.00" arrives here as "00000" and leaves as "00".
    while (int(fracDigits.size()) > minFrac && fracDigits.back() == '0')
        fracDigits.pop_back();

    const LocaleValues& loc = locale();
    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += parts.prefix;
    const QString integer = QString::fromStdString(intDigits);
    // The separator goes wherever a multiple of three digits remains. Padding zeros are already in
    // the text and are grouped too, so 12 under "0,000" gives "0,012".
    if (grouping) {
        for (qsizetype i = 0; i < integer.size(); ++i) {
            if (i > 0 && (integer.size() - i) % 3 == 0)
                text += loc.thousandSeparator;
            text += integer.at(i);
        }
    } else {
        text += integer;
    }
    // The pattern's point is written even when no decimals remain: 3 under "0.#" gives "3.".
    if (point >= 0)
        text += loc.decimalSeparator + QString::fromStdString(fracDigits);
    return text + parts.suffix;
}

// Pads to two digits but does not shorten longer numbers, so callers reduce a year with % 100
// first.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool isDateCode(QChar c)
{
    return QStringLiteral("ymdhns").contains(c.toLower());
}

// Format's date codes (not case-sensitive): y, m, d, h, n, s runs; m after h is the minute.
QString formatDate(const QDateTime& value, const QString& format)
{
    if (format.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0)
        return FormatDatePattern(value, ShortDatePattern());
    const QDate date = value.date();
    const QTime time = value.time();
    const QLocale loc;
    QString text;
    QChar previousCode;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        QString literal;
        // Literals are taken before codes are looked for, so "\d" prints a d. They leave
        // previousCode alone, as separators do, which lets the m in "h:mm" still see the h.
        if (takeLiteral(format, i, literal)) {
            text += literal;
            continue;
        }
        if (!isDateCode(c)) {
            text += c;
            continue;
        }
        const QChar code = c.toLower();
        qsizetype end = i;
        while (end < format.size() && format.at(end).toLower() == code)
            ++end;
        const int run = int(end - i);
        i = end - 1;
        // Looks ahead for the next code, since an m run is also the minute just before seconds:
        // "mm:ss" gives minutes, while "dd/mm/yyyy" gives the month.
        QChar nextCode;
        for (qsizetype j = end; j < format.size() && nextCode.isNull(); ++j)
            if (isDateCode(format.at(j)))
                nextCode = format.at(j).toLower();
        switch (code.unicode()) {
        case 'y':
            // A single y is the day of the year, so 1 February gives 32; three or more give the
            // four-digit year.
            if (run == 1)
                text += QString::number(date.dayOfYear());
            else if (run == 2)
                text += twoDigits(date.year() % 100);
            else
                text += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'm':
            if (run <= 2 && (previousCode == u'h' || nextCode == u's'))
                text += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else if (run == 1)
                text += QString::number(date.month());
            else if (run == 2)
                text += twoDigits(date.month());
            else
                text += loc.monthName(date.month(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'd':
            if (run == 1)
                text += QString::number(date.day());
            else if (run == 2)
                text += twoDigits(date.day());
            else if (run == 5)
                text += FormatDatePattern(value, ShortDatePattern());
            else
                text += loc.dayName(date.dayOfWeek(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'h': text += run == 1 ? QString::number(time.hour()) : twoDigits(time.hour()); break;
        case 'n': text += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute()); break;
        case 's': text += run == 1 ? QString::number(time.second()) : twoDigits(time.second()); break;
        default: break;
        }
        previousCode = code;
    }
    return text;
}

bool isDateFormat(const QString& format)
{
    if (format.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0)
        return true;
    for (const QChar c : format)
        if (isDateCode(c))
            return true;
    return false;
}

} // namespace

QString Format(double value, const QString& format)
{
    return formatNumber(value, format);
}

QString Format(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    // A date without a time is formatted as midnight, so time codes print zeros.
    case QMetaType::QDate: return formatDate(QDateTime(value.toDate(), QTime(0, 0)), format);
    case QMetaType::QDateTime: return formatDate(value.toDateTime(), format);
    // Text that is no number is returned unchanged, whatever the format says.
    case QMetaType::QString:
        if (!IsNumeric(value))
            return value.toString();
        return formatNumber(CDbl(value), format);
    default:
        if (!IsNumeric(value))
            return CStr(value);
        // A number is not reinterpreted as a date: under a date format it comes back as its plain
        // text.
        if (isDateFormat(format))
            return CStr(value);
        return formatNumber(CDbl(value), format);
    }
}

QString FormatDatePattern(const QDateTime& value, const QString& pattern)
{
    const QDate date = value.date();
    const QTime time = value.time();
    const QLocale loc;
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            const qsizetype close = pattern.indexOf(u'\'', i + 1);
            const qsizetype stop = close < 0 ? pattern.size() : close;
            // An empty pair of quotes stands for one quote character.
            text += stop == i + 1 ? QStringLiteral("'") : pattern.mid(i + 1, stop - i - 1);
            i = stop;
            continue;
        }
        if (!QStringLiteral("dMyHhmst").contains(c)) {
            text += c;
            continue;
        }
        qsizetype end = i;
        // Runs are matched by exact case, keeping M (month) apart from m (minute).
        while (end < pattern.size() && pattern.at(end) == c)
            ++end;
        const int run = int(end - i);
        i = end - 1;
        const auto number = [&](int n) { return run == 1 ? QString::number(n) : twoDigits(n); };
        switch (c.unicode()) {
        case 'd':
            text += run <= 2 ? number(date.day())
                             : loc.dayName(date.dayOfWeek(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'M':
            text += run <= 2 ? number(date.month())
                             : loc.monthName(date.month(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'y':
            // The year 2005 gives "5" for y, "05" for yy and "2005" for longer runs.
            if (run <= 2)
                text += run == 1 ? QString::number(date.year() % 100) : twoDigits(date.year() % 100);
            else
                text += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'H': text += number(time.hour()); break;
        // The 12-hour clock has no hour 0: 0 and 12 both print 12, and 13 prints 1.
        case 'h': text += number(time.hour() % 12 == 0 ? 12 : time.hour() % 12); break;
        case 'm': text += number(time.minute()); break;
        case 's': text += number(time.second()); break;
        case 't': {
            const QString half = time.hour() < 12 ? loc.amText() : loc.pmText();
            text += run == 1 ? half.left(1) : half;
            break;
        }
        default: break;
        }
    }
    return text;
}

} // namespace quorvel::runtime
