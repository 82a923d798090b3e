#include "platform/runtime/Runtime.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

using namespace quorvel::runtime;
using quorvel::test::ScopedLocale;

namespace {

// The locales the program is used in, from Qt's own locale data (none need be installed).
struct NamedLocale {
    const char* name;
    QLocale locale;
};
const NamedLocale locales[] = {
    {"C", QLocale::c()},
    {"en_US", QLocale(QLocale::English, QLocale::UnitedStates)},
    {"en_GB", QLocale(QLocale::English, QLocale::UnitedKingdom)},
    {"de_DE", QLocale(QLocale::German, QLocale::Germany)},
    {"nl_NL", QLocale(QLocale::Dutch, QLocale::Netherlands)},
    {"fr_FR", QLocale(QLocale::French, QLocale::France)},
};

} // namespace

// A date written into a box reads back as the same date: also beyond the century a short year gives.
TEST(BoxValues, DatesReadBackInEveryLocale)
{
    const QDate dates[] = {QDate(2026, 12, 14), QDate(1999, 1, 5), QDate(2035, 7, 31), QDate(1925, 2, 28),
                           QDate(2024, 2, 29), QDate(2026, 5, 1)};
    const char* shown[] = {"14 Dec 2026", "12/14/2026", "14/12/2026", "14.12.2026", "14-12-2026", "14/12/2026"};
    for (size_t l = 0; l < std::size(locales); ++l) {
        ScopedLocale scoped(locales[l].locale);
        SCOPED_TRACE(locales[l].name);
        EXPECT_EQ(Format(QVariant(dates[0]), QStringLiteral("Short Date")), QString::fromUtf8(shown[l]));
        for (const QDate& date : dates) {
            const QString text = Format(QVariant(date), QStringLiteral("Short Date"));
            EXPECT_EQ(CStr(QVariant(date)), text);
            EXPECT_EQ(ReadShortDate(text), date) << text.toStdString();
            EXPECT_EQ(ReadShortDate(QLatin1Char(' ') + text.toUpper() + QLatin1Char(' ')), date) << text.toStdString();
        }
        // The storage form, and what is no date.
        EXPECT_EQ(ReadShortDate(QStringLiteral("2026/12/14")), QDate(2026, 12, 14));
        EXPECT_EQ(ReadShortDate(QStringLiteral("2026-12-14")), QDate(2026, 12, 14));
        for (const char* bad : {"", "14", "31/02/2026", "02/31/2026", "31.02.2026", "31-02-2026", "31 Feb 2026",
                                "14 Dec 2026 x", "x", "14//2026", "99.99.99"})
            EXPECT_FALSE(ReadShortDate(QString::fromUtf8(bad))) << bad;
    }
}

// What a user types: a short year, one-digit day and month, a month name as the locale writes it.
TEST(BoxValues, TypedDates)
{
    const struct {
        const char* locale;
        const char* text;
        QDate date;
    } cases[] = {
        {"C", "14 December 2026", QDate(2026, 12, 14)}, {"C", "1 jan 30", QDate(1930, 1, 1)},
        {"C", "14 12 2026", QDate(2026, 12, 14)},       {"en_US", "2/3/26", QDate(2026, 2, 3)},
        {"en_GB", "2/3/26", QDate(2026, 3, 2)},         {"de_DE", "1.2.29", QDate(2029, 2, 1)},
        {"de_DE", "01.02.1929", QDate(1929, 2, 1)},     {"nl_NL", "5-6-2026", QDate(2026, 6, 5)},
        {"fr_FR", "05/06/2026", QDate(2026, 6, 5)},
    };
    for (const auto& c : cases) {
        for (const NamedLocale& named : locales) {
            if (qstrcmp(named.name, c.locale) != 0)
                continue;
            ScopedLocale scoped(named.locale);
            EXPECT_EQ(ReadShortDate(QString::fromUtf8(c.text)), c.date) << c.locale << " " << c.text;
        }
    }
    // Month names in the locale's own words, with or without the point of a short name.
    ScopedLocale de(QLocale(QLocale::German, QLocale::Germany));
    ScopedLocale pattern({QStringLiteral(","), QStringLiteral("."), QStringLiteral("d. MMM yyyy"),
                          QStringLiteral("HH:mm:ss"), QStringLiteral("€")});
    EXPECT_EQ(Format(QVariant(QDate(2026, 3, 9)), QStringLiteral("Short Date")), QStringLiteral("9. März 2026"));
    EXPECT_EQ(ReadShortDate(QStringLiteral("9. März 2026")), QDate(2026, 3, 9));
    EXPECT_EQ(ReadShortDate(QStringLiteral("14. Dez. 2026")), QDate(2026, 12, 14));
    EXPECT_EQ(ReadShortDate(QStringLiteral("14. dez 2026")), QDate(2026, 12, 14));
    EXPECT_FALSE(ReadShortDate(QStringLiteral("14. Dec 2026")));
}

// Prices, rates and quantities as the program writes them read back to the number shown, and a text
// with separators out of place is no number in any locale.
TEST(BoxValues, NumbersReadBackInEveryLocale)
{
    const double values[] = {0, 1.5, 12.5, 1234.5, 1234567.891, -12.25, 0.005, 1.08345, 0.000123, 250, 12000};
    const char* formats[] = {".00", "0.00", "##0.00", "#####0.00", "#,##0.00", "#,##0", "#########0.", "0."};
    for (const NamedLocale& named : locales) {
        ScopedLocale scoped(named.locale);
        SCOPED_TRACE(named.name);
        for (const double value : values) {
            const QString plain = CStr(value);
            ASSERT_TRUE(IsNumeric(QVariant(plain))) << plain.toStdString();
            EXPECT_EQ(CDbl(QVariant(plain)), value) << plain.toStdString();
            for (const char* format : formats) {
                const QString text = Format(value, QString::fromLatin1(format));
                ASSERT_TRUE(IsNumeric(QVariant(text))) << text.toStdString();
                EXPECT_EQ(Format(CDbl(QVariant(text)), QString::fromLatin1(format)), text);
            }
        }
        // "1,5" where the decimal separator is "." (and "1.5" where it is ","): a separator that is
        // no decimal separator stands between groups of three digits or the text is no number.
        const QString other = locale().decimalSeparator == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
        EXPECT_FALSE(IsNumeric(QVariant(QStringLiteral("1") + other + QStringLiteral("5"))));
        EXPECT_FALSE(IsNumeric(QVariant(QStringLiteral("12") + locale().thousandSeparator + QStringLiteral("50"))));
        EXPECT_FALSE(IsNumeric(QVariant(QStringLiteral("1234") + locale().thousandSeparator + QStringLiteral("567"))));
    }
}
