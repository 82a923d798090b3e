/*
 * Runs an import of an outside file, from the menu command's file dialog to the closing message.
 * RunImportCommand picks the workbook and calls the import, which builds an ImportRun and hands
 * its work to run or scan as a callback; both lead to runBody, which owns the log, the progress
 * window and the error handling. The callback reports rows back through showRead, refuse, tell and
 * store, and stop leaves it by an exception. Messages raised inside an open transaction wait in
 * m_held until it ends. ImportBatches is the alternative to store for many rows, sharing one
 * transaction and one block of keys among them.
 */
#include "app/ImportRun.h"

#include "app/AppLog.h"
#include "app/CFileDlg.h"
#include "app/OverviewWindow.h"
#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/frmProgress.h"
#include "app/frmQuestionYesNoYestoAll.h"
#include "app/mdiMainForm.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/BeforeBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xl/Workbook.h"

#include <QLabel>
#include <QScopeGuard>
#include <sqlite3.h>
#include <utility>

namespace quorvel {

namespace {

// Path or file access error.
constexpr int kFileAccessError = 75;

// Raised by ImportRun::stop to end the body, with its message; caught by ImportRun::run alone, which
// shows the message once the body's transaction is undone.
struct ImportStopped {
    QString message;
    int icon = 0;
};

void NormalPointer()
{
    ui::setMousePointer(ui::MousePointer::Default);
}

// Closes the window by its registered name, because the ImportRun that opened it is usually gone
// when the command ends.
void CloseProgress()
{
    ui::UnloadForm(QStringLiteral("frmProgress"));
}

// The workbook the user picks, or "" when the dialog was cancelled.
QString ChooseWorkbook(const QString& title)
{
    CFileDlg dialog;
    dialog.sethWnd(mdiMainForm::instance());
    dialog.setFilter(QStringLiteral("All Excel-files(*.xls; *.xlsx)!*.xls; *.xlsx"));
    dialog.setFileName(QString());
    dialog.setDlgTitle(title);
    dialog.setVerify(true);
    dialog.setDefExt(QString());
    dialog.setAutoAppendExt(true);
    if (!dialog.OpenFile())
        return QString();
    return dialog.FileName().isEmpty() ? QString() : dialog.PathFile();
}

// Paints the progress window. A window that is not yet on the screen, or was covered, is painted only
// when its messages run; a yielding run lets every pending message run.
void Paint(frmProgress& window, bool yield)
{
    window.repaint();
    if (yield)
        ui::DoEvents();
    else
        ui::PaintPending();
}

// The flag is what the import returned. An import that returns ImportRun::succeeded gives false
// for a single refused row, even when other rows were stored, so Refresh rebuilds the overview in
// both cases.
void Finish(ImportFinish finish, bool imported)
{
    switch (finish) {
    case ImportFinish::Refresh:
        NormalPointer();
        ui::MsgBox(imported ? QStringLiteral("Import completed") : QStringLiteral("Import failed"),
                   ui::vbOKOnly | ui::vbInformation);
        if (OverviewWindow* overview = LoadedOverview()) {
            overview->Requery();
            overview->RefreshTree(true);
        }
        break;
    case ImportFinish::Catalogue:
        // A refused or stopped import has said why; its progress window has nothing more to show.
        CloseProgress();
        if (imported) {
            NormalPointer();
            ui::MsgBox(QStringLiteral("Import completed"), ui::vbOKOnly | ui::vbInformation);
        }
        break;
    case ImportFinish::SpirList:
        if (imported) {
            NormalPointer();
            ui::MsgBox(QStringLiteral("Import completed"), ui::vbOKOnly | ui::vbInformation);
            if (OverviewWindow* overview = LoadedOverview()) {
                overview->Requery();
                overview->RefreshTree(true);
            }
        }
        break;
    case ImportFinish::MasterList:
        if (!imported) {
            NormalPointer();
            ui::MsgBox(QStringLiteral("Import failed"), ui::vbOKOnly | ui::vbInformation);
        }
        break;
    }
}

} // namespace

// Takes over a loaded frmProgress or makes one, then applies the layout. Until this has run
// m_window is null, and setRead, setRefused and flush only keep the numbers or do nothing.
void ImportProgress::show()
{
    m_window = ui::formInstance<frmProgress>(QStringLiteral("frmProgress"), [] { return new frmProgress; });
    switch (m_layout) {
    case Layout::Plain:
        break;
    case Layout::Counting:
        m_window->setWindowTitle(m_caption);
        m_window->lblTeller1->setText(QStringLiteral("Importing data..."));
        m_window->lblTeller12->show();
        m_window->lblTeller2->show();
        m_window->lblTeller22->show();
        break;
    case Layout::Single:
        m_window->setWindowTitle(m_caption);
        m_window->lblTeller1->setText(m_label);
        m_window->lblTeller12->setText(QStringLiteral("0"));
        m_window->lblTeller2->hide();
        m_window->lblTeller22->hide();
        m_window->resize(m_window->width(), ui::twipsToPixels(m_heightTwips));
        break;
    }
    // Comes after the layout, so the counters show this object's own numbers whatever texts the
    // window held before.
    showCounts();
    m_window->show();
    Paint(*m_window, m_yield);
    m_drawn.start();
}

void ImportProgress::setRead(qint32 count)
{
    m_read = count;
    draw(false);
}

void ImportProgress::setRefused(qint32 count)
{
    m_refused = count;
    draw(false);
}

void ImportProgress::flush()
{
    draw(true);
}

// Skips the drawing when the last one ended less than 100 ms ago, unless now is set. Counts of 1
// to 40 set within that time stay in m_read alone until a later call or flush draws the 40. The
// timer restarts after painting, so slow painting does not eat up the pause.
void ImportProgress::draw(bool now)
{
    if (!m_window || (!now && m_drawn.isValid() && m_drawn.elapsed() < 100))
        return;
    showCounts();
    Paint(*m_window, m_yield);
    m_drawn.start();
}

void ImportProgress::showCounts()
{
    if (!m_window)
        return;
    m_window->lblTeller12->setText(QString::number(m_read));
    m_window->lblTeller22->setText(QString::number(m_refused));
}

// Null before show and again once the window is destroyed, since m_window is a QPointer; callers
// must check it.
frmProgress* ImportProgress::window() const
{
    return m_window;
}

void ImportProgress::close()
{
    if (m_window)
        ui::UnloadForm(m_window);
}

ImportRun::FailureOf ImportRun::errorIn(const char* procedure)
{
    // Captures the pointer, not a copy of the name, so the name must live as long as the run; a
    // string literal does.
    return [procedure](int number, const QString& description) {
        const QString text = ErrorMessageIn(QString::fromLatin1(procedure), number, description);
        return Failure{text, ui::vbCritical, text, false};
    };
}

ImportRun::ImportRun(ImportKind kind, ImportProgress progress, FailureOf failureOf)
    : m_kind(kind), m_progress(std::move(progress)), m_failureOf(std::move(failureOf))
{
}

// Leaves m_kind empty, and runBody then opens no log even when run is given a file.
ImportRun::ImportRun(ImportProgress progress, FailureOf failureOf)
    : m_progress(std::move(progress)), m_failureOf(std::move(failureOf))
{
}

// runBody normally leaves m_log empty. A log is still open here only when an exception got out of
// it, and closing must not raise from a destructor.
ImportRun::~ImportRun()
{
    if (m_log)
        IgnoreErrors(lcApp(), [&] { m_log->close(); });
    NormalPointer();
}

bool ImportRun::run(const QString& importedFile, const std::function<void()>& body)
{
    return runBody(&importedFile, body);
}

bool ImportRun::scan(const std::function<void()>& body)
{
    return runBody(nullptr, body);
}

// Shared by run and scan; a null file means no log. Errors of the body reach fail through
// ReportErrorsWith, while ImportStopped travels on to the catch below. By then the transaction
// guards inside the body have been unwound, so the message of a stop need not be held on their
// account.
bool ImportRun::runBody(const QString* importedFile, const std::function<void()>& body)
{
    // A box the body shows itself (a question of the import) stands over the counts as they are.
    // The messages held while the import held the database come first, once it has let go.
    std::function<void()> outerBeforeBox;
    outerBeforeBox = ui::setBeforeBox([this, &outerBeforeBox] {
        if (outerBeforeBox)
            outerBeforeBox();
        // A question asked in the middle of a transaction leaves the held messages where they are;
        // they wait for the next box or the end of the run.
        if (!SessionInTransaction())
            showHeld();
        m_progress.showCounts();
    });
    // The hook refers to this run and to a local variable, so it must be taken out before the
    // function returns, also when an exception leaves it.
    const auto restoreBeforeBox = qScopeGuard([&] { ui::setBeforeBox(outerBeforeBox); });
    try {
        ReportErrorsWith([this](int number, const QString& description) { fail(number, description); },
                         [&] {
                             m_progress.show();
                             if (importedFile && m_kind) {
                                 if (RecordsLastImportLog(*m_kind))
                                     RecordLastImportLog(ImportLog::pathFor(*importedFile));
                                 m_log.emplace(*importedFile, *m_kind);
                             }
                             body();
                             // Set before the log is closed: when closing raises, fail sets it
                             // back to false and the run counts as failed.
                             m_completed = true;
                             // A log that cannot be written to its end is an error of the run.
                             if (m_log)
                                 m_log->close();
                             m_log.reset();
                         });
    } catch (const ImportStopped& stopped) {
        message(stopped.message, stopped.icon);
    }
    showHeld();
    m_progress.flush();
    if (m_log)
        IgnoreErrors(lcApp(), [&] { m_log->close(); });
    m_log.reset();
    NormalPointer();
    return m_completed;
}

// Tells the error first, then writes its log line. Errors of that writing are ignored, because the
// log itself may be what failed.
void ImportRun::fail(int number, const QString& description)
{
    m_completed = false;
    const Failure failure = m_failureOf(number, description);
    message(failure.message, failure.icon);
    if (m_log && !failure.logLine.isEmpty())
        IgnoreErrors(lcApp(), [&] {
            if (failure.timed)
                m_log->printWithTime(failure.logLine);
            else
                m_log->print(failure.logLine);
        });
}

void ImportRun::message(const QString& text, int icon)
{
    if (text.isEmpty())
        return;
    // A box over the import's transaction would keep every other program's save waiting until the user
    // closes it: the message waits until the import lets the database go.
    if (SessionInTransaction()) {
        m_held.append({text, icon});
        return;
    }
    // Messages held earlier go first, so the user reads them in the order they arose.
    showHeld();
    show(text, icon);
}

void ImportRun::showHeld()
{
    // The list is emptied before the first box shows. A box can call back into showHeld through
    // the hook, and it then finds nothing to show twice.
    for (const HeldMessage& held : std::exchange(m_held, {}))
        show(held.text, held.icon);
}

void ImportRun::show(const QString& text, int icon)
{
    m_progress.flush();
    const ui::MousePointer pointer = ui::mousePointer();
    NormalPointer();
    ui::MsgBox(text, ui::vbOKOnly | icon);
    ui::setMousePointer(pointer);
}

void ImportRun::lineDone()
{
    // The timer is invalid before the first call, so that one always runs the messages. With lines
    // of 50 microseconds, about 400 pass between two runs.
    if (m_eventsRun.isValid() && m_eventsRun.elapsed() < 20)
        return;
    ui::PaintPending();
    m_eventsRun.start();
}

void ImportRun::showRead(qint32 count)
{
    m_progress.setRead(count);
}

void ImportRun::refuse(const QString& text, int icon, const QStringList& logLines)
{
    message(text, icon);
    print(logLines);
    m_progress.setRefused(++m_refused);
}

void ImportRun::tell(const QString& text, int icon, const QStringList& logLines)
{
    message(text, icon);
    print(logLines);
}

void ImportRun::print(const QStringList& logLines)
{
    if (m_log)
        for (const QString& line : logLines)
            m_log->print(line);
}

// Only a db::Error from write becomes a refusal; any other exception ends the run. The commit
// stands outside the try, so its failure is not taken for a bad row. The guard's block closes
// before refuse is called, so the message can show at once unless the caller has a transaction of
// its own open.
bool ImportRun::store(qint32 row, const std::function<void()>& write)
{
    QString refusal;
    {
        db::TransactionGuard transaction(*cdata().wspCurrent);
        try {
            write();
        } catch (const db::Error& e) {
            // A database that takes no write at all refuses every later row as well: the run ends.
            if (db::refusesEveryWrite(e))
                throw;
            refusal = QStringLiteral("Row ") + QString::number(row) +
                      QStringLiteral(" could not be stored in the database (") + e.description() + QLatin1Char(')');
        }
        if (refusal.isEmpty()) {
            // A commit that fails ends the run.
            transaction.commit();
            return true;
        }
    }
    // Told once the row is undone.
    refuse(refusal, ui::vbExclamation, {refusal});
    return false;
}

// The log lines are written here while the log is open; the message travels in the exception. The
// throw also skips the line that marks the run completed.
void ImportRun::stop(const QString& text, int icon, const QStringList& logLines)
{
    NormalPointer();
    print(logLines);
    throw ImportStopped{text, icon};
}

// Call it inside the body: the log is closed and dropped as soon as the body returns, and this
// then writes nothing.
void ImportRun::complete()
{
    if (m_log)
        m_log->writeClosingLine();
}

ImportBatches::ImportBatches(db::Workspace& workspace, int rowsPerBatch)
    : m_workspace(workspace), m_rowsPerBatch(rowsPerBatch)
{
}

ImportBatches::~ImportBatches()
{
    // Leaving by an error: the row that failed is undone already; the rows before it are kept. A batch
    // whose commit fails is rolled back by its guard.
    if (m_batch)
        IgnoreErrors(lcApp(), [&] { commit(); });
}

void ImportBatches::row(const std::function<void()>& write)
{
    // A batch opens with its first row, so its second is counted from there and no empty
    // transaction is held.
    if (!m_batch) {
        m_batch = std::make_unique<db::TransactionGuard>(m_workspace);
        m_rows = 0;
        m_started.start();
        m_batchKeys = m_counters.mark();
    }
    db::TransactionGuard row(m_workspace);
    // The place to return to when only this row fails. When SQLite is back in autocommit mode, the
    // engine has rolled back the whole transaction, earlier rows included, and the keys go back to
    // the start of the batch instead.
    const CounterBlock::Mark keys = m_counters.mark();
    try {
        write();
    } catch (...) {
        // The keys of the row go back, those of the whole batch when the engine gave it up.
        m_counters.rewind(sqlite3_get_autocommit(m_workspace.database()->handle()) ? m_batchKeys : keys);
        throw;
    }
    // Ends only the inner level; the row lasts once the batch commits.
    row.commit();
    // Checked only after a row. With the default of 500, 1200 quick rows commit at 500 and 1000,
    // and the last 200 wait for commit or the destructor.
    if (++m_rows >= m_rowsPerBatch || m_started.elapsed() >= 1000)
        commit();
}

void ImportBatches::commit()
{
    if (!m_batch)
        return;
    // Moved out of the member first: if a step below raises, the local guard undoes the batch, and
    // the destructor finds no batch to commit again.
    const std::unique_ptr<db::TransactionGuard> batch = std::move(m_batch);
    // Written inside the batch's transaction, so the counters and the rows using their keys are
    // kept or lost together.
    m_counters.write();
    batch->commit();
}

bool OverwriteQuestion::ask(const QString& question)
{
    if (m_overwriteAll)
        return true;
    // This window is a form of its own, so the hook set by runBody is called here by hand to bring
    // held messages and counts up to date first.
    ui::BeforeBox();
    frmQuestionYesNoYestoAll window;
    window.strVraag = question;
    const ui::MousePointer pointer = ui::mousePointer();
    NormalPointer();
    window.exec();
    ui::setMousePointer(pointer);
    if (gstrQuestionAnswer == QLatin1String("YesToAll"))
        m_overwriteAll = true;
    return gstrQuestionAnswer == QLatin1String("Yes") || gstrQuestionAnswer == QLatin1String("YesToAll");
}

QString CellText(const xl::Worksheet& sheet, int row, int column)
{
    const QVariant value = sheet.value(row, column);
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.canConvert<xl::CellError>() && value.typeId() == qMetaTypeId<xl::CellError>())
        return value.value<xl::CellError>().text();
    return runtime::CStr(value);
}

// Number cells skip the text: 12.7 shown as "12,7" would give 12 through Val, but rounds to 13
// here. Other types, such as texts, go through CellText, and "45A" gives 45.
qint32 CellKey(const xl::Worksheet& sheet, int row, int column)
{
    // A number's text is in the user's form, which Val would cut at a decimal comma.
    const QVariant value = sheet.value(row, column);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: return runtime::CLng(value.toDouble());
    default: return runtime::CLng(runtime::Val(CellText(sheet, row, column)));
    }
}

// The dialog, the import and its finish all run under one error handler, so an error while the
// overview refreshes is reported too. Cancelling returns from the inner function only, and the two
// closing calls still run.
void RunImportCommand(const ImportCommand& command, const std::function<bool(const QString&)>& import)
{
    ReportErrorsWith(
        [&command](int number, const QString& description) {
            NormalPointer();
            if (command.frameA && number == kFileAccessError)
                return;
            if (command.errorProcedure)
                ShowErrorMessageIn(QString::fromLatin1(command.errorProcedure), number, description);
            else
                ShowErrorMessage(number, description);
        },
        [&] {
            const QString path = ChooseWorkbook(command.dialogTitle);
            if (path.isEmpty())
                return;
            if (command.frameA)
                ui::DoEvents();
            ui::setMousePointer(ui::MousePointer::Hourglass);
            // The import runs first, as the argument; Finish sees only its result.
            Finish(command.finish, import(path));
        });
    CloseProgress();
    NormalPointer();
}

// Names no error procedure, so errors show without one.
void RunDataImportCommand(const std::function<bool(const QString&)>& import)
{
    RunImportCommand({QStringLiteral("Set location for import file"), true, ImportFinish::Refresh}, import);
}

void RefreshMasterLists()
{
    // Does nothing when the overview is not loaded.
    if (OverviewWindow* overview = LoadedOverview()) {
        overview->Requery();
        overview->refillComboBoxes();
        overview->RefreshTree(true);
    }
}

} // namespace quorvel
