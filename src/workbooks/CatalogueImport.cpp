#include "workbooks/CatalogueImport.h"

#include "app/CApplication.h"
#include "app/ImportLog.h"
#include "app/ReportErrors.h"
#include "app/frmProgress.h"
#include "platform/db/Workspace.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xl/Workbook.h"
#include "workbooks/CatalogueImportStore.h"
#include "workbooks/WorkbooksLog.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <optional>

namespace quorvel {

namespace {

// The number of values differs from the number of destination fields.
constexpr int kWrongNumberOfValues = 3346;

void ShowImportError(int number, const QString& description)
{
    ui::MsgBox(number == kWrongNumberOfValues
                   ? QStringLiteral("Import file isn't in the correct format, see helpfile for format")
                   : QStringLiteral("Error ") + QString::number(number) + QStringLiteral(": ") + description,
               ui::vbExclamation);
}

void DefaultPointer()
{
    ui::setMousePointer(ui::MousePointer::Default);
}

class CatalogueImport {
public:
    explicit CatalogueImport(const QString& fileName) : m_fileName(fileName) {}

    // The import up to its end; false when the workbook is refused. Raises on an error.
    bool run();
    // After an error: the rows written before it are kept and the log ends as damaged.
    void stopped();

private:
    void showProgress();
    void setCounters(qint32 handled, qint32 notImported);
    bool refused(const QString& message, bool damaged);

    QString m_fileName;
    CatalogueCodes m_codes;
    QPointer<frmProgress> m_progress;
    std::optional<ImportLog> m_log;
    std::optional<db::TransactionGuard> m_rows;
};

void CatalogueImport::showProgress()
{
    m_progress = ui::formInstance<frmProgress>(QStringLiteral("frmProgress"), [] { return new frmProgress; });
    m_progress->show();
}

void CatalogueImport::setCounters(qint32 handled, qint32 notImported)
{
    if (!m_progress)
        return;
    m_progress->lblTeller12->setText(QString::number(handled));
    m_progress->lblTeller22->setText(QString::number(notImported));
}

// Ends a refused import: the first message, then the log closed (a refused header marks it damaged;
// a canceled check also closes the progress window).
bool CatalogueImport::refused(const QString& message, bool damaged)
{
    DefaultPointer();
    ui::MsgBox(message, ui::vbExclamation);
    if (damaged)
        m_log->printWithTime(QStringLiteral("Damaged import file"));
    m_log->close();
    if (!damaged)
        ui::UnloadForm(QStringLiteral("frmProgress"));
    return false;
}

bool CatalogueImport::run()
{
    CApplication& app = cdata();
    db::Database& database = *app.dbCurrent;
    m_codes = ReadCatalogueCodes(database);
    showProgress();
    ui::DoEvents();

    m_log.emplace(m_fileName, ImportKind::SpareParts);
    RecordLastImportLog(m_log->path());

    const std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(m_fileName);
    const xl::Worksheet& sheet = book->worksheet(1);

    if (!IsCatalogueHeader(sheet)) {
        m_log->print(QStringLiteral("Import file is corrupt"));
        return refused(QStringLiteral("The import file is corrupt."), true);
    }
    const std::vector<CatalogueProblem> problems = CheckCatalogueFile(sheet);
    if (!problems.empty()) {
        for (const CatalogueProblem& problem : problems)
            m_log->print(problem.logLine);
        return refused(problems.front().message, false);
    }
    ui::DoEvents();

    // The rows go in one transaction, each row in a nested one of its own.
    m_rows.emplace(*app.wspCurrent);
    const qint32 lastRow = CatalogueLastRow(sheet);
    qint32 notImported = 0;
    // The counters are shown at most ten times a second and at the end: drawing them for each row
    // took longer than writing the row.
    QElapsedTimer shown;
    for (qint32 line = 1;; ++line) {
        const bool end = CatalogueSheetRow(line) > lastRow;
        if (end || !shown.isValid() || shown.elapsed() >= 100) {
            setCounters(line - 1 - notImported, notImported);
            ui::DoEvents();
            shown.start();
        }
        if (end)
            break;
        CatalogueRow row = ReadCatalogueRow(sheet, line);
        const QStringList faults = ValidateCatalogueRow(row, m_codes);
        if (!faults.isEmpty()) {
            for (const QString& fault : faults)
                m_log->print(fault);
            ++notImported;
            continue;
        }
        db::TransactionGuard rowTransaction(*app.wspCurrent);
        WriteCatalogueRow(database, row, *m_log);
        rowTransaction.commit();
    }
    m_rows->commit();
    m_rows.reset();

    m_log->writeClosingLine();
    m_log->close();
    DefaultPointer();
    return true;
}

void CatalogueImport::stopped()
{
    if (m_rows) {
        ReportErrorsWith(ShowImportError, [&] { m_rows->commit(); });
        m_rows.reset();
    }
    if (m_log)
        IgnoreErrors(lcWorkbooks(), [&] {
            m_log->printWithTime(QStringLiteral("Damaged import file"));
            m_log->close();
        });
    DefaultPointer();
}

} // namespace

bool StartImportSpareParts(QString& fileName)
{
    CatalogueImport import(fileName);
    bool completed = false;
    if (ReportErrorsWith(
            [](int number, const QString& description) {
                DefaultPointer();
                ShowImportError(number, description);
            },
            [&] { completed = import.run(); }))
        return completed;
    import.stopped();
    return false;
}

} // namespace quorvel
