#include "platform/db/Values.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace quorvel::db {

namespace {

// "yyyy-MM-dd", written by hand for the years of four digits: dates are written and read by the
// hundred thousand.
QString isoDate(const QDate& date)
{
    int y = date.year();
    if (y < 1000 || y > 9999)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    char16_t text[10];
    for (int i = 3; i >= 0; --i, y /= 10)
        text[i] = char16_t(u'0' + y % 10);
    text[4] = text[7] = u'-';
    text[5] = char16_t(u'0' + date.month() / 10);
    text[6] = char16_t(u'0' + date.month() % 10);
    text[8] = char16_t(u'0' + date.day() / 10);
    text[9] = char16_t(u'0' + date.day() % 10);
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

} // namespace

QString dateText(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return isoDate(value.toDate());
    const QDateTime dt = value.toDateTime();
    if (dt.time() == QTime(0, 0))
        return isoDate(dt.date());
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// Copies a text of ASCII characters alone into `out` (its UTF-8 is its characters); false for any
// other text, of which `out` then holds a part.
bool copyAscii(const QString& text, char* out)
{
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (chars[i].unicode() >= 0x80)
            return false;
        out[i] = char(chars[i].unicode());
    }
    return true;
}

} // namespace

int bindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    // Texts are bound by the hundred thousand: a short one in ASCII goes through a buffer of the
    // stack (the engine copies it) instead of a block of its own.
    if (char buffer[256]; text.size() <= 256 && copyAscii(text, buffer))
        return sqlite3_bind_text(stmt, index, buffer, int(text.size()), SQLITE_TRANSIENT);
    const QByteArray bytes = text.toUtf8();
    return sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

int bindKeptText(sqlite3_stmt* stmt, int index, const QString& text, std::string& kept)
{
    // Written into the caller's buffer, whose room stays from run to run: the engine reads the text
    // where it lies and neither copies it nor frees a copy.
    kept.resize(size_t(text.size()));
    if (!copyAscii(text, kept.data())) {
        const QByteArray bytes = text.toUtf8();
        kept.assign(bytes.constData(), size_t(bytes.size()));
    }
    // The buffer ends in a NUL, as every std::string does. Told so (a length of -1), the engine also
    // reads the text in place where it needs it NUL-terminated (length() of the columns' checks, LIKE);
    // given the length, it would copy the text for each of them. A text that holds a NUL goes by its length.
    const bool terminated = std::memchr(kept.data(), 0, kept.size()) == nullptr;
    return sqlite3_bind_text(stmt, index, kept.data(), terminated ? -1 : int(kept.size()), SQLITE_STATIC);
}

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool: sqlite3_bind_int(stmt, index, value.toBool() ? -1 : 0); break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: sqlite3_bind_int(stmt, index, value.toInt()); break;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: sqlite3_bind_int64(stmt, index, value.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(stmt, index, value.toDouble()); break;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QByteArray text = dateText(value).toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QString: bindText(stmt, index, *static_cast<const QString*>(value.constData())); break;
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void bindValues(sqlite3_stmt* stmt, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bindValue(stmt, i + 1, values.at(i));
}

ColumnKind columnKind(const char* declType)
{
    if (!declType)
        return ColumnKind::Untyped;
    const QByteArray type = QByteArray(declType).toUpper();
    if (type.startsWith("DATE") || type.startsWith("TIMESTAMP"))
        return ColumnKind::Date;
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB") || type.startsWith("CURRENCY") ||
        type.startsWith("SINGLE") || type.startsWith("MONEY"))
        return ColumnKind::Real;
    if (type.contains("INT") || type.startsWith("LONG") || type.startsWith("BYTE") || type.startsWith("YESNO") ||
        type.startsWith("BIT") || type.startsWith("BOOL") || type.startsWith("SHORT") || type.startsWith("COUNTER"))
        return ColumnKind::Integer;
    return ColumnKind::Plain;
}

namespace {

// The date of "yyyy-MM-dd" read by hand; an invalid date for any other text.
QDate plainIsoDate(const QString& text)
{
    const QChar* c = text.constData();
    auto number = [&](int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i) {
            const char16_t digit = c[i].unicode();
            if (digit < u'0' || digit > u'9')
                return -1;
            n = n * 10 + (digit - u'0');
        }
        return n;
    };
    if (c[4] != QLatin1Char('-') || c[7] != QLatin1Char('-'))
        return {};
    const int y = number(0, 4), m = number(5, 7), d = number(8, 10);
    if (y < 1000 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d);
}

QVariant parseDate(const QString& text)
{
    if (text.size() == 10) {
        if (const QDate d = plainIsoDate(text); d.isValid())
            return d;
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return d;
    } else if (text.size() == 19) {
        const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid())
            return dt;
    }
    return {};
}

QVariant integerValue(sqlite3_int64 v)
{
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return int(v);
    return qlonglong(v);
}

QVariant storedInteger(sqlite3_int64 v, ColumnKind kind)
{
    if (kind == ColumnKind::Real)
        return double(v);
    return integerValue(v);
}

QVariant storedText(QString text, ColumnKind kind)
{
    // Dates are stored as ISO text; columns of expressions have no declared type.
    if (kind == ColumnKind::Date || kind == ColumnKind::Untyped) {
        const QVariant date = parseDate(text);
        if (date.isValid())
            return date;
    }
    return text;
}

// Whether the engine could read a text as a number (and store it as one in a column of numeric
// affinity): blanks, a sign, digits with a decimal point, an exponent, blanks. Generous: a text it
// accepts may still stay text.
bool mayBeNumber(const QString& text)
{
    const QChar* c = text.constBegin();
    const QChar* end = text.constEnd();
    auto skipBlanks = [&] {
        while (c != end && c->isSpace())
            ++c;
    };
    auto digits = [&] {
        int n = 0;
        for (; c != end && c->isDigit(); ++c)
            ++n;
        return n;
    };
    skipBlanks();
    if (c != end && (*c == QLatin1Char('+') || *c == QLatin1Char('-')))
        ++c;
    int mantissa = digits();
    if (c != end && *c == QLatin1Char('.')) {
        ++c;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (c != end && (*c == QLatin1Char('e') || *c == QLatin1Char('E'))) {
        ++c;
        if (c != end && (*c == QLatin1Char('+') || *c == QLatin1Char('-')))
            ++c;
        digits();
    }
    skipBlanks();
    return c == end;
}

// Doubles hold every whole number of this size exactly, and the engine stores such a number of a
// numeric column as a whole number.
constexpr double kExactWhole = 2251799813685248.0; // 2^51

} // namespace

QVariant columnValue(sqlite3_stmt* stmt, int i, ColumnKind kind)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return storedInteger(sqlite3_column_int64(stmt, i), kind);
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, i);
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(stmt, i);
        return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt, i));
    }
    default: {
        // Read as the stored UTF-8: asking the engine for UTF-16 converts and copies the text once more.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return storedText(QString::fromUtf8(data, sqlite3_column_bytes(stmt, i)), kind);
    }
    }
}

Affinity columnAffinity(const QString& declType)
{
    if (declType.contains(QLatin1String("INT"), Qt::CaseInsensitive))
        return Affinity::Numeric;
    for (const char* word : {"CHAR", "CLOB", "TEXT"})
        if (declType.contains(QLatin1String(word), Qt::CaseInsensitive))
            return Affinity::Text;
    if (declType.isEmpty() || declType.contains(QLatin1String("BLOB"), Qt::CaseInsensitive))
        return Affinity::Blob;
    for (const char* word : {"REAL", "FLOA", "DOUB"})
        if (declType.contains(QLatin1String(word), Qt::CaseInsensitive))
            return Affinity::Real;
    return Affinity::Numeric;
}

std::optional<QVariant> storedValue(const QVariant& value, Affinity affinity, ColumnKind kind)
{
    // As bindValue binds the value: whole number, number, text or bytes.
    auto whole = [&](sqlite3_int64 v) -> std::optional<QVariant> {
        switch (affinity) {
        case Affinity::Text: return storedText(QString::number(v), kind);
        case Affinity::Real:
            if (v > -kExactWhole && v < kExactWhole)
                return double(v);
            return std::nullopt;
        default: return storedInteger(v, kind);
        }
    };
    auto text = [&](const QString& t) -> std::optional<QVariant> {
        if (!t.isValidUtf16() || (affinity != Affinity::Text && affinity != Affinity::Blob && mayBeNumber(t)))
            return std::nullopt;
        // Read back, an empty text is not the null string.
        return storedText(t.isNull() ? QStringLiteral("") : t, kind);
    };
    if (value.isNull())
        return QVariant();
    switch (value.metaType().id()) {
    case QMetaType::Bool: return whole(value.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return whole(value.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return whole(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Text of a number is the engine's own writing; Not-a-number is stored as Null.
        if (!std::isfinite(d) || affinity == Affinity::Text)
            return std::nullopt;
        if (affinity == Affinity::Numeric && d == std::trunc(d)) {
            if (d <= -kExactWhole || d >= kExactWhole)
                return std::nullopt;
            return storedInteger(sqlite3_int64(d), kind);
        }
        // A whole number in a column of real affinity may be stored as a whole number: -0 loses its sign.
        if (d == 0 && std::signbit(d))
            return std::nullopt;
        return d;
    }
    case QMetaType::QDate:
        // A date of a date column reads back as itself.
        if (const QDate date = value.toDate();
            date.isValid() && date.year() >= 1000 && date.year() <= 9999 && kind == ColumnKind::Date)
            return date;
        return text(dateText(value));
    case QMetaType::QDateTime: return text(dateText(value));
    case QMetaType::QByteArray: return value.toByteArray();
    default: return text(value.toString());
    }
}

QString quotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString quotedText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace quorvel::db
