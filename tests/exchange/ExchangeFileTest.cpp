/*
 * Pins down the text form of the exchange files, from single fields to whole records. Each field
 * is closed by a semicolon, so a semicolon inside a text travels as "@#@#", and numbers carry a
 * point under any regional setting tested here. The first tests cover writing, the next ones
 * reading through ExchangeRecord and DecodeText, and the last ones the header's version code and
 * the supplier's revision and price rules. Bad field values and revisions throw a runtime::Error,
 * whereas GetImportFileVersion shows a message and returns 0.
 */
#include "exchange/ExchangeFile.h"
#include "exchange/SupplierRecords.h"
#include "platform/runtime/Error.h"
#include "platform/sys/TextFile.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/ErrorNumber.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// Decimal comma and grouping point, the reverse of the file's own form, so that a number formatted
// by the locale would show up at once.
const runtime::LocaleValues CommaLocale{QStringLiteral(","), QStringLiteral("."), QStringLiteral("d-M-yyyy"),
                                        QStringLiteral("H:mm:ss"), QStringLiteral("€")};

TEST(ExchangeFile, EncodedTextEscapesSemicolonsAndDropsWhatTheClientCannotRead)
{
    // Spaces at the ends go, and tabs and line breaks vanish without a space in their place, which
    // joins "two" and "lines". The accented letter and the dollar sign are dropped, while "|" is
    // still written as it is.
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
    // A null gives an empty text field, but "0" where the field is a whole number or a text that
    // falls back to zero.
    EXPECT_EQ(TextField(QVariant()), QString());
    EXPECT_EQ(TextField(QVariant(2.5)), QStringLiteral("2.5"));
    EXPECT_EQ(TextField(QVariant(qint64(42))), QStringLiteral("42"));
    EXPECT_EQ(TextOrZeroField(QVariant()), QStringLiteral("0"));
    EXPECT_EQ(WholeNumberField(QVariant()), QStringLiteral("0"));
    EXPECT_EQ(WholeNumberField(QVariant(qint64(-7))), QStringLiteral("-7"));
    // A set flag is written as -1, not as 1.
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
        // The product is calculated in binary and need not be exactly 1234.56; the field must show
        // the short form all the same.
        EXPECT_EQ(NumberField(1.23456 * 1000), QStringLiteral("1234.56"));
        EXPECT_EQ(NumberField(-0.5), QStringLiteral("-0.5"));
        EXPECT_EQ(NumberField(920), QStringLiteral("920"));
        // The code and the eight arguments make nine fields, each with its closing semicolon, even
        // those that are empty.
        EXPECT_EQ(BuildProjectRecord({}, {}, {}, {}, 1234.56, {}, {}, {}), QStringLiteral("0010;;;;;1234.56;;;;"));
    }
}

TEST(ExchangeFile, RecordHandsOutTypedValuesReadyToBind)
{
    ScopedLocale locale(CommaLocale);
    // Nine fields are asked for. The line closes exactly nine with a semicolon, and "tail" stands
    // after the last one.
    const ExchangeRecord record(
        QStringLiteral(" 0030 ; O'Brien a|b @#@#x ;  12.5kg ;-1;0;2024/03/02;;caf\u00e9;4000000000;tail"), 9);
    EXPECT_TRUE(record.complete());
    EXPECT_EQ(record.missingField(), -1);
    EXPECT_EQ(record.code(), QStringLiteral("0030"));
    // Reading as text trims the ends, turns "|" into a space and "@#@#" back into a semicolon; raw
    // leaves all of that alone.
    EXPECT_EQ(record.text(1), QStringLiteral("O'Brien a b ;x"));
    EXPECT_EQ(record.raw(1), QStringLiteral(" O'Brien a|b @#@#x "));
    // number takes the leading 12.5 and ignores the unit behind it, where decimal refuses the
    // whole field.
    EXPECT_DOUBLE_EQ(record.number(2), 12.5);
    EXPECT_EQ(errorNumberOf([&] { record.decimal(2); }), runtime::Error::TypeMismatch);
    EXPECT_EQ(record.whole(3), -1);
    // An empty field is null for wholeOrNull but a type mismatch for whole, so a caller has to
    // pick the one that fits an optional value.
    EXPECT_EQ(record.wholeOrNull(6), QVariant());
    EXPECT_EQ(errorNumberOf([&] { record.whole(6); }), runtime::Error::TypeMismatch);
    EXPECT_TRUE(record.flag(3));
    EXPECT_FALSE(record.flag(4));
    EXPECT_EQ(record.date(5), QVariant(QDate(2024, 3, 2)));
    EXPECT_EQ(record.date(6), QVariant());
    EXPECT_EQ(record.text(7), QStringLiteral("caf"));
    EXPECT_EQ(errorNumberOf([&] { record.date(1); }), runtime::Error::TypeMismatch);
    // 4000000000 is above 2147483647, the largest signed 32-bit number.
    EXPECT_EQ(errorNumberOf([&] { record.whole(8); }), runtime::Error::Overflow);
    // Text after the last ";" is no field.
    EXPECT_EQ(record.raw(9), QString());
    EXPECT_EQ(record.size(), 9);
}

TEST(ExchangeFile, StrictNumbersTakeAPointOrACommaAndNothingElse)
{
    // A point and a comma both serve as the decimal sign, so 2,5 is 2.5. A field holding both,
    // such as 1,234.5, is refused and not read as a grouped number. As -999 marks an error here,
    // it can't be used as a real value in a case.
    const struct {
        const char* field;
        double value; // -999 for a type mismatch
    } cases[] = {
        {" 12 ", 12}, {"-2.5", -2.5}, {"2,5", 2.5}, {"+3e2", 300}, {".5", 0.5}, {"1.", 1},
        {"0,5", 0.5}, {"11.275", 11.275}, {"1234.5", 1234.5}, {"123456789012345", 123456789012345.0},
        {"-1234567890123456", -1234567890123456.0}, {"7\n", 7},
        {"", -999},   {"1,234.5", -999}, {"12kg", -999}, {"1 2", -999}, {"0x10", -999}, {"-", -999},
    };
    for (const auto& c : cases) {
        // The semicolon is needed to close the field; without it the record would have no field 0
        // and decimal would see an empty one.
        const ExchangeRecord record(QString(QString::fromLatin1(c.field) + u';'), 1);
        if (c.value == -999)
            EXPECT_EQ(errorNumberOf([&] { record.decimal(0); }), runtime::Error::TypeMismatch) << c.field;
        else
            EXPECT_DOUBLE_EQ(record.decimal(0), c.value) << c.field;
    }
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(ExchangeRecord(QStringLiteral("2.5;3.5;"), 2).whole(0), 2);
    EXPECT_EQ(ExchangeRecord(QStringLiteral("2.5;3.5;"), 2).whole(1), 4);
}

TEST(ExchangeFile, ShortRecordSaysWhichFieldItLacks)
{
    // The missing field is the index of the first one without a closing semicolon. "0010;a;b"
    // closes only fields 0 and 1, so 2 is missing although its text is there. Fields beyond the
    // count, like "more", do no harm.
    const struct {
        QString line;
        int count;
        int missing;
    } cases[] = {
        {QStringLiteral("0010;a;b;"), 9, 3},
        {QStringLiteral("0010;a;b"), 3, 2},
        {QString(), 4, 0},
        {QStringLiteral("0001;t;0006;6001;more;"), 4, -1},
    };
    for (const auto& c : cases) {
        const ExchangeRecord record(c.line, c.count);
        EXPECT_EQ(record.missingField(), c.missing) << c.line.toStdString();
        EXPECT_EQ(record.complete(), c.missing < 0) << c.line.toStdString();
        // A missing field reads as an empty one.
        EXPECT_EQ(record.text(c.count - 1), c.missing < 0 ? QStringLiteral("6001") : QString());
        // number reads a missing field as 0 and does not throw, so a caller who must know the
        // difference has to ask complete or missingField first.
        EXPECT_EQ(record.number(c.count - 1), c.missing < 0 ? 6001 : 0);
    }
}

TEST(ExchangeFile, WrittenTextReadsBackWithItsSemicolons)
{
    // The line becomes "Bolt@#@# M8zinc;". The semicolon survives the round trip, the line break
    // is lost for good.
    const QString line = EncodeText(QStringLiteral("Bolt; M8\r\nzinc")) + u';';
    const ExchangeRecord record(line, 1);
    EXPECT_EQ(record.text(0), QStringLiteral("Bolt; M8zinc"));
}

TEST(ExchangeFile, ATextFieldIsDecodedAsTheProgramStoresIt)
{
    // "|" turns into a space before the ends are trimmed, which is why a lone "|" gives an empty
    // text. Spaces inside are not merged, so a dropped dollar sign leaves two. The literal with
    // the accented letters is split before its "e", because "e" is a hex digit and would otherwise
    // be taken into the escape.
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"Impeller seal ring 12", "Impeller seal ring 12"},
        {"  Bolt M8  ", "Bolt M8"},
        {"Pump Works@#@# Ltd", "Pump Works; Ltd"},
        {"info@pump.example", "info@pump.example"},
        {"a|b", "a b"},
        {"Price $ 12", "Price  12"},
        {"Tab\there", "Tabhere"},
        {"Gr\xc3\xb6\xc3\x9f" "e", "Gre"},
        {"|", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(QString::fromUtf8(c.field)), QString::fromUtf8(c.text)) << c.field;
}

TEST(ExchangeFile, VersionCodeOfTheHeader)
{
    // For majors 5 to 8 the result is the major times 100 plus the end of the build: 0006 and 6001
    // give 601. Major 3 gives 401 or 402 if the title ends in a capital "V4", and 302 for "v4"
    // with build 3002. Unlisted pairs such as 0006 with 6003 give 0. In the last case the code is
    // not 0001, so "abc" as a major raises no message.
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
    // Each expectation is set just before the call that shows it. A major that is no number gives
    // error 13.
    dialogs.expectMsgBox(QStringLiteral("Error 13: Type mismatch"), ui::vbExclamation, ui::vbOK);
    EXPECT_EQ(GetImportFileVersion(QStringLiteral("0001"), QStringLiteral("xx"), QStringLiteral("six"),
                                   QStringLiteral("6001")),
              0);
    // Here the numbers are good but the title has a single character, which ends in error 5; the
    // table above passes "xx" with the same major.
    dialogs.expectMsgBox(QStringLiteral("Error 5: Invalid procedure call or argument"), ui::vbExclamation, ui::vbOK);
    EXPECT_EQ(GetImportFileVersion(QStringLiteral("0001"), QStringLiteral("V"), QStringLiteral("0006"),
                                   QStringLiteral("6001")),
              0);
}

TEST(SupplierRecords, HeaderLine)
{
    // The title, major and build are those of the first case in the version table, so a file with
    // this header is recognised as 601 on import.
    EXPECT_EQ(BuildHeaderRecord(SupplierFileVersion, SupplierFileBuild),
              QStringLiteral("0001;Keldrax Version 7.0.0. Supplier;0006;6001;"));
}

TEST(SupplierRecords, NewRevisionRaisesTheWholePart)
{
    // One is added to the part before the separator and the decimals are kept as they are, so 2.50
    // becomes 3.50. A comma is read but a point is written. A first part that is no number counts
    // as 0, hence " x.5" gives 1.5. The advisor export differs: it raises the decimals.
    const struct {
        QString stored, next;
    } cases[] = {
        {QStringLiteral("0.00"), QStringLiteral("1.00")}, {QStringLiteral("1.00"), QStringLiteral("2.00")},
        {QStringLiteral("2.50"), QStringLiteral("3.50")}, {QStringLiteral("9,00"), QStringLiteral("10.00")},
        {QStringLiteral("1.10"), QStringLiteral("2.10")}, {QStringLiteral(" x.5"), QStringLiteral("1.5")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewRevision(c.stored), c.next) << c.stored.toStdString();
    // Without a separator, and so for an empty revision too, there is nothing to split and error 5
    // is thrown.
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
    // The price is divided by the part's rate, multiplied by the chosen rate, adjusted by a
    // percentage and written in thousandths: 10.00 / 2 * 3 gives 15, so the field is 15000, and
    // -10 percent on 10.00 gives 9000. The currency depends on the price passed in, not on the
    // result: a chosen rate of 0 gives "0" in EUR, a price of 0 stays in USD.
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
