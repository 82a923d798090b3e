/*
 * Reads a date from text in the user's short form and supplies the pattern of that form.
 * ReadShortDate trims the text and tries readNumbers, for three numbers joined by one separator,
 * then readByPattern, which walks the text along the pieces that patternPieces cuts from the
 * pattern. Both readings turn short years into full ones through FullYear and end with a QDate
 * validity check, which is what keeps a wrong day from rolling over into another month.
 */
#include "platform/runtime/Locale.h"
#include "platform/runtime/Runtime.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace quorvel::runtime {

namespace {

bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0xA0) || c == QChar(0x202F);
}

void skipBlanks(const QString& text, qsizetype& i)
{
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
}

// A piece of a date pattern: a run of one pattern letter, or literal text.
struct PatternPiece {
    QChar letter; // null for a literal
    int run = 0;
    QString literal;
};

// Cuts a pattern into runs and literals in their order: "dd.MM.yyyy" gives a run of two d, ".", a
// run of two M, "." and a run of four y. Letters other than d, M and y become literals.
std::vector<PatternPiece> patternPieces(const QString& pattern)
{
    std::vector<PatternPiece> pieces;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            // Two quotes side by side stand for one apostrophe, and a quote that is never closed
            // runs to the end of the pattern. The loop's own step then passes the closing quote.
            const qsizetype close = pattern.indexOf(u'\'', i + 1);
            const qsizetype stop = close < 0 ? pattern.size() : close;
            pieces.push_back({{}, 0, stop == i + 1 ? QStringLiteral("'") : pattern.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'd' || c == u'M' || c == u'y') {
            qsizetype end = i;
            while (end < pattern.size() && pattern.at(end) == c)
                ++end;
            pieces.push_back({c, int(end - i), {}});
            i = end - 1;
        } else {
            pieces.push_back({{}, 0, QString(c)});
        }
    }
    return pieces;
}

// Up to maxDigits ASCII digits at i; the number of digits read (0: none).
int readNumber(const QString& text, qsizetype& i, int maxDigits, int& value)
{
    int count = 0;
    value = 0;
    // Without a digit at i the position stays where it was, so the caller can try a name at the
    // same place.
    while (count < maxDigits && i < text.size() && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9') {
        value = value * 10 + (text.at(i).unicode() - u'0');
        ++i;
        ++count;
    }
    return count;
}

// The 1-based index of the longest of the names that stands at i (any letter case; a name that ends in
// a point also without it); 0 when none does.
int readName(const QString& text, qsizetype& i, const std::vector<std::pair<QString, int>>& names)
{
    int found = 0;
    qsizetype length = 0;
    for (const auto& [name, index] : names) {
        for (const QString& form : {name, name.endsWith(u'.') ? name.chopped(1) : QString()}) {
            // Only a longer form replaces the one found. Were "Mar" to win over "March", the "ch"
            // left over would make the rest of the text fail.
            if (!form.isEmpty() && form.size() > length &&
                QStringView(text).mid(i).startsWith(form, Qt::CaseInsensitive)) {
                found = index;
                length = form.size();
            }
        }
    }
    i += length;
    return found;
}

std::vector<std::pair<QString, int>> monthNames(const QLocale& locale)
{
    std::vector<std::pair<QString, int>> names;
    for (int m = 1; m <= 12; ++m)
        for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
            // Some languages inflect a month's name beside a day number, so the form used within a
            // date and the standalone form are both listed.
            names.emplace_back(locale.monthName(m, type), m);
            names.emplace_back(locale.standaloneMonthName(m, type), m);
        }
    return names;
}

std::vector<std::pair<QString, int>> dayNames(const QLocale& locale)
{
    std::vector<std::pair<QString, int>> names;
    for (int d = 1; d <= 7; ++d)
        for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat})
            names.emplace_back(locale.dayName(d, type), d);
    return names;
}

// The date of a text laid out as the pattern lays it; blanks may stand around each piece.
std::optional<QDate> readByPattern(const QString& text, const QString& pattern)
{
    const QLocale locale;
    // These starting values make an incomplete pattern fail at the end: a year of -1 is below 100,
    // and a day or month of 0 gives an invalid date.
    int day = 0, month = 0, year = -1;
    qsizetype i = 0;
    for (const PatternPiece& piece : patternPieces(pattern)) {
        skipBlanks(text, i);
        if (piece.letter.isNull()) {
            // A blank in the pattern asks for none in the text, so "5.1.2024" and "5. 1. 2024"
            // both fit "d. M. yyyy".
            for (const QChar c : piece.literal) {
                skipBlanks(text, i);
                if (isBlank(c))
                    continue;
                if (i >= text.size() || text.at(i).toCaseFolded() != c.toCaseFolded())
                    return std::nullopt;
                ++i;
            }
            continue;
        }
        int value = 0;
        switch (piece.letter.unicode()) {
        case 'd':
            // One or two d are the day of the month, a longer run the weekday. The weekday must be
            // a known name but is not compared with the date.
            if (piece.run <= 2) {
                if (!readNumber(text, i, 2, day))
                    return std::nullopt;
            } else if (!readName(text, i, dayNames(locale))) {
                return std::nullopt;
            }
            break;
        case 'M':
            // A number is taken even where the pattern spells the month out: "d MMM yyyy" reads "5
            // 1 2024" as well as "5 Jan 2024".
            if (readNumber(text, i, 2, value))
                month = value;
            else if (piece.run < 3 || !(month = readName(text, i, monthNames(locale))))
                return std::nullopt;
            break;
        default: { // 'y'
            const int digits = readNumber(text, i, 4, value);
            if (!digits)
                return std::nullopt;
            year = digits <= 2 ? FullYear(value) : value;
            break;
        }
        }
    }
    skipBlanks(text, i);
    if (i != text.size() || year < 100)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

enum class Field { Day, Month, Year };

// Three numbers joined by one separator: in the pattern's order when the pattern holds the separator,
// or year first when the first has three or four digits and the separator is "/", "-" or ".".
std::optional<QDate> readNumbers(const QString& text, const QString& pattern)
{
    // The back reference asks for the same separator twice, so "5/1-2024" does not match. Blanks
    // are no separator here, which leaves "5 1 2024" to readByPattern.
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,4})([^\\d\\s])(\\d{1,2})\\2(\\d{1,4})$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QChar separator = m.captured(2).at(0);
    std::array<Field, 3> order{Field::Year, Field::Month, Field::Day};
    if (m.captured(1).size() < 3 || !QStringLiteral("/-.").contains(separator)) {
        if (!pattern.contains(separator))
            return std::nullopt;
        // Sorting the first places of the letters gives the order of the numbers: in "MM/dd/yyyy"
        // M stands at 0, d at 3 and y at 6, so month, day, year.
        std::array<std::pair<qsizetype, Field>, 3> places{{{pattern.indexOf(u'd'), Field::Day},
                                                           {pattern.indexOf(u'M'), Field::Month},
                                                           {pattern.indexOf(u'y'), Field::Year}}};
        for (const auto& place : places)
            if (place.first < 0)
                return std::nullopt;
        std::sort(places.begin(), places.end());
        order = {places[0].second, places[1].second, places[2].second};
    }
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        // Group 2 is the separator, so the numbers are in groups 1, 3 and 4.
        const int value = m.captured(i == 0 ? 1 : i + 2).toInt();
        switch (order[size_t(i)]) {
        case Field::Day: day = value; break;
        case Field::Month: month = value; break;
        case Field::Year: year = FullYear(value); break;
        }
    }
    if (year < 100 || year > 9999)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

QString ShortDatePattern()
{
    const QString& pattern = locale().shortDateFormat;
    QString widened;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\'')
            quoted = !quoted;
        // Quoted text is copied as it is, so a "y" within a quoted word is not widened.
        if (quoted || c != u'y') {
            widened += c;
            continue;
        }
        qsizetype end = i;
        while (end < pattern.size() && pattern.at(end) == u'y')
            ++end;
        // "dd/MM/yy" becomes "dd/MM/yyyy"; a run of three or more is kept.
        widened += end - i <= 2 ? QStringLiteral("yyyy") : pattern.mid(i, end - i);
        i = end - 1;
    }
    return widened;
}

int FullYear(int year)
{
    if (year >= 0 && year < 30)
        return 2000 + year;
    if (year >= 30 && year < 100)
        return 1900 + year;
    return year;
}

std::optional<QDate> ReadShortDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString pattern = ShortDatePattern();
    // Goes first because it also reads a date with the year in front, such as "2024-01-05", under
    // a pattern that starts with the day.
    if (const auto date = readNumbers(trimmed, pattern))
        return date;
    return readByPattern(trimmed, pattern);
}

} // namespace quorvel::runtime
