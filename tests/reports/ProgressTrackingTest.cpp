/*
 * Checks which SPIR lines a tracking filter lets through and how the window around it behaves. The
 * first tests pass a TrackingFilter to BuildTrackingQuery and its result to TrackingRows, with no
 * window. Most window tests fill in frmSPIRTracking, press OK or leave a box, and look at the
 * recorded workbook or the scripted messages; two of them send simulated key and mouse events,
 * because there the order of focus change, message and reactivation counts. A message has to be
 * announced before the action that brings it up.
 */
#include "ReportDataFixture.h"
#include "app/mdiMainForm.h"

#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/xl/Workbook.h"
#include "reports/ProgressTracking.h"
#include "reports/frmSPIRTracking.h"
#include "support/DocumentRecorder.h"
#include "support/MainWindowClicks.h"
#include "support/ModalBoxes.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"
#include "support/WholeControls.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace quorvel::test {
namespace {

// SPIRs of P1 with their first progress-control line (group, check date), one of P2; the groups'
// labels "Eng/Ops", "Buyer" and none for C.
class ProgressTrackingTest : public ReportDataFixture {
protected:
    void SetUp() override
    {
        ReportDataFixture::SetUp();
        exec("DELETE FROM DEFAULTS");
        exec("INSERT INTO DEFAULTS (ProgressControlIndicatorA, ProgressControlIndicatorB, ProgressControlIndicatorC) "
             "VALUES ('Eng/Ops', 'Buyer', '')");
        line(1, "Pump", "Late", "A", QDate(2024, 3, 1));
        line(2, "Fan", "On time", "B", QDate(2024, 3, 10));
        line(3, "Valve", "", "C", QDate(2024, 3, 20));
        // SPIR 4 gets neither a status nor a group nor a date row, so an inner join would lose it;
        // it is expected only when nothing is filtered.
        spir(4, QStringLiteral("PO-4"));
        exec("UPDATE SPIR SET SPIRDescrip = 'Skid', LastRevision = '1.00' WHERE SPIRID = 4");
        line(5, "", "Blank", "B", QDate(2024, 3, 5));
        // The lower-case group passes the filter for A but finds no label, hence "Lower|" in the
        // expected rows.
        line(6, "Lower", "Odd", "a", QDate(2024, 3, 10));
        line(7, "Other", "Elsewhere", "A", QDate(2024, 3, 1), QStringLiteral("P2"));
    }

    void line(qint32 id, const char* description, const char* status, const char* group, const QDate& date,
              const QString& project = QStringLiteral("P1"))
    {
        spir(id, QStringLiteral("PO-%1").arg(id), 1, QString::fromUtf8(status), project);
        exec(QStringLiteral("UPDATE SPIR SET SPIRDescrip = ?, LastRevision = '0.00' WHERE SPIRID = ?"),
             {QString::fromUtf8(description), id});
        exec(QStringLiteral("INSERT INTO ProgressControlIndicator (SpirId, Indicator0) VALUES (?, ?)"),
             {id, QString::fromUtf8(group)});
        exec(QStringLiteral("INSERT INTO ProgressControlDate (SpirId, ProgressDate0) VALUES (?, ?)"), {id, date});
    }

    // The rows below the headings as "description|user", in the order of the descriptions.
    static QStringList listed(const xl::Table& table)
    {
        QStringList rows;
        // Row 0 holds the headings. Sorting makes the comparison independent of the order
        // TrackingRows returns; '|' sorts after the letters, so a line without description comes
        // last.
        for (qsizetype r = 1; r < table.size(); ++r)
            rows << table[r][0].toString() + QLatin1Char('|') + table[r][4].toString();
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // In the order A, B, C. These fill the user column, while a filter's captions go into the
    // group text.
    const QStringList labels{QStringLiteral("Eng/Ops"), QStringLiteral("Buyer"), QString()};
};

TEST_F(ProgressTrackingTest, FiltersByCheckDateAndUserGroup)
{
    const QStringList captions{QStringLiteral("Eng/Ops"), QStringLiteral("Buyer"), QStringLiteral("Indicator C")};
    // The expected rows follow from the dates in SetUp. Before 10 March leaves 1 and 5 March (Pump
    // and the blank one) and drops both lines of the 10th; 10 to 20 March keeps Fan, Lower and
    // Valve, so both ends count. The first case ticks group A and still expects every SPIR of P1
    // and no group text, so noFilter overrides the groups. With no group ticked the dates alone
    // decide.
    const struct {
        const char* name;
        bool noFilter, before;
        QDate from, to, beforeDate;
        bool a, b, c;
        QStringList rows;
        QString groupText;
    } cases[] = {
        {"no filter",
         true,
         false,
         {},
         {},
         {},
         true,
         false,
         false,
         {"Fan|Buyer", "Lower|", "Pump|Eng/Ops", "Skid|", "Valve|", "|Buyer"},
         ""},
        {"before excludes its limit",
         false,
         true,
         {},
         {},
         QDate(2024, 3, 10),
         false,
         false,
         false,
         {"Pump|Eng/Ops", "|Buyer"},
         ""},
        {"between includes both bounds",
         false,
         false,
         QDate(2024, 3, 10),
         QDate(2024, 3, 20),
         {},
         false,
         false,
         false,
         {"Fan|Buyer", "Lower|", "Valve|"},
         ""},
        {"groups B and C",
         false,
         false,
         QDate(2024, 3, 1),
         QDate(2024, 3, 31),
         {},
         false,
         true,
         true,
         {"Fan|Buyer", "Valve|", "|Buyer"},
         "Buyer_Indicator C"},
        {"group A",
         false,
         false,
         QDate(2024, 3, 1),
         QDate(2024, 3, 31),
         {},
         true,
         false,
         false,
         {"Lower|", "Pump|Eng/Ops"},
         "Eng/Ops"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackingFilter filter;
        filter.noFilter = c.noFilter;
        filter.before = c.before;
        filter.from = c.from;
        filter.to = c.to;
        filter.beforeDate = c.beforeDate;
        filter.groups[0] = c.a;
        filter.groups[1] = c.b;
        filter.groups[2] = c.c;
        filter.captions = captions;
        const TrackingQuery query = BuildTrackingQuery(filter, QStringLiteral("P1"));
        EXPECT_TRUE(query.datesComplete);
        EXPECT_EQ(query.groupText, c.groupText);
        EXPECT_EQ(listed(TrackingRows(*db, query, labels)), c.rows);
    }
}

// Each filter carries a date of the option not chosen: from and to for a before filter, beforeDate
// for a between filter. Those must not make up for the missing one; in the second case from is
// there but to is not.
TEST_F(ProgressTrackingTest, TheChosenOptionNeedsItsDates)
{
    TrackingFilter before;
    before.before = true;
    before.from = before.to = QDate(2024, 3, 1);
    EXPECT_FALSE(BuildTrackingQuery(before, QStringLiteral("P1")).datesComplete);
    TrackingFilter between;
    between.from = QDate(2024, 3, 1);
    between.beforeDate = QDate(2024, 3, 1);
    EXPECT_FALSE(BuildTrackingQuery(between, QStringLiteral("P1")).datesComplete);
}

// Opens the window on the rows of the base fixture, under a fixed locale and clock. Both are
// members, so they are in force before SetUp creates the window and last until after TearDown has
// deleted it.
class TrackingWindowTest : public ProgressTrackingTest {
protected:
    void SetUp() override
    {
        ProgressTrackingTest::SetUp();
        window = new frmSPIRTracking;
        window->show();
    }
    // The QPointer turns null when the form has been destroyed earlier, and deleting null does
    // nothing, so a test may close the window itself.
    void TearDown() override { delete window.data(); }

    ScopedLocale locale{runtime::LocaleValues{".", ",", "M/d/yyyy", "h:mm:ss tt", "$"}};
    ScopedClock clock{QDateTime(QDate(2024, 2, 3), QTime(14, 5, 9))};
    QPointer<frmSPIRTracking> window;
};

TEST_F(TrackingWindowTest, ShowsTheSheetOfTheTickedGroupsAndCloses)
{
    EXPECT_EQ(window->chkIndicatorA->text(), QStringLiteral("Eng/Ops"));
    EXPECT_EQ(window->chkIndicatorC->text(), QStringLiteral("Indicator C"));
    window->txtBetween->setText(QStringLiteral("3/1/2024"));
    window->txtAnd->setText(QStringLiteral("3/31/2024"));
    window->chkIndicatorB->setChecked(true);
    window->chkIndicatorC->setChecked(true);

    window->cmdOK->click();

    ASSERT_EQ(desktop.files().size(), 1);
    EXPECT_TRUE(QFileInfo(desktop.files()[0])
                    .fileName()
                    .startsWith(QStringLiteral("Progress Control Tracking_Buyer_Indicator C_20240203140509")));
    const auto book = xl::Workbook::Open(desktop.files()[0]);
    xl::Worksheet& sheet = book->worksheet(1);
    QStringList headings;
    for (int col = 1; col <= 6; ++col)
        headings << sheet.value(1, col).toString();
    EXPECT_EQ(headings, (QStringList{"SPIR description", "Eqpt Purch Order", "Revision", "Status comments", "User",
                                     "Check date"}));
    // Heading plus three lines: Fan and the blank one of group B, Valve of group C.
    EXPECT_EQ(sheet.lastRow(), 4);
    EXPECT_EQ(sheet.range(QStringLiteral("F2")).numberFormat(), QStringLiteral("m/d/yyyy"));
    // The form may be destroyed or merely hidden after OK; the null test comes first so that a
    // destroyed one is not asked.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(TrackingWindowTest, MissingDatesAndEmptyResultsKeepTheWindowOpen)
{
    window->txtBetween->setText(QStringLiteral("3/1/2024"));
    window->txtBefore->setText(QStringLiteral("3/1/2024")); // the other option's box does not count
    dialogs.expectMsgBox(QStringLiteral("The between or before-date is empty."), ui::vbInformation, ui::vbOK);
    window->cmdOK->click();

    // The dates are now complete, but the only line of group C is checked on 20 March, outside 1
    // to 2 March.
    window->txtAnd->setText(QStringLiteral("3/2/2024"));
    window->chkIndicatorC->setChecked(true);
    dialogs.expectMsgBox(QStringLiteral("No data found."), ui::vbInformation, ui::vbOK);
    window->cmdOK->click();

    EXPECT_TRUE(desktop.files().isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(TrackingWindowTest, NoFilterClearsAndLocksTheFiltersUntilUnticked)
{
    window->txtBetween->setText(QStringLiteral("3/1/2024"));
    window->chkIndicatorA->setChecked(true);

    window->chkNoFilter->setChecked(true);
    EXPECT_EQ(window->txtBetween->Text(), QString());
    EXPECT_FALSE(window->chkIndicatorA->isChecked());
    for (QWidget* control : std::initializer_list<QWidget*>{window->frmPeriod, window->txtBetween, window->txtBefore,
                                                            window->chkIndicatorB, window->Label3})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

    // Unticking opens the boxes of both options again; choosing an option then closes the other
    // one's.
    window->chkNoFilter->setChecked(false);
    EXPECT_TRUE(window->txtBefore->isEnabled());
    EXPECT_TRUE(window->txtAnd->isEnabled());
    window->optBefore->setChecked(true);
    EXPECT_FALSE(window->txtBetween->isEnabled());
    EXPECT_TRUE(window->txtBefore->isEnabled());
}

TEST_F(TrackingWindowTest, ADateBoxRewritesADateAndRefusesAnythingElse)
{
    window->txtBetween->setText(QStringLiteral("2024-03-10"));
    // The signal is emitted by hand, so the check of the box runs without a real change of focus.
    // 2024-03-10 is then rewritten in the locale's M/d/yyyy form.
    Q_EMIT window->txtBetween->LostFocus();
    EXPECT_EQ(window->txtBetween->Text(), QStringLiteral("3/10/2024"));

    window->txtAnd->setText(QStringLiteral("soon"));
    dialogs.expectMsgBox(QStringLiteral("Date must be a valid date format"), ui::vbOKOnly, ui::vbOK);
    Q_EMIT window->txtAnd->LostFocus();
    EXPECT_EQ(window->txtAnd->Text(), QStringLiteral("soon"));
}

// A text that is no date keeps the focus in its box: the click on Cancel or OK that left the box ends with
// the message, once it is answered; the window stays open with the text to correct, and nothing is written.
TEST_F(TrackingWindowTest, AClickThatLeavesADateBoxWithNoDateEndsWithItsMessage)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ClickMiddle(window->txtAnd);
    ASSERT_EQ(QApplication::focusWidget(), window->txtAnd);
    QTest::keyClicks(window->txtAnd, QStringLiteral("soon"));
    ModalBoxes boxes; // any other box fails the test
    for (QPushButton* button : {window->cmdCancel, window->cmdOK}) {
        SCOPED_TRACE(button->text().toStdString());
        const QPoint at = button->mapTo(window, button->rect().center());
        // The press takes the focus from the date box and so brings up the message. allAnswered()
        // is checked straight after it, so the box has to be answered inside mousePress; the
        // release is therefore handed to the expectation instead of following the press here.
        boxes.expect(QStringLiteral("Date must be a valid date format"), ui::vbOK,
                     [&] { QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at); });
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(boxes.allAnswered());
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        // QWidget::focusWidget() tells which child has the focus within this window even while the
        // window is not active, unlike QApplication::focusWidget().
        EXPECT_EQ(window->focusWidget(), window->txtAnd);
        EXPECT_EQ(window->txtAnd->Text(), QStringLiteral("soon"));
        // The window system gives the window back its activation after a box.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    EXPECT_TRUE(desktop.files().isEmpty());
}

// Beside the main window, as the program shows it: the message of a date box belongs to the tracking window,
// so when it is answered that window is the active one again, its box has the focus, and what the user types
// next goes into the box, whatever left it (Tab, a click on OK or Cancel).
TEST_F(ProgressTrackingTest, AfterTheDateMessageTheTrackingWindowAndItsBoxHaveTheKeys)
{
    ScopedLocale locale{runtime::LocaleValues{".", ",", "M/d/yyyy", "h:mm:ss tt", "$"}};
    mdiMainForm main;
    ASSERT_TRUE(ShowInMainWindow(main));
    frmSPIRTracking::open();
    QPointer<QWidget> window = ui::findForm(QStringLiteral("frmSPIRTracking"));
    // Unloads the form when the test ends, also when an ASSERT returns early. It is declared after
    // main and locale and so is destroyed before them.
    const struct Unload {
        QPointer<QWidget>& window;
        ~Unload() { ui::UnloadForm(window.data()); }
    } unload{window};
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* tracking = static_cast<frmSPIRTracking*>(window.data());
    const struct {
        const char* name;
        std::function<void()> leave;
    } leavings[] = {
        {"Tab", [&] { QTest::keyClick(window->windowHandle(), Qt::Key_Tab); }},
        {"OK", [&] { ClickMiddle(tracking->cmdOK); }},
        {"Cancel", [&] { ClickMiddle(tracking->cmdCancel); }},
    };
    for (const auto& l : leavings) {
        SCOPED_TRACE(l.name);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ClickMiddle(tracking->txtBetween);
        ASSERT_EQ(QApplication::focusWidget(), tracking->txtBetween);
        // Selects what the previous round left, so the new text replaces it and each round starts
        // the same.
        QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31.13.2026"));
        QPointer<QWidget> owner;
        ModalBoxes boxes; // any other box fails the test
        // The owner is noted while the box is up, since the box is closed once answered. An ASSERT
        // in here leaves only the lambda, so owner is tested again before it is used below.
        boxes.expectEnter(QStringLiteral("Date must be a valid date format"), [&] {
            const QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box && box->parentWidget());
            owner = box->parentWidget()->window();
        });
        l.leave();
        ASSERT_TRUE(boxes.allAnswered());
        ASSERT_TRUE(window);
        EXPECT_EQ(owner, window) << "the box belongs to the tracking window";
        // The window system makes the window that the box belonged to active again.
        ASSERT_TRUE(owner);
        owner->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(owner));
        EXPECT_EQ(QApplication::focusWidget(), tracking->txtBetween);
        // The keys go to whichever window has the focus, not to the form directly, so a wrong
        // active window would show. They have to be appended: had the text come back selected, XYZ
        // would replace it.
        for (const char c : {'X', 'Y', 'Z'})
            QTest::keyClick(QGuiApplication::focusWindow(), c);
        EXPECT_EQ(tracking->txtBetween->Text(), QStringLiteral("31.13.2026XYZ"));
    }
}

// As the program shows it, over a maximised main window, in an English and a German locale.
TEST_F(ProgressTrackingTest, TheWindowShowsOverTheMainWindowWhole)
{
    // Given as a callback, so the form is created only when the helper calls it.
    ExpectShownOverMainWindowWhole([] {
        frmSPIRTracking::open();
        return ui::findForm(QStringLiteral("frmSPIRTracking"));
    });
}

} // namespace
} // namespace quorvel::test
