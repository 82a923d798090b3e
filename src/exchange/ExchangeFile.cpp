#include "exchange/ExchangeFile.h"

#include "app/DateHelpers.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/runtime/Locale.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"

namespace quorvel {

int gintImportFieldIndex = 0;

namespace {

const QString Semicolon = QStringLiteral(";");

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

QString TextOrZeroField(const QVariant& value)
{
    return IsNull(value) ? QStringLiteral("0") : TextField(value);
}

QString WholeNumberField(const QVariant& value)
{
    return IsNull(value) ? QStringLiteral("0") : QString::number(runtime::CLng(value));
}

QString FlagField(const QVariant& value)
{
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
    m_text += field;
    m_text += u';';
    return *this;
}

bool SplitImportLine(QString& line, QStringList& fields, int count, const QString& separator)
{
    if (fields.size() < count)
        fields.resize(count);
    for (int taken = 0; taken < count; ++taken) {
        const qsizetype end = line.indexOf(separator);
        if (end < 0)
            return false;
        fields[taken] = line.left(end);
        line.remove(0, end + separator.size());
    }
    return count > 0;
}

QString GetImportField(const QString& field, bool numeric, bool trimOnly)
{
    ++gintImportFieldIndex;
    if (numeric)
        return NumberField(runtime::Val(field));
    if (trimOnly)
        return runtime::Trim(field);
    QString text = SqlQuote(runtime::Trim(field));
    if (!text.isEmpty())
        text = runtime::Trim(CleanText(text));
    return text.replace(ExchangeSemicolonEscape, Semicolon);
}

namespace {

// The version of a file with the given title, major and build numbers; 0 for one not known.
int FileVersion(const QString& title, double majorNo, double buildNo)
{
    if (majorNo <= 2)
        return 301;
    const bool v4 = runtime::Mid(title, int(title.size()) - 1, 2) == QLatin1String("V4");
    if (majorNo == 3) {
        if (buildNo == 3001)
            return v4 ? 401 : 301;
        if (buildNo == 3002)
            return v4 ? 402 : 302;
        return 0;
    }
    if (majorNo >= 5 && majorNo <= 8) {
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
            const double majorNo = runtime::Int(runtime::CDbl(QVariant(major)));
            const double buildNo = runtime::Int(runtime::CDbl(QVariant(build)));
            version = FileVersion(title, majorNo, buildNo);
        });
    return version;
}

} // namespace quorvel
