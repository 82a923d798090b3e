/*
 * Runs workbook writers from their start to their ending and checks the files, messages and print
 * jobs that come out. RunWorkbookWriter hands a new writer to a callback, which fills the sheet
 * and then calls previewEnding or exportEnding to save the workbook and pass it to the desktop. An
 * error thrown on the way ends the callback, puts up one message and makes the run return false.
 * The desktop, printer, dialogs and clock are replaced by recorders and scripts, and these have to
 * be set up before the run they serve.
 */
#include "app/WorkbookWriter.h"
#include "platform/db/Error.h"
#include "platform/sys/WorkFolder.h"
#include "platform/xl/Workbook.h"
#include "support/DocumentRecorder.h"
#include "support/FullDisk.h"
#include "support/ScopedClock.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

using namespace quorvel;
using quorvel::test::ScriptedDialogs;
using quorvel::test::ScriptedFileDialog;

namespace {

class WorkbookWriterTest : public test::TempFolderTest {
protected:
    // File names carry the time down to the second. With the clock standing still they can be
    // compared as whole texts.
    test::ScopedClock clock{QDateTime(QDate(2024, 2, 3), QTime(14, 5, 9))};
    // Records the files and addresses that would be opened, so no spreadsheet program starts
    // during the tests.
    test::DocumentRecorder desktop;
};

} // namespace

TEST_F(WorkbookWriterTest, WorkFileNameCarriesPrefixCleanedKeyAndTimeStamp)
{
    // The underscore before the time stamp comes from CleanedKey, which turns "SR/12.3" into
    // "SR-12-3_". WorkFileName only joins its parts, so the bare key "S" further down runs
    // straight into the digits.
    EXPECT_EQ(WorkFileName(QStringLiteral("SPIR_form_"), CleanedKey(QStringLiteral("SR/12.3"))),
              QStringLiteral("SPIR_form_SR-12-3_20240203140509"));
    EXPECT_EQ(WorkFileName(QStringLiteral("Tagnumbers_")), QStringLiteral("Tagnumbers_20240203140509"));
    // One second later the name is a different one; within the same second two equal calls would
    // give the same name.
    test::ScopedClock nextSecond(QDateTime(QDate(2024, 2, 3), QTime(14, 5, 10)));
    EXPECT_EQ(WorkFileName(QStringLiteral("Search_Result_"), QStringLiteral("S")),
              QStringLiteral("Search_Result_S20240203140510"));
}

TEST_F(WorkbookWriterTest, PageSetUpsSetMarginsAndOrientation)
{
    // The page setup holds its margins in points, 72 to the inch of 2.54 cm. Half a centimetre is
    // therefore about 14.17 and 1.7 cm about 48.19.
    const double cm = 72 / 2.54;
    struct Case {
        WriterPageSetup setup;
        int orientation;
        double left;
    };
    for (const Case& c : {Case{WriterPageSetup::Landscape05cm, xl::xlLandscape, 0.5 * cm},
                          Case{WriterPageSetup::PortraitLeft17cm, xl::xlPortrait, 1.7 * cm},
                          Case{WriterPageSetup::PortraitLeft20cm, xl::xlPortrait, 2.0 * cm}}) {
        SCOPED_TRACE(PageSetupMacro(c.setup).toStdString());
        WorkbookWriter writer;
        writer.setUpPage(c.setup);
        const xl::PageSetup& page = writer.sheet().pageSetup();
        EXPECT_EQ(page.orientation, c.orientation);
        EXPECT_NEAR(page.leftMargin, c.left, 1e-6);
        EXPECT_NEAR(page.rightMargin, 0.5 * cm, 1e-6);
        EXPECT_NEAR(page.topMargin, 0.5 * cm, 1e-6);
        EXPECT_NEAR(page.bottomMargin, 0.5 * cm, 1e-6);
    }
    // The macro text gives its margins in inches, not points: 2.0 / 2.54 is 0.787 for the left one
    // and 0.5 / 2.54 is 0.197 for the other three.
    EXPECT_EQ(PageSetupMacro(WriterPageSetup::PortraitLeft20cm),
              QStringLiteral("PAGE.SETUP(,,0.78740157480315,0.196850393700787,0.196850393700787,0.196850393700787,,,,,"
                             "1,,,,,,,,,,)"));
}

TEST_F(WorkbookWriterTest, AListReadBackHasItsHeadingsTextCellsFittedColumnsAndFrame)
{
    const QString path = temp.filePath(QStringLiteral("list.xlsx"));
    {
        // The writer is gone at the end of this block, so the checks below see what is in the file
        // and not what the writer still held.
        WorkbookWriter writer;
        const int rows = writer.writeList({QStringLiteral("Item"), QStringLiteral("Description")},
                                          {{QStringLiteral("007"), QStringLiteral("Mechanical seal for the main pump")},
                                           {QStringLiteral("1E3"), QString()}});
        // The heading row is counted too: two records and one heading make 3.
        EXPECT_EQ(rows, 3);
        writer.workbook().saveAs(path);
    }
    auto book = xl::Workbook::Open(path);
    xl::Worksheet& sheet = book->worksheet(1);
    // Texts that look like numbers stay texts under "@".
    EXPECT_EQ(sheet.value(2, 1), QVariant(QStringLiteral("007")));
    EXPECT_EQ(sheet.value(3, 1), QVariant(QStringLiteral("1E3")));
    EXPECT_EQ(sheet.value(1, 2), QVariant(QStringLiteral("Description")));
    for (int col = 1; col <= 2; ++col) {
        const xl::Style& heading = sheet.styleOf(1, col);
        EXPECT_TRUE(heading.font.bold);
        EXPECT_EQ(heading.interiorColor, xl::RGB(200, 200, 200));
        EXPECT_EQ(heading.numberFormat, QStringLiteral("@"));
        EXPECT_EQ(heading.borders[xl::EdgeBottom].weight, xl::xlThin);
        EXPECT_EQ(heading.borders[xl::EdgeBottom].color, 0);
        // The thick frame runs round the list as a whole: the top of the headings, the bottom of
        // the last row, and the outer sides of the first and last column. Between the headings and
        // the records there is only a thin line.
        EXPECT_EQ(heading.borders[xl::EdgeTop].weight, xl::xlThick);
        EXPECT_FALSE(sheet.styleOf(2, col).font.bold);
        EXPECT_EQ(sheet.styleOf(3, col).numberFormat, QStringLiteral("@"));
        EXPECT_EQ(sheet.styleOf(3, col).borders[xl::EdgeBottom].weight, xl::xlThick);
    }
    EXPECT_EQ(sheet.styleOf(2, 1).borders[xl::EdgeLeft].weight, xl::xlThick);
    EXPECT_EQ(sheet.styleOf(2, 2).borders[xl::EdgeRight].weight, xl::xlThick);
    // The longest description has 33 characters, so a column fitted to its contents must be wider
    // than 25, and wider than the one with the short item numbers.
    EXPECT_GT(sheet.columnWidth(2), 25.0);
    EXPECT_LT(sheet.columnWidth(1), sheet.columnWidth(2));
}

TEST_F(WorkbookWriterTest, PreviewEndingSavesIntoTheWorkFolderEvenWhenItWasMissing)
{
    // If the folder were there already, the run would not show that the ending creates it.
    ASSERT_FALSE(QFileInfo::exists(sys::workFolder()));
    EXPECT_TRUE(RunWorkbookWriter([](WorkbookWriter& writer) {
        writer.sheet().cells(1, 1).setValue(QStringLiteral("Progress"));
        // The hourglass is on while the callback works, and the run puts the pointer back
        // afterwards.
        EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Hourglass);
        writer.previewEnding(WorkFileName(QStringLiteral("Progress_Report_")));
        EXPECT_EQ(writer.workbook().caption(), QStringLiteral("Progress_Report_20240203140509"));
    }));
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
    const QString expected = QDir(sys::workFolder()).filePath(QStringLiteral("Progress_Report_20240203140509.xlsx"));
    // The ending adds ".xlsx" to the name for the file, while the caption shows the name without
    // it.
    ASSERT_EQ(desktop.files(), QStringList{QFileInfo(expected).absoluteFilePath()});
    EXPECT_EQ(xl::Workbook::Open(expected)->worksheet(1).value(1, 1), QVariant(QStringLiteral("Progress")));
}

TEST_F(WorkbookWriterTest, ExportEndingSavesTheConfirmedFileBeforeItsMessageAndNothingOnCancel)
{
    const QString chosen = temp.filePath(QStringLiteral("Tags.xlsx"));
    {
        // The scripts of the first export end with this block, so they can't answer for the
        // cancelled one further down.
        ScriptedFileDialog files;
        files.choose(chosen);
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Export completed"), ui::vbOKOnly | ui::vbInformation, ui::vbOK);
        EXPECT_TRUE(RunWorkbookWriter([&](WorkbookWriter& writer) {
            writer.writeList({QStringLiteral("Tag")}, {{QStringLiteral("P-101")}});
            // The ending returns the path the user chose, and the caption changes from the
            // proposed name to that of the file.
            EXPECT_EQ(writer.exportEnding(QStringLiteral("SparePartInformation_"), CleanedKey(QStringLiteral("A.1"))),
                      chosen);
            EXPECT_EQ(writer.workbook().caption(), QStringLiteral("Tags.xlsx"));
        }));
        // An assertion that stops the test, because the lines after it read the first request.
        ASSERT_EQ(files.requests.size(), 1u);
        EXPECT_TRUE(files.requests[0].save);
        EXPECT_EQ(files.requests[0].title, QStringLiteral("Save Export As"));
        // The proposed name is made of the prefix, the key "A.1" cleaned to "A-1_", and the time
        // stamp. Only the end is compared, as a folder may stand before it.
        EXPECT_TRUE(files.requests[0].fileName.endsWith(QStringLiteral("SparePartInformation_A-1_20240203140509")));
    }
    EXPECT_EQ(xl::Workbook::Open(chosen)->worksheet(1).value(2, 1), QVariant(QStringLiteral("P-101")));
    EXPECT_EQ(desktop.files(), QStringList{QFileInfo(chosen).absoluteFilePath()});

    ScriptedFileDialog files;
    files.cancel();
    ScriptedDialogs dialogs; // no message
    // Cancelling is no failure: the run returns true, the path comes back empty and the workbook
    // keeps the proposed name as its caption.
    EXPECT_TRUE(RunWorkbookWriter([&](WorkbookWriter& writer) {
        EXPECT_EQ(writer.exportEnding(QStringLiteral("Tagnumbers_")), QString());
        EXPECT_EQ(writer.workbook().caption(), QStringLiteral("Tagnumbers_20240203140509"));
    }));
    // This is still the one file of the first export; the cancelled workbook was not handed on,
    // nor saved under any name.
    EXPECT_EQ(desktop.files().size(), 1);
    EXPECT_EQ(QDir(temp.path()).entryList({QStringLiteral("*.xls*")}, QDir::Files),
              QStringList{QStringLiteral("Tags.xlsx")});
}

TEST_F(WorkbookWriterTest, AnExportThatCannotBeSavedIsNeverToldAsCompleted)
{
    ScriptedFileDialog files;
    // The dialog accepts the path, but its folder doesn't exist, so the failure comes only when
    // the workbook is saved.
    files.choose(temp.filePath(QStringLiteral("missing/Tags.xlsx")));
    ScriptedDialogs dialogs;
    // The error is the one message expected. "Export completed" has no place in the script,
    // because it may only follow a save that worked.
    dialogs.expectMsgBox(QStringLiteral("Error accessing the destinationfile. Please check that the file isn't opened "
                                        "by another application"),
                         ui::vbOKOnly | ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(RunWorkbookWriter([&](WorkbookWriter& writer) {
        writer.writeList({QStringLiteral("Tag")}, {{QStringLiteral("P-101")}});
        writer.exportEnding(QStringLiteral("Tagnumbers_"));
    }));
    EXPECT_TRUE(desktop.files().isEmpty());
}

TEST_F(WorkbookWriterTest, AFailureEndsTheWriterWithItsMessage)
{
    struct Case {
        std::function<void()> fail;
        QString message;
        int style;
    };
    // Error 1004 is shown as the text about the destination file, with the information icon. The
    // other errors, from the workbook or the database alike, appear as number and text, such as
    // "9: Subscript out of range", with the critical icon.
    const Case cases[] = {
        {[] { throw xl::Error(1004, QStringLiteral("Cannot write.")); },
         QStringLiteral("Error accessing the destinationfile. Please check that the file isn't opened by another "
                        "application"),
         ui::vbOKOnly | ui::vbInformation},
        {[] { throw db::Error(3021, QStringLiteral("No current record.")); },
         QStringLiteral("3021: No current record."), ui::vbOKOnly | ui::vbCritical},
        {[] { throw xl::Error(9, QStringLiteral("Subscript out of range")); },
         QStringLiteral("9: Subscript out of range"), ui::vbOKOnly | ui::vbCritical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(c.message, c.style, ui::vbOK);
        // Stays false when the error leaves the callback at once and no later step of the writer
        // runs.
        bool continued = false;
        EXPECT_FALSE(RunWorkbookWriter([&](WorkbookWriter& writer) {
            writer.sheet().cells(1, 1).setValue(1);
            c.fail();
            continued = true;
        }));
        EXPECT_FALSE(continued);
        // The pointer has to go back after a failure too, or the hourglass would stay on.
        EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
    }
    EXPECT_TRUE(desktop.urls().isEmpty());
    // A template that cannot be read fails the start.
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error accessing the destinationfile. Please check that the file isn't opened "
                                        "by another application"),
                         ui::vbOKOnly | ui::vbInformation, ui::vbOK);
    // The writer is never made when its template can't be read, so the callback must not be
    // entered; FAIL() would show it if it were.
    EXPECT_FALSE(RunWorkbookWriter(temp.filePath(QStringLiteral("missing.xlt")), [](WorkbookWriter&) { FAIL(); }));
}

TEST_F(WorkbookWriterTest, APrintingWriterPrintsOneCollatedCopyBeforeItsPreview)
{
    test::PrintRecorder printer;
    EXPECT_TRUE(RunWorkbookWriter([&](WorkbookWriter& writer) {
        writer.sheet().cells(1, 1).setValue(QStringLiteral("Stock proposal"));
        writer.setUpPage(WriterPageSetup::Landscape05cm);
        writer.printOut();
        // Printing alone shows nothing on the desktop. That is left to the ending, which comes
        // after it.
        EXPECT_TRUE(desktop.urls().isEmpty());
        writer.previewEnding(WorkFileName(QStringLiteral("Stock_Proposal_"), CleanedKey(QStringLiteral("K1"))));
    }));
    ASSERT_EQ(printer.jobs().size(), 1);
    EXPECT_EQ(printer.jobs()[0].copies, 1);
    EXPECT_TRUE(printer.jobs()[0].collate);
    // The page setup was made before printOut, so the printed file has to carry it. It is read
    // from the file the job names.
    EXPECT_EQ(xl::Workbook::Open(printer.jobs()[0].path)->worksheet(1).pageSetup().orientation, xl::xlLandscape);
    EXPECT_EQ(desktop.files().size(), 1);

    // Without a program to print with, the writer ends with the failure's number and text.
    printer.failPrinting();
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("482: No program to print with."), ui::vbOKOnly | ui::vbCritical, ui::vbOK);
    EXPECT_FALSE(RunWorkbookWriter([&](WorkbookWriter& writer) {
        writer.printOut();
        writer.previewEnding(WorkFileName(QStringLiteral("Stock_Proposal_")));
    }));
    // The count is still that of the first run: the printing error ended the callback before
    // previewEnding was reached.
    EXPECT_EQ(desktop.files().size(), 1);
}

// A desktop that cannot show the workbook: the preview and the export both say so and where the
// file was saved, and the writer ends as done.
TEST_F(WorkbookWriterTest, AWorkbookTheDesktopCannotShowIsNamedWhereItWasSaved)
{
    desktop.failOpening();
    const QString notShown = QStringLiteral(
        "The workbook could not be shown: no spreadsheet program could be started. It has been saved as ");
    const QString preview = QDir(sys::workFolder()).filePath(QStringLiteral("Search_Result_20240203140509.xlsx"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(notShown + QDir::toNativeSeparators(preview), ui::vbOKOnly | ui::vbInformation, ui::vbOK);
        // The run still counts as done, because the workbook was saved; the message gives its full
        // path so that the user can find it.
        EXPECT_TRUE(RunWorkbookWriter([](WorkbookWriter& writer) {
            writer.writeList({QStringLiteral("Tag")}, {{QStringLiteral("P-101")}});
            writer.previewEnding(WorkFileName(QStringLiteral("Search_Result_")));
        }));
    }
    EXPECT_EQ(xl::Workbook::Open(preview)->worksheet(1).value(2, 1), QVariant(QStringLiteral("P-101")));

    const QString chosen = temp.filePath(QStringLiteral("Tags.xlsx"));
    ScriptedFileDialog files;
    files.choose(chosen);
    ScriptedDialogs dialogs;
    // The export puts up two messages, one for the save that worked and one for the workbook that
    // could not be shown.
    dialogs.expectMsgBox(QStringLiteral("Export completed"), ui::vbOKOnly | ui::vbInformation, ui::vbOK);
    dialogs.expectMsgBox(notShown + QDir::toNativeSeparators(chosen), ui::vbOKOnly | ui::vbInformation, ui::vbOK);
    EXPECT_TRUE(RunWorkbookWriter([&](WorkbookWriter& writer) {
        writer.writeList({QStringLiteral("Tag")}, {{QStringLiteral("P-101")}});
        EXPECT_EQ(writer.exportEnding(QStringLiteral("Tagnumbers_")), chosen);
    }));
}

// A disk too full for the workbook: every ending says so once and hands nothing on, and no part of the
// workbook is left anywhere.
TEST_F(WorkbookWriterTest, OnAFullDiskNoEndingHandsAWorkbookOn)
{
    test::PrintRecorder printer;
    const QString chosen = temp.filePath(QStringLiteral("Tags.xlsx"));
    // Each case is one way to end a writer. Only the export asks the user for a file, which
    // asksForFile marks.
    const struct {
        const char* ending;
        std::function<void(WorkbookWriter&)> end;
        bool asksForFile = false;
    } cases[] = {
        {"preview", [](WorkbookWriter& writer) { writer.previewEnding(WorkFileName(QStringLiteral("Savings_Overview_"))); }},
        {"printout and preview",
         [](WorkbookWriter& writer) {
             writer.printOut();
             writer.previewEnding(WorkFileName(QStringLiteral("Order_requisition_")));
         }},
        {"export", [](WorkbookWriter& writer) { writer.exportEnding(QStringLiteral("Tagnumbers_")); }, true},
        {"a save into the work folder",
         [](WorkbookWriter& writer) {
             // This case saves by itself before its ending, so it has to make the work folder
             // first; no ending has done so yet.
             sys::makeWorkFolder();
             writer.workbook().saveAs(QDir(sys::workFolder()).filePath(QStringLiteral("BoM_Parts_List_")));
             writer.previewEnding(QStringLiteral("BoM_Parts_List_"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        // The file dialog script exists only for the case that asks for a file, and it ends with
        // that case.
        std::optional<ScriptedFileDialog> files;
        if (c.asksForFile)
            files.emplace().choose(chosen);
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("61: Disk full"), ui::vbOKOnly | ui::vbCritical, ui::vbOK);
        {
            // The disk is full only during the run. It is lifted at the end of the block, before
            // the checks look at the folder.
            test::FullDisk full(4 * 1024);
            EXPECT_FALSE(RunWorkbookWriter([&](WorkbookWriter& writer) {
                writer.writeList({QStringLiteral("Tag")}, {{QStringLiteral("P-101")}});
                c.end(writer);
            }));
        }
        // Checked inside the loop, so that a missing message is reported under the case it belongs
        // to.
        dialogs.verify();
        EXPECT_TRUE(desktop.urls().isEmpty());
        // Holds for the printout case as well: the disk fails before a job can reach the printer.
        EXPECT_TRUE(printer.jobs().isEmpty());
        // A save that breaks off halfway must clear away what it had begun, or a damaged workbook
        // would be left under the expected name.
        EXPECT_EQ(test::FilesLeft(temp.path(), {QStringLiteral("*.xls*")}), QStringList());
    }
}
