/*
 * Runs the two passes that master list imports have in common, with the parts peculiar to a list
 * handed in as callbacks. ScanList checks the headings, reads the rows, collects the questions and
 * gives them to frmImportAbbrevSupName; ApplyList reads the workbook anew and lets its callback
 * write to the database. Both read through ReadListRows, so a row keeps its number from one pass
 * to the next as long as the workbook is unchanged, and ImportAnswers depends on that. The work of
 * each pass runs inside an ImportRun, which also gives access to the progress window.
 */
#include "workbooks/MasterListImport.h"

#include "app/CApplication.h"
#include "app/ImportRun.h"
#include "app/TextHelpers.h"
#include "app/frmProgress.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/xl/Workbook.h"
#include "workbooks/frmImportAbbrevSupName.h"

#include <QLabel>

#include <algorithm>

namespace quorvel {

namespace {

const QString kScanCaption = QStringLiteral("Scanning import list");

void showLine(QLabel* caption, QLabel* count, const QString& text, bool visible = true)
{
    // A null text keeps the present caption, whereas an empty but non-null one would clear it.
    if (!text.isNull())
        caption->setText(text);
    caption->setVisible(visible);
    count->setVisible(visible);
}

// The progress window as both passes start: reading the workbook.
void showReading(frmProgress* progress)
{
    progress->setWindowTitle(kScanCaption);
    showLine(progress->lblTeller1, progress->lblTeller12, QStringLiteral("Initializing excel:"));
    showLine(progress->lblTeller2, progress->lblTeller22, QStringLiteral("Questions:"), false);
    showLine(progress->lblteller3, progress->lblTeller33, QString(), false);
    showLine(progress->lblTeller4, progress->lblTeller44, QString(), false);
    showLine(progress->lblTeller5, progress->lblTeller55, QString(), false);
}

std::vector<QStringList> readList(ImportRun& run, const xl::Worksheet& sheet, int columns)
{
    return ReadListRows(sheet, columns, [&](qint32 row) { run.showRead(row); });
}

} // namespace

void ImportAnswers::add(qint32 row, const QString& key, bool yes)
{
    m_answers.push_back({row, key, yes});
}

bool ImportAnswers::yes(qint32 row, const QString& key) const
{
    // Row and key both have to match, and a single yes is enough. If row 9 repeats the code of
    // rows 5 and 6, it has two questions under one key, and a yes to either makes the whole row a
    // yes. Without an entry the result is false.
    return std::any_of(m_answers.begin(), m_answers.end(),
                       [&](const Answer& a) { return a.yes && a.row == row && a.key == key; });
}

std::vector<qint32> EarlierRows::take(const QString& code, qint32 row)
{
    std::vector<qint32>& rows = m_rows[code];
    // Copied before the new row is appended, as rows refers to the stored vector itself. Calls for
    // one code with rows 5, 8 and 9 return nothing, then 5, then 5 and 8.
    std::vector<qint32> earlier = rows;
    rows.push_back(row);
    return earlier;
}

bool ListHeaderIs(const xl::Worksheet& sheet, const QStringList& headers)
{
    // The headings stand in row 2 from column A on. Only the cell is put into upper case, so the
    // expected headings must be given in capitals.
    for (int c = 0; c < headers.size(); ++c)
        if (CellText(sheet, 2, c + 1).toUpper() != headers[c])
            return false;
    return true;
}

std::vector<QStringList> ReadListRows(const xl::Worksheet& sheet, int columns, const std::function<void(qint32)>& shown)
{
    qint32 end = kFirstListRow;
    // The list ends at two successive rows with an empty first column; a single gap is read
    // across. With values in A5, A6 and A8, the loop passes row 7 because A8 is filled, and stops
    // with end at 9.
    while (!CellText(sheet, end, 1).isEmpty() || !CellText(sheet, end + 1, 1).isEmpty())
        ++end;
    std::vector<QStringList> rows;
    rows.reserve(size_t(end + 2 - kFirstListRow));
    // Both closing rows are read as well, so that a name standing there without a code is still
    // noticed. In the example above rows 5 to 10 are returned, six in all, matching the reserve of
    // 9 + 2 - 5. Even a blank sheet gives two rows, so callers have to look at the cells to tell
    // that a list is empty.
    for (qint32 row = kFirstListRow; row <= end + 1; ++row) {
        QStringList cells;
        for (int c = 1; c <= columns; ++c)
            cells << CleanText(CellText(sheet, row, c));
        rows.push_back(cells);
        if (shown)
            shown(row);
    }
    return rows;
}

QString RowText(qint32 row)
{
    return QStringLiteral("Row ") + QString::number(row);
}

QString QuestionText(const QString& text)
{
    return ReplaceText(text, QStringLiteral("  "), QString());
}

QString ShownName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("[empty]") : name;
}

bool ScanList(const ListImport& import, const QString& path)
{
    ImportRun run(import.kind, ImportProgress::counting(kScanCaption).yielding(), ImportRun::errorIn(import.procedure));
    // These are declared outside the pass because they are needed after it has ended, whichever
    // way it ended.
    bool header = true;
    bool anyValue = false;
    qint32 scanned = 0;
    std::vector<ImportQuestion> questions;
    const bool completed = run.scan([&] {
        showReading(run.progress().window());
        std::vector<QStringList> rows;
        {
            // The workbook is held only within this block and is released before the questions are
            // worked out, which need just the copied rows.
            const std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(path);
            const xl::Worksheet& sheet = book->worksheet(1);
            if (!ListHeaderIs(sheet, import.headers)) {
                // Set before the stop, so that the result is right whether or not stop returns.
                header = false;
                run.stop(RowText(kFirstListRow) + QStringLiteral(" in import file is corrupt (wrong header)"),
                         ui::vbExclamation);
            }
            rows = readList(run, sheet, import.columns);
        }
        scanned = qint32(rows.size());
        anyValue = std::any_of(rows.begin(), rows.end(), [](const QStringList& cells) {
            return std::any_of(cells.begin(), cells.end(), [](const QString& cell) { return !cell.isEmpty(); });
        });
        run.progress().window()->lblTeller1->setText(QStringLiteral("Initializing database:"));
        questions = import.questions(rows, *cdata().dbCurrent);
    });
    if (completed) {
        if (frmProgress* progress = run.progress().window()) {
            progress->lblTeller1->setText(QStringLiteral("Excel fields scanned:"));
            progress->lblTeller12->setText(QString::number(scanned));
            showLine(progress->lblTeller2, progress->lblTeller22, QStringLiteral("Questions:"));
            progress->lblTeller22->setText(QString::number(questions.size()));
        }
        // Questions left by an earlier scan that was not answered end here.
        ui::UnloadForm(QStringLiteral("frmImportAbbrevSupName"));
        frmImportAbbrevSupName* window = frmImportAbbrevSupName::instance();
        for (const ImportQuestion& question : questions)
            window->AddQuestion(question);
        // Comes after the questions have been added. Without questions the window's save handler
        // is called directly and the user is asked nothing; otherwise the window is activated for
        // the answers.
        window->InitScreen(path, questions.empty(), import.objectTypes);
        if (questions.empty())
            window->cmdSave_Click();
        else
            ui::activateForm(window);
    }
    // A wrong heading leads to this message as well. A scan that ended early for another reason
    // does not, and still returns true.
    if (!header || (completed && !anyValue))
        ui::MsgBox(QStringLiteral("Excel form was empty"), ui::vbOKOnly);
    return header;
}

void ApplyCounters::imported()
{
    // Counted first, since the next line shows the new total. showRead displays row numbers during
    // reading and the number of imported rows from then on.
    m_run.countImported();
    m_run.showRead(m_run.imported());
}

void ApplyCounters::updated()
{
    m_run.progress().window()->lblTeller33->setText(QString::number(++m_updated));
}

void ApplyCounters::linked()
{
    m_run.progress().window()->lblTeller44->setText(QString::number(++m_linked));
}

bool ApplyList(ImportKind kind, const QString& path, int columns,
               const std::function<void(ImportRun&, ApplyCounters&, const std::vector<QStringList>&, db::Database&)>& apply)
{
    ImportRun run(kind, ImportProgress::counting(kScanCaption).yielding(), [](int number, const QString& description) {
        return ImportRun::Failure{QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" : ") + description,
                                  ui::vbCritical, QString(), false};
    });
    const bool completed = run.run(path, [&] {
        frmProgress* progress = run.progress().window();
        showReading(progress);
        std::vector<QStringList> rows;
        {
            const std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(path);
            rows = readList(run, book->worksheet(1), columns);
        }
        progress->lblTeller1->setText(QStringLiteral("Initializing database:"));
        db::Database& database = *cdata().dbCurrent;
        progress->setWindowTitle(QStringLiteral("Importing Supplier List"));
        showLine(progress->lblTeller1, progress->lblTeller12, QStringLiteral("Imported fields:"));
        showLine(progress->lblTeller2, progress->lblTeller22, QStringLiteral("Not imported:"));
        showLine(progress->lblteller3, progress->lblTeller33, QStringLiteral("Updated:"));
        showLine(progress->lblTeller4, progress->lblTeller44, QStringLiteral("Linked:"));
        for (QLabel* count : {progress->lblTeller33, progress->lblTeller44})
            count->setText(QStringLiteral("0"));
        // The first counter still shows the last row read and has to start again from zero for its
        // new caption.
        run.showRead(0);
        run.progress().flush();
        ApplyCounters counters(run);
        apply(run, counters, rows, database);
        // Reached only when the callback has returned without an exception.
        run.complete();
    });
    // Done even when the pass did not complete, as rows may have been stored before it ended.
    RefreshMasterLists();
    run.progress().close();
    return completed;
}

} // namespace quorvel
