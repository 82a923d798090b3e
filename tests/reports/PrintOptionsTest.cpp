/*
 * Tests the choice of a page range in two layers: the check that turns two typed texts and a last
 * page into either a range or a message, and the dialog around it. The dialog tests put a range
 * into the shared cdata() first, because the dialog fills its fields from there, then click OK or
 * Cancel and read the range back from the same place.
 */
#include "app/CApplication.h"
#include "platform/ui/TextBox.h"
#include "reports/frmPrintOptions.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

TEST(PrintOptionsTest, ChecksTheRangeAgainstTheLastPage)
{
    ScopedLocale locale{QLocale::c()};
    // A stop of 0 or -1 gets past the range check and fails only against the start, while -2 fails
    // both; the two messages are then joined by a line break.
    const struct {
        const char* start;
        const char* stop;
        short maxPage;
        const char* message;
        // A message leaves both ends at 0, even when only one is wrong: 1 to 3b gives 0 and 0.
        short storedStart, storedStop;
    } cases[] = {
        {"1", "12", 12, "", 1, 12},
        {"2.5", "3", 12, "", 2, 3}, // a fraction goes to the even neighbour
        {"0", "13", 12, "Startpage invalid\r\nStoppage invalid", 0, 0},
        {"", "5", 12, "Startpage invalid", 0, 0},
        {"1", "-1", 12, "Stoppage is smaller then startpage", 0, 0},
        {"1", "0", 12, "Stoppage is smaller then startpage", 0, 0},
        {"1", "-2", 12, "Stoppage invalid\r\nStoppage is smaller then startpage", 0, 0},
        {"1", "1", 0, "Stoppage invalid", 0, 0},
        {"5", "3", 12, "Stoppage is smaller then startpage", 0, 0},
        {"1a", "3", 12, "Startpage invalid", 0, 0},
        {"1", "3b", 12, "Stoppage invalid", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.stop);
        const PageRange range = CheckPageRange(QString::fromLatin1(c.start), QString::fromLatin1(c.stop), c.maxPage);
        EXPECT_EQ(range.message, QString::fromLatin1(c.message));
        EXPECT_EQ(range.start, c.storedStart);
        EXPECT_EQ(range.stop, c.storedStop);
    }

    // The pages are typed in the user's number format.
    ScopedLocale german{QLocale(QLocale::German, QLocale::Germany)};
    EXPECT_EQ(CheckPageRange(QStringLiteral("2,5"), QStringLiteral("3"), 12).start, 2);
    EXPECT_EQ(CheckPageRange(QStringLiteral("2.5"), QStringLiteral("3"), 12).message, QStringLiteral("Startpage invalid"));
}

class PrintOptionsDialogTest : public ::testing::Test {
protected:
    TestSession session;
    ScriptedDialogs dialogs;
};

TEST_F(PrintOptionsDialogTest, OkKeepsAValidRangeAndRefusesAnInvalidOne)
{
    cdata().startpage = 2;
    cdata().stoppage = 3;
    cdata().maxpage = 8;
    frmPrintOptions dialog;
    EXPECT_EQ(dialog.txtStartPage->Text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.txtStopPage->Text(), QStringLiteral("3"));

    dialog.txtStopPage->setText(QStringLiteral("9"));
    // Announced before the click, since the box comes up while the click is handled.
    dialogs.expectMsgBox(QStringLiteral("Stoppage invalid"), ui::vbExclamation, ui::vbOK);
    dialog.cmdOK->click();
    EXPECT_EQ(cdata().stoppage, 3);
    EXPECT_EQ(dialog.result(), 0);

    // 8 equals maxpage: the last page itself is allowed.
    dialog.txtStopPage->setText(QStringLiteral("8"));
    dialog.cmdOK->click();
    EXPECT_EQ(cdata().startpage, 2);
    EXPECT_EQ(cdata().stoppage, 8);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintOptionsDialogTest, CancelClearsTheRange)
{
    cdata().startpage = 2;
    cdata().stoppage = 3;
    frmPrintOptions dialog;
    dialog.txtStartPage->setText(QStringLiteral("5"));

    dialog.cmdCancel->click();

    // Cancel neither keeps the old 2 to 3 nor takes the typed 5. CheckPageRange accepts no start
    // of 0, so 0 and 0 cannot be mistaken for a range that passed it.
    EXPECT_EQ(cdata().startpage, 0);
    EXPECT_EQ(cdata().stoppage, 0);
}

} // namespace
} // namespace quorvel::test
