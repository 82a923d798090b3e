/*
 * Checks how date texts are read, formatted and shown, and how numbers are rounded and written,
 * under British, American and German locales. ParseDateText takes the order of day, month and year
 * from the first date it can read, stores it for later dates, and asks the user through a dialog
 * when a date does not fit. That stored order and the locale override outlive a single call, so
 * the fixture clears both around its tests, and tables of cases clear the order between rows. A
 * test that expects the dialog must queue its answer before the call that opens it.
 */
#include "app/DateHelpers.h"
#include "app/frmInvalidDateFormat.h"
#include "support/ScriptedDialogs.h"

#include "platform/runtime/Locale.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using namespace quorvel;

namespace {

runtime::LocaleValues britishLocale()
{
    // The values are positional: decimal separator, thousands separator, short date, time,
    // currency symbol.
    return {QStringLiteral("."), QStringLiteral(","), QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"),
            QStringLiteral("£")};
}

// Puts the month first, so 05/01/2024 is 1 May here and 5 January in the British locale.
runtime::LocaleValues americanLocale()
{
    return {QStringLiteral("."), QStringLiteral(","), QStringLiteral("M/d/yyyy"), QStringLiteral("h:mm:ss tt"),
            QStringLiteral("$")};
}

// Swaps the point and the comma of the other two locales, which shows whether a number's text
// follows the locale or not.
runtime::LocaleValues germanLocale()
{
    return {QStringLiteral(","), QStringLiteral("."), QStringLiteral("dd.MM.yyyy"), QStringLiteral("HH:mm:ss"),
            QStringLiteral("€")};
}

// Each test starts with no stored date order, in a locale it chooses.
class DateHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDateFormat(QString());
        runtime::setLocaleOverride(britishLocale());
    }
    // Clears the order and the override again, because both would otherwise reach tests that do
    // not use this fixture.
    void TearDown() override
    {
        SetDateFormat(QString());
        runtime::clearLocaleOverride();
    }

    // Answers the date-order dialog when it opens: chooses option 1 to 4, or 0 for Cancel. The frame
    // caption it showed is kept in dialogCaption.
    void answerDateDialog(int option)
    {
        // An empty caption equals no text, so a comparison fails if the dialog never opened,
        // instead of passing on the caption of an earlier one.
        dialogCaption.reset();
        // A zero timer fires only once an event loop runs, which here is the loop of the open
        // dialog. The option is captured by value because this method has returned by then.
        QTimer::singleShot(0, [this, option] {
            frmInvalidDateFormat* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<frmInvalidDateFormat*>(w); d && d->isVisible())
                    dialog = d;
            // Without a visible dialog nothing is clicked and the caption stays empty.
            if (!dialog)
                return;
            dialogCaption = dialog->fraInvalidDate->title();
            EXPECT_TRUE(dialog->opt1->isChecked());
            // Listed in option order, so option n is at index n - 1.
            const QList<QRadioButton*> options{dialog->opt1, dialog->Option2, dialog->Option3, dialog->opt4};
            if (option == 0) {
                dialog->cmdCancel->click();
            } else {
                options.at(option - 1)->setChecked(true);
                dialog->cmdOK->click();
            }
        });
    }

    std::optional<QString> dialogCaption;
};

const QString kTypeMismatch = QStringLiteral("Error 13 : Type mismatch");
const QString kDelimiters = QStringLiteral("Error - invalid date - insufficient delimeters");
const QString kAborted = QStringLiteral("Error: Invalid dateformat encountered. Import aborted");

} // namespace

// With no stored order, the text itself decides: a four-digit year is recognised in any of the
// three places, and what remains ambiguous is read day first, or month first after a leading year.
TEST_F(DateHelpers, FirstDateFixesTheOrder)
{
    struct Case {
        QString text, result, order;
    };
    // The stored order has slashes whatever the text used: "05.01.2024" gives "dd/MM/yyyy".
    // Two-digit years keep "yy" in the order and fall in either century: 24 becomes 2024, 99
    // becomes 1999. A text without delimiters gives an empty result and stores no order.
    const Case cases[] = {
        {"2024-01-05", "2024/01/05", "yyyy/MM/dd"},
        {"05.01.2024", "2024/01/05", "dd/MM/yyyy"},
        {"05/01/24", "2024/01/05", "dd/MM/yy"},
        {"5/1/99", "1999/01/05", "dd/MM/yy"},
        {"05/2024/01", "2024/01/05", "dd/yyyy/MM"},
        {"20240105", "", ""},
        {"", "", ""},
    };
    test::ScriptedDialogs dialogs;
    for (const auto& c : cases) {
        // Otherwise the order found by the previous case would decide how this one is read.
        SetDateFormat(QString());
        EXPECT_EQ(ParseDateText(c.text), c.result) << c.text.toStdString();
        EXPECT_EQ(GetDateFormat(), c.order) << c.text.toStdString();
    }
}

TEST_F(DateHelpers, LaterDatesAreReadInTheStoredOrder)
{
    EXPECT_EQ(ParseDateText(QStringLiteral("05/01/24")), QStringLiteral("2024/01/05"));
    // The first date stored "dd/MM/yy", yet dashes and a four-digit year are accepted: the order
    // fixes the places of the parts, not the separator or the length of the year.
    EXPECT_EQ(ParseDateText(QStringLiteral("03-04-2025")), QStringLiteral("2025/04/03"));
    SetDateFormat(QStringLiteral("MM-DD-YYYY"));
    EXPECT_EQ(ParseDateText(QStringLiteral("12/25/2024")), QStringLiteral("2024/12/25"));
    SetDateFormat(QStringLiteral("YYYY-DD-MM"));
    EXPECT_EQ(ParseDateText(QStringLiteral("2024.25.12")), QStringLiteral("2024/12/25"));
    SetDateFormat(QStringLiteral("dd/yyyy/MM"));
    EXPECT_EQ(ParseDateText(QStringLiteral("25/2024/12")), QStringLiteral("2024/12/25"));
}

TEST_F(DateHelpers, MalformedTextsReportAndReturnEmpty)
{
    test::ScriptedDialogs dialogs;
    // Scripted in the order of the calls below: two parts and four parts both fail on the
    // delimiters, while three parts with letters for a month fail as a type mismatch.
    dialogs.expectMsgBox(kDelimiters, ui::vbOKOnly, ui::vbOK)
        .expectMsgBox(kDelimiters, ui::vbOKOnly, ui::vbOK)
        .expectMsgBox(kTypeMismatch, ui::vbCritical, ui::vbOK);
    EXPECT_EQ(ParseDateText(QStringLiteral("2024-01")), QString());
    EXPECT_EQ(ParseDateText(QStringLiteral("1.2.3.4")), QString());
    EXPECT_EQ(ParseDateText(QStringLiteral("01/ab/2024")), QString());
    EXPECT_EQ(GetDateFormat(), QString());
}

TEST_F(DateHelpers, UnrecognisedDateAsksForTheOrder)
{
    // Month 25 is not rolled over into another year: the user is asked.
    struct Case {
        QString text;
        int option;
        QString result, order;
    };
    // The chosen order is stored even if the text is no date in it: "2024/31/12" with option 1
    // returns "<invalid>" and still leaves "DD-MM-YYYY" behind.
    const Case cases[] = {
        {"12/25/99", 2, "1999/12/25", "MM-DD-YYYY"},   {"12/25/2024", 2, "2024/12/25", "MM-DD-YYYY"},
        {"31/02/2024", 3, "<invalid>", "YYYY-MM-DD"}, // no date in the chosen order either
        {"2024/31/12", 4, "2024/12/31", "YYYY-DD-MM"}, {"2024/31/12", 1, "<invalid>", "DD-MM-YYYY"},
    };
    test::ScriptedDialogs dialogs;
    for (const auto& c : cases) {
        SetDateFormat(QString());
        answerDateDialog(c.option);
        EXPECT_EQ(ParseDateText(c.text), c.result) << c.text.toStdString();
        EXPECT_EQ(dialogCaption, c.text);
        EXPECT_EQ(GetDateFormat(), c.order) << c.text.toStdString();
    }
}

// A stored order is not final. "12/25/24" has no month 25 under "dd/MM/yy", so the dialog opens
// and its answer replaces the order.
TEST_F(DateHelpers, DateOutsideTheStoredOrderAsksAgain)
{
    EXPECT_EQ(ParseDateText(QStringLiteral("05/01/24")), QStringLiteral("2024/01/05"));
    answerDateDialog(2);
    EXPECT_EQ(ParseDateText(QStringLiteral("12/25/24")), QStringLiteral("2024/12/25"));
    EXPECT_EQ(dialogCaption, QStringLiteral("12/25/24"));
    // No answer is queued here: the month-first order chosen above already fits.
    EXPECT_EQ(ParseDateText(QStringLiteral("01/31/24")), QStringLiteral("2024/01/31"));
}

// Cancelling reports the abort and stores nothing, so the next date is again free to fix the order
// by itself.
TEST_F(DateHelpers, CancelLeavesTheOrderEmpty)
{
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(kAborted, ui::vbCritical, ui::vbOK);
    answerDateDialog(0);
    EXPECT_EQ(ParseDateText(QStringLiteral("12/25/99")), QStringLiteral("<invalid>"));
    EXPECT_EQ(GetDateFormat(), QString());
    EXPECT_EQ(ParseDateText(QStringLiteral("2024-01-05")), QStringLiteral("2024/01/05"));
    EXPECT_EQ(GetDateFormat(), QStringLiteral("yyyy/MM/dd"));
}

TEST_F(DateHelpers, DialogClosedByItsTitleBarActsAsCancel)
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    // Constructing the dialog switches the hourglass to the default pointer, and closing it brings
    // the hourglass back.
    frmInvalidDateFormat dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Invalid Dateformat"));
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
    dialog.show();
    dialog.close();
    EXPECT_EQ(GetDateFormat(), QString());
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Hourglass);
    // The pointer belongs to the whole application, so it is put back for the tests that follow.
    ui::setMousePointer(ui::MousePointer::Default);
}

TEST_F(DateHelpers, FormatDateYMD)
{
    test::ScriptedDialogs dialogs;
    EXPECT_EQ(FormatDateYMD(QDate(2024, 1, 5)), QStringLiteral("2024/01/05"));
    EXPECT_EQ(FormatDateYMD(QDateTime(QDate(2024, 1, 5), QTime(13, 5))), QStringLiteral("2024/01/05"));
    EXPECT_EQ(FormatDateYMD(QVariant()), QString());
    EXPECT_EQ(FormatDateYMD(QStringLiteral("")), QString());
    EXPECT_EQ(FormatDateYMD(QStringLiteral("2024/01/05"), QStringLiteral("YYYY/MM/DD")), QStringLiteral("2024/01/05"));
    EXPECT_EQ(FormatDateYMD(QStringLiteral("05/01/2024")), QStringLiteral("2024/01/05"));
    // The same text now gives May instead of January, because the locale's short date is tried
    // before any import order.
    runtime::setLocaleOverride(americanLocale());
    EXPECT_EQ(FormatDateYMD(QStringLiteral("05/01/2024")), QStringLiteral("2024/05/01"));
    // Not a date in this locale: recognised as an import date.
    EXPECT_EQ(FormatDateYMD(QStringLiteral("25.12.2024")), QStringLiteral("2024/12/25"));
    // Falling back to the import reading also stores the order it found, a side effect that
    // callers of FormatDateYMD share.
    EXPECT_EQ(GetDateFormat(), QStringLiteral("dd/MM/yyyy"));

    // The order left by the line above must go first, so that the undelimited text is tried with
    // none stored.
    SetDateFormat(QString());
    dialogs.expectMsgBox(kTypeMismatch, ui::vbCritical, ui::vbOK);
    EXPECT_EQ(FormatDateYMD(QStringLiteral("20240105")), QString());
}

TEST_F(DateHelpers, FormatDateForDisplay)
{
    test::ScriptedDialogs dialogs;
    EXPECT_EQ(FormatDateForDisplay(QString()), QString());
    EXPECT_EQ(FormatDateForDisplay(QStringLiteral("5/1/2024")), QStringLiteral("05/01/2024"));
    EXPECT_EQ(FormatDateForDisplay(QStringLiteral("2024-01-05")), QStringLiteral("05/01/2024"));
    runtime::setLocaleOverride(americanLocale());
    EXPECT_EQ(FormatDateForDisplay(QStringLiteral("2024/01/05")), QStringLiteral("1/5/2024"));
    // A text that only the import reading understands comes back year first, not in the locale's
    // short date form.
    EXPECT_EQ(FormatDateForDisplay(QStringLiteral("05.01.24")), QStringLiteral("2024/01/05"));

    runtime::setLocaleOverride(britishLocale());
    SetDateFormat(QString());
    // Two messages follow one cancelled dialog: first the abort, then the type mismatch, and the
    // result is empty.
    dialogs.expectMsgBox(kAborted, ui::vbCritical, ui::vbOK).expectMsgBox(kTypeMismatch, ui::vbCritical, ui::vbOK);
    answerDateDialog(0);
    EXPECT_EQ(FormatDateForDisplay(QStringLiteral("12/25/99")), QString());
}

TEST_F(DateHelpers, NumbersWithAPointInEveryLocale)
{
    struct Case {
        double value;
        int decimals;
        QString text;
    };
    // Halves round away from zero, so 0.125 becomes "0.13". With no decimals the point stays, as
    // in "5." and "0.", and thousands are not grouped.
    const Case cases[] = {
        {1234.5, 2, "1234.50"}, {-0.456, 1, "-0.5"},           {5, 0, "5."},
        {0.125, 2, "0.13"},     {1234567.891, 1, "1234567.9"}, {0.4, 0, "0."},
    };
    for (const auto& locale : {britishLocale(), germanLocale()}) {
        runtime::setLocaleOverride(locale);
        for (const auto& c : cases)
            EXPECT_EQ(FormatNumberText(c.value, c.decimals), c.text) << c.value;
        EXPECT_DOUBLE_EQ(ToLocaleNumber(2.345678), 2.35);
        EXPECT_DOUBLE_EQ(ToLocaleNumber(7), 7);
        // The double nearest to 1.005 lies slightly below it, so rounding its exact binary value
        // would give -1.00; the expected -1.01 follows the decimal digits.
        EXPECT_DOUBLE_EQ(ToLocaleNumber(-1.005), -1.01);
    }
}

// The rounded number read back from FormatNumberText's text, to the bit, whatever the separator.
TEST_F(DateHelpers, RoundedNumbersAreWhatFormatNumberTextWrites)
{
    // Picks halves that binary cannot hold exactly (1.005, 2.675), negative zero and small
    // negatives for the sign, and the extremes of size.
    std::vector<double> values = {
        0,      -0.0,   0.125,  0.135,  1.005,         2.675,    -2.675, 12.5,       0.994999,
        0.995,  -0.001, -0.005, 1e-10,  123456789.125, 1e15,     1.5e16, 9.99999e29, 1e31,
        -1e300, 5e-324, 0.045,  1234.5, 999.995,       -999.995, 0.3,    7,          0.049999999999999996,
        11.275, 0.5};
    // A fixed seed gives the same 5000 values on each run; the unsigned multiplication wraps by
    // definition.
    std::uint64_t seed = 7;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top four bits give 0 to 15, hence a magnitude from 1e-4 to 1e11.
        const double magnitude = std::pow(10.0, double(seed >> 60) - 4);
        // The shift leaves 53 bits, so the signed value is not negative. A remainder of 12345678
        // with magnitude 1 gives 12.345678.
        values.push_back(double(std::int64_t(seed >> 11) % 100000000) / 1000 * magnitude / 1000);
    }
    auto oddSeparator = britishLocale();
    // A separator of two characters that itself contains a point, to catch code that assumes a
    // single character.
    oddSeparator.decimalSeparator = QStringLiteral("d.");
    for (const auto& locale : {britishLocale(), germanLocale(), oddSeparator}) {
        runtime::setLocaleOverride(locale);
        for (const int decimals : {0, 1, 2, 4})
            for (const double value : values) {
                const double expected = FormatNumberText(value, decimals).toDouble();
                const double rounded = RoundedNumber(value, decimals);
                // Zero and negative zero compare equal, so the sign bit is compared separately.
                EXPECT_TRUE(rounded == expected && std::signbit(rounded) == std::signbit(expected))
                    << value << " " << decimals << ": " << rounded << " " << expected;
            }
    }
}

TEST_F(DateHelpers, LocaleValues)
{
    runtime::setLocaleOverride(germanLocale());
    EXPECT_EQ(GetDecimalSeparator(), QStringLiteral(","));
    EXPECT_EQ(GetThousandSeparator(), QStringLiteral("."));
    EXPECT_EQ(GetCurrencySymbol(), QStringLiteral("€"));
    EXPECT_EQ(GetShortDateFormat(), QStringLiteral("dd.MM.yyyy"));
    // The list separator is not among the five overridden values: it is a semicolon here, where
    // the comma separates decimals, and a comma in the American locale below.
    EXPECT_EQ(GetLocaleValue(LOCALE_SLIST), QStringLiteral(";"));
    EXPECT_EQ(GetLocaleValue(LOCALE_SDECIMAL), QStringLiteral(","));
    EXPECT_EQ(GetLocaleValue(LOCALE_SSHORTDATE), QStringLiteral("dd.MM.yyyy"));
    // An identifier it does not handle gives an empty text.
    EXPECT_EQ(GetLocaleValue(9999), QString());
    runtime::setLocaleOverride(americanLocale());
    EXPECT_EQ(GetLocaleValue(LOCALE_SLIST), QStringLiteral(","));
}
