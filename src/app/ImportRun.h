#pragma once

#include "app/ImportLog.h"
#include "app/RecordIdentity.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::xl {
class Worksheet;
}

namespace quorvel::db {
class TransactionGuard;
class Workspace;
} // namespace quorvel::db

namespace quorvel {

class frmProgress;

// The frame every import of a file from outside runs on: an import reads a row into a plain struct
// (pure, tested alone), stores it through its folder's store and reports it here.
//
//     bool StartImportX(const QString& path)
//     {
//         ImportRun run(ImportKind::X, ImportProgress::counting(QStringLiteral("Importing X")),
//                       ImportRun::errorIn("StartImportX"));
//         run.run(path, [&] {
//             ...                                    // a wrong header: run.stop(message, icon, {line})
//             for (...) {
//                 run.showRead(row - 1 - run.refused());
//                 const std::optional<XRow> row = ReadXRow(sheet, r);
//                 if (!accepted)
//                     { run.refuse(message, ui::vbExclamation, {logLine}); continue; }
//                 db::TransactionGuard transaction(workspace);
//                 StoreXRow(database, *row);
//                 transaction.commit();
//             }
//         });
//         return run.succeeded();
//     }
//
// The progress window stays open when the run ends: the import command that ran it (RunImportCommand)
// closes it on every path, after its closing message.

// The progress window of an import: the loaded "frmProgress" (made and shown when none is), with two
// counters: rows read and refused. The counters' texts are written, and the window painted with its
// pending messages run, at most ten times a second (a text written lays the window out and paints it
// anew, which takes longer than storing a row), and by flush(): before each message of the run and at
// its end; before any other box of the run (ui::BeforeBox) the texts are written.
class ImportProgress {
public:
    // The window as designed ("Imported:" and "Not imported:").
    static ImportProgress plain() { return ImportProgress(Layout::Plain, QString()); }
    // The caption, "Importing data..." on the first line and both counters shown.
    static ImportProgress counting(const QString& caption) { return ImportProgress(Layout::Counting, caption); }
    // The caption, one counter under the label given (starting at "0"), the second counter hidden and
    // the window as high as given (in twips).
    static ImportProgress single(const QString& caption, const QString& label, int heightTwips)
    {
        ImportProgress progress(Layout::Single, caption);
        progress.m_label = label;
        progress.m_heightTwips = heightTwips;
        return progress;
    }
    // Each drawing of the counters also lets pending window messages run.
    ImportProgress yielding() &&
    {
        m_yield = true;
        return std::move(*this);
    }

    void show();
    // The first counter.
    void setRead(qint32 count);
    // The second counter.
    void setRefused(qint32 count);
    // Draws the counters now.
    void flush();
    // Writes the counts into the counters' texts, without painting.
    void showCounts();
    void close();
    frmProgress* window() const;

private:
    enum class Layout { Plain, Counting, Single };
    ImportProgress(Layout layout, const QString& caption) : m_layout(layout), m_caption(caption) {}
    void draw(bool now);

    Layout m_layout;
    QString m_caption;
    QString m_label;
    int m_heightTwips = 0;
    bool m_yield = false;
    qint32 m_read = 0;
    qint32 m_refused = 0;
    QPointer<frmProgress> m_window;
    QElapsedTimer m_drawn;
};

class ImportRun {
public:
    // What an error that ends the run shows and writes into the log.
    struct Failure {
        QString message;
        int icon = 0;
        // The log line; none when empty. Timed: followed by two blanks and the time of day.
        QString logLine;
        bool timed = false;
    };
    using FailureOf = std::function<Failure(int number, const QString& description)>;
    // "Error " + number + " in " + procedure + ": " + description, critical, the same line in the log.
    static FailureOf errorIn(const char* procedure);

    ImportRun(ImportKind kind, ImportProgress progress, FailureOf failureOf);
    // A run of a file that writes no log (an update from a workbook): run() and scan() are alike.
    ImportRun(ImportProgress progress, FailureOf failureOf);
    ~ImportRun();
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    // Runs the import of the file: shows the progress window, records the log when its kind does,
    // opens the log (replacing an older one) and runs the body. An error ends the body with its message
    // and log line; a stop ends it quietly. The log is closed on every path and the mouse pointer is
    // the default afterwards. True when the body ran to its end.
    // No message of the run shows while the body holds the database (a transaction of the session's is
    // open): a box then would keep every other program's save waiting until the user closes it. Such a
    // message is held and shown once the body lets go, before the next box and at the latest at the
    // run's end; a stop's message shows once the body is undone.
    bool run(const QString& importedFile, const std::function<void()>& body);
    // The same for a pass that writes no log (the scan of a two-pass import): refusals and stops
    // show their messages and count, their log lines are dropped.
    bool scan(const std::function<void()>& body);

    ImportLog& log() { return *m_log; }
    ImportProgress& progress() { return m_progress; }

    // The first counter of the progress window; repaints it.
    void showRead(qint32 count);
    // After each line of a file: lets the pending painting and window-system messages run, not the
    // user's keys and clicks (no command may write into the open transaction meanwhile), at most every
    // 20 ms. A line takes some tens of microseconds; asking the event loop after each cost more.
    void lineDone();
    // A refused row: its message (none when empty, shown with the default pointer), its log lines,
    // one more refused row on the progress window; the run goes on and will not have succeeded.
    void refuse(const QString& message, int icon, const QStringList& logLines);
    // A refused row without a message.
    void refuse(const QStringList& logLines) { refuse(QString(), 0, logLines); }
    // A message of a row that is refused later (a row may be told more than one fault), with its log
    // lines; counts nothing.
    void tell(const QString& message, int icon, const QStringList& logLines);
    // Stores one row whole, in a transaction of its own. When the database refuses it, nothing of it
    // stays and the row is refused: "Row " + row + " could not be stored in the database (" + the
    // engine's description + ")", exclamation icon, the same line in the log; false then, and the run
    // goes on. A database that takes no write (db::refusesEveryWrite: a full disk) and a failed commit
    // end the run instead, with its one failure message.
    bool store(qint32 row, const std::function<void()>& write);
    // Ends the body: the message (none when empty) and the log lines; the run has failed.
    [[noreturn]] void stop(const QString& message, int icon, const QStringList& logLines = {});
    // One more imported row, for the imports that count them.
    void countImported() { ++m_imported; }
    // Writes the closing line of the kind into the log (the kinds without one write nothing).
    void complete();

    qint32 refused() const { return m_refused; }
    qint32 imported() const { return m_imported; }
    // The body ran to its end.
    bool completed() const { return m_completed; }
    // The body ran to its end and refused no row.
    bool succeeded() const { return m_completed && m_refused == 0; }

private:
    bool runBody(const QString* importedFile, const std::function<void()>& body);
    void print(const QStringList& logLines);
    void fail(int number, const QString& description);
    // Shows a message of the run, or holds it while the import holds the database (showHeld shows it
    // once the import lets go, before any other box and at the run's end).
    void message(const QString& text, int icon);
    void showHeld();
    void show(const QString& text, int icon);

    std::optional<ImportKind> m_kind;
    ImportProgress m_progress;
    FailureOf m_failureOf;
    std::optional<ImportLog> m_log;
    struct HeldMessage {
        QString text;
        int icon = 0;
    };
    QList<HeldMessage> m_held;
    qint32 m_refused = 0;
    qint32 m_imported = 0;
    bool m_completed = false;
    QElapsedTimer m_eventsRun; // since lineDone() last let the messages run
};

// The rows of an import written in batches: each row whole (a transaction level of its own inside the
// batch's), a batch committed after a number of rows or a second, whichever comes first. Leaving the
// scope, also by an error, commits what the open batch holds, so the rows stored before a failure
// stay; should that commit fail too (a full disk), it is logged and only that batch is lost. The rows
// take their keys from a block of the counters, written with each batch; an undone row gives its keys
// back.
class ImportBatches {
public:
    explicit ImportBatches(db::Workspace& workspace, int rowsPerBatch = 500);
    ~ImportBatches();
    ImportBatches(const ImportBatches&) = delete;
    ImportBatches& operator=(const ImportBatches&) = delete;

    // Writes one row whole: a failure undoes the row and goes on to the caller.
    void row(const std::function<void()>& write);
    // Commits the open batch; raises when that fails.
    void commit();

private:
    db::Workspace& m_workspace;
    int m_rowsPerBatch;
    int m_rows = 0;
    std::unique_ptr<db::TransactionGuard> m_batch;
    QElapsedTimer m_started;
    CounterBlock m_counters;
    CounterBlock::Mark m_batchKeys;
};

// The question an import asks before it overwrites a stored value ("Yes", "No", "Yes to All"), shown
// with the default pointer. After "Yes to All" every later question of the run is answered Yes
// without being shown.
class OverwriteQuestion {
public:
    // True for "Yes" and "Yes to All"; "No" and a window closed without an answer keep the stored value.
    bool ask(const QString& question);

private:
    bool m_overwriteAll = false;
};

// A cell's value as the imports read it: "" for an empty cell, a number as its text (CStr, in the
// user's form), a date in the user's short date form, an error as "#N/A" and the like, a text as it
// stands.
QString CellText(const xl::Worksheet& sheet, int row, int column);
// The id a key cell holds, once its CellText passed IsNumeric: a number cell's value rounded to a whole
// number (CLng), whatever the user's decimal separator; a text's leading number (Val).
qint32 CellKey(const xl::Worksheet& sheet, int row, int column);

// How a Data menu import command ends after its import returned. The progress window closes in each.
enum class ImportFinish {
    // "Import completed" or "Import failed", then the overview re-reads its lists and rebuilds its tree
    // and the progress window closes, also after a failed import.
    Refresh,
    // The spare-part catalogue: the progress window closes, then on success "Import completed"; a
    // failed import has said why. The overview is not refreshed.
    Catalogue,
    // The master-data lists: "Import failed" when the import returned false; the import has refreshed
    // what the lists show itself (RefreshMasterLists) when it wrote them.
    MasterList,
    // The SPIR list: on success "Import completed", then the overview re-reads its lists and rebuilds
    // its tree; a failed import has said why.
    SpirList,
};

// What varies between the Data menu's import commands. Frame A lets pending window messages run once
// before the import and passes over a file access error (75) without a message. A command with a
// procedure name tells its errors as "Error " + number + " in " + procedure + ": " + description.
struct ImportCommand {
    QString dialogTitle;
    bool frameA = true;
    ImportFinish finish = ImportFinish::Refresh;
    const char* errorProcedure = nullptr;
};

// The frame of a Data menu import: the user picks a workbook in the open dialog with the command's
// title (cancelling ends the command); the import runs with its full path under the hourglass; the
// command ends as its finish says. Any other error shows "Error " + number + " : " + description
// (or names the command's procedure).
// The progress window is closed on every path.
void RunImportCommand(const ImportCommand& command, const std::function<bool(const QString&)>& import);

// The frame-A command that refreshes the overview, with the dialog title "Set location for import file".
void RunDataImportCommand(const std::function<bool(const QString&)>& import);

// The finish of an import that wrote master data (material groups, manufacturers, object types): the
// loaded overview re-reads its lists, its company and manufacturer lists, and rebuilds its tree.
void RefreshMasterLists();

} // namespace quorvel
