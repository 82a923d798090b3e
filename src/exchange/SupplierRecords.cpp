#include "exchange/SupplierRecords.h"

#include "app/TextHelpers.h"
#include "exchange/ExchangeFile.h"
#include "platform/runtime/Runtime.h"

namespace quorvel {

namespace {

template <std::size_t N>
QString buildRecord(const QString& code, const std::array<QString, N>& fields)
{
    RecordLine line(code);
    for (const QString& field : fields)
        line << field;
    return line.text();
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
    RecordLine line(QStringLiteral("0030"));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i == SerialField || i == TagField)
            line << runtime::Trim(fields[i]);
        else
            line << fields[i]; // not through a conditional, which would copy every field
    }
    return line.text();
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
