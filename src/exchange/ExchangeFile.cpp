/*
 * Converts values to and from the text of SPIR exchange records. For writing, the field functions
 * turn a value into text and RecordLine joins the results. For reading, ExchangeRecord notes where
 * each field of a line lies and converts a field only when it is asked for: text goes through
 * DecodeText, numbers through number or the stricter decimal, on which whole and the two OrNull
 * readers build. GetImportFileVersion tells from the header's fields which version and kind a file
 * is.
 */
#include "exchange/ExchangeFile.h"

#include "app/DateHelpers.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Locale.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

const QString Semicolon = QStringLiteral(";");

// True only for the floating types, whose default text may carry a regional decimal sign; whole
// numbers have none to replace.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

} // namespace

QString EncodeText(const QString& value)
{
    return ReplaceText(value, Semicolon, ExchangeSemicolonEscape);
}

QString NumberField(double value)
{
    QString text = runtime::CStr(value);
    const QString separator = runtime::locale().decimalSeparator;
    // With a decimal comma, 1234.5 comes as "1234,5" and leaves as "1234.5".
    if (!separator.isEmpty() && separator != QLatin1String("."))
        text.replace(separator, QStringLiteral("."));
    return text;
}

QString DefaultText(const QVariant& value)
{
    return isNumber(value) ? NumberField(value.toDouble()) : runtime::CStr(value);
}

QString TextField(const QVariant& value)
{
    return IsNull(value) ? QString() : EncodeText(DefaultText(value));
}

QString StoredNumberField(const QVariant& value)
{
    double number = 0;
    // The point form is tried first, so "1.5" goes to TextField as it stands. Where the comma is
    // the decimal sign, "1,5" fails that test, passes the second and is rewritten as "1.5".
    const bool userForm = value.typeId() == QMetaType::QString &&
                          runtime::parsePointNumber(value.toString(), number) == runtime::NumberParse::NotANumber &&
                          runtime::parseLocaleNumber(value.toString(), number) == runtime::NumberParse::Ok;
    return userForm ? runtime::StoredNumberText(number) : TextField(value);
}

QString TextOrZeroField(const QVariant& value)
{
    return IsNull(value) ? QStringLiteral("0") : TextField(value);
}

QString WholeNumberField(const QVariant& value)
{
    // CLng rounds half to even, so 2.5 is written as 2 and 3.5 as 4.
    return IsNull(value) ? QStringLiteral("0") : QString::number(runtime::CLng(value));
}

QString FlagField(const QVariant& value)
{
    // Any number other than 0 counts as yes, so 1 and -1 are both written as "-1".
    return !IsNull(value) && runtime::CDbl(value) != 0 ? QStringLiteral("-1") : QStringLiteral("0");
}

QString DateField(const QDate& date)
{
    return FormatDateYMD(date);
}

RecordLine::RecordLine(const QString& code)
{
    m_text.reserve(512);
    m_text += code;
    m_text += u';';
}

RecordLine& RecordLine::operator<<(const QString& field)
{
    // Fields are appended as given, so a text must be encoded beforehand: a semicolon inside it
    // would be read back as the end of the field. Code "0001" and field "A" give "0001;A;".
    m_text += field;
    m_text += u';';
    return *this;
}

namespace {

// A field that decoding leaves as it stands: clean and trimmed (IsCleanAndTrimmed), without "|" and
// without the escaped semicolon; told in one pass, as nearly every field of a file is one.
bool plainField(QStringView field)
{
    if (field.isEmpty() || field.front() == u' ' || field.back() == u' ')
        return false;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c < 0x20 || c > 0x7E || c == u'$' || c == u';' || c == u'|')
            return false;
        if (c == u'@' && field.mid(i).startsWith(ExchangeSemicolonEscape))
            return false;
    }
    return true;
}

} // namespace

QString DecodeText(const QString& field)
{
    // Most fields are clean already: they are handed back without a copy.
    if (plainField(field))
        return field;
    QString text = SqlStoredText(runtime::Trim(field));
    if (!text.isEmpty())
        text = runtime::Trim(CleanText(text));
    // The escape is replaced last, so cleaning works on the marker and not on the semicolon it
    // stands for: "A@#@#B" ends as "A;B".
    return text.replace(ExchangeSemicolonEscape, Semicolon);
}

// Stores offsets instead of views, so a copied record refers to its own m_line. With a count of 3,
// "0001;A;rest" gives (0, 4) and (5, 1); "rest" has no closing semicolon, so size is 2 and
// missingField gives 2. A negative count is taken as 0.
ExchangeRecord::ExchangeRecord(const QString& line, int fieldCount) : m_line(line), m_count(qMax(fieldCount, 0))
{
    // The fields up to the count, each ended by ";"; the first unterminated one ends the line.
    m_fields.reserve(size_t(m_count));
    const QStringView text(m_line);
    qsizetype start = 0;
    while (m_fields.size() < size_t(m_count)) {
        const qsizetype end = text.indexOf(u';', start);
        if (end < 0)
            break;
        m_fields.emplace_back(start, end - start);
        start = end + 1;
    }
}

QStringView ExchangeRecord::view(int i) const
{
    if (i < 0 || i >= size())
        return {};
    const auto [start, length] = m_fields[size_t(i)];
    return QStringView(m_line).mid(start, length);
}

QString ExchangeRecord::code() const
{
    return runtime::Trim(raw(0));
}

QString ExchangeRecord::raw(int i) const
{
    return i >= 0 && i < size() ? view(i).toString() : QString();
}

QString ExchangeRecord::text(int i) const
{
    // A field that decoding leaves as it stands becomes a text at once; an empty one, or none, reads as
    // decoding reads it.
    const QStringView field = view(i);
    if (plainField(field))
        return field.toString();
    if (field.isEmpty()) {
        static const QString emptyField = DecodeText(QStringLiteral(""));
        static const QString noField = DecodeText(QString());
        return i >= 0 && i < size() ? emptyField : noField;
    }
    return DecodeText(field.toString());
}

QString ExchangeRecord::lines(int i) const
{
    return text(i).replace(ExchangeLineBreakMarker, QStringLiteral("\r\n"));
}

double ExchangeRecord::number(int i) const
{
    return runtime::Val(view(i));
}

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Whether the text is a number of the form decimal() takes: an optional sign, digits with "." or ","
// as the decimal point, an optional exponent; a line feed may end it.
bool isDecimalText(QStringView text)
{
    if (text.endsWith(u'\n'))
        text.chop(1);
    qsizetype at = 0;
    const auto digits = [&] {
        const qsizetype from = at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        return at - from;
    };
    // Consumes one character if it is among those given and tells whether it did; where the result
    // is ignored, the character is optional.
    const auto takes = [&](auto... characters) {
        if (at < text.size() && ((text[at] == characters) || ...)) {
            ++at;
            return true;
        }
        return false;
    };
    takes(u'+', u'-');
    // A number needs a digit on at least one side of the point: "5", "5." and ",5" pass, "." does
    // not.
    if (digits() > 0) {
        if (takes(u'.', u','))
            digits();
    } else if (!takes(u'.', u',') || digits() == 0) {
        return false;
    }
    if (takes(u'e', u'E')) {
        takes(u'+', u'-');
        if (digits() == 0)
            return false;
    }
    return at == text.size();
}

} // namespace

double ExchangeRecord::decimal(int i) const
{
    const QStringView field = runtime::TrimView(view(i));
    if (!isDecimalText(field))
        throw runtime::Error(runtime::Error::TypeMismatch);
    // Most numbers of a file are whole numbers of a few digits: read by hand, exactly as below.
    const bool negative = field.startsWith(u'-');
    const QStringView digits = field.startsWith(u'-') || field.startsWith(u'+') ? field.mid(1) : field;
    // Up to 15 digits stay below 2^53, so every step of the sum is exact. "-120" runs through 1,
    // 12 and 120 and is negated at the end. A longer number, or one with a point or exponent,
    // takes the conversion below.
    if (digits.size() <= 15 && std::all_of(digits.begin(), digits.end(), isDigit)) {
        double value = 0;
        for (const QChar digit : digits)
            value = value * 10 + (digit.unicode() - u'0');
        return negative ? -value : value;
    }
    bool ok = false;
    const double value = field.toString().replace(u',', u'.').toDouble(&ok);
    // The form was checked above, so a failure here means a value out of range, such as "1e999".
    if (!ok || !std::isfinite(value))
        throw runtime::Error(runtime::Error::Overflow);
    return value;
}

qint32 ExchangeRecord::whole(int i) const
{
    return runtime::CLng(decimal(i));
}

namespace {

// True for a field of blanks only, or none.
bool blank(QStringView field)
{
    return std::all_of(field.begin(), field.end(), [](QChar c) { return c == u' '; });
}

} // namespace

QVariant ExchangeRecord::decimalOrNull(int i) const
{
    // Only blanks give Null; other text that is no number still raises the error of decimal.
    return blank(view(i)) ? QVariant() : QVariant(decimal(i));
}

QVariant ExchangeRecord::wholeOrNull(int i) const
{
    return blank(view(i)) ? QVariant() : QVariant(whole(i));
}

QVariant ExchangeRecord::date(int i) const
{
    const QString field = runtime::Trim(raw(i));
    if (field.isEmpty())
        return QVariant();
    const QDate date = QDate::fromString(field, QStringLiteral("yyyy/MM/dd"));
    if (!date.isValid())
        throw runtime::Error(runtime::Error::TypeMismatch);
    return date;
}

namespace {

// The version of a file with the given title, major and build numbers; 0 for one not known.
int FileVersion(const QString& title, double majorNo, double buildNo)
{
    if (majorNo <= 2)
        return 301;
    // The last two characters of the title, counted from 1: in "SPIR V4", with 7 characters, they
    // start at position 6. Major 3 with build 3001 then gives 401 in place of 301.
    const bool v4 = runtime::Mid(title, int(title.size()) - 1, 2) == QLatin1String("V4");
    if (majorNo == 3) {
        if (buildNo == 3001)
            return v4 ? 401 : 301;
        if (buildNo == 3002)
            return v4 ? 402 : 302;
        return 0;
    }
    if (majorNo >= 5 && majorNo <= 8) {
        // Build 6002 of major 6 leaves kind 2 and gives 602; a kind of 3 falls through to 0.
        const double kind = buildNo - majorNo * 1000;
        if (kind == 1 || kind == 2)
            return int(majorNo) * 100 + int(kind);
    }
    return 0;
}

} // namespace

int GetImportFileVersion(const QString& code, const QString& title, const QString& major, const QString& build)
{
    if (runtime::Trim(code) != QLatin1String("0001"))
        return 0;
    int version = 0;
    ReportErrorsWith(
        [](int number, const QString& description) {
            ui::MsgBox(QStringLiteral("Error ") + QString::number(number) + QStringLiteral(": ") + description,
                       ui::vbExclamation);
        },
        [&] {
            const double majorNo = runtime::Int(runtime::StoredDbl(QVariant(major)));
            const double buildNo = runtime::Int(runtime::StoredDbl(QVariant(build)));
            // Assigned last, so an error in any conversion leaves version at 0.
            version = FileVersion(title, majorNo, buildNo);
        });
    return version;
}

} // namespace quorvel
