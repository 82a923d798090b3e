/*
 * Runs import bodies through ImportRun in a test session and checks what they leave behind:
 * messages, log text, counters and stored rows. A body is handed to run() with the file's path and
 * reports through showRead, refuse, stop and complete; run() turns an error into a message and a
 * log line, and returns whether the body reached its end. The progress window outlives its run, so
 * tests look it up by name afterwards and must unload it before its counts could mislead another
 * case. ImportBatches is tested apart, with real transactions.
 */
#include "app/CApplication.h"
#include "app/ImportRun.h"
#include "app/RecordIdentity.h"
#include "app/frmProgress.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Workspace.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowPlacement.h"
#include "support/Queries.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"
#include "support/ImportLogFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QLabel>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

class ImportRunTest : public ::testing::Test {
protected:
    test::ScopedLocale locale{{QStringLiteral("."), QStringLiteral(","), QStringLiteral("M/d/yyyy"),
                               QStringLiteral("h:mm:ss tt"), QStringLiteral("$")}};
    test::ScopedClock clock{QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9))};
    test::TestSession session;

    // The body of a destructor runs before the members go, so the window is unloaded while the
    // session still exists.
    ~ImportRunTest() override { ui::UnloadForm(QStringLiteral("frmProgress")); }

    // No test here writes this file: the bodies make up their rows themselves, and the path serves
    // to place the log.
    QString file = session.filePath(QStringLiteral("Groups.xlsx"));

    std::string log() { return test::ReadImportLog(file).toStdString(); }
    // Reads the counter of refused rows from the window itself; the text for a closed window can't
    // be mistaken for a count.
    static QString refusedShown()
    {
        auto* progress = qobject_cast<frmProgress*>(ui::findForm(QStringLiteral("frmProgress")));
        return progress ? progress->lblTeller22->text() : QStringLiteral("<closed>");
    }
};

const std::string kFirst = "Import Material Groups,  2024/03/02,  2:05:09 PM\r\n";
const std::string kClosing = "Import Material Groups imported corrrectly,  2024/03/02,  2:05:09 PM\r\n";

// Notes what the progress window's counters read as each message box shows.
class CountersAtEachMessage final : public ui::DialogService {
public:
    // The service in place before is kept and put back by the destructor, so objects that swap the
    // service have to go in the reverse order of their creation.
    CountersAtEachMessage() : m_previous(ui::setDialogService(this)) {}
    ~CountersAtEachMessage() override { ui::setDialogService(m_previous); }
    CountersAtEachMessage(const CountersAtEachMessage&) = delete;
    CountersAtEachMessage& operator=(const CountersAtEachMessage&) = delete;

    int messageBox(const QString& text, int, const QString&) override
    {
        auto* progress = qobject_cast<frmProgress*>(ui::findForm(QStringLiteral("frmProgress")));
        // Keeps the first word of the message and both counters: "Refused 3/0" means that row 3
        // was read and no refusal was counted yet. The progress window must be loaded whenever a
        // box shows.
        seen << text.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + progress->lblTeller12->text() +
                    QLatin1Char('/') + progress->lblTeller22->text();
        // The Yes/No question gets this answer too; the body that asks it ignores the result.
        return ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
    void beep() override {}

    QStringList seen;

private:
    ui::DialogService* m_previous;
};

// Stands for a message of the window system that waits to be handled (an expose, a paint).
class PendingMessage final : public QObject {
public:
    bool handled = false;
    // The event is queued, not sent, so handled turns true only when somebody runs the pending
    // events. Clearing the flag first lets one object be posted again. Qt deletes the event after
    // delivery.
    void post() { handled = false; QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

protected:
    void customEvent(QEvent*) override { handled = true; }
};

} // namespace

TEST_F(ImportRunTest, EveryEndingTellsOnceLogsAndClosesTheLog)
{
    struct Case {
        const char* what;
        std::function<void(ImportRun&)> body;
        const char* message; // "" for none
        int icon;
        // The two can differ: the first case reaches its end, so run() returns true, but with two
        // rows refused succeeded() is false.
        bool completed, succeeded;
        std::string logAfterFirst;
        const char* refused;
    };
    const Case cases[] = {
        {"refused rows are counted and the run goes on",
         [](ImportRun& run) {
             // One refusal shows a box and the next does not, yet both count. The counter goes by
             // refusals, not by log lines: three lines are written here for a count of 2.
             run.refuse(QStringLiteral("Row 5 is wrong"), ui::vbExclamation, {QStringLiteral("Line of row 5")});
             run.refuse({QStringLiteral("Line of row 6"), QStringLiteral("  and its second line")});
             run.log().print(QStringLiteral("Row 7 stored"));
             run.complete();
         },
         "Row 5 is wrong", ui::vbExclamation, true, false,
         "Line of row 5\r\nLine of row 6\r\n  and its second line\r\nRow 7 stored\r\n" + kClosing, "2"},
        {"a stop ends the body without its closing line",
         [](ImportRun& run) {
             // The complete() that follows must have no effect: the log ends with the stop's own
             // line, and the refused counter stays at 0, as a stop is no refusal.
             run.stop(QStringLiteral("Row 0 in import file is corrupt (wrong header)"), ui::vbExclamation,
                      {QStringLiteral("Wrong header")});
             run.complete();
         },
         "Row 0 in import file is corrupt (wrong header)", ui::vbExclamation, false, false, "Wrong header\r\n", "0"},
        {"an error ends the body with the run's message and log line",
         [](ImportRun& run) {
             // What was logged before the error must stay. The error's line follows it with the
             // same text as the message box, including the procedure name given to errorIn.
             run.log().print(QStringLiteral("Row 5 stored"));
             throw db::Error(3022, QStringLiteral("Duplicate key"));
         },
         "Error 3022 in StartImportAdvisorMaterialGroups: Duplicate key", ui::vbCritical, false, false,
         "Row 5 stored\r\nError 3022 in StartImportAdvisorMaterialGroups: Duplicate key\r\n", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QString::fromLatin1(c.message), ui::vbOKOnly | c.icon, ui::vbOK);
        ImportRun run(ImportKind::MaterialGroups, ImportProgress::counting(QStringLiteral("Importing groups")),
                      ImportRun::errorIn("StartImportAdvisorMaterialGroups"));
        // Set beforehand, so that the check below shows run() bringing back the default pointer on
        // each of the endings.
        ui::setMousePointer(ui::MousePointer::Hourglass);
        EXPECT_EQ(run.run(file, [&] { c.body(run); }), c.completed);
        EXPECT_EQ(run.succeeded(), c.succeeded);
        // Read while the run still exists: the log is closed already.
        EXPECT_EQ(log(), kFirst + c.logAfterFirst);
        EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
        EXPECT_EQ(refusedShown(), QString::fromLatin1(c.refused));
    }
}

TEST_F(ImportRunTest, BatchesKeepTheRowsStoredBeforeAFailure)
{
    db::Database& database = *cdata().dbCurrent;
    database.execute(QStringLiteral("CREATE TABLE Rows (Nr INTEGER, Part TEXT)"));
    struct Case {
        const char* what;
        const char* failure; // what the fourth row's second statement raises
        int kept;
    };
    const Case cases[] = {
        // The row alone is undone; the open batch (row 3) is committed on leaving.
        {"a statement refused", "RAISE(ABORT, 'refused')", 3},
        // The engine gives up the whole open batch; the batch committed before stays.
        {"the transaction given up", "RAISE(ROLLBACK, 'given up')", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        database.execute(QStringLiteral("DELETE FROM Rows"));
        // With the counter at 0, row n gets key n, which lets the body check its key and the end
        // compare the counter with the number of rows kept.
        database.execute(QStringLiteral("UPDATE Rec_Config_ID SET SparePartID = 0"));
        database.execute(QStringLiteral("DROP TRIGGER IF EXISTS Refuse"));
        // The trigger lets the 'a' of row 4 in and fails on its 'b', so the row is half written
        // when the error comes. ABORT undoes the failing statement alone and leaves the
        // transaction open; ROLLBACK ends the transaction itself.
        database.execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Rows WHEN NEW.Nr = 4 AND "
                                        "NEW.Part = 'b' BEGIN SELECT ") +
                         QString::fromLatin1(c.failure) + QStringLiteral("; END"));
        // With batches of two, rows 1 and 2 are committed together, row 3 opens the next batch,
        // row 4 fails and row 5 is never tried. The batches object is destroyed as the error
        // leaves the block, and that is where a batch still open gets committed.
        EXPECT_THROW(
            {
                ImportBatches batches(*cdata().wspCurrent, 2);
                for (int nr = 1; nr <= 5; ++nr)
                    batches.row([&] {
                        // The key is taken inside the row, so undoing the row gives the key back
                        // as well.
                        EXPECT_EQ(GetNextSparePartID(), nr);
                        database.execute(QStringLiteral("INSERT INTO Rows VALUES (?, 'a')"), {nr});
                        database.execute(QStringLiteral("INSERT INTO Rows VALUES (?, 'b')"), {nr});
                    });
            },
            db::Error);
        // Each row kept has both its records: three rows make 6, two make 4. An odd number would
        // mean that a half-written row had stayed.
        EXPECT_EQ(test::CountRows(database, QStringLiteral("Rows")), 2 * c.kept);
        // The counter keeps the keys of the rows kept, no more.
        EXPECT_EQ(test::Scalar(database, QStringLiteral("SELECT SparePartID FROM Rec_Config_ID")).toInt(), c.kept);
        // No transaction may stay open, not even when the engine has already ended it by itself.
        EXPECT_EQ(cdata().wspCurrent->level(), 0);
    }
}

TEST_F(ImportRunTest, AnUpdateShowsOneCounterAndWritesNoLog)
{
    // This constructor takes no ImportKind, and without one no log is written. The 1550 is the
    // window's height in twips, which the last check converts to pixels.
    ImportRun run(ImportProgress::single(QStringLiteral("Updating currencies"), QStringLiteral("Currencies updated:"),
                                         1550),
                  ImportRun::errorIn("StartUpdateCurrencies"));
    // The body never calls complete(), so true here means just that it ran to its end without a
    // stop or an error.
    EXPECT_TRUE(run.run(file, [&] {
        for (qint32 n = 1; n <= 3; ++n)
            run.showRead(n);
    }));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".log")));
    auto* progress = qobject_cast<frmProgress*>(ui::findForm(QStringLiteral("frmProgress")));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Updating currencies"));
    EXPECT_EQ(progress->lblTeller1->text(), QStringLiteral("Currencies updated:"));
    EXPECT_EQ(progress->lblTeller12->text(), QStringLiteral("3"));
    // isVisibleTo looks at whether the label was hidden within its window, so the answer doesn't
    // depend on the window being on the screen.
    EXPECT_FALSE(progress->lblTeller2->isVisibleTo(progress));
    EXPECT_FALSE(progress->lblTeller22->isVisibleTo(progress));
    EXPECT_EQ(progress->height(), ui::twipsToPixels(1550));
}

// The counters are drawn at most ten times a second, yet every message of the run, a question the
// import asks itself, and the end show the counts as they stand.
TEST_F(ImportRunTest, EveryMessageAndTheEndShowTheCountsAsTheyStand)
{
    struct Case {
        const char* what;
        std::function<void(ImportRun&)> last; // after rows 1 to 5 were read, one of them refused
        QStringList seen;
        const char* end;
    };
    // Five rows normally pass well within a tenth of a second, so counters drawn by the clock
    // alone would lag behind these values. A refusal shows its box before it is counted: row 3
    // gives 3/0, and the one after row 5 still reads 5/1 and ends at 5/2.
    const Case cases[] = {
        {"a stop", [](ImportRun& run) { run.stop(QStringLiteral("Stopped"), ui::vbExclamation); },
         {"Refused 3/0", "Stopped 5/1"}, "5/1"},
        {"an error", [](ImportRun&) { throw db::Error(3022, QStringLiteral("Duplicate")); },
         {"Refused 3/0", "Error 5/1"}, "5/1"},
        {"a question of the import", [](ImportRun& run) {
             // The body opens this box itself instead of going through the run, and the counters
             // must be up to date all the same. Row 6, reported right after it, then has to appear
             // at the end.
             ui::MsgBox(QStringLiteral("Overwrite?"), ui::vbYesNo);
             run.showRead(6);
         },
         {"Refused 3/0", "Overwrite? 5/1"}, "6/1"},
        {"a refusal", [](ImportRun& run) { run.refuse(QStringLiteral("Refused"), ui::vbExclamation, {}); },
         {"Refused 3/0", "Refused 5/1"}, "5/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountersAtEachMessage dialogs;
        ImportRun run(ImportKind::MaterialGroups, ImportProgress::counting(QStringLiteral("Importing")),
                      ImportRun::errorIn("StartImport"));
        run.run(file, [&] {
            for (qint32 row = 1; row <= 5; ++row) {
                run.showRead(row);
                if (row == 3)
                    run.refuse(QStringLiteral("Refused"), ui::vbExclamation, {});
            }
            c.last(run);
        });
        EXPECT_EQ(dialogs.seen, c.seen);
        auto* progress = qobject_cast<frmProgress*>(ui::findForm(QStringLiteral("frmProgress")));
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->lblTeller12->text() + QLatin1Char('/') + progress->lblTeller22->text(),
                  QString::fromLatin1(c.end));
        // The window outlives the run, so it is unloaded here to keep its counts out of the next
        // case.
        ui::UnloadForm(progress);
    }
}

// The progress window is shown and painted while the import works: where the import reports its
// progress, the window's pending messages run (ten times a second), the user's keys and clicks wait.
TEST_F(ImportRunTest, TheProgressWindowPaintsWhileTheImportWorks)
{
    PendingMessage pending;
    ImportRun run(ImportKind::MaterialGroups, ImportProgress::counting(QStringLiteral("Importing")),
                  ImportRun::errorIn("StartImport"));
    run.run(file, [&] {
        pending.post();
        // 120 ms are more than the tenth of a second between drawings, so the next showRead is due
        // to draw and lets the posted event through. The second post has no showRead after it and
        // is left to the end of the run.
        QThread::msleep(120);
        run.showRead(1);
        EXPECT_TRUE(pending.handled);
        pending.post();
    });
    EXPECT_TRUE(pending.handled); // the end draws the counters
}

namespace {

// Counts the paints of a widget.
class PaintCount final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The base class answers false, so the label still gets its event and really paints.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Rows come far faster than the eye reads a counter, and the exchange imports let pending messages run
// after every row: the counters are still written and painted at most ten times a second, and the end
// shows the last count. The window is wide enough for its title.
TEST_F(ImportRunTest, TheCountersArePaintedAtMostTenTimesASecondHoweverFastTheRowsCome)
{
    const QString title = QStringLiteral("Importing Spare Part Information");
    ImportRun run(ImportKind::MaterialGroups, ImportProgress::counting(title), ImportRun::errorIn("StartImport"));
    PaintCount count;
    constexpr qint32 kRows = 20000;
    qint64 elapsed = 0;
    run.run(file, [&] {
        // The filter is installed inside the body, where the run has its window.
        run.progress().window()->lblTeller12->installEventFilter(&count);
        QElapsedTimer clock;
        clock.start();
        for (qint32 row = 1; row <= kRows; ++row) {
            run.showRead(row);
            // Gives a pending paint its chance after every row. If each row wrote the counter, the
            // 20000 rows would cause far more paints than the limit below allows. User input stays
            // queued.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // Taken inside the body, so the drawing at the end of the run isn't part of the measured
        // time; the limit leaves room for it.
        elapsed = clock.elapsed();
    });
    auto* progress = qobject_cast<frmProgress*>(ui::findForm(QStringLiteral("frmProgress")));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->lblTeller12->text(), QString::number(kRows));
    // At least one paint proves that the filter sees them. The upper limit grows with the time
    // taken: 250 ms allow 2 * (2 + 2) = 8 paints, as the division drops the remainder.
    EXPECT_GE(count.paints, 1);
    // A drawing may paint the counter twice (painted at once, then its pending update).
    EXPECT_LE(count.paints, 2 * (2 + elapsed / 100)) << elapsed << " ms";
    EXPECT_GE(progress->width(), ui::titleBarWidth(title));
}
