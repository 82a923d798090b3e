/*
 * Tests the SPIR form from report rows to finished workbook. The fixture fills the header texts,
 * builds a job of equipment and parts, has PrintSpirForm make the form from the job number, and
 * opens the resulting file to read cells, page breaks, pictures and protection. The arithmetic
 * rests on one layout: a form page is a block of 49 rows and 35 columns (A to AI) with 14 part
 * lines of two rows each, and page n starts at row 49 * (n - 1) + 1. Job rows, settings, logo and
 * template must be in place before printing.
 */
#include "SpirFormFixture.h"

#include "app/WorkbookWriter.h"
#include "platform/sys/Settings.h"
#include "platform/xl/Workbook.h"
#include "reports/PrintJobs.h"
#include "reports/PrintSpirForm.h"
#include "reports/SpirFormReportData.h"
#include "support/DocumentRecorder.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace quorvel::test {
namespace {

class PrintSpirFormTest : public SpirFormFixture {
protected:
    void SetUp() override
    {
        SpirFormFixture::SetUp();
        header = QStringList(spirform::Count);
        header[spirform::Project] = QStringLiteral("Refinery");
        // The slash and the point turn into hyphens in the file name, AB-12-3, but stay as typed
        // in cell AH45.
        header[spirform::SupplierReference] = QStringLiteral("AB/12.3");
        header[spirform::Remarks] = QStringLiteral("Long remarks that wrap inside their box");
        header[spirform::Currency] = QStringLiteral("XXA");
        header[spirform::Supplier] = QStringLiteral("Maker");
        header[spirform::Revision] = QStringLiteral("2.00");
        header[spirform::Reason] = QStringLiteral("Prices of 'spring'");
    }

    // Equipment 1 to `equipmentCount`, each with its own parts, `linesEach` lines apiece.
    qint32 buildJob(int equipmentCount, int linesEach)
    {
        // Runs on across the equipment, so that part ids do not repeat: buildJob(3, 2) gives parts
        // 1001 to 1006, with 1005 and 1006 on equipment 3.
        int item = 0;
        for (int e = 1; e <= equipmentCount; ++e) {
            equipment(e, QStringLiteral("Model %1").arg(e), e, 0, {QStringLiteral("TAG-%1").arg(e)});
            for (int l = 0; l < linesEach; ++l) {
                ++item;
                part(1000 + item, item, 4, QStringLiteral("XXA"), 2);
                use(e, 1000 + item, 1, QStringLiteral("1"), QStringLiteral("2"));
            }
        }
        return BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, false);
    }

    // Makes the form of the job and opens the file it shows.
    std::unique_ptr<xl::Workbook> print(qint32 job)
    {
        const QString shown = PrintSpirForm(header, kSpir, job);
        // Holds for a single print in a test: the recorder must have just this one file.
        EXPECT_EQ(recorder.files(), QStringList{shown});
        return shown.isEmpty() ? nullptr : xl::Workbook::Open(shown);
    }

    static QString text(xl::Worksheet& s, const char* address)
    {
        return s.range(QString::fromLatin1(address)).value().toString();
    }

    // Fixes the stamp in the file name (20240131154502) and the date in AI49.
    ScopedClock clock{QDateTime(QDate(2024, 1, 31), QTime(15, 45, 2))};
    // The form's quantities and prices are texts in the user's number format ("2.5" here).
    ScopedLocale userLocale{QLocale::c()};
    DocumentRecorder recorder;
    QStringList header;
};

TEST_F(PrintSpirFormTest, OnePageWithHeaderEquipmentAndLines)
{
    auto book = print(buildJob(3, 2));
    ASSERT_TRUE(book);
    EXPECT_EQ(QFileInfo(book->fullName()).fileName(), QStringLiteral("SPIR_form_AB-12-3_20240131154502.xlsx"));
    xl::Worksheet& s = book->worksheet(1);

    EXPECT_EQ(text(s, "A1"),
              QString(47, QLatin1Char(' ')) + QStringLiteral("SPARE PARTS LIST AND INTERCHANGEABILITY RECORD"));
    const struct {
        const char* cell;
        const char* text;
    } cells[] = {
        {"H12", "Total No. of Identical Parts Installed"},
        {"K14", "Drawing No / Position No"},
        {"AF14", "(weeks)"},
        {"AE49", "Sheet no :"},
        {"Z47", ":"},
        {"Z46", ""},
        {"AH2", "Company Logo"},
        // Header texts.
        {"AA43", "Refinery"},
        {"AH45", "AB/12.3"},
        {"B44", "Long remarks that wrap inside their box"},
        {"AE14", "XXA"},
        {"P44", "Maker"},
        {"AH44", "2.00"},
        {"AE46", "Prices of 'spring'"},
        // Equipment 3 in row 7, a staircase.
        {"D7", " "},
        {"G7", "Model 3"},
        {"N7", "T-Model 3"},
        {"Z7", "TAG-3"},
        {"H7", ""},
        // Line 1 on rows 15 and 16, line 6 on rows 25 and 26.
        {"I15", "1"},
        {"J15", "Part 1001"},
        {"K16", "1/2"},
        {"P15", "Maker"},
        {"Q16", "Orig"},
        {"W15", "M-1001"},
        {"X16", "001001"},
        {"AB15", "EA"},
        {"AE15", "4"},
        {"AF15", "2"},
        {"AG15", "1"},
        {"AH15", "2.5"},
        {"AI15", "0"},
        {"C25", "1"},
        {"I25", "6"},
        {"I27", ""},
        {"AF49", "1  of  1"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(text(s, c.cell), QString::fromUtf8(c.text)) << c.cell;
    EXPECT_EQ(s.range(QStringLiteral("C7")).value().toInt(), 3);
    EXPECT_EQ(s.range(QStringLiteral("AI49")).value().toDate(), QDate(2024, 1, 31));
    EXPECT_EQ(s.range(QStringLiteral("H15")).horizontalAlignment(), xl::xlLeft);
    EXPECT_EQ(s.range(QStringLiteral("AE15")).horizontalAlignment(), xl::xlRight);
    EXPECT_EQ(s.range(QStringLiteral("F45")).mergeArea().address(), QStringLiteral("B44:K46"));

    // Nothing of the spare block remains; one printed page per form page, centred, protected.
    EXPECT_LE(s.lastColumn(), 44);
    // A break is named by the first row or column after it: the page ends with row 49 and with
    // column AI, the 35th.
    EXPECT_EQ(s.manualHPageBreaks(), std::set<int>{50});
    EXPECT_EQ(s.manualVPageBreaks(), std::set<int>{36});
    EXPECT_TRUE(s.pageSetup().centerHorizontally && s.pageSetup().centerVertically);
    EXPECT_TRUE(s.protectContents() && s.protectDrawingObjects() && s.protectScenarios());
    // This test saves no password of its own and expects the default; the next one saves a setting
    // and expects the hash to follow it.
    EXPECT_EQ(s.passwordHash(), xl::PasswordHash(QStringLiteral("Tamblin")));
}

TEST_F(PrintSpirFormTest, FurtherPagesAreCopiesOfTheFirstBlock)
{
    sys::SaveSetting(QStringLiteral("SPIR form"), QStringLiteral("Password"), QStringLiteral("other"));
    // A logo of 200 by 60 points: 42 high first, then no wider than 96.
    projectLogo(200, 60);

    // Two equipment of 20 lines: three pages (14 + 14 + 12 lines).
    auto book = print(buildJob(2, 20));
    ASSERT_TRUE(book);
    xl::Worksheet& s = book->worksheet(1);
    // Column 32 is AF: the sheet number of AF49 comes back every 49 rows.
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(s.cells(49 * page, 32).value().toString(), QStringLiteral("%1  of  3").arg(page));
    EXPECT_EQ(s.manualHPageBreaks(), (std::set<int>{50, 99, 148}));
    // Row 50 is the first row of page 2; the copy has to bring the row heights along with the
    // cells.
    EXPECT_DOUBLE_EQ(s.rowHeight(50), 18);
    for (int r = 51; r <= 98; ++r)
        EXPECT_DOUBLE_EQ(s.rowHeight(r), 11.5) << r;
    // Page 2: the labels, header texts and equipment of its own block, lines 15 to 28.
    EXPECT_EQ(s.cells(49 + 12, 8).value().toString(), QStringLiteral("Total No. of Identical Parts Installed"));
    EXPECT_EQ(s.cells(49 + 43, 27).value().toString(), QStringLiteral("Refinery"));
    EXPECT_EQ(s.cells(49 + 5, 5).value().toString(), QStringLiteral("Model 1"));
    EXPECT_EQ(s.cells(49 + 15, 9).value().toInt(), 15);
    EXPECT_EQ(s.cells(49 + 15, 8).horizontalAlignment(), xl::xlLeft);
    EXPECT_EQ(s.cells(49 + 15, 31).horizontalAlignment(), xl::xlRight);
    EXPECT_EQ(s.cells(98 + 15 + 2 * 11, 9).value().toInt(), 40);
    EXPECT_TRUE(s.cells(98 + 15 + 2 * 12, 9).value().isNull());
    EXPECT_EQ(s.range(QStringLiteral("F94")).mergeArea().address(), QStringLiteral("B93:K95"));
    // The logo on each page, none left of the spare block.
    std::set<int> logoRows;
    for (const xl::Picture& p : s.pictures()) {
        // At 42 high the logo would be 140 wide; the limit of 96 then sets the height to 96 * 60 /
        // 200 = 28.8.
        EXPECT_NEAR(p.width, 96, 0.05);
        EXPECT_NEAR(p.height, 28.8, 0.05);
        logoRows.insert(p.row);
    }
    EXPECT_EQ(logoRows, (std::set<int>{1, 50, 99}));
    // Counted as well, because the set of rows would hide two logos on one page.
    EXPECT_EQ(s.pictures().size(), 3u);
    EXPECT_EQ(text(s, "AH2"), QString());
    EXPECT_EQ(s.passwordHash(), xl::PasswordHash(QStringLiteral("other")));
    // Each form page fits on one printed page.
    const std::vector<int> across = s.vPageBreaks();
    const std::vector<int> down = s.hPageBreaks();
    EXPECT_EQ(across.front(), 36);
    EXPECT_EQ(std::vector<int>(down.begin(), down.begin() + 3), (std::vector<int>{50, 99, 148}));
}

// LibreOffice Calc (with the Carlito font) printed forms of 1, 3 and 20 pages from the template at
// 75 % with each form page on one sheet of A4 landscape, the frame of A to AI 756.1 points wide
// (between its lines' centres); from a template at 100 % the form shrinks until A to AI print on
// one sheet there too: at 80 %, 806.5 points of the 813.5 the paper has.
TEST_F(PrintSpirFormTest, EachFormPagePrintsOnOneSheetOfPaper)
{
    const QString templatePath = session.filePath(QStringLiteral("SupDraw.xlt"));
    // Built once for both cases: printing leaves the job's rows in place.
    const qint32 job = buildJob(2, 20);
    const struct {
        int templateZoom, zoom;
        double printedWidth;
    } cases[] = {{75, 75, 756.1}, {100, 80, 806.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateZoom);
        {
            // The inner scope lets go of the workbook before PrintSpirForm needs the same
            // template.
            auto form = xl::Workbook::Open(templatePath);
            form->worksheet(1).pageSetup().zoom = c.templateZoom;
            form->saveCopyAs(templatePath);
        }
        // Called directly, as print() expects a single recorded file and this loop prints twice.
        const QString shown = PrintSpirForm(header, kSpir, job);
        ASSERT_FALSE(shown.isEmpty());
        auto book = xl::Workbook::Open(shown);
        xl::Worksheet& s = book->worksheet(1);
        const xl::PageSetup& setup = s.pageSetup();
        EXPECT_EQ(setup.zoom, c.zoom);
        double width = 0;
        for (int col = 1; col <= 35; ++col)
            width += s.columnPrintWidth(col);
        // A to AI is about 1008 points wide at 100 %. At 81 % it would take 816.6 points of the
        // 813.5 available, so 80 is the largest whole percentage that fits.
        EXPECT_NEAR(width * setup.zoom / 100, c.printedWidth, 1);
        EXPECT_LE(width * setup.zoom / 100, 841.89 - setup.leftMargin - setup.rightMargin);
        EXPECT_EQ(s.vPageBreaks().front(), 36);
        const std::vector<int> down = s.hPageBreaks();
        EXPECT_EQ(std::vector<int>(down.begin(), down.begin() + 3), (std::vector<int>{50, 99, 148}));
    }
}

TEST_F(PrintSpirFormTest, AJobWithoutRowsGivesOnePageWithTheHeader)
{
    exec("UPDATE Project SET LOGO = '/no/such/logo.png'");
    // Nothing in this test builds job 12345. The header is passed in separately from the job, so
    // the page still carries it.
    auto book = print(12345);
    ASSERT_TRUE(book);
    xl::Worksheet& s = book->worksheet(1);
    EXPECT_EQ(text(s, "AF49"), QStringLiteral("1  of  1"));
    // A logo path without a file gives the placeholder with a blank in front; the first test,
    // which sets no logo, expects it without.
    EXPECT_EQ(text(s, "AH2"), QStringLiteral(" Company Logo"));
    EXPECT_EQ(text(s, "AA43"), QStringLiteral("Refinery"));
    EXPECT_TRUE(s.range(QStringLiteral("A5")).value().isNull());
    EXPECT_EQ(s.manualHPageBreaks(), std::set<int>{50});
}

TEST_F(PrintSpirFormTest, AMissingTemplateIsNamed)
{
    ASSERT_TRUE(QFile::remove(session.filePath(QStringLiteral("SupDraw.xlt"))));
    dialogs.expectMsgBox(QStringLiteral("The SPIR form cannot be made: its template SupDraw.xlt is missing from the "
                                        "folder ") +
                             session.folder() + QLatin1Char('/'),
                         ui::vbCritical, ui::vbOK);
    // A missing template ends the run with an empty path, and no file is shown.
    EXPECT_EQ(PrintSpirForm(header, kSpir, 1), QString());
    EXPECT_TRUE(recorder.files().isEmpty());
}

} // namespace
} // namespace quorvel::test
