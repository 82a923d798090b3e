#include "platform/db/Values.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

namespace quorvel::db {

QString dateText(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QDateTime dt = value.toDateTime();
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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

QVariant parseDate(const QString& text)
{
    if (text.size() == 10) {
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

} // namespace

QVariant columnValue(sqlite3_stmt* stmt, int i, ColumnKind kind)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, i);
        if (kind == ColumnKind::Real)
            return double(v);
        return integerValue(v);
    }
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, i);
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(stmt, i);
        return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt, i));
    }
    default: {
        // Read as the stored UTF-8: asking the engine for UTF-16 converts and copies the text once more.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        QString text = QString::fromUtf8(data, sqlite3_column_bytes(stmt, i));
        // Dates are stored as ISO text; columns of expressions have no declared type.
        if (kind == ColumnKind::Date || kind == ColumnKind::Untyped) {
            const QVariant date = parseDate(text);
            if (date.isValid())
                return date;
        }
        return text;
    }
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
