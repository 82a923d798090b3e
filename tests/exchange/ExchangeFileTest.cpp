#include "exchange/ExchangeFile.h"
#include "exchange/SupplierRecords.h"
#include "platform/runtime/Error.h"
#include "platform/sys/TextFile.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

const runtime::LocaleValues CommaLocale{QStringLiteral(","), QStringLiteral("."), QStringLiteral("d-M-yyyy"),
                                        QStringLiteral("H:mm:ss"), QStringLiteral("€")};

TEST(ExchangeFile, EncodedTextEscapesSemicolonsAndDropsWhatTheClientCannotRead)
{
    const struct {
        QString value;
        QString encoded;
    } cases[] = {
        {QStringLiteral("a;b"), QStringLiteral("a@#@#b")},
        {QStringLiteral("  two\r\nlines\t "), QStringLiteral("twolines")},
        {QStringLiteral("Café $5 'x' \"y\" a|b"), QStringLiteral("Caf 5 'x' \"y\" a|b")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeText(c.value), c.encoded) << c.value.toStdString();
}

TEST(ExchangeFile, FieldFormsOfDatabaseValues)
{
    ScopedLocale locale(CommaLocale);
    EXPECT_EQ(TextField(QVariant()), QString());
    EXPECT_EQ(TextField(QVariant(2.5)), QStringLiteral("2.5"));
    EXPECT_EQ(TextField(QVariant(qint64(42))), QStringLiteral("42"));
    EXPECT_EQ(TextOrZeroField(QVariant()), QStringLiteral("0"));
    EXPECT_EQ(WholeNumberField(QVariant()), QStringLiteral("0"));
    EXPECT_EQ(WholeNumberField(QVariant(qint64(-7))), QStringLiteral("-7"));
    EXPECT_EQ(FlagField(QVariant(qint64(-1))), QStringLiteral("-1"));
    EXPECT_EQ(FlagField(QVariant(qint64(0))), QStringLiteral("0"));
    EXPECT_EQ(DateField(QDate(2024, 5, 2)), QStringLiteral("2024/05/02"));
}

TEST(ExchangeFile, NumbersCarryAPointWhateverTheRegionalSettings)
{
    for (const auto& values :
         {runtime::LocaleValues{QStringLiteral("."), QStringLiteral(","), QStringLiteral("M/d/yyyy"),
                                QStringLiteral("h:mm:ss tt"), QStringLiteral("$")},
          CommaLocale}) {
        ScopedLocale locale(values);
        EXPECT_EQ(NumberField(1.23456 * 1000), QStringLiteral("1234.56"));
        EXPECT_EQ(NumberField(-0.5), QStringLiteral("-0.5"));
        EXPECT_EQ(NumberField(920), QStringLiteral("920"));
        EXPECT_EQ(BuildProjectRecord({}, {}, {}, {}, 1234.56, {}, {}, {}), QStringLiteral("0010;;;;;1234.56;;;;"));
        EXPECT_EQ(GetImportField(QStringLiteral(" 2.5x"), true, false), QStringLiteral("2.5"));
    }
}

TEST(ExchangeFile, SplitTakesTerminatedFieldsOnly)
{
    const struct {
        QString line;
        int count;
        bool ok;
        QStringList fields;
        QString rest;
    } cases[] = {
        {QStringLiteral("0001;Keldrax Version 7.0.0. Supplier;0006;6001;"),
         4,
         true,
         {QStringLiteral("0001"), QStringLiteral("Keldrax Version 7.0.0. Supplier"), QStringLiteral("0006"),
          QStringLiteral("6001")},
         QString()},
        {QStringLiteral("a;;c;"),
         4,
         false,
         {QStringLiteral("a"), QString(), QStringLiteral("c"), QString()},
         QString()},
        {QStringLiteral("a;b;c"), 3, false, {QStringLiteral("a"), QStringLiteral("b"), QString()}, QStringLiteral("c")},
        {QStringLiteral("a;b;c;d;e;"),
         3,
         true,
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         QStringLiteral("d;e;")},
        {QString(), 2, false, {QString(), QString()}, QString()},
    };
    for (const auto& c : cases) {
        QString line = c.line;
        QStringList fields;
        EXPECT_EQ(SplitImportLine(line, fields, c.count), c.ok) << c.line.toStdString();
        EXPECT_EQ(fields, c.fields) << c.line.toStdString();
        EXPECT_EQ(line, c.rest) << c.line.toStdString();
    }
}

TEST(ExchangeFile, ImportFieldModes)
{
    gintImportFieldIndex = 0;
    const struct {
        QString field;
        bool numeric;
        bool trimOnly;
        QString result;
    } cases[] = {
        {QStringLiteral(" O'Neil a|b "), false, false, QStringLiteral("O''Neil a b")},
        {QStringLiteral("a@#@#b@#@#"), false, false, QStringLiteral("a;b;")},
        {QStringLiteral("résumé"), false, false, QStringLiteral("rsum")},
        {QString(), false, false, QString()},
        {QStringLiteral("  x;y  "), false, true, QStringLiteral("x;y")},
        {QString(), true, false, QStringLiteral("0")},
        {QStringLiteral("  12  "), true, false, QStringLiteral("12")},
        {QStringLiteral("34abc"), true, false, QStringLiteral("34")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetImportField(c.field, c.numeric, c.trimOnly), c.result) << c.field.toStdString();
    EXPECT_EQ(gintImportFieldIndex, int(std::size(cases)));
}

TEST(ExchangeFile, WrittenTextReadsBackWithItsSemicolons)
{
    EXPECT_EQ(GetImportField(EncodeText(QStringLiteral("Bolt; M8\r\nzinc")), false, false),
              QStringLiteral("Bolt; M8zinc"));
}

TEST(ExchangeFile, VersionCodeOfTheHeader)
{
    const struct {
        QString code, title, major, build;
        int version;
    } cases[] = {
        {QStringLiteral("0001"), QStringLiteral("Keldrax Version 7.0.0. Supplier"), QStringLiteral("0006"),
         QStringLiteral("6001"), 601},
        {QStringLiteral("0001"), QStringLiteral("Keldrax Version 7.0.2. Advisor"), QStringLiteral("0007"),
         QStringLiteral("7002"), 702},
        {QStringLiteral(" 0001 "), QStringLiteral("xV4"), QStringLiteral("0003"), QStringLiteral("3002"), 402},
        {QStringLiteral("0001"), QStringLiteral("xV4"), QStringLiteral("0003"), QStringLiteral("3001"), 401},
        {QStringLiteral("0001"), QStringLiteral("xv4"), QStringLiteral("0003"), QStringLiteral("3002"), 302},
        {QStringLiteral("0001"), QStringLiteral("x"), QStringLiteral("0002"), QStringLiteral("2002"), 301},
        {QStringLiteral("0001"), QStringLiteral("xV4"), QStringLiteral("0004"), QStringLiteral("4001"), 0},
        {QStringLiteral("0001"), QStringLiteral("xx"), QStringLiteral("0005"), QStringLiteral("5002"), 502},
        {QStringLiteral("0001"), QStringLiteral("xx"), QStringLiteral("0008"), QStringLiteral("8001"), 801},
        {QStringLiteral("0001"), QStringLiteral("xx"), QStringLiteral("0009"), QStringLiteral("9001"), 0},
        {QStringLiteral("0001"), QStringLiteral("xx"), QStringLiteral("0006"), QStringLiteral("6003"), 0},
        {QStringLiteral("0010"), QStringLiteral("xx"), QStringLiteral("abc"), QStringLiteral("6001"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetImportFileVersion(c.code, c.title, c.major, c.build), c.version) << c.title.toStdString();
}

TEST(ExchangeFile, VersionCodeOfAMalformedHeaderIsReported)
{
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 13: Type mismatch"), ui::vbExclamation, ui::vbOK);
    EXPECT_EQ(GetImportFileVersion(QStringLiteral("0001"), QStringLiteral("xx"), QStringLiteral("six"),
                                   QStringLiteral("6001")),
              0);
    dialogs.expectMsgBox(QStringLiteral("Error 5: Invalid procedure call or argument"), ui::vbExclamation, ui::vbOK);
    EXPECT_EQ(GetImportFileVersion(QStringLiteral("0001"), QStringLiteral("V"), QStringLiteral("0006"),
                                   QStringLiteral("6001")),
              0);
}

TEST(SupplierRecords, HeaderLine)
{
    EXPECT_EQ(BuildHeaderRecord(SupplierFileVersion, SupplierFileBuild),
              QStringLiteral("0001;Keldrax Version 7.0.0. Supplier;0006;6001;"));
}

TEST(SupplierRecords, NewRevisionRaisesTheWholePart)
{
    const struct {
        QString stored, next;
    } cases[] = {
        {QStringLiteral("0.00"), QStringLiteral("1.00")}, {QStringLiteral("1.00"), QStringLiteral("2.00")},
        {QStringLiteral("2.50"), QStringLiteral("3.50")}, {QStringLiteral("9,00"), QStringLiteral("10.00")},
        {QStringLiteral("1.10"), QStringLiteral("2.10")}, {QStringLiteral(" x.5"), QStringLiteral("1.5")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewRevision(c.stored), c.next) << c.stored.toStdString();
    for (const QString& bad : {QString(), QStringLiteral("3")}) {
        try {
            NewRevision(bad);
            ADD_FAILURE() << "no error for " << bad.toStdString();
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

TEST(SupplierRecords, PriceConversionInThousandthsRoundedHalfToEven)
{
    const QString usd = QStringLiteral("USD"), eur = QStringLiteral("EUR");
    const struct {
        double price;
        double partRate;
        double chosenRate;
        double adjustment;
        QString field;
        QString currency;
    } cases[] = {
        {10.00, 1, 1, -10, QStringLiteral("9000"), eur},
        {10.00, 1, 1, 10, QStringLiteral("11000"), eur},
        {10.00, 2, 3, 0, QStringLiteral("15000"), eur},
        {1.25, 1, 1, 0, QStringLiteral("1250"), eur},
        {0.0025, 1, 1, 0, QStringLiteral("2"), eur}, // 2.5 thousandths
        {0.0035, 1, 1, 0, QStringLiteral("4"), eur}, // 3.5 thousandths
        {10.00, 1, 0.92, 0, QStringLiteral("9200"), eur},
        {10.00, 1, 0, 0, QStringLiteral("0"), eur}, // no rate for the chosen currency
        {0, 1, 3, 10, QStringLiteral("0"), usd},    // a price of 0 keeps the part's currency
    };
    for (const auto& c : cases) {
        const ConvertedPrice converted = ConvertPrice(c.price, usd, c.partRate, eur, c.chosenRate, c.adjustment);
        EXPECT_EQ(converted.price, c.field) << c.price << " " << c.adjustment;
        EXPECT_EQ(converted.currency, c.currency) << c.price;
    }
}

} // namespace
} // namespace quorvel::test
