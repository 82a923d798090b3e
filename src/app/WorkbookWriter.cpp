/*
 * Builds a workbook in one run and carries it to its ending: print, preview or export. The
 * RunWorkbookWriter overloads meet in RunWriter, which makes the writer, hands it to the build
 * callback and turns spreadsheet errors into runtime errors for the failure function. Within the
 * callback the first sheet is filled, the page set up if wanted, and an ending called last.
 * Hourglass and workbook are members of the writer, so both last until it is destroyed, which is
 * after a failure has been told.
 */
#include "app/WorkbookWriter.h"

#include "app/CApplication.h"
#include "app/CFileDlg.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/sys/ShellOpen.h"
#include "platform/sys/WorkFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/xl/Preview.h"

#include <QDir>
#include <QLoggingCategory>

namespace quorvel {

namespace {

Q_LOGGING_CATEGORY(lcWriter, "quorvel.app.writer")

const QString kHeadingFormat = QStringLiteral("@");

} // namespace

QString PageSetupMacro(WriterPageSetup setup)
{
    // Margins are centimetres divided by 2.54: 0.5 cm gives 0.19685, 1.7 cm 0.66929 and 2.0 cm
    // 0.78740. Arguments count by position, so the empty ones must stay: the margins are the third
    // to sixth, left first, and the orientation is the eleventh.
    switch (setup) {
    case WriterPageSetup::Landscape05cm:
        return QStringLiteral("PAGE.SETUP(,,0.196850393700787,0.196850393700787,0.196850393700787,"
                              "0.196850393700787,,,,,2,,,,,,,,,,)");
    case WriterPageSetup::PortraitLeft17cm:
        return QStringLiteral("PAGE.SETUP(,,0.669291338582677,0.196850393700787,0.196850393700787,"
                              "0.196850393700787,,,,,1,,,,,,,,,,)");
    case WriterPageSetup::PortraitLeft20cm:
        return QStringLiteral("PAGE.SETUP(,,0.78740157480315,0.196850393700787,0.196850393700787,"
                              "0.196850393700787,,,,,1,,,,,,,,,,)");
    }
    // Reached only by a value outside the enumeration. Without a default label a compiler can warn
    // when a new set-up has no case.
    return {};
}

QString CleanedKey(const QString& key)
{
    // The underscore parts the key from the time stamp, because WorkFileName joins its pieces
    // without a separator.
    return ReplaceIllegalChars(key) + QLatin1Char('_');
}

QString WorkFileName(const QString& prefix, const QString& key)
{
    // The stamp goes down to the second, so two calls with the same prefix and key within one
    // second give the same name.
    return prefix + key + runtime::Now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

WorkbookWriter::WorkbookWriter() : m_book(xl::Workbook::Add()) {}

WorkbookWriter::WorkbookWriter(const QString& templatePath) : m_book(xl::Workbook::Add(templatePath)) {}

WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::formatListHeadings(int columns)
{
    xl::Worksheet& ws = sheet();
    const xl::Range headings = ws.range(1, 1, 1, columns);
    headings.font().setBold(true);
    headings.interior().setColor(xl::RGB(200, 200, 200));
    // borderAround draws only the outline of its range, so the lines between the headings need a
    // call for each cell.
    for (int col = 1; col <= columns; ++col)
        ws.cells(1, col).borderAround(xl::xlContinuous, xl::xlThin, 1);
}

void WorkbookWriter::fitColumns(int columns)
{
    // The width follows what the cells hold at the time of the call, so the values have to be
    // written first.
    for (int col = 1; col <= columns; ++col)
        sheet().columns(col).autoFit();
}

void WorkbookWriter::frameList(int rows, int columns)
{
    // Comes after the heading borders in writeList, so that the thick line replaces the thin one
    // along the outer edge.
    sheet().range(1, 1, rows, columns).borderAround(xl::xlContinuous, xl::xlThick, 1);
}

int WorkbookWriter::writeList(const QStringList& headings, const xl::Table& records)
{
    // The headings alone decide the width, and the heading row counts as a row: 3 headings and 10
    // records cover A1:C11. Without records only row 1 is written and framed.
    const int columns = int(headings.size());
    const int rows = 1 + int(records.size());
    formatListHeadings(columns);
    // The text format is in place before the values arrive, the order in which a spreadsheet keeps
    // an entry such as 007 as text instead of making it the number 7.
    sheet().range(1, 1, rows, columns).setNumberFormat(kHeadingFormat);
    xl::Table table;
    table.reserve(rows);
    // This append adds a single row made of the headings, the next one adds the record rows, so
    // the table has as many rows as the range it is assigned to.
    table.append(QList<QVariant>(headings.begin(), headings.end()));
    table.append(records);
    sheet().range(1, 1, rows, columns).setValues(table);
    fitColumns(columns);
    frameList(rows, columns);
    return rows;
}

void WorkbookWriter::setUpPage(WriterPageSetup setup)
{
    // The macro works on the active sheet, so the first sheet has to be activated before it runs.
    m_book->activate(1);
    m_book->executeExcel4Macro(PageSetupMacro(setup));
}

void WorkbookWriter::printOut()
{
    sheet().printOut(1, true);
}

void WorkbookWriter::tellNotShown(const QString& savedPath)
{
    // The hourglass goes before the message box, which waits for the user.
    m_wait.normal();
    ui::MsgBox(QStringLiteral("The workbook could not be shown: no spreadsheet program could be started. It has been "
                              "saved as ") +
                   QDir::toNativeSeparators(savedPath),
               ui::vbOKOnly | ui::vbInformation);
}

QString WorkbookWriter::previewEnding(const QString& workFileName)
{
    m_book->setCaption(workFileName);
    try {
        return xl::Preview(*m_book, workFileName);
    } catch (const xl::NotShownError& e) {
        // No saved path means that not even a copy exists, so the error goes on and fails the run.
        // With a path only the showing failed: the user is told and the preview counts as
        // finished.
        if (e.savedPath().isEmpty())
            throw;
        tellNotShown(e.savedPath());
        return e.savedPath();
    }
}

QString WorkbookWriter::exportEnding(const QString& prefix, const QString& key)
{
    m_book->setCaption(WorkFileName(prefix, key));
    QString chosen;
    // A failure of the export ending is passed over.
    IgnoreErrors<xl::Error, runtime::Error>(lcWriter(), [&] {
        CFileDlg dialog;
        // The layer writes the current workbook format, so the dialog offers its extension.
        dialog.setFilter(QStringLiteral("Microsoft Excel Workbook (*.xlsx)!*.xlsx"));
        dialog.setFilterIndex(1);
        dialog.setDlgTitle(QStringLiteral("Save Export As"));
        dialog.setDefExt(QStringLiteral(".xlsx"));
        dialog.setVerify(false);
        dialog.setAutoAppendExt(true);
        dialog.setFileName(WorkFileName(prefix, key));
        // The dialog starts from the open database's path; dbCurrent is null when there is none,
        // and strDbName is passed instead.
        dialog.setInitDir(cdata().dbCurrent ? cdata().dbCurrent->path() : cdata().strDbName);
        if (dialog.SaveFile())
            chosen = dialog.PathFile();
    });
    // A cancel and a passed-over dialog failure both leave the choice empty, and both end here
    // with nothing written.
    if (chosen.isEmpty())
        return {};
    // Success is told only once the file is written; a file that cannot be written ends the writer
    // with its failure message.
    QString saved;
    try {
        saved = m_book->saveAs(chosen);
    } catch (const xl::Error& e) {
        // A full disk, and what keeps the file from being written named, are told as they are.
        if (e.number() == runtime::Error::DiskFull || e.number() == runtime::Error::PathFileAccessError)
            throw;
        // Any other failure takes number 1004, which ShowWriterFailure answers with its fixed text
        // about the destination file. The two errors rethrown above keep their numbers and are
        // shown with their own descriptions.
        throw xl::Error(xl::xlErrMethodFailed, e.description());
    }
    m_wait.normal();
    ui::MsgBox(QStringLiteral("Export completed"), ui::vbOKOnly | ui::vbInformation);
    // The file is already written, so a failure to open it is only told and the path is still
    // returned.
    if (sys::ShellOpen(saved) != sys::ShellResult::Opened)
        tellNotShown(saved);
    return saved;
}

void PrepareWorkFolder()
{
    const bool made = sys::makeWorkFolder();
    const QString refusal = sys::workFolderRefusal();
    if (refusal.isEmpty())
        return;
    // The first line gives the reason for the refusal. The second depends on whether a folder was
    // made: its path if so, otherwise that preview and printing are not possible.
    ui::MsgBox(refusal + QStringLiteral("\r\n") +
                   (made ? QStringLiteral("Workbooks to preview and print are saved in ") +
                               QDir::toNativeSeparators(sys::workFolder()) + QStringLiteral(" until the program ends.")
                         : QStringLiteral("No other folder could be made: workbooks cannot be previewed or printed.")),
               ui::vbOKOnly | ui::vbExclamation);
}

void ShowWriterFailure(int number, const QString& description)
{
    // The writer still exists while its failure is told, so its hourglass has to be reset here
    // before a message appears.
    ui::setMousePointer(ui::MousePointer::Default);
    if (number == xl::xlErrMethodFailed)
        ui::MsgBox(QStringLiteral("Error accessing the destinationfile. Please check that the file isn't opened by "
                                  "another application"),
                   ui::vbOKOnly | ui::vbInformation);
    else
        ShowShortErrorMessage(number, description);
}

namespace {

bool RunWriter(const QString& templatePath, const std::function<void(WorkbookWriter&)>& build,
               const std::function<void(int, const QString&)>& showFailure)
{
    // Declared outside the reported step, so the writer outlives a failure in build and is
    // destroyed when this function returns. It stays null when its constructor throws.
    std::unique_ptr<WorkbookWriter> writer;
    return ReportErrorsWith(showFailure, [&] {
        try {
            writer = templatePath.isEmpty() ? std::make_unique<WorkbookWriter>()
                                            : std::make_unique<WorkbookWriter>(templatePath);
            build(*writer);
        } catch (const xl::Error& e) {
            // Number and description are carried over unchanged, so the failure function can still
            // tell 1004 from other errors.
            throw runtime::Error(e.number(), e.description());
        }
    });
}

} // namespace

bool RunWorkbookWriter(const std::function<void(WorkbookWriter&)>& build)
{
    // RunWriter takes an empty path as no template and makes the default workbook.
    return RunWorkbookWriter(QString(), build);
}

bool RunWorkbookWriter(const QString& templatePath, const std::function<void(WorkbookWriter&)>& build)
{
    return RunWriter(templatePath, build, ShowWriterFailure);
}

bool RunWorkbookWriter(const std::function<void(WorkbookWriter&)>& build,
                       const std::function<void(int, const QString&)>& showFailure)
{
    // ShowWriterFailure takes no part here, and so neither does its reset of the mouse pointer.
    return RunWriter(QString(), build, showFailure);
}

} // namespace quorvel
