/*
 * Builds the record lines of the advisor file and turns stored numbers, prices and revisions into
 * the form its records carry. Fields are set by number in a RecordFields, whose line() joins them
 * in order behind the code.
 */
#include "exchange/AdvisorRecords.h"

#include "app/DateHelpers.h"
#include "app/TextHelpers.h"
#include "exchange/ExchangeFile.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"

namespace quorvel::advisor {

void RecordFields::clear(int first, int last)
{
    // Both ends are included, and field numbers start at 1; a first above last clears nothing.
    for (int field = first; field <= last; ++field)
        (*this)[field].clear();
}

QString RecordFields::line() const
{
    RecordLine line(m_code);
    for (const QString& field : m_fields)
        line << field;
    return line.text();
}

QString HeaderLine()
{
    return (RecordLine(HeaderCode) << FileTitle << FileVersion << FileBuild).text();
}

QString NumberOrEmpty(const QVariant& value)
{
    return IsNull(value) ? QString() : DefaultText(value);
}

QString NumberOrZero(const QVariant& value)
{
    return IsNull(value) ? QStringLiteral("0") : DefaultText(value);
}

LinePrice AdvisorLinePrice(double price, const QVariant& partCurrency, double partRate, const QString& chosen,
                           double chosenRate, double adjustment, bool keepCurrency)
{
    const QString currency = NullToString(partCurrency);
    const double factor = adjustment / 100 + 1;
    if (!IsNull(partCurrency) && currency == chosen)
        return {runtime::Round(factor * price * 1000), chosen};
    if (keepCurrency)
        return {runtime::Round(factor * price * 1000), currency};
    // With price 100, part rate 1.25, chosen rate 2 and adjustment 10, this gives 160, and the
    // factor 1.1 makes it 176000 thousandths. The test avoids a division by zero.
    const double converted = partRate == 0 ? 0 : price / partRate * chosenRate;
    return {runtime::Round(factor * converted * 1000), chosen};
}

QString NextAdvisorRevision(const QString& stored)
{
    QString revision = stored;
    if (!revision.contains(QLatin1Char('.')))
        revision = ReplaceText(revision, GetDecimalSeparator(), QStringLiteral("."));
    const qsizetype point = revision.indexOf(QLatin1Char('.'));
    if (point < 0)
        throw runtime::Error(runtime::Error::InvalidProcedureCall);
    // Read as a whole number, so leading zeros go: "2.05" gives 5, then "2.15". Without digits
    // after the point, "3." becomes "3.10".
    const double decimals = runtime::Round(runtime::Val(revision.mid(point + 1)));
    return revision.left(point) + QLatin1Char('.') + QString::number(qint64(decimals) + 10);
}

} // namespace quorvel::advisor
