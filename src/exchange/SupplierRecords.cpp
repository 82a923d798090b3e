#include "exchange/SupplierRecords.h"

#include "app/TextHelpers.h"
#include "exchange/ExchangeFile.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace quorvel {

namespace {

// The record of the code and the fields, each closed by ";". Its length is counted first and its
// characters are copied in once: a part line is written for every line of a SPIR, by the ten thousand.
template <class Field>
QString joinedRecord(QStringView code, std::size_t count, const Field& field)
{
    qsizetype size = code.size() + 1;
    for (std::size_t i = 0; i < count; ++i)
        size += field(i).size() + 1;
    QString line(size, Qt::Uninitialized);
    QChar* out = line.data();
    const auto put = [&out](QStringView text) {
        out = std::copy(text.begin(), text.end(), out);
        *out++ = u';';
    };
    put(code);
    for (std::size_t i = 0; i < count; ++i)
        put(field(i));
    return line;
}

template <std::size_t N>
QString buildRecord(const QString& code, const std::array<QString, N>& fields)
{
    return joinedRecord(code, N, [&](std::size_t i) { return QStringView(fields[i]); });
}

// The text without the blanks at either end, as runtime::Trim cuts them.
QStringView trimmedBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

// The fields that are trimmed once more when a part line is built.
constexpr std::size_t SerialField = 6;
constexpr std::size_t TagField = 7;

} // namespace

QString BuildHeaderRecord(const QString& version, const QString& build)
{
    return (RecordLine(QStringLiteral("0001")) << QStringLiteral("Keldrax Version 7.0.0. Supplier") << version << build)
        .text();
}

QString BuildProjectRecord(const QString& plantNo, const QString& plant, const QString& projectName,
                           const QString& operatingCompany, double rate, const QString& currency, const QString& reason,
                           const QString& purchaseOrder)
{
    return (RecordLine(QStringLiteral("0010")) << plantNo << plant << projectName << operatingCompany
                                               << NumberField(rate) << currency << reason << purchaseOrder)
        .text();
}

QString BuildSpirRecord(const SpirRecordFields& fields)
{
    return buildRecord(QStringLiteral("0020"), fields);
}

QString BuildPartLineRecord(const PartLineFields& fields)
{
    return joinedRecord(u"0030", fields.size(), [&](std::size_t i) {
        const QStringView field = fields[i];
        return i == SerialField || i == TagField ? trimmedBlanks(field) : field;
    });
}

QString NewRevision(const QString& stored)
{
    const QString revision = ReplaceText(stored, QStringLiteral(","), QStringLiteral("."));
    const int point = runtime::InStr(revision, QStringLiteral("."));
    const double whole = runtime::Val(runtime::Left(revision, point - 1));
    return NumberField(whole + 1) + QLatin1Char('.') + runtime::Mid(revision, point + 1);
}

ConvertedPrice ConvertPrice(double price, const QString& partCurrency, double partRate, const QString& chosenCurrency,
                            double chosenRate, double adjustment)
{
    const double thousandths = price * 1000;
    if (thousandths == 0)
        return {QStringLiteral("0"), partCurrency};
    // The converted value keeps the 15 significant digits of its text, as the standard conversion does.
    const double converted =
        QString::number((thousandths * (chosenRate * 1000)) / (partRate * 1000), 'g', 15).toDouble();
    const double fraction = adjustment / 100;
    return {NumberField(runtime::Round(converted + fraction * converted)), chosenCurrency};
}

} // namespace quorvel
