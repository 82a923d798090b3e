#pragma once

#include "platform/ui/WaitCursor.h"
#include "platform/xl/Workbook.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace quorvel {

// The page set-ups the writers use, each run as a "PAGE.SETUP(...)" macro on the writer's sheet.
enum class WriterPageSetup {
    Landscape05cm,    // landscape, every margin 0.5 cm
    PortraitLeft17cm, // portrait, left margin 1.7 cm, the others 0.5 cm
    PortraitLeft20cm, // portrait, left margin 2.0 cm, the others 0.5 cm
};

// The macro text of a page set-up (margins in inches, orientation 1 portrait or 2 landscape).
QString PageSetupMacro(WriterPageSetup setup);

// A key as most writers put it in the work-file name: ReplaceIllegalChars(key) + "_".
QString CleanedKey(const QString& key);

// The work-file name: prefix, key (in the form the writer gives it, see CleanedKey) and the current
// date and time as yyyymmddhhnnss (runtime::Now()). No extension.
//     WorkFileName("SPIR_form_", CleanedKey("SR/12.3"))  ->  "SPIR_form_SR-12-3_20240203140509"
QString WorkFileName(const QString& prefix, const QString& key = QString());

// One run of a workbook writer: from its start (the hourglass, a new workbook, its first sheet) to
// one of its endings. Writers run through RunWorkbookWriter, which reports their failures:
//
//     RunWorkbookWriter([&](WorkbookWriter& writer) {
//         writer.writeList({"Item", "Description"}, rows);                  // a list workbook
//         writer.previewEnding(WorkFileName("BoM_Parts_List_", order + "_"));
//     });
//
//     RunWorkbookWriter(templatePath, [&](WorkbookWriter& writer) {        // a printed form
//         xl::Worksheet& sheet = writer.sheet();  ...
//         writer.setUpPage(WriterPageSetup::Landscape05cm);
//         writer.previewEnding(WorkFileName("Order_requisition_", CleanedKey(key)));
//     });
class WorkbookWriter {
public:
    // The hourglass shows and a new default workbook (one empty sheet) is made.
    WorkbookWriter();
    // The same with a workbook made from the template file; raises xl::Error when it cannot be read.
    explicit WorkbookWriter(const QString& templatePath);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    xl::Workbook& workbook() { return *m_book; }
    // The workbook's first worksheet, the only one a writer fills.
    xl::Worksheet& sheet() { return m_book->worksheet(1); }

    // --- List workbooks ---
    // Row 1 of columns 1..columns: bold, filled with RGB(200, 200, 200), a thin black border around
    // each cell.
    void formatListHeadings(int columns);
    // Each column from 1 to columns fitted to its contents, in turn.
    void fitColumns(int columns);
    // A thick black border around A1 to the last row and column.
    void frameList(int rows, int columns);
    // A whole list in the conventions' order: headings formatted, the number format "@" (text) on
    // the heading row and the record rows, the headings into row 1 and the records below in one
    // assignment, the columns fitted, the thick frame. Returns the number of rows written (1 + records).
    int writeList(const QStringList& headings, const xl::Table& records);

    // --- Page and printer ---
    void setUpPage(WriterPageSetup setup);
    // Prints the sheet on the default printer: one copy, collated (xl::Worksheet::printOut).
    void printOut();

    // --- Endings ---
    // Preview: the caption becomes the name, the workbook is saved into the work folder under it
    // (made when missing and checked to be the user's own; a failed save is ignored and a copy is
    // shown) and shown by the desktop's spreadsheet program. Returns the file shown. When not even a
    // copy can be saved, the writer fails with the save's error (61 "Disk full" on a full disk) and
    // nothing is shown. When the desktop cannot show it, the user is told so and where it was saved.
    QString previewEnding(const QString& workFileName);
    // Export: the caption becomes the work-file name; a "Save Export As" dialog proposes the name
    // (built again from prefix and key) in the open database's folder. When the user confirms, the
    // workbook is saved under the chosen file, "Export completed" is shown and the file is opened; a
    // file that cannot be written raises xl::Error 1004 (61 on a full disk) and nothing is told as done. When the user
    // cancels, nothing is written or shown. Returns the saved file, "" after a cancel.
    QString exportEnding(const QString& prefix, const QString& key = QString());

private:
    // Either ending, when the desktop cannot show the saved workbook: the user is told so and where
    // it was saved (the ending then returns that file).
    void tellNotShown(const QString& savedPath);

    ui::WaitCursor m_wait;
    std::unique_ptr<xl::Workbook> m_book;
};

// Runs a writer: makes its WorkbookWriter (from the template when one is given) and calls build. A
// failure (xl::Error, db::Error, runtime::Error) ends the build at once: the workbook is discarded
// and the user told, with the program's title: for number 1004 "Error accessing the destinationfile.
// Please check that the file isn't opened by another application" (information icon), otherwise
// number + ": " + description (critical icon). The hourglass goes when the writer ends. Returns
// false after a failure; the caller continues either way.
bool RunWorkbookWriter(const std::function<void(WorkbookWriter&)>& build);
bool RunWorkbookWriter(const QString& templatePath, const std::function<void(WorkbookWriter&)>& build);
// The same with a failure message of the writer's own (number, description).
bool RunWorkbookWriter(const std::function<void(WorkbookWriter&)>& build,
                       const std::function<void(int, const QString&)>& showFailure);

// Makes the work folder at the start. When the user's own cannot be used (a link, another user's, open
// to others), the user is told why and where workbooks are saved instead, with the program's title.
void PrepareWorkFolder();

// The writers' failure message (see RunWorkbookWriter).
void ShowWriterFailure(int number, const QString& description);

} // namespace quorvel
